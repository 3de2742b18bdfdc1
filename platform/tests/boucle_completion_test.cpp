#include "platform/reseau/boucle_completion.h"

#include "testing/paire_sockets_essai.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace orvane::plateforme {
namespace {

// Both ends belong to the test.
struct Paire : test::PaireSockets {
  using PaireSockets::PaireSockets;
  ~Paire() { FermerLocal(); }
};

class BoucleCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(boucle.Ouvrir()); }

  // The next packet within a generous bound.
  TypePaquetCompletion Paquet() {
    TypePaquetCompletion paquet;
    EXPECT_TRUE(boucle.AttendrePaquet(10000, paquet)) << errno;
    return paquet;
  }
  void AucunPaquet() {
    TypePaquetCompletion paquet;
    EXPECT_FALSE(boucle.AttendrePaquet(0, paquet));
    EXPECT_EQ(errno, kCodeDelaiEcoule);
  }

  TypeBoucleCompletion boucle;
};

TEST_F(BoucleCompletionTest, ReadFinishesAtOnceWhenDataWaitsAndLaterByPacketOtherwise) {
  Paire p(SOCK_STREAM);
  ASSERT_TRUE(boucle.Associer(p.local));
  TypeBlocOverlapped bloc;
  QByteArray tampon(64, '\0');
  uint32_t octets = 99;

  // Nothing there: pending, and no packet yet.
  EXPECT_FALSE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets));
  EXPECT_EQ(errno, kCodeOperationEnCours);
  AucunPaquet();
  ASSERT_EQ(::write(p.pair, "abc", 3), 3);
  const TypePaquetCompletion paquet = Paquet();
  EXPECT_EQ(paquet.cle, &bloc);
  EXPECT_EQ(paquet.code, 0);
  EXPECT_EQ(paquet.octets, 3u);
  EXPECT_EQ(tampon.left(3), "abc");

  // Data already there: done at the start, and its packet follows all the same.
  ASSERT_EQ(::write(p.pair, "defg", 4), 4);
  EXPECT_TRUE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets));
  EXPECT_EQ(octets, 4u);
  EXPECT_EQ(tampon.left(4), "defg");
  const TypePaquetCompletion immediat = Paquet();
  EXPECT_EQ(immediat.cle, &bloc);
  EXPECT_EQ(immediat.octets, 4u);
  AucunPaquet();

  // The peer's end: done with 0 bytes, pending or at once.
  EXPECT_FALSE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets));
  p.FermerPair();
  const TypePaquetCompletion fin = Paquet();
  EXPECT_EQ(fin.code, 0);
  EXPECT_EQ(fin.octets, 0u);
  EXPECT_TRUE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets));
  EXPECT_EQ(octets, 0u);
  EXPECT_EQ(Paquet().octets, 0u);
}

TEST_F(BoucleCompletionTest, MessageSocketReadsEachMessageWholeWhateverTheBuffer) {
  Paire p(SOCK_SEQPACKET);
  ASSERT_TRUE(boucle.Associer(p.local));
  const std::vector<int> tailles = {1, 16384, 40000, 5};
  for (int taille : tailles) {
    const QByteArray message(taille, static_cast<char>('a' + taille % 26));
    ASSERT_EQ(::send(p.pair, message.constData(), message.size(), 0), taille);
  }
  TypeBlocOverlapped bloc;
  for (int taille : tailles) {
    SCOPED_TRACE(taille);
    QByteArray tampon(16384, '\0');
    uint32_t octets = 0;
    ASSERT_TRUE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets));
    ASSERT_EQ(octets, static_cast<uint32_t>(taille));
    ASSERT_EQ(Paquet().octets, octets);
    EXPECT_GE(tampon.size(), taille);
    EXPECT_EQ(tampon.left(taille), QByteArray(taille, static_cast<char>('a' + taille % 26)));
  }
}

