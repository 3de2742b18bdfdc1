// The test server: a stand-in of a data server made of the project's own
// communication code, in-process (a test starts it on its own main loop)
// or as the program serveur_essai. It listens on a Unix socket (in a new
// private folder of the temporary folder, at the path given, or where the
// console looks for a pipe name) and, when asked, on TCP at 127.0.0.1; each
// listener runs under a communication service of its own. It cuts what it
// receives into frames (protocol 14) or takes whole messages (protocol 3,
// sequenced packets), logs them, and hands the events of every listener to
// its own subscribers (IAbonneServiceCommunication) through its connector;
// what it sends leaves with the faults and the delay of its options.
// With its interlocutor (CreerInterlocuteur), it speaks the envelope
// protocol on every channel and publishes the services of its table and the
// notifications of INotificationsEssai; once a console has fetched the
// proxies (its verification call), the scenario's notifications go out and
// its blocking is set. With the scenario's service "sessions", it holds a
// session manager of its own, in which a login token names a session (the
// tests put sessions there, the service "authentification" at each login),
// and publishes the annex-data managers of the token and the languages:
// every call that carries them is served under them, the account checked.
// The service "authentification" does the same. Its interlocutor carries
// the functions of a data server's main interlocutor
// (kFonctionsServeurEssai) and the information document of the scenario's
// identity (IdentiteServeurEssai).
//
//   TOptionsServeurEssai options;
//   options.port = 0;
//   TServeurEssai serveur(options, attente);
//   QString erreur;
//   if (serveur.Demarrer(erreur) != 0) ... // could not listen
//   serveur.Connecteur()->GetInvocateurAbonnes()->Abonner(abonne, false);   // frames only, or
//   serveur.CreerInterlocuteur();           // before Demarrer: envelopes and services
//   ... serveur.Socket(), serveur.Port(), serveur.Journal().Entrees()
//   serveur.Arreter();                      // also at destruction: no socket left
//
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "communication/canaux/point_dattache_canaux_communication.h"
#include "communication/canaux/service_communication.h"
#include "foundation/base/guid.h"
#include "foundation/systeme/attente.h"
#include "foundation/values/instants.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "testing/serveur_essai/connecteur_serveur_essai.h"
#include "testing/serveur_essai/journal_serveur_essai.h"
#include "testing/serveur_essai/options_serveur_essai.h"
#include "testing/serveur_essai/point_dattache_ecoute_essai.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QTimer;

namespace orvane::test {

// The functions of the server's interlocutor: a data server's main
// interlocutor, which also serves data.
inline constexpr int32_t kFonctionsServeurEssai =
    kFonctionServeurPrincipal | kFonctionDonneesServeur | kFonctionIdentiteServeur;
// The largest frame a channel may announce before its console has logged
// in, on a server that offers logins (the scenario's "authentification"):
// what a login needs with room to spare. A longer one closes the channel as
// soon as its header is read, before anything is allocated for it.
inline constexpr uint32_t kTailleMaxAvantLoginEssai = uint32_t{1} << 20;

// The functions of its interlocutor of the user base.
inline constexpr int32_t kFonctionsBaseUtilisateursEssai = kFonctionBaseUtilisateurs;

class TAbonneServeurEssai;
class TAbonneInterlocuteurServeurEssai;

class TServeurEssai {
 public:
  TServeurEssai(TOptionsServeurEssai options, IAttente* attente);
  ~TServeurEssai();
  TServeurEssai(const TServeurEssai&) = delete;
  TServeurEssai& operator=(const TServeurEssai&) = delete;

  // Listens and starts the services: 0, or the system's code (or EIO) with
  // a French message when the server cannot listen.
  int32_t Demarrer(QString& erreur);
  // Stops the services, closes the listeners, removes the socket and the
  // private folder. Nothing once stopped.
  void Arreter();
  bool EstDemarre() const { return !FEcoutes.empty(); }

