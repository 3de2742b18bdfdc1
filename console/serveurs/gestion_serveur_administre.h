// The model of one administered data server (TGestionServeurAdministre), and
// its form reached through a communication end point
// (TGestionServeurAdministreSignale): everything the console shows about
// the server (state, icons, captions, the text shown while it cannot be
// reached) and every call to it (its services by interface GUID, its
// interlocutors by kind), its page managers (the entity's objects), its
// subscribers, and the progress windows that the server opens.
//
//   IPtr<IServiceASAuthentification> s;
//   if (modele->TryGetService(s)) ...;                       // false while not connected
//   auto journal = modele->GetService<IServiceJournal>();    // raises "Service non recensé %s"
//   IPtr<IInterlocuteur> i = modele->GetInterlocuteur(kFonctionDonneesServeur);
//
// A server's state (GetEtat, TypeEtatServeurAdministre): not connected and
// no system service of its identifier, not connected with one, connected
// without a base in service, with one. Main thread only.
#pragma once

#include "application/boucle/action.h"
#include "application/services/gui_choix_fichier.h"
#include "application/boucle/traitement_differe.h"
#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/interlocuteurs/patience_interlocuteur.h"
#include "console/distance/accords_liaison_tcp_distante.h"
#include "console/serveurs/entite_administrable.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "console/services/gestion_options_dynamiques.h"
#include "console/serveurs/gestion_serveur_administre_contrat.h"
#include "console/distance/instanciateur_point_dattache.h"
#include "contrats/authentification_contrat.h"
#include "contrats/interface_client_svc_maj.h"
#include "contrats/publication_serveur_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/chiffreur.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "foundation/services_application/service_contexte_execution.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/services_application/services_application.h"
#include "foundation/services_systeme/parametres_service.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/progression.h"
#include "sessions/droits_administration.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace orvane {

class IAttente;
class IDossierSpecial;
class IGestionSessionsUtilisateurs;
class IMemorisationJetonLogin;
class TGestionSessionCourante;
class TNotifieurChangementSession;
class TNotifieurEventImpactantSession;

OV_TEXTE_RESSOURCE(SEtatServeurEteint, "Eteint");
OV_TEXTE_RESSOURCE(SEtatServeurInaccessible, "Inaccessible");
OV_TEXTE_RESSOURCE(SEtatServeurArrete, "Arrêté");
OV_TEXTE_RESSOURCE(SEtatServeurEnService, "En service");
OV_TEXTE_RESSOURCE(SServiceSystemeAssocie, "Service système associé : %s");
OV_TEXTE_RESSOURCE(SServiceSystemeArrete,
                   "Le service système associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir "
                   "piloter votre serveur");
OV_TEXTE_RESSOURCE(SServeurInaccessible, "Le serveur est inaccessible.");
OV_TEXTE_RESSOURCE(SVerificationsServeurInaccessible,
                   "Veuillez vérifier :\r\nque le serveur est démarré,\r\nque le serveur est administrable à "
                   "distance,\r\nque votre adresse IP est autorisée sur le serveur,\r\nque cet applicatif est "
                   "compatible avec le serveur,\r\nles paramètres de connexion\r\nVoir la dernière erreur");
OV_TEXTE_RESSOURCE(SProgressionsServeurTropNombreuses,
                   "Fenêtre de progression ignorée : le serveur %s en a déjà %d ouvertes.");

OV_TEXTE_RESSOURCE(SServeurIncompatible, "Serveur incompatible");
OV_TEXTE_RESSOURCE(SArreterApplication, "Arrêter l'application %s");
OV_TEXTE_RESSOURCE(SDeverrouillerInterfaceUtilisateur, "Voulez-vous déverrouiller l'interface utilisateur ?");
OV_TEXTE_RESSOURCE(STitreSpecialHebergement, "SPECIAL HEBERGEMENT !!!");
OV_TEXTE_RESSOURCE(STitreCreationSuperAdministrateur, "Création d'un superadministrateur");
OV_TEXTE_RESSOURCE(SExplicationCreationSuperAdministrateur,
                   "La mise en service de la base nécessite la création d'au moins un superadministrateur qui aura "
                   "tous les droits sur la base et ses données.\r\nMerci de renseigner tous les champs ci-dessous "
                   "afin de créer le premier superadministrateur.");
