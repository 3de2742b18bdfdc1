// The update page of an administered server (TFrameConfigMajAS): the
// update settings frame over a graphical update client whose low-level
// client is the server's (TClientBasNiveauSvcMajAS), refreshed with the
// server, so that the options go to the server's update-configuration
// service and a search for updates asks here while the server downloads
// and installs. TInstanciateurConfigMajAS makes it for the server's tab.
//
//   InstallerEcransConfigMaj();   // the program entry, before the console runs
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "update/client_bas_niveau_svc_maj_as.h"
#include "update/ecrans/frame_config_maj.h"

namespace orvane {

class TGestionServeurAdministre;

class TFrameConfigMajAS : public TFrameConfigMaj {
 public:
  // Reads the server's state, subscribes its client to the server's refresh
  // and shows everything; the server outlives the frame.
  TFrameConfigMajAS(QWidget* proprietaire, TGestionServeurAdministre* serveur);
  // Unsubscribes from the server's refresh.
  ~TFrameConfigMajAS() override;

  TClientBasNiveauSvcMajAS* ClientBasNiveau() const { return FClientBasNiveau.get(); }

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<TClientBasNiveauSvcMajAS> FClientBasNiveau;
};

class TInstanciateurConfigMajAS : public TInstanciateurFrameAS {
 public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  // The page of the entity, which must be an administered server.
  QWidget* CreerFrame(QWidget* proprietaire) override;
};

// Installs the update page of the product's servers and the maker of the
// Configuration menu's update action.
void InstallerEcransConfigMaj();

}  // namespace orvane
