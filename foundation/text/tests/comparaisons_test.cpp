/*
 * Checks comparison functions that return whether two values differ and write their order into a
 * last reference argument, over integers, booleans, byte blocks, floating-point numbers and texts.
 * Text comparisons are held against a QCollator used as reference, and the precomputed sort keys
 * are held against the comparisons. The text functions depend on the current locale, which is
 * shared by the whole process. The tests that change it therefore save it first and put it back at
 * the end.
 */
#include "foundation/text/comparaisons.h"

#include "foundation/base/locale_courante.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace orvane {
namespace {

// The result r and the "differ" flag of one comparison.
struct Resultat {
  // The sign gives the order; the size carries meaning for ComparerOctets, which returns a
  // difference.
  int32_t r;
  bool differe;
  // Lets one EXPECT_EQ check the order and the flag together.
  friend bool operator==(const Resultat&, const Resultat&) = default;
};
// GoogleTest finds this overload through the namespace of Resultat and uses it to print readable
// values on failure.
void PrintTo(const Resultat& x, std::ostream* os) { *os << "{r=" << x.r << ", differe=" << x.differe << "}"; }

// Fits functions that take their operands first and the int32_t result by reference last.
template <class F, class... A>
Resultat Appeler(F f, A... a) {
  // A value that no test expects, so a function that fails to write its result is caught.
  int32_t r = 99;
  const bool d = f(a..., r);
  return {r, d};
}

TEST(Comparaisons, Ordinaux) {
  // Bytes give their plain difference, 10 - 3 = 7, which ranges from -255 to 255. The other
  // integer comparisons give only -1, 0 or 1.
  EXPECT_EQ(Appeler(ComparerOctets, uint8_t{10}, uint8_t{3}), (Resultat{7, true}));
  EXPECT_EQ(Appeler(ComparerOctets, uint8_t{3}, uint8_t{3}), (Resultat{0, false}));
  EXPECT_EQ(Appeler(ComparerOctets, uint8_t{0}, uint8_t{255}), (Resultat{-255, true}));
  EXPECT_EQ(Appeler(ComparerEntiers, -5, 3), (Resultat{-1, true}));
  // Subtracting these two would overflow 32 bits, so the order cannot come from a difference.
  EXPECT_EQ(Appeler(ComparerEntiers, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()),
            (Resultat{1, true}));
  // Read as signed, 0xFFFFFFFF would be -1 and sort below 1.
  EXPECT_EQ(Appeler(ComparerCardinaux, 0xFFFFFFFFu, 1u), (Resultat{1, true}));
  EXPECT_EQ(Appeler(ComparerEntiers64, int64_t{-1} << 40, int64_t{1}), (Resultat{-1, true}));
  EXPECT_EQ(Appeler(ComparerEntiers64, int64_t{7}, int64_t{7}), (Resultat{0, false}));
  EXPECT_EQ(Appeler(ComparerBooleens, false, true), (Resultat{-1, true}));
  EXPECT_EQ(Appeler(ComparerBooleens, true, false), (Resultat{1, true}));
  EXPECT_EQ(Appeler(ComparerBooleens, true, true), (Resultat{0, false}));
}

TEST(Comparaisons, BlocsOctets) {
  const unsigned char a[] = {1, 0x80, 3};
  // The second byte decides; the third, which points the other way (3 against 9), must be ignored.
  const unsigned char b[] = {1, 0x7F, 9};
  EXPECT_EQ(Appeler(ComparerBlocsOctets, static_cast<const void*>(a), static_cast<const void*>(b), qsizetype{3}),
            (Resultat{1, true}));  // 0x80 is above 0x7F unsigned
  EXPECT_EQ(Appeler(ComparerBlocsOctets, static_cast<const void*>(b), static_cast<const void*>(a), qsizetype{3}),
            (Resultat{-1, true}));
  // Only the first byte is within the length, and it is equal.
  EXPECT_EQ(Appeler(ComparerBlocsOctets, static_cast<const void*>(a), static_cast<const void*>(b), qsizetype{1}),
            (Resultat{0, false}));
  EXPECT_EQ(Appeler(ComparerBlocsOctets, static_cast<const void*>(a), static_cast<const void*>(b), qsizetype{0}),
            (Resultat{0, false}));
}

TEST(Comparaisons, Reels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Appeler(ComparerReels, 1.0, 2.0), (Resultat{-1, true}));
  EXPECT_EQ(Appeler(ComparerReels, -0.0, 0.0), (Resultat{0, false}));
  // A NaN on either side, or on both, gives 1, so swapping the operands does not reverse the
  // result. Sorting data that may hold NaN calls for the total order below.
  EXPECT_EQ(Appeler(ComparerReels, nan, 1.0), (Resultat{1, true}));
  EXPECT_EQ(Appeler(ComparerReels, 1.0, nan), (Resultat{1, true}));
  EXPECT_EQ(Appeler(ComparerReels, nan, nan), (Resultat{1, true}));

