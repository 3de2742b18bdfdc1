/*
 * Runs a scriptable test server: it listens on a Unix socket and optionally on a TCP port, cuts
 * the received bytes into messages for an interlocutor, and writes the answers back with the
 * delays and faults that the options ask for. Incoming data goes from a listener's subscriber
 * through SurReception, Recevoir and ExaminerEnveloppe to the subscribers in FAbonnes. Outgoing
 * answers go through EnvoyerEnveloppe, Envoyer, Planifier, EnvoyerEchus and Ecrire. Both
 * directions share FCanaux, whose entries appear when a channel opens and go when it closes.
 * Demarrer must have succeeded before anything can be written, and Arreter drops what is still
 * planned.
 */
#include "testing/serveur_essai/serveur_essai.h"

#include "application/identite/document_information.h"
#include "application/identite/information_application_programme.h"
#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/canaux/sequenceur_communication.h"
#include "communication/canaux/trames_messages.h"
#include "contrats/abonne_client_svc_maj_contrat.h"
#include "contrats/fabrique_progression_contrat.h"
#include "contrats/messages_serveur_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/services_application/services_application.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/dossiers/tubes_nommes.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/info_methode.h"
#include "serialisation/services_invocables/info_service.h"
#include "sessions/donnees_annexes_session.h"
#include "sessions/instanciateurs_admin_serveur.h"
#include "sessions/notifieurs_session.h"
#include "sessions/session_courante.h"
#include "testing/serveur_essai/service_authentification_essai.h"
#include "testing/serveur_essai/services_essai.h"
#include "testing/serveur_essai/table_services_essai.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <set>

namespace orvane::test {

namespace {

// The spacing of the bytes of a frame written one at a time, and how long
// a frame waits for a second one to be written with it.
constexpr int64_t kEspacementOctetsCoupes = 1;
// Both values are in milliseconds: they are added to deadlines whose distance from now is given to
// QTimer::start.
constexpr int64_t kAttenteTrameGroupee = 50;

// strerror answers in the encoding of the locale, and its buffer may be reused, so the text is
// converted to a QString at once.
QString TexteErreur(int32_t code) { return QString::fromLocal8Bit(std::strerror(code)); }

// An exchange number of 0 means that nobody waits to hear of the write, and gives an empty list.
// Any other number is kept, including the -1 that EnvoyerEnveloppe uses for its closing signal.
std::vector<int32_t> Ids(int32_t idEchange) {
  return idEchange != 0 ? std::vector<int32_t>{idEchange} : std::vector<int32_t>();
}

}  // namespace

// The subscriber of one listener's service: hands the events to the server.
class TAbonneServeurEssai : public TObjetInterfacable, public IAbonneServiceCommunication {
 public:
  TAbonneServeurEssai(TServeurEssai* serveur, size_t ecoute)
      : TObjetInterfacable(true), FServeur(serveur), FEcoute(ecoute) {}
  // The server is going: no more calls to it.
  void Detacher() { FServeur = nullptr; }

  // Events that need no bookkeeping go straight to the server's own subscribers; the others pass
  // through its Sur methods first.
  void TraiterFinInitialisation() override {
    if (FServeur) FServeur->Invocateur()->TraiterFinInitialisation();
  }
  void TraiterOuvertureCanal(TCanal canal, const QString& nom) override {
    if (FServeur) FServeur->SurOuverture(FEcoute, canal, nom);
  }
  void TraiterFermetureCanal(TCanal canal) override {
    if (FServeur) FServeur->SurFermeture(canal);
  }
  // The buffer goes by reference because SurReception takes its content and leaves it empty when
  // the channel is known.
  void TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) override {
    if (FServeur) FServeur->SurReception(canal, donnees);
  }
  void TraiterEnvoiDonnees(TCanal canal, int32_t idEcriture) override {
    if (FServeur) FServeur->SurEcriture(canal, idEcriture);
  }
  void TraiterDiffusionParametre(TCanal canal, IInterface* parametre) override {
    if (FServeur) FServeur->Invocateur()->TraiterDiffusionParametre(canal, parametre);
  }
  void TraiterTrace(const QString& trace) override {
    if (FServeur) FServeur->Invocateur()->TraiterTrace(trace);
  }
  void TraiterErreur(TCanal canal, const QString& erreur) override {
    if (FServeur) FServeur->SurErreur(canal, erreur);
  }
  void TraiterArret(int32_t compteurReentrance) override {
    if (FServeur) FServeur->Invocateur()->TraiterArret(compteurReentrance);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not owned. It is null once Detacher has run, hence the test in each handler: the service can
  // hold this object longer than the server lives.
  TServeurEssai* FServeur;
  size_t FEcoute;
};

// The subscriber of the server's interlocutor: the verification call of a console.
class TAbonneInterlocuteurServeurEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  explicit TAbonneInterlocuteurServeurEssai(TServeurEssai* serveur) : TObjetInterfacable(true), FServeur(serveur) {}
  void Detacher() { FServeur = nullptr; }

  void SurConnexion(IInterlocuteur*) override {}
  void SurDeconnexion(IInterlocuteur*) override {}
  void SurVerificationContraintesApplicatives(const TGUID& idImage) override {
    if (FServeur) FServeur->SurVerification(idImage);
  }
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  void SurErreur(IInterlocuteur*, const QString&) override {}
  // Narrows a notification to one image while EnvoyerA or EnvoyerAvis has set FCibleAvis. With A
  // as the target, a sending to B is refused and one to A keeps the value it came with. A null
  // target filters nothing, so ordinary notifications are left as they are.
  void SurEnvoiNotification(IInterlocuteur*, const TGUID& cible, int32_t, bool& autoriser) override {
    if (FServeur && !FServeur->FCibleAvis.IsNull() && cible != FServeur->FCibleAvis) autoriser = false;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TServeurEssai* FServeur;
};

// Opens nothing yet: Demarrer makes the listeners and CreerInterlocuteur the services. The
// connector is given this server, which is why the destructor must detach it.
TServeurEssai::TServeurEssai(TOptionsServeurEssai options, IAttente* attente)
    : FOptions(AvecScenario(std::move(options))),
      FAttente(attente),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneServiceCommunication>(geiAbandonner)),
      FConnecteur(Creer<TConnecteurServeurEssai>(this)),
      FDerniereActivite(CompteurCourant()) {}