  const TOptionsServeurEssai& Options() const { return FOptions; }
  // The Unix socket's path.
  const QByteArray& Socket() const { return FChemin; }
  // The TCP port, 0 without TCP.
  uint16_t Port() const;
  // "PRET socket=… [port=…] [compte=…] [appels=…]": the account to log in
  // as (CompteScenarioEssai) and the file of the calls, last since a path
  // may hold spaces.
  QString LignePret() const;
  const TJournalServeurEssai& Journal() const { return FJournal; }
  // The errors that the services reported, in order.
  const QStringList& Erreurs() const { return FErreurs; }
  // The channels open now, in the order they opened.
  std::vector<TCanal> Canaux() const;
  // How many connections the listeners accepted, refused ones included.
  int32_t NbAcceptees() const;
  // Puts the server's interlocutor on its connector and publishes in its
  // list the table's services that go by default and those that the
  // scenario enables. Once; before the start, so that no channel misses it.
  void CreerInterlocuteur();
  // None without CreerInterlocuteur.
  const IPtr<TInterlocuteurServiceCommunication>& Interlocuteur() const { return FInterlocuteur; }
  // The interlocutor of the user base (functions 8) that the scenario's
  // "interlocuteur_base_utilisateurs" adds, connected to the main one in
  // this process (the consoles see it through the channel); none without.
  const IPtr<TInterlocuteur>& InterlocuteurBaseUtilisateurs() const { return FInterlocuteurBaseUtilisateurs; }
  // Disconnects it: the consoles see it go. Nothing without one.
  void PerdreInterlocuteurBaseUtilisateurs();
  // The interlocutor that stands, on the server, for the console calling
  // now: the route's target of the caller, or, when the caller is the
  // console's image of the server, the console's own interlocutor on the
  // same channel. None when none (or without interlocutor).
  IPtr<IInterlocuteur> ImageAppelant() const;
  // The server's sessions, whose identifiers are login tokens; none unless
  // the scenario enables "sessions". Server administrators' identities are
  // instantiated and filled (identity kind 0).
  const IPtr<TGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }
  // The listeners seen as one communication service, and its subscribers:
  // every listener's events, received bytes cut into whole messages.
  IPtr<IConnecteurServiceCommunication> Connecteur() const;
  const IPtr<IInvocateurMultiple>& Abonnes() const { return FAbonnes; }
  // The Unix listener (none before the start).
  IPtr<IPointDAttacheCanauxCommunication> PointDAttache() const;

  // A new GUID: with fixed GUIDs {00000000-0000-4000-8000-000000000001},
  // then …02 and so on; random otherwise.
  TGUID NouveauGuid();
  // True once no traffic came for the options' delay of inactivity.
  bool EstInactif() const;

  // Sends a message on the channel: framed (protocol 14), then altered,
  // cut or held as the faults say, after the options' delay and the further
  // delay given. A non-zero exchange number comes back to the subscribers
  // (TraiterEnvoiDonnees) once the message's last byte is written. A
  // channel's messages leave in the order sent; one held longer keeps
  // only the messages of its own channel waiting. Nothing on a closed channel.
  void Envoyer(TCanal canal, QByteArray message, int32_t idEchange = 0, int64_t retardMillisecondes = 0);
  // Sends an envelope of the server's interlocutor: an answer to a request
  // of a method named in the options' sansReponse is never sent; answers
  // leave with the envelope faults of the options (altered, doubled,
  // preceded by a stray withdrawal, followed by a negotiated close), later
  // when RetarderReponseEnCours asked it; the rest as Envoyer.
  void EnvoyerEnveloppe(TCanal canal, QByteArray enveloppe, int32_t idEchange);
  // Holds the answer of the call being served now that much longer than
  // the others: its caller waits for it, while the server serves the other
  // channels meanwhile. Nothing outside a call.
  void RetarderReponseEnCours(int64_t millisecondes);
  // Closes the channel; the reason goes to the subscribers as an error.
  void Fermer(TCanal canal, const QString& raison);
  // Loops the parameter back through the channel's thread to the
  // subscribers; at once, on the caller's stack, for an unknown channel.
  void Diffuser(TCanal canal, IInterface* parametre);
  // Sends the scenario's notices (progress windows, update-service
  // notices) in order to that console image alone; a failure is noted in
  // Erreurs.
  void EnvoyerAvis(const TGUID& idImage);
  // The channel of the console calling now has logged in (or out): its
  // frames are bounded by kTailleMaxAvantLoginEssai until it logs in.
  void NoterLoginAppelant(bool logue);
  // Sends the scenario's server messages (INotificationMessagesServeur) in
  // order to that console image alone; a failure is noted in Erreurs. The
  // service "authentification" calls it at each login, once both ends of
  // the link have the connection cipher that a notification needs.
  void EnvoyerMessagesServeur(const TGUID& idImage);
  // Publishes the notifications of that interface beside the others (a
  // service does it when it is attached, before any console fetches the
  // proxies) and answers their proxy, on which a call is a notification.
  IPtr<IProxyServiceInvocable> PublierNotifications(const TInfosInterface* infos);
  // Runs envoi with the notifications that it sends going to that console
  // image alone. Nothing for a null image.
  void EnvoyerA(const TGUID& idImage, const std::function<void()>& envoi);
  // The program's stop that a console asks (StopperApplication of the
  // service "administration"): once what is queued has been written (at
  // most 2 s later), every channel closes; the program then ends with 0.
  void StopperApplication();
  bool ApplicationStoppee() const { return FApplicationStoppee; }

