// An interlocutor: one end point of client-server exchanges. It has a GUID
// identity and function bits, holds the proxies of the services it calls and
// offers, keeps a table of routes to every interlocutor it can reach, and
// sends and receives messages through intermediaries (other interlocutors of
// the process, or the intermediary of a communication service). When a
// connected peer declares its interlocutors, it makes local images of them:
// interlocutors flagged as images that stand for the remote ones.
//
//   IPtr<IInterlocuteur> a(Creer<TInterlocuteur>(kFonctionConnexionServeurAdministre, c, TDocumentDom(), false));
//   IPtr<IInterlocuteur> b(Creer<TInterlocuteur>(kFonctionAnnonceServeursLocaux, nullptr, TDocumentDom(), false));
//   ConnecterInterlocuteurs(a.get(), b.get());   // each now routes to the other
//   ...
//   a->SetConnecte(false);                       // withdraws its routes everywhere
//
// Life: a connected interlocutor holds itself through its own route, so it
// lives until it is disconnected (SetConnecte(false)), whoever else lets it
// go. Routing changes reach the subscribers (IAbonneInterlocuteur, declared
// in abonne_interlocuteur.contrat) through GetAbonnes. Main thread only; no
// lock.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/connecteur_interlocuteur.h"
#include "communication/services/fabrique_invocateurs_interlocuteurs.h"
#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"
#include "communication/services/gestionnaire_reponses_services_invocables.h"
#include "communication/interlocuteurs/info_interlocuteurs_connectes.h"
#include "communication/interlocuteurs/intermediaire.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "contrats/gestion_donnees_annexes.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/source_compteur.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/metadata/contexte_serialisation.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/typeinfo/infos_interface.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SCanalCommunicationFermeInterlocuteur, "Le canal de communication a été fermé.");
OV_TEXTE_RESSOURCE(SServicesImageSansFabrique,
                   "Services de l'image indisponibles : l'interlocuteur n'a pas de fabrique d'invocateurs.");
OV_TEXTE_RESSOURCE(SCanalPrecedentNonFerme,
                   "Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez retenter de vous "
                   "connecter ultérieurement.");
OV_TEXTE_RESSOURCE(SSourceNonRouteeParCanal,
                   "Message ignoré : sa source n'est pas routée par le canal qui l'a remis (numéro %d, canal %s).");
OV_TEXTE_RESSOURCE(SNotificationEnAttenteIgnoree,
                   "Notification ignorée : %d notifications attendent déjà les services (service %s, méthode %d).");
OV_TEXTE_RESSOURCE(SRequeteSansReponseEnEchec, "Requête sans réponse en échec (service %s, méthode %d) : %s");
OV_TEXTE_RESSOURCE(SReponsePerdue, "Réponse perdue (numéro %d) : %s");
OV_TEXTE_RESSOURCE(SRetraitDeclarantInconnu, "Retrait ignoré : le déclarant %s n'a pas de route (entrées : %d).");

// The function bits of an interlocutor (GetFonctions): what it serves. Two
// interlocutors published in one process share none.
// A data server's interlocutor that serves its base's data.
inline constexpr int32_t kFonctionDonneesServeur = 0x2;
// A data server's interlocutor of its user base.
inline constexpr int32_t kFonctionBaseUtilisateurs = 0x8;
// A data server's main interlocutor: its identity, its services, its sessions.
inline constexpr int32_t kFonctionServeurPrincipal = 0x100;
// Another interlocutor of a server that gives the server's identity.
inline constexpr int32_t kFonctionIdentiteServeur = 0x200;
// The console's connection to an administered server.
inline constexpr int32_t kFonctionConnexionServeurAdministre = 0x400;
// The announcement of the local servers between a server and the consoles.
inline constexpr int32_t kFonctionAnnonceServeursLocaux = 0x800;
// No function: the update service's client.
inline constexpr int32_t kFonctionAucune = 0;

class IInterlocuteur;
using TypeInterlocuteurs = std::vector<IPtr<IInterlocuteur>>;
using TypeIdInterlocuteurs = std::vector<TGUID>;

// A route: the local object that stands for the interlocutor of its key, and
// the intermediary through which messages for it leave (none for the own route).
struct TypeInfoRoutageInterlocuteur {
  IPtr<IInterlocuteur> Cible;
  TGUID IdIsolation{};
  IPtr<IIntermediaire> Intermediaire;
  TypeInfoItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};

