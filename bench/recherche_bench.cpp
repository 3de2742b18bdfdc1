// The smart search over 10,000 and 50,000 accented French place names, for
// one to three typed words, beside a naive anchor: every word looked for with
// QString::contains in the pre-normalised names. The search's normalised
// cache is built once, before timing, and must stay built (the number of
// entries does not change); the count of builds is reported.
#include "foundation/base/locale_courante.h"
#include "foundation/text/recherche_intelligente.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <random>

namespace orvane::bench {
namespace {

[[maybe_unused]] const bool kLocaleFixee = [] {
  DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
  return true;
}();

// Names built from parts, in a fixed pseudo-random order.
QStringList NomsDeLieux(int nombre) {
  static const std::array<const char16_t*, 8> kDebuts = {u"",    u"Saint-", u"Sainte-",        u"Le ",
                                                         u"La ", u"Les ",   u"Notre-Dame-de-", u"Vieux-"};
  static const std::array<const char16_t*, 20> kRacines = {
      u"Étienne", u"Émilion", u"Éloi",   u"Châtel", u"Brévannes", u"Gâtinais", u"Orléans",
      u"Béziers", u"Nîmes",   u"Ferté",  u"Mûrs",   u"Pré",       u"Forêt",    u"Rivière",
      u"Côte",    u"Château", u"Évreux", u"Mans",   u"Thônes",    u"Crèvecœur"};
  static const std::array<const char16_t*, 10> kFins = {u"",           u"-sur-Mer",  u"-en-Vexin", u"-lès-Bains",
                                                        u"-d'Hérault", u"-la-Forêt", u"-le-Haut",  u"-près-Sèvres",
                                                        u"-du-Bréau",  u"-sous-Bois"};
  std::mt19937 alea(2026);
  QStringList noms;
  noms.reserve(nombre);
  for (int i = 0; i < nombre; ++i) {
    noms.append(QString::fromUtf16(kDebuts[alea() % kDebuts.size()]) +
                QString::fromUtf16(kRacines[alea() % kRacines.size()]) +
                QString::fromUtf16(kFins[alea() % kFins.size()]) + u' ' + QString::number(alea() % 1000));
  }
  return noms;
}

const std::array<QString, 3> kTapes = {u"chateau"_qs, u"foret bains"_qs, u"bains saint etienne"_qs};

void BM_Rechercher(benchmark::State& etat) {
  const QStringList noms = NomsDeLieux(static_cast<int>(etat.range(0)));
  const QString& tape = kTapes[static_cast<size_t>(etat.range(1) - 1)];
  TRechercheIntelligente moteur;
  for (const QString& n : noms) moteur.Ajouter(n);
  moteur.Rechercher(tape, {sdPosIndependant, 2, 8});
  for (auto _ : etat) {
    moteur.Rechercher(tape, {sdPosIndependant, 2, 8});
    benchmark::DoNotOptimize(moteur.Lignes().size());
  }
  etat.counters["resultats"] = static_cast<double>(moteur.Resultats().size());
  etat.counters["constructions_cache"] = static_cast<double>(moteur.ConstructionsCache());
}
BENCHMARK(BM_Rechercher)->ArgsProduct({{10000, 50000}, {1, 2, 3}})->Unit(benchmark::kMillisecond);

// The anchor: each pre-normalised name holding every word, no scoring.
void BM_ContainsNaif(benchmark::State& etat) {
  QStringList normalises;
  for (const QString& n : NomsDeLieux(static_cast<int>(etat.range(0)))) normalises.append(NormaliserRecherche(n));
  const QStringList mots = MotsRecherche(NormaliserRecherche(kTapes[static_cast<size_t>(etat.range(1) - 1)]));
  for (auto _ : etat) {
    int trouves = 0;
    for (const QString& n : normalises) {
      bool tous = true;
      for (const QString& m : mots) tous = tous && n.contains(m);
      trouves += tous ? 1 : 0;
    }
    benchmark::DoNotOptimize(trouves);
  }
}
BENCHMARK(BM_ContainsNaif)->ArgsProduct({{10000, 50000}, {1, 2, 3}})->Unit(benchmark::kMillisecond);

// Building the cache once for all the names.
void BM_ConstruireCache(benchmark::State& etat) {
  const QStringList noms = NomsDeLieux(static_cast<int>(etat.range(0)));
  for (auto _ : etat) {
    TRechercheIntelligente moteur;
    for (const QString& n : noms) moteur.Ajouter(n);
    moteur.Rechercher(kTapes[0], {sdPosIndependant, 2, 8});
    benchmark::DoNotOptimize(moteur.ConstructionsCache());
  }
}
BENCHMARK(BM_ConstruireCache)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