// The order matters. The interlocutor's subscriber is detached first, so that disconnecting calls
// nothing back here. The interlocutor then lets go of its session data before the sessions are
// emptied, and the proxies are released before the interlocutor that they call through. The
// connector is detached last, so that it can still reach the server while the rest goes down.
TServeurEssai::~TServeurEssai() {
  if (FAbonneInterlocuteur) FAbonneInterlocuteur->Detacher();
  if (FInterlocuteur) {
    FInterlocuteur->SetConnecte(false);
    FInterlocuteur->SetGestionDonneesAnnexes(nullptr);
  }
  if (FGestionSessions) FGestionSessions->Vider();
  if (FInterlocuteurBaseUtilisateurs) FInterlocuteurBaseUtilisateurs->SetConnecte(false);
  FInterlocuteurBaseUtilisateurs = nullptr;
  FProxyNotifications = nullptr;
  FProxyProgressions = nullptr;
  FProxyMaj = nullptr;
  FProxyMessagesServeur = nullptr;
  FInterlocuteur = nullptr;
  Arreter();
  FConnecteur->Detacher();
}

// Builds the interlocutor and all that it serves; a second call changes nothing. The invoker
// factory is given to the connector before the interlocutor is built on it.
void TServeurEssai::CreerInterlocuteur() {
  if (FInterlocuteur) return;
  // Callbacks that a service receives are called through it.
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(0, FAttente.get(), nullptr));
  FConnecteur->SetFabriqueInvocateurs(fabrique.get());
  const IPtr<IInformationApplication> identite = IdentiteServeurEssai(FOptions.scenario.identite);
  // Clears only the identity bit from the functions; the identity document itself is still passed
  // to the interlocutor below.
  const int32_t fonctions =
      FOptions.identiteSansDrapeau ? kFonctionsServeurEssai & ~kFonctionIdentiteServeur : kFonctionsServeurEssai;
  FInterlocuteur = Creer<TInterlocuteurServiceCommunication>(fonctions, FConnecteur.get(),
                                                             ConstruireDocumentInformation(identite.get()), false);
  if (FOptions.scenario.services.contains(u"sessions"_qs) ||
      FOptions.scenario.services.contains(u"authentification"_qs))
    PublierDonneesAnnexes();
  // The user base is a second interlocutor in the same process: it has no connector and is joined
  // directly to the first, so no channel of FCanaux stands for it.
  if (FOptions.scenario.authentification.interlocuteurBaseUtilisateurs) {
    FInterlocuteurBaseUtilisateurs = Creer<TInterlocuteur>(kFonctionsBaseUtilisateursEssai, nullptr,
                                                           ConstruireDocumentInformation(identite.get()), false);
    ConnecterInterlocuteurs(FInterlocuteur.get(), FInterlocuteurBaseUtilisateurs.get());
  }
  TListeProxiesServicesInvocables& proxies = *FInterlocuteur->GetListeProxies();
  // The services present before the table's are added; the second loop leaves these alone.
  std::set<TGUID> builtin;
  for (const IPtr<IProxyServiceInvocable>& proxy : proxies.TableauProxies(-1)) builtin.insert(proxy->GetGuidService());
  // A service of the table is published if it is on by default or if the scenario names it.
  for (const TEntreeServiceEssai& entree : TableServicesEssai())
    if (entree.parDefaut || FOptions.scenario.services.contains(entree.nom))
      entree.fabrique(proxies, FOptions.scenario);
  for (const IPtr<IProxyServiceInvocable>& proxy : proxies.TableauProxies(-1)) {
    if (builtin.contains(proxy->GetGuidService())) continue;
    // Served as a server serves them: read back under the interlocutor's
    // context, so that callbacks that they are lent call back through it.
    const IPtr<IInterface> service = proxy->GetObjetService();
    // The proxy is written to a stream and read back as a new one. The object that it serves does
    // not travel with it, so it is taken beforehand and given to the copy, which is then added to
    // the list.
    IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>());
    f->EcrireObjet(proxy.get(), TFSTout::Classe());
    f->GetFlux()->seek(0);
    // Set after the writing and before the reading, because it is the proxy read back that must
    // belong to the interlocutor's context.
    f->SetContexte(FInterlocuteur->GetContexteSerialisation().get());
    const IPtr<IProxyServiceInvocable> servant = Interroger<IProxyServiceInvocable>(f->LireObjet(TFSTout::Classe()));
    servant->SetObjetService(service.get());
    proxies.AjouterProxy(servant.get());
    if (const IPtr<IServiceServeurEssai> s = Interroger<IServiceServeurEssai>(service.get())) s->Attacher(this);
  }
  FProxyNotifications = ProxyNotification(InfosInterfaceDe<INotificationsEssai>());
  FProxyProgressions = ProxyNotification(InfosInterfaceDe<IFabriqueProgressionAsync>());
  FProxyMaj = ProxyNotification(InfosInterfaceDe<IAbonneClientSvcMaj>());
  // The three proxies above are made whatever the scenario holds; this one only when there are
  // messages to send.
  if (!FOptions.scenario.messagesServeur.empty())
    FProxyMessagesServeur = ProxyNotification(InfosInterfaceDe<INotificationMessagesServeur>());
  // Kept in a field so that the destructor can detach it, since the interlocutor holds it too.
  FAbonneInterlocuteur = Creer<TAbonneInterlocuteurServeurEssai>(this);
  FInterlocuteur->GetAbonnes()->Abonner(static_cast<IAbonneInterlocuteur*>(FAbonneInterlocuteur.get()), false);
}

// Makes a proxy from an interface's description alone, with no object behind it: its invoker turns
// calls into notifications sent by the interlocutor. FInterlocuteur must exist, which
// PublierNotifications checks and CreerInterlocuteur ensures by its order.
IPtr<IProxyServiceInvocable> TServeurEssai::ProxyNotification(const TInfosInterface* infos) {
  const IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(
      IPtr<IInfoServiceInvocable>(Creer<TInfoServiceInvocableAuto>(infos)).get(), -1, true));
  proxy->SetInvocateur(CreerInvocateurNotification(FInterlocuteur.get(), 0).get());
  FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()->AjouterProxy(proxy.get(), apiInvocateurDelencheProxy);
  return proxy;
}

// Null until CreerInterlocuteur has run.
IPtr<IProxyServiceInvocable> TServeurEssai::PublierNotifications(const TInfosInterface* infos) {
  return FInterlocuteur ? ProxyNotification(infos) : nullptr;
}

// Runs the sending with FCibleAvis set, so that SurEnvoiNotification refuses the other images. The
// filter holds only while envoi runs: what it sends must leave before it returns. The earlier
// target comes back afterwards, even after an exception, so calls can be nested. A null image
// sends nothing, because a null target would mean no filter and reach everybody.
void TServeurEssai::EnvoyerA(const TGUID& idImage, const std::function<void()>& envoi) {
  if (idImage.IsNull()) return;
  const TGUID avant = std::exchange(FCibleAvis, idImage);
  try {
    envoi();
  } catch (...) {
    FCibleAvis = avant;
    throw;
  }
  FCibleAvis = avant;
}