OV_TEXTE_RESSOURCE(SIdentiteServeurIllisible,
                   "Le serveur distant ne s'est pas identifié : il ne peut pas être administré à distance.");
OV_TEXTE_RESSOURCE(SServeurSansAuthentification,
                   "%s n'offre pas de service d'authentification : il ne peut pas être administré à distance.");
OV_TEXTE_RESSOURCE(SApplicationsIncompatibles,
                   "%s ne peut pas administrer à distance %s.\r\nLes deux applications sont incompatibles.");
OV_TEXTE_RESSOURCE(SPaysDistributionDifferents,
                   "Les deux applications ne sont pas du même pays de distribution (%s - %s).");

// The country's name in the text of a refused server; empty outside the table.
QString NomPaysDistribution(TypePaysDistribution pays);

// What the console does with a remote server's identity.
struct TypeVerdictCompatibilite {
  // The connection goes on.
  bool Compatible = false;
  // The server runs a newer version: the reconnection stops for good.
  bool ServeurPlusRecent = false;
  // The update client's target becomes the server's version and an update
  // job is queued.
  bool MiseAJour = false;
  // Both versions are equal on 3 numbers (the update job's flag).
  bool MemesVersions = false;
  // The text kept as the last error; empty when compatible.
  QString Erreur;
};

// The rule of a remote server: the same application as the expected one on
// 2 version numbers, and not older than it on 3; a newer one is refused too
// but asks the console's update (when the update client targets a lower
// version). The text names the console and the server with 4 numbers, and
// both countries on a second line when they differ.
TypeVerdictCompatibilite EvaluerCompatibiliteServeur(IInformationApplication* attendue,
                                                     IInformationApplication* console, IInformationApplication* serveur,
                                                     const TypeVersion& versionCibleMaj);

// The element of the unreachable-server fragment whose hint is the last error.
inline constexpr char16_t kIdErreurConnexion[] = u"IDErreurConnexion";
// The icons of the connected states.
inline constexpr char16_t kIconeDiodeRouge[] = u"DiodeRouge";
inline constexpr char16_t kIconeDiodeVerte[] = u"DiodeVerte";
// The group indexes of the model's actions.
inline constexpr int32_t kGroupeActionArreterApplication = 40;
inline constexpr int32_t kGroupeActionServiceWindows = 41;
inline constexpr int32_t kGroupeActionServeur = 42;

// The state values of GetEtat.
enum TypeEtatServeurAdministre : uint8_t {
  esaEteint = 0,
  esaServiceInstalle = 1,
  esaArrete = 2,
  esaEnService = 3,
};

// The kinds of the system-service action (TexteActionServiceWindows).
enum TypeActionServiceWindows : uint8_t {
  kActionServiceInstaller = 0,
  kActionServiceDemarrer = 1,
  kActionServiceArreter = 2,
};

class TGestionServeurAdministre : public TEntiteAdministrable, public IGestionServeurAdministre {
 public:
  // What a model is made with.
  struct TypeParametres {
    IPtr<IVerrouillageAdministrationAuthentification> Verrouillage;
    IPtr<IGestionTraitementDiffere> Traitements;
    // The console's own identity.
    IPtr<IInformationApplication> InformationApplicationConsole;
    // A login that needed no password leads to the first super-administrator.
    bool CreationSuperAdministrateur = false;
    QString NomIcone = u"IconeServeur"_qs;
    QString NomIcone64 = u"IconeServeur64"_qs;
    // The kind of application a compatible server has.
    TypeGenreApplicationOrvane GenreAttendu = GAI_ServeurDonnees;
    IPtr<IAttente> Attente;
    TSourceCompteur Source = SourceCompteurSysteme();
  };

  explicit TGestionServeurAdministre(const TypeParametres& parametres);
  ~TGestionServeurAdministre() override;
  // The session instantiators, the display-refresh object, then the server action.
  void AfterConstruction() override;