// Requests of a source refused until a tick count.
struct TypeBlocageInterlocuteur {
  TGUID IdSource{};
  int64_t TickcountMax = 0;
  QString Raison;
};

class IInterlocuteur : public IIntermediaire {
 public:
  OV_INTERFACE(IInterlocuteur, IIntermediaire, "{C9C09F2B-DEB1-4224-B008-D7852952F4A4}")
  virtual int32_t GetFonctions() = 0;
  // Nil when the creator attached none.
  virtual TDocumentDom GetDocumentAttache() = 0;
  // The attached document's bytes, saved once and kept; empty without a document.
  virtual QByteArray GetInfoAttachee() = 0;
  // Owned by the interlocutor: valid while it lives.
  virtual TListeProxiesServicesInvocables* GetListeProxies() = 0;
  virtual TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() = 0;
  virtual IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
  virtual void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* gestion) = 0;
  virtual IPtr<IInterface> GetSourceContexteSerialisation() = 0;
  // Also drops the serialisation context made from the previous source.
  virtual void SetSourceContexteSerialisation(IInterface* source) = 0;
  // Made on first use over the source, with this interlocutor under "Interlocuteur".
  virtual IPtr<IContexteSerialisation> GetContexteSerialisation() = 0;
  // True while the route table is not empty.
  virtual bool GetConnecte() = 0;
  virtual void SetConnecte(bool connecte) = 0;
  // None for an image.
  virtual IPtr<IConnecteurInterlocuteur> GetConnecteur() = 0;
  // False without a connector and for an image.
  virtual bool GetConnecteurActif() = 0;
  // Starts or stops the connector (not an image's), then connects when started.
  virtual void SetConnecteurActif(bool actif) = 0;
  // The connector's factory, also for an image; none without a connector.
  virtual IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() = 0;
  virtual bool GetEstImage() = 0;
  virtual TGUID GetIdentifiant() = 0;
  virtual TGUID GetIdInterlocuteurOrig() = 0;
  virtual TGUID GetIdInterlocuteurDeclarant() = 0;
  virtual TGUID GetIdInterlocuteurAppelant() = 0;
  virtual int32_t GetNumeroRequeteEnCours() = 0;
  virtual TGUID GetIdCibleNotifications() = 0;
  virtual void SetIdCibleNotifications(const TGUID& idCible) = 0;
  // The distinct targets of the routes, itself excluded, in route order.
  virtual TypeInterlocuteurs GetInterlocuteursConnectes() = 0;
  // The keys, other than its identifier, of the routes that lead to itself.
  virtual TypeIdInterlocuteurs GetIdentifiantsImages() = 0;
  virtual IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() = 0;
  // The subscribers (IAbonneInterlocuteur), called in subscription order.
  virtual IPtr<IInvocateurMultiple> GetAbonnes() = 0;

  // Every route as an entry, filtered for the intermediary when isolation is
  // active, with the own step appended to each itinerary when asked.
  virtual TypeInfoInterlocuteursConnectes ListerInterlocuteursConnectes(IIntermediaire* intermediaire,
                                                                        bool avecEtapePropre) = 0;
  // Adds the routes that are new (and completes provisional ones), then
  // spreads them to the neighbours. With refuserDoublons, an entry already
  // routed through another intermediary sends a probe there and raises
  // ERoutageImpossibleSilencieux. Nothing while disconnected.
  virtual void AjouterInterlocuteursConnectes(const TypeInfoInterlocuteursConnectes& entrees, IIntermediaire* source,
                                              bool refuserDoublons) = 0;
  // Removes the routes of the entries (those through source only, when one
  // is given) and those whose target is disconnected, then spreads the withdrawal.
  virtual void RetirerInterlocuteursConnectes(const TypeInfoInterlocuteursConnectes& entrees,
                                              IIntermediaire* source) = 0;
  // The itinerary of the route (empty without one), its interlocutor steps
  // resolved to the targets of their routes.
  virtual TypeInfoItineraire GetItineraire(const TGUID& identifiant) = 0;
  // The first declaration over a newly opened channel: the routes listed for
  // the intermediary, with the interlocutor's step and then the
  // intermediary's. The channel's isolation groups are known only from the
  // peer's own first declaration through it; until that one is handled the
  // channel is no neighbour, and the routes gained meanwhile are passed on
  // to it then.
  virtual void DeclarerInterlocuteurs(IIntermediaire* nouvelIntermediaire) = 0;

  // Carries a request toward its target, or serves it here: a notification
  // (AutorisationNotification) reaches the multicast manager's proxies, queued
  // while an image's services are not ready; a call of the pending-response
  // manager (AutorisationGestionnaireReponses) goes to it; anything else runs
  // on the local services. An answer is expected when numero is not 0 and
  // AutorisationSansReponse is clear; a failure of the delivery then goes
  // back as an error answer, otherwise it is dropped, unless the exception
  // asks for the communication to stop (IArretCommunicationNecessaire).
  // Raises when the route table is empty, and when an answer is expected
  // but the source has no route.
  // The parameters and annex data are handed over (moved in by a caller
  // that is done with them: held alone, they become the body sent on).
  virtual void TransmettreRequete(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                  const TGUID& guidService, int32_t indiceMethode, QByteArray parametres,
                                  QByteArray donneesAnnexes) = 0;
  // Carries an answer toward its target, or hands it to the pending-response
  // manager here (an answer with AutorisationARetourner goes back to its
  // source). Raises only when the route table is empty; other failures are dropped.
  // The data are handed over as the parameters of a request are.
  virtual void TransmettreReponse(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                  uint8_t erreur, QByteArray donnees) = 0;
  // Bytes (a signal) for the communication intermediary toward the target
  // of the interlocutor idRelais. The same failures as answers.
  virtual void TransmettreDonneesIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais,
                                               const QByteArray& donnees) = 0;
  virtual void TransmettreSignalIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais) = 0;
  // Whether a notification with these flags may go to the target: with
  // AutorisationNotificationReservee only the designated target (when one
  // is), and every subscriber may veto it.
  virtual bool AutoriserEnvoiNotification(const TGUID& cible, int32_t autorisations) = 0;
  // The data of an error answer, and the exception read back from them, with
  // the interlocutor's serialisation context.
  virtual QByteArray SerialiserException(const std::exception& exception) = 0;
  virtual std::unique_ptr<EExceptionSerialisable> DeserialiserException(const QByteArray& donnees) = 0;
  // Fails the waiting call (source, numero) with EInterruptionAttenteReponse
  // and the message, after any answer already on its way back.
  virtual void InterrompreAttente(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                  const QString& message) = 0;
  // Refuses the source's requests for that many minutes (0: for ever).
  virtual void Bloquer(const TGUID& source, int32_t minutes, const QString& raison) = 0;

  // An image's services, once, while connected and not yet asked for: the
  // peer's proxies are retrieved through an invoker toward the identifier of
  // origin; then the services are ready, the notification proxies are
  // subscribed into the manager (when given) and the notifications queued
  // meanwhile are delivered. A failure leaves no services and propagates.
  virtual void InitialiserServices(TGestionnaireInvocateursMultiplesCS* gestionnaire) = 0;
  // An image's services: unsubscribes its notification proxies from the
  // manager and empties its proxies. Nothing for an interlocutor that is not an image.
  virtual void LibererServices(TGestionnaireInvocateursMultiplesCS* gestionnaire) = 0;
  virtual bool GetServicesPrets() = 0;
  virtual void ViderNotificationsEnAttente() = 0;
  // Tells the subscribers to check the application's constraints for the current caller.
  virtual void VerifierContraintesApplicatives() = 0;
  // The annex bytes of a call with these flags; empty without an annex-data manager.
  virtual QByteArray GetDonneesAnnexes(int32_t autorisations) = 0;
};

