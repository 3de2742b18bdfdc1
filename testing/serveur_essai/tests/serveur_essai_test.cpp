/*
 * Runs a TServeurEssai inside the test process and reaches it over a local socket, loopback TCP or
 * a named tube, to check framing, scripted faults, refusals, failed starts, the journal and the
 * stop. The fixture's single wait object serves the server and its clients: callbacks pile up in
 * TAbonneClient records while a test runs the loop until a predicate on those records or on the
 * server holds. A message goes from a Client to the server and its subscriber `cote`, whose
 * surReception hook may send a reply. The server has to be started first, since clients read its
 * port or socket path. Two tests write raw bytes to a socket instead, to announce headers or
 * lengths of their own.
 */
#include "testing/serveur_essai/serveur_essai.h"

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/canaux/point_dattache_client_socket.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/canaux/sequenceur_communication.h"
#include "communication/canaux/service_communication.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/attente_application.h"
#include "platform/reseau/sockets.h"
#include "platform/dossiers/tubes_nommes.h"
#include "testing/point_dattache_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane::test {
namespace {

// What a client of the server, or the server's own subscriber, saw.
class TAbonneClient : public TObjetInterfacable, public IAbonneServiceCommunication {
 public:
  TAbonneClient() : TObjetInterfacable(true) {}
  // Channels in order of opening. A closure removes nothing, so a non-empty list means that a
  // channel has opened once, not that it is still open; the server's Canaux() gives the current
  // ones.
  std::vector<TCanal> ouverts;
  std::vector<QByteArray> recus;
  // Exchange numbers in the order in which their sends were reported.
  std::vector<int32_t> envois;
  // Counts the parameters that came back non-null; a null one leaves it unchanged.
  int diffusions = 0;
  QStringList erreurs;
  int fermetures = 0;
  // Called with each message received.
  std::function<void(TCanal, const QByteArray&)> surReception;

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal canal, const QString&) override { ouverts.push_back(canal); }
  void TraiterFermetureCanal(TCanal) override { ++fermetures; }
  // The message is recorded before the hook runs, so a reply sent from the hook implies that its
  // message is already in `recus`. Without a hook, messages are just recorded.
  void TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) override {
    recus.push_back(donnees);
    if (surReception) surReception(canal, donnees);
  }
  void TraiterEnvoiDonnees(TCanal, int32_t idEchange) override { envois.push_back(idEchange); }
  void TraiterDiffusionParametre(TCanal, IInterface* parametre) override { diffusions += parametre ? 1 : 0; }
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal, const QString& erreur) override { erreurs << erreur; }
  void TraiterArret(int32_t) override {}

 protected:
  // The two subscriber interfaces are tried first; any other identifier falls through to the base
  // class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A client of the project's own: an end point under a communication service.
struct Client {
  IPtr<IServiceCommunication> service;
  IPtr<TAbonneClient> abonne{Creer<TAbonneClient>()};

  // Subscribes before activating, so that the opening of the channel cannot be missed. The end
  // point is borrowed: callers pass the get() of a temporary IPtr that dies once the constructor
  // has returned, so the raw pointer must not be kept here.
  Client(IPointDAttacheCanauxCommunication* point, IAttente* attente, bool trames) {
    service = CreerServiceCommunication(point, attente, trames);
    // Registered by raw pointer, hence the matching Enlever in the destructor.
    TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, false);
    service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne.get()), false);
    service->SetActif(true);
  }
  // Undoes the constructor in reverse: deactivated first, then taken out of the application's
  // services while `service` still holds it. A test may already have deactivated the service, so
  // SetActif(false) can run twice.
  ~Client() {
    service->SetActif(false);
    TServicesApplication::Enlever(service.get());
  }
  // Needs an open channel: at(0) throws std::out_of_range if none has opened, which is why tests
  // wait on `ouverts` before sending.
  void Envoyer(const QByteArray& message) {
    // The send takes a non-const reference, so it gets a local copy and the caller's bytes stay
    // comparable afterwards.
    QByteArray m = message;
    service->DemanderEnvoiDonnees(abonne->ouverts.at(0), m, 0);
  }
};