 private:
  friend class TAbonneServeurEssai;
  friend class TAbonneInterlocuteurServeurEssai;
  struct Ecoute {
    IPtr<TPointDAttacheEcouteEssai> point;
    IPtr<IServiceCommunication> service;
    IPtr<TAbonneServeurEssai> abonne;
  };
  struct Canal {
    size_t ecoute = 0;
    uint64_t rang = 0;
    QByteArray recus;
    bool logue = false;
    // The frame held until the next one (frames written two by two), and
    // when it goes alone.
    QByteArray retenue;
    TypeInstantCompteur echeanceRetenue = 0;
    std::vector<int32_t> idsRetenue;
  };
  struct Envoi {
    TCanal canal;
    QByteArray octets;
    TypeInstantCompteur echeance;
    // The exchange numbers told once the write is done.
    std::vector<int32_t> idsEchange;
  };

  int32_t Ecouter(IPtr<TPointDAttacheEcouteEssai> point, QString& erreur);
  IPtr<IAbonneServiceCommunication> Invocateur() const;
  void SurOuverture(size_t ecoute, TCanal canal, const QString& nom);
  void SurFermeture(TCanal canal);
  void SurReception(TCanal canal, QByteArray& donnees);
  void SurErreur(TCanal canal, const QString& erreur);
  void Recevoir(TCanal canal, QByteArray message);
  // What the options make of a received envelope before the interlocutor
  // reads it: a declaration may be replaced, a request noted as never to
  // be answered.
  void ExaminerEnveloppe(TCanal canal, QByteArray& message);
  // Whether the method at that position of a local service is named in sansReponse.
  bool EstSansReponse(const TGUID& guidService, int32_t indiceMethode) const;
  // The further delay of that answer (RetarderReponseEnCours), taken; 0 for any other.
  int64_t PrendreRetardReponse(const QByteArray& enveloppe, int32_t numero);
  // maintenant: the instant the sending was asked, read once for it.
  void Planifier(Envoi envoi, TypeInstantCompteur maintenant);
  void EnvoyerEchus() { EnvoyerEchus(CompteurCourant()); }
  void EnvoyerEchus(TypeInstantCompteur maintenant);
  void Ecrire(TCanal canal, QByteArray octets, std::vector<int32_t> idsEchange);
  void SurEcriture(TCanal canal, int32_t idEcriture);
  // Notes now as the last activity; gives it.
  TypeInstantCompteur NoterActivite();
  // The scenario's notifications to the images, then
  // its blocking of the caller.
  void SurVerification(const TGUID& idImage);
  // A notification proxy of the interface, sending to the images through
  // the interlocutor's multicast manager.
  IPtr<IProxyServiceInvocable> ProxyNotification(const TInfosInterface* infos);
  // The session manager, and the annex-data managers on the interlocutor.
  void PublierDonneesAnnexes();

  TOptionsServeurEssai FOptions;
  IPtr<IAttente> FAttente;
  QString FDossierPrive;
  QByteArray FChemin;
  std::vector<Ecoute> FEcoutes;
  std::map<TCanal, Canal> FCanaux;
  uint64_t FRangCanal = 0;
  TJournalServeurEssai FJournal;
  QStringList FErreurs;
  IPtr<IInvocateurMultiple> FAbonnes;
  IPtr<TConnecteurServeurEssai> FConnecteur;
  IPtr<TInterlocuteurServiceCommunication> FInterlocuteur;
  IPtr<TGestionSessionsUtilisateurs> FGestionSessions;
  IPtr<TInterlocuteur> FInterlocuteurBaseUtilisateurs;
  bool FVerifie = false;
  IPtr<TAbonneInterlocuteurServeurEssai> FAbonneInterlocuteur;
  // Sends INotificationsEssai to the images (notification invoker).
  IPtr<IProxyServiceInvocable> FProxyNotifications;
  // Send the scenario's notices, to FCibleAvis alone while it is set.
  IPtr<IProxyServiceInvocable> FProxyProgressions;
  IPtr<IProxyServiceInvocable> FProxyMaj;
  // The server's messages (INotificationMessagesServeur), when the scenario has some.
  IPtr<IProxyServiceInvocable> FProxyMessagesServeur;
  TGUID FCibleAvis;
  std::deque<Envoi> FEnvois;
  // The requests that are never to be answered, by channel and exchange number.
  std::set<std::pair<TCanal, int32_t>> FSansReponse;
  // The answers held longer, by caller and exchange number, until they leave.
  struct ReponseRetardee {
    TGUID appelant;
    int32_t numero = 0;
    int64_t millisecondes = 0;
  };
  std::deque<ReponseRetardee> FReponsesRetardees;
  // The exchange numbers of each write in flight, under the write's own number.
  std::map<int32_t, std::vector<int32_t>> FIdsParEcriture;
  int32_t FIdEcriture = 0;
  std::unique_ptr<QTimer> FMinuterie;
  uint32_t FNbGuids = 0;
  std::unique_ptr<QTimer> FMinuterieArret;
  TypeInstantCompteur FEcheanceArret = 0;
  bool FApplicationStoppee = false;
  TypeInstantCompteur FDerniereActivite;
};

}  // namespace orvane::test