// A notification received while an image's services were not ready.
struct TypeNotificationCSEnAttente {
  TGUID GuidService{};
  int32_t IndiceMethode = 0;
  QByteArray Parametres;
  QByteArray DonneesAnnexes;
  int32_t Autorisations = 0;
};

class TInterlocuteur : public TObjetInterfacable,
                       public IInterlocuteur,
                       public IAvecGestionDonneesAnnexes,
                       private TDestinataireMessagesInterlocuteur {
 public:
  // The connector is taken as IConnecteurInterlocuteur. A null format means
  // TFSTout; a null identifier of origin, the new identifier. Connected
  // when constructed.
  TInterlocuteur(int32_t fonctions, IInterface* connecteur, TDocumentDom documentAttache, bool isolationActive,
                 const TGUID& idIsolation = {}, TypeClasseFormatSerialisation formatSerialisation = nullptr,
                 bool image = false, const TGUID& idInterlocuteurOrig = {}, const TGUID& idInterlocuteurDeclarant = {});
  ~TInterlocuteur() override;

  // IIntermediaire
  QString GetDescription() override { return FDescription; }
  // Decodes the message (LireMessageInterlocuteur) and handles it.
  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override;

  // IInterlocuteur
  int32_t GetFonctions() override { return FFonctions; }
  TDocumentDom GetDocumentAttache() override { return FDocumentAttache; }
  QByteArray GetInfoAttachee() override;
  TListeProxiesServicesInvocables* GetListeProxies() override { return FListeProxies.get(); }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override {
    return FGestionnaireCS.get();
  }
  IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FGestionDonneesAnnexes; }
  void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* gestion) override { FGestionDonneesAnnexes = gestion; }
  IPtr<IInterface> GetSourceContexteSerialisation() override { return FSourceContexteSerialisation; }
  void SetSourceContexteSerialisation(IInterface* source) override;
  IPtr<IContexteSerialisation> GetContexteSerialisation() override;
  bool GetConnecte() override { return !FRoutes.empty(); }
  void SetConnecte(bool connecte) override;
  IPtr<IConnecteurInterlocuteur> GetConnecteur() override { return FImage ? nullptr : FConnecteur; }
  bool GetConnecteurActif() override;
  void SetConnecteurActif(bool actif) override;
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override {
    if (!FConnecteur) return nullptr;
    return Interroger<IFabriqueInvocateursInterlocuteurs>(FConnecteur->GetFabriqueInvocateurs());
  }
  bool GetEstImage() override { return FImage; }
  TGUID GetIdentifiant() override { return FIdentifiant; }
  TGUID GetIdInterlocuteurOrig() override { return FIdInterlocuteurOrig; }
  TGUID GetIdInterlocuteurDeclarant() override { return FIdInterlocuteurDeclarant; }
  TGUID GetIdInterlocuteurAppelant() override { return FIdInterlocuteurAppelant; }
  int32_t GetNumeroRequeteEnCours() override { return FNumeroRequeteEnCours; }
  TGUID GetIdCibleNotifications() override { return FIdCibleNotifications; }
  void SetIdCibleNotifications(const TGUID& idCible) override { FIdCibleNotifications = idCible; }
  TypeInterlocuteurs GetInterlocuteursConnectes() override { return FInterlocuteursConnectes; }
  TypeIdInterlocuteurs GetIdentifiantsImages() override { return FIdentifiantsImages; }
  IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return FGestionnaireReponses; }
  IPtr<IInvocateurMultiple> GetAbonnes() override { return FAbonnes; }

  TypeInfoInterlocuteursConnectes ListerInterlocuteursConnectes(IIntermediaire* intermediaire,
                                                                bool avecEtapePropre) override;
  void AjouterInterlocuteursConnectes(const TypeInfoInterlocuteursConnectes& entrees, IIntermediaire* source,
                                      bool refuserDoublons) override;
  void RetirerInterlocuteursConnectes(const TypeInfoInterlocuteursConnectes& entrees, IIntermediaire* source) override;
  TypeInfoItineraire GetItineraire(const TGUID& identifiant) override;
  void DeclarerInterlocuteurs(IIntermediaire* nouvelIntermediaire) override;

  void TransmettreRequete(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                          const TGUID& guidService, int32_t indiceMethode, QByteArray parametres,
                          QByteArray donneesAnnexes) override;
  void TransmettreReponse(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                          uint8_t erreur, QByteArray donnees) override;
  void TransmettreDonneesIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais,
                                       const QByteArray& donnees) override;
  void TransmettreSignalIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais) override;
  bool AutoriserEnvoiNotification(const TGUID& cible, int32_t autorisations) override;
  QByteArray SerialiserException(const std::exception& exception) override;
  std::unique_ptr<EExceptionSerialisable> DeserialiserException(const QByteArray& donnees) override;
  // The interruption starts toward the target so that it comes back after
  // what is already on its way; when the target has no route it is handed
  // back to the source at once, so that the call does not wait for ever.
  void InterrompreAttente(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                          const QString& message) override;
  void Bloquer(const TGUID& source, int32_t minutes, const QString& raison) override;

  void InitialiserServices(TGestionnaireInvocateursMultiplesCS* gestionnaire) override;
  void LibererServices(TGestionnaireInvocateursMultiplesCS* gestionnaire) override;
  bool GetServicesPrets() override { return FEtatServices == EtatServicesPrets; }
  void ViderNotificationsEnAttente() override { FNotificationsEnAttente.clear(); }
  void VerifierContraintesApplicatives() override;
  QByteArray GetDonneesAnnexes(int32_t autorisations) override;

  // The end of an image's services initialisation: the services are ready;
  // with a manager, this interlocutor's notification proxies are subscribed
  // into it; then the notifications queued meanwhile are taken out of the
  // queue and delivered once each, in arrival order (a failure stops there
  // and propagates).
  void TerminerInitialisationServices(TGestionnaireInvocateursMultiplesCS* gestionnaire);
  // The notifications waiting for the services, in arrival order.
  const std::vector<TypeNotificationCSEnAttente>& NotificationsEnAttente() const { return FNotificationsEnAttente; }
  // The tick counts that blockings are measured with (the machine's by default).
  void SetSourceCompteur(TSourceCompteur source) { FSourceCompteur = std::move(source); }

  // The route of the key, nil when none: for the owner's checks and tests.
  const TypeInfoRoutageInterlocuteur* Route(const TGUID& identifiant) const;
  // The keys of the route table, in the order the routes were made.
  const std::vector<TGUID>& OrdreRoutes() const { return FOrdreRoutes; }
  const std::vector<TypeBlocageInterlocuteur>& Blocages() const { return FBlocages; }
  // The channels declared on whose peer has not declared itself yet.
  size_t NombreCanauxEnAttente() const { return FCanauxEnAttente.size(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  static constexpr uint8_t EtatServicesAucun = 0;
  static constexpr uint8_t EtatServicesEnCours = 1;
  static constexpr uint8_t EtatServicesPrets = 2;

  // For each intermediary that a route uses (the excluded one left out):
  // none for no filter, else the isolation groups its routes bring.
  using TypeFiltreIsolation = std::optional<std::vector<TGUID>>;
  using TypeVoisins = std::vector<std::pair<IPtr<IIntermediaire>, TypeFiltreIsolation>>;
  // A channel this side declared itself on, not yet a neighbour: the keys
  // that it was told of. Held until its peer's first message (its
  // declaration) is handled, or its routes are withdrawn (its closing): no
  // longer than the intermediary holds itself.
  struct TypeCanalEnAttente {
    IPtr<IIntermediaire> Intermediaire;
    std::vector<TGUID> Declarees;
  };

  // Handlers of the delivered messages.
  void TraiterDeclaration(IIntermediaire* emetteur, const TGUID& source, const TGUID& idDeclarant,
                          const TypeInfoInterlocuteursConnectesPortable& entrees) override;
  void TraiterRetrait(IIntermediaire* emetteur, const TGUID& source, const TGUID& idDeclarant,
                      const TypeInfoInterlocuteursConnectesPortable& entrees) override;
  void TraiterSonde(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t autorisations) override;
  void TraiterRequete(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                      const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres,
                      const QByteArray& donneesAnnexes) override;
  void TraiterReponse(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations, uint8_t erreur,
                      const QByteArray& donnees) override;
  void TraiterDonneesIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais,
                                   const QByteArray& donnees) override;
  void TraiterSignalIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais) override;
  QByteArray SerialiserExceptionReponse(const std::exception& exception) override {
    return SerialiserException(exception);
  }
  // True when the source's route goes through the emitter, when it has none
  // and sansRoute admits that, or when no route is left at all (the
  // exchange then fails as closed); otherwise traced, with the number and
  // the channel only.
  bool AdmettreSource(IIntermediaire* emetteur, const TGUID& source, int32_t numero, bool sansRoute) override;

  TypeInfoRoutageInterlocuteur* RouteModifiable(const TGUID& identifiant);
  void AjouterRoute(const TGUID& identifiant, TypeInfoRoutageInterlocuteur route);
  void SupprimerRoute(const TGUID& identifiant);
  TypeVoisins Voisins(IIntermediaire* exclu) const;
  bool RouteVia(IIntermediaire* intermediaire) const;
  // Takes the channel's entry out of the waiting ones, when it is there.
  std::optional<TypeCanalEnAttente> SortirCanalEnAttente(IIntermediaire* intermediaire);
  // Tells a channel that has just become a neighbour what it missed while
  // waiting: the routes, within its groups, that it was not told of and that
  // do not go through it. (A route it was told of and that is gone comes
  // back with its peer's images, and is withdrawn then as an echo.)
  void RattraperCanal(const TypeCanalEnAttente& canal);
  // The entries that pass the groups (all of them without a filter).
  TypeInfoInterlocuteursConnectes FiltrerIsolation(const TypeInfoInterlocuteursConnectes& entrees,
                                                   const TypeFiltreIsolation& groupes) const;
  TypeInfoEtapeItineraire EtapePropre();
  // Sends a declaration or a withdrawal of the entries through the intermediary.
  void EnvoyerInfoRoutage(IIntermediaire* intermediaire, const TypeInfoInterlocuteursConnectes& entrees,
                          int32_t autorisations);
  void RecalculerConnectes();
  void NotifierChangementsConnexion();
  void NotifierChangementsIdentifiantsImages();
  void PurgerBlocages();
  // Raises the reason of the first blocking still in force for the source,
  // dropping the expired ones on the way.
  void VerifierBlocages(const TGUID& source);
  // Serves a request addressed to this interlocutor, the source's blockings
  // checked before; true when its result is to be answered (in resultat).
  bool LivrerRequete(const TGUID& source, int32_t numero, int32_t autorisations, const TGUID& guidService,
                     int32_t indiceMethode, const QByteArray& parametres, const QByteArray& donneesAnnexes,
                     QByteArray& resultat);
  void MettreNotificationEnAttente(TypeNotificationCSEnAttente notification);
  // Data or a signal for the intermediary of the relay toward the target:
  // passed on to an interlocutor, given to the own intermediary when this
  // interlocutor is the relay, else sent on. Failures are dropped.
  void Relayer(const TGUID& cible, const TGUID& idRelais, const std::function<void(IInterlocuteur*)>& passer,
               const std::function<void(IIntermediaireCommunication*)>& auRelais,
               const std::function<void(IIntermediaire*)>& envoyer);
  void VerifierRouteNonVide();
  void Tracer(const QString& message);
  // The images made for the declarations received through the intermediary.
  int32_t NombreImagesPar(IIntermediaire* intermediaire) const;

  int32_t FFonctions;
  IPtr<IConnecteurInterlocuteur> FConnecteur;
  TDocumentDom FDocumentAttache;
  QByteArray FInfoAttachee;
  bool FImage;
  bool FIsolationActive;
  TGUID FIdIsolation;
  TypeClasseFormatSerialisation FFormatSerialisation;
  std::unique_ptr<TListeProxiesServicesInvocables> FListeProxies;
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> FGestionnaireCS;
  IPtr<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  TGUID FIdentifiant;
  TGUID FIdInterlocuteurOrig;
  TGUID FIdInterlocuteurDeclarant;
  TGUID FIdInterlocuteurAppelant{};
  TGUID FIdCibleNotifications{};
  QString FDescription;
  uint8_t FEtatServices = EtatServicesAucun;
  std::vector<TypeNotificationCSEnAttente> FNotificationsEnAttente;
  IPtr<IInterface> FSourceContexteSerialisation;
  IPtr<IContexteSerialisation> FContexteSerialisation;
  std::unordered_map<TGUID, TypeInfoRoutageInterlocuteur> FRoutes;
  std::vector<TGUID> FOrdreRoutes;
  TypeInterlocuteurs FInterlocuteursConnectes;
  TypeIdInterlocuteurs FIdentifiantsImages;
  TypeInterlocuteurs FInterlocuteursConnectesPrecedents;
  TypeIdInterlocuteurs FIdentifiantsImagesPrecedents;
  IPtr<IGestionnaireReponsesServicesInvocables> FGestionnaireReponses;
  IPtr<IInvocateurMultiple> FAbonnes;
  int32_t FNumeroRequeteEnCours = 0;
  std::vector<TypeBlocageInterlocuteur> FBlocages;
  TSourceCompteur FSourceCompteur;
  std::vector<TypeCanalEnAttente> FCanauxEnAttente;
};

// Connects two connected interlocutors of the process directly: each learns
// the other's routes, b's first.
void ConnecterInterlocuteurs(IInterlocuteur* a, IInterlocuteur* b);

// The portable form of an entry: its target named by identifiers, the
// itinerary left out while provisional.
TypeInfoInterlocuteurConnectePortable RendrePortable(const TypeInfoInterlocuteurConnecte& entree);

}  // namespace orvane

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IIntermediaire, "IIntermediaire", "I_Interlocuteur")
OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IInterlocuteur, "IInterlocuteur", "I_Interlocuteur")