  // The total order, lowest first.
  const double nanNegatifGrand = std::bit_cast<double>(0xFFF8000000000002ull);
  const double nanNegatifPetit = std::bit_cast<double>(0xFFF8000000000001ull);
  const double nanPositifPetit = std::bit_cast<double>(0x7FF8000000000010ull);
  const double nanPositifGrand = std::bit_cast<double>(0x7FF8000000000012ull);
  const std::vector<double> ordre = {nanNegatifGrand, nanNegatifPetit, -inf, -1e300, -1.0, 0.0, 1e-300, 2.5, inf,
                                     nanPositifPetit, nanPositifGrand};
  for (size_t i = 0; i < ordre.size(); ++i) {
    for (size_t j = 0; j < ordre.size(); ++j) {
      // The expected result follows from the positions alone: -inf at 2 against inf at 8 gives -1.
      // The loops cover both orders of each pair and each value against itself.
      const int32_t attendu = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(Appeler(ComparerReelsOrdreTotal, ordre[i], ordre[j]), (Resultat{attendu, attendu != 0}))
          << i << " " << j;
    }
  }
  // The two zeros have different bits but are equal in this order too.
  EXPECT_EQ(Appeler(ComparerReelsOrdreTotal, -0.0, 0.0), (Resultat{0, false}));
  EXPECT_EQ(Appeler(ComparerReelsOrdreTotal, nan, nan), (Resultat{0, false}));
}

TEST(Comparaisons, ChainesFrancaises) {
  // Each pair carries one expected order per comparison: ignoring case, respecting it, and
  // ignoring both case and accents.
  struct Cas {
    const char* nom;
    QString a;
    QString b;
    int32_t sansCasse;
    int32_t sensible;
    int32_t sansCasseNiAccents;
  };
  // Case only breaks a tie between texts that are otherwise equal, with the small letter first.
  // "Zoé" against "zoe" gives 1 when case is ignored because of the accent, and 0 once accents are
  // ignored too.
  const std::vector<Cas> cas = {
      {"egales", u"école"_qs, u"école"_qs, 0, 0, 0},
      {"casse", u"ÉCOLE"_qs, u"école"_qs, 0, 1, 0},
      {"minuscule d'abord", u"a"_qs, u"A"_qs, 0, -1, 0},
      {"accent", u"eleve"_qs, u"élève"_qs, -1, -1, 0},
      {"ordre alphabetique et non des codes", u"élan"_qs, u"fin"_qs, -1, -1, -1},
      {"accent apres la lettre", u"cote"_qs, u"côte"_qs, -1, -1, 0},
      {"vide d'abord", QString(), u"a"_qs, -1, -1, -1},
      {"lettres differentes", u"Zoé"_qs, u"zoe"_qs, 1, 1, 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Appeler(ComparerChainesSansCasse, QStringView(c.a), QStringView(c.b)),
              (Resultat{c.sansCasse, c.sansCasse != 0}))
        << c.nom;
    EXPECT_EQ(Appeler(ComparerChaines, QStringView(c.a), QStringView(c.b)), (Resultat{c.sensible, c.sensible != 0}))
        << c.nom;
    // This function returns the order directly, without a flag, so it is called without the
    // helper.
    EXPECT_EQ(ComparerChainesSansCasseNiAccents(c.a, c.b), c.sansCasseNiAccents) << c.nom;
    // Swapping the operands must reverse the sign.
    EXPECT_EQ(ComparerChainesSansCasseNiAccents(c.b, c.a), -c.sansCasseNiAccents) << c.nom;
  }
}

// Random French-like texts: accents, case, empty texts, marks alone,
// punctuation, letters beyond Latin.
QString TexteAuHasard(std::mt19937& alea) {
  // The combining marks U+0301 and U+0327 are entries of their own, so a text can begin with a
  // mark or pile several on one letter.
  static const QString lettres = u"aAeEéÉèêëiîoôöuùüûcçCÇnñ-' .0123œŒæßøł\u0301\u0327ΩЖ"_qs;
  QString t;
  // Lengths run from 0 to 6, so empty texts turn up regularly.
  const auto n = alea() % 7;
  for (uint32_t i = 0; i < n; ++i) t += lettres[static_cast<qsizetype>(alea() % lettres.size())];
  return t;
}

