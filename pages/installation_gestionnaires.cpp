#include "pages/installation_gestionnaires.h"

#include "console/gestion_serveur_administre_tremline.h"
#include "pages/gestion_publication_serveur.h"

namespace orvane {

void InstallerGestionnairesPages() {
  InstallerCreationGestionnaire(gstPublicationServeurTremline, [](TGestionServeurAdministreServeurTremline* modele) {
    Creer<TGestionASPublicationServeurTremline>(modele);
  });
}

}  // namespace orvane