// A read from a position of the buffer puts its bytes there, counts only
// them and leaves those before it as they were: at once, pending, and on a
// message socket, whose buffer grows past the position to the message's size.
TEST_F(BoucleCompletionTest, AReadFromAPositionLeavesTheBytesBeforeIt) {
  for (const int type : {SOCK_STREAM, SOCK_SEQPACKET}) {
    SCOPED_TRACE(type);
    Paire p(type);
    ASSERT_TRUE(boucle.Associer(p.local));
    TypeBlocOverlapped bloc;
    QByteArray tampon = QByteArray("gardés") + QByteArray(4, '\0');
    const qsizetype debut = tampon.size() - 4;
    uint32_t octets = 99;
    ASSERT_EQ(::send(p.pair, "abc", 3, 0), 3);
    ASSERT_TRUE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets, debut));
    EXPECT_EQ(octets, 3u);
    EXPECT_EQ(Paquet().octets, 3u);
    EXPECT_EQ(tampon.left(debut + 3), QByteArray("gardésabc"));

    EXPECT_FALSE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets, debut + 3));
    const QByteArray suite = type == SOCK_STREAM ? QByteArray("z") : QByteArray(5000, 'm');
    ASSERT_EQ(::send(p.pair, suite.constData(), suite.size(), 0), suite.size());
    EXPECT_EQ(Paquet().octets, static_cast<uint32_t>(suite.size()));
    EXPECT_EQ(tampon.left(debut + 3 + suite.size()), QByteArray("gardésabc") + suite);
    if (type == SOCK_SEQPACKET) {
      EXPECT_EQ(tampon.size(), debut + 3 + suite.size());
    }
  }
}

TEST_F(BoucleCompletionTest, LargeWritesGoOutWholeAndInTheOrderStarted) {
  Paire p(SOCK_STREAM);
  ASSERT_TRUE(boucle.Associer(p.local));
  // Three writes larger than the socket's buffer, each of its own byte.
  std::vector<QByteArray> messages;
  for (char c : {'x', 'y', 'z'}) messages.emplace_back(3 << 20, c);
  std::vector<TypeBlocOverlapped> blocs(3);
  for (size_t i = 0; i < messages.size(); ++i) {
    uint32_t octets = 0;
    EXPECT_FALSE(boucle.DemarrerEcriture(p.local, &blocs[i], messages[i].constData(), messages[i].size(), octets));
    EXPECT_EQ(errno, kCodeOperationEnCours);
  }
  // The peer starts reading once all three wait.
  const int64_t total = 3 * (3 << 20);
  QByteArray recu;
  std::thread lecteur([&] {
    char tampon[65536];
    while (recu.size() < total) {
      const ssize_t n = ::read(p.pair, tampon, sizeof tampon);
      if (n <= 0) break;
      recu.append(tampon, n);
    }
  });
  std::vector<TypeBlocOverlapped*> ordre;
  for (int i = 0; i < 3; ++i) {
    const TypePaquetCompletion paquet = Paquet();
    EXPECT_EQ(paquet.code, 0);
    EXPECT_EQ(paquet.octets, static_cast<uint32_t>(3 << 20));
    ordre.push_back(paquet.cle);
  }
  // The end of the stream follows what was sent: a write that the loop left
  // unfinished ends the reader short instead of leaving it waiting.
  ::shutdown(p.local, SHUT_WR);
  lecteur.join();
  EXPECT_EQ(ordre, (std::vector<TypeBlocOverlapped*>{&blocs[0], &blocs[1], &blocs[2]}));
  ASSERT_EQ(recu.size(), total) << "writes left unfinished by the loop";
  EXPECT_EQ(recu, messages[0] + messages[1] + messages[2]);
}

TEST_F(BoucleCompletionTest, WriteToAGonePeerFailsWithEpipeAndNoSignal) {
  Paire p(SOCK_STREAM);
  ASSERT_TRUE(boucle.Associer(p.local));
  p.FermerPair();
  TypeBlocOverlapped bloc;
  uint32_t octets = 0;
  EXPECT_FALSE(boucle.DemarrerEcriture(p.local, &bloc, "abc", 3, octets));
  EXPECT_EQ(errno, EPIPE);
  AucunPaquet();
}

