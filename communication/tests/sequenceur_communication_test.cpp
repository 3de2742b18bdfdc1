/*
 * Runs a sequencer over one end of real socket pairs while the test plays the peer on the other
 * end. The subscriber turns each callback into a journal line, then runs the test's script, which
 * drives the next step: send, write as the peer, close, or ask for a stop. The fixture's helpers
 * go in order: the end point is made from the sockets, the sequencer is built on it, the script is
 * set, and the run blocks until the sequencer has no more to do. The checks then compare the whole
 * journal, the payloads received and the state of the end point. Large transfers need a second
 * thread for the peer, because the run occupies the test's own.
 */
#include "communication/canaux/sequenceur_communication.h"

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "testing/paire_sockets_essai.h"
#include "testing/point_dattache_essai.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using test::TPointDAttacheEssai;
using Journal = std::vector<std::string>;

// Records every event as one line, channels by the names the test gave
// them, then runs the test's script for it.
class TAbonneEssai : public TObjetInterfacable, public IAbonneSequenceurCommunication {
 public:
  TAbonneEssai() : TObjetInterfacable(true) {}

  // Filled by the fixture when it makes the end point. A channel missing here is written as its
  // number, and a descriptor reused by a later case simply gets its new name.
  std::map<TCanal, std::string> noms;
  Journal journal;
  // The payloads as delivered, in order of arrival. QByteArray shares its data on copy, so the
  // capacity seen here is that of the delivered array.
  std::vector<QByteArray> recus;
  // A bare pointer that holds no reference: it serves to compare identities, and the test keeps
  // the object alive itself.
  IInterface* parametre = nullptr;
  // The script: called after each event is recorded, with the event's first word.
  std::function<void(const std::string& evenement, TCanal canal)> script;

  void TraiterFinInitialisation() override { Noter("initialisation", CanalAucun, ""); }
  void TraiterOuvertureCanal(TCanal canal, const QString&) override { Noter("ouverture", canal, ""); }
  void TraiterFermetureCanal(TCanal canal) override { Noter("fermeture", canal, ""); }
  void TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) override {
    // Stored before the event is noted, so that a script handling "réception" finds this message
    // already counted in recus.
    recus.push_back(donnees);
    Noter("réception", canal, std::to_string(donnees.size()));
  }
  void TraiterEnvoiDonnees(TCanal canal, int32_t idEchange) override {
    Noter("envoi", canal, std::to_string(idEchange));
  }
  void TraiterDiffusionParametre(TCanal canal, IInterface* p) override {
    parametre = p;
    Noter("diffusion", canal, "");
  }
  void TraiterTrace(const QString& trace) override { Noter("trace", CanalAucun, trace.toStdString()); }
  void TraiterErreur(TCanal canal, const QString& erreur) override { Noter("erreur", canal, erreur.toStdString()); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Answers for the subscriber interface first and leaves any other identifier to the base
    // class.
    return RepondreInterfaces<IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Builds "event channel detail" and leaves out what does not apply: "envoi c0 7" for exchange 7
  // on c0, "initialisation" alone, "erreur - text" for an error tied to no channel.
  void Noter(const std::string& evenement, TCanal canal, const std::string& detail) {
    std::string ligne = evenement;
    if (canal == CanalAucun) {
      if (evenement == "erreur") ligne += " -";
    } else {
      const auto it = noms.find(canal);
      ligne += " " + (it != noms.end() ? it->second : std::to_string(canal));
    }
    if (!detail.empty()) ligne += " " + detail;
    // The line goes in before the script runs, so a script can test journal.back(). The script
    // runs inside the sequencer's callback, hence its requests reach the sequencer while it is
    // still handling the event.
    journal.push_back(ligne);
    if (script) script(evenement, canal);
  }
};

std::string Texte(const TexteRessource& texte) { return texte.Charger().toStdString(); }
// Expected texts are composed from the resource and the error code, so the tables below do not
// depend on the wording of the messages or of the system.
std::string TexteSysteme(const TexteRessource& motif, int32_t code, const char16_t* appel = u"") {
  return TexteErreurSysteme(motif, code, QStringView(appel)).toStdString();
}

using Paire = test::PaireSockets;

// Taken by value because the header is added in place: the caller's payload stays bare and can
// still be compared with what arrives.
QByteArray Trame(QByteArray charge) {
  EncapsulerMessage(charge);
  return charge;
}

// Byte i is (i * 31 + graine) modulo 256: seed 3 gives 3, 34, 65 and so on. Neighbouring seeds
// differ at every position, so a lost, shifted or swapped piece shows up in a comparison.
QByteArray Motif(qsizetype taille, int graine) {
  QByteArray octets(taille, Qt::Uninitialized);
  for (qsizetype i = 0; i < taille; ++i) octets[i] = static_cast<char>((i * 31 + graine) & 0xFF);
  return octets;
}

