#include "communication/canaux/sequenceur_operations_overlapped.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "testing/paire_sockets_essai.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using Journal = std::vector<std::string>;

// An operation that writes its completion and its freeing into the journal,
// and raises from its handler when asked.
class TOperationEssai : public TParamOperationOverlapped {
 public:
  TOperationEssai(Journal& journal, std::string nom, bool lever = false)
      : journal_(journal), nom_(std::move(nom)), lever_(lever) {}
  ~TOperationEssai() override { journal_.push_back(nom_ + " libérée"); }

  void TraiterFinOperation(int32_t code, uint32_t octets) override {
    journal_.push_back(nom_ + " " + std::to_string(code) + " " + std::to_string(octets));
    if (lever_) throw Exception(QStringLiteral("échec du traitement"));
  }

  QByteArray tampon{16, '\0'};

 private:
  Journal& journal_;
  std::string nom_;
  bool lever_;
};

// The command operation: runs the action given with each code it receives.
class TCommandesEssai : public TParamOperationOverlapped {
 public:
  explicit TCommandesEssai(std::function<void(int32_t)> action) : action_(std::move(action)) {}
  void TraiterFinOperation(int32_t code, uint32_t) override { action_(code); }

 private:
  std::function<void(int32_t)> action_;
};

class TSequenceurEssai : public TSequenceurOperationsOverlapped {
 public:
  explicit TSequenceurEssai(Journal& journal) : journal_(journal) {}
  ~TSequenceurEssai() override { DetruireParamCommandes(); }
  std::function<void()> surInattendu;

 protected:
  void TraiterSignalementInattendu(plateforme::TypeBlocOverlapped*, int32_t code, uint32_t) override {
    journal_.push_back("inattendu " + std::to_string(code));
    if (surInattendu) surInattendu();
  }

 private:
  Journal& journal_;
};

// Both ends belong to the test.
struct Paire : test::PaireSockets {
  using PaireSockets::PaireSockets;
  ~Paire() { FermerLocal(); }
};

class SequenceurOperationsTest : public ::testing::Test {
 protected:
  // A registered operation with the given start.
  TOperationEssai* Operation(const std::string& nom, int32_t codeDebut, uint32_t octetsDebut = 0, bool lever = false) {
    auto* operation = new TOperationEssai(journal, nom, lever);
    sequenceur.AjouterParamOperation(operation);
    operation->FCodeDebut = codeDebut;
    operation->FNbOctetsDebut = octetsDebut;
    return operation;
  }
  // A read pending on the local socket.
  TOperationEssai* Lecture(const Paire& p) {
    EXPECT_TRUE(sequenceur.PortTerminaison().Associer(p.local));
    auto* operation = new TOperationEssai(journal, "lecture");
    sequenceur.AjouterParamOperation(operation);
    uint32_t octets = 0;
    const bool fini =
        sequenceur.PortTerminaison().DemarrerLecture(p.local, operation->FPtrOverlapped, operation->tampon, octets);
    operation->FCodeDebut = fini ? 0 : errno;
    EXPECT_EQ(operation->FCodeDebut, plateforme::kCodeOperationEnCours);
    return operation;
  }

  Journal journal;
  TSequenceurEssai sequenceur{journal};
};