TEST_F(BoucleCompletionTest, CancellingGivesEveryPendingOperationACancelledPacket) {
  Paire p(SOCK_STREAM);
  ASSERT_TRUE(boucle.Associer(p.local));
  TypeBlocOverlapped lecture;
  QByteArray tampon(16, '\0');
  uint32_t octets = 0;
  EXPECT_FALSE(boucle.DemarrerLecture(p.local, &lecture, tampon, octets));
  // A write that the unread peer cannot take whole.
  const QByteArray gros(8 << 20, 'g');
  TypeBlocOverlapped ecriture;
  EXPECT_FALSE(boucle.DemarrerEcriture(p.local, &ecriture, gros.constData(), gros.size(), octets));
  ASSERT_EQ(errno, kCodeOperationEnCours);

  ASSERT_TRUE(boucle.AnnulerOperations(p.local));
  const TypePaquetCompletion premier = Paquet();
  const TypePaquetCompletion second = Paquet();
  EXPECT_EQ(premier.cle, &lecture);
  EXPECT_EQ(premier.code, kCodeOperationAnnulee);
  EXPECT_EQ(second.cle, &ecriture);
  EXPECT_EQ(second.code, kCodeOperationAnnulee);
  EXPECT_GT(second.octets, 0u);
  EXPECT_LT(second.octets, static_cast<uint32_t>(gros.size()));
  AucunPaquet();

  const int ferme = ::dup(p.local);
  ::close(ferme);
  EXPECT_FALSE(boucle.AnnulerOperations(ferme));
  EXPECT_EQ(errno, EBADF);
}

TEST_F(BoucleCompletionTest, PostsFromAnotherThreadWakeAWaitWithoutLimit) {
  TypeBlocOverlapped commande;
  std::thread posteur([&] {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(boucle.Poster(&commande, i));
  });
  for (uint32_t i = 0; i < 3; ++i) {
    TypePaquetCompletion paquet;
    ASSERT_TRUE(boucle.AttendrePaquet(-1, paquet));
    EXPECT_EQ(paquet.cle, &commande);
    EXPECT_EQ(paquet.code, 0);
    EXPECT_EQ(paquet.octets, i);
  }
  posteur.join();
  TypePaquetCompletion paquet;
  EXPECT_FALSE(boucle.AttendrePaquet(20, paquet));
  EXPECT_EQ(errno, kCodeDelaiEcoule);
}

// The watch of the descriptors entrusted to another thread: their readiness
// shows on DescripteurCanaux, and whoever takes the watch back, the other
// thread or the owner's next wait, hands out what they allowed meanwhile.
TEST_F(BoucleCompletionTest, EntrustedDescriptorsShowOnTheirOwnDescriptorUntilTakenBack) {
  Paire p(SOCK_STREAM);
  ASSERT_TRUE(boucle.Associer(p.local));
  TypeBlocOverlapped lecture;
  QByteArray tampon(64, '\0');
  uint32_t octets = 0;
  const auto lirePlusTard = [&] {
    EXPECT_FALSE(boucle.DemarrerLecture(p.local, &lecture, tampon, octets));
    EXPECT_EQ(errno, kCodeOperationEnCours);
  };
  const auto pret = [&](int delai) {
    pollfd veille{boucle.DescripteurCanaux(), POLLIN, 0};
    return ::poll(&veille, 1, delai) == 1;
  };

  // Taken back by the thread that took it over.
  lirePlusTard();
  ASSERT_TRUE(boucle.ConfierCanaux());
  EXPECT_TRUE(boucle.CanauxConfies());
  EXPECT_TRUE(boucle.ConfierCanaux());
  EXPECT_FALSE(pret(0));
  ASSERT_EQ(::write(p.pair, "abc", 3), 3);
  EXPECT_TRUE(pret(10000));
  boucle.ReprendreCanaux();
  EXPECT_FALSE(boucle.CanauxConfies());
  TypePaquetCompletion paquet;
  ASSERT_TRUE(boucle.PrendrePaquetPret(paquet));
  EXPECT_EQ(paquet.cle, &lecture);
  EXPECT_EQ(paquet.octets, 3u);
  EXPECT_EQ(tampon.left(3), "abc");
  EXPECT_FALSE(boucle.PrendrePaquetPret(paquet));

  // Back with the owner: its wait sees the next bytes.
  lirePlusTard();
  ASSERT_EQ(::write(p.pair, "de", 2), 2);
  EXPECT_EQ(Paquet().cle, &lecture);
  AucunPaquet();

  // Taken back by the owner's wait, woken by a post: the post, then the read.
  lirePlusTard();
  ASSERT_TRUE(boucle.ConfierCanaux());
  ASSERT_EQ(::write(p.pair, "f", 1), 1);
  EXPECT_TRUE(pret(10000));
  TypeBlocOverlapped commande;
  ASSERT_TRUE(boucle.Poster(&commande));
  EXPECT_EQ(Paquet().cle, &commande);
  EXPECT_FALSE(boucle.CanauxConfies());
  const TypePaquetCompletion lu = Paquet();
  EXPECT_EQ(lu.cle, &lecture);
  EXPECT_EQ(lu.octets, 1u);
  AucunPaquet();

  // Refused while a write waits for room: its progress stays the owner's.
  TypeBlocOverlapped ecriture;
  const QByteArray gros(8 << 20, 'g');
  EXPECT_FALSE(boucle.DemarrerEcriture(p.local, &ecriture, gros.constData(), gros.size(), octets));
  EXPECT_FALSE(boucle.ConfierCanaux());
  EXPECT_FALSE(boucle.CanauxConfies());
  EXPECT_TRUE(boucle.AnnulerOperations(p.local));
}

