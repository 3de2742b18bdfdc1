/*
 * Links two containers of a call by following index paths through the container tree, and carries
 * those paths through a formatter. Reading accepts the lists as they come; their indices are
 * checked only when CouplerConteneurs resolves them.
 */
#include "serialisation/services_invocables/couplage_parametres.h"

#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/textes_services.h"

namespace orvane {

namespace {

TConteneurParametre* ConteneurDuChemin(std::span<TConteneurParametre* const> conteneurs, const QList<int32_t>& chemin) {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (chemin.isEmpty() || chemin.first() < 0 || static_cast<size_t>(chemin.first()) >= conteneurs.size())
    throw Exception(SCouplageParametresInvalide);
  TConteneurParametre* conteneur = conteneurs[static_cast<size_t>(chemin.first())];
  // Path {2, 0} takes conteneurs[2], then its sub-container 0. An empty entry ends the walk and is
  // refused below instead of being dereferenced.
  for (qsizetype i = 1; i < chemin.size() && conteneur; ++i) {
    const int32_t indice = chemin[i];
    if (indice < 0 || indice >= conteneur->NombreSousConteneurs()) throw Exception(SCouplageParametresInvalide);
    conteneur = conteneur->SousConteneur(indice);
  }
  if (!conteneur) throw Exception(SCouplageParametresInvalide);
  return conteneur;
}

}  // namespace

void TypeInfoCouplageParametresServiceInvocable::CouplerConteneurs(
    std::span<TConteneurParametre* const> conteneurs) const {
  TConteneurParametre* utilisateur = ConteneurDuChemin(conteneurs, CheminParamUtilisateur);
  // Both paths are resolved before anything is recorded, so an invalid one leaves no half-made
  // coupling.
  utilisateur->CouplerAvec(ConteneurDuChemin(conteneurs, CheminParamUtilise));
}

void TypeInfoCouplageParametresServiceInvocable::SerialiserTout(IFormatter* formateur) const {
  formateur->EcrireTableauEntiers(CheminParamUtilisateur);
  formateur->EcrireTableauEntiers(CheminParamUtilise);
}

void TypeInfoCouplageParametresServiceInvocable::DeserialiserTout(IFormatter* formateur) {
  // Same order as SerialiserTout: nothing in the data tells the two lists apart.
  CheminParamUtilisateur = formateur->LireTableauEntiers();
  CheminParamUtilise = formateur->LireTableauEntiers();
}

void TypeInfoCouplageParametresServiceInvocable::SerialiserPourTrace(IFormatter* formateur) const {
  formateur->OuvrirElementEcriture(QStringLiteral("CheminParamUtilisateur"));
  formateur->EcrireTableauEntiers(CheminParamUtilisateur);
  formateur->FermerElementEcriture();
  formateur->OuvrirElementEcriture(QStringLiteral("CheminParamUtilise"));
  formateur->EcrireTableauEntiers(CheminParamUtilise);
  formateur->FermerElementEcriture();
}

}  // namespace orvane
