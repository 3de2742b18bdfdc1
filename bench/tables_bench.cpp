// The structures under the article tables beside the standard ones, each a
// pair run side by side (bench/paire.h): the B-tree ordered set at degree 32
// against std::set (and the policy-based order-statistics tree for ranks),
// and the block allocator against new/delete and a pool resource. Each side
// does 1e6 tree operations or 1e7 allocate/free pairs per iteration.
#include "bench/paire.h"
#include "tables/allocateur_par_bloc.h"
#include "tables/btree_set.h"

#include <benchmark/benchmark.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <random>
#include <set>
#include <vector>

namespace orvane {
namespace {

// Number of values drawn, not of distinct ones: a value drawn twice is stored once, so a filled
// set may hold fewer.
constexpr int64_t kOperations = 1000000;
constexpr int64_t kPaires = 10000000;
constexpr int32_t kDegre = 32;

using ArbreRangs = __gnu_pbds::tree<Cardinal, __gnu_pbds::null_type, std::less<Cardinal>, __gnu_pbds::rb_tree_tag,
                                    __gnu_pbds::tree_order_statistics_node_update>;

// Built once, on the first call, then shared by reference. The fixed seed gives both sides of a
// pair the same values in the same order, run after run.
const std::vector<Cardinal>& Valeurs() {
  static const std::vector<Cardinal> v = [] {
    std::mt19937 alea(42);
    std::vector<Cardinal> r(static_cast<size_t>(kOperations));
    for (Cardinal& x : r) x = static_cast<Cardinal>(alea());
    return r;
  }();
  return v;
}

// 1-based positions, uniformly drawn.
std::vector<int32_t> Positions(int32_t n) {
  std::mt19937 alea(7);
  std::vector<int32_t> p(static_cast<size_t>(kOperations));
  // The remainder lies in 0..n-1 and the added 1 moves it to 1..n: with n = 10, a draw of 23 gives
  // 4. n must be above zero, or the modulo divides by zero.
  for (int32_t& x : p) x = static_cast<int32_t>(alea() % static_cast<uint32_t>(n)) + 1;
  return p;
}

template <class Ensemble>
void Remplir(Ensemble& e) {
  for (Cardinal v : Valeurs()) e.insert(v);
}
// Being no template, this overload is preferred for a BTreeSet, whose insertion is named Add
// rather than insert.
void Remplir(BTreeSet& e) {
  for (Cardinal v : Valeurs()) e.Add(v);
}

// --- Inserts ---

void BTreeContreStdSetInsertions(benchmark::State& etat) {
  bench::MesurerPaire(
      etat,
      [] {
        // The set lives and dies inside the body, so its destruction belongs to the work compared,
        // on both sides.
        BTreeSet s(kDegre);
        Remplir(s);
        benchmark::DoNotOptimize(s.Len());
      },
      [] {
        std::set<Cardinal> s;
        Remplir(s);
        benchmark::DoNotOptimize(s.size());
      });
}
void PbdsInsertions(benchmark::State& etat) {
  for (auto _ : etat) {
    ArbreRangs s;
    Remplir(s);
    benchmark::DoNotOptimize(s.size());
  }
}

// --- Removals (every element, in another random order), the filling outside the measure ---

std::vector<Cardinal> OrdreDeRetrait() {
  // A copy, since the shuffle must not disturb the order that Valeurs shares with the other
  // benchmarks.
  std::vector<Cardinal> v = Valeurs();
  std::shuffle(v.begin(), v.end(), std::mt19937(3));
  return v;
}

void BTreeContreStdSetRetraits(benchmark::State& etat) {
  const std::vector<Cardinal> ordre = OrdreDeRetrait();
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& c) {
        auto s = std::make_unique<BTreeSet>(kDegre);
        Remplir(*s);
        c.Mesurer([&] {
          // The order keeps repeated draws, so the second removal of such a value looks for an
          // element already gone; the std::set side meets the same misses.
          for (Cardinal v : ordre) s->Remove(v);
        });
        benchmark::DoNotOptimize(s->Len());
      },
      [&](bench::TChrono& c) {
        auto s = std::make_unique<std::set<Cardinal>>();
        Remplir(*s);
        c.Mesurer([&] {
          for (Cardinal v : ordre) s->erase(v);
        });
        benchmark::DoNotOptimize(s->size());
      });
}

// --- Ranks: the N-th element, and the position of an element, against the
// policy-based order-statistics tree ---

