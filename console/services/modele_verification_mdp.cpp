/*
 * Holds the texts and the first focus of an identification dialog and tests its input when OK is
 * pressed. A refusal shows its message here and returns the field to focus, so the dialog only has
 * to move the focus or close.
 */
#include "console/services/modele_verification_mdp.h"

#include "application/messages/message_simple.h"
#include "foundation/text/chaines.h"

#include <utility>

namespace orvane {

// FEditInitial tests the member because the parameter has been moved from; FLoginInitial must stay
// declared before it.
TModeleVerificationMDP::TModeleVerificationMDP(QString titre, QString explication, QString loginInitial)
    : FTitre(std::move(titre)),
      FExplication(std::move(explication)),
      FLoginInitial(std::move(loginInitial)),
      FEditInitial(FLoginInitial.isEmpty() ? TChampVerificationMDP::Login : TChampVerificationMDP::MotDePasse) {}

QString TModeleVerificationMDP::Caption() const { return FTitre.isEmpty() ? SIdentification.Charger() : FTitre; }

TChampVerificationMDP TModeleVerificationMDP::PrendreEditInitial() {
  return std::exchange(FEditInitial, TChampVerificationMDP::Aucun);
}

QString TModeleVerificationMDP::LibelleLogin() {
  return SIdentifiantDeConnexion.Charger() + QString::fromUtf16(kSuffixeLibelle);
}

QString TModeleVerificationMDP::LibelleMotDePasse() {
  return SLibelleMotDePasse.Charger() + QString::fromUtf16(kSuffixeLibelle);
}

TChampVerificationMDP TModeleVerificationMDP::ValiderOK(bool loginVisible, const QString& login,
                                                        const QString& motDePasse) const {
  // The login is tested first, so two blank fields give only its message. A hidden login field is
  // skipped, since the user could not fill it.
  if (loginVisible && ElaguerBlancsEtControles(login).isEmpty()) {
    AfficherMessage(SSaisieIdentifiantObligatoire.Charger());
    return TChampVerificationMDP::Login;
  }
  if (ElaguerBlancsEtControles(motDePasse).isEmpty()) {
    AfficherMessage(SSaisieMotDePasseObligatoire.Charger());
    return TChampVerificationMDP::MotDePasse;
  }
  return TChampVerificationMDP::Aucun;
}

}  // namespace orvane
