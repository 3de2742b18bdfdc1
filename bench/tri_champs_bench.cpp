// Sorting 1,000,000 rows of an article table through a comparison built
// from field names (TComparateurChamps) beside std::stable_sort over a
// hand-written comparator of the same fields: the cost of untyped field
// access once the names are resolved.
#include "bench/paire.h"
#include "serialisation/typeinfo/comparateur_champs.h"
#include "serialisation/typeinfo/infos_type.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Both sides sort the same rows, by pointer, with std::stable_sort; only
// the comparison differs.
template <class Propre, class AMain>
void Trier(benchmark::State& etat, Propre propre, AMain aMain) {
  const auto cote = [](auto inferieur) {
    return [inferieur](orvane::bench::TChrono& c) {
      std::vector<const TLigneBench*> ordre = Ordre();
      c.Mesurer([&] { std::stable_sort(ordre.begin(), ordre.end(), inferieur); });
      benchmark::DoNotOptimize(ordre.data());
    };
  };
  orvane::bench::MesurerPaire(etat, cote(propre), cote(aMain));
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(kNombreLignes));
}

void TriParChampUnCardinal(benchmark::State& etat) {
  const auto champs = orvane::CreerInfosChamps(orvane::InfosTypeDe<TLigneBench>());
  const orvane::TComparateurChamps index({QStringLiteral("Numero")}, champs.get());
  Trier(
      etat, [&](const TLigneBench* a, const TLigneBench* b) { return index.ComparerArticles(a, b, 0) < 0; },
      [](const TLigneBench* a, const TLigneBench* b) { return a->Numero < b->Numero; });
}
BENCHMARK(TriParChampUnCardinal)->Unit(benchmark::kMillisecond);

void TriParChampsTroisCles(benchmark::State& etat) {
  const auto champs = orvane::CreerInfosChamps(orvane::InfosTypeDe<TLigneBench>());
  const orvane::TComparateurChamps index(
      {QStringLiteral("Numero"), QStringLiteral("!Rang"), QStringLiteral("Poids")}, champs.get());
  Trier(
      etat, [&](const TLigneBench* a, const TLigneBench* b) { return index.ComparerArticles(a, b, 0) < 0; },
      [](const TLigneBench* a, const TLigneBench* b) {
        if (a->Numero != b->Numero) return a->Numero < b->Numero;
        if (a->Rang != b->Rang) return a->Rang > b->Rang;
        // The total order of doubles, as the field's comparer: no NaN here.
        return a->Poids < b->Poids;
      });
}
BENCHMARK(TriParChampsTroisCles)->Unit(benchmark::kMillisecond);

}  // namespace