enum class Transport { Socket, Tcp, Tube };

// Servers and clients are locals of each test, so they are destroyed before the wait object and
// the subscriber held here. Tests declare the server before the client, which makes the client
// leave first.
class ServeurEssaiTest : public testing::Test {
 protected:
  // Keeps the main loop running until the predicate holds (true) or 10 s have passed.
  bool AttendreQue(const std::function<bool()>& predicat, int64_t limite = 10'000) {
    return AttendreCondition(attente.get(), predicat, limite);
  }

  // Subscribes `cote` before the start, so that even the first channel is heard. The server is
  // returned even when the start failed; the failure is then recorded but the test goes on.
  std::unique_ptr<TServeurEssai> Demarrer(TOptionsServeurEssai options) {
    auto serveur = std::make_unique<TServeurEssai>(std::move(options), attente.get());
    serveur->Connecteur()->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(cote.get()),
                                                           false);
    QString erreur;
    // EXPECT and not ASSERT: a fatal assertion returns void, which a function returning a server
    // cannot do.
    EXPECT_EQ(serveur->Demarrer(erreur), 0) << erreur.toStdString();
    return serveur;
  }
  // Every message received is sent back, prefixed.
  void Repondre(TServeurEssai& serveur, const QByteArray& prefixe) {
    // The prefix is copied but the server is held by reference, and the hook stays in `cote` after
    // the server is gone. No message may reach `cote` then unless the hook has been replaced.
    cote->surReception = [&serveur, prefixe](TCanal canal, const QByteArray& m) {
      serveur.Envoyer(canal, prefixe + m);
    };
  }

  // A client end point of the project on the server by the transport.
  IPtr<IPointDAttacheCanauxCommunication> PointClient(const TServeurEssai& serveur, Transport transport,
                                                      bool message = false) {
    // `message` has no effect on TCP; for the two other transports it asks for whole messages
    // instead of a stream.
    switch (transport) {
      case Transport::Tcp: {
        plateforme::AdresseSocket adresse;
        EXPECT_TRUE(plateforme::TexteEnAdresseSocket("127.0.0.1", plateforme::kFamilleIPv4, adresse));
        // The text held an address alone. The port comes from the started server, because the
        // options ask for port 0 and the system picks one.
        adresse.DefinirPort(serveur.Port());
        return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientSocket>(adresse));
      }
      case Transport::Tube:
        return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientTubeNomme>(
            serveur.Options().tube, kAccesLectureEcritureTube, message ? kLectureMessageTube : 0));
      // Leaves the switch for the code below, which serves the local socket.
      case Transport::Socket: break;
    }
    // Yields a connected descriptor, negative on failure, which the test end point receives as its
    // one connection.
    const int s = plateforme::ConnecterTube(serveur.Socket(), message);
    EXPECT_GE(s, 0) << errno;
    return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheEssai>(std::vector<int>{s}, message));
  }

  // Port 0 asks the system for a free port, so runs do not collide. For Socket neither member is
  // set, and the server makes a socket of its own in a private folder.
  static TOptionsServeurEssai Options(Transport transport) {
    TOptionsServeurEssai o;
    if (transport == Transport::Tcp) o.port = 0;
    if (transport == Transport::Tube) o.tube = u"\\\\.\\pipe\\Orvane\\Essai\\ServeurEssai"_qs;
    return o;
  }

  // Declared first, so destroyed last: the server's private folder lies under this temporary root.
  TRacinesTemporaires racines;
  IPtr<TAttenteApplicationSansFenetre> attente{Creer<TAttenteApplicationSansFenetre>()};
  // The server's own subscriber.
  IPtr<TAbonneClient> cote{Creer<TAbonneClient>()};
};

class ServeurEssaiTransportsTest : public ServeurEssaiTest, public testing::WithParamInterface<Transport> {};

