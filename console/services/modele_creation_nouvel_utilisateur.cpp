#include "console/services/modele_creation_nouvel_utilisateur.h"

#include "foundation/base/format.h"
#include "foundation/text/chaines.h"
#include "sessions/utilitaire_mot_de_passe.h"

#include <utility>

namespace orvane {

TModeleCreationNouvelUtilisateur::TModeleCreationNouvelUtilisateur(QString ATitre,
                                                                   TypeOptionsGenerationMotDePasse AOptions,
                                                                   int32_t ATailleMin)
    : FTitre(std::move(ATitre)), FOptions(AOptions), FTailleMin(ATailleMin) {}

QString TModeleCreationNouvelUtilisateur::Caption() const {
  return FTitre.isEmpty() ? SCreationPremierSuperAdministrateur.Charger() : FTitre;
}

QString TModeleCreationNouvelUtilisateur::LibelleMotDePasse() const {
  return Format(SLibelleSaisieMotDePasse, {FTailleMin});
}

QString TModeleCreationNouvelUtilisateur::ListeContraintes() const {
  return TUtilitaireMotDePasse::DocumentContraintes(FTailleMin, FOptions, false, false);
}

QString TModeleCreationNouvelUtilisateur::Nettoyer(const QString& ATexte) {
  return ElaguerBlancsEtControles(ATexte).toString();
}

bool TModeleCreationNouvelUtilisateur::OKAutorise(const QString& ANom, const QString& APrenom, const QString& ALogin,
                                                  const QString& AMotDePasse, const QString& AConfirmation) {
  const QStringView motDePasse = ElaguerBlancsEtControles(AMotDePasse);
  return !ElaguerBlancsEtControles(ANom).isEmpty() && !ElaguerBlancsEtControles(APrenom).isEmpty() &&
         ElaguerBlancsEtControles(ALogin).size() >= kLongueurMinLogin && !motDePasse.isEmpty() &&
         motDePasse == ElaguerBlancsEtControles(AConfirmation) && AMotDePasse == AConfirmation;
}

bool TModeleCreationNouvelUtilisateur::ValiderOK(const QString& AMotDePasse, const QString& AConfirmation,
                                                 QString& AListe) const {
  if (AMotDePasse != AConfirmation) return false;
  return TUtilitaireMotDePasse::VerifContraintesDocument(FTailleMin, FOptions, Nettoyer(AMotDePasse), {}, true, false,
                                                         AListe);
}

TypeLoginChiffre TModeleCreationNouvelUtilisateur::LoginSaisi(const QString& ALogin) {
  return TypeLoginChiffre::Create(ElaguerBlancsEtControles(ALogin));
}

TypeMotDePasseChiffre TModeleCreationNouvelUtilisateur::MotDePasseSaisi(const QString& AMotDePasse) {
  return TypeMotDePasseChiffre::Create(ElaguerBlancsEtControles(AMotDePasse));
}

}  // namespace orvane
