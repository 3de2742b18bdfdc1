// A scenario of the test server: a JSON file that enables services of the
// server's table by name and sets faults and delays, read strictly (one
// object, known members only, each once, of the exact type, names checked,
// at most kTailleMaxScenarioEssai bytes):
//
//   {
//     "services": ["..."],              names of the service table
//     "defauts": ["trames-coupees"],    names of defauts_serveur_essai.h
//     "retard_ms": 20,                  every answer and frame that much later
//     "sans_reponse": ["Methode"],      methods never answered
//     "guid_fixes": true,               the server's GUIDs fixed
//     "options_dynamiques": "<root/>",  the options text of the service "options_dynamiques"
//     "journaux": [{"evenements": 300, "suivant": true}],
//                                       the journals of the service "journal_evenements"
//     "fichier_appels": "appels.jsonl", where those services write the calls they receive
//     "securite": {                     the service "securite" (below)
//       "postes": [{"ip": "192.168.1.20", "machine": "SALLE-B", "suspendu": true,
//                   "suspensions": 2, "points": 40, "tick": 123456}],
//       "dates_saturation": [46000.5],
//       "entrees": [{"genre": "ParametreSecurite_AdressePrivilegiee",
//                    "debut": "10.0.0.0/8", "fin": "10.0.0.9"}],
//       "refus_liste": "..."},           SetListeIPBlackListage refused with that text
//     "notifications": [                sent to the console images, in order,
//       {"texte": "...",                once a console has fetched the proxies;
//        "reservee": true}              reserved (0x2000): to that console only
//     ],
//     "rappel_differe_ms": 20,          callbacks called back after the answer
//     "blocage": {"minutes": 0,         that console's requests then refused
//                 "raison": "..."}      (0 minutes: for good)
//     "declaration": {"identifiant": "...", "nom": "...", "descriptif": "...",
//                     "version": "2024.0.3.1", "plateforme": "win64", "pays": "FRANCE"}
//                                       the entry --declarer writes
//     "avis": [                         progress windows and update notices,
//       {"progression": "Instancier",   sent in order to a console that asks
//        "fenetre": 1, "texte": "...",  (IAvisEssai, under its connection
//        "options": 1},                 cipher, as after a login)
//       {"progression": "SetValeur", "fenetre": 1, "valeur": 40},
//       {"maj": "SurMajProgrammee", "secondes": 60, "court": true},
//       {"maj": "SurArretPourMaj"}
//     ],
//     "identite": {"version": "ancienne", "pays": "ITALIE"},
//                                       what the server says it is (below)
//     "utilisateurs_connectes": [{...}], the rows of the service "infos_serveur" (below)
//     "utilisateurs_connectes_generes": 1000,  or that many generated rows
//     "serveur_mode_exclusif": true,    the server's exclusive-use flag it answers
//     "rapport_erreur_auto": true,      the error-report setting of "administration" at start
//     "refus_rapport_erreur": "...",    SetConfigRapportErreur refused with that text
//     "journal_operations": "journal",  "journal_evenements" serves the operations journal
//                                       of that folder (TAdminServeurJournalEvenement)
//     "messages_serveur": [             pushed through INotificationMessagesServeur,
//       {"message": "...", "titre": "...", "html": false}   in order to a console
//     ],                                at each of its logins (SeLoguer of "authentification")
//     "authentification": {...},        the service "authentification" (below)
//     "systeme_fichiers": {...},        the service "systeme_fichiers" (below)
//     "publication": {...},             the service "publication" (below)
//     "administration_distance": {...}, the service "administration_distance" (below)
//     "fichier_base": {...},            the service "fichier_base" (below)
//     "archivage_sauvegarde": {...},    the service "archivage_sauvegarde" (below)
//     "configuration_smtp": {...},      the service "configuration_smtp" (below)
//     "integration_delegation": {...},  the service "integration_delegation" (below)
//     "parametres_tache_auto": {...},   the service "parametres_tache_auto" (below)
//     "gestion_delegations": {...},     the service "gestion_delegations" (below)
//     "maj": {...}                      the service "maj" (below)
//   }
//
// "identite": the server's information document names the console's
// application and version (as a data server) unless it says "version":
// "ancienne" (one less on the third number), "recente" (one more) or a
// whole version ("2024.0.4.1"), another kind "genre" (a
// TypeGenreApplicationOrvane name), or another distribution country "pays"
// (the names of the stored lists).
//
// "authentification" scripts the logins of the service "authentification"
// (each member optional; service_authentification_essai.h):
//
//   "utilisateurs": [{"login": "admin",     the users: login, clear salt,
//     "alea": "sel", "empreinte": "<64 hex>",  password fingerprint (never the
//     "identifiant": 1,                     password) and user number;
//     "non_autorise": true,                 ESANonAutorise once authenticated;
//     "refus": "..."}],                     SeLoguer refusing with that text
//   "utilisateurs_fictifs": 10000,          users nobody logs in as, tried first
//   "comparaison_login": 20,                the 16 bits of TCompareOptions
//   "comparaison_mot_de_passe": 0,          (default 20: case and accents ignored; 0)
//   "login_suspendu": true,                 InitialiserLogin answers empty
//   "non_authentique": true,                answers that no client reads
//   "silencieux": {"identifiant": 1,        AuthentificationNecessaire answers a
//     "heberge": true, "refus": "..."},     login without credentials (only to a
//                                           caller saying hosted; SeLoguer
//                                           refusing), under the options' key
//   "super_administrateur_a_creer": true,   until CreerPremierSuperAdministrateur,
//   "refus_creation": ["..."],              whose first calls raise these texts
//   "taille_min_mot_de_passe": 8,           RecupererOptionsGenerationMotDePasse
//   "options_mot_de_passe": 3,              (the bits of the set)
//   "base_utilisateurs": "prete",           or "non_connecte", "en_attente"
//   "special_hebergement": "aucun",         or "orvane", "academie"
//   "interlocuteur_base_utilisateurs": true,  a second interlocutor, of the
//   "perte_base_utilisateurs_ms": 500,      user base (8), lost that long after
//                                           the first console's verification
//   "retard_echec_ms": 500                  a failed authentication answered that
//                                           much later, twice as late at each
//                                           further failure of the login in a row
//                                           (at most 16 times), until its success
//                                           (default: kRetardEchecProgrammeEssai
//                                           in the program, 0 in a test's process)
//
// A row of "utilisateurs_connectes" (each member optional; enumerations by
// their value names; at most kUtilisateursConnectesMaxEssai rows in all):
//
//   {"poste": "POSTE-12 : 10.0.0.12", "utilisateur": "Dupont", "base": "Base 2024",
//    "espace": "...", "version": "VELMO 2024 - 2024.0.3.1",
//    "genre_client": "GAI_Client", "statut": "AutoriseModif", "produit": "POV_VELMO",
//    "genre_base": "GBD_BasePubliee", "mode": 0,   (0 to 2)
//    "directe": false, "passerelle": "{GUID}",      (default: direct, null GUID)
//    "session": "{GUID}",                          (default: SessionUtilisateurConnecteEssai(rank))
//    "identifiant": 12, "connecte_depuis_s": 3600, (default: no connection time)
//    "mode_exclusif": true, "mode_exclusif_verrouille": false}
//
// "securite": each workstation needs "ip" (an address); the others are
// optional and zero by default. The dates are date-times (numbers). Each
// entry of the filtering lists the service starts from needs "genre" (a
// value name of TypeParametreSecuriteClientServeur) and "debut" (an
// address); "fin", the range's end, is optional.
//
// "systeme_fichiers" gives the file tree that the service "systeme_fichiers"
// serves (service_systeme_fichiers_essai.h); "racine" is required, a
// relative one taken from the scenario file's folder:
//
//   "racine": "arbre",                      disk "X:" is its sub-folder X, share
//   "machine": "SERVEUR",                   "\\s\p" its sub-folder partages/s/p
//   "disques": [{"nom": "Système", "lettre": "C"}],
//   "partages": ["\\serveur\\partage"],  declared at start
//   "defauts": {"GetRepertoiresFilsAsync":  per request name: answer that late,
//     {"retard_ms": 50, "double": true,     twice, first with another identifier,
//      "autre_identifiant": true,           or SurException with that text
//      "exception": "..."}}
//
// "publication" scripts the service "publication" (each member optional;
// service_publication_essai.h):
//
//   "actif": true,                          the base in service at start
//   "refus_mise_en_service": [{...}],       the refusals of the first calls of
//   "refus_arret": [{...}]                  MettreEnService, ArreterMiseEnService
//
// "administration_distance" scripts the service "administration_distance"
// (each member optional; services_administres_essai.h):
//
//   "activer": true, "adresse_ecoute": "0.0.0.0", "port": 49300,
//   "blocs": ["10.0.0.0/8", "192.168.1.7"],   the settings and blocks it holds
//   "message": "...",                        the activation message it answers
//   "defauts": {"activer": false, "adresse_ecoute": "...", "port": 49300,
//               "blocs": [...]},              what InitialiserParametres restores
//   "refus_parametres": "..."                SetParametresAdministration refused
//                                            with that text
//
// "fichier_base" scripts the service "fichier_base" (each member optional;
// service_fichier_base_essai.h):
//
//   "chargee": true, "nom": "C:\\Bases\\Lycee.velmo",   the loaded base,
//   "modifiee": true, "version": "2024.0.3.1",            its unsaved changes
//   "max_memorisees": 10, "max_visibles": 4,              and version; the
//   "dernieres": ["C:\\Bases\\Lycee.velmo"],            recent bases
//   "traces": "...",                        what ChargerBase answers as traces
//   "carte": "<CARTEIDENTITE>...",          the identity card of the loaded base
//   "decompacter": false,                   DecompacterArchiveBase answers false
//   "exemples_du_poste": true,              DecompacterArchiveBase reads nothing
//   "taille_max_copie": 1048576,            CreerCopieDeLaBase refuses above
//   "annexes_pertinentes": 17,              the pertinent annex kinds (bit n: kind n)
//   "refus": [{"methode": "ChargerBase",   the refusals of each method's first
//     "classe": "EEXCEPTIONGFADDEMANDEENREGISTRERSOUS",   calls, in order
//     "message": "...", "titre": "...",
//     "version_fichier": "2025.1.0.1",      (TERREUREXTRACTEURVERSIONNONSUPPORTEE)
//     "version_hebergee": "2024.0.3.1"}],
//   "a_propos": {"commentaire": "...",     what GetInfosAProposBase answers
//     "version": "2024.0.3.1", "produit": "POV_VELMO", "taille": "12 Mo",
//     "date": "...", "date_modification": 45000.5, "droit_commentaire": true,
//     "evenements": [{"automatique": false, "application": "...", "date": "...",
//       "libelle": "...", "produit": "POV_VELMO", "genre": "GAI_Client"}],
//     "grille": {"jours_ouvres": "...", "premier_jour": "...", "places_par_sequence": 2,
//       "sequences_par_jour": 10, "pas_horaire": "..."}},
//   "donnees_quantitatives": [12, 40, ...]  GetDonneesQuantitativesBaseKel's counts
//                                           in the kinds' order (the rest 0)
//
// "hebergement" scripts the service "hebergement" (service_hebergement_essai.h):
//
//   "elements": [3, 0, 5, 1, 2]             the counts of the five hosting files,
//                                           in TypeGenreFichierHebergement's order
//
// "archivage_sauvegarde" scripts the service "archivage_sauvegarde" (each
// member optional; service_archivage_sauvegarde_essai.h); the folders are
// paths of the "systeme_fichiers" tree, in the server's form:
//
//   "archivage": {"actif": true, "heure": 0.5,     the records it holds (each
//     "nombre": 5, "repertoire": "C:\\Archives",   member optional; dates and
//     "prochain": 46000.5, "photos": true,          hours as days since
//     "documents_joints": false, "lettres": true},  30 December 1899)
//   "sauvegarde": {"active": true, "frequence": 24,
//     "repertoire": "C:\\Sauvegardes", "compteur": 3, "derniere": 46000.25},
//   "defauts_archivage": {...}, "defauts_sauvegarde": {...},   what the three
//                                           Initialiser… restore
//   "contexte_sav": true,                   a customer's base in support context
//   "repertoire_archivage_ok": false,       the answers of the folder checks
//   "repertoire_sauvegarde_ok": false,      (default true)
//   "refus": {"ModifierParametresArchivage": "..."}   every call of that
//                                           method refused with that text
//
// "integration_delegation" scripts the checks of identity providers'
// metadata (service_integration_delegation_essai.h; each member optional):
//
//   "metadonnees": [{"url": "https://idp/md.xml",   the addresses whose check
//     "url_login": "https://idp/login",             succeeds, with what the
//     "claims": ["urn:upn=Identifiant", "urn:groupe"]}],   metadata give (the
//                                           claim's URI, then "=" and its description)
//   "statut_echec": "scs_Erreur",           the contact status of a failed
//                                           check (default scs_Erreur)
//   "metadata_federation": "<...>"          GetFederationMetadata's text
//
// "parametres_tache_auto" scripts the automatic tasks service
// (service_parametres_tache_auto_essai.h; each member optional):
//
//   "principal": 1, "rne": "0750001A",       the main establishment, its RNE
//   "avec_gestion_site": true, "avec_gestion_eleves": true,
//   "etablissements": ["Lycée A (0750001A)", "Collège B"],   names of the
//                                           establishments numbered from 1
//   "socle_actif": "KOSMOS",                RechercherSocleENTActif's answer
//   "socle": {"erreur": "EEE_OK", "autorisation": true, "url": "https://…",
//     "url_modifiable": false, "message": "…"},   the platform's answer
//   "activation": {"possible": true, "titre": "…", "message": "…"},
//   "base_client": false,                   EstUneBaseClient's answer
//   "refus": ["EstUneBaseClient", …]        methods that raise "Serveur injoignable."
//
// "maj" scripts the server's update-configuration service
// (service_config_maj_essai.h; each member optional; versions as lists of
// numbers):
//
//   "options": ["osmMajAutomatique"],       the parameters it starts with:
//   "heure": 90, "demarrage": true,         options, hour, update at start-up
//   "connecte": true,                       the connected flag it answers
//   "meilleure_version": [2024, 1, 0, 5],   the best version it starts with
//   "derniere_version": [2024, 2, 0, 1],    ChercherDerniereVersionEx's answer
//   "disponible": false, "autres_clients": 0, "internet": true,
//   "droit_ecriture": true,                 the answers of VersionDisponible,
//                                           NombreAutresClientsDeMemeExecutable,
//                                           ServiceTelechargementAccessible, DroitDEcrireDans
//   "journal": "<Journal/>",                GetJournal's text
//   "arret_possible": true, "raison_refus": "…",   ArretPossiblePourDemandeMaj's
//   "refus": ["SetParam", …]                methods that raise "Serveur injoignable."
//
// "gestion_delegations" scripts the delegations of the server
// (service_gestion_delegations_essai.h; each member optional; protocols,
// login modes and statuses by their value names, spaces by their ordinals):
//
//   "empreinte": "<40 hex>",                the certificate's thumbprint it holds
//   "metadata_federation": "<...>",         GetFederationMetadata's text
//   "statut_creation": "scs_EnCours",       the status of a SAML or WS-Federation
//                                           set it creates (default scs_Inconnu)
//   "refus": {"AffecterActif": "..."},      every call of that method refused
//                                           with that text
//   "premiere_lecture_seule": ["daSAML"],   those protocols' delegation objects
//                                           sent by the first GetInfos only
//   "delegations": [{"protocole": "daSAML", the delegation objects it sends, in
//     "modes": ["ML_ModeAdministratif"],    order: the login modes and spaces
//     "espaces": [1, 2], "plusieurs": true, the protocol may serve, several sets
//     "url_service": "https://srv/edt"}],   possible, the address proposed
//   "parametres": [{"protocole": "daSAML",  the parameter sets, each in the
//     "id": "{GUID}", "nom": "ENT",         delegation object of its protocol
//     "actif": true,                        (default id: a GUID drawn), their
//     "url_service": "https://srv/edt",     service addresses, assigned modes
//     "modes": [...], "espaces": [...],     and spaces and status
//     "statut": "scs_Contacte"}]
//
// "configuration_smtp" scripts the service "configuration_smtp" (each member
// optional; service_configuration_smtp_essai.h):
//
//   "config": {"serveur": "smtp.lycee.fr",  the SMTP settings it holds (default
//     "port": 587, "authentification": true,  ConfigSmtpParDefaut), enciphered
//     "genre": "OAuth", "identifiant": "...", values given in clear, the OAuth
//     "mot_de_passe": "...", "scenario": "DeviceGrant", "id_client": "...",
//     "secret_client": "...", "point_autorisation": "...", "point_jeton": "...",
//     "point_peripherique": "...", "etendue": "...", "pkce": true,
//     "avec_jetons": true, "jeton_acces": "...", "jeton_actualisation": "...",
//     "expiration": 5000, "tls_implicite": false, "sans_chiffrement": false,
//     "anciennes_versions_tls": false, "delai": 10000, "confirmes": true},
//   "envoi_possible": true, "notifications": true,
//   "infos": {"api_possible": true, "api": false,   the mail settings
//     "nom_expediteur": "...", "adresse_api": "...", "adresse_smtp": "...",
//     "domaine_smtp": "...", "domaines_autorises": "a.fr;b.fr",
//     "protection_desactivee": false},
//   "adresses_incorrectes": "AAEC",         GetAdressesIncorrectes's bytes (base 64)
//   "archives_bee": "...", "monofichier_precedent": "...", "bee_vide": false,
//   "profils": [{"identifiant": "1", "nom": "...", "config": {...}}],
//   "test": {"erreur": "...", "trace": "...", "retard_ms": N},   what Tester tells its callback
//                                           (without "erreur": a success); with
//                                           "envoi_reel", its answer held N ms
//   "envoi_reel": true,                     Tester sends the test mail for real
//                                           with "config" instead (envoi_test_smtp_essai.h)
//   "journal_envoi": "<ROOT>...</ROOT>",    the mail sending journal's text
//                                           (PermetEnvoi answers "envoi_possible")
//   "refus": {"SetConfiguration": "..."}    every call of that method refused
//
// A refusal names a class of the activation family by its wire name
// ("classe", console/services/erreur_activation_desactivation_serveur.h) and gives
// its "message", "titre" and "recuperable"; only the classes that have them
// take "nom_base" and "disque_reseau" (EERREURMISEENSERVICEEMPLACEMENTBASEINAPROPRIE),
// or "nom_serveur_donnees", "clients_lourds", "serveurs_http",
// "services_web", "relais" and "serveurs" (EERREURARRETMISEENSERVICECLIENTSCONNECTES
// and its KEL variant).
//
// The fingerprint is EmpreinteMotDePasse (sessions/authentification_client.h)
// of the salt and the password; a test computes it from the password it types.
//
// A notice names one operation of IFabriqueProgressionAsync ("progression")
// or of IAbonneClientSvcMaj ("maj") and gives exactly the members that it
// takes: "fenetre" (every progress operation; window n is the identifier
// IdentifiantFenetreAvisEssai(n)), "texte" (Instancier, SetChangeTitre,
// SetTexteInfo), "options" (Instancier, SetOptions: the byte of the
// options), "valeur" (SetValeur, SetValeurMin, SetValeurMax), "secondes" and
// "court" (SurMajProgrammee, a short delay when true).
//
//   TScenarioEssai s;
//   QString erreur;
//   if (!LireFichierScenarioEssai(chemin, s, erreur)) ... // French text
//
// Stateless and thread-safe.
#pragma once

