// The ICU comparers per strength on pairs of French words, beside
// ucol_strcoll on a collator of the same strength opened by hand, and beside
// QCollator (case-insensitive for the primary and secondary strengths).
#include "application/langues/gestion_icu.h"
#include "application/parametres/options_orvane.h"
#include "bench/paire.h"

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <unicode/ucol.h>

#include <random>
#include <vector>

namespace orvane::bench {
namespace {

// Compares neighbours in a fixed list of strings, so a pass over 1,000 strings makes 999
// comparisons. Mots glues two words drawn from 28, many of which differ only by accent or case, so
// that the strengths disagree on them; only 784 combinations exist, hence some strings repeat. The
// list is built on first use and shared by all runs. Comparateur sets up three comparers, then
// times the project's own against the one its second argument selects.
const std::vector<QString>& Mots() {
  static const std::vector<QString> mots = [] {
    const std::vector<QString> base = {
        u"élève"_qs,   u"Eleve"_qs,    u"côte"_qs,     u"coté"_qs,   u"œuvre"_qs,  u"oeuvre"_qs, u"Bâle"_qs,
        u"balle"_qs,   u"garçon"_qs,   u"Garcon"_qs,   u"pêche"_qs,  u"péché"_qs,  u"Émile"_qs,  u"emile"_qs,
        u"Lefèvre"_qs, u"Lefebvre"_qs, u"Hélène"_qs,   u"helene"_qs, u"Noël"_qs,   u"noel"_qs,   u"Brûlé"_qs,
        u"brule"_qs,   u"Lemaître"_qs, u"lemaitre"_qs, u"Müller"_qs, u"Muller"_qs, u"Zoé"_qs,    u"zoe"_qs,
    };
    std::vector<QString> v;
    std::mt19937 aleas(7);
    for (int i = 0; i < 1000; ++i) v.push_back(base[aleas() % base.size()] + base[aleas() % base.size()]);
    return v;
  }();
  return mots;
}

void Comparateur(benchmark::State& etat) {
  const auto force = static_cast<int32_t>(etat.range(0));
  OptionsLibrairies().ComparaisonsParIcu = true;
  IPtr<IGestionIcu> icu = Creer<TGestionIcu>();
  IPtr<IComparateurChaines> comparateur = icu->ComparateurPourLocale(force, u"fr_FR"_qs);
  // ICU calls do nothing when handed a status that already holds a failure, so it must start at
  // U_ZERO_ERROR.
  UErrorCode statut = U_ZERO_ERROR;
  UCollator* collateur = ucol_open("fr_FR", &statut);
  // The cast converts nothing: the strength constants must have the same numeric values as ICU's.
  ucol_setAttribute(collateur, UCOL_STRENGTH, static_cast<UColAttributeValue>(force), &statut);
  QCollator qt{QLocale(QLocale::French, QLocale::France)};
  // QCollator has no strength setting, so its primary and secondary runs do the same work.
  qt.setCaseSensitivity(force == kForceIdentique ? Qt::CaseSensitive : Qt::CaseInsensitive);
  const std::vector<QString>& mots = Mots();
  const auto propre = [&] {
    int64_t somme = 0;
    for (size_t i = 1; i < mots.size(); ++i) somme += comparateur->Compare(mots[i - 1], mots[i]);
    benchmark::DoNotOptimize(somme);
  };
  const auto direct = [&] {
    int64_t somme = 0;
    for (size_t i = 1; i < mots.size(); ++i) {
      const QString& a = mots[i - 1];
      const QString& b = mots[i];
      // QString already holds UTF-16, so ICU reads it in place, with explicit lengths.
      somme += ucol_strcoll(collateur, reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                            reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()));
    }
    benchmark::DoNotOptimize(somme);
  };
  const auto parQt = [&] {
    int64_t somme = 0;
    for (size_t i = 1; i < mots.size(); ++i) somme += qt.compare(mots[i - 1], mots[i]);
    benchmark::DoNotOptimize(somme);
  };
  if (etat.range(1) == 0)
    MesurerPaire(etat, propre, direct);
  else
    MesurerPaire(etat, propre, parQt);
  // Closed last, because direct uses the collator during the measurement.
  ucol_close(collateur);
}

// Second argument: 0 beside ucol_strcoll, 1 beside QCollator.
BENCHMARK(Comparateur)->ArgsProduct({{kForcePrimaire, kForceSecondaire, kForceIdentique}, {0, 1}});

}  // namespace
}  // namespace orvane::bench
