/*
 * Binds the update settings frame to an administered server by placing a graphical client over a
 * low-level client made from that server, and installs the factories that create this page and the
 * menu action.
 */
#include "update/ecrans/frame_config_maj_as.h"

#include "console/ecrans/utilitaires_affichage_admin_serveur.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "update/client_svc_maj_graphique.h"

namespace orvane {

TFrameConfigMajAS::TFrameConfigMajAS(QWidget* proprietaire, TGestionServeurAdministre* serveur)
    : TFrameConfigMaj(proprietaire), FServeur(serveur), FClientBasNiveau(Creer<TClientBasNiveauSvcMajAS>(serveur)) {
  setObjectName(u"FrameConfigMajAS"_qs);
  // The destructor must pass the same client and flag, so FClientBasNiveau is kept as a member for
  // the frame's whole life.
  FServeur->AbonnerActualisation(FClientBasNiveau.get(), false);
  // This local reference ends with the constructor, so the base frame has to hold its own from
  // Initialiser onwards.
  const IPtr<IClientSvcMaj> client(Creer<TClientSvcMajGraphique>(FClientBasNiveau.get()));
  Initialiser(client.get());
}

TFrameConfigMajAS::~TFrameConfigMajAS() { FServeur->DesabonnerActualisation(FClientBasNiveau.get(), false); }

QWidget* TInstanciateurConfigMajAS::CreerFrame(QWidget* proprietaire) {
  return TOvSkinFrame::Construire<TFrameConfigMajAS>(proprietaire, EntiteEn<TGestionServeurAdministre>());
}

void InstallerEcransConfigMaj() {
  InstallerCreationInstanciateurPage(pstMiseAJour, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurConfigMajAS>(modele));
  });
  InstallerCreationActionMiseAJour([](QObject* proprietaire) { return new TAction_MiseAJour(proprietaire); });
}

}  // namespace orvane
