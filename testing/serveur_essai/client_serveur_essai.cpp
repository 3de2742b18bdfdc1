/*
 * Opens a client connection to a test server and keeps what is needed to call its services.
 * Connecter picks an end point from the form of the target, puts a connector and an interlocutor
 * over it, then waits until the server has declared itself, the subscriber has noted an error or a
 * closure, or the delay ends. Success yields an invoker for the fetched and the local proxies, so
 * both kinds need Connecter first. Deconnecter takes this apart and also begins each new attempt.
 */
#include "testing/serveur_essai/client_serveur_essai.h"

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/point_dattache_client_socket.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "platform/reseau/sockets.h"
#include "platform/dossiers/tubes_nommes.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/condition_essai.h"
#include "testing/point_dattache_essai.h"
#include "testing/serveur_essai/options_serveur_essai.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace orvane::test {

// Keeps the first error of the connection and whether its channel closed.
class TAbonneClientServeurEssai : public TObjetInterfacable, public IAbonneServiceCommunication {
 public:
  TAbonneClientServeurEssai() : TObjetInterfacable(true) {}
  QString erreur;
  bool ferme = false;

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal, const QString&) override {}
  void TraiterFermetureCanal(TCanal) override { ferme = true; }
  void TraiterReceptionDonnees(TCanal, QByteArray&) override {}
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal, const QString& texte) override {
    // Later errors do not replace the first, which is the one Connecter puts in its reason.
    if (erreur.isEmpty()) erreur = texte;
  }
  void TraiterArret(int32_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

namespace {

// The client end point on the target; none, with the reason, when a socket
// path cannot be reached.
IPtr<IPointDAttacheCanauxCommunication> PointClient(const QString& cible, bool message, int32_t delai,
                                                    QString& erreur) {
  if (cible.startsWith(u"\\\\.\\pipe\\"_qs))
    return IPtr<IPointDAttacheCanauxCommunication>(
        Creer<TPointDAttacheClientTubeNomme>(cible, kAccesLectureEcritureTube, message ? kLectureMessageTube : 0));
  if (cible.startsWith(u"127.0.0.1:"_qs)) {
    plateforme::AdresseSocket adresse;
    // Message mode is refused here because TCP is a byte stream and keeps no message bounds; it
    // gets the same reason as a malformed address.
    if (message || !plateforme::TexteEnAdresseSocket(cible.toStdString(), plateforme::kFamilleIPv4, adresse)) {
      erreur = u"Adresse incorrecte : « %1 »."_qs.arg(cible);
      return nullptr;
    }
    return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientSocket>(adresse, delai));
  }
  // Any other target is taken as a socket path. The connection is made here, so a missing listener
  // is known at once, before any connector exists.
  const int s = plateforme::ConnecterTube(QFile::encodeName(cible), message);
  if (s < 0) {
    erreur = u"Connexion impossible à « %1 » : %2"_qs.arg(cible, QString::fromLocal8Bit(std::strerror(errno)));
    return nullptr;
  }
  return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheEssai>(std::vector<int>{s}, message));
}

}  // namespace

// The factory takes the limit object, so FLimite must stay declared before FFabrique in the class.
// The subscriber is made here too, so that Erreur can be called before any connection.
TClientServeurEssai::TClientServeurEssai(IAttente* attente, int32_t delai)
    : FAttente(attente),
      FDelai(delai),
      FLimite(Creer<TTimeoutInterlocuteur>(delai)),
      FFabrique(Creer<TFabriqueInvocateursInterlocuteurs>(128, attente, FLimite.get())),
      FAbonne(Creer<TAbonneClientServeurEssai>()) {}

TClientServeurEssai::~TClientServeurEssai() { Deconnecter(); }

bool TClientServeurEssai::AttendreQue(const std::function<bool()>& predicat) {
  return AttendreCondition(FAttente.get(), predicat, FDelai);
}

