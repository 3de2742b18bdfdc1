// The own list and set beside the standard containers, pair by pair:
// adding, finding and sorting Cardinal values and strings. The strings are
// ordered by the locale, as the string lists and sets of the system are; the
// standard containers are given the same order (std::less for Cardinal).
#include "bench/paire.h"
#include "foundation/base/locale_courante.h"
#include "foundation/containers/comparateurs.h"
#include "foundation/containers/ensemble.h"
#include "foundation/containers/liste.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QString>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <vector>

namespace orvane::bench {
namespace {

// Times the own list and set against std::vector and std::set on the same pseudo-random values.
// Each benchmark draws its data with Valeurs before measuring, then hands MesurerPaire two
// lambdas, the own container first and the standard one second. Ordre lends the standard side the
// comparison of the own containers, so that both order strings alike. The locale is set by a
// static initialiser placed above the registrations, hence before a benchmark body can run.
[[maybe_unused]] const bool kLocaleFixee = [] {
  DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
  return true;
}();

template <class T>
T Valeur(std::mt19937& alea);
template <>
Cardinal Valeur<Cardinal>(std::mt19937& alea) {
  return static_cast<Cardinal>(alea());
}
template <>
QString Valeur<QString>(std::mt19937& alea) {
  // Numbers run from 0 to 999999 without leading zeros. Long runs hold duplicates: 4096 draws give
  // about 4096 × 4095 / 2 / 1000000, or 8, equal pairs.
  return u"article %1"_qs.arg(alea() % 1000000);
}

// The seed alone decides the sequence: the same n and graine give equal vectors on every call. The
// finding benchmarks pass 7 for the values they look for, which makes them a separate draw from
// the stored ones (42).
template <class T>
std::vector<T> Valeurs(int64_t n, uint32_t graine = 42) {
  std::mt19937 alea(graine);
  std::vector<T> v;
  v.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) v.push_back(Valeur<T>(alea));
  return v;
}

// The ordering of the own containers, for the standard ones.
template <class T>
struct Ordre {
  // Fetched once per Ordre object; copies made by the standard algorithms share it through the
  // pointer.
  std::shared_ptr<const IComparer<T>> c = TypeListe<T>::Comparateur();
  // Strictly below zero: equal values answer false both ways, which std::set takes as a duplicate.
  bool operator()(const T& a, const T& b) const { return c->Compare(a, b) < 0; }
};
// Cardinal skips the comparator object, leaving a stateless comparison that the compiler can
// inline.
template <>
struct Ordre<Cardinal> : std::less<Cardinal> {};

// --- Adding ----------------------------------------------------------------

template <class T>
void AppendContrePushBack(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  MesurerPaire(
      etat,
      [&] {
        // Neither side reserves, so growing the storage is part of the measure, and so is
        // destroying the container at the end of the lambda.
        TypeListe<T> l;
        for (const T& x : v) l.Append(x);
        benchmark::DoNotOptimize(l);
      },
      [&] {
        std::vector<T> l;
        for (const T& x : v) l.push_back(x);
        benchmark::DoNotOptimize(l);
      });
  // Counts n values per iteration, those of one side, although both containers receive them.
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
// The multiplier must be set before Range, which builds the sizes at once: the two bounds and the
// powers of 64 between them, here 16, 64, 4096, 262144 and 1048576.
BENCHMARK_TEMPLATE(AppendContrePushBack, Cardinal)->RangeMultiplier(64)->Range(16, 1 << 20);
BENCHMARK_TEMPLATE(AppendContrePushBack, Cardinal)->Arg(1'000'000);
BENCHMARK_TEMPLATE(AppendContrePushBack, QString)->RangeMultiplier(64)->Range(16, 1 << 14);

// One value at a time, in random order: Add shifts the tail (n² moves).
template <class T>
void AddContreSetInsert(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  MesurerPaire(
      etat,
      [&] {
        TypeEnsemble<T> s;
        for (const T& x : v) s.Add(x);
        benchmark::DoNotOptimize(s);
      },
      [&] {
        // For strings, the comparator is fetched here, once per set and inside the measured
        // lambda.
        std::set<T, Ordre<T>> s;
        for (const T& x : v) s.insert(x);
        benchmark::DoNotOptimize(s);
      });
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK_TEMPLATE(AddContreSetInsert, Cardinal)->RangeMultiplier(8)->Range(16, 1 << 14);
BENCHMARK_TEMPLATE(AddContreSetInsert, QString)->RangeMultiplier(8)->Range(16, 1 << 12);

// The bulk path: all the values at once, sorted and de-duplicated.
template <class T>
void AssignContreSetInsert(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  MesurerPaire(
      etat,
      [&] {
        TypeEnsemble<T> s(std::span<const T>(v.data(), v.size()));
        benchmark::DoNotOptimize(s);
      },
      [&] {
        // The standard side has no bulk step here: the values still go in one by one, each with
        // its own search and node.
        std::set<T, Ordre<T>> s;
        for (const T& x : v) s.insert(x);
        benchmark::DoNotOptimize(s);
      });
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
// Arg adds one more size after those of Range: 16, 64, 4096, 16384, then 1000000.
BENCHMARK_TEMPLATE(AssignContreSetInsert, Cardinal)->RangeMultiplier(64)->Range(16, 1 << 14)->Arg(1'000'000);
BENCHMARK_TEMPLATE(AssignContreSetInsert, QString)->RangeMultiplier(8)->Range(16, 1 << 12);

// --- Finding ---------------------------------------------------------------

template <class T>
void IndexOfTrieeContreLowerBound(benchmark::State& etat) {
  auto v = Valeurs<T>(etat.range(0));
  // Copied from v while it is still in drawing order; each side is then sorted by its own means,
  // outside the measured lambdas.
  TypeListe<T> l(std::span<const T>(v.data(), v.size()));
  l.SortInPlace();
  std::sort(v.begin(), v.end(), Ordre<T>());
  // Most searches miss: with 16384 strings stored out of 1000000 possible, about 4 of the 256 are
  // present.
  const auto cherches = Valeurs<T>(256, 7);
  // Made once, so that no search pays for fetching the comparator.
  const Ordre<T> ordre;
  MesurerPaire(
      etat,
      [&] {
        for (const T& x : cherches) benchmark::DoNotOptimize(l.IndexOf(x));
      },
      [&] {
        for (const T& x : cherches) benchmark::DoNotOptimize(std::lower_bound(v.begin(), v.end(), x, ordre));
      });
  etat.SetItemsProcessed(etat.iterations() * 256);
}
BENCHMARK_TEMPLATE(IndexOfTrieeContreLowerBound, Cardinal)->RangeMultiplier(8)->Range(16, 1 << 16);
BENCHMARK_TEMPLATE(IndexOfTrieeContreLowerBound, QString)->RangeMultiplier(8)->Range(16, 1 << 14);

void IndexOfNonTrieeContreFind(benchmark::State& etat) {
  const auto v = Valeurs<Cardinal>(etat.range(0));
  // Left in drawing order on purpose of the comparison: std::find needs no order, and a miss makes
  // it read all n values.
  const TypeListe<Cardinal> l(v);
  const auto cherches = Valeurs<Cardinal>(16, 7);
  MesurerPaire(
      etat,
      [&] {
        for (Cardinal x : cherches) benchmark::DoNotOptimize(l.IndexOf(x));
      },
      [&] {
        for (Cardinal x : cherches) benchmark::DoNotOptimize(std::find(v.begin(), v.end(), x));
      });
  etat.SetItemsProcessed(etat.iterations() * 16);
}
BENCHMARK(IndexOfNonTrieeContreFind)->RangeMultiplier(8)->Range(8, 1 << 12);

template <class T>
void ContainsContreSetFind(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  const TypeEnsemble<T> s(std::span<const T>(v.data(), v.size()));
  // Both sets are built before measuring; only the lookups are inside the lambdas.
  const std::set<T, Ordre<T>> reference(v.begin(), v.end());
  const auto cherches = Valeurs<T>(256, 7);
  MesurerPaire(
      etat,
      [&] {
        for (const T& x : cherches) benchmark::DoNotOptimize(s.Contains(x));
      },
      [&] {
        for (const T& x : cherches) benchmark::DoNotOptimize(reference.find(x));
      });
  etat.SetItemsProcessed(etat.iterations() * 256);
}
BENCHMARK_TEMPLATE(ContainsContreSetFind, Cardinal)->RangeMultiplier(8)->Range(16, 1 << 16);
BENCHMARK_TEMPLATE(ContainsContreSetFind, QString)->RangeMultiplier(8)->Range(16, 1 << 14);

// --- Sorting ---------------------------------------------------------------

template <class T>
void SortInPlaceContreSort(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  MesurerPaire(
      etat,
      [&](TChrono& c) {
        // A fresh unsorted copy each time, since sorting in place would hand the next run an
        // already sorted list. The copy stays outside Mesurer, which wraps the sort alone.
        TypeListe<T> l(v);
        c.Mesurer([&] { l.SortInPlace(); });
        benchmark::DoNotOptimize(l);
      },
      [&](TChrono& c) {
        std::vector<T> l = v;
        // Ordre is built inside the timed part, so for strings one fetch of the comparator counts
        // with the sort.
        c.Mesurer([&] { std::sort(l.begin(), l.end(), Ordre<T>()); });
        benchmark::DoNotOptimize(l);
      });
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK_TEMPLATE(SortInPlaceContreSort, Cardinal)->RangeMultiplier(8)->Range(16, 1 << 16);
BENCHMARK_TEMPLATE(SortInPlaceContreSort, QString)->RangeMultiplier(8)->Range(16, 1 << 14);

}  // namespace
}  // namespace orvane::bench