  // IGestionServeurAdministre.
  IPtr<IInvocateurMultiple> Abonnes() override { return FAbonnes; }
  // The server's option wrappers, made by the product's model.
  TGestionOptionsDynamiques* CreerGestionOptionsDynamiques() override = 0;

  // Registers the identity instantiators and session fillers of the
  // server's sessions; called once after construction.
  virtual void EnregistrerInstanciateursSession() = 0;
  // The update and execute handlers of the server action.
  virtual void MettreAJourActionServeur(TAction* emetteur) = 0;
  virtual void ExecuterActionServeur(TAction* emetteur) = 0;
  // The state while connected: esaArrete here.
  virtual uint8_t EtatServeurConnecte();
  // The state (TypeEtatServeurAdministre); a change from the last value read
  // is told to SurChangementEtat.
  virtual uint8_t GetEtat() = 0;
  // The state's icon and text.
  virtual void GetIconeEtTexteEtat(QString& icone, QString& texte);
  // Whether the connected server offers the service; false while not connected.
  virtual bool ProxyRecense(const TGUID& guidService) = 0;
  // The interface of that GUID (counted for the caller) of the server's
  // service; false, and service cleared, while not connected or when the
  // server does not offer it.
  virtual bool TryGetServiceDeGuid(const TGUID& guidService, void** service) = 0;
  // The connected interlocutor whose kind flags share a bit with genres,
  // else the first that it lists whose flags do; none while not connected.
  virtual IPtr<IInterlocuteur> GetInterlocuteur(int32_t genres) = 0;

  bool EstDisponible() override { return !EstInaccessible(); }
  bool EstInaccessible() { return GetEtat() <= esaServiceInstalle; }

  // TryGetServiceDeGuid, raising EProxyNonRecense_GraveNePasIgnorer
  // "Service non recensé %s" instead of answering false.
  void GetServiceDeGuid(const TGUID& guidService, void** service);
  template <class I>
  bool TryGetService(IPtr<I>& service) {
    void* p = nullptr;
    const bool trouve = TryGetServiceDeGuid(I::IID, &p);
    service = IPtr<I>::Attacher(static_cast<I*>(p));
    return trouve;
  }
  template <class I>
  IPtr<I> GetService() {
    void* p = nullptr;
    GetServiceDeGuid(I::IID, &p);
    return IPtr<I>::Attacher(static_cast<I*>(p));
  }
  // The server's publication service; raises as GetService when it is not offered.
  IPtr<IServiceASPublicationServeur> ServiceASPublicationServeur() {
    return GetService<IServiceASPublicationServeur>();
  }
  // A file (folder) chooser of the server, made by the registered chooser
  // factory (IFabriqueGUIChoix): the local one, with the dialogs' options,
  // when the server runs on this machine or forcerLocal; else the remote
  // one over the server's file-system service (raising as GetService when
  // the server does not offer it) and the multicast of its answers.
  // Raises when no factory is registered.
  IPtr<IGUIChoixFichier> GUIChoixFichier(bool forcerLocal, uint32_t options);
  IPtr<IGUIChoixRepertoire> GUIChoixRepertoire(bool forcerLocal, uint32_t options);
  // The multicast of that notification interface of the server's
  // interlocutor; none without interlocutor.
  virtual IPtr<IInvocateurMultiple> MulticastNotifications(const TInfosInterface* /*interface*/) { return nullptr; }
  // The multicast of the server's INotificationMessagesServeur, which the
  // message queue joins; none without interlocutor.
  IPtr<IInvocateurMultiple> AbonnesMessagesServeur();
  // The administration rights of the current session; false without one.
  bool TryGetDroits(IPtr<IDroitAdministrationServeur>& droits);
  // The console's product text.
  QString ProduitConsole();
  // Stores both texts when either differs, and tells SurModificationLibelles.
  void SetLibelles(const QString& nom, const QString& descriptif);
  // The identity of an announced local server: the expected one with the
  // announced version, platform and country.
  void SetInformationsAnnoncees(const TypeVersion& version, uint8_t plateforme, uint8_t paysDistribution);
  void SetInformationApplication(IInformationApplication* information);

