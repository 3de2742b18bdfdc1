#include "pages/installation_gestionnaires.h"

#include "console/gestion_serveur_administre_tremline.h"
#include "pages/gestion_administration_a_distance.h"
#include "pages/gestion_archivage_sauvegarde.h"
#include "pages/gestion_cache_parametres_securite.h"
#include "pages/gestion_exploitation_archive.h"
#include "pages/gestion_fichier_base.h"
#include "pages/gestion_publication_serveur.h"

namespace orvane {

void InstallerGestionnairesPages() {
  InstallerGestionFichierBase();
  InstallerCreationGestionnaire(gstPublicationServeurTremline, [](TGestionServeurAdministreServeurTremline* modele) {
    Creer<TGestionASPublicationServeurTremline>(modele);
  });
  InstallerCacheParametresSecurite();
  InstallerGestionArchivageEtSauvegarde();
  InstallerGestionExploitationArchive();
  InstallerGestionAdministrationADistance();
}

}  // namespace orvane