// The pairwise comparisons against the rule they follow (the collator of
// the regional settings on the texts, or on the texts without accents), and
// the sort keys against the comparisons: same sign for every pair.
TEST(Comparaisons, ClesEtComparaisonsSelonLaRegle) {
  QCollator insensible{QLocale()};
  insensible.setCaseSensitivity(Qt::CaseInsensitive);
  // The collator promises only a sign, while the functions under test return exactly -1, 0 or 1.
  const auto signe = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  // Decomposes, drops the marks U+0300 to U+036F and recomposes: é becomes e plus U+0301, then e.
  // Letters without a decomposition, such as ø, ł or ß, stay as they are.
  const auto sansAccents = [](const QString& t) {
    QString d = t.normalized(QString::NormalizationForm_D);
    d.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036F; });
    return d.normalized(QString::NormalizationForm_C);
  };
  // The keys are worth comparing only where this holds; under the C locale it is false, as a later
  // test shows.
  ASSERT_TRUE(ClesTriFiables());
  // The fixed seed repeats the same texts on each run, so the indices printed by a failure can be
  // traced back to them.
  std::mt19937 alea(5);
  // Hand-picked edge cases: the empty text, a lone mark that becomes empty without accents, and
  // three forms of one letter.
  std::vector<QString> textes{QString(), u"\u0301"_qs, u"a"_qs, u"A"_qs, u"à"_qs};
  for (int i = 0; i < 300; ++i) textes.push_back(TexteAuHasard(alea));
  std::vector<TCleTri> sansCasse;
  std::vector<TCleTri> niAccents;
  for (const QString& t : textes) {
    // A key is built once per text and then reused against all the others, as a sort would do.
    sansCasse.push_back(CleTriSansCasse(t));
    niAccents.push_back(CleTriSansCasseNiAccents(t));
  }
  for (size_t i = 0; i < textes.size(); ++i) {
    for (size_t j = 0; j < textes.size(); ++j) {
      const QString& a = textes[i];
      const QString& b = textes[j];
      int32_t r = 0;
      ComparerChainesSansCasse(a, b, r);
      ASSERT_EQ(r, signe(insensible.compare(a, b))) << i << " " << j;
      // r has just been checked against the collator, so this ties the keys to the same reference.
      ASSERT_EQ(sansCasse[i].Comparer(sansCasse[j]), r) << i << " " << j;
      const int32_t s = ComparerChainesSansCasseNiAccents(a, b);
      ASSERT_EQ(s, signe(insensible.compare(sansAccents(a), sansAccents(b)))) << i << " " << j;
      ASSERT_EQ(niAccents[i].Comparer(niAccents[j]), s) << i << " " << j;
    }
  }
}

// An accent is lost wherever it stands in the text, a single one among
// plain letters included: every length up to two blocks of four and every
// place.
TEST(Comparaisons, AccentAToutePlace) {
  for (qsizetype longueur = 1; longueur <= 9; ++longueur) {
    for (qsizetype place = 0; place < longueur; ++place) {
      // Three texts that differ at one place only, holding é, e or f there, among plain letters.
      QString accentue(longueur, u'a');
      accentue[place] = u'é';
      QString sans(longueur, u'a');
      sans[place] = u'e';
      QString apres(longueur, u'a');
      apres[place] = u'f';
      EXPECT_EQ(ComparerChainesSansCasseNiAccents(accentue, sans), 0) << longueur << " " << place;
      EXPECT_EQ(ComparerChainesSansCasseNiAccents(sans, accentue), 0) << longueur << " " << place;
      // Equality alone would also hold if the letter were dropped with its accent; é sorting
      // before f shows that the e remains.
      EXPECT_EQ(ComparerChainesSansCasseNiAccents(accentue, apres), -1) << longueur << " " << place;
    }
  }
}

