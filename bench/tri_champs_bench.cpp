// Sorting 1,000,000 rows of an article table through a comparison built
// from field names (TComparateurChamps) beside std::stable_sort over a
// hand-written comparator of the same fields: the cost of untyped field
// access once the names are resolved, by the comparison's own sort (keys
// once per row) and pair by pair through ComparerArticles.
#include "bench/paire.h"
#include "serialisation/typeinfo/comparateur_champs.h"
#include "serialisation/typeinfo/infos_type.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>
#include <random>
#include <vector>

namespace {

struct TLigneBench {
  uint32_t Numero = 0;
  int32_t Rang = 0;
  double Poids = 0;
};

}  // namespace

OV_DECRIRE_ENREGISTREMENT(TLigneBench, "TLigneBench", OV_CHAMP(TLigneBench, Numero), OV_CHAMP(TLigneBench, Rang),
                          OV_CHAMP(TLigneBench, Poids))

namespace {

constexpr size_t kNombreLignes = 1'000'000;

const std::vector<TLigneBench>& Lignes() {
  static const std::vector<TLigneBench> lignes = [] {
    std::mt19937 alea(42);
    std::vector<TLigneBench> l(kNombreLignes);
    for (TLigneBench& ligne : l) {
      ligne.Numero = alea() % 50'000;
      ligne.Rang = static_cast<int32_t>(alea() % 1000) - 500;
      ligne.Poids = static_cast<double>(alea()) / 7.0;
    }
    return l;
  }();
  return lignes;
}

std::vector<const TLigneBench*> Ordre() {
  std::vector<const TLigneBench*> ordre;
  ordre.reserve(kNombreLignes);
  for (const TLigneBench& l : Lignes()) ordre.push_back(&l);
  return ordre;
}

// Both sides sort the same rows, by pointer; the reference with
// std::stable_sort over a hand-written comparator.
template <class Propre, class AMain>
void Trier(benchmark::State& etat, Propre propre, AMain aMain) {
  orvane::bench::MesurerPaire(
      etat,
      [propre](orvane::bench::TChrono& c) {
        std::vector<const TLigneBench*> ordre = Ordre();
        c.Mesurer([&] { propre(ordre); });
        benchmark::DoNotOptimize(ordre.data());
      },
      [aMain](orvane::bench::TChrono& c) {
        std::vector<const TLigneBench*> ordre = Ordre();
        c.Mesurer([&] { std::stable_sort(ordre.begin(), ordre.end(), aMain); });
        benchmark::DoNotOptimize(ordre.data());
      });
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(kNombreLignes));
}

bool UnCardinalAMain(const TLigneBench* a, const TLigneBench* b) { return a->Numero < b->Numero; }

bool TroisClesAMain(const TLigneBench* a, const TLigneBench* b) {
  if (a->Numero != b->Numero) return a->Numero < b->Numero;
  if (a->Rang != b->Rang) return a->Rang > b->Rang;
  // The total order of doubles, as the field's comparer: no NaN here.
  return a->Poids < b->Poids;
}

const QStringList kUnCardinal{QStringLiteral("Numero")};
const QStringList kTroisCles{QStringLiteral("Numero"), QStringLiteral("!Rang"), QStringLiteral("Poids")};

// The rows sorted by the comparison itself: keys computed once per row.
void TriParChamps(benchmark::State& etat, const QStringList* index,
                  bool (*aMain)(const TLigneBench*, const TLigneBench*)) {
  const auto champs = orvane::CreerInfosChamps(orvane::InfosTypeDe<TLigneBench>());
  const orvane::TComparateurChamps comparaison(*index, champs.get());
  Trier(
      etat, [&](std::vector<const TLigneBench*>& o) { comparaison.TrierLignes(std::span(o)); }, aMain);
}
BENCHMARK_CAPTURE(TriParChamps, UnCardinal, &kUnCardinal, &UnCardinalAMain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TriParChamps, TroisCles, &kTroisCles, &TroisClesAMain)->Unit(benchmark::kMillisecond);

// The rows sorted by std::stable_sort over ComparerArticles, pair by pair,
// as an index compares them.
void TriParComparerArticles(benchmark::State& etat, const QStringList* index,
                            bool (*aMain)(const TLigneBench*, const TLigneBench*)) {
  const auto champs = orvane::CreerInfosChamps(orvane::InfosTypeDe<TLigneBench>());
  const orvane::TComparateurChamps comparaison(*index, champs.get());
  Trier(
      etat,
      [&](std::vector<const TLigneBench*>& o) {
        std::stable_sort(o.begin(), o.end(), [&](const TLigneBench* a, const TLigneBench* b) {
          return comparaison.ComparerArticles(a, b, 0) < 0;
        });
      },
      aMain);
}
BENCHMARK_CAPTURE(TriParComparerArticles, UnCardinal, &kUnCardinal, &UnCardinalAMain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TriParComparerArticles, TroisCles, &kTroisCles, &TroisClesAMain)->Unit(benchmark::kMillisecond);

}  // namespace