// Plays the scenario's notices in their order to one image. The first exception ends the series:
// its message goes to FErreurs and the notices after it are not sent. The target is cleared in
// both cases.
void TServeurEssai::EnvoyerAvis(const TGUID& idImage) {
  if (!FProxyProgressions || !FProxyMaj || idImage.IsNull()) return;
  FCibleAvis = idImage;
  try {
    const IPtr<IFabriqueProgressionAsync> p = Interroger<IFabriqueProgressionAsync>(FProxyProgressions.get());
    const IPtr<IAbonneClientSvcMaj> maj = Interroger<IAbonneClientSvcMaj>(FProxyMaj.get());
    for (const TAvisScenarioEssai& a : FOptions.scenario.avis) {
      const TGUID f = IdentifiantFenetreAvisEssai(a.fenetre);
      const TOvPatienceOptions options = OctetEnOptionsPatience(a.options);
      const QString& o = a.operation;
      // This flag picks the update interface instead of the progress one; an operation that
      // matches none of its three names sends nothing.
      if (a.maj) {
        if (o == u"SurArretPourMaj"_qs) maj->SurArretPourMaj();
        if (o == u"SurMajProgrammee"_qs)
          maj->SurMajProgrammee(
              POV_VELMO, GAI_ServeurDonnees, TypeVersion{1}, a.secondes,
              a.court ? TypeNatureDelaiAvantMaj::ndmDelaiCourt : TypeNatureDelaiAvantMaj::ndmDelaiLong);
        if (o == u"SurMajAnnulee"_qs) maj->SurMajAnnulee();
      } else if (o == u"Instancier"_qs) {
        p->Instancier(f, options, a.texte);
      } else if (o == u"Liberer"_qs) {
        p->Liberer(f);
      } else if (o == u"Afficher"_qs) {
        p->Afficher(f);
      } else if (o == u"Masquer"_qs) {
        p->Masquer(f);
      } else if (o == u"SetChangeTitre"_qs) {
        p->SetChangeTitre(f, a.texte);
      } else if (o == u"SetTexteInfo"_qs) {
        p->SetTexteInfo(f, a.texte);
      } else if (o == u"SetValeur"_qs) {
        p->SetValeur(f, a.valeur);
      } else if (o == u"SetValeurMin"_qs) {
        p->SetValeurMin(f, a.valeur);
      } else if (o == u"SetValeurMax"_qs) {
        p->SetValeurMax(f, a.valeur);
      } else {
        // The default of the chain: a name that none of the tests above recognises also ends here.
        p->SetOptions(f, options);
      }
    }
  } catch (const Exception& e) {
    FErreurs << e.Message();
  }
  FCibleAvis = TGUID{};
}

// Sends the scenario's messages to one image through EnvoyerA. A failure stops the series and is
// noted in FErreurs instead of reaching the caller.
void TServeurEssai::EnvoyerMessagesServeur(const TGUID& idImage) {
  const IPtr<INotificationMessagesServeur> messages =
      Interroger<INotificationMessagesServeur>(FProxyMessagesServeur.get());
  if (!messages) return;
  try {
    EnvoyerA(idImage, [&] {
      for (const TMessageServeurScenarioEssai& m : FOptions.scenario.messagesServeur)
        messages->SurAjoutMessage(m.message, m.titre, m.html);
    });
  } catch (const Exception& e) {
    FErreurs << e.Message();
  }
}

// Builds the session manager and the data that travels beside the calls, then gives the latter to
// the interlocutor. It needs FInterlocuteur, so CreerInterlocuteur calls it just after creating
// that one, and only when the scenario serves sessions or authentication.
void TServeurEssai::PublierDonneesAnnexes() {
  const IPtr<IInformationApplication> identite(Creer<TInformationApplication>(
      u"serveur_essai"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{1}, win64, FRANCE, SEN_Aucune));
  FGestionSessions = Creer<TGestionSessionsUtilisateurs>(
      identite.get(), CreerGestionSessionCourante().get(),
      IPtr<INotifieurChangementSession>(Creer<TNotifieurChangementSession>()).get(),
      IPtr<INotifieurEventImpactantSession>(Creer<TNotifieurEventImpactantSession>()).get(),
      std::vector<IPtr<IAbonneGestionCachesSessions>>{}, nullptr, nullptr);
  FGestionSessions->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifAS>()).get());
  FGestionSessions->AjouterRemplisseur(
      IPtr<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifAS>()).get());
  const IPtr<TGestionDonneesAnnexesJetonsLogin> jetons =
      TGestionDonneesAnnexesJetonsLogin::Creer(FGestionSessions.get());
  jetons->VerificationCompte = true;
  FInterlocuteur->SetGestionDonneesAnnexes(
      TGestionDonneesAnnexesComposee::Creer({jetons, TGestionDonneesAnnexesPreferencesLinguistiques::Creer()}).get());
}

// Cuts the connection but keeps the object, which the destructor releases.
void TServeurEssai::PerdreInterlocuteurBaseUtilisateurs() {
  if (FInterlocuteurBaseUtilisateurs) FInterlocuteurBaseUtilisateurs->SetConnecte(false);
}

// Plays the scenario's reaction to a console's verification: the notifications, then the blocking
// if there is one. The loss of the user base is armed by the first verification only. A negative
// delay means no loss; 0 still waits for the event loop, so the notifications below are sent
// before it.
void TServeurEssai::SurVerification(const TGUID& idImage) {
  const int64_t perte = FOptions.scenario.authentification.perteBaseUtilisateursMillisecondes;
  if (!FVerifie && perte >= 0 && FInterlocuteurBaseUtilisateurs)
    QTimer::singleShot(std::chrono::milliseconds(perte), FMinuterie.get(),
                       [this] { PerdreInterlocuteurBaseUtilisateurs(); });
  FVerifie = true;
  try {
    const IPtr<INotificationsEssai> notifications = Interroger<INotificationsEssai>(FProxyNotifications.get());
    // Numbers follow the place in the scenario, reserved or not: if the second notification is a
    // reserved one, it carries 2.
    int32_t numero = 0;
    for (const TNotificationScenarioEssai& n : FOptions.scenario.notifications) {
      ++numero;
      if (n.reservee) {
        // The target is set just before a reserved notification, so that it names the image being
        // verified now and not that of an earlier call.
        FInterlocuteur->SetIdCibleNotifications(idImage);
        notifications->SignalerReserve(numero, n.texte);
      } else {
        notifications->Signaler(numero, n.texte);
      }
    }
  } catch (const Exception& e) {
    FErreurs << e.Message();
  }
  // Comes after the notifications, and takes place even if one of them failed.
  if (const auto& b = FOptions.scenario.blocage) FInterlocuteur->Bloquer(idImage, b->minutes, b->raison);
}