TEST_F(BoucleCompletionTest, RefusalsAreReportedAsErrno) {
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  EXPECT_FALSE(boucle.Associer(tube[0]));
  EXPECT_EQ(errno, ENOTSOCK);
  ::close(tube[0]);
  ::close(tube[1]);

  Paire p(SOCK_STREAM);
  TypeBlocOverlapped bloc;
  QByteArray tampon(16, '\0');
  uint32_t octets = 0;
  EXPECT_FALSE(boucle.DemarrerLecture(p.local, &bloc, tampon, octets));
  EXPECT_EQ(errno, EBADF);

  boucle.Fermer();
  EXPECT_FALSE(boucle.Poster(&bloc));
  EXPECT_EQ(errno, EBADF);
  TypePaquetCompletion paquet;
  EXPECT_FALSE(boucle.AttendrePaquet(0, paquet));
  EXPECT_EQ(errno, EBADF);
}

// A listening socket on an abstract local address of its own.
int EcouteLocale(sockaddr_un& adresse) {
  static int suivant = 0;
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sun_family = AF_UNIX;
  const std::string nom = "ov-boucle-" + std::to_string(::getpid()) + "-" + std::to_string(++suivant);
  std::memcpy(adresse.sun_path + 1, nom.data(), nom.size());
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
  EXPECT_EQ(::listen(s, 8), 0);
  return s;
}

int ConnecterLocal(const sockaddr_un& adresse) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
  return s;
}

TEST_F(BoucleCompletionTest, AnAcceptedConnectionTakesOverTheStandingNumber) {
  sockaddr_un adresse;
  const int ecoute = EcouteLocale(adresse);
  ASSERT_TRUE(boucle.Associer(ecoute));
  const int instance = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_TRUE(boucle.Associer(instance));
  TypeBlocOverlapped bloc;
  EXPECT_FALSE(boucle.DemarrerAcceptation(ecoute, &bloc, instance));
  EXPECT_EQ(errno, kCodeOperationEnCours);
  AucunPaquet();

  const int client = ConnecterLocal(adresse);
  TypePaquetCompletion paquet = Paquet();
  EXPECT_EQ(paquet.cle, &bloc);
  EXPECT_EQ(paquet.code, 0);
  // The number is the connection now, still bound to the loop.
  ASSERT_EQ(::write(client, "xyz", 3), 3);
  QByteArray tampon(16, '\0');
  uint32_t octets = 0;
  TypeBlocOverlapped lecture;
  if (!boucle.DemarrerLecture(instance, &lecture, tampon, octets)) {
    ASSERT_EQ(errno, kCodeOperationEnCours);
    paquet = Paquet();
    octets = paquet.octets;
  } else {
    Paquet();
  }
  EXPECT_EQ(tampon.left(static_cast<qsizetype>(octets)), "xyz");

  // A connection already waiting: the accept finishes at once, its packet queued too.
  const int client2 = ConnecterLocal(adresse);
  const int instance2 = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_TRUE(boucle.Associer(instance2));
  TypeBlocOverlapped bloc2;
  EXPECT_TRUE(boucle.DemarrerAcceptation(ecoute, &bloc2, instance2));
  EXPECT_EQ(Paquet().cle, &bloc2);
  for (const int s : {ecoute, instance, client, client2, instance2}) ::close(s);
}