class SequenceurCommunicationTest : public ::testing::Test {
 protected:
  // The end point over these sockets, named c0, c1... in the journal.
  TPointDAttacheEssai* PointDAttache(const std::vector<int>& sockets, bool modeMessage = false) {
    point = Creer<TPointDAttacheEssai>(sockets, modeMessage);
    // The counted pointer keeps the end point alive; point is the same object seen through its
    // test class, for its settings and counters. It dangles once pointDAttache is given another
    // object.
    pointDAttache = point;
    // A channel's identifier is its socket's descriptor number, which is what lets the names be
    // set before anything is opened.
    for (size_t i = 0; i < sockets.size(); ++i) abonne->noms[static_cast<TCanal>(sockets[i])] = "c" + std::to_string(i);
    return point;
  }
  TSequenceurCommunication& Sequenceur(bool encapsuler = true) {
    // Needs an end point already made. emplace destroys a sequencer still present before building
    // the new one, so references returned earlier must no longer be used.
    sequenceur.emplace(pointDAttache.get(), abonneRef.get(), encapsuler);
    return *sequenceur;
  }
  // A whole run: initialisation, loop, finalisation.
  void Executer() {
    sequenceur->Initialiser();
    sequenceur->Boucler();
    sequenceur->Finaliser();
  }
  TCanal Canal(int socket) const { return static_cast<TCanal>(socket); }
  // Frames of these payload sizes (patterns from graine on) written by the
  // peer's thread with ecrire: every payload arrives, whole and in order.
  void RecevoirTrames(std::initializer_list<qsizetype> tailles, int graine,
                      const std::function<void(const Paire&, const QByteArray&)>& ecrire) {
    Paire p;
    PointDAttache({p.local});
    Sequenceur();
    std::vector<QByteArray> charges;
    QByteArray flot;
    for (const qsizetype n : tailles) {
      // The seed is the payload's rank plus graine: with graine 7 the first three use 7, 8 and 9,
      // so two payloads of equal size still differ.
      charges.push_back(Motif(n, static_cast<int>(charges.size()) + graine));
      flot += Trame(charges.back());
    }
    // The whole flow can exceed what the socket buffers hold, so it is written from another thread
    // while this one reads in the run.
    std::thread pair([&] { ecrire(p, flot); });
    abonne->script = [&](const std::string& evenement, TCanal) {
      // Once the last payload is in, the writer has nothing left to send and the join is short. It
      // comes before the close so that the thread never writes to a closed descriptor, and the
      // close is what ends the run.
      if (evenement == "réception" && abonne->recus.size() == charges.size()) {
        pair.join();
        p.FermerPair();
      }
    };
    Executer();
    // If the run ended before the last payload, the script has not joined the thread, and
    // destroying a joinable std::thread terminates the program.
    if (pair.joinable()) pair.join();
    EXPECT_EQ(abonne->recus, charges);
  }

  TAbonneEssai* abonne = Creer<TAbonneEssai>();
  IPtr<IAbonneSequenceurCommunication> abonneRef = abonne;
  TPointDAttacheEssai* point = nullptr;
  IPtr<IPointDAttacheCanauxCommunication> pointDAttache;
  // Declared last, therefore destroyed first, while the end point and the subscriber it was built
  // on still exist.
  std::optional<TSequenceurCommunication> sequenceur;
};