#include "contrats/archivage_sauvegarde_contrat.h"
#include "contrats/infos_serveur_contrat.h"
#include "contrats/decompte_sessions.h"
#include "contrats/descriptions_identite.h"
#include "foundation/values/versions.h"
#include "foundation/base/guid.h"
#include "testing/serveur_essai/defauts_serveur_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::test {

// The largest scenario file read.
inline constexpr int64_t kTailleMaxScenarioEssai = 1 << 20;
// The longest delay an answer may be given (milliseconds).
inline constexpr int64_t kRetardMaxServeurEssai = 10 * 60 * 1000;
// The most journals a scenario gives, and events in one journal.
inline constexpr int64_t kJournauxMaxScenarioEssai = 1000;
inline constexpr int64_t kEvenementsMaxJournalEssai = 10000;

// A journal of the journal service: its events "k.0" to "k.(n-1)", and
// whether it chains to the next one.
struct TJournalScenarioEssai {
  int32_t evenements = 0;
  bool suivant = false;
};

// The most notices a scenario gives, and the highest window number.
inline constexpr int64_t kAvisMaxScenarioEssai = 10000;
inline constexpr int64_t kFenetreMaxAvisEssai = 1000;

// The longest blocking of a console (minutes).
inline constexpr int32_t kMinutesMaxBlocageEssai = 24 * 60;