  // Progress windows that the server opens (IFabriqueProgressionAsync).
  // Hides every window.
  void MasquerProgressions();
  // True when one of them is shown.
  bool ProgressionAffichee();
  // The windows open at present.
  int32_t NombreProgressions() const { return static_cast<int32_t>(FProgressions.size()); }
  // The cap on the windows open at once (at creation, the console's option
  // NombreMaxProgressionsServeur); beyond it Instancier is ignored.
  void SetNombreMaxProgressions(int32_t nombre) { FNombreMaxProgressions = std::max(nombre, 0); }
  int32_t NombreMaxProgressions() const { return FNombreMaxProgressions; }
  void InstancierProgression(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption);
  void LibererProgression(const TGUID& identifiant);
  void AfficherProgression(const TGUID& identifiant);
  void MasquerProgression(const TGUID& identifiant);
  // The stored progress object, or none.
  IPtr<IProgression> Progression(const TGUID& identifiant) const;

  const QString& DerniereErreur() const { return FDerniereErreur; }
  void SetDerniereErreur(const QString& erreur) { FDerniereErreur = erreur; }
  IInformationApplication* InformationApplicationConsole() const { return FInformationApplicationConsole.get(); }
  IInformationApplication* InformationApplicationAttendue() const { return FInformationApplicationAttendue.get(); }
  IMemorisationJetonLogin* MemorisationJetonLogin() const { return FMemorisationJetonLogin.get(); }
  IGestionSessionsUtilisateurs* GestionSessions() const { return FGestionSessions.get(); }
  // The notices of the server's sessions (INotifSession subscribers).
  TNotifieurChangementSession* NotifieurChangementSession() const { return FNotifieurChangementSession.get(); }
  IInvocateurMultiple* AbonnesLogin() const { return FAbonnesLogin.get(); }
  TAction* ActionServeur() const { return FActionServeur.get(); }
  // The subscriber that shows the server's progress windows.
  IFabriqueProgressionAsync* AbonneProgression() const { return FAbonneProgression.get(); }
  // The subscriber to the server's update-service notices (IAbonneClientSvcMaj).
  IInterface* AbonneClientSvcMaj() const { return FAbonneClientSvcMaj.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Hides the progress windows, frees them and the server action, drops
  // the sessions, then the entity's own steps.
  void BeforeDestruction() override;
  // Tells SurChangementEtat when the value differs from the last one read.
  uint8_t ObserverEtat(uint8_t etat);

  IPtr<IAttente> FAttente;
  QString FDerniereErreur;
  TypeLoginChiffre FLoginMemorise;
  TypeMotDePasseChiffre FMotDePasseMemorise;
  bool FCreationSuperAdministrateur;
  IPtr<IMemorisationJetonLogin> FMemorisationJetonLogin;
  IPtr<TGestionSessionCourante> FSessionCourante;
  IPtr<TNotifieurChangementSession> FNotifieurChangementSession;
  IPtr<TNotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  uint8_t FDernierEtat = esaEteint;
  IPtr<IInvocateurMultiple> FAbonnes;
  IPtr<IFabriqueProgressionAsync> FAbonneProgression;
  std::map<TGUID, IPtr<IProgression>> FProgressions;
  QString FCheminCompletExe;
  std::unique_ptr<TAction> FActionServeur;
  IPtr<IInformationApplication> FInformationApplicationConsole;
  IPtr<IInformationApplication> FInformationApplicationAttendue;
  TypeLoginChiffre FDernierLogin;
  IPtr<IInvocateurMultiple> FAbonnesLogin;
  IPtr<IInterface> FAbonneClientSvcMaj;

 private:
  int32_t FNombreMaxProgressions = 0;
  bool FProgressionsLiberees = false;
};

class TGestionServeurAdministreSignale;

// The reconnection of a model reached through an end point: run by the main
// loop when idle, it asks the model to connect once the tick of its next
// attempt is reached, the next one then 4000 ms later. Made inactive for
// good when the server is found newer than the console.
class TServiceReconnexionServeurAdministre : public TServiceOrvaneNonReentrant {
 public:
  static constexpr TypeInstantCompteur kDelaiReconnexion = 4000;
  // The first attempt comes kDelaiReconnexion after now.
  TServiceReconnexionServeurAdministre(TGestionServeurAdministreSignale* gestion, TSourceCompteur source);
  // Always true: the loop may sleep.
  bool Traiter() override;
  // The model is being destroyed.
  void Oublier() { FGestion = nullptr; }
  TypeInstantCompteur ProchaineTentative() const { return FProchaineTentative; }

