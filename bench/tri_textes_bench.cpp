// Sorting 100,000 French names ignoring case and accents, the order of the
// "^" fields of sort indexes, beside the same sort by QCollator sort keys of
// the accent-stripped names, computed once per name (the same order): by the
// comparison of rows on a "Nom^" field (keys once per row), and pair by
// pair through the comparer.
#include "bench/paire.h"
#include "foundation/base/locale_courante.h"
#include "foundation/text/comparaisons.h"
#include "serialisation/typeinfo/comparateur_champs.h"
#include "serialisation/typeinfo/infos_type.h"

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace orvane::bench {

// A row with one field, enough for the "Nom^" index to resolve a name and read a text through the
// type's description.
struct TPersonne {
  QString Nom;
};

}  // namespace orvane::bench

OV_DECRIRE_ENREGISTREMENT(orvane::bench::TPersonne, "TPersonne", OV_CHAMP(orvane::bench::TPersonne, Nom))

namespace orvane::bench {
namespace {

// The lambda is run for its effect while the program's statics are initialised, so the locale is
// set before main registers or runs a bench. Nothing reads the flag itself, hence maybe_unused.
[[maybe_unused]] const bool kLocaleFixee = [] {
  DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
  return true;
}();

constexpr size_t kNombreNoms = 100'000;

// Built at the first call and kept until the program ends, so the sorts may hold pointers to its
// elements. 63 family names by 42 first names give 2,646 pairs: among 100,000 names each pair
// comes back about 38 times, and the sorts meet many equal keys.
const std::vector<QString>& Noms() {
  static const std::vector<QString> noms = [] {
    const QStringList familles = {
        u"Martin"_qs,  u"Bernard"_qs,  u"Dubois"_qs,    u"Thomas"_qs,    u"Robert"_qs,   u"Richard"_qs,
        u"Petit"_qs,   u"Durand"_qs,   u"Leroy"_qs,     u"Moreau"_qs,    u"Simon"_qs,    u"Laurent"_qs,
        u"Lefèvre"_qs, u"Michel"_qs,   u"Garcia"_qs,    u"David"_qs,     u"Bertrand"_qs, u"Roux"_qs,
        u"Vincent"_qs, u"Fournier"_qs, u"Morel"_qs,     u"Girard"_qs,    u"André"_qs,    u"Lefebvre"_qs,
        u"Mercier"_qs, u"Dupont"_qs,   u"Lambert"_qs,   u"Bonnet"_qs,    u"François"_qs, u"Martinez"_qs,
        u"Légaré"_qs,  u"Bélanger"_qs, u"Côté"_qs,      u"Gagné"_qs,     u"Bouchard"_qs, u"Gauthier"_qs,
        u"Ménard"_qs,  u"Hébert"_qs,   u"Pelletier"_qs, u"Éthier"_qs,    u"Boucher"_qs,  u"Lévesque"_qs,
        u"Noël"_qs,    u"Maréchal"_qs, u"Brûlé"_qs,     u"Faure"_qs,     u"Rousseau"_qs, u"Blanc"_qs,
        u"Guérin"_qs,  u"Müller"_qs,   u"Henry"_qs,     u"Roussel"_qs,   u"Nicolas"_qs,  u"Perrin"_qs,
        u"Mathieu"_qs, u"Clément"_qs,  u"Gérard"_qs,    u"Chevalier"_qs, u"Lemaître"_qs, u"Boyer"_qs,
        u"Caron"_qs,   u"Besnard"_qs,  u"Lacroix"_qs,
    };
    // Some first names are all lower case or all capitals ("éric", "ÉMILE", "ANNE"), so that
    // ignoring case has an effect beside ignoring accents.
    const QStringList prenoms = {
        u"Élise"_qs,  u"Chloé"_qs,  u"Zoé"_qs,       u"Léa"_qs,      u"Inès"_qs,     u"Anaïs"_qs,     u"Hélène"_qs,
        u"Noémie"_qs, u"Gaëlle"_qs, u"Maëlys"_qs,    u"Clémence"_qs, u"Jérôme"_qs,   u"Loïc"_qs,      u"Raphaël"_qs,
        u"Gaël"_qs,   u"Benoît"_qs, u"Céline"_qs,    u"Mélanie"_qs,  u"Frédéric"_qs, u"Stéphane"_qs,  u"Sébastien"_qs,
        u"Théo"_qs,   u"Lucas"_qs,  u"Hugo"_qs,      u"Louis"_qs,    u"Emma"_qs,     u"Jade"_qs,      u"Louise"_qs,
        u"Alice"_qs,  u"Manon"_qs,  u"Paul"_qs,      u"Jules"_qs,    u"Arthur"_qs,   u"Nathan"_qs,    u"Camille"_qs,
        u"éric"_qs,   u"ÉMILE"_qs,  u"françoise"_qs, u"ANNE"_qs,     u"marie"_qs,    u"Jean-Noël"_qs, u"Renée"_qs,
    };
    // A fixed seed: each run of the program sorts the same names in the same starting order.
    std::mt19937 alea(42);
    std::vector<QString> v;
    v.reserve(kNombreNoms);
    for (size_t i = 0; i < kNombreNoms; ++i)
      v.push_back(familles[alea() % familles.size()] + u' ' + prenoms[alea() % prenoms.size()]);
    return v;
  }();
  return noms;
}

// The accent removal written with Qt alone: decomposed, combining marks
// U+0300 to U+036F dropped, composed again.
QString SansAccents(const QString& s) {
  // Decomposing comes first because "é" may be the single character U+00E9, outside the range
  // dropped below; once split into "e" and U+0301, only the mark goes and "e" stays.
  QString d = s.normalized(QString::NormalizationForm_D);
  d.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036F; });
  return d.normalized(QString::NormalizationForm_C);
}