// Finds the connected image behind the call being served. If the caller's route leads to somebody
// other than the server, that target is the answer. If it leads to the server itself, the route's
// intermediary identifies the caller: the first connected image whose own route has the same one
// is returned. Null when there is no interlocutor, no complete route or no match.
IPtr<IInterlocuteur> TServeurEssai::ImageAppelant() const {
  TInterlocuteur* serveur = FInterlocuteur.get();
  if (!serveur) return nullptr;
  const TypeInfoRoutageInterlocuteur* route = serveur->Route(serveur->GetIdInterlocuteurAppelant());
  if (!route || !route->Cible || !route->Intermediaire) return nullptr;
  if (route->Cible->GetIdentifiant() != serveur->GetIdentifiant()) return route->Cible;
  for (const IPtr<IInterlocuteur>& image : serveur->GetInterlocuteursConnectes()) {
    const TypeInfoRoutageInterlocuteur* r = serveur->Route(image->GetIdInterlocuteurOrig());
    if (r && r->Intermediaire == route->Intermediaire) return image;
  }
  return nullptr;
}

// Marks the caller's channel as logged in or not, going from the caller's route to its
// intermediary and from there to the channel. SurReception reads the mark to choose the largest
// message that it accepts.
void TServeurEssai::NoterLoginAppelant(bool logue) {
  TInterlocuteur* serveur = FInterlocuteur.get();
  if (!serveur) return;
  const TypeInfoRoutageInterlocuteur* route = serveur->Route(serveur->GetIdInterlocuteurAppelant());
  // An intermediary of another type has no channel here, so there is nothing to mark.
  const auto* intermediaire =
      route ? dynamic_cast<const TIntermediaireServiceCommunication*>(route->Intermediaire.get()) : nullptr;
  if (!intermediaire) return;
  if (const auto it = FCanaux.find(intermediaire->Canal()); it != FCanaux.end()) it->second.logue = logue;
}

IPtr<IConnecteurServiceCommunication> TServeurEssai::Connecteur() const { return FConnecteur; }

// The first listener is the one on the local socket, because Demarrer opens it before the TCP one.
// Null while nothing listens.
IPtr<IPointDAttacheCanauxCommunication> TServeurEssai::PointDAttache() const {
  return FEcoutes.empty() ? IPtr<IPointDAttacheCanauxCommunication>() : FEcoutes.front().point;
}

IPtr<IAbonneServiceCommunication> TServeurEssai::Invocateur() const {
  return InvocateurDe<IAbonneServiceCommunication>(FAbonnes);
}

// Opens the journal, chooses the socket's path, listens, then creates the timer for the writes.
// Returns 0, or an errno code with its text in erreur. Calling it on a started server returns 0
// and changes nothing.
int32_t TServeurEssai::Demarrer(QString& erreur) {
  if (EstDemarre()) return 0;
  // Cleared so that a failure which sets no errno is reported as EIO and not with the code of an
  // older, unrelated call.
  errno = 0;
  FJournal.GarderEnMemoire(FOptions.journalEnMemoire);
  if (!FOptions.fichierJournal.isEmpty() && !FJournal.Ouvrir(FOptions.fichierJournal)) {
    const int32_t code = errno != 0 ? errno : EIO;
    erreur = u"Impossible d'ouvrir le journal « %1 » : %2"_qs.arg(FOptions.fichierJournal, TexteErreur(code));
    return code;
  }
  // The tube name comes before the socket path, and the private folder serves when neither is
  // given: with both set, the socket path is ignored.
  if (!FOptions.tube.isEmpty()) {
    if (!plateforme::CheminTube(FOptions.tube, FChemin) || !plateforme::PreparerDossierTubes()) {
      const int32_t code = errno != 0 ? errno : EIO;
      erreur = u"Impossible d'écouter sur le tube « %1 » : %2"_qs.arg(FOptions.tube, TexteErreur(code));
      return code;
    }
  } else if (!FOptions.socket.isEmpty()) {
    FChemin = QFile::encodeName(FOptions.socket);
    // A stale socket there is replaced; anything else is left alone.
    struct stat s {};
    // lstat looks at the path itself and does not follow links, so a symbolic link is refused even
    // when it leads to a socket. A path that does not exist makes it fail, and is accepted.
    if (::lstat(FChemin.constData(), &s) == 0 && !S_ISSOCK(s.st_mode)) {
      erreur = u"Impossible d'écouter sur « %1 » : le chemin existe et n'est pas un socket."_qs.arg(FOptions.socket);
      return EEXIST;
    }
  } else {
    // A folder of our own (mkdtemp makes it 0700), so that nobody else can
    // put a socket where ours goes.
    QByteArray modele = QFile::encodeName(plateforme::DossierTemporaire() + u"serveur_essai-XXXXXX"_qs);
    // mkdtemp replaces the six X in place, so modele holds the real path afterwards.
    if (!::mkdtemp(modele.data())) {
      const int32_t code = errno;
      erreur = u"Impossible de créer le dossier du socket : %1"_qs.arg(TexteErreur(code));
      return code;
    }
    // Being non-empty tells Arreter that the folder is ours to remove; it stays empty for a tube
    // or a given socket.
    FDossierPrive = QFile::decodeName(modele);
    FChemin = modele + "/serveur.sock";
  }
  // Under this protocol a reception is one whole message and SurReception does no cutting, so the
  // socket is told of it when it is made.
  const bool message = FOptions.protocole == kProtocoleMessagesEssai;
  int32_t code =
      Ecouter(IPtr<TPointDAttacheEcouteEssai>(TPointDAttacheEcouteEssai::SurSocket(FChemin, message)), erreur);
  // The option is tested for its presence, not its value: a port of 0 also opens a TCP listener.
  // It is tried only once the local socket listens.
  if (code == 0 && FOptions.port)
    code = Ecouter(IPtr<TPointDAttacheEcouteEssai>(TPointDAttacheEcouteEssai::SurTcp(*FOptions.port)), erreur);
  // A failure of either listener closes both, so the server never stays half started.
  if (code != 0) {
    Arreter();
    return code;
  }
  // Envoyer drops everything while this timer does not exist. It is precise because the bytes of a
  // cut frame are one millisecond apart.
  FMinuterie = std::make_unique<QTimer>();
  FMinuterie->setTimerType(Qt::PreciseTimer);
  QObject::connect(FMinuterie.get(), &QTimer::timeout, [this] { EnvoyerEchus(); });
  NoterActivite();
  return 0;
}