TEST_F(SequenceurCommunicationTest, ClientRunReportsItsEventsInOrder) {
  struct Cas {
    const char* nom;
    int type;
    bool modeMessage;
    bool encapsuler;
  };
  for (const Cas& c : {Cas{"framed stream", SOCK_STREAM, false, true}, Cas{"bare stream", SOCK_STREAM, false, false},
                       Cas{"message socket", SOCK_SEQPACKET, true, true}}) {
    SCOPED_TRACE(c.nom);
    abonne->journal.clear();
    abonne->recus.clear();
    Paire p(c.type);
    PointDAttache({p.local}, c.modeMessage);
    TSequenceurCommunication& s = Sequenceur(c.encapsuler);
    // Framing takes effect when it is asked for and the socket does not keep message boundaries
    // itself: the third case asks for it and must still send bare messages.
    const bool trames = c.encapsuler && !c.modeMessage;
    EXPECT_EQ(s.EncapsulerMessages(), trames);
    const auto forme = [&](const QByteArray& m) { return trames ? Trame(m) : m; };
    abonne->script = [&](const std::string& evenement, TCanal canal) {
      if (evenement == "initialisation") {
        // Checked from inside the event, because the count must already stand at 2 when the
        // initialisation is reported.
        EXPECT_EQ(point->ouvertures, 2);
      }
      // Each event triggers the next: the opening sends, the end of the send makes the peer read
      // and answer, and the answer makes it close, which ends the run.
      if (evenement == "ouverture") s.DemanderEnvoiDonnees(canal, "salut", 7);
      if (evenement == "envoi") {
        EXPECT_EQ(p.Lire(forme("salut").size()), forme("salut"));
        p.Ecrire(forme("bonjour"));
      }
      if (evenement == "réception") p.FermerPair();
    };
    Executer();
    // The two sevens are unrelated: in "envoi" it is the exchange number given with the request,
    // in "réception" the length of "bonjour".
    EXPECT_EQ(abonne->journal,
              (Journal{"initialisation", "ouverture c0", "envoi c0 7", "réception c0 7", "fermeture c0"}));
    EXPECT_EQ(abonne->recus, std::vector<QByteArray>{"bonjour"});
    EXPECT_EQ(point->fermes, std::vector<TCanal>{Canal(p.local)});
    EXPECT_TRUE(s.Canaux().isEmpty());
    // The sequencer goes before the next case replaces the end point it uses.
    sequenceur.reset();
  }
}