 private:
  TGestionServeurAdministreSignale* FGestion;
  TSourceCompteur FSource;
  TypeInstantCompteur FProchaineTentative;
};

// The wait object of the calls made to one server: after 3 s of a call it
// shows its wait window only while none of the server's progress windows
// is shown.
class TPatienceInterlocuteurAS : public TPatienceInterlocuteur {
 public:
  TPatienceInterlocuteurAS(TGestionServeurAdministre* gestion, TSourceCompteur source = SourceCompteurSysteme());
  // The model is being destroyed: the window is allowed again.
  void Oublier() { FGestion = nullptr; }
  bool AutoriserAffichage() override;

 private:
  TGestionServeurAdministre* FGestion;
};

// Offers a newer server's version to the update-service client (automatic,
// optional when the console can still connect), unless the client's best
// version is already greater or the application is ending. Always succeeds.
class TTraitementDiffereMiseAJour : public TTraitementDiffere {
 public:
  TTraitementDiffereMiseAJour(const TypeVersion& version, IClientSvcMajSecondaire* client, bool memesVersions);
  bool Executer() override;

 private:
  TypeVersion FVersion;
  IPtr<IClientSvcMajSecondaire> FClient;
  bool FMemesVersions;
};

// The wait of ArreterApplication for the deferred jobs: over when
// interrupted, when the queue holds a job, or kDelai ms after its creation;
// once over it stays over.
class TConditionAttenteTraitementDiffere : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  static constexpr TypeInstantCompteur kDelai = 2000;
  TConditionAttenteTraitementDiffere(IGestionTraitementDiffere* traitements,
                                     TSourceCompteur source = SourceCompteurSysteme());
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IGestionTraitementDiffere> FTraitements;
  TSourceCompteur FSource;
  TypeInstantCompteur FEcheance;
  bool FAtteinte = false;
};

// The model reached through a communication end point: it owns the
// connector (mode 14) over the end point that its factory makes, and the
// interlocutor (kFonctionConnexionServeurAdministre) that sends the console's information document; the
// first connection is asked at the end of its construction, then every
// 4000 ms by the reconnection. It follows the server's interlocutors by
// their kind flags and refuses a remote server that is not the console's
// application and version.
class TGestionServeurAdministreSignale : public TGestionServeurAdministre {
 public:
  struct TypeParametresSignale : TypeParametres {
    // The factory of the server's end points; when given, it tells whether
    // the server is local.
    IPtr<IInstanciateurPointDAttache> FabriquePointDAttache;
    // The server's GUID (from its announcement).
    QString GUID;
    // The kind of the server's execution context (the product family passes 0).
    uint8_t IndexContexteExecution = 0;
    bool Local = false;
    // The system service of a local server (its identifier in the manager).
    QString IdentifiantServiceWindows;
    // The address typed for a remote server.
    QString Adresse;
    // The update-service client of a remote server's model.
    IPtr<IClientSvcMajSecondaire> ClientSvcMaj;
    // The console's information document, sent to the server when the
    // connection is set up.
    TDocumentDom DocumentInformation;
    // An interlocutor that stands for the one the model makes over its
    // connector (tests): the model's subscribers join its notification
    // multicasts and the model follows its events.
    IPtr<IInterlocuteur> Interlocuteur;
  };
  // The client type of the calls made to a server.
  static constexpr int32_t kTypeClientServeurAdministre = 128;
  // The kind flags of the console's interlocutor of a server.
  static constexpr int32_t kFonctionsInterlocuteurConsole = kFonctionConnexionServeurAdministre;

  explicit TGestionServeurAdministreSignale(const TypeParametresSignale& parametres);
  ~TGestionServeurAdministreSignale() override;
  // The model's own steps, then the first Connecter.
  void AfterConstruction() override;

