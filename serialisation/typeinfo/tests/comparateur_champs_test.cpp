/*
 * Checks comparisons of rows by an index, that is, a list of field names where a leading "!"
 * reverses the order and a trailing "^" makes text ignore accents. The first tests use the sample
 * row TLigne with expected results written by hand: order, levels, text of the index and creation
 * errors. The later ones draw random TMesures rows and check the index against two references, the
 * comparer of each field and std::stable_sort. Descriptions from CreerInfosChamps must outlive the
 * comparisons built on them in these tests, so they are created first.
 */
#include "foundation/text/comparaisons.h"
#include "serialisation/typeinfo/comparateur_champs.h"
#include "testing/champs_essai.h"

#include <gtest/gtest.h>

#include <QChar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace orvane::test::champs {

// A row with a field of every kind a comparison reaches without its comparer.
struct TMesures {
  uint8_t Octet = 0;
  uint16_t Mot = 0;
  int32_t Entier = 0;
  uint32_t Cardinal = 0;
  int64_t Grand = 0;
  double Reel = 0;
  // Same C++ type as Reel, but described below as a date-time, so the two fields are compared by
  // different functions.
  double Quand = 0;
  bool Actif = false;
  QChar Lettre;
  QString Nom;
  TGUID Guid{};
};

}  // namespace orvane::test::champs

// Quand is written out by hand because its C++ type, double, would lead to the description of a
// plain double. Its entry names InfosTypeDateHeure instead, with the offset taken from the
// structure.
OV_DECRIRE_ENREGISTREMENT(
    orvane::test::champs::TMesures, "TMesures", OV_CHAMP(orvane::test::champs::TMesures, Octet),
    OV_CHAMP(orvane::test::champs::TMesures, Mot), OV_CHAMP(orvane::test::champs::TMesures, Entier),
    OV_CHAMP(orvane::test::champs::TMesures, Cardinal), OV_CHAMP(orvane::test::champs::TMesures, Grand),
    OV_CHAMP(orvane::test::champs::TMesures, Reel),
    (::orvane::TInfosChamp{"Quand", static_cast<int32_t>(offsetof(orvane::test::champs::TMesures, Quand)),
                           &::orvane::InfosTypeDateHeure}),
    OV_CHAMP(orvane::test::champs::TMesures, Actif), OV_CHAMP(orvane::test::champs::TMesures, Lettre),
    OV_CHAMP(orvane::test::champs::TMesures, Nom), OV_CHAMP(orvane::test::champs::TMesures, Guid))

namespace orvane {
namespace {

using test::champs::TLigne;
using test::champs::TMesures;

// Sets just the two fields the indexes below use most; the others keep their defaults and so tie
// between rows.
TLigne Ligne(uint32_t numero, const QString& nom) {
  TLigne l;
  l.Numero = numero;
  l.Nom = nom;
  return l;
}

class ComparateurChamps : public testing::Test {
 protected:
  std::unique_ptr<TInfosChamps> champs_ = CreerInfosChamps(InfosTypeDe<TLigne>());