struct TNotificationScenarioEssai {
  QString texte;
  bool reservee = false;
};

// A message pushed to the consoles through INotificationMessagesServeur.
struct TMessageServeurScenarioEssai {
  QString message;
  QString titre;
  bool html = false;
};

// The most messages a scenario pushes.
inline constexpr int64_t kMessagesServeurMaxScenarioEssai = 100;

// A progress-window or update notice: the interface's operation, by name,
// and its arguments (those it does not take stay zero or empty).
struct TAvisScenarioEssai {
  // IAbonneClientSvcMaj; otherwise IFabriqueProgressionAsync.
  bool maj = false;
  QString operation;
  int32_t fenetre = 0;
  QString texte;
  uint8_t options = 0;
  int32_t valeur = 0;
  int32_t secondes = 0;
  bool court = false;
};

// The identifier of window n of the notices: {0000000n-0000-4000-8000-00000000A715}
// (n in hexadecimal).
TGUID IdentifiantFenetreAvisEssai(int32_t fenetre);

struct TBlocageScenarioEssai {
  int32_t minutes = 0;
  QString raison;
};

// What --declarer writes in place of the server's own values (each member
// optional): its identifier, its names, the version ("2024.0.3.1"), the
// platform ("win64") and the distribution country ("FRANCE").
struct TDeclarationScenarioEssai {
  QString identifiant;
  QString nom;
  QString descriptif;
  QString version;
  QString plateforme;
  QString pays;
};

