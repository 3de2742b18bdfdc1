// The article tables beside the standard containers, one run each over 1e6
// rows: loading a table that has a unique and a non-unique order (the
// non-unique additions wait and are placed in bulk at the first query), the
// positional queries of both orders, a std::multiset and a sorted
// std::vector of the same keys; and the tables' merge sort beside
// std::stable_sort on the same articles, comparisons counted.
#include "bench/paire.h"
#include "foundation/base/locale_courante.h"
#include "tables/custom_xi.h"
#include "tables/index_xi.h"
#include "tables/tri_fusion_articles.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace {

struct TLigneBenchXi {
  int32_t Cle = 0;         // unique
  uint32_t Groupe = 0;     // 1000 values
};

struct TPersonneBenchXi {
  QString Nom;
  uint32_t Groupe = 0;
};

}  // namespace

OV_DECRIRE_ENREGISTREMENT(TLigneBenchXi, "TLigneBenchXi", OV_CHAMP(TLigneBenchXi, Cle),
                          OV_CHAMP(TLigneBenchXi, Groupe))
OV_DECRIRE_ENREGISTREMENT(TPersonneBenchXi, "TPersonneBenchXi", OV_CHAMP(TPersonneBenchXi, Nom),
                          OV_CHAMP(TPersonneBenchXi, Groupe))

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

// --- Numbers sorted by an order on fields ---

// TrierNumeros of 100,000 numbers (keys once per article) beside the merge
// sort pair by pair through the order's comparer, then the numbers, which
// gives the same order: on names ignoring case and accents, ignoring case,
// and on a number.
void TrierNumerosParCles(benchmark::State& etat, const QStringList* champs) {
  DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
  constexpr int32_t kPersonnes = 100000;
  const QString noms[] = {u"Lefèvre"_qs, u"Légaré"_qs, u"Côté"_qs,  u"Gagné"_qs,   u"Hébert"_qs, u"Éthier"_qs,
                          u"Noël"_qs,    u"Brûlé"_qs,  u"Müller"_qs, u"françois"_qs, u"MARTIN"_qs, u"Dubois"_qs};
  TCustomXi* xi = Creer<TCustomXi>(TArticle<TPersonneBenchXi>::Classe());
  TIndexComparaison_* ordre = TIndexComparaison_::CreateSurChamps(xi, *champs, false);
  std::mt19937 alea(42);
  std::vector<Cardinal> numeros;
  for (int32_t i = 0; i < kPersonnes; ++i) {
    const TPersonneBenchXi p{noms[alea() % std::size(noms)] + u' ' + QString::number(alea() % 5000),
                                static_cast<uint32_t>(alea() % 1000)};
    numeros.push_back(xi->AjouterArticle(&p));
  }
  std::shuffle(numeros.begin(), numeros.end(), alea);
  const TComparateurContenu_& comparer = ordre->Comparateur();
  bench::MesurerPaire(
      etat,
      [&] { benchmark::DoNotOptimize(ordre->TrierNumeros(numeros, false)); },
      [&] {
        std::vector<Cardinal> tries = numeros;
        TMergeSort<Cardinal>::Sort(std::span<Cardinal>(tries), [&](Cardinal a, Cardinal b) {
          if (const int32_t r = comparer(xi->ContenuExistant(a), xi->ContenuExistant(b), 0)) return r;
          return a < b ? -1 : 1;
        });
        benchmark::DoNotOptimize(tries.data());
      });
  xi->Free();
}
const QStringList kNoms{QStringLiteral("Nom^")};
const QStringList kNomsSansCasse{QStringLiteral("Nom")};
const QStringList kGroupes{QStringLiteral("Groupe")};
BENCHMARK_CAPTURE(TrierNumerosParCles, Noms, &kNoms)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrierNumerosParCles, NomsSansCasse, &kNomsSansCasse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrierNumerosParCles, Groupes, &kGroupes)->Unit(benchmark::kMillisecond);

// --- Free numbers ---

// A table of n rows without orders loses a tenth of them in random order,
// then gets as many new rows (which reuse the freed numbers, lowest first),
// inside a transaction that is rolled back: beside a hand-written store of
// the same rows (a vector of slots and a std::set of free numbers) doing the
// same without a rollback. The counters give the cost per deletion or
// addition of the table and of the hand-written store: the store's growth
// from 1e4 to 1e6 rows is what random access to a larger memory costs by
// itself, against which the table's growth is read.
void SupprimerPuisAjouter(benchmark::State& etat) {
  const auto n = static_cast<int32_t>(etat.range(0));
  const int32_t k = n / 10;
  std::vector<Cardinal> victimes(static_cast<size_t>(n));
  std::iota(victimes.begin(), victimes.end(), Cardinal{1});
  std::shuffle(victimes.begin(), victimes.end(), std::mt19937(11));
  victimes.resize(static_cast<size_t>(k));
  TCustomXi* xi = Creer<TCustomXi>(TArticle<TLigneBenchXi>::Classe());
  const std::vector<TLigneBenchXi>& lignes = Lignes();
  for (int32_t i = 0; i < n; ++i) xi->AjouterArticle(&lignes[static_cast<size_t>(i)]);
  std::vector<TLigneBenchXi> slots(lignes.begin(), lignes.begin() + n);
  std::vector<uint8_t> occupes(static_cast<size_t>(n), 1);
  bench::MesurerPaire(
      etat,
      [&] {
        xi->DebuterTransaction();
        for (const Cardinal c : victimes) xi->SupprimerArticle(c);
        for (int32_t i = 0; i < k; ++i) xi->AjouterArticle(&lignes[static_cast<size_t>(i)]);
        xi->Annuler();
      },
      [&] {
        std::set<Cardinal> libres;
        for (const Cardinal c : victimes) {
          occupes[c - 1] = 0;
          libres.insert(c);
        }
        for (int32_t i = 0; i < k; ++i) {
          const Cardinal c = *libres.begin();
          libres.erase(libres.begin());
          slots[c - 1] = lignes[static_cast<size_t>(i)];
          occupes[c - 1] = 1;
        }
        benchmark::DoNotOptimize(occupes.data());
      });
  // Deletions and additions, the rollback's share spread over them.
  etat.counters["ns_par_operation"] = etat.counters["propre_ns"].value / (2.0 * k);
  etat.counters["reference_ns_par_operation"] = etat.counters["reference_ns"].value / (2.0 * k);
  xi->Free();
}
BENCHMARK(SupprimerPuisAjouter)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
