#include "foundation/base/reserve_blocs.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace orvane {
namespace {

struct TRecycle : TAllocationRecyclee<TRecycle, 4> {
  explicit TRecycle(int v) : valeur(v) {}
  virtual ~TRecycle() = default;
  int valeur;
  char remplissage[40] = {};
};

// Larger than its base: allocated as usual, freed as usual.
struct TRecycleEtendu : TRecycle {
  TRecycleEtendu() : TRecycle(2) {}
  char suite[64] = {};
};

// Freed blocks come back to the next allocations of the thread, up to the
// stock's capacity; what is freed beyond it, or by a larger derived class,
// goes back to the allocator (the sanitizers' leak check sees the rest).
TEST(TReserveBlocs, LesBlocsLibresServentLesAllocationsSuivantes) {
  std::thread([] {
    std::vector<TRecycle*> objets;
    for (int i = 0; i < 6; ++i) objets.push_back(new TRecycle(i));
    const std::set<TRecycle*> adresses(objets.begin(), objets.end());
    for (TRecycle* o : objets) delete o;  // four kept, two freed
    std::set<TRecycle*> reprises;
    for (int i = 0; i < 4; ++i) reprises.insert(new TRecycle(10 + i));
    for (TRecycle* o : reprises) {
      EXPECT_TRUE(adresses.count(o)) << "un bloc gardé est rendu";
      EXPECT_GE(o->valeur, 10);
    }
    TRecycle* etendu = new TRecycleEtendu;
    const void* blocEtendu = etendu;
    delete etendu;
    TRecycle* suivant = new TRecycle(20);  // the stock is empty: not the derived object's block
    EXPECT_NE(static_cast<const void*>(suivant), blocEtendu);
    delete suivant;
    for (TRecycle* o : reprises) delete o;
  }).join();
}

// A block freed on another thread joins that thread's stock; each thread's
// stock is freed when it ends, and a block given back after that (by a
// thread-local object destroyed later) is freed at once.
TEST(TReserveBlocs, LeStockDUnThreadEstLibereASaFin) {
  TRecycle* venuDAilleurs = new TRecycle(1);
  std::thread([venuDAilleurs] {
    struct TRenduTardif {
      TRecycle* objet = nullptr;
      ~TRenduTardif() { delete objet; }
    };
    // Made before the stock's cleanup is registered: destroyed after it.
    thread_local TRenduTardif tardif;
    tardif.objet = new TRecycle(2);
    delete venuDAilleurs;
    TRecycle* repris = new TRecycle(3);
    EXPECT_EQ(repris, venuDAilleurs);
    delete repris;
  }).join();
}

}  // namespace
}  // namespace orvane