// The most users a scenario lists, and fictitious users it asks for.
inline constexpr int64_t kUtilisateursMaxScenarioEssai = 10000;
inline constexpr int64_t kUtilisateursFictifsMaxEssai = 100000;

struct TUtilisateurScenarioEssai {
  QString login;
  QString alea;
  // 64 upper-case hexadecimal digits.
  QString empreinte;
  uint32_t identifiant = 0;
  bool nonAutorise = false;
  QString refus;
};

struct TSilencieuxScenarioEssai {
  uint32_t identifiant = 0;
  bool heberge = false;
  QString refus;
};

struct TAuthentificationScenarioEssai {
  std::vector<TUtilisateurScenarioEssai> utilisateurs;
  int32_t utilisateursFictifs = 0;
  // coIgnoreCase | coIgnoreNonSpace.
  uint16_t comparaisonLogin = 20;
  uint16_t comparaisonMotDePasse = 0;
  bool loginSuspendu = false;
  bool nonAuthentique = false;
  std::optional<TSilencieuxScenarioEssai> silencieux;
  bool superAdministrateurACreer = false;
  QStringList refusCreation;
  int32_t tailleMinMotDePasse = 0;
  uint8_t optionsMotDePasse = 0;
  // The values of TypeEtatBaseUtilisateurPrete and of
  // TypeModeDeverrouillageSpecialHebergement.
  uint8_t baseUtilisateurs = 0;
  uint8_t specialHebergement = 0;
  bool interlocuteurBaseUtilisateurs = false;
  // -1: never lost.
  int64_t perteBaseUtilisateursMillisecondes = -1;
  // The delay of a login's first failure in a row; none: the launcher's default.
  std::optional<int64_t> retardEchecMillisecondes;
};