TEST_F(BoucleCompletionTest, CancellingTheStandingNumberCancelsItsAccept) {
  sockaddr_un adresse;
  const int ecoute = EcouteLocale(adresse);
  ASSERT_TRUE(boucle.Associer(ecoute));
  const int premiere = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int seconde = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_TRUE(boucle.Associer(premiere));
  ASSERT_TRUE(boucle.Associer(seconde));
  TypeBlocOverlapped bloc1;
  TypeBlocOverlapped bloc2;
  EXPECT_FALSE(boucle.DemarrerAcceptation(ecoute, &bloc1, premiere));
  EXPECT_FALSE(boucle.DemarrerAcceptation(ecoute, &bloc2, seconde));
  ASSERT_TRUE(boucle.AnnulerOperations(premiere));
  const TypePaquetCompletion annule = Paquet();
  EXPECT_EQ(annule.cle, &bloc1);
  EXPECT_EQ(annule.code, kCodeOperationAnnulee);
  // The next client goes to the accept that is left.
  const int client = ConnecterLocal(adresse);
  const TypePaquetCompletion paquet = Paquet();
  EXPECT_EQ(paquet.cle, &bloc2);
  EXPECT_EQ(paquet.code, 0);
  AucunPaquet();
  for (const int s : {ecoute, premiere, seconde, client}) ::close(s);
}

// A loopback TCP port: listening (backlog given) or, with -1, closed.
struct PortTcp {
  explicit PortTcp(int attente) {
    s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
    EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur), 0);
    if (attente >= 0) {
      EXPECT_EQ(::listen(s, attente), 0);
    } else {
      ::close(s);
      s = -1;
    }
  }
  ~PortTcp() {
    if (s >= 0) ::close(s);
  }
  int s = -1;
  sockaddr_in adresse{};
};

// Starts a connection to the port and follows it on the loop: its code.
int32_t Connexion(TypeBoucleCompletion& boucle, const PortTcp& port, int64_t delai, std::vector<int>& sockets) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockets.push_back(s);
  EXPECT_TRUE(boucle.Associer(s));
  if (::connect(s, reinterpret_cast<const sockaddr*>(&port.adresse), sizeof port.adresse) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  TypeBlocOverlapped bloc;
  if (boucle.DemarrerConnexion(s, &bloc, delai)) {
    TypePaquetCompletion paquet;
    EXPECT_TRUE(boucle.AttendrePaquet(10000, paquet));
    return paquet.code;
  }
  if (errno != kCodeOperationEnCours) return errno;
  TypePaquetCompletion paquet;
  EXPECT_TRUE(boucle.AttendrePaquet(10000, paquet)) << errno;
  EXPECT_EQ(paquet.cle, &bloc);
  return paquet.code;
}

TEST_F(BoucleCompletionTest, AConnectionEndsWithItsOutcomeOrItsDelay) {
  std::vector<int> sockets;
  const PortTcp ouvert(8);
  EXPECT_EQ(Connexion(boucle, ouvert, -1, sockets), 0);
  const PortTcp ferme(-1);
  EXPECT_EQ(Connexion(boucle, ferme, -1, sockets), ECONNREFUSED);
  // A listener that accepts nothing and whose queue is full drops the next
  // attempts: only the delay ends them.
  const PortTcp plein(0);
  int32_t code = 0;
  for (int i = 0; i < 8 && code == 0; ++i) code = Connexion(boucle, plein, 300, sockets);
  EXPECT_EQ(code, ETIMEDOUT);
  for (const int s : sockets) ::close(s);
}