  // The caption of the system-service action of that kind
  // (TypeActionServiceWindows; empty for another value).
  virtual QString TexteActionServiceWindows(uint8_t genre) = 0;
  // The parameters of the server's system service, which the system
  // configuration mode creates and starts.
  virtual IPtr<IParametresServicesNT> CreerParametresServiceWindows() = 0;

  bool EstConnecte() override;
  // The login: on a locked model, the special-hosting question (only for
  // MDSH_Orvane), the silent login, else, once AccepterLiaisonLogin lets it
  // go on, up to 3 identification dialogs
  // (an authentication failure uses one, another error none; cancelling
  // ends them); then SurReussiteLogin, the first super-administrator when
  // the silent login asks it (then ReLoguer), SurMemorisationLogin and the
  // console lock's unlock. An abandoned creation locks back. True when the
  // user is logged in; an unlocked model only tells SurMemorisationLogin and
  // asks the lock to unlock.
  bool Deverrouiller() override;
  // Sets the flag; locking also tells SurDeLogin, forgets the token, drops
  // the sessions, wipes the kept credentials and drops the channel's secret.
  void Verrouiller(bool verrouille) override;
  // True when the user must identify himself through the dialog: the server
  // asks a password, the key file is missing, the answer is not authentic
  // or the server refused the login (its message shown). False without an
  // authentication service, or when the server let the user in (token kept).
  bool TenterLoginAutomatique(bool casHeberge, TGUID& jeton, uint32_t& identifiant);
  // The login exchange with a login and a password; raises "Vous n'êtes
  // temporairement plus autorisé…", ESAEchecAuthentification, "Ce serveur
  // n'est pas authentique…" or the server's exceptions. Keys and texts
  // derived from the password are wiped once used. Over a remote TCP link
  // the operations journal gets one event, its success or its failure.
  void AuthentifierInteractif(const QString& login, const QString& motDePasse, TGUID& jeton, uint32_t& identifiant);
  // How the model reaches its server (GenreLiaisonServeur over its factory
  // and this machine's addresses), and the name its choice and journal
  // events go under (CleServeurLiaisonTcp of the typed address).
  TypeLiaisonServeur GenreLiaison();
  QString NomServeurLiaison();
  // Before a login that sends a password: true at once unless the link is
  // remote TCP to a server not accepted yet in the console's settings (the
  // store of NDS_Application); then the question SAvertissementLiaisonTcpDistante
  // through the simple-message service, going on kept. False, with no call
  // made to the server, when the administrator stops or nothing can ask.
  bool AccepterLiaisonLogin();
  // Deciphers the server's answer with the key: the user's identifier, and
  // its secret installed on the channel to the server; raises "Ce serveur
  // n'est pas authentique…" when the answer does not read.
  void VerifierReponseServeur(IChiffreur* cle, const QByteArray& reponse, uint32_t& identifiant);
  // Keeps the credentials (scrambled) for one re-login; ExtraireIdentifiants
  // gives them back in clear and wipes them, false unless both are kept.
  void MemoriserIdentifiants(const QString& login, const QString& motDePasse);
  bool ExtraireIdentifiants(QString& login, QString& motDePasse);
  bool IdentifiantsMemorises() const;
  // Logs in again with the kept credentials, the refresh stopped meanwhile;
  // without them or on failure the console locks (nothing raised).
  void ReLoguer(uint32_t& identifiant, bool notifier);
  // The creation dialog of the base's first super-administrator, again
  // after each refusal (shown); false when cancelled.
  bool CreerPremierSuperAdministrateur(TypeLoginChiffre& login);
  const TypeLoginChiffre& DernierLogin() const { return FDernierLogin; }
  uint8_t GenreEntite() override { return FLocal ? geaServeurLocal : geaServeurADistance; }
  QString TexteInfoBulle() override;
  QString Libelle() override;
  QString TexteInaccessible() override;
  uint8_t GetEtat() override;
  bool ProxyRecense(const TGUID& guidService) override;
  bool TryGetServiceDeGuid(const TGUID& guidService, void** service) override;
  IPtr<IInterlocuteur> GetInterlocuteur(int32_t genres) override;
  IPtr<IInvocateurMultiple> MulticastNotifications(const TInfosInterface* interface) override;

