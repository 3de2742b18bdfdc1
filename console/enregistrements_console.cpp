/*
 * Holds one ordered table of interface identifiers, from which both the registration and the
 * removal of the console's services can be driven. The position of an entry matters:
 * IGestionTraitementDiffere comes first and so is removed last, while IFabriqueGUIChoix comes last
 * and is removed first.
 */
#include "console/enregistrements_console.h"

#include "application/skin/gestion_cache_images.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/services/gui_choix_fichier.h"
#include "application/messages/monsieur_fiche.h"
#include "application/services/services_diagnostics.h"
#include "console/services/gestion_rapport_erreur.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "console/services/stockage_parametres_internet.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "contrats/interface_client_svc_maj.h"
#include "contrats/clients_http.h"
#include "foundation/systeme/instances_application.h"
#include "foundation/systeme/progression.h"

namespace orvane {

const std::vector<TGUID>& EnregistrementsConsole() {
  // Built at the first call, so it does not depend on the order in which other source files
  // initialise their statics. C++ builds it once even when several threads arrive together, and
  // the returned reference stays valid until the program exits.
  static const std::vector<TGUID> enregistrements = {
      IGestionTraitementDiffere::IID,
      IGestionCacheImages::IID,
      IFabriqueProgression::IID,
      IFabriqueProgressionAsync::IID,
      ISessionsClientsHttp::IID,
      IStockageParametresInternet::IID,
      IListeServeursAdministresADistance::IID,
      IMonsieurFiche::IID,
      IClientSvcMaj::IID,
      IGestionServeursAdministres::IID,
      IGestionInstancesApplication::IID,
      IVerrouillageAdministrationAuthentification::IID,
      IGestionRapportErreur::IID,
      IMenuOrvane::IID,
      IFabriqueGUIChoix::IID,
  };
  return enregistrements;
}

}  // namespace orvane