// A channel that brings no whole message within the delay of the first
// frame is closed with an error (half a header does not count); one that
// brought its message in time is not.
TEST_F(SequenceurCommunicationTest, AChannelWithoutAFirstMessageInTimeIsClosed) {
  Paire muet(SOCK_STREAM);
  Paire bavard(SOCK_STREAM);
  PointDAttache({muet.local, bavard.local});
  TSequenceurCommunication& s = Sequenceur();
  EXPECT_EQ(s.DelaiPremiereTrame(), kDelaiPremiereTrameParDefaut);
  // The delay counts in seconds, as the expected error text shows.
  s.SetDelaiPremiereTrame(1);
  // Three bytes are less than a header, so this channel has received data but no message when the
  // delay runs out.
  muet.Ecrire(Trame("tronqué").left(3));
  bavard.Ecrire(Trame("bonjour"));
  abonne->script = [&](const std::string& evenement, TCanal canal) {
    // The talkative channel is closed after the silent one has gone, so it has stayed open past
    // the delay and any wrongful error on it would be in the journal.
    if (evenement == "fermeture" && canal == Canal(muet.local)) bavard.FermerPair();
  };
  // Without the delay the silent peer would hold the run: it goes after 10 s.
  std::atomic<bool> fini = false;
  std::thread garde([&] {
    for (int i = 0; i < 100 && !fini; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Shutting the peer's end down makes the pending read finish, so a delay that does not work
    // gives a failed test and not a blocked one.
    if (!fini) ::shutdown(muet.pair, SHUT_RDWR);
  });
  Executer();
  // The guard looks at this flag about every 100 ms and leaves; it must be joined before the
  // sockets it may shut down go away.
  fini = true;
  garde.join();
  const std::string erreur = "erreur c0 Aucun message complet n'est arrivé dans les 1 secondes.";
  // The relevant lines are counted instead of comparing the whole journal, as the events of the
  // two channels may interleave.
  EXPECT_EQ(std::count(abonne->journal.begin(), abonne->journal.end(), erreur), 1)
      << ::testing::PrintToString(abonne->journal);
  EXPECT_EQ(std::count_if(abonne->journal.begin(), abonne->journal.end(),
                          [](const std::string& l) { return l.starts_with("erreur c1"); }),
            0);
  EXPECT_EQ(abonne->recus, std::vector<QByteArray>{"bonjour"});
  sequenceur.reset();
}

TEST_F(SequenceurCommunicationTest, MessagesLargerThanOneReadArriveWhole) {
  struct Cas {
    const char* nom;
    int type;
    qsizetype taille;
  };
  for (const Cas& c : {Cas{"framed 100000", SOCK_STREAM, 100000}, Cas{"framed 8 MiB", SOCK_STREAM, 8 << 20},
                       Cas{"message 40000", SOCK_SEQPACKET, 40000}}) {
    SCOPED_TRACE(c.nom);
    abonne->journal.clear();
    abonne->recus.clear();
    Paire p(c.type);
    PointDAttache({p.local}, c.type == SOCK_SEQPACKET);
    Sequenceur();
    const QByteArray charge = Motif(c.taille, 3);
    // The peer writes from its own thread: a large frame does not fit the socket's buffer.
    std::thread pair([&] { p.Ecrire(sequenceur->EncapsulerMessages() ? Trame(charge) : charge); });
    abonne->script = [&](const std::string& evenement, TCanal) {
      if (evenement == "réception") {
        pair.join();
        p.FermerPair();
      }
    };
    Executer();
    if (pair.joinable()) pair.join();
    EXPECT_EQ(abonne->journal,
              (Journal{"initialisation", "ouverture c0", "réception c0 " + std::to_string(c.taille), "fermeture c0"}));
    // Stops the test here if nothing arrived, since the next line reads the first element.
    ASSERT_EQ(abonne->recus.size(), 1u);
    // Compared as a boolean so that a failure does not print megabytes of bytes.
    EXPECT_TRUE(abonne->recus[0] == charge);
    sequenceur.reset();
  }
}

// Frames of all sizes written in one go arrive whole and in order, whether a
// read holds one of them, several, or only a part.
TEST_F(SequenceurCommunicationTest, CoalescedFramesOfEverySizeArriveWholeInOrder) {
  // A size of 0 must also produce a reception: an empty payload is still a frame, and it has to
  // keep its place between its neighbours.
  RecevoirTrames({0, 1, 100, 16368, 16369, 5, 40000, 0, 70000, 3}, 0,
                 [](const Paire& p, const QByteArray& flot) { p.Ecrire(flot); });
}

// Frames of every size that come in pieces, a read finding a part of a
// header, of a payload, or the end of one frame with the start of the next,
// arrive whole and in order.
TEST_F(SequenceurCommunicationTest, FramesComingInPiecesArriveWholeAtEverySize) {
  RecevoirTrames({0, 1, 16368, 16369, 65536, 100000, (qsizetype{1} << 20) + 3}, 7,
                 [](const Paire& p, const QByteArray& flot) {
                   // Pieces of 7 bytes, then of ever larger sizes, each after a pause.
                   qsizetype morceau = 7;
                   // The offset advances by the size just sent before the size grows: pieces of 7,
                   // 26, 83 and 254 bytes start at offsets 0, 7, 33 and 116. The last piece is cut
                   // to what remains, as mid() stops at the end.
                   for (qsizetype envoye = 0; envoye < flot.size(); envoye += morceau, morceau = morceau * 3 + 5) {
                     p.Ecrire(flot.mid(envoye, morceau));
                     std::this_thread::sleep_for(std::chrono::milliseconds(2));
                   }
                 });
}

// A small message read alone comes in an array of about its own size, not
// in the read buffer it arrived in.
TEST_F(SequenceurCommunicationTest, ASmallMessageReadAloneDoesNotHoldTheReadBuffer) {
  Paire p;
  PointDAttache({p.local});
  Sequenceur();
  p.Ecrire(Trame("bonjour"));
  abonne->script = [&](const std::string& evenement, TCanal) {
    if (evenement == "réception") p.FermerPair();
  };
  Executer();
  ASSERT_EQ(abonne->recus, std::vector<QByteArray>{"bonjour"});
  // The capacity tells the two arrays apart: a payload delivered inside its read buffer would have
  // at least that buffer's capacity, against a few bytes for a copy.
  EXPECT_LT(abonne->recus[0].capacity(), kTailleTamponCanal / 2);
}

TEST_F(SequenceurCommunicationTest, WritesLeaveWholeInRequestOrder) {
  Paire p;
  PointDAttache({p.local});
  TSequenceurCommunication& s = Sequenceur();
  std::vector<QByteArray> messages;
  // Sizes jump between small and large, from 1 for i = 0 to 7920 for i = 1 and 462 for i = 19. The
  // added 1 keeps each message from being empty.
  for (int i = 0; i < 60; ++i) messages.push_back(Motif((i * 7919) % 150000 + 1, i));
  QByteArray attendu;
  for (const QByteArray& m : messages) attendu += Trame(m);
  QByteArray recu;
  std::thread lecteur;
  abonne->script = [&](const std::string& evenement, TCanal canal) {
    if (evenement == "ouverture") {
      // All 60 writes are requested within a single event, before anyone reads at the other end,
      // so the requests must queue up without blocking.
      for (size_t i = 0; i < messages.size(); ++i)
        s.DemanderEnvoiDonnees(canal, messages[i], static_cast<int32_t>(i + 1));
      lecteur = std::thread([&] { recu = p.Lire(attendu.size()); });
    }
    // The last write has been reported, so the reader can get its full count and finish; it is
    // joined before its socket is closed.
    if (abonne->journal.back() == "envoi c0 60") {
      lecteur.join();
      p.FermerPair();
    }
  };
  Executer();
  if (lecteur.joinable()) lecteur.join();
  EXPECT_TRUE(recu == attendu);
  Journal journalAttendu{"initialisation", "ouverture c0"};
  for (int i = 1; i <= 60; ++i) journalAttendu.push_back("envoi c0 " + std::to_string(i));
  journalAttendu.push_back("fermeture c0");
  EXPECT_EQ(abonne->journal, journalAttendu);
}

TEST_F(SequenceurCommunicationTest, NonForcedStopKeepsChannelsWithAWriteInProgress) {
  Paire p0;
  Paire p1;
  PointDAttache({p0.local, p1.local});
  TSequenceurCommunication& s = Sequenceur();
  // 8 MiB do not fit in the socket's buffers, so the write stays in progress until the reader
  // starts.
  const QByteArray gros = Motif(8 << 20, 1);
  std::thread lecteur;
  QByteArray recu;
  abonne->script = [&](const std::string& evenement, TCanal canal) {
    if (evenement == "ouverture" && canal == Canal(p0.local)) s.DemanderEnvoiDonnees(canal, gros, 9);
    if (evenement == "ouverture" && canal == Canal(p1.local)) {
      s.DemanderArret(false);
      // The idle c1 has left the list at once, while c0 stays because its write is unfinished.
      EXPECT_EQ(s.Canaux(), QList<TCanal>{Canal(p0.local)});
      // Now the peer of c0 takes the write.
      lecteur = std::thread([&] { recu = p0.Lire(gros.size() + kTailleEnteteMessage); });
    }
    if (evenement == "envoi") {
      lecteur.join();
      // The write is over, so the same unforced stop now closes c0 as well and the run can end.
      s.DemanderArret(false);
    }
  };
  Executer();
  EXPECT_EQ(abonne->journal,
            (Journal{"initialisation", "ouverture c0", "ouverture c1", "fermeture c1", "envoi c0 9", "fermeture c0"}));
  EXPECT_TRUE(recu == Trame(gros));
}

TEST_F(SequenceurCommunicationTest, ForcedStopClosesChannelsWithAWriteInProgress) {
  Paire p;
  PointDAttache({p.local});
  TSequenceurCommunication& s = Sequenceur();
  abonne->script = [&](const std::string& evenement, TCanal canal) {
    if (evenement == "ouverture") {
      // Nobody reads at the peer's end, so this write cannot complete by itself. The expected
      // journal has neither an "envoi" nor an error for it: a forced stop drops it silently.
      s.DemanderEnvoiDonnees(canal, Motif(8 << 20, 2), 9);
      s.DemanderArret(true);
    }
  };
  Executer();
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", "ouverture c0", "fermeture c0"}));
}

TEST_F(SequenceurCommunicationTest, PeerCloseGivesOneCloseAndNoText) {
  Paire p;
  PointDAttache({p.local});
  Sequenceur();
  abonne->script = [&](const std::string& evenement, TCanal) {
    // The peer's close is a normal end: one "fermeture" and no "erreur" line before it.
    if (evenement == "ouverture") p.FermerPair();
  };
  Executer();
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", "ouverture c0", "fermeture c0"}));
}

TEST_F(SequenceurCommunicationTest, SubscriberClosingWhileReceivingStopsDeliveryAndReads) {
  Paire p;
  PointDAttache({p.local});
  TSequenceurCommunication& s = Sequenceur();
  // Both frames are in the socket before the run starts, so one read can bring them together.
  // "deux" must still not be delivered once the subscriber has asked for the close while handling
  // "un".
  p.Ecrire(Trame("un") + Trame("deux"));
  abonne->script = [&](const std::string& evenement, TCanal canal) {
    // The reason given with the request comes out as an error on the channel, just before its
    // closing.
    if (evenement == "réception") s.DemanderFermetureCanal(canal, QStringLiteral("assez"));
  };
  Executer();
  EXPECT_EQ(abonne->journal,
            (Journal{"initialisation", "ouverture c0", "réception c0 2", "erreur c0 assez", "fermeture c0"}));
}

#if defined(__SANITIZE_ADDRESS__)
#define OV_MESURE_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test of __has_feature sits in its own nested condition because a preprocessor without it
// could not parse the call.
#define OV_MESURE_ALLOCATIONS 1
#endif
#endif
#ifdef OV_MESURE_ALLOCATIONS
// The sanitizer's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));

// Counts, while on, the allocations of a read buffer's size or more.
std::atomic<bool> g_compterGrandes{false};
std::atomic<int> g_grandes{0};
// Runs inside the allocator for each allocation of the process, on whichever thread makes it. It
// must not allocate, and so it touches nothing but atomics; relaxed order is enough for a plain
// count.
void CompterAllocation(const volatile void*, size_t taille) {
  if (g_compterGrandes.load(std::memory_order_relaxed) && taille >= static_cast<size_t>(kTailleTamponCanal))
    g_grandes.fetch_add(1, std::memory_order_relaxed);
}
// The hooks are installed as a pair; frees play no part in the count.
void IgnorerLiberation(const volatile void*) {}
#endif

// The command operation of a test: runs the action on every tick.
class TTicEssai : public TParamOperationOverlapped {
 public:
  explicit TTicEssai(std::function<void()> action) : action_(std::move(action)) {}
  // The result and the byte count of the operation are ignored: the tick alone matters.
  void TraiterFinOperation(int32_t, uint32_t) override { action_(); }

 private:
  std::function<void()> action_;
};

TEST_F(SequenceurCommunicationTest, ReadBuffersGrowWithWhatArrivesNotWithWhatIsAnnounced) {
#ifndef OV_MESURE_ALLOCATIONS
  GTEST_SKIP() << "allocations are measured by the address sanitizer";
#else
  Paire p;
  PointDAttache({p.local});
  TSequenceurCommunication& s = Sequenceur();
  // A header announcing 200 MiB, and a few bytes of its payload.
  QByteArray debut = Trame("");
  // The length field is a little-endian 64-bit number at offset 8 and holds the length times a
  // multiplier. Overwriting it in the header of an empty frame leaves the rest of that header
  // valid.
  qToLittleEndian<qint64>(int64_t{200 << 20} * kMultiplicateurLongueurMessage, debut.data() + 8);
  p.Ecrire(debut + QByteArray(1000, 'p'));
  // Taken when the sequencer exists and the bytes are sent, so the difference measured later comes
  // from the run.
  const size_t avant = __sanitizer_get_current_allocated_bytes();
  size_t pendant = 0;
  int tics = 0;
  s.SetAttenteMax(5);
  s.SetParamCommandes(new TTicEssai([&] {
    // Once the bytes sent have been read, the next read is pending.
    if (++tics < 3) return;
    // Measured during the run, while the incomplete message is still held; afterwards its buffers
    // would be gone.
    pendant = __sanitizer_get_current_allocated_bytes();
    // The announced payload never comes, so a forced stop is what ends the run.
    s.DemanderArret(true);
  }));
  Executer();
  // The sequencer was handed the operation made with new above, and this call destroys it once the
  // run is over.
  s.DetruireParamCommandes();
  // 4 MiB leave room for ordinary buffers but are far below the 200 MiB announced.
  EXPECT_LT(pendant, avant + (4u << 20));
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", "ouverture c0", "fermeture c0"}));
#endif
}

// Small messages one after another: each is copied out of its read's
// buffer, which then serves the next read instead of a new one.
TEST_F(SequenceurCommunicationTest, SmallMessagesOneAfterAnotherReuseTheReadBuffer) {
#ifndef OV_MESURE_ALLOCATIONS
  GTEST_SKIP() << "allocations are counted through the address sanitizer";
#else
  // A static, so that repeating the test in one process does not install the hooks again.
  static const bool installes = __sanitizer_install_malloc_and_free_hooks(CompterAllocation, IgnorerLiberation) != 0;
  ASSERT_TRUE(installes);
  Paire p;
  PointDAttache({p.local});
  Sequenceur();
  constexpr size_t kMessages = 40;
  const auto message = [](size_t i) { return "message " + QByteArray::number(static_cast<qulonglong>(i)); };
  // This first message is small enough to wait in the socket until the run starts, so no writer
  // thread is needed.
  p.Ecrire(Trame(message(0)));
  g_grandes = 0;
  abonne->script = [&](const std::string& evenement, TCanal) {
    if (evenement != "réception") return;
    const size_t n = abonne->recus.size();
    // Counting starts at the first reception, which leaves out the buffers allocated at start-up.
    // For n from 1 to 39 it is on and message n is sent; at n = 40 it is switched off and the peer
    // closes.
    g_compterGrandes = n < kMessages;
    if (n < kMessages)
      p.Ecrire(Trame(message(n)));
    else
      p.FermerPair();
  };
  Executer();
  g_compterGrandes = false;
  ASSERT_EQ(abonne->recus.size(), kMessages);
  for (size_t i = 0; i < kMessages; ++i) EXPECT_EQ(abonne->recus[i], message(i));
  // A new buffer per read would give about 39 here; two leave room for a replacement along the
  // way.
  EXPECT_LE(g_grandes.load(), 2);
#endif
}

TEST_F(SequenceurCommunicationTest, SecondSequencerOnAnEndPointIsRefused) {
  Paire p;
  PointDAttache({p.local});
  Sequenceur();
  try {
    // The first sequencer holds the end point's lock, so this constructor must throw.
    TSequenceurCommunication second(pointDAttache.get(), abonneRef.get(), true);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), SCanauxDepuisPlusieursThreads.Charger());
  }
  // The refused attempt must leave the first sequencer's lock in place; destroying that sequencer
  // is what releases it.
  EXPECT_TRUE(point->GetVerrouille());
  sequenceur.reset();
  EXPECT_FALSE(point->GetVerrouille());
  // The temporary is built and destroyed at once, which shows that the end point can be used
  // again.
  EXPECT_NO_THROW(TSequenceurCommunication(pointDAttache.get(), abonneRef.get(), true));
}

