#include "pages/ecrans/installation_pages.h"

#include "pages/ecrans/fiche_parametre_securite_client_serveur.h"
#include "pages/ecrans/frame_utilisateurs_connectes_as.h"
#include "pages/installation_gestionnaires.h"

namespace orvane {

void InstallerPages() {
  InstallerGestionnairesPages();
  InstallerEcransUtilisateursConnectes();
  InstallerEcransParametresSecurite();
}

}  // namespace orvane
