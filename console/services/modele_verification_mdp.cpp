#include "console/services/modele_verification_mdp.h"

#include "application/messages/message_simple.h"
#include "foundation/text/chaines.h"

#include <utility>

namespace orvane {

TModeleVerificationMDP::TModeleVerificationMDP(QString ATitre, QString AExplication, QString ALoginInitial)
    : FTitre(std::move(ATitre)),
      FExplication(std::move(AExplication)),
      FLoginInitial(std::move(ALoginInitial)),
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

TChampVerificationMDP TModeleVerificationMDP::ValiderOK(bool ALoginVisible, const QString& ALogin,
                                                        const QString& AMotDePasse) const {
  if (ALoginVisible && ElaguerBlancsEtControles(ALogin).isEmpty()) {
    AfficherMessage(SSaisieIdentifiantObligatoire.Charger());
    return TChampVerificationMDP::Login;
  }
  if (ElaguerBlancsEtControles(AMotDePasse).isEmpty()) {
    AfficherMessage(SSaisieMotDePasseObligatoire.Charger());
    return TChampVerificationMDP::MotDePasse;
  }
  return TChampVerificationMDP::Aucun;
}

}  // namespace orvane
