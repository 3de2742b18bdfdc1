/*
 * Decides when a new user's form may be accepted and prepares what it returns. OKAutorise is the
 * cheap test on the typed fields, ValiderOK then applies the password policy, and LoginSaisi and
 * MotDePasseSaisi encipher the trimmed texts. The object holds only the title and the policy, so
 * the typed texts are passed in on each call.
 */
#include "console/services/modele_creation_nouvel_utilisateur.h"

#include "foundation/base/format.h"
#include "foundation/text/chaines.h"
#include "sessions/utilitaire_mot_de_passe.h"

#include <utility>

namespace orvane {

TModeleCreationNouvelUtilisateur::TModeleCreationNouvelUtilisateur(QString titre,
                                                                   TypeOptionsGenerationMotDePasse options,
                                                                   int32_t tailleMin)
    : FTitre(std::move(titre)), FOptions(options), FTailleMin(tailleMin) {}

QString TModeleCreationNouvelUtilisateur::Caption() const {
  return FTitre.isEmpty() ? SCreationPremierSuperAdministrateur.Charger() : FTitre;
}

QString TModeleCreationNouvelUtilisateur::LibelleMotDePasse() const {
  // The minimum replaces %d: with 8 the label reads "au moins 8 caractères".
  return Format(SLibelleSaisieMotDePasse, {FTailleMin});
}

QString TModeleCreationNouvelUtilisateur::ListeContraintes() const {
  return TUtilitaireMotDePasse::DocumentContraintes(FTailleMin, FOptions, false, false);
}

QString TModeleCreationNouvelUtilisateur::Nettoyer(const QString& texte) {
  return ElaguerBlancsEtControles(texte).toString();
}

bool TModeleCreationNouvelUtilisateur::OKAutorise(const QString& nom, const QString& prenom, const QString& login,
                                                  const QString& motDePasseParam, const QString& confirmation) {
  // A view into motDePasseParam, not a copy; it must not outlive that parameter.
  const QStringView motDePasse = ElaguerBlancsEtControles(motDePasseParam);
  // The typed texts must match as well as the trimmed ones: "abc " confirmed by "abc" is equal
  // once trimmed, yet keeps OK disabled, as ValiderOK would refuse it.
  return !ElaguerBlancsEtControles(nom).isEmpty() && !ElaguerBlancsEtControles(prenom).isEmpty() &&
         ElaguerBlancsEtControles(login).size() >= kLongueurMinLogin && !motDePasse.isEmpty() &&
         motDePasse == ElaguerBlancsEtControles(confirmation) && motDePasseParam == confirmation;
}

bool TModeleCreationNouvelUtilisateur::ValiderOK(const QString& motDePasse, const QString& confirmation,
                                                 QString& liste) const {
  // This exit leaves liste untouched, so the caller sees no new check-list here.
  if (motDePasse != confirmation) return false;
  // The policy judges the trimmed password, the same text MotDePasseSaisi enciphers; both must
  // trim alike, or an unchecked password could be returned.
  return TUtilitaireMotDePasse::VerifContraintesDocument(FTailleMin, FOptions, Nettoyer(motDePasse), {}, true, false,
                                                         liste);
}

TypeLoginChiffre TModeleCreationNouvelUtilisateur::LoginSaisi(const QString& login) {
  return TypeLoginChiffre::Create(ElaguerBlancsEtControles(login));
}

TypeMotDePasseChiffre TModeleCreationNouvelUtilisateur::MotDePasseSaisi(const QString& motDePasse) {
  return TypeMotDePasseChiffre::Create(ElaguerBlancsEtControles(motDePasse));
}

}  // namespace orvane