bool TClientServeurEssai::Connecter(const QString& cible, uint32_t protocole, QString& raison) {
  Deconnecter();
  const IPtr<IPointDAttacheCanauxCommunication> point =
      PointClient(cible, protocole == kProtocoleMessagesEssai, FDelai, raison);
  // Set before the test, so that a target without an end point leaves this state; the outcomes
  // below replace it.
  FEtat = EtatClientServeurEssai::Injoignable;
  if (!point) return false;
  // A new subscriber for each attempt: an error or closure kept from the last one would end the
  // wait below at once.
  FAbonne = Creer<TAbonneClientServeurEssai>();
  FConnecteur = CreerConnecteurServiceCommunication(point.get(), FAttente.get(), FFabrique.get(), protocole);
  // Subscribed before the connector is activated, so that events of the opening are not missed.
  FConnecteur->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(FAbonne.get()), false);
  FInterlocuteur = Creer<TInterlocuteurServiceCommunication>(kFonctionConnexionServeurAdministre, FConnecteur.get(),
                                                             TDocumentDom(), false);
  FInterlocuteur->SetConnecteurActif(true);
  const auto connecte = [&] { return !FInterlocuteur->GetInterlocuteursConnectes().empty(); };
  AttendreQue([&] { return connecte() || FAbonne->ferme || !FAbonne->erreur.isEmpty(); });
  // The declaration is tested first: a server that has declared itself counts as connected even if
  // an error was noted meanwhile. On failure the connector and interlocutor stay until the next
  // Connecter, Deconnecter or destruction.
  if (!connecte()) {
    FEtat =
        FAbonne->ferme || !FAbonne->erreur.isEmpty() ? EtatClientServeurEssai::Refuse : EtatClientServeurEssai::Muet;
    // An error text wins over a plain closure, as it says more; with neither, the wait simply ran
    // out.
    raison = !FAbonne->erreur.isEmpty() ? u"Connexion impossible à « %1 » : %2"_qs.arg(cible, FAbonne->erreur)
             : FAbonne->ferme           ? u"Le serveur « %1 » a fermé la connexion."_qs.arg(cible)
                                        : u"Le serveur « %1 » ne s'est pas déclaré à temps."_qs.arg(cible);
    return false;
  }
  FIdServeur = FInterlocuteur->GetInterlocuteursConnectes().front()->GetIdInterlocuteurOrig();
  FInvocateur = FFabrique->CreerInvocateur(FInterlocuteur.get(), FIdServeur, 0, 0);
  FEtat = EtatClientServeurEssai::Declare;
  return true;
}

// Builds the proxy from the interface's local type information, so no request goes to the server
// until a method is called. The invoker is null before a successful Connecter.
void TClientServeurEssai::AjouterProxyLocal(const TInfosInterface* infos) {
  const IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(infos));
  const IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  proxy->SetInvocateur(FInvocateur.get());
  FProxies.AjouterProxy(proxy.get());
}

// The reference points into the current subscriber: it outlives Deconnecter, but the next
// Connecter that finds an end point replaces that object, so copy the text to keep it.
const QString& TClientServeurEssai::Erreur() const { return FAbonne->erreur; }

// Acts through the limit object that the factory was given at construction.
void TClientServeurEssai::Interrompre(const QString& message) { FLimite->Interrompre(message); }

void TClientServeurEssai::RecupererProxies() {
  IPtr<IGestionDonneesAnnexes> gestion;
  RecupererProxiesDistants(&FProxies, FInvocateur.get(), nullptr, nullptr, gestion);
}

// Can be called at any time, even twice or before Connecter, as the members are tested for null.
// The proxies go before the invoker they call through, and the subscriber is removed while the
// connector still exists. FEtat, FIdServeur and the subscriber's error are kept, so they can still
// be read afterwards.
void TClientServeurEssai::Deconnecter() {
  FProxies.Vider();
  FInvocateur = nullptr;
  if (FInterlocuteur) FInterlocuteur->SetConnecte(false);
  FInterlocuteur = nullptr;
  if (FConnecteur)
    FConnecteur->GetInvocateurAbonnes()->Desabonner(static_cast<IAbonneServiceCommunication*>(FAbonne.get()));
  FConnecteur = nullptr;
}

}  // namespace orvane::test
