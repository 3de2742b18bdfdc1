/*
 * Holds the state of the language dialog: a private copy of the offered languages and the index of
 * the selected one. Validation goes through the registry, where the next start finds the choice,
 * and the display itself through an installed function pointer.
 */
#include "application/langues/choix_langue.h"

#include "foundation/base/format.h"

#include <atomic>

namespace orvane {

namespace {
std::atomic<TypeAfficherChoixLangue> g_afficher{nullptr};
}

TChoixLangue::TChoixLangue(TypeDefinitionsLangues definitions, const QString& nomApplication, const QString& programme)
    : FDefinitions(std::move(definitions)), FNomApplication(nomApplication), FProgramme(programme) {
  // Stops at the first active language; if none is active the selection stays at -1 and nothing
  // can be validated.
  for (size_t i = 0; i < FDefinitions.size(); ++i) {
    if (FDefinitions[i].Actif) {
      FSelection = static_cast<int>(i);
      break;
    }
  }
}

QString TChoixLangue::Titre() const { return Fiche_ChoixLangue_RS_Caption.Charger(); }
QString TChoixLangue::Explication() const { return Format(Fiche_ChoixLangue_RS_Explication_S, {FNomApplication}); }
QString TChoixLangue::LibelleValider() const { return ChainesStd_RS_Valider.Charger(); }
QString TChoixLangue::LibelleAnnuler() const { return ChainesStd_RS_Annuler.Charger(); }

QStringList TChoixLangue::Lignes() const {
  QStringList lignes;
  for (const TypeDefinitionLangue& d : FDefinitions) lignes.append(d.Description);
  return lignes;
}

void TChoixLangue::Selectionner(int ligne) {
  // An index outside the list clears the selection, which keeps FSelection usable as an index
  // whenever it is not negative.
  FSelection = ligne >= 0 && ligne < static_cast<int>(FDefinitions.size()) ? ligne : -1;
}

QString TChoixLangue::Valider() {
  if (FSelection < 0) return QString();
  const TypeDefinitionLangue& choisie = FDefinitions[static_cast<size_t>(FSelection)];
  // Root 0 is the user's registry, read before the machine's at start-up.
  if (!EcrireLangueRegistre(0, FProgramme, choisie.IdLangue)) return QString();
  return Format(Fiche_ChoixLangue_RS_FichierRedemarrageNecessaire_S, {choisie.Description});
}

void InstallerAfficherChoixLangue(TypeAfficherChoixLangue afficher) { g_afficher.store(afficher); }

void AfficherChoixLangue() {
  // Loaded once, so the pointer tested is the one called; without an installed function nothing
  // happens.
  if (const TypeAfficherChoixLangue afficher = g_afficher.load()) afficher();
}

bool ChoixLangueProposee(const TypeDefinitionsLangues& definitions) { return definitions.size() > 1; }

}  // namespace orvane
