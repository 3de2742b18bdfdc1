#include "testing/serveur_essai/table_services_essai.h"

#include "communication/services/liste_proxies_services_invocables.h"
#include "testing/serveur_essai/service_archivage_sauvegarde_essai.h"
#include "testing/serveur_essai/service_authentification_essai.h"
#include "testing/serveur_essai/service_configuration_smtp_essai.h"
#include "testing/serveur_essai/service_echo_essai.h"
#include "testing/serveur_essai/service_fichier_base_essai.h"
#include "testing/serveur_essai/service_gestion_delegations_essai.h"
#include "testing/serveur_essai/service_hebergement_essai.h"
#include "testing/serveur_essai/service_integration_delegation_essai.h"
#include "testing/serveur_essai/service_config_maj_essai.h"
#include "testing/serveur_essai/service_parametres_tache_auto_essai.h"
#include "testing/serveur_essai/service_infos_serveur_essai.h"
#include "testing/serveur_essai/service_publication_essai.h"
#include "testing/serveur_essai/service_systeme_fichiers_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/services_essai.h"

namespace orvane::test {

const std::vector<TEntreeServiceEssai>& TableServicesEssai() {
  static const std::vector<TEntreeServiceEssai> table = {
      {u"echo"_qs, true,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai&) { Creer<TServiceEchoEssai>(&proxies); }},
      {u"options_dynamiques"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceOptionsDynamiquesServeurEssai>(&proxies, s);
       }},
      {u"journal_evenements"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceJournalEvenementsServeurEssai>(&proxies, s);
       }},
      {u"infos_serveur"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceInfosServeurServeurEssai>(&proxies, s);
       }},
      {u"administration"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceAdministrationApplicatifServeurEssai>(&proxies, s);
       }},
      {u"securite"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceSecuriteServeurTCPServeurEssai>(&proxies, s);
       }},
      {u"administration_distance"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceAdministrationDistanceServeurEssai>(&proxies, s);
       }},
      {u"parametres"_qs, true,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai&) {
         Creer<TServiceParametresEssai>(&proxies);
       }},
      {u"exceptions"_qs, true,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai&) {
         Creer<TServiceExceptionsEssai>(&proxies);
       }},
      // The session echo; with it the server holds a session manager and
      // publishes its annex-data managers (TServeurEssai::CreerInterlocuteur).
      {u"sessions"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai&) {
         Creer<TServiceEchoSessionEssai>(&proxies);
       }},
      {u"secret"_qs, true,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai&) { Creer<TServiceSecretEssai>(&proxies); }},
      {u"avis"_qs, true,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai&) { Creer<TServiceAvisEssai>(&proxies); }},
      // The login of a console, as the scenario's "authentification" scripts it.
      {u"authentification"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceAuthentificationEssai>(&proxies, s);
       }},
      // Publication and putting the base into and out of service, as "publication" scripts them.
      {u"publication"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServicePublicationServeurEssai>(&proxies, s);
       }},
      // The file system of the server's machine, below the scenario's root.
      {u"systeme_fichiers"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceSystemeFichiersEssai>(&proxies, s);
       }},
      // The base file served, over the tree of "systeme_fichiers", as "fichier_base" scripts it.
      {u"fichier_base"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceFichierBaseServeurEssai>(&proxies, s);
       }},
      // The backup and archiving settings of the loaded base, as "archivage_sauvegarde" scripts them.
      {u"archivage_sauvegarde"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceArchivageSauvegardeServeurEssai>(&proxies, s);
       }},
      // The SMTP settings and the mail profiles of the served base, as "configuration_smtp" scripts them.
      {u"configuration_smtp"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceConfigurationSmtpServeurEssai>(&proxies, s);
       }},
      // The checks of identity providers' metadata, as "integration_delegation" scripts them.
      {u"integration_delegation"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceIntegrationSamlEssai>(&proxies, s);
         Creer<TServiceIntegrationWsFedEssai>(&proxies, s);
       }},
      // The automatic tasks of the served base, as "parametres_tache_auto" scripts them.
      {u"parametres_tache_auto"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceParametresTacheAutoEssai>(&proxies, s);
       }},
      // The server's delegations of authentication, as "gestion_delegations" scripts them.
      {u"gestion_delegations"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceGestionDelegationsEssai>(&proxies, s);
       }},
      // The server's update configuration, as "maj" scripts it.
      {u"maj"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceConfigMajEssai>(&proxies, s);
       }},
      // The hosting files, written into the tree of "systeme_fichiers" as "hebergement" scripts them.
      {u"hebergement"_qs, false,
       [](TListeProxiesServicesInvocables& proxies, const TScenarioEssai& s) {
         Creer<TServiceHebergementServeurEssai>(&proxies, s);
       }},
  };
  return table;
}

const TEntreeServiceEssai* ServiceEssaiDeNom(const QString& nom) {
  for (const TEntreeServiceEssai& entree : TableServicesEssai())
    if (entree.nom == nom) return &entree;
  return nullptr;
}

}  // namespace orvane::test