// The delay of a login's first failure in a row that the program serveur_essai
// takes when its scenario gives none: enough for the console's wait to show,
// short enough for a demonstration's typing errors. A test's process has none
// unless its scenario says so, so that the tests of failed logins stay quick.
inline constexpr int64_t kRetardEchecProgrammeEssai = 500;

// The most workstations, filtering entries and saturation dates of the service "securite".
inline constexpr int64_t kPostesMaxScenarioEssai = 10000;
inline constexpr int64_t kDatesMaxScenarioEssai = 10000;

struct TPosteScenarioEssai {
  QString ip;
  QString machine;
  bool suspendu = false;
  uint32_t suspensions = 0;
  uint32_t points = 0;
  int64_t tick = 0;
};

struct TSecuriteScenarioEssai {
  std::vector<TPosteScenarioEssai> postes;
  std::vector<double> datesSaturation;
  TypeTableauIPBlackListage entrees;
  // Empty: SetListeIPBlackListage accepted.
  QString refusListe;
};

// The most refusals scripted for each operation of "publication".
inline constexpr int64_t kRefusMaxPublicationEssai = 100;

// A refusal of the publication service: the class's wire name, its message,
// title and recoverable flag, and the fields of the classes that have them.
struct TRefusPublicationScenarioEssai {
  QString classe;
  QString message;
  QString titre;
  bool recuperable = false;
  QString nomBase;
  bool disqueReseau = false;
  QString nomServeurDonnees;
  TypeDecompteSessions decompte;
};