// Opens one listener and puts a communication service on it. If the point itself cannot listen,
// nothing has been recorded yet and there is nothing to undo.
int32_t TServeurEssai::Ecouter(IPtr<TPointDAttacheEcouteEssai> point, QString& erreur) {
  const QString lieu =
      point->EstTcp() ? u"127.0.0.1:%1"_qs.arg(point->Port()) : u"« %1 »"_qs.arg(QFile::decodeName(FChemin));
  if (const int32_t code = point->Ecouter()) {
    erreur = u"Impossible d'écouter sur %1 : %2"_qs.arg(lieu, TexteErreur(code));
    return code;
  }
  point->SetFermerALAcceptation(FOptions.defauts.A(TypeDefautServeurEssai::FermetureAcceptation));
  Ecoute e;
  e.point = point;
  // The size before the insertion is the index that the new entry will have: 0 for the local
  // socket, 1 for TCP. SurOuverture keeps it in the channel to find the right service later.
  e.abonne = IPtr<TAbonneServeurEssai>(Creer<TAbonneServeurEssai>(this, FEcoutes.size()));
  // Frames are cut and written here, so that their faults can be made.
  e.service = CreerServiceCommunication(point.get(), FAttente.get(), false);
  e.service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(e.abonne.get()), false);
  // Undone by Arreter, which walks FEcoutes. The entry is therefore recorded before the
  // activation, so that a failed one is cleaned up too.
  TServicesApplication::Ajouter(e.service.get(), dsiIdle, psiIndifferent, false);
  FEcoutes.push_back(e);
  try {
    e.service->SetActif(true);
  } catch (const Exception& ex) {
    erreur = u"Impossible d'écouter sur %1 : %2"_qs.arg(lieu, ex.Message());
    return EIO;
  }
  return 0;
}

// The timers go first, so that none fires while the lists are emptied. Writes not yet made are
// lost. It also serves Demarrer after a failure, so it must cope with a server that is only partly
// set up.
void TServeurEssai::Arreter() {
  FMinuterie.reset();
  FMinuterieArret.reset();
  FEnvois.clear();
  FReponsesRetardees.clear();
  for (Ecoute& e : FEcoutes) {
    // Deactivated while the subscriber still knows the server, so that closings reported at this
    // point reach SurFermeture; only then is it detached.
    e.service->SetActif(false);
    TServicesApplication::Enlever(e.service.get());
    e.abonne->Detacher();
    e.point->FermerEcoute();
  }
  FEcoutes.clear();
  FCanaux.clear();
  FSansReponse.clear();
  FIdsParEcriture.clear();
  // rmdir only removes an empty folder, so it has to come after the listeners are closed.
  if (!FDossierPrive.isEmpty()) {
    ::rmdir(QFile::encodeName(FDossierPrive).constData());
    FDossierPrive.clear();
  }
}

// 0 when no listener is a TCP one, which includes a server that is not started.
uint16_t TServeurEssai::Port() const {
  for (const Ecoute& e : FEcoutes)
    if (e.point->EstTcp()) return e.point->Port();
  return 0;
}

// One line of key=value pairs for whoever launched the server, such as "PRET
// socket=/tmp/x/serveur.sock port=4000". The optional pairs are left out when they have no value.
// The port is asked of the listener, not copied from the option.
QString TServeurEssai::LignePret() const {
  QString ligne = u"PRET socket="_qs + QFile::decodeName(FChemin);
  if (FOptions.port) ligne += u" port="_qs + QString::number(Port());
  const QString compte = CompteScenarioEssai(FOptions.scenario);
  if (!compte.isEmpty()) ligne += u" compte="_qs + compte;
  if (!FOptions.scenario.fichierAppels.isEmpty()) ligne += u" appels="_qs + FOptions.scenario.fichierAppels;
  return ligne;
}

// Lists the channels in the order in which they opened, by their rank. Ranks only grow, so no two
// are equal and the channel number never decides. The result is a copy, so a caller can close
// channels while walking it.
std::vector<TCanal> TServeurEssai::Canaux() const {
  std::vector<std::pair<uint64_t, TCanal>> ordre;
  for (const auto& [canal, c] : FCanaux) ordre.emplace_back(c.rang, canal);
  std::sort(ordre.begin(), ordre.end());
  std::vector<TCanal> canaux;
  for (const auto& [rang, canal] : ordre) canaux.push_back(canal);
  return canaux;
}

// Counts the listeners that exist now; stopping the server brings it back to 0.
int32_t TServeurEssai::NbAcceptees() const {
  int32_t n = 0;
  for (const Ecoute& e : FEcoutes) n += e.point->NbAcceptees();
  return n;
}

// With guidFixes, the identifiers form the same series at each run. The counter fills the last
// four bytes, highest first: the 258th ends in 00 00 01 02. 0x4000 and 0x80 put the version 4 and
// variant marks where a random GUID has them.
TGUID TServeurEssai::NouveauGuid() {
  if (!FOptions.guidFixes) return TOvFactoryGUID::NouveauGUID();
  TGUID g;
  g.D3 = 0x4000;
  ++FNbGuids;
  g.D4 = {0x80,
          0,
          0,
          0,
          static_cast<uint8_t>(FNbGuids >> 24),
          static_cast<uint8_t>(FNbGuids >> 16),
          static_cast<uint8_t>(FNbGuids >> 8),
          static_cast<uint8_t>(FNbGuids)};
  return g;
}

bool TServeurEssai::EstInactif() const { return CompteurCourant() - FDerniereActivite >= FOptions.delaiInactivite; }

// Returns the instant as well, so that Envoyer works with a single reading of the clock.
TypeInstantCompteur TServeurEssai::NoterActivite() { return FDerniereActivite = CompteurCourant(); }

// The entry is reset because a channel number can come back. It is complete before the subscribers
// hear of the opening, so they can already write to the channel.
void TServeurEssai::SurOuverture(size_t ecoute, TCanal canal, const QString& nom) {
  NoterActivite();
  Canal& c = FCanaux[canal];
  c = Canal();
  c.ecoute = ecoute;
  c.rang = ++FRangCanal;
  Invocateur()->TraiterOuvertureCanal(canal, nom);
}

// The channel is forgotten before the subscribers are told, so what they try to write to it is
// dropped. Its unanswered requests go too, otherwise a later channel with the same number could
// lose an answer.
void TServeurEssai::SurFermeture(TCanal canal) {
  NoterActivite();
  FCanaux.erase(canal);
  std::erase_if(FSansReponse, [canal](const std::pair<TCanal, int32_t>& r) { return r.first == canal; });
  Invocateur()->TraiterFermetureCanal(canal);
}

void TServeurEssai::SurErreur(TCanal canal, const QString& erreur) {
  FErreurs << erreur;
  Invocateur()->TraiterErreur(canal, erreur);
}