void BTreeContrePbdsNiemeElement(benchmark::State& etat) {
  // Both trees are filled once, before the pair: lookups change nothing, so every pass can reuse
  // them.
  BTreeSet b(kDegre);
  Remplir(b);
  ArbreRangs p;
  Remplir(p);
  // Bounded by the elements really held, not by kOperations: past the last one, find_by_order
  // returns end(), which must not be dereferenced.
  const std::vector<int32_t> positions = Positions(b.Len());
  bench::MesurerPaire(
      etat,
      [&] {
        Cardinal somme = 0;
        for (int32_t n : positions) somme += b.FindNThElement(n);
        benchmark::DoNotOptimize(somme);
      },
      [&] {
        Cardinal somme = 0;
        // find_by_order counts from 0, hence n - 1: position 1 is the smallest element on both
        // sides.
        for (int32_t n : positions) somme += *p.find_by_order(static_cast<size_t>(n - 1));
        benchmark::DoNotOptimize(somme);
      });
}
void BTreeContrePbdsPositionDUnElement(benchmark::State& etat) {
  BTreeSet b(kDegre);
  Remplir(b);
  ArbreRangs p;
  Remplir(p);
  bench::MesurerPaire(
      etat,
      [&] {
        int64_t somme = 0;
        for (Cardinal v : Valeurs()) somme += b.FindNodeRef(v).GetOrder(b.Len());
        benchmark::DoNotOptimize(somme);
      },
      [&] {
        int64_t somme = 0;
        // order_of_key counts the keys strictly below v; adding 1 makes it a 1-based position.
        // Among 3, 8 and 9, the key 8 has one below it and so gets 2.
        for (Cardinal v : Valeurs()) somme += static_cast<int64_t>(p.order_of_key(v)) + 1;
        benchmark::DoNotOptimize(somme);
      });
}

// --- Walks over every element ---

void BTreeContreStdSetParcours(benchmark::State& etat) {
  BTreeSet b(kDegre);
  Remplir(b);
  std::set<Cardinal> s;
  Remplir(s);
  bench::MesurerPaire(
      etat,
      [&] {
        Cardinal somme = 0;
        LeafNodeRef r = b.FindNThElementNodeRef(1);
        // The value is read before the first step, so the walk needs a tree with at least one
        // element; Next ends it by returning false.
        do somme += r.Value();
        while (r.Next());
        benchmark::DoNotOptimize(somme);
      },
      [&] {
        Cardinal somme = 0;
        for (Cardinal v : s) somme += v;
        benchmark::DoNotOptimize(somme);
      });
}

// --- Allocate/free pairs: a window of 1024 live elements of 32 bytes, the
// oldest given back each time a new one is taken. ---

constexpr size_t kFenetre = 1024;
constexpr size_t kTaille = 32;

// Fills the window, turns it over kPaires times, then empties it, so every block goes back before
// the caller's allocator is destroyed.
template <class Allouer, class Liberer>
void Paires(Allouer&& allouer, Liberer&& liberer) {
  std::array<void*, kFenetre> vivants{};
  for (void*& p : vivants) p = allouer();
  for (int64_t i = 0; i < kPaires; ++i) {
    // The window is a ring: slot i % 1024 holds the oldest block, so turn 1024 gives back what
    // turn 0 took. Freeing before taking keeps at most 1024 blocks live.
    void*& p = vivants[static_cast<size_t>(i) % kFenetre];
    liberer(p);
    p = allouer();
    // Lets the pointer escape; otherwise the compiler may elide a matching new and delete.
    benchmark::DoNotOptimize(p);
  }
  for (void* p : vivants) liberer(p);
}

void AllocateurParBlocContreNewDelete(benchmark::State& etat) {
  bench::MesurerPaire(
      etat,
      [] {
        TAllocateurParBloc a(kTaille, 16);
        Paires([&] { return a.AllouerElement(); }, [&](void* p) { a.LibererElement(p); });
      },
      [] {
        // The cast back to char* is required: delete[] must see the type that new[] created, not
        // void*.
        Paires([] { return static_cast<void*>(new char[kTaille]); }, [](void* p) { delete[] static_cast<char*>(p); });
      });
}
void AllocateurParBlocContrePoolResource(benchmark::State& etat) {
  bench::MesurerPaire(
      etat,
      [] {
        TAllocateurParBloc a(kTaille, 16);
        Paires([&] { return a.AllouerElement(); }, [&](void* p) { a.LibererElement(p); });
      },
      [] {
        std::pmr::unsynchronized_pool_resource pool;
        // A pool resource needs the same size and alignment at deallocation as at allocation. This
        // one takes no lock, so it must stay on one thread.
        Paires([&] { return pool.allocate(kTaille, 8); }, [&](void* p) { pool.deallocate(p, kTaille, 8); });
      });
}

// A fixed iteration count replaces the library's own search for one, which would repeat these long
// bodies.
#define OV_PAIRE(f) BENCHMARK(f)->Iterations(4)->Unit(benchmark::kMillisecond)

OV_PAIRE(BTreeContreStdSetInsertions);
BENCHMARK(PbdsInsertions)->Iterations(1)->Unit(benchmark::kMillisecond);
OV_PAIRE(BTreeContreStdSetRetraits);
OV_PAIRE(BTreeContrePbdsNiemeElement);
OV_PAIRE(BTreeContrePbdsPositionDUnElement);
OV_PAIRE(BTreeContreStdSetParcours);
OV_PAIRE(AllocateurParBlocContreNewDelete);
OV_PAIRE(AllocateurParBlocContrePoolResource);

}  // namespace
}  // namespace orvane
