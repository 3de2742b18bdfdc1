/*
 * Gathers the declaration functions of the communication, serialisation, table, page, console,
 * update and delegation code into one sequence, so that main() makes a single call before it
 * chooses a mode.
 */
#include "programme/meta_infos_programme.h"

#include "communication/services/exception_deconnexion_client.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "pages/bases/erreurs_extracteur_archive.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "serialisation/metadata/resultat.h"
#include "console/services/erreur_activation_desactivation_serveur.h"
#include "delegation/delegation_authentification_as.h"
#include "tables/exceptions_net.h"
#include "tables/rapport_verification.h"
#include "tables/resultats_base.h"
#include "update/erreurs_maj.h"
#include "update/evenements_maj.h"

namespace orvane {

// A declaration added here needs its classes in the list of meta_infos_programme_test.cpp, which
// checks them before and after this sequence.
void DeclarerMetaInfosProgramme() {
  DeclarerMetaInfosDeconnexionClient();
  DeclarerMetaInfosInterlocuteur();
  DeclarerMetaInfosProxiesServicesInvocables();
  DeclarerMetaInfosResultats();
  DeclarerMetaInfosResultatsBase();
  DeclarerMetaInfosExceptionsNet();
  DeclarerMetaInfosRapportsVerification();
  DeclarerMetaInfosGestionFichierADistance();
  DeclarerMetaInfosErreursActivationServeur();
  DeclarerMetaInfosErreursExtracteurArchive();
  DeclarerErreursSvcMaj();
  DeclarerEvenementsSvcMaj();
  // Brings in the delegation classes, which a server sends together with their parameter objects.
  DeclarerClassesDelegationAS();
}

}  // namespace orvane