// Turns the received bytes into messages. Under the message protocol the data already is one.
// Otherwise it is added to what the channel has left over, whole messages are taken out one after
// the other, and an incomplete end waits for the next reception.
void TServeurEssai::SurReception(TCanal canal, QByteArray& donnees) {
  NoterActivite();
  const auto it = FCanaux.find(canal);
  if (it == FCanaux.end()) return;
  if (FOptions.protocole == kProtocoleMessagesEssai) {
    Recevoir(canal, std::exchange(donnees, QByteArray()));
    return;
  }
  it->second.recus += donnees;
  donnees.clear();
  uint32_t prochaineLecture = kTailleLectureMessage;
  QByteArray message;
  bool incorrecte = false;
  const bool loginOffert = FOptions.scenario.services.contains(u"authentification"_qs);
  // A subscriber may close the channel: look it up each time.
  for (;;) {
    const auto c = FCanaux.find(canal);
    if (c == FCanaux.end()) return;
    // Worked out again for each message, because the one just handled may have logged the caller
    // in and raised the limit for the next. The lower limit applies only when the server offers
    // authentication.
    const uint32_t borne = loginOffert && !c->second.logue ? kTailleMaxAvantLoginEssai : kTailleMaxMessageParDefaut;
    if (!ExtraireMessage(c->second.recus, prochaineLecture, message, incorrecte, borne)) break;
    Recevoir(canal, std::move(message));
  }
  // The correct messages that stood before the bad header have been delivered by now.
  if (incorrecte) Fermer(canal, SEnteteMessageIncorrect.Charger());
}

// The journal comes first, so that it shows the message as it arrived: ExaminerEnveloppe may
// replace it before the subscribers see it.
void TServeurEssai::Recevoir(TCanal canal, QByteArray message) {
  if (FJournal.Actif())
    FJournal.Noter(TEntreeJournalServeurEssai::DeMessage(canal, message, FOptions.protocole,
                                                         FOptions.protocole != kProtocoleMessagesEssai));
  ExaminerEnveloppe(canal, message);
  orvane::Diffuser<IAbonneServiceCommunication>(
      FAbonnes.get(), [&](IAbonneServiceCommunication* abonne) { abonne->TraiterReceptionDonnees(canal, message); });
}

// Looks into an incoming message for two faults: refusing a route declaration, and leaving a
// request without an answer. A message that cannot be read goes on unchanged.
void TServeurEssai::ExaminerEnveloppe(TCanal canal, QByteArray& message) {
  TEnteteEnveloppeEssai e;
  if (!FInterlocuteur || !LireEnteteEnveloppeEssai(message, FOptions.protocole, e)) return;
  const bool message3 = FOptions.protocole == kProtocoleMessagesEssai;
  const bool declaration = !message3 && (e.autorisations & AutorisationDeclaration);
  if (declaration && FOptions.defauts.A(TypeDefautServeurEssai::RouteDupliquee)) {
    // Refused as naming a route known through an earlier channel: a probe
    // of each entry goes back, and the interlocutor gets the declaration
    // emptied, as a refusal leaves it. No route then holds the channel's
    // intermediary, which closes it once it has read its first data.
    QByteArray corps;
    TGUID source, cible;
    if (!OuvrirEnveloppeCleFixe(message, FOptions.protocole, corps, source, cible)) return;
    TypeInfoInterlocuteursConnectesPortableEtDeclarant info;
    try {
      info = LireInfoRoutage(corps);
    } catch (const std::exception&) {
      return;
    }
    for (const TypeInfoInterlocuteurConnectePortable& entree : info.Interlocuteurs)
      Envoyer(canal, EnveloppeCleFixe(AutorisationsSonde, 0, FInterlocuteur->GetIdentifiant(), entree.Identifiant, {}));
    info.Interlocuteurs.clear();
    // Sealed again with the same flags, number, source and target, so that only the list of
    // interlocutors differs from what the client sent.
    message = EnveloppeCleFixe(e.autorisations, e.numero, source, cible, EcrireInfoRoutage(info));
    return;
  }
  // Nothing to withhold if the option is empty, if the envelope has no number, or if its sender
  // expects no answer.
  if (FOptions.sansReponse.isEmpty() || e.numero == 0 || (e.autorisations & AutorisationSansReponse)) return;
  // The size is tested first so that at(16) is in range: a message of 16 bytes is no request, one
  // of 17 can be.
  const bool requete = message3 ? message.size() > 16 && message.at(16) == 0
                                : (e.autorisations & AutorisationRequete) && !(e.autorisations & AutorisationReponse);
  if (!requete) return;
  QByteArray corps;
  TGUID source, cible;
  if (!OuvrirEnveloppeCleFixe(message, FOptions.protocole, corps, source, cible)) return;
  try {
    const TypeCorpsRequete requeteLue = LireCorpsRequete(corps);
    // The request still reaches the interlocutor and is carried out; only its answer is held back,
    // in EnvoyerEnveloppe. The channel is part of the key because two clients can use the same
    // number.
    if (EstSansReponse(requeteLue.GuidService, requeteLue.IndiceMethode)) FSansReponse.insert({canal, e.numero});
  } catch (const std::exception&) {
    // The interlocutor reports a malformed request itself.
  }
}

// Goes from the service's identifier to its description, then from the index to the method's name,
// which is compared without regard to case: "ping" matches Ping. The service plays no part in the
// comparison, so a name holds for all services that have it. An unknown service or an index out of
// range is false.
bool TServeurEssai::EstSansReponse(const TGUID& guidService, int32_t indiceMethode) const {
  const TListeProxiesServicesInvocables& proxies = *FInterlocuteur->GetListeProxies();
  if (!proxies.ProxyRecense(guidService)) return false;
  const IPtr<IAvecInfoServiceInvocable> avecInfo =
      Interroger<IAvecInfoServiceInvocable>(proxies.GetProxy(guidService).get());
  const IPtr<IInfoServiceInvocable> info = avecInfo ? avecInfo->GetInfoServiceInvocable() : nullptr;
  if (!info || indiceMethode < 0 || indiceMethode >= info->GetNombreMethodes()) return false;
  const QString nom = info->GetMethode(indiceMethode)->Nom();
  return std::any_of(FOptions.sansReponse.cbegin(), FOptions.sansReponse.cend(),
                     [&](const QString& n) { return n.compare(nom, Qt::CaseInsensitive) == 0; });
}