// The most blocks of "administration_distance" (each of its lists).
inline constexpr int64_t kBlocsMaxScenarioEssai = 10000;

// Settings of the remote administration service; blocks as address texts.
struct TParametresDistanceScenarioEssai {
  bool activer = false;
  QString adresseEcoute;
  uint16_t port = 0;
  QStringList blocs;
};

struct TAdministrationDistanceScenarioEssai {
  TParametresDistanceScenarioEssai parametres;
  TParametresDistanceScenarioEssai defauts;
  QString message;
  // Empty: SetParametresAdministration accepted.
  QString refusParametres;
};

struct TPublicationScenarioEssai {
  bool actif = false;
  std::vector<TRefusPublicationScenarioEssai> refusMiseEnService;
  std::vector<TRefusPublicationScenarioEssai> refusArret;
};

// How the server's identity differs from the console's: version -1 older,
// 1 newer; another country by its list name.
struct TIdentiteScenarioEssai {
  int32_t version = 0;
  // A version given whole ("version": "2024.0.4.1"), in place of the relative one.
  std::optional<TypeVersion> versionExplicite;
  // The kind of application ("genre": "GAI_Relais"); a data server by default.
  TypeGenreApplicationOrvane genre = GAI_ServeurDonnees;
  QString pays;
};

// The most connected users a scenario gives or generates, and the longest
// time since a connection (ten years, in seconds).
inline constexpr int64_t kUtilisateursConnectesMaxEssai = 100000;
inline constexpr int64_t kConnecteDepuisMaxEssai = 10LL * 366 * 86400;

struct TUtilisateurConnecteScenarioEssai {
  TypeAffUtilisateurConnecte ligne;
  // Seconds before the service's creation; -1: no connection time.
  int64_t connecteDepuisSecondes = -1;
};

