// The article tables beside the standard containers, one run each over 1e6
// rows: loading a table that has a unique and a non-unique order (the
// non-unique additions wait and are placed in bulk at the first query), the
// positional queries of both orders, a std::multiset and a sorted
// std::vector of the same keys; and the tables' merge sort beside
// std::stable_sort on the same articles, comparisons counted.
#include "tables/custom_xi.h"
#include "tables/index_xi.h"
#include "tables/tri_fusion_articles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

struct TLigneBenchXi {
  int32_t Cle = 0;         // unique
  uint32_t Groupe = 0;     // 1000 values
};

}  // namespace

OV_DECRIRE_ENREGISTREMENT(TLigneBenchXi, "TLigneBenchXi", OV_CHAMP(TLigneBenchXi, Cle),
                          OV_CHAMP(TLigneBenchXi, Groupe))

namespace orvane {
namespace {

constexpr int32_t kLignes = 1000000;
constexpr int32_t kRequetes = 1000000;

const std::vector<TLigneBenchXi>& Lignes() {
  static const std::vector<TLigneBenchXi> lignes = [] {
    std::mt19937 alea(42);
    std::vector<int32_t> cles(kLignes);
    std::iota(cles.begin(), cles.end(), 0);
    std::shuffle(cles.begin(), cles.end(), alea);
    std::vector<TLigneBenchXi> l(kLignes);
    for (int32_t i = 0; i < kLignes; ++i) l[static_cast<size_t>(i)] = {cles[static_cast<size_t>(i)], static_cast<uint32_t>(alea() % 1000)};
    return l;
  }();
  return lignes;
}

const TLigneBenchXi& Ligne(const void* p) { return *static_cast<const TLigneBenchXi*>(p); }

int32_t ComparerCles(const void* a, const void* b, int32_t) {
  const int32_t x = Ligne(a).Cle;
  const int32_t y = Ligne(b).Cle;
  return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t ComparerGroupes(const void* a, const void* b, int32_t) {
  const uint32_t x = Ligne(a).Groupe;
  const uint32_t y = Ligne(b).Groupe;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// A table of the rows with its two orders.
struct TableBench {
  TCustomXi* xi = Creer<TCustomXi>(TArticle<TLigneBenchXi>::Classe());
  TIndexComparaison_* unique = TIndexComparaison_::CreateSurComparateur(
      xi, {}, ComparerCles, nullptr, TAuxDeclIndex::ProcDeclarationUnicite(true), nullptr);
  TIndexComparaison_* groupes = TIndexComparaison_::CreateSurComparateur(
      xi, {}, ComparerGroupes, nullptr, TAuxDeclIndex::ProcDeclarationUnicite(false), nullptr);

  ~TableBench() { xi->Free(); }
  void Charger() {
    for (const TLigneBenchXi& l : Lignes()) xi->AjouterArticle(&l);
  }
};

std::vector<int32_t> PositionsAuHasard() {
  std::mt19937 alea(7);
  std::vector<int32_t> p(kRequetes);
  for (int32_t& x : p) x = static_cast<int32_t>(alea() % kLignes) + 1;
  return p;
}

// --- Article tables ---

void XiChargement(benchmark::State& etat) {
  for (auto _ : etat) {
    TableBench t;
    t.Charger();
    benchmark::DoNotOptimize(t.xi->NombreArticles());
    etat.PauseTiming();
    t.groupes->Nombre();  // places the waiting articles outside the measure
    etat.ResumeTiming();
  }
}

void XiPremiereRequete(benchmark::State& etat) {
  for (auto _ : etat) {
    etat.PauseTiming();
    TableBench t;
    t.Charger();
    etat.ResumeTiming();
    benchmark::DoNotOptimize(t.groupes->Nombre());  // one merge sort, then the merge into the set
  }
}

void XiPositions(benchmark::State& etat, bool ordreUnique) {
  TableBench t;
  t.Charger();
  TIndexComparaison_* ordre = ordreUnique ? t.unique : t.groupes;
  ordre->Nombre();
  const std::vector<int32_t> positions = PositionsAuHasard();
  for (auto _ : etat) {
    for (const int32_t p : positions) {
      const Cardinal n = ordre->NumeroALaPosition(p);
      benchmark::DoNotOptimize(ordre->PositionDe(n == 1 ? 2 : n - 1));  // the cache does not help
    }
  }
  etat.SetItemsProcessed(2 * static_cast<int64_t>(kRequetes));
}
void XiPositionsUnique(benchmark::State& etat) { XiPositions(etat, true); }
void XiPositionsNonUnique(benchmark::State& etat) { XiPositions(etat, false); }

void XiParcoursPositionDe(benchmark::State& etat) {
  // A walk in order: each PositionDe is answered from the cache.
  TableBench t;
  t.Charger();
  const std::vector<Cardinal> numeros = t.groupes->Numeros();
  for (auto _ : etat) {
    int64_t somme = 0;
    for (const Cardinal n : numeros) somme += t.groupes->PositionDe(n);
    benchmark::DoNotOptimize(somme);
  }
  etat.SetItemsProcessed(kLignes);
}

// --- Standard containers of the same keys ---

void MultisetChargement(benchmark::State& etat) {
  for (auto _ : etat) {
    std::set<int32_t> cles;
    std::multiset<std::pair<uint32_t, uint32_t>> groupes;
    uint32_t n = 0;
    for (const TLigneBenchXi& l : Lignes()) {
      cles.insert(l.Cle);
      groupes.emplace(l.Groupe, ++n);
    }
    benchmark::DoNotOptimize(groupes.size());
  }
}

void VecteurTrieChargement(benchmark::State& etat) {
  for (auto _ : etat) {
    std::vector<int32_t> cles;
    std::vector<std::pair<uint32_t, uint32_t>> groupes;
    cles.reserve(kLignes);
    groupes.reserve(kLignes);
    uint32_t n = 0;
    for (const TLigneBenchXi& l : Lignes()) {
      cles.push_back(l.Cle);
      groupes.emplace_back(l.Groupe, ++n);
    }
    std::sort(cles.begin(), cles.end());
    std::stable_sort(groupes.begin(), groupes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(groupes.data());
  }
}

void VecteurTriePositions(benchmark::State& etat) {
  std::vector<std::pair<uint32_t, uint32_t>> groupes;
  uint32_t n = 0;
  for (const TLigneBenchXi& l : Lignes()) groupes.emplace_back(l.Groupe, ++n);
  std::sort(groupes.begin(), groupes.end());
  const std::vector<int32_t> positions = PositionsAuHasard();
  for (auto _ : etat) {
    for (const int32_t p : positions) {
      const auto& e = groupes[static_cast<size_t>(p - 1)];
      benchmark::DoNotOptimize(std::lower_bound(groupes.begin(), groupes.end(), e) - groupes.begin());
    }
  }
  etat.SetItemsProcessed(2 * static_cast<int64_t>(kRequetes));
}

// --- Merge sort of articles ---

// The articles of a loaded table in number order, as an order sorts them.
void Trier(benchmark::State& etat, bool fusion) {
  TableBench t;
  t.Charger();
  std::vector<TArticleXi_*> articles;
  for (Cardinal n = 1; n <= static_cast<Cardinal>(kLignes); ++n) articles.push_back(t.xi->Article(n, 1));
  int64_t comparaisons = 0;
  auto comparer = [&](const TArticleXi_* a, const TArticleXi_* b) {
    ++comparaisons;
    const int32_t r = ComparerGroupes(t.xi->ContenuArticle(a), t.xi->ContenuArticle(b), 0);
    return r != 0 ? r : (a->FNumero < b->FNumero ? -1 : 1);
  };
  for (auto _ : etat) {
    etat.PauseTiming();
    std::vector<TArticleXi_*> a = articles;
    etat.ResumeTiming();
    if (fusion)
      TMergeSort<TArticleXi_*>::Sort(a, comparer);
    else
      std::stable_sort(a.begin(), a.end(), [&](const TArticleXi_* x, const TArticleXi_* y) { return comparer(x, y) < 0; });
    benchmark::DoNotOptimize(a.data());
  }
  etat.counters["comparaisons"] = static_cast<double>(comparaisons);
}
void TriFusionArticles(benchmark::State& etat) { Trier(etat, true); }
void StableSortArticles(benchmark::State& etat) { Trier(etat, false); }

#define OV_UNE_FOIS(f) BENCHMARK(f)->Iterations(1)->Unit(benchmark::kMillisecond)
OV_UNE_FOIS(XiChargement);
OV_UNE_FOIS(XiPremiereRequete);
OV_UNE_FOIS(XiPositionsUnique);
OV_UNE_FOIS(XiPositionsNonUnique);
OV_UNE_FOIS(XiParcoursPositionDe);
OV_UNE_FOIS(MultisetChargement);
OV_UNE_FOIS(VecteurTrieChargement);
OV_UNE_FOIS(VecteurTriePositions);
OV_UNE_FOIS(TriFusionArticles);
OV_UNE_FOIS(StableSortArticles);

}  // namespace
}  // namespace orvane
