// The own list and set beside the standard containers: adding, finding and
// sorting Cardinal values and strings. The strings are ordered by the
// locale, as the string lists and sets of the system are; the standard
// containers are given the same order (std::less for Cardinal).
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

namespace orvane {
namespace {

[[maybe_unused]] const bool kLocaleFixee = [] {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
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
  return u"article %1"_qs.arg(alea() % 1000000);
}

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
  std::shared_ptr<const IComparer<T>> c = TypeListe<T>::Comparateur();
  bool operator()(const T& a, const T& b) const { return c->Compare(a, b) < 0; }
};
template <>
struct Ordre<Cardinal> : std::less<Cardinal> {};

// --- Adding ----------------------------------------------------------------

template <class T>
void ListeAppend(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  for (auto _ : etat) {
    TypeListe<T> l;
    for (const T& x : v) l.Append(x);
    benchmark::DoNotOptimize(l);
  }
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
template <class T>
void VectorPushBack(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  for (auto _ : etat) {
    std::vector<T> l;
    for (const T& x : v) l.push_back(x);
    benchmark::DoNotOptimize(l);
  }
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
template <class T>
void EnsembleAdd(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  for (auto _ : etat) {
    TypeEnsemble<T> s;
    for (const T& x : v) s.Add(x);
    benchmark::DoNotOptimize(s);
  }
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
template <class T>
void EnsembleAssign(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  for (auto _ : etat) {
    TypeEnsemble<T> s(std::span<const T>(v.data(), v.size()));
    benchmark::DoNotOptimize(s);
  }
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
template <class T>
void SetInsert(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  for (auto _ : etat) {
    std::set<T, Ordre<T>> s;
    for (const T& x : v) s.insert(x);
    benchmark::DoNotOptimize(s);
  }
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}

// --- Finding ---------------------------------------------------------------

template <class T>
void ListeIndexOfTriee(benchmark::State& etat) {
  auto v = Valeurs<T>(etat.range(0));
  TypeListe<T> l(std::span<const T>(v.data(), v.size()));
  l.SortInPlace();
  const auto cherches = Valeurs<T>(256, 7);
  for (auto _ : etat)
    for (const T& x : cherches) benchmark::DoNotOptimize(l.IndexOf(x));
  etat.SetItemsProcessed(etat.iterations() * 256);
}
template <class T>
void VectorLowerBound(benchmark::State& etat) {
  auto v = Valeurs<T>(etat.range(0));
  std::sort(v.begin(), v.end(), Ordre<T>());
  const auto cherches = Valeurs<T>(256, 7);
  const Ordre<T> ordre;
  for (auto _ : etat)
    for (const T& x : cherches) benchmark::DoNotOptimize(std::lower_bound(v.begin(), v.end(), x, ordre));
  etat.SetItemsProcessed(etat.iterations() * 256);
}
template <class T>
void ListeIndexOfNonTriee(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  const TypeListe<T> l(v);
  const auto cherches = Valeurs<T>(16, 7);
  for (auto _ : etat)
    for (const T& x : cherches) benchmark::DoNotOptimize(l.IndexOf(x));
  etat.SetItemsProcessed(etat.iterations() * 16);
}
template <class T>
void VectorFind(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  const auto cherches = Valeurs<T>(16, 7);
  for (auto _ : etat)
    for (const T& x : cherches) benchmark::DoNotOptimize(std::find(v.begin(), v.end(), x));
  etat.SetItemsProcessed(etat.iterations() * 16);
}
template <class T>
void EnsembleContains(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  const TypeEnsemble<T> s(std::span<const T>(v.data(), v.size()));
  const auto cherches = Valeurs<T>(256, 7);
  for (auto _ : etat)
    for (const T& x : cherches) benchmark::DoNotOptimize(s.Contains(x));
  etat.SetItemsProcessed(etat.iterations() * 256);
}
template <class T>
void SetFind(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  const std::set<T, Ordre<T>> s(v.begin(), v.end());
  const auto cherches = Valeurs<T>(256, 7);
  for (auto _ : etat)
    for (const T& x : cherches) benchmark::DoNotOptimize(s.find(x));
  etat.SetItemsProcessed(etat.iterations() * 256);
}

// --- Sorting ---------------------------------------------------------------

template <class T>
void ListeSortInPlace(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  for (auto _ : etat) {
    etat.PauseTiming();
    TypeListe<T> l(v);
    etat.ResumeTiming();
    l.SortInPlace();
    benchmark::DoNotOptimize(l);
  }
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
template <class T>
void VectorSort(benchmark::State& etat) {
  const auto v = Valeurs<T>(etat.range(0));
  for (auto _ : etat) {
    etat.PauseTiming();
    std::vector<T> l = v;
    etat.ResumeTiming();
    std::sort(l.begin(), l.end(), Ordre<T>());
    benchmark::DoNotOptimize(l);
  }
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}

#define OV_PAIRE(Propre, Standard, T, bas, haut)                          \
  BENCHMARK_TEMPLATE(Propre, T)->RangeMultiplier(8)->Range(bas, haut);   \
  BENCHMARK_TEMPLATE(Standard, T)->RangeMultiplier(8)->Range(bas, haut)

OV_PAIRE(ListeAppend, VectorPushBack, Cardinal, 16, 1 << 16);
OV_PAIRE(ListeAppend, VectorPushBack, QString, 16, 1 << 14);
OV_PAIRE(EnsembleAdd, SetInsert, Cardinal, 16, 1 << 14);
OV_PAIRE(EnsembleAdd, SetInsert, QString, 16, 1 << 12);
OV_PAIRE(EnsembleAssign, SetInsert, Cardinal, 16, 1 << 14);
OV_PAIRE(EnsembleAssign, SetInsert, QString, 16, 1 << 12);
OV_PAIRE(ListeIndexOfTriee, VectorLowerBound, Cardinal, 16, 1 << 16);
OV_PAIRE(ListeIndexOfTriee, VectorLowerBound, QString, 16, 1 << 14);
OV_PAIRE(ListeIndexOfNonTriee, VectorFind, Cardinal, 8, 1 << 12);
OV_PAIRE(EnsembleContains, SetFind, Cardinal, 16, 1 << 16);
OV_PAIRE(EnsembleContains, SetFind, QString, 16, 1 << 14);
OV_PAIRE(ListeSortInPlace, VectorSort, Cardinal, 16, 1 << 16);
OV_PAIRE(ListeSortInPlace, VectorSort, QString, 16, 1 << 14);

}  // namespace
}  // namespace orvane
