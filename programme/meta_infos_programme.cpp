#include "programme/meta_infos_programme.h"

#include "communication/exception_deconnexion_client.h"
#include "communication/messages_interlocuteur.h"
#include "communication/proxy_generique_service_invocable.h"
#include "pages/erreurs_extracteur_archive.h"
#include "pages/exceptions_gestion_fichier_distance.h"
#include "console/erreur_activation_desactivation_serveur.h"
#include "delegation/delegation_authentification_as.h"
#include "tables/exceptions_net.h"
#include "tables/rapport_verification.h"
#include "tables/resultats_base.h"
#include "update/erreurs_maj.h"
#include "update/evenements_maj.h"

namespace orvane {

void DeclarerMetaInfosProgramme() {
  DeclarerMetaInfosDeconnexionClient();
  DeclarerMetaInfosInterlocuteur();
  DeclarerMetaInfosProxiesServicesInvocables();
  DeclarerMetaInfosResultatsBase();
  DeclarerMetaInfosExceptionsNet();
  DeclarerMetaInfosRapportsVerification();
  DeclarerMetaInfosGestionFichierADistance();
  DeclarerMetaInfosErreursActivationServeur();
  DeclarerMetaInfosErreursExtracteurArchive();
  DeclarerErreursSvcMaj();
  DeclarerEvenementsSvcMaj();
  DeclarerClassesDelegationAS();
}

}  // namespace orvane