// A fault of one request of the file-system service.
struct TDefautSystemeFichiersEssai {
  int64_t retardMillisecondes = 0;
  bool double_ = false;
  bool autreIdentifiant = false;
  QString exception;
};

struct TDisqueScenarioEssai {
  QString nom;
  QChar lettre;
};

// The most disks and shares a scenario names.
inline constexpr int64_t kDisquesMaxScenarioEssai = 26;
inline constexpr int64_t kPartagesMaxScenarioEssai = 100;

struct TSystemeFichiersScenarioEssai {
  QString racine;
  QString machine;
  std::vector<TDisqueScenarioEssai> disques;
  QStringList partages;
  // By request name (GetRepertoiresFilsAsync...).
  std::vector<std::pair<QString, TDefautSystemeFichiersEssai>> defauts;
};

// The most refusals scripted for each method of "fichier_base", and the most recent bases.
inline constexpr int64_t kRefusMaxFichierBaseEssai = 100;
inline constexpr int64_t kDernieresBasesMaxEssai = 1000;

struct TRefusFichierBaseScenarioEssai {
  QString classe;
  QString message;
  QString titre;
  // The file's and the hosted version of TERREUREXTRACTEURVERSIONNONSUPPORTEE.
  QString versionFichier;
  QString versionHebergee;
};

struct TFichierBaseScenarioEssai {
  bool chargee = false;
  QString nom;
  bool modifiee = false;
  QString version;
  int32_t maxMemorisees = 10;
  int32_t maxVisibles = 4;
  QStringList dernieres;
  QString traces;
  // CarteIdentiteBaseEnMemoire's answer while a base is loaded.
  QString carte;
  // What GetNomEtablissement and GetRneEtablissement answer.
  QString etablissement;
  QString rne;
  bool decompacter = true;
  // DecompacterArchiveBase takes its archives for the console's examples.
  bool exemplesDuPoste = false;
  // -1: no limit of its own.
  int64_t tailleMaxCopie = -1;
  // Bit n: the annex kind n is pertinent for the base in memory.
  int32_t annexesPertinentes = 0;
  // By method name.
  std::vector<std::pair<QString, std::vector<TRefusFichierBaseScenarioEssai>>> refus;
  TAProposBaseEssai aPropos;
};

// The most history entries of "a_propos".
inline constexpr int64_t kEvenementsMaxAProposEssai = 1000;

struct THebergementScenarioEssai {
  std::array<int32_t, 5> elements{};
};

struct TMetadonneesScenarioEssai {
  QString url;
  QString urlLogin;
  // (uri, description) in order.
  std::vector<std::pair<QString, QString>> claims;
};

// The most entries of "metadonnees" and claims of one entry.
inline constexpr size_t kMetadonneesMaxScenarioEssai = 100;

struct TIntegrationDelegationScenarioEssai {
  std::vector<TMetadonneesScenarioEssai> metadonnees;
  // TypeStatutContactServeur's ordinal: scs_Erreur.
  uint8_t statutEchec = 3;
  QString metadataFederation;
};

struct TParametresTacheAutoScenarioEssai {
  uint32_t principal = 1;
  QString rne;
  bool avecGestionSite = false;
  bool avecGestionEleves = false;
  QStringList etablissements;
  QString socleActif = u"Aucun"_qs;
  // TypeErreurExportENT's ordinal.
  uint8_t erreurSocle = 0;
  bool autorisation = true;
  QString urlSocle;
  bool urlModifiable = false;
  QString messageSocle;
  bool activationPossible = true;
  QString titreActivation;
  QString messageActivation;
  bool baseClient = false;
  QStringList refus;
};

struct TMajScenarioEssai {
  // The bits of TypeOptionsSvcMaj's ordinals: osmMajAutomatique.
  uint8_t options = 1;
  int32_t heure = 0;
  bool demarrage = false;
  bool connecte = true;
  std::vector<uint32_t> meilleureVersion;
  std::vector<uint32_t> derniereVersion;
  bool disponible = false;
  int32_t autresClients = 0;
  bool internet = true;
  bool droitEcriture = true;
  QString journal;
  bool arretPossible = true;
  QString raisonRefus;
  QStringList refus;
};

// The most numbers of a version of "maj".
inline constexpr size_t kNumerosVersionMaxScenarioEssai = 8;

// The most delegation objects and parameter sets of "gestion_delegations".
inline constexpr size_t kDelegationsMaxScenarioEssai = 16;

// A parameter set of "gestion_delegations" (ordinals of the contracts' types).
struct TParametresDelegationScenarioEssai {
  uint8_t protocole = 0;
  std::optional<TGUID> id;
  QString nom;
  bool actif = false;
  QString urlService;
  std::vector<uint8_t> modes;
  std::vector<uint8_t> espaces;
  uint8_t statut = 0;
};