// A connected UDP socket whose peer port is closed: its reads fail with ECONNREFUSED.
int SocketRefuse() {
  const int ferme = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  // The port is left at 0, so the system picks a free one; getsockname then reads which, and
  // closing the socket leaves that port without a listener.
  EXPECT_EQ(::bind(ferme, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  EXPECT_EQ(::getsockname(ferme, reinterpret_cast<sockaddr*>(&adresse), &longueur), 0);
  ::close(ferme);
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  // The send itself succeeds. The refusal comes back from the closed port afterwards and is
  // reported by the next call on this connected socket, here the sequencer's read.
  EXPECT_EQ(::send(s, "?", 1, 0), 1);
  return s;
}

TEST_F(SequenceurCommunicationTest, FailureTable) {
  // A number far above the descriptors in use, so that system calls on it fail with EBADF.
  const int aucunDescripteur = 1 << 20;
  struct Cas {
    const char* nom;
    // Prepares the pair and returns the descriptors given to the end point. A case that does not
    // hand over p.local closes it here itself.
    std::function<std::vector<int>(Paire&)> sockets;
    // Sets the failures on the end point before the sequencer is built on it.
    std::function<void(TPointDAttacheEssai&)> reglage;
    std::function<void(TSequenceurCommunication&, Paire&, const std::string&, TCanal)> script;
    Journal attendu;
  };
  const auto local = [](Paire& p) { return std::vector<int>{p.local}; };
  const auto rien = [](TPointDAttacheEssai&) {};
  const auto aucunScript = [](TSequenceurCommunication&, Paire&, const std::string&, TCanal) {};
  const Cas cas[] = {
      {"end point initialisation fails",
       local,
       [](TPointDAttacheEssai& e) { e.codeInitialiser = EACCES; },
       aucunScript,
       {"erreur - " + TexteSysteme(SCommunicationImpossible, EACCES)}},
      {"opening fails without a channel",
       [](Paire& p) {
         ::close(p.local);
         return std::vector<int>{};
       },
       [](TPointDAttacheEssai& e) { e.codesOuverture = {ECONNREFUSED}; },
       aucunScript,
       {"initialisation", "erreur - " + TexteSysteme(SErreurConnexionCanal, ECONNREFUSED)}},
      {"opening fails with a channel",
       local,
       [](TPointDAttacheEssai& e) { e.codesOuverture = {ECONNREFUSED}; },
       aucunScript,
       {"initialisation", "erreur - " + TexteSysteme(SErreurConnexionCanal, ECONNREFUSED), "fermeture c0"}},
      {"channel that cannot be described",
       local,
       [](TPointDAttacheEssai& e) { e.decrire = false; },
       aucunScript,
       {"initialisation"}},
      {"bad frame header after a good frame",
       [](Paire& p) {
         // The good frame must be delivered, with its 5 bytes, before the bad header that follows
         // it closes the channel.
         p.Ecrire(Trame("avant") + QByteArray(16, 'z'));
         return std::vector<int>{p.local};
       },
       rien,
       aucunScript,
       {"initialisation", "ouverture c0", "réception c0 5", "erreur c0 " + Texte(SEnteteMessageIncorrect),
        "fermeture c0"}},
      {"frame announcing more than the cap",
       [](Paire& p) {
         QByteArray entete = Trame("");
         // One byte above the cap of 1000 set below. No payload is sent, so the refusal rests on
         // the announced length alone.
         qToLittleEndian<qint64>(int64_t{1001} * kMultiplicateurLongueurMessage, entete.data() + 8);
         p.Ecrire(entete);
         return std::vector<int>{p.local};
       },
       rien,
       [](TSequenceurCommunication& s, Paire&, const std::string& e, TCanal) {
         // The cap is set at the initialisation event, ahead of the channel's opening and so of
         // its first read.
         if (e == "initialisation") s.SetTailleMaxMessage(1000);
       },
       {"initialisation", "ouverture c0", "erreur c0 " + Texte(SEnteteMessageIncorrect), "fermeture c0"}},
      {"read fails",
       [](Paire& p) {
         ::close(p.local);
         return std::vector<int>{SocketRefuse()};
       },
       rien,
       aucunScript,
       {"initialisation", "ouverture c0", "erreur c0 " + TexteSysteme(SErreurLectureCanal, ECONNREFUSED),
        "fermeture c0"}},
      {"write fails",
       [](Paire& p) {
         ::shutdown(p.pair, SHUT_RD);
         // The peer no longer receives but has not closed, so the failure comes from the write and
         // not from the end of a read.
         return std::vector<int>{p.local};
       },
       rien,
       [](TSequenceurCommunication& s, Paire&, const std::string& e, TCanal c) {
         if (e == "ouverture") s.DemanderEnvoiDonnees(c, "perdu", 3);
       },
       {"initialisation", "ouverture c0", "erreur c0 " + TexteSysteme(SErreurEcritureCanal, EPIPE), "fermeture c0"}},
      {"write and close on a closed channel",
       local,
       rien,
       [](TSequenceurCommunication& s, Paire& p, const std::string& e, TCanal c) {
         if (e == "ouverture") p.FermerPair();
         // Both requests are made when the channel is already closed. They give errors and no
         // second "fermeture"; the close request yields its own reason first, then the
         // closed-channel text.
         if (e == "fermeture") {
           s.DemanderEnvoiDonnees(c, "trop tard", 4);
           s.DemanderFermetureCanal(c, QStringLiteral("raison"));
         }
       },
       {"initialisation", "ouverture c0", "fermeture c0", "erreur c0 " + Texte(SCanalCommunicationFerme),
        "erreur c0 raison", "erreur c0 " + Texte(SCanalCommunicationFerme)}},
      {"cancel and close fail",
       [&](Paire& p) {
         ::close(p.local);
         return std::vector<int>{aucunDescripteur};
       },
       [](TPointDAttacheEssai& e) { e.codesOuverture = {EHOSTUNREACH}; },
       aucunScript,
       {"initialisation", "erreur - " + TexteSysteme(SErreurConnexionCanal, EHOSTUNREACH), "fermeture c0",
        "erreur c0 " + TexteSysteme(SErreurInterneSysteme, EBADF, u"CancelIo"),
        "erreur c0 " + TexteSysteme(SErreurDeconnexionCanal, EBADF)}},
      {"end point finalisation fails",
       local,
       [](TPointDAttacheEssai& e) { e.codeFinaliser = EIO; },
       [](TSequenceurCommunication& s, Paire&, const std::string& e, TCanal) {
         // The stop brings the run to its finalisation, whose failure belongs to no channel and so
         // is noted with a dash.
         if (e == "ouverture") s.DemanderArret(true);
       },
       {"initialisation", "ouverture c0", "fermeture c0", "erreur - " + TexteSysteme(SCommunicationMalTerminee, EIO)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    abonne->journal.clear();
    Paire p;
    const std::vector<int> sockets = c.sockets(p);
    c.reglage(*PointDAttache(sockets));
    TSequenceurCommunication& s = Sequenceur();
    abonne->script = [&](const std::string& evenement, TCanal canal) { c.script(s, p, evenement, canal); };
    Executer();
    EXPECT_EQ(abonne->journal, c.attendu);
    // The script refers to this turn's pair and sequencer, so it is removed before they are
    // destroyed.
    abonne->script = nullptr;
    sequenceur.reset();
    if (c.nom == std::string("channel that cannot be described")) {
      // This channel was never reported to the subscriber, so the journal cannot show its closing;
      // the end point's own list proves that its socket was not left open.
      EXPECT_EQ(point->fermes, std::vector<TCanal>{Canal(p.local)});
    }
  }
}

TEST_F(SequenceurCommunicationTest, ParametersAndUnexpectedPacketsReachTheSubscriber) {
  Paire p;
  PointDAttache({p.local});
  TSequenceurCommunication& s = Sequenceur();
  // A block that belongs to no operation of the sequencer: signalling it must give a trace, and
  // the channel must go on working.
  plateforme::TypeBlocOverlapped inconnu;
  IPtr<IInterface> parametre = static_cast<IAvecConteneur*>(Creer<TObjetInterfacable>(true));
  abonne->script = [&](const std::string& evenement, TCanal canal) {
    if (evenement == "ouverture") {
      // Both requests are made in one event, and the journal expects them handled in that order.
      // The trace, being the last, lets the peer close.
      s.DemanderDiffusionParametre(canal, parametre.get());
      s.SignalerPtrOverlapped(&inconnu);
    }
    if (evenement == "trace") p.FermerPair();
  };
  Executer();
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", "ouverture c0", "diffusion c0",
                                      "trace " + Texte(SSignalementInattenduOverlapped), "fermeture c0"}));
  // The subscriber must get the very same object, not an equivalent one.
  EXPECT_EQ(abonne->parametre, parametre.get());
}

}  // namespace
}  // namespace orvane