TEST_P(ServeurEssaiTransportsTest, FramesFlowBothWaysAndAreLogged) {
  auto serveur = Demarrer(Options(GetParam()));
  Repondre(*serveur, "re:");
  Client client(PointClient(*serveur, GetParam()).get(), attente.get(), true);
  // Both ends are awaited, as they learn of the connection separately: the client needs its
  // channel to send, and Canaux()[0] is read below.
  ASSERT_TRUE(AttendreQue([&] { return !client.abonne->ouverts.empty() && serveur->Canaux().size() == 1; }));
  const QByteArray gros(40000, 'g');
  for (const QByteArray& m : {QByteArray("un"), gros, QByteArray("trois")}) client.Envoyer(m);
  // A reply follows the receipt of its message, so three replies also mean that the server has
  // received all three messages.
  ASSERT_TRUE(AttendreQue([&] { return client.abonne->recus.size() == 3; }));
  EXPECT_EQ(client.abonne->recus, (std::vector<QByteArray>{"re:un", "re:" + gros, "re:trois"}));
  const auto& entrees = serveur->Journal().Entrees();
  // Three and not six: the journal holds the frames received, not the replies sent.
  ASSERT_EQ(entrees.size(), 3u);
  EXPECT_EQ(entrees[1].genre, u"trame"_qs);
  EXPECT_EQ(entrees[1].taille, 40000u);
  EXPECT_EQ(entrees[1].canal, serveur->Canaux()[0]);
  // The server's subscribers heard the channel and the messages whole.
  EXPECT_EQ(cote->ouverts, serveur->Canaux());
  EXPECT_EQ(cote->recus, (std::vector<QByteArray>{"un", gros, "trois"}));

  // The client leaves: its channel goes, the server stays.
  client.service->SetActif(false);
  ASSERT_TRUE(AttendreQue([&] { return serveur->Canaux().empty(); }));
  EXPECT_EQ(cote->fermetures, 1);
  EXPECT_TRUE(serveur->Erreurs().isEmpty()) << serveur->Erreurs().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Transports, ServeurEssaiTransportsTest, testing::Values(Transport::Socket, Transport::Tcp, Transport::Tube),
    [](const testing::TestParamInfo<Transport>& info) {
      // Becomes the end of the test's name, as in FramesFlowBothWaysAndAreLogged/Tcp; gtest wants
      // such suffixes unique and free of punctuation.
      return std::string(info.param == Transport::Socket ? "Socket" : info.param == Transport::Tcp ? "Tcp" : "Tube");
    });