// Sends an envelope, applying the faults that concern answers. Anything that is not a readable
// answer goes to Envoyer as it is.
void TServeurEssai::EnvoyerEnveloppe(TCanal canal, QByteArray enveloppe, int32_t idEchange) {
  TEnteteEnveloppeEssai e;
  if (!FInterlocuteur || !LireEnteteEnveloppeEssai(enveloppe, FOptions.protocole, e) ||
      !(e.autorisations & AutorisationReponse)) {
    Envoyer(canal, std::move(enveloppe), idEchange);
    return;
  }
  // Never answered: the caller's wait ends by its limit or its interruption.
  if (FSansReponse.erase({canal, e.numero}) != 0) return;
  // Taken while the envelope is intact, since its target helps to find the delay, and before the
  // faults are considered, so that the delay applies with or without them.
  const int64_t retard = PrendreRetardReponse(enveloppe, e.numero);
  const TDefautsServeurEssai& d = FOptions.defauts;
  if (!d.ModifieReponses()) {
    Envoyer(canal, std::move(enveloppe), idEchange, retard);
    return;
  }
  const TGUID soi = FInterlocuteur->GetIdentifiant();
  // Withdraws an interlocutor that nobody knows, under an identifier made for the occasion. It is
  // planned before the answer, so it also leaves before it.
  if (d.A(TypeDefautServeurEssai::RetraitErrant)) {
    TypeInfoInterlocuteurConnectePortable inconnu;
    inconnu.Identifiant = inconnu.IdCible = TOvFactoryGUID::NouveauGUID();
    TypeInfoInterlocuteursConnectesPortableEtDeclarant retrait;
    retrait.IdInterlocuteurDeclarant = soi;
    retrait.Interlocuteurs = {inconnu};
    Envoyer(canal, EnveloppeCleFixe(AutorisationsRetrait, 0, soi, GuidAdresseRoutage, EcrireInfoRoutage(retrait)));
  }
  // The caller, to whom the closing signal goes, read before the answer is
  // altered; unknown under a connection cipher.
  const bool fermer = d.A(TypeDefautServeurEssai::FermetureNegociee);
  QByteArray corps;
  TGUID source, appelant;
  if (fermer) OuvrirEnveloppeCleFixe(enveloppe, FOptions.protocole, corps, source, appelant);
  AltererEnveloppeReponse(d, enveloppe);
  Envoyer(canal, enveloppe, idEchange, retard);
  // The copy has no exchange number, so the write is reported once only. It is given no delay of
  // its own, yet cannot pass the first: EnvoyerEchus keeps the order of a channel.
  if (d.A(TypeDefautServeurEssai::ReponseDouble)) Envoyer(canal, enveloppe);
  // Exchange number -1: once it is written, the server's intermediary closes the channel.
  if (fermer)
    Envoyer(
        canal,
        EnveloppeCleFixe(AutorisationSignalIntermediaire, 0, soi, appelant, EcrireCorpsSignalIntermediaire(appelant)),
        -1);
}

// Meant to be called while a request is being served: it notes the caller and the number, and
// PrendreRetardReponse finds them again when the answer leaves. A number of 0 means that no
// request is running.
void TServeurEssai::RetarderReponseEnCours(int64_t millisecondes) {
  if (!FInterlocuteur || millisecondes <= 0) return;
  const int32_t numero = FInterlocuteur->GetNumeroRequeteEnCours();
  if (numero == 0) return;
  // Answers that never left (their channel closed) are forgotten in turn.
  constexpr size_t kReponsesRetardeesMax = 1024;
  // With 1024 delays already waiting, a new one pushes out the oldest.
  if (FReponsesRetardees.size() >= kReponsesRetardeesMax) FReponsesRetardees.pop_front();
  FReponsesRetardees.push_back({FInterlocuteur->GetIdInterlocuteurAppelant(), numero, millisecondes});
}

// Gives the delay noted for this answer and forgets it, so it is used once; 0 if there is none.
// Callers A and B may both have a request 5: the target then tells them apart. If the envelope
// cannot be opened, the number alone decides and the oldest match is taken.
int64_t TServeurEssai::PrendreRetardReponse(const QByteArray& enveloppe, int32_t numero) {
  if (FReponsesRetardees.empty()) return 0;
  // The answer's target is its caller; under protocol 3 nothing names it,
  // and the exchange number alone tells the answer.
  QByteArray corps;
  TGUID source, cible;
  const bool nomme = FOptions.protocole != kProtocoleMessagesEssai &&
                     OuvrirEnveloppeCleFixe(enveloppe, FOptions.protocole, corps, source, cible);
  const auto it = std::find_if(FReponsesRetardees.begin(), FReponsesRetardees.end(), [&](const ReponseRetardee& r) {
    return r.numero == numero && (!nomme || r.appelant == cible);
  });
  if (it == FReponsesRetardees.end()) return 0;
  const int64_t retard = it->millisecondes;
  FReponsesRetardees.erase(it);
  return retard;
}

// Closes the channels once the writes are done, without blocking: a timer checks every 20 ms, for
// 2 seconds at the longest. A second call does nothing. The listeners stay open; only Arreter
// closes them.
void TServeurEssai::StopperApplication() {
  if (FMinuterieArret || FApplicationStoppee) return;
  constexpr TypeInstantCompteur kAttenteEcrituresMax = 2000;
  FEcheanceArret = CompteurCourant() + kAttenteEcrituresMax;
  FMinuterieArret = std::make_unique<QTimer>();
  QObject::connect(FMinuterieArret.get(), &QTimer::timeout, [this] {
    // FEnvois holds what is still planned, FIdsParEcriture the numbered writes that a service has
    // received but not yet reported as done.
    if ((!FEnvois.empty() || !FIdsParEcriture.empty()) && CompteurCourant() < FEcheanceArret) return;
    // Only stopped: resetting the pointer here would destroy the lambda that is running.
    FMinuterieArret->stop();
    for (const TCanal canal : Canaux()) Fermer(canal, u"Arrêt de l'application"_qs);
    FApplicationStoppee = true;
  });
  FMinuterieArret->start(20);
}

// Only asks the service of the channel's listener; the entry in FCanaux goes when SurFermeture is
// called.
void TServeurEssai::Fermer(TCanal canal, const QString& raison) {
  const auto it = FCanaux.find(canal);
  if (it == FCanaux.end()) return;
  FEcoutes[it->second.ecoute].service->DemanderFermetureCanal(canal, raison);
}

// A number that is no open channel has no service to go through, so the parameter is handed
// straight to the subscribers.
void TServeurEssai::Diffuser(TCanal canal, IInterface* parametre) {
  const auto it = FCanaux.find(canal);
  if (it == FCanaux.end()) {
    Invocateur()->TraiterDiffusionParametre(canal, parametre);
    return;
  }
  FEcoutes[it->second.ecoute].service->DemanderDiffusionParametre(canal, parametre);
}