// The comparisons follow a change of the regional settings at once.
TEST(Comparaisons, ChangementDeReglagesRegionaux) {
  // Taken before any change, since it is what gets restored below.
  const QLocale avant;
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"ö"_qs, u"z"_qs), -1);
  DefinirLocaleCourante(QLocale(QLocale::Swedish, QLocale::Sweden));
  // Swedish keeps ö a letter of its own after z; without accents it is o.
  int32_t r = 0;
  ComparerChainesSansCasse(u"ö"_qs, u"z"_qs, r);
  EXPECT_EQ(r, 1);
  // The keys are built after the change, so they must follow the Swedish order as well.
  EXPECT_EQ(CleTriSansCasse(u"ö"_qs).Comparer(CleTriSansCasse(u"z"_qs)), 1);
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"ö"_qs, u"z"_qs), -1);
  DefinirLocaleCourante(QLocale::c());
  EXPECT_FALSE(ClesTriFiables());
  DefinirLocaleCourante(avant);
  // r still holds the 1 from the Swedish comparison, so the -1 expected next must come from this
  // call.
  ComparerChainesSansCasse(u"ö"_qs, u"z"_qs, r);
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ClesTriFiables());
}

// Texts of printable ASCII and Latin letters, compared ignoring case and
// accents, against the collator on the texts without accents, in languages
// whose collation keeps to the characters (French, English, the C locale)
// and in those with letters of two characters or their own case rules
// (Danish "aa", Czech "ch", Turkish "I"); the pairs these languages answer
// otherwise than the plain order come first.
TEST(Comparaisons, SansCasseNiAccentsSelonLaLangue) {
  struct Cas {
    QLocale locale;
    QString a;
    QString b;
  };
  // In Danish "aa" sorts as a letter after z, in Czech "ch" comes after h, and Turkish treats ı
  // and i as different letters.
  const std::vector<Cas> cas = {
      {QLocale(QLocale::French, QLocale::France), u"Côté"_qs, u"cote"_qs},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), u"a-b"_qs, u"ab"_qs},
      {QLocale::c(), u"Zoé"_qs, u"zoe_"_qs},
      {QLocale(QLocale::Danish, QLocale::Denmark), u"Aase"_qs, u"Abe"_qs},
      {QLocale(QLocale::Czech, QLocale::CzechRepublic), u"chata"_qs, u"hrad"_qs},
      {QLocale(QLocale::Turkish, QLocale::Turkey), u"Ilık"_qs, u"ilik"_qs},
  };
  QCollator reference{QLocale()};
  const auto signe = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  const auto sansAccents = [](const QString& t) {
    QString d = t.normalized(QString::NormalizationForm_D);
    d.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036F; });
    return d.normalized(QString::NormalizationForm_C);
  };
  // Chosen so that random texts often form "aa" and "ch", mix the four Turkish forms of i, and
  // include punctuation and a control character.
  static const QString lettres = u"aAbBcChHiIıİzZéÉçœ -_'.,09~\u0001"_qs;
  const QLocale avant;
  for (const Cas& c : cas) {
    // Adds the locale's name to any failure inside this iteration.
    SCOPED_TRACE(c.locale.name().toStdString());
    DefinirLocaleCourante(c.locale);
    // The new collator comes with default options, so case insensitivity has to be set again after
    // each assignment.
    reference = QCollator(c.locale);
    reference.setCaseSensitivity(Qt::CaseInsensitive);
    // Seeded again for each language, so that all of them are tested on the same random texts.
    std::mt19937 alea(9);
    std::vector<QString> textes{c.a, c.b, QString()};
    for (int i = 0; i < 150; ++i) {
      QString t;
      for (uint32_t k = alea() % 6; k > 0; --k) t += lettres[static_cast<qsizetype>(alea() % lettres.size())];
      textes.push_back(t);
    }
    // 153 texts are compared in both orders, each also with itself: 23409 comparisons per
    // language.
    for (const QString& a : textes)
      for (const QString& b : textes)
        ASSERT_EQ(ComparerChainesSansCasseNiAccents(a, b), signe(reference.compare(sansAccents(a), sansAccents(b))))
            << a.toStdString() << " / " << b.toStdString();
  }
  // Gives the tests that follow the locale they expect.
  DefinirLocaleCourante(avant);
}

TEST(Comparaisons, EnchainementDesCles) {
  // A sort order compares the next key only when the first one is equal.
  struct Ligne {
    QString nom;
    int rang;
  };
  const Ligne a{u"Martin"_qs, 2};
  const Ligne b{u"MARTIN"_qs, 1};
  int32_t r = 0;
  // The names are equal apart from case, so the first call returns false and the second overwrites
  // r with the order of the ranks, 2 against 1. Had the names differed, r would have kept their
  // order.
  if (!ComparerChainesSansCasse(a.nom, b.nom, r)) ComparerEntiers(a.rang, b.rang, r);
  EXPECT_EQ(r, 1);
}

}  // namespace
}  // namespace orvane