// The reference: keys once per name, then the names by their keys.
void TrierParClesQt(TChrono& c, const std::vector<QString>& noms) {
  // Positions are sorted rather than names, so cles[i] stays the key of noms[i] throughout the
  // sort.
  std::vector<size_t> ordre(noms.size());
  for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
  // Stripping the accents and making the keys belong to the measured time, as this side's whole
  // cost is compared; only the list of positions is prepared outside.
  c.Mesurer([&] {
    QCollator collateur{QLocale()};
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    // QCollatorSortKey has no default constructor, so the vector is reserved and filled instead of
    // being sized first.
    std::vector<QCollatorSortKey> cles;
    cles.reserve(noms.size());
    for (const QString& n : noms) cles.push_back(collateur.sortKey(SansAccents(n)));
    // Equal keys, such as those of "Zoé" and "ZOE", compare to 0 and keep their order of
    // generation.
    std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return cles[a].compare(cles[b]) < 0; });
  });
  benchmark::DoNotOptimize(ordre.data());
}

void TriLignesSansCasseNiAccents(benchmark::State& etat) {
  const std::vector<QString>& noms = Noms();
  // Filled completely before any address is taken, since growth would move the rows.
  std::vector<TPersonne> personnes;
  for (const QString& n : noms) personnes.push_back({n});
  // The comparison receives a bare pointer to these descriptions; declared before it, they are
  // destroyed after it.
  const auto champs = CreerInfosChamps(InfosTypeDe<TPersonne>());
  const TComparateurChamps index({u"Nom^"_qs}, champs.get());
  MesurerPaire(
      etat,
      [&](TChrono& c) {
        // Rebuilt at each call and outside the measure: sorting an order left sorted by the
        // previous call would time another case.
        std::vector<const TPersonne*> ordre;
        for (const TPersonne& p : personnes) ordre.push_back(&p);
        c.Mesurer([&] { index.TrierLignes(std::span(ordre)); });
        benchmark::DoNotOptimize(ordre.data());
      },
      [&](TChrono& c) { TrierParClesQt(c, noms); });
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(kNombreNoms));
}
BENCHMARK(TriLignesSansCasseNiAccents)->Unit(benchmark::kMillisecond);

// No key is kept between comparisons here: a sort of 100,000 names makes up to about 1.7 million
// of them (100,000 by log2, near 17), each starting from the two texts.
void TriSansCasseNiAccents(benchmark::State& etat) {
  const std::vector<QString>& noms = Noms();
  MesurerPaire(
      etat,
      [&](TChrono& c) {
        std::vector<const QString*> ordre;
        for (const QString& n : noms) ordre.push_back(&n);
        c.Mesurer([&] {
          // Testing for strictly below 0 gives false both ways for equal names, as
          // std::stable_sort requires of its comparator.
          std::stable_sort(ordre.begin(), ordre.end(), [](const QString* a, const QString* b) {
            return ComparerChainesSansCasseNiAccents(*a, *b) < 0;
          });
        });
        benchmark::DoNotOptimize(ordre.data());
      },
      [&](TChrono& c) { TrierParClesQt(c, noms); });
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(kNombreNoms));
}
BENCHMARK(TriSansCasseNiAccents)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