  // Builds the index anew for each call, so an error in creating it surfaces in the comparison
  // being tested. Level 0 uses all the fields of the index.
  int32_t Comparer(const QStringList& index, const TLigne& a, const TLigne& b, int32_t niveau = 0) {
    const TComparateurChamps c(index, champs_.get());
    return c.ComparerArticles(&a, &b, niveau);
  }
};

TEST_F(ComparateurChamps, CroissantPuisDecroissantSansCasseNiAccents) {
  const QStringList index{u"Numero"_qs, u"!Nom^"_qs};
  struct Cas {
    const char* nom;
    TLigne a;
    TLigne b;
    int32_t attendu;
  };
  // For "nom décroissant" the numbers tie, "b" against "a" gives 1 in ascending order, and "!"
  // turns it into -1. In the last case a signed reading would make 4000000000 negative and give -1
  // instead of 1.
  const std::vector<Cas> cas = {
      {"numéro d'abord", Ligne(1, u"a"_qs), Ligne(2, u"b"_qs), -1},
      {"nom décroissant", Ligne(1, u"b"_qs), Ligne(1, u"a"_qs), -1},
      {"casse et accents ignorés", Ligne(1, u"Élan"_qs), Ligne(1, u"elan"_qs), 0},
      {"accents ignorés, ordre décroissant", Ligne(1, u"été"_qs), Ligne(1, u"ETE"_qs), 0},
      {"numéro non signé", Ligne(4000000000u, u"a"_qs), Ligne(1, u"a"_qs), 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Comparer(index, c.a, c.b), c.attendu);
    // Swapping the rows must give the opposite sign, and 0 must stay 0; a sort relies on this
    // symmetry.
    EXPECT_EQ(Comparer(index, c.b, c.a), -c.attendu);
  }
  // level 1 ignores Nom; level 0 uses both
  EXPECT_EQ(Comparer(index, Ligne(1, u"b"_qs), Ligne(1, u"a"_qs), 1), 0);
  EXPECT_EQ(Comparer(index, Ligne(1, u"b"_qs), Ligne(1, u"a"_qs), 0), -1);
  // without "^" a string compares ignoring case but not accents
  EXPECT_EQ(Comparer({u"Nom"_qs}, Ligne(1, u"ABC"_qs), Ligne(1, u"abc"_qs)), 0);
  EXPECT_NE(Comparer({u"Nom"_qs}, Ligne(1, u"é"_qs), Ligne(1, u"e"_qs)), 0);
  // "^" on a field that is not a string has no effect
  EXPECT_EQ(Comparer({u"!Numero^"_qs}, Ligne(1, {}), Ligne(2, {})), 1);
}

TEST_F(ComparateurChamps, TexteDeLIndex) {
  const TComparateurChamps c({u"!Nom^"_qs, u"Numero"_qs}, champs_.get());
  // The text keeps "!" but drops "^", so two indexes that differ only in how they treat accents
  // print alike.
  EXPECT_EQ(c.ToString(), u"[!Nom, Numero]"_qs);
  EXPECT_EQ(c.NbChamps(), 2);
  const auto decrits = c.GetChamps();
  ASSERT_EQ(decrits.size(), 2u);
  // Compares addresses: the index refers to the descriptions held by champs_ and does not make its
  // own.
  EXPECT_EQ(decrits[0], champs_->GetInfoChamp(u"Nom"));
  EXPECT_EQ(decrits[1], champs_->GetInfoChamp(u"Numero"));
  EXPECT_EQ(TComparateurChamps(QStringList(), champs_.get()).ToString(), u"[]"_qs);
  // A default-constructed TypeComparateur holds no comparison and prints "(nil)", unlike an index
  // without fields, which prints "[]".
  EXPECT_EQ(TypeComparateur{}.ToString(), u"(nil)"_qs);
}

TEST_F(ComparateurChamps, ErreursDeCreation) {
  struct Cas {
    const char* nom;
    QStringList index;
    const TInfosChamps* champs;
    QString message;
  };
  // The messages name the field without its marks: "!Inconnu^" is reported as "Inconnu". A nil set
  // of fields gives the same message as an unknown name. The other cases are fields that exist but
  // have no comparer.
  const std::vector<Cas> cas = {
      {"champ inconnu",
       {u"Numero"_qs, u"!Inconnu^"_qs},
       champs_.get(),
       u"Erreur lors de la création de l'index : Champ \"Inconnu\" inexistant ou infos RTTI non renseignées ! : "_qs},
      {"ensemble nul",
       {u"Numero"_qs},
       nullptr,
       u"Erreur lors de la création de l'index : Champ \"Numero\" inexistant ou infos RTTI non renseignées ! : "_qs},
      {"enregistrement sans comparateur",
       {u"Pere"_qs},
       champs_.get(),
       u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Pere\""_qs},
      {"tableau d'entiers",
       {u"!Entiers"_qs},
       champs_.get(),
       u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Entiers\""_qs},
      {"tableau statique",
       {u"Cumuls"_qs},
       champs_.get(),
       u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Cumuls\""_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      TComparateurChamps comparateur(c.index, c.champs);
      // Reached only if the constructor returns normally, which would mean an index had been
      // accepted that cannot compare its rows.
      ADD_FAILURE() << "pas d'exception";
    } catch (const EExceptionErreurCreationIndex& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_STREQ(e.ClassName(), "EExceptionErreurCreationIndex");
    }
  }
  // byte arrays, versions and array elements can be indexed
  EXPECT_NO_THROW(TComparateurChamps({u"Octets"_qs, u"Version"_qs, u"Cumuls[gB]"_qs, u"T[2].b"_qs}, champs_.get()));
}

// An index can also be made from descriptions directly. They are taken in the order given, and the
// text shows them as ascending.
TEST_F(ComparateurChamps, DepuisDescriptions) {
  const TInfoChamp* numero = champs_->GetInfoChamp(u"Numero");
  const TInfoChamp* nom = champs_->GetInfoChamp(u"Nom");
  const std::vector<const TInfoChamp*> descriptions{nom, numero};
  const TComparateurChamps c(descriptions);
  EXPECT_EQ(c.ToString(), u"[Nom, Numero]"_qs);
  // Nom comes first and ignores case, so "a" precedes "B" and gives -1, even though the number 2
  // is greater than 1. The temporary rows live until the end of the full expression, so their
  // addresses are valid during the call.
  EXPECT_EQ(c.ComparerArticles(&static_cast<const TLigne&>(Ligne(2, u"a"_qs)),
                               &static_cast<const TLigne&>(Ligne(1, u"B"_qs)), 0),
            -1);
  const std::vector<const TInfoChamp*> sansComparateur{numero, champs_->GetInfoChamp(u"Pere")};
  EXPECT_THROW(TComparateurChamps{sansComparateur}, EExceptionErreurCreationIndex);
  // A nil description is refused with the same exception as a field without a comparer.
  const std::vector<const TInfoChamp*> nul{nullptr};
  EXPECT_THROW(TComparateurChamps{nul}, EExceptionErreurCreationIndex);
}

TEST_F(ComparateurChamps, TriDeLignes) {
  std::vector<TLigne> lignes;
  const QStringList noms{u"b"_qs, u"A"_qs, u"é"_qs, u"c"_qs};
  // Three numbers, four letters and five digits are combined: row 7 gets number 1 and name "c2" (7
  // % 3, noms[3], 7 % 5). The combination repeats only after 60 rows, so the 40 keys all differ.
  for (uint32_t i = 0; i < 40; ++i) lignes.push_back(Ligne(i % 3, noms[i % noms.size()] + QString::number(i % 5)));
  std::vector<const TLigne*> ordre;
  // The sort moves pointers, so the rows themselves stay in place and must not be reallocated from
  // here on.
  for (const TLigne& l : lignes) ordre.push_back(&l);
  const TComparateurChamps index({u"Numero"_qs, u"!Nom^"_qs}, champs_.get());
  std::stable_sort(ordre.begin(), ordre.end(),
                   [&](const TLigne* a, const TLigne* b) { return index.ComparerArticles(a, b, 0) < 0; });
  for (size_t i = 1; i < ordre.size(); ++i) {
    const TLigne& p = *ordre[i - 1];
    const TLigne& s = *ordre[i];
    ASSERT_LE(p.Numero, s.Numero);
    if (p.Numero == s.Numero) {
      // Within one number the names must not increase, because "!" puts them in descending order.
      EXPECT_GE(ComparerChainesSansCasseNiAccents(p.Nom, s.Nom), 0) << i;
    }
  }
}

// Rows drawn from few values, so that keys tie often, with the doubles
// that order apart: NaNs of both signs, zeros of both signs, infinities.
std::vector<TMesures> MesuresAuHasard(std::mt19937& alea, size_t n, bool datesNaN) {
  // datesNaN says whether Quand may hold NaN; Reel may hold it in either case.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> reels{nan, -nan, 0.0, -0.0, inf, -inf, 1.5, -1.5, 2.0};
  const QStringList noms{QString(), u"Élise"_qs,  u"elise"_qs, u"ELISE"_qs, u"Zoé"_qs,
                         u"zoe"_qs, u"\u0301"_qs, u"Œuvre"_qs, u"a-b"_qs,   u"ab"_qs};
  std::vector<TMesures> lignes(n);
  for (TMesures& m : lignes) {
    // Gives 0, 127 or 254. The last would be negative if the byte were read as signed, so a wrong
    // signedness changes the order. Mot does the same at 16 bits with 0, 32767 and 65534.
    m.Octet = static_cast<uint8_t>(alea() % 3 * 127);
    m.Mot = static_cast<uint16_t>(alea() % 3 * 32767);
    // About one value in seven is the smallest int32_t, for which a comparison made by subtraction
    // would overflow; the rest lie from -2 to 2 and tie often.
    m.Entier = alea() % 7 == 0 ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(alea() % 5) - 2;
    // Either the largest unsigned value, which read as signed would be -1 and come first, or 0 to
    // 3.
    m.Cardinal = alea() % 3 == 0 ? 0xFFFFFFFFu : alea() % 4;
    m.Grand =
        (alea() % 2 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max()) / (alea() % 3 + 1);
    m.Reel = reels[alea() % reels.size()];
    m.Quand = reels[alea() % reels.size()];
    // Only a NaN differs from itself, so this replaces NaN dates and leaves the infinities and
    // both zeros alone.
    if (!datesNaN && m.Quand != m.Quand) m.Quand = 3.25;
    m.Actif = alea() % 2;
    m.Lettre = QChar(static_cast<char16_t>(alea() % 3 * 0x7FFF));
    m.Nom = noms[static_cast<qsizetype>(alea() % noms.size())];
    // The rest of the GUID stays zero, so its order depends on D1 alone and ties are frequent.
    m.Guid.D1 = alea() % 3;
  }
  return lignes;
}

// A comparison of one field reaches the values as the field's comparer
// does, ascending and descending.
TEST(ComparateurChampsMesures, ChaqueChampCommeSonComparateur) {
  const auto champs = CreerInfosChamps(InfosTypeDe<TMesures>());
  // A fixed seed gives the same sequence at each run, so a failure can be reproduced.
  std::mt19937 alea(3);
  const std::vector<TMesures> lignes = MesuresAuHasard(alea, 60, true);
  // Nom is left out: this test covers the fields that are not text. The sort test below includes
  // it, with and without "^".
  for (const char* nom : {"Octet", "Mot", "Entier", "Cardinal", "Grand", "Reel", "Quand", "Actif", "Lettre", "Guid"}) {
    const TInfoChamp* champ = champs->GetInfoChamp(QString::fromLatin1(nom));
    ASSERT_TRUE(champ && champ->Comparateur()) << nom;
    const TComparateurChamps croissant({QString::fromLatin1(nom)}, champs.get());
    const TComparateurChamps decroissant({u'!' + QString::fromLatin1(nom)}, champs.get());
    // Goes through all 3600 ordered pairs of the 60 rows, including each row against itself, so
    // both directions and equality are covered.
    for (const TMesures& a : lignes) {
      for (const TMesures& b : lignes) {
        const auto* x = reinterpret_cast<const uint8_t*>(&a) + champ->Offset();
        const auto* y = reinterpret_cast<const uint8_t*>(&b) + champ->Offset();
        // The field's comparer receives the addresses of the two values, while the index receives
        // those of the rows and must reach the same bytes by itself. The exact result is compared,
        // not just its sign.
        const int32_t attendu = champ->Comparateur()->Comparer(x, y);
        ASSERT_EQ(croissant.ComparerArticles(&a, &b, 0), attendu) << nom;
        ASSERT_EQ(decroissant.ComparerArticles(&a, &b, 0), -attendu) << nom;
      }
    }
  }
}

// The comparison's own sort gives the order of std::stable_sort over
// ComparerArticles, whatever the fields, directions and "^" of the index.
TEST(ComparateurChampsMesures, TrierLignesCommeLeTriStable) {
  const auto champs = CreerInfosChamps(InfosTypeDe<TMesures>());
  const QStringList noms{u"Octet"_qs, u"Mot"_qs,   u"Entier"_qs, u"Cardinal"_qs, u"Grand"_qs, u"Reel"_qs,
                         u"Quand"_qs, u"Actif"_qs, u"Lettre"_qs, u"Nom"_qs,      u"Nom^"_qs,  u"Guid"_qs};
  std::mt19937 alea(9);
  for (int essai = 0; essai < 200; ++essai) {
    QStringList index;
    // One to five fields, drawn with repetition, so an index may name the same field twice, even
    // in opposite directions.
    const auto nombre = alea() % 5 + 1;
    for (uint32_t i = 0; i < nombre; ++i)
      index << (alea() % 2 ? u"!"_qs : QString()) + noms[static_cast<qsizetype>(alea() % noms.size())];
    SCOPED_TRACE(index.join(u", "_qs).toStdString());
    // About one run in three has 0 to 3 rows, to cover the empty and tiny cases; the others have
    // 150. NaN dates appear in one run out of four, when essai is a multiple of 4.
    const std::vector<TMesures> lignes = MesuresAuHasard(alea, alea() % 3 == 0 ? alea() % 4 : 150, essai % 4 == 0);
    std::vector<const TMesures*> attendu;
    for (const TMesures& m : lignes) attendu.push_back(&m);
    // Copied before either sort, so both start from the same order. Without that, rows with equal
    // keys could not be expected to end in the same places.
    std::vector<const TMesures*> tries = attendu;
    const TComparateurChamps comparaison(index, champs.get());
    std::stable_sort(attendu.begin(), attendu.end(),
                     [&](const TMesures* a, const TMesures* b) { return comparaison.ComparerArticles(a, b, 0) < 0; });
    comparaison.TrierLignes(std::span(tries));
    // Compares pointers, not contents: two rows with equal keys that come out swapped fail the
    // test, which is what checks that TrierLignes is stable.
    ASSERT_EQ(tries, attendu);
  }
}

}  // namespace
}  // namespace orvane
