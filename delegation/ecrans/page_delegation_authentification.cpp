#include "delegation/ecrans/page_delegation_authentification.h"

#include "application/skin/gestion_cache_images.h"
#include "application/messages/monsieur_fiche.h"
#include "delegation/delegations_authentification.h"
#include "foundation/systeme/attente.h"
#include "sessions/vocabulaire_sessions.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

TFrameASDelegationAuthentification::TFrameASDelegationAuthentification(QWidget* proprietaire,
                                                                       TGestionServeurAdministre* modele,
                                                                       const std::vector<TypeModeDeLogin>& modes,
                                                                       const QString& explication)
    : QWidget(proprietaire), FModele(modele) {
  auto* disposition = new QVBoxLayout(this);
  FExplication = new QLabel(explication, this);
  FExplication->setWordWrap(true);
  disposition->addWidget(FExplication);
  for (const TypeModeDeLogin mode : modes) {
    auto* caseMode = new QCheckBox(LibelleModeDeLogin(mode), this);
    // Nothing to send until the server's delegations are read.
    caseMode->setEnabled(false);
    disposition->addWidget(caseMode);
    FCases.push_back(caseMode);
  }
  disposition->addStretch();
}

TInstanciateurFrameASDelegationAuthentificationTremline::TInstanciateurFrameASDelegationAuthentificationTremline(
    const TypeParametresPageDelegation& parametres)
    : TInstanciateurFrameAS(parametres.Modele),
      FParametres(parametres),
      FAttente(parametres.Attente),
      FMonsieurFiche(parametres.MonsieurFiche),
      FCacheImages(parametres.CacheImages) {}

QWidget* TInstanciateurFrameASDelegationAuthentificationTremline::CreerFrame(QWidget* proprietaire) {
  auto* modele = EntiteEn<TGestionServeurAdministre>();
  return new TFrameASDelegationAuthentification(proprietaire, modele, FParametres.ModesLogin, FParametres.Explication);
}

void InstallerEcransDelegationAuthentification() {
  InstallerDelegationAuthentification();
  InstallerCreationInstanciateurPageDelegation([](const TypeParametresPageDelegation& parametres) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameASDelegationAuthentificationTremline>(parametres));
  });
}

}  // namespace orvane