struct TDelegationScenarioEssai {
  uint8_t protocole = 0;
  std::vector<uint8_t> modes;
  std::vector<uint8_t> espaces;
  bool plusieurs = false;
  QString urlService;
};

struct TGestionDelegationsScenarioEssai {
  QString empreinte;
  QString metadataFederation;
  // TypeStatutContactServeur's ordinal: scs_Inconnu.
  uint8_t statutCreation = 0;
  // By method name, the text of its refusal.
  std::vector<std::pair<QString, QString>> refus;
  // The protocols (ordinals) whose delegation objects only the first GetInfos sends.
  std::vector<uint8_t> premiereLectureSeule;
  std::vector<TDelegationScenarioEssai> delegations;
  std::vector<TParametresDelegationScenarioEssai> parametres;
};

struct TArchivageSauvegardeScenarioEssai {
  TypeParametresArchivage archivage{};
  TypeParametresSauvegarde sauvegarde{};
  TypeParametresArchivage archivageDefaut{};
  TypeParametresSauvegarde sauvegardeDefaut{};
  bool contexteSAV = false;
  bool repertoireArchivageOK = true;
  bool repertoireSauvegardeOK = true;
  // By method name, the text of its refusal.
  std::vector<std::pair<QString, QString>> refus;
};

// The most profiles of "configuration_smtp".
inline constexpr int64_t kProfilsMaxScenarioEssai = 1000;

struct TScenarioEssai {
  QStringList services;
  TDefautsServeurEssai defauts;
  int64_t retardMillisecondes = 0;
  QStringList sansReponse;
  bool guidFixes = false;
  // The administered server's services (services_administres_essai.h).
  QString optionsDynamiques;
  std::vector<TJournalScenarioEssai> journaux;
  QString fichierAppels;
  std::vector<TNotificationScenarioEssai> notifications;
  // -1: callbacks called back during the call.
  int64_t rappelDiffereMillisecondes = -1;
  std::optional<TBlocageScenarioEssai> blocage;
  TDeclarationScenarioEssai declaration;
  std::vector<TAvisScenarioEssai> avis;
  TIdentiteScenarioEssai identite;
  TAuthentificationScenarioEssai authentification;
  std::vector<TUtilisateurConnecteScenarioEssai> utilisateursConnectes;
  int32_t utilisateursConnectesGeneres = 0;
  bool serveurModeExclusif = false;
  bool rapportErreurAuto = false;
  // SetConfigRapportErreur refused with that text (empty: accepted).
  QString refusRapportErreur;
  // The folder of an operations journal that "journal_evenements" serves
  // instead of the scripted journals (empty: none).
  QString journalOperations;
  std::vector<TMessageServeurScenarioEssai> messagesServeur;
  TSecuriteScenarioEssai securite;
  TSystemeFichiersScenarioEssai systemeFichiers;
  TPublicationScenarioEssai publication;
  TAdministrationDistanceScenarioEssai administrationDistance;
  TFichierBaseScenarioEssai fichierBase;
  TArchivageSauvegardeScenarioEssai archivageSauvegarde;
  THebergementScenarioEssai hebergement;
  TDonneesConfigurationSmtpEssai configurationSmtp;
  // "configuration_smtp": {"test": {"retard_ms": N}}: the answer of a real
  // test mail's Tester held N ms, while the server serves the rest.
  int64_t retardTestSmtpMillisecondes = 0;
  TIntegrationDelegationScenarioEssai integrationDelegation;
  TParametresTacheAutoScenarioEssai parametresTacheAuto;
  TGestionDelegationsScenarioEssai gestionDelegations;
  TMajScenarioEssai maj;
};

// The login of the account that the scenario lets in: the silent login's
// user when it names one, else the first user; empty without the service
// "authentification" or without users.
QString CompteScenarioEssai(const TScenarioEssai& scenario);

// The name of the base the scenario serves, as its connected users name it:
// the loaded base's file name without folder (either separator) nor
// extension; empty without the service "fichier_base" or a loaded base.
QString NomBaseServieScenarioEssai(const TScenarioEssai& scenario);

// Reads a scenario from its text; false with a French message.
bool LireScenarioEssai(const QByteArray& texte, TScenarioEssai& scenario, QString& erreur);
// Reads the file (at most kTailleMaxScenarioEssai bytes); false with a French
// message. A relative "fichier_appels", "racine" or "journal_operations" is
// taken from the file's folder.
bool LireFichierScenarioEssai(const QString& chemin, TScenarioEssai& scenario, QString& erreur);

}  // namespace orvane::test