TEST_F(SequenceurOperationsTest, ReturnsAtOnceWithoutOperationsEvenWithCommandsPosted) {
  sequenceur.SetParamCommandes(
      new TCommandesEssai([&](int32_t code) { journal.push_back("commande " + std::to_string(code)); }));
  ASSERT_TRUE(sequenceur.SignalerCommandes());
  ASSERT_TRUE(sequenceur.SignalerCommandes());
  sequenceur.Boucler();
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceurOperationsTest, OperationsFinishedAtTheirStartAreHandledOnceInTheNextTurn) {
  struct Cas {
    const char* nom;
    int32_t codeDebut;
    bool paquet;
    Journal attendu;
  };
  const Cas cas[] = {
      {"success without a packet", 0, false, {"op 0 5", "op libérée"}},
      {"success with its packet", 0, true, {"op 0 0", "op libérée"}},
      {"immediate error", ECONNREFUSED, false, {"op " + std::to_string(ECONNREFUSED) + " 5", "op libérée"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    journal.clear();
    TOperationEssai* operation = Operation("op", c.codeDebut, 5);
    if (c.paquet) {
      ASSERT_TRUE(sequenceur.SignalerParamOperation(operation));
    }
    EXPECT_TRUE(journal.empty());
    sequenceur.Boucler();
    EXPECT_EQ(journal, c.attendu);
  }
}

TEST_F(SequenceurOperationsTest, UnknownPacketIsReportedAndTheLoopGoesOn) {
  plateforme::TypeBlocOverlapped inconnu;
  TOperationEssai* operation = Operation("op", plateforme::kCodeOperationEnCours);
  sequenceur.surInattendu = [&] { sequenceur.SignalerParamOperation(operation); };
  ASSERT_TRUE(sequenceur.SignalerPtrOverlapped(&inconnu));
  sequenceur.Boucler();
  EXPECT_EQ(journal, (Journal{"inattendu 0", "op 0 0", "op libérée"}));
}

TEST_F(SequenceurOperationsTest, TicksReachTheCommandOperationUntilAReadCompletes) {
  Paire p;
  Lecture(p);
  int ticks = 0;
  sequenceur.SetAttenteMax(5);
  sequenceur.SetParamCommandes(new TCommandesEssai([&](int32_t code) {
    journal.push_back("tick " + std::to_string(code));
    if (++ticks == 3) {
      ASSERT_EQ(::write(p.pair, "abc", 3), 3);
    }
  }));
  sequenceur.Boucler();
  const std::string tick = "tick " + std::to_string(plateforme::kCodeDelaiEcoule);
  EXPECT_EQ(journal, (Journal{tick, tick, tick, "lecture 0 3", "lecture libérée"}));
}

TEST_F(SequenceurOperationsTest, CancelledOperationIsFreedWithoutItsHandler) {
  Paire p;
  TOperationEssai* lecture = Lecture(p);
  TOperationEssai* terminee = Operation("terminée", 0);
  sequenceur.SetAttenteMax(5);
  sequenceur.SetParamCommandes(new TCommandesEssai([&](int32_t) {
    journal.push_back("commande");
    lecture->FOperationAnnulee = true;
    ASSERT_TRUE(sequenceur.PortTerminaison().AnnulerOperations(p.local));
  }));
  // Cancelled before its turn: even a finished start is consumed silently.
  terminee->FOperationAnnulee = true;
  sequenceur.Boucler();
  EXPECT_EQ(journal, (Journal{"terminée libérée", "commande", "lecture libérée"}));
}

TEST_F(SequenceurOperationsTest, HandlerExceptionLeavesTheLoopAfterItsOperationIsFreed) {
  Paire p;
  Lecture(p);
  Operation("op", 0, 0, true);
  try {
    sequenceur.Boucler();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("échec du traitement"));
    EXPECT_EQ(journal, (Journal{"op 0 0", "op libérée"}));
  }
  // The read left registered goes with the sequencer.
}

// Rounds of operations, fewer and more than the nodes the registry keeps
// from the previous ones: each packet reaches its own operation, once, and
// an operation registered twice is handled once.
TEST_F(SequenceurOperationsTest, OperationsRegisteredRoundAfterRoundEachGetTheirOwnPacket) {
  for (const int n : {1, 6, 2, 9, 3}) {
    SCOPED_TRACE(n);
    journal.clear();
    Journal attendu;
    std::vector<TOperationEssai*> operations;
    for (int i = 0; i < n; ++i) {
      const std::string nom = "op" + std::to_string(i);
      operations.push_back(Operation(nom, plateforme::kCodeOperationEnCours));
      if (i == n / 2) sequenceur.AjouterParamOperation(operations.back());
    }
    for (int i = n - 1; i >= 0; --i) {
      ASSERT_TRUE(sequenceur.SignalerParamOperation(operations[static_cast<size_t>(i)]));
      attendu.push_back("op" + std::to_string(i) + " 0 0");
      attendu.push_back("op" + std::to_string(i) + " libérée");
    }
    sequenceur.Boucler();
    EXPECT_EQ(journal, attendu);
    EXPECT_TRUE(sequenceur.AucuneOperation());
  }
}

// A start that finished at once makes its turn a mere poll, which must
// return however long the loop's thread is kept off its core within it: no
// packet ever comes for such an operation (here an opening refused at its
// start), and nothing else would wake the wait. Busy threads, twice as many
// as the cores, preempt the loop's thread turn after turn; delayed posts
// pending far off, as the first-frame deadlines of many channels, lengthen
// the work between the poll's start and its wait. A loop without a turn for
// two seconds is stuck: a command that raises takes it out.
TEST_F(SequenceurOperationsTest, StartsFinishedAtOnceAreCompletedWhereverTheLoopIsPreempted) {
  using namespace std::chrono;
  class TOperationComptee : public TParamOperationOverlapped {
   public:
    explicit TOperationComptee(uint64_t& fins) : fins_(fins) {}
    void TraiterFinOperation(int32_t code, uint32_t) override { fins_ += code == ECONNREFUSED ? 1 : 0; }

   private:
    uint64_t& fins_;
  };
  struct Bloquee {};
  sequenceur.SetParamCommandes(new TCommandesEssai([](int32_t) { throw Bloquee{}; }));
  std::vector<plateforme::TypeBlocOverlapped> echeances(1000);
  for (plateforme::TypeBlocOverlapped& echeance : echeances) {
    ASSERT_TRUE(sequenceur.PortTerminaison().PosterApres(&echeance, 60000));
  }
  std::atomic<bool> fin{false};
  std::vector<std::thread> occupants;
  for (unsigned i = 0; i < 2 * std::max(1u, std::thread::hardware_concurrency()); ++i) {
    occupants.emplace_back([&] {
      while (!fin.load(std::memory_order_relaxed)) {
      }
    });
  }
  std::atomic<uint64_t> tours{0};
  std::atomic<bool> finie{false};
  uint64_t fins = 0;
  bool sortieParCommande = false;
  std::thread boucle([&] {
    try {
      while (!fin.load(std::memory_order_relaxed)) {
        auto* operation = new TOperationComptee(fins);
        sequenceur.AjouterParamOperation(operation);
        operation->FCodeDebut = ECONNREFUSED;
        sequenceur.Boucler();
        tours.fetch_add(1, std::memory_order_relaxed);
      }
    } catch (const Bloquee&) {
      sortieParCommande = true;
    }
    finie = true;
  });
  // Turns for a second, then until the loop ends or stays two seconds without a turn.
  const auto debut = steady_clock::now();
  auto dernierTour = debut;
  uint64_t vus = 0;
  bool bloquee = false;
  while (!finie && !bloquee) {
    std::this_thread::sleep_for(milliseconds(20));
    const auto maintenant = steady_clock::now();
    if (maintenant - debut > seconds(1)) fin = true;
    const uint64_t n = tours.load(std::memory_order_relaxed);
    if (n != vus) {
      vus = n;
      dernierTour = maintenant;
    }
    bloquee = maintenant - dernierTour > seconds(2);
  }
  fin = true;
  if (bloquee) {
    EXPECT_TRUE(sequenceur.SignalerCommandes());
  }
  boucle.join();
  for (std::thread& occupant : occupants) occupant.join();
  EXPECT_FALSE(bloquee) << "a poll waited without end after " << vus << " turns";
  EXPECT_FALSE(sortieParCommande);
  EXPECT_GT(tours.load(), 0u);
  EXPECT_EQ(fins, tours.load());
}

TEST_F(SequenceurOperationsTest, WaitFailureRaisesTheSystemCallException) {
  Operation("op", plateforme::kCodeOperationEnCours);
  sequenceur.PortTerminaison().Fermer();
  try {
    sequenceur.Boucler();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), TexteErreurSysteme(SErreurInterneSysteme, EBADF, u"GetQueuedCompletionStatus"));
  }
}

}  // namespace
}  // namespace orvane