// Frames a message, applies the framing faults and plans the write. It is dropped if the channel
// is closed, if the server is not started or if it is mute. The two delays add up: at 1000, with
// 200 for the server and 50 for this answer, it is due at 1250.
void TServeurEssai::Envoyer(TCanal canal, QByteArray message, int32_t idEchange, int64_t retardMillisecondes) {
  const auto it = FCanaux.find(canal);
  if (it == FCanaux.end() || !FMinuterie || FOptions.muet) return;
  // One reading for the activity, the write's time and what is due.
  const TypeInstantCompteur maintenant = NoterActivite();
  const TypeInstantCompteur echeance = maintenant + FOptions.retardMillisecondes + retardMillisecondes;
  if (FOptions.protocole == kProtocoleMessagesEssai) {
    Planifier({canal, message, echeance, Ids(idEchange)}, maintenant);
    return;
  }
  const TDefautsServeurEssai& d = FOptions.defauts;
  EncapsulerMessage(message);
  // "Orvanex" becomes "orvanex": another magic.
  if (d.A(TypeDefautServeurEssai::EnteteIncorrecte)) message[1] = static_cast<char>(message[1] ^ 0x20);
  if (d.A(TypeDefautServeurEssai::TramesGroupees)) {
    Canal& c = it->second;
    // Frames go in pairs: the first is held and the second takes it along, which leaves the place
    // empty for a third to be held in turn.
    if (c.retenue.isEmpty()) {
      // Held until the next frame, or written alone after a while.
      c.retenue = message;
      c.echeanceRetenue = echeance + kAttenteTrameGroupee;
      c.idsRetenue = Ids(idEchange);
      // Called although nothing was planned, so that the timer is set for the held frame.
      EnvoyerEchus(maintenant);
      return;
    }
    message.prepend(std::exchange(c.retenue, QByteArray()));
    // One write for both: the held frame's number is told first.
    std::vector<int32_t> ids = std::exchange(c.idsRetenue, {});
    if (idEchange != 0) ids.push_back(idEchange);
    Planifier({canal, message, echeance, ids}, maintenant);
    return;
  }
  // Not reached when frames are grouped, so that fault wins if both are asked for.
  if (d.A(TypeDefautServeurEssai::TramesCoupees)) {
    // One write per byte: a frame of 3 bytes due at 1000 leaves at 1000, 1001 and 1002. Only the
    // last byte carries the exchange number, so the write is reported once the frame is complete.
    for (qsizetype i = 0; i < message.size(); ++i)
      Planifier({canal, message.mid(i, 1), echeance + i * kEspacementOctetsCoupes,
                 i + 1 == message.size() ? Ids(idEchange) : std::vector<int32_t>()},
                maintenant);
    return;
  }
  Planifier({canal, std::move(message), echeance, Ids(idEchange)}, maintenant);
}

// Flushes at once, so a message that is due and has nothing before it on its channel is handed to
// the service before this returns.
void TServeurEssai::Planifier(Envoi envoi, TypeInstantCompteur maintenant) {
  FEnvois.push_back(std::move(envoi));
  EnvoyerEchus(maintenant);
}

// Writes what is due, then sets the timer for the nearest instant left. At 1060, if one channel
// has writes due at 1100 and then 1050, and another has one due at 1080, nothing leaves: the 1050
// one waits behind the 1100 one, and the timer is set to 20 ms.
void TServeurEssai::EnvoyerEchus(TypeInstantCompteur maintenant) {
  // In the order planned on each channel: a later write never overtakes an
  // earlier one of its channel, and a write not yet due keeps only those
  // waiting. The next instant due is that of the first write of a channel.
  TypeInstantCompteur prochaine = -1;
  std::vector<TCanal> enAttente;
  for (size_t i = 0; i < FEnvois.size();) {
    const TCanal canal = FEnvois[i].canal;
    const bool derriere = std::find(enAttente.begin(), enAttente.end(), canal) != enAttente.end();
    if (derriere || FEnvois[i].echeance > maintenant) {
      if (!derriere) {
        enAttente.push_back(canal);
        if (prochaine < 0 || FEnvois[i].echeance < prochaine) prochaine = FEnvois[i].echeance;
      }
      ++i;
      continue;
    }
    // Taken out of the list before it is written, so that the list is consistent if the service
    // calls back into the server. The index stays, because the erasure moves the next write into
    // its place.
    Envoi envoi = std::move(FEnvois[i]);
    FEnvois.erase(FEnvois.begin() + static_cast<std::ptrdiff_t>(i));
    Ecrire(envoi.canal, std::move(envoi.octets), std::move(envoi.idsEchange));
  }
  // Held frames whose time has come, once nothing planned before them is left.
  for (auto& [canal, c] : FCanaux) {
    if (c.retenue.isEmpty()) continue;
    const TCanal k = canal;
    // A held frame came after the writes planned on its channel, so it waits for them even when
    // its own time has passed.
    const bool devant = std::any_of(FEnvois.begin(), FEnvois.end(), [k](const Envoi& e) { return e.canal == k; });
    if (!devant && c.echeanceRetenue <= maintenant) {
      Ecrire(canal, std::exchange(c.retenue, QByteArray()), std::exchange(c.idsRetenue, {}));
    } else if (prochaine < 0 || c.echeanceRetenue < prochaine) {
      prochaine = c.echeanceRetenue;
    }
  }
  if (!FMinuterie) return;
  if (prochaine < 0) {
    FMinuterie->stop();
  } else {
    // The timer repeats, but each pass through here sets it anew or stops it, so its interval is
    // always the time to the next deadline.
    FMinuterie->start(static_cast<int>(std::max<int64_t>(0, prochaine - maintenant)));
  }
}

// Hands the bytes to the service of the channel's listener. The exchange numbers stay here under a
// write number, which the service gives back to SurEcriture.
void TServeurEssai::Ecrire(TCanal canal, QByteArray octets, std::vector<int32_t> idsEchange) {
  const auto it = FCanaux.find(canal);
  // A channel closed meanwhile: its writes go with it.
  if (it == FCanaux.end()) return;
  // A write that keeps 0 is reported to nobody: SurEcriture finds no entry for it, and
  // StopperApplication does not wait for it.
  int32_t idEcriture = 0;
  if (!idsEchange.empty()) {
    // The write's own number: 1, 2, ... 2147483647, then 1 again.
    FIdEcriture = FIdEcriture == INT32_MAX ? 1 : FIdEcriture + 1;
    idEcriture = FIdEcriture;
    // Recorded before the bytes are handed over, so that a report arriving during that very call
    // finds it.
    FIdsParEcriture[idEcriture] = std::move(idsEchange);
  }
  FEcoutes[it->second.ecoute].service->DemanderEnvoiDonnees(canal, std::move(octets), idEcriture);
}

// Turns the number of a finished write back into exchange numbers. Two grouped frames with numbers
// 7 and 8 made one write, and the subscribers are told of 7, then of 8.
void TServeurEssai::SurEcriture(TCanal canal, int32_t idEcriture) {
  const auto it = FIdsParEcriture.find(idEcriture);
  if (it == FIdsParEcriture.end()) return;
  // Moved out and erased before anybody is told, because a subscriber may write again and so
  // change the map.
  const std::vector<int32_t> ids = std::move(it->second);
  FIdsParEcriture.erase(it);
  for (const int32_t id : ids)
    orvane::Diffuser<IAbonneServiceCommunication>(
        FAbonnes.get(), [&](IAbonneServiceCommunication* abonne) { abonne->TraiterEnvoiDonnees(canal, id); });
}

}  // namespace orvane::test
