/*
 * Puts the makers of the page managers in their places, some directly and some through each
 * manager's own installation function. It must run before a server model is built, since a model
 * reads the places at its construction.
 */
#include "pages/installation_gestionnaires.h"

#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "pages/publication/gestion_administration_a_distance.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"
#include "pages/publication/gestion_cache_parametres_securite.h"
#include "pages/bases/gestion_exploitation_archive.h"
#include "pages/bases/gestion_fichier_base.h"
#include "pages/publication/gestion_publication_serveur.h"

namespace orvane {

void InstallerGestionnairesPages() {
  InstallerGestionFichierBase();
  InstallerCreationGestionnaire(gstPublicationServeurTremline, [](TGestionServeurAdministreServeurTremline* modele) {
    // Nothing is kept here: the manager registers itself on the model.
    Creer<TGestionASPublicationServeurTremline>(modele);
  });
  InstallerCacheParametresSecurite();
  InstallerGestionArchivageEtSauvegarde();
  InstallerGestionExploitationArchive();
  InstallerGestionAdministrationADistance();
}

}  // namespace orvane