  // The main interlocutor connected (given) or disconnected (none): on
  // connection the console lock locks the model and the refresh starts with
  // one forced refresh; on disconnection the progress windows are hidden,
  // the refresh stops, the console lock unlocks the model and the remembered
  // token is forgotten; either way SurChangementEtat is told.
  void SetInterlocuteurConnecte(IInterlocuteur* interlocuteur);
  // The interlocutor's events, by the kind flags of the one that connects or
  // leaves. A remote server's main interlocutor (kFonctionServeurPrincipal or kFonctionIdentiteServeur) first
  // gives its identity from the document it sent: an unreadable or
  // incompatible one raises EAbort "Serveur incompatible", which refuses the
  // connection (the reason kept as the last error). Then the main one
  // (kFonctionServeurPrincipal) takes the token context and the model's multicasts (a remote one
  // without authentication service is refused the same way), then
  // SetInterlocuteurConnecte and the special-hosting job; the user-base one
  // (kFonctionBaseUtilisateurs) the token context, then SurServeurBaseUtilisateursPret (its
  // exceptions swallowed); a data one (kFonctionDonneesServeur) the token context. The main one
  // leaving has its proxies unsubscribed, then, when it is the connected one,
  // SetInterlocuteurConnecte(nullptr): the late departure of a replaced one
  // leaves its successor connected; the user-base one leaving locks the console. An error is kept as the
  // last one.
  void SurConnexionInterlocuteur(IInterlocuteur* interlocuteur);
  void SurDeconnexionInterlocuteur(IInterlocuteur* interlocuteur);
  void SurErreurInterlocuteur(const QString& message) { FDerniereErreur = message; }
  IInterlocuteur* InterlocuteurConnecte() const { return FInterlocuteurConnecte.get(); }
  IInterlocuteur* Interlocuteur() const { return FInterlocuteur.get(); }
  // The actions on the server's program and on its system service.
  TAction* ActionArreterApplication() const { return FActionArreterApplication.get(); }
  TAction* ActionServiceWindows() const { return FActionServiceWindows.get(); }
  const QString& GUID() const { return FGUID; }
  // The execution context and the data folders of the server named by its
  // GUID; none without a GUID.
  IContexteExecution* ContexteExecution() const { return FContexteExecution.get(); }
  IDossierSpecial* DossierSpecial() const { return FDossierSpecial.get(); }
  const QString& IdentifiantServiceWindows() const { return FIdentifiantServiceWindows; }
  const QString& Adresse() const { return FAdresse; }

  // What the manager of servers sets. The announced name, description and
  // program path, stored without telling SurModificationLibelles.
  void SetTextesAnnonces(const QString& nom, const QString& descriptif, const QString& cheminCompletExe);
  void SetIdentifiantUnique(const QString& identifiant) { FIdentifiantUnique = identifiant; }
  void SetIdentifiantServiceWindows(const QString& identifiant) { FIdentifiantServiceWindows = identifiant; }
  void SetAdresse(const QString& adresse) { FAdresse = adresse; }
  void SetCheminCompletExe(const QString& chemin) { FCheminCompletExe = chemin; }
  const QString& CheminCompletExe() const { return FCheminCompletExe; }
  IInstanciateurPointDAttache* FabriquePointDAttache() const { return FFabriquePointDAttache.get(); }
  // Starts the connector's communication thread when none runs (the
  // interlocutor connected first); nothing without an end point. A factory
  // whose end point could not be made (a name that did not resolve) is
  // asked again first. A failure is kept as the last error. Called at the
  // end of the construction, by the reconnection every 4000 ms and by the
  // manager when a local server announces itself again.
  virtual void Connecter();
  // Whether a remote server's identity lets the connection go on
  // (EvaluerCompatibiliteServeur against the expected and the console's
  // identities): otherwise the last error tells why, and a newer server
  // stops the reconnection for good. When the update client targets a lower
  // version than the server's, its target becomes that version and an
  // update job is queued.
  bool VerifierCompatibilite(IInformationApplication* serveur);
  IConnecteurServiceCommunication* Connecteur() const { return FConnecteur.get(); }
  TPatienceInterlocuteurAS* Patience() const { return FPatience.get(); }
  IClientSvcMajSecondaire* ClientSvcMaj() const { return FClientSvcMaj.get(); }
  TypeModeDeverrouillageSpecialHebergement ModeDeverrouillageSpecialHebergement() const {
    return FModeDeverrouillageSpecialHebergement;
  }
  void SetModeDeverrouillageSpecialHebergement(TypeModeDeverrouillageSpecialHebergement mode) {
    FModeDeverrouillageSpecialHebergement = mode;
  }
  TServiceReconnexionServeurAdministre* ServiceReconnexion() const { return FServiceReconnexion.get(); }
  // The labels dialog (ISaisieLibellesServeur, from the interface
  // registry) over the current name and description, once logged in; on OK
  // AffecterLibelles with the texts typed, then a forced refresh. The
  // model's labels change only when the server's notification comes back;
  // an error is shown without title.
  virtual void ModifierLibelles();

