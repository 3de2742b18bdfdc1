/*
 * Fills the registration places for the page managers, the page factories, the archiving choice
 * and the server banner. It stores makers that run later, when a page or banner factory is asked
 * for.
 */
#include "pages/ecrans/installation_pages.h"

#include "console/ecrans/application_admin_serveur_velmo.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "pages/ecrans/bandeau_serveur_donnees.h"
#include "pages/ecrans/fiche_choix_archivage_base.h"
#include "pages/ecrans/fiche_parametre_securite_client_serveur.h"
#include "pages/ecrans/frame_administration_a_distance.h"
#include "pages/ecrans/frame_archivage_sauvegarde.h"
#include "pages/ecrans/frame_journal_evenements_as.h"
#include "pages/ecrans/frame_parametres_publication_serveur.h"
#include "pages/ecrans/frame_utilisateurs_connectes_as.h"
#include "pages/installation_gestionnaires.h"

namespace orvane {

void InstallerPages() {
  InstallerGestionnairesPages();
  InstallerEcransUtilisateursConnectes();
  InstallerEcransParametresSecurite();
  InstallerEcransAdministrationADistance();
  InstallerEcransArchivageEtSauvegarde();
  InstallerEcranJournalDesEvenements();
  // Registers a function that makes the choice, not a page factory.
  InstallerChoixArchivageBase(ChoisirArchivageBaseEcran);
  // The two makers below are written here and wrap their factory in a counted reference, which the
  // caller then owns.
  InstallerCreationInstanciateurPage(pstParametresConnexion, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameParametresPublicationServeurTremline>(modele));
  });
  // Registered on the application class, not on the server model: the banner factory takes the
  // HTTP sessions and a wait.
  TApplicationAdminServeurVelmo::InstallerCreationInstanciateurFrameBandeau(
      [](ISessionsClientsHttp* http, IAttente* attente) {
        return IPtr<IInstanciateurFrameAdminServeur>(Creer<TInstanciateurFrameBandeauServeurVelmo>(http, attente));
      });
}

}  // namespace orvane