// Delayed posts come in the order of their deadlines, not of their posting;
// one cancelled alone, or with its descriptor's operations, comes at once
// as cancelled and never again.
TEST_F(BoucleCompletionTest, DelayedPostsComeByDeadlineOrCancelled) {
  Paire p;
  ASSERT_TRUE(boucle.Associer(p.local));
  TypeBlocOverlapped tard, tot, seul, lie;
  ASSERT_TRUE(boucle.PosterApres(&tard, 200));
  ASSERT_TRUE(boucle.PosterApres(&tot, 20));
  ASSERT_TRUE(boucle.PosterApres(&seul, 60000));
  ASSERT_TRUE(boucle.PosterApres(&lie, 60000, p.local));
  EXPECT_TRUE(boucle.AnnulerPosteDiffere(&seul));
  EXPECT_FALSE(boucle.AnnulerPosteDiffere(&seul));
  ASSERT_TRUE(boucle.AnnulerOperations(p.local));
  const std::vector<std::pair<TypeBlocOverlapped*, int32_t>> attendus = {
      {&seul, kCodeOperationAnnulee}, {&lie, kCodeOperationAnnulee}, {&tot, 0}, {&tard, 0}};
  for (const auto& [cle, code] : attendus) {
    const TypePaquetCompletion paquet = Paquet();
    EXPECT_EQ(paquet.cle, cle);
    EXPECT_EQ(paquet.code, code);
  }
  AucunPaquet();
}

// A reader that starts its next read at once after a drained one: the read
// waits without trying, and still finishes with what comes later, with
// bytes whose readiness was not taken yet, and with an end that came with
// the drained bytes (whose readiness is reported once only).
TEST_F(BoucleCompletionTest, NextReadAfterADrainedOneStillSeesLaterBytesAndTheEnd) {
  enum class Suite { OctetsPlusTard, OctetsDejaLa, FinAvecLesOctets };
  for (const Suite suite : {Suite::OctetsPlusTard, Suite::OctetsDejaLa, Suite::FinAvecLesOctets}) {
    SCOPED_TRACE(static_cast<int>(suite));
    Paire p(SOCK_STREAM);
    ASSERT_TRUE(boucle.Associer(p.local));
    TypeBlocOverlapped bloc;
    QByteArray tampon(64, '\0');
    uint32_t octets = 0;
    TypePaquetCompletion paquet;
    ASSERT_FALSE(boucle.DemarrerLectureSuivante(p.local, &bloc, tampon, octets));
    ASSERT_EQ(::write(p.pair, "abc", 3), 3);
    if (suite == Suite::FinAvecLesOctets) p.FermerPair();
    // The readiness is taken here, and the read drains the stream.
    ASSERT_TRUE(boucle.AttendrePaquet(10000, paquet));
    ASSERT_EQ(paquet.octets, 3u);
    if (suite == Suite::OctetsDejaLa) {
      ASSERT_EQ(::write(p.pair, "defg", 4), 4);
    }
    if (!boucle.DemarrerLectureSuivante(p.local, &bloc, tampon, octets)) {
      EXPECT_EQ(errno, kCodeOperationEnCours);
      if (suite == Suite::OctetsPlusTard) {
        ASSERT_EQ(::write(p.pair, "defg", 4), 4);
      }
    }
    ASSERT_TRUE(boucle.AttendrePaquet(suite == Suite::FinAvecLesOctets ? 2000 : 10000, paquet)) << errno;
    EXPECT_EQ(paquet.code, 0);
    EXPECT_EQ(paquet.octets, suite == Suite::FinAvecLesOctets ? 0u : 4u);
  }
}

// A limit that passed while the caller was not running (a loaded machine)
// must give a poll: a negative rest once meant a wait without end.
TEST(DelaiAttenteSysteme, TheNearestOfDeadlineAndLimitAndNeverEndlessUnderALimit) {
  struct Cas {
    int64_t echeance;
    bool sansLimite;
    int64_t reste;
    int attendu;
  } const cas[] = {
      {-1, true, 0, -1},
      {40, true, 0, 40},
      {-1, false, 25, 25},
      {40, false, 25, 25},
      {10, false, 25, 10},
      {-1, false, 0, 0},
      {-1, false, -1, 0},
      {-1, false, -7, 0},
      {40, false, -3, 0},
      {0, true, 0, 0},
      {int64_t{1} << 40, true, 0, INT_MAX},
      {-1, false, int64_t{1} << 40, INT_MAX},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(DelaiAttenteSysteme(c.echeance, c.sansLimite, c.reste), c.attendu)
        << c.echeance << " " << c.sansLimite << " " << c.reste;
  }
}

}  // namespace
}  // namespace orvane::plateforme