  // The stop-application action: visible for a connected local server whose
  // system service does not run, enabled while reachable; its execution,
  // once logged in, needs right 4 of the server's administration ("Droits
  // insuffisants" otherwise).
  void MettreAJourArreterApplication(TAction* action);
  void ExecuterArreterApplication(TAction* action);
  // The system-service action of a local server (hidden for a remote one):
  // stop while the service runs (enabled in state esaArrete), start while it is
  // installed (enabled while not connected), install and start otherwise;
  // captions from TexteActionServiceWindows.
  void MettreAJourServiceWindows(TAction* action);
  void ExecuterServiceWindows(TAction* action);
  // Stops the server program: the refresh off, no current page, then,
  // every error swallowed, the tabs rebuilt, a wait of at most 2000 ms for a
  // queued job, StopperApplication, and the console lock.
  void ArreterApplication();
  // The state of the server's system service (TServiceControlManager's
  // value: 0 none, 4 running); 0 without an identifier.
  virtual uint32_t EtatServiceWindows();

 protected:
  // Takes the subscribers out of the interlocutor's multicasts and frees the
  // two actions, then the model's own steps.
  void BeforeDestruction() override;
  // The session secret installed on the channel to the connected
  // interlocutor, and dropped; both raise "Le canal de communication à
  // chiffrer n'a pas pu être identifié." when it is not found.
  virtual void InstallerSecretCanal(const QByteArray& secret);
  virtual void AbandonnerSecretCanal();

  QString FGUID;
  TypeModeDeverrouillageSpecialHebergement FModeDeverrouillageSpecialHebergement =
      TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  IPtr<TServiceReconnexionServeurAdministre> FServiceReconnexion;
  IPtr<TPatienceInterlocuteurAS> FPatience;
  QString FIdentifiantServiceWindows;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
  IPtr<IInterlocuteur> FInterlocuteurConnecte;
  IPtr<IContexteExecution> FContexteExecution;
  IPtr<IDossierSpecial> FDossierSpecial;
  QString FAdresse;
  IPtr<IClientSvcMajSecondaire> FClientSvcMaj;
  std::unique_ptr<TAction> FActionArreterApplication;
  std::unique_ptr<TAction> FActionServiceWindows;
  IPtr<IInstanciateurPointDAttache> FFabriquePointDAttache;
  // The subscriber to the server's INotifieurCSAdministrationApplicatifServeur.
  IPtr<IInterface> FAbonneAdministrationApplicatif;

 private:
  void AbonnerNotifications(bool abonner);
  // The token of each call travels through the token memory.
  void DonnerContexteJeton(IInterlocuteur* interlocuteur);
  // Wipes and empties the kept credentials.
  void EffacerIdentifiants();
  // The factory's end point; none, with the reason kept, when it raised.
  IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache();
  bool FAbonne = false;
  // The interlocutor was made here over the connector (not given).
  bool FInterlocuteurPropre = false;
};

}  // namespace orvane