// Sends the same four messages under each fault or delay. One of them is empty, which shows that a
// frame without a body still arrives as a message and is not merged with its neighbours.
TEST_F(ServeurEssaiTest, CutCoalescedAndDelayedFramesReachTheClientWholeAndInOrder) {
  struct Cas {
    const char* nom;
    // Without a value, no fault is scripted and the delay acts alone.
    std::optional<TypeDefautServeurEssai> defaut;
    int64_t retard;
  };
  for (const Cas& c : {Cas{"trames-coupees", TypeDefautServeurEssai::TramesCoupees, 0},
                       Cas{"trames-groupees", TypeDefautServeurEssai::TramesGroupees, 0},
                       Cas{"trames-groupees et retard", TypeDefautServeurEssai::TramesGroupees, 150},
                       Cas{"retard", std::nullopt, 150}}) {
    SCOPED_TRACE(c.nom);
    TOptionsServeurEssai o = Options(Transport::Tcp);
    if (c.defaut) o.defauts.Ajouter(*c.defaut);
    o.retardMillisecondes = c.retard;
    auto serveur = Demarrer(o);
    Client client(PointClient(*serveur, Transport::Tcp).get(), attente.get(), true);
    ASSERT_TRUE(AttendreQue([&] { return serveur->Canaux().size() == 1; }));
    const TCanal canal = serveur->Canaux()[0];
    const TypeInstantCompteur debut = CompteurCourant();
    // `cote` outlives each case, so the numbers of the previous one must go before the size is
    // compared with 3. The client's own records are new in each case.
    cote->envois.clear();
    int32_t id = 0;
    // ++id runs through 1, 2, 3, 4 and the second message is sent with 0 instead of 2. The numbers
    // passed are thus 1, 0, 3, 4, and three reports are expected: 1, 3, 4.
    for (const QByteArray& m : {QByteArray("premier"), QByteArray(), QByteArray(300, 'x'), QByteArray("dernier")})
      serveur->Envoyer(canal, m, ++id == 2 ? 0 : id);
    // Reception by the client and the reports on the server's side come independently, so both are
    // awaited.
    ASSERT_TRUE(AttendreQue([&] { return client.abonne->recus.size() == 4 && cote->envois.size() == 3; }));
    // Each number once its message is out, in order; none for number 0.
    EXPECT_EQ(cote->envois, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(client.abonne->recus,
              (std::vector<QByteArray>{"premier", QByteArray(), QByteArray(300, 'x'), "dernier"}));
    // The clock started before the first send, so a delay of 150 must show in full. Without a
    // delay the check holds trivially.
    EXPECT_GE(CompteurCourant() - debut, c.retard);
    EXPECT_TRUE(client.abonne->erreurs.isEmpty());
  }
}

TEST_F(ServeurEssaiTest, ABadHeaderMakesTheClientCloseWithItsText) {
  TOptionsServeurEssai o = Options(Transport::Socket);
  o.defauts.Ajouter(TypeDefautServeurEssai::EnteteIncorrecte);
  auto serveur = Demarrer(o);
  Client client(PointClient(*serveur, Transport::Socket).get(), attente.get(), true);
  ASSERT_TRUE(AttendreQue([&] { return serveur->Canaux().size() == 1; }));
  serveur->Envoyer(serveur->Canaux()[0], "bonjour");
  // The client closes on its own; the server then has to notice the loss and drop its channel.
  ASSERT_TRUE(AttendreQue([&] { return client.abonne->fermetures == 1 && serveur->Canaux().empty(); }));
  // Comparing whole lists also checks that the error was reported once.
  EXPECT_EQ(client.abonne->erreurs, QStringList{SEnteteMessageIncorrect.Charger()});
  EXPECT_TRUE(client.abonne->recus.empty());
}

// The opposite direction of the previous test. A raw socket is used because a client's service
// would write a correct header.
TEST_F(ServeurEssaiTest, TheServerClosesAChannelThatSendsABadHeader) {
  auto serveur = Demarrer(Options(Transport::Socket));
  const int s = plateforme::ConnecterTube(serveur->Socket(), false);
  ASSERT_GE(s, 0);
  ASSERT_TRUE(AttendreQue([&] { return serveur->Canaux().size() == 1; }));
  QByteArray trame = "fin";
  EncapsulerMessage(trame);
  // EncapsulerMessage works in place and puts the header in front, so byte 0 belongs to the
  // header. The length, at offset 8, is left as it was.
  trame[0] = 0x50;
  // With MSG_NOSIGNAL, a peer that has closed gives an error instead of a SIGPIPE that would end
  // the test process.
  ASSERT_EQ(::send(s, trame.constData(), static_cast<size_t>(trame.size()), MSG_NOSIGNAL), trame.size());
  ASSERT_TRUE(AttendreQue([&] { return serveur->Canaux().empty(); }));
  EXPECT_EQ(serveur->Erreurs(), QStringList{SEnteteMessageIncorrect.Charger()});
  EXPECT_TRUE(serveur->Journal().Entrees().empty());
  // The end of stream follows once the server's thread has closed the socket.
  char octet = 0;
  ssize_t lu = -1;
  // MSG_DONTWAIT keeps the predicate from blocking the loop. EAGAIN means nothing yet and the wait
  // goes on; 0 is the end of stream; any other error ends the wait with `lu` at -1, so the next
  // check fails.
  EXPECT_TRUE(AttendreQue([&] { return (lu = ::recv(s, &octet, 1, MSG_DONTWAIT)) >= 0 || errno != EAGAIN; }));
  EXPECT_EQ(lu, 0);
  ::close(s);
}

// On a server that offers logins, a frame announced before the login past
// the login's own bound closes the channel as soon as its header is read,
// the rest never sent; one within it, or on a server without logins, comes
// whole.
TEST_F(ServeurEssaiTest, BeforeTheLoginAFrameIsBoundedByTheLoginsOwnBound) {
  const struct {
    const char* nom;
    bool login;
    // The length written in the header; for a refused frame it is far from what is sent or one
    // byte past the bound.
    uint32_t annonce;
    bool acceptee;
  } cas[] = {
      {"within the bound", true, kTailleMaxAvantLoginEssai, true},
      {"one byte past it", true, kTailleMaxAvantLoginEssai + 1, false},
      {"a 200 MiB envelope", true, uint32_t{200} << 20, false},
      {"no login offered", false, kTailleMaxAvantLoginEssai + 1, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The subscriber is shared by all cases, and the emptiness of `recus` is tested below.
    cote->recus.clear();
    TOptionsServeurEssai o = Options(Transport::Socket);
    if (c.login) o.scenario.services = QStringList{u"authentification"_qs};
    auto serveur = Demarrer(o);
    const int s = plateforme::ConnecterTube(serveur->Socket(), false);
    ASSERT_GE(s, 0);
    ASSERT_TRUE(AttendreQue([&] { return serveur->Canaux().size() == 1; }));
    // An accepted frame gets its whole body. A refused one starts empty, so that encapsulating it
    // yields a bare header.
    QByteArray trame = c.acceptee ? QByteArray(static_cast<qsizetype>(c.annonce), 'x') : QByteArray();
    EncapsulerMessage(trame);
    // The header's length field is a 64-bit little-endian integer at offset 8, holding the length
    // times kMultiplicateurLongueurMessage. Widening before the product keeps 200 MiB from
    // overflowing 32 bits.
    qToLittleEndian<qint64>(int64_t{c.annonce} * kMultiplicateurLongueurMessage, trame.data() + 8);
    // Some body follows the header, but for the 200 MiB case just 4096 bytes: a closure can then
    // come from the announced length alone.
    if (!c.acceptee) trame += QByteArray(4096, 'x');
    // Sending from a thread of its own leaves the main thread free to run the loop while a large
    // frame fills the socket's buffer. `s` and `trame` are held by reference and must outlive the
    // join.
    std::thread envoi([&] {
      for (qsizetype envoyes = 0; envoyes < trame.size();) {
        const ssize_t n =
            ::send(s, trame.constData() + envoyes, static_cast<size_t>(trame.size() - envoyes), MSG_NOSIGNAL);
        // The socket does not block: a full buffer waits for the server's reads.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        // A server that has closed the channel makes send fail; for refused frames this is an
        // expected end, so it is not reported.
        if (n <= 0) break;
        envoyes += n;
      }
    });
    // EXPECT alone may be used up to the join: an ASSERT would return and destroy a joinable
    // std::thread, which calls std::terminate.
    if (c.acceptee) {
      EXPECT_TRUE(AttendreQue([&] { return !cote->recus.empty(); }));
      EXPECT_EQ(cote->recus.size(), 1u);
      if (!cote->recus.empty()) {
        EXPECT_EQ(cote->recus.front().size(), c.annonce);
      }
      EXPECT_EQ(serveur->Canaux().size(), 1u);
    } else {
      EXPECT_TRUE(AttendreQue([&] { return serveur->Canaux().empty(); }));
      EXPECT_EQ(serveur->Erreurs(), QStringList{SEnteteMessageIncorrect.Charger()});
      EXPECT_TRUE(cote->recus.empty());
    }
    ::shutdown(s, SHUT_RDWR);
    // The shutdown before it makes a send still retrying fail, so the thread leaves its loop. The
    // descriptor is closed after the join, lest its number be reused while the thread still writes
    // to it.
    envoi.join();
    ::close(s);
  }
}

TEST_F(ServeurEssaiTest, AConnectionClosedAtAcceptIsHeardOfByTheClientOnly) {
  TOptionsServeurEssai o = Options(Transport::Tcp);
  o.defauts.Ajouter(TypeDefautServeurEssai::FermetureAcceptation);
  auto serveur = Demarrer(o);
  Client client(PointClient(*serveur, Transport::Tcp).get(), attente.get(), true);
  ASSERT_TRUE(AttendreQue([&] { return client.abonne->fermetures == 1; }));
  // The count tells a connection accepted and then closed from one that was refused outright; no
  // channel was made of it.
  EXPECT_EQ(serveur->NbAcceptees(), 1);
  EXPECT_TRUE(serveur->Canaux().empty());
  EXPECT_TRUE(client.abonne->recus.empty());
}

TEST_F(ServeurEssaiTest, ProtocolThreeCarriesWholeMessagesOverSequencedPackets) {
  TOptionsServeurEssai o = Options(Transport::Socket);
  o.protocole = kProtocoleMessagesEssai;
  auto serveur = Demarrer(o);
  // Not Repondre, as the mark goes at the end here: it shows that the last byte of each message
  // came through too.
  cote->surReception = [&](TCanal canal, const QByteArray& m) { serveur->Envoyer(canal, m + "!"); };
  Client client(PointClient(*serveur, Transport::Socket, true).get(), attente.get(), true);
  ASSERT_TRUE(AttendreQue([&] { return !client.abonne->ouverts.empty(); }));
  const QByteArray gros(40000, 'm');
  client.Envoyer(gros);
  client.Envoyer("petit");
  ASSERT_TRUE(AttendreQue([&] { return client.abonne->recus.size() == 2; }));
  EXPECT_EQ(client.abonne->recus, (std::vector<QByteArray>{gros + "!", "petit!"}));
  ASSERT_EQ(serveur->Journal().Entrees().size(), 2u);
  EXPECT_EQ(serveur->Journal().Entrees()[0].genre, u"message"_qs);
  EXPECT_EQ(serveur->Journal().Entrees()[0].taille, 40000u);
  // A stream client is not served by a message listener.
  EXPECT_LT(plateforme::ConnecterTube(serveur->Socket(), false), 0);
  // connect gives EPROTOTYPE when the two socket types differ, here a stream against sequenced
  // packets. A missing socket would give ENOENT instead.
  EXPECT_EQ(errno, EPROTOTYPE);
}

TEST_F(ServeurEssaiTest, TheConnectorClosesChannelsAndLoopsParametersBack) {
  auto serveur = Demarrer(Options(Transport::Socket));
  // Holds a reference of its own, so the connector can still be called once the server is
  // destroyed below.
  IPtr<IConnecteurServiceCommunication> connecteur = serveur->Connecteur();
  EXPECT_TRUE(connecteur->EstActif());
  EXPECT_EQ(connecteur->GetNumeroProtocole(), kProtocoleServeursDonnees);
  Client client(PointClient(*serveur, Transport::Socket).get(), attente.get(), true);
  ASSERT_TRUE(AttendreQue([&] { return cote->ouverts.size() == 1; }));
  // Copied by value, as it is used again after the channel has closed.
  const TCanal canal = cote->ouverts[0];
  // It crosses the channel's thread, as a looped-back message does: its
  // count is atomic, as the intermediaries' own parameters' is.
  const IPtr<IInterface> parametre(static_cast<IPrmDiffusionServiceCommunication*>(
      new TPrmDiffusionServiceCommunication(TGUID{}, TGUID{}, 0, 0, QByteArray())));
  // On an open channel the parameter comes back later, through the loop, hence the wait.
  connecteur->DemanderDiffusionParametre(canal, parametre.get());
  ASSERT_TRUE(AttendreQue([&] { return cote->diffusions == 1; }));
  // The text given becomes the error that the server's subscriber hears; both ends must then see
  // the closure.
  connecteur->DemanderFermetureCanal(canal, u"Fin de l'essai."_qs);
  ASSERT_TRUE(AttendreQue([&] { return cote->fermetures == 1 && client.abonne->fermetures == 1; }));
  EXPECT_EQ(cote->erreurs, QStringList{u"Fin de l'essai."_qs});
  // An unknown channel: the parameter comes back at once.
  connecteur->DemanderDiffusionParametre(canal, parametre.get());
  // No wait here: the channel closed above is unknown by now, so the count goes from 1 to 2 during
  // the call itself.
  EXPECT_EQ(cote->diffusions, 2);
  EXPECT_THROW(connecteur->SetPointDAttache(nullptr), Exception);
  connecteur->Activer(false);
  EXPECT_FALSE(connecteur->EstActif());
  // The server goes while the connector is still held; a later send must throw instead of reaching
  // it.
  serveur.reset();
  QByteArray octets = "apres";
  EXPECT_THROW(connecteur->DemanderEnvoiDonnees(canal, octets, 0), Exception);
}

TEST_F(ServeurEssaiTest, ThePrivateFolderAndSocketAreOwnAndGoWithTheStop) {
  auto serveur = Demarrer(Options(Transport::Socket));
  const QByteArray chemin = serveur->Socket();
  const QByteArray dossier = chemin.left(chemin.lastIndexOf('/'));
  EXPECT_TRUE(dossier.startsWith(QFile::encodeName(racines.Racine() + u"/tmp/serveur_essai-"_qs)));
  EXPECT_EQ(serveur->LignePret(), u"PRET socket="_qs + QFile::decodeName(chemin));
  struct stat s {};
  ASSERT_EQ(::stat(dossier.constData(), &s), 0);
  // The mask 07777 takes in the setuid, setgid and sticky bits, so the mode must be exactly 0700:
  // nobody but the owner can enter the folder.
  EXPECT_EQ(s.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat(chemin.constData(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  // Stopped by hand, so that the removal can be checked while the server object still exists.
  serveur->Arreter();
  EXPECT_NE(::stat(chemin.constData(), &s), 0);
  // A folder can be removed once it is empty, so the socket has to be deleted before it.
  EXPECT_NE(::stat(dossier.constData(), &s), 0);
}

TEST_F(ServeurEssaiTest, TheReadyLineGivesThePortChosen) {
  auto serveur = Demarrer(Options(Transport::Tcp));
  // The options asked for port 0; the ready line is useful to a caller if it carries the port
  // really assigned.
  ASSERT_NE(serveur->Port(), 0);
  EXPECT_TRUE(serveur->LignePret().endsWith(u" port="_qs + QString::number(serveur->Port())));
}

TEST_F(ServeurEssaiTest, AServerThatCannotListenSaysWhy) {
  // A port taken, a folder that does not exist.
  auto premier = Demarrer(Options(Transport::Tcp));
  TOptionsServeurEssai o = Options(Transport::Tcp);
  // `premier` must stay alive through this part, as it is what holds the port.
  o.port = premier->Port();
  // Built directly, because the fixture's Demarrer expects a successful start.
  TServeurEssai second(o, attente.get());
  QString erreur;
  // Demarrer returns 0 or an errno value and puts the sentence for the user in `erreur`, which the
  // three failures here overwrite in turn.
  EXPECT_EQ(second.Demarrer(erreur), EADDRINUSE);
  EXPECT_TRUE(erreur.startsWith(u"Impossible d'écouter sur 127.0.0.1:%1 : "_qs.arg(*o.port))) << erreur.toStdString();
  EXPECT_FALSE(second.EstDemarre());

  // A path that holds anything but a socket is never replaced.
  TOptionsServeurEssai fichier;
  fichier.socket = racines.Racine() + u"/fichier"_qs;
  {
    // The block closes the file, so its bytes are on disk before the server looks at the path.
    QFile f(fichier.socket);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garde");
  }
  TServeurEssai surFichier(fichier, attente.get());
  EXPECT_EQ(surFichier.Demarrer(erreur), EEXIST);
  EXPECT_TRUE(erreur.endsWith(u"le chemin existe et n'est pas un socket."_qs)) << erreur.toStdString();
  // Read again to show that the failed start neither emptied nor replaced the file.
  QFile garde(fichier.socket);
  ASSERT_TRUE(garde.open(QIODevice::ReadOnly));
  EXPECT_EQ(garde.readAll(), QByteArray("garde"));

  TOptionsServeurEssai absent;
  // The parent folder is missing and is not created for the caller, hence ENOENT.
  absent.socket = racines.Racine() + u"/absent/serveur.sock"_qs;
  TServeurEssai troisieme(absent, attente.get());
  EXPECT_EQ(troisieme.Demarrer(erreur), ENOENT);
  EXPECT_TRUE(erreur.startsWith(u"Impossible d'écouter sur « "_qs)) << erreur.toStdString();
}

TEST_F(ServeurEssaiTest, TheJournalFileHoldsOneLinePerFrameWithoutItsBody) {
  TOptionsServeurEssai o = Options(Transport::Socket);
  o.fichierJournal = racines.Racine() + u"/journal.jsonl"_qs;
  auto serveur = Demarrer(o);
  Client client(PointClient(*serveur, Transport::Socket).get(), attente.get(), true);
  ASSERT_TRUE(AttendreQue([&] { return !client.abonne->ouverts.empty(); }));
  client.Envoyer("secret-ne-pas-noter");
  // The file is read while the server still runs, so its line must be written out, not left in a
  // buffer, by the time the entry shows.
  ASSERT_TRUE(AttendreQue([&] { return serveur->Journal().Entrees().size() == 1; }));
  QFile f(o.fichierJournal);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray contenu = f.readAll();
  EXPECT_FALSE(contenu.contains("secret"));
  ASSERT_TRUE(contenu.endsWith('\n'));
  // This also checks that there is a single line: a second object after the first would make the
  // parse fail and leave `ligne` empty.
  const QJsonObject ligne = QJsonDocument::fromJson(contenu.trimmed()).object();
  EXPECT_EQ(ligne.value(u"genre"_qs).toString(), u"trame"_qs);
  // "secret-ne-pas-noter" has 19 characters: the size noted is the body's, without the header.
  EXPECT_EQ(ligne.value(u"taille"_qs).toInt(), 19);
  // Compared with an empty set of flags: neither the group nor others may read the journal.
  EXPECT_EQ(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

TEST_F(ServeurEssaiTest, FixedGuidsFollowEachOtherAndInactivityIsSeen) {
  TOptionsServeurEssai o = Options(Transport::Socket);
  o.guidFixes = true;
  o.delaiInactivite = 100;
  auto serveur = Demarrer(o);
  // With fixed GUIDs the last group is a counter that starts at 1, so values are predictable from
  // one run to the next.
  EXPECT_EQ(serveur->NouveauGuid().ToString(), u"{00000000-0000-4000-8000-000000000001}"_qs);
  EXPECT_EQ(serveur->NouveauGuid().ToString(), u"{00000000-0000-4000-8000-000000000002}"_qs);
  // Has to run within 100 ms of the start. No client connects in this test, so the delay then
  // simply runs out.
  EXPECT_FALSE(serveur->EstInactif());
  EXPECT_TRUE(AttendreQue([&] { return serveur->EstInactif(); }));

  // Without fixed GUIDs two successive values must differ; this server gives them without being
  // started.
  TServeurEssai aleatoire(Options(Transport::Socket), attente.get());
  EXPECT_NE(aleatoire.NouveauGuid(), aleatoire.NouveauGuid());
}

}  // namespace
}  // namespace orvane::test
