/*
 * Tests the mapping from 32-bit keys to texts: lookups, iteration by key or by value in both
 * directions, reuse of freed slots, and independence of copies. Expected orders are written out by
 * hand in the fixed cases and computed from a std::map in the random one. ParBoucle and
 * ParMoveNext read the same key iterator in two ways, by range loop and by explicit steps, so that
 * both paths are held to one result.
 */
#include "foundation/base/exceptions.h"
#include "foundation/containers/mapping.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// Reads through begin() and end() of a const reference, so the caller's iterator stays where it
// was.
std::vector<uint32_t> ParBoucle(const TIterateurMappingClef& iterateur) {
  std::vector<uint32_t> cles;
  for (uint32_t cle : iterateur) cles.push_back(cle);
  return cles;
}

// Takes the iterator by value: MoveNext advances the copy only. MoveNext must come before the
// first GetCurrent, since a new iterator stands before its first key.
std::vector<uint32_t> ParMoveNext(TIterateurMappingClef iterateur) {
  std::vector<uint32_t> cles;
  while (iterateur.MoveNext()) cles.push_back(iterateur.GetCurrent());
  return cles;
}

std::vector<QString> Valeurs(const TITerateurMappingValeur& iterateur) {
  return std::vector<QString>(iterateur.begin(), iterateur.end());
}

// A forward iterator can be copied and the range walked again from the copy, which a single-pass
// iterator would not allow.
static_assert(std::forward_iterator<decltype(std::declval<TIterateurMappingClef>().begin())>);
static_assert(std::forward_iterator<decltype(std::declval<TITerateurMappingValeur>().begin())>);

// One row of the iteration table. Only the expected keys are stated; the expected values follow
// from them by lookup.
struct CasIteration {
  const char* nom;
  bool inverse;  // the mapping keeps the index by value
  std::vector<std::pair<uint32_t, QString>> paires;
  bool triParValeur;
  bool reverse;
  std::vector<uint32_t> cles;
};

TEST(TemplateMapping, OrdreDIteration) {
  // 0xFFFFFFFF would come first if keys were compared as signed (-1), so its last place shows an
  // unsigned order. The texts run against the keys, so an order by value cannot pass for one by
  // key.
  const std::vector<std::pair<uint32_t, QString>> trois = {{5, u"b"_qs}, {0xFFFFFFFFu, u"a"_qs}, {1, u"c"_qs}};
  // Keys 3 and 1 share "x", and 3 is inserted first: expecting 2, 1, 3 shows that equal values are
  // ordered by key and not by insertion.
  const std::vector<std::pair<uint32_t, QString>> valeursEgales = {{3, u"x"_qs}, {1, u"x"_qs}, {2, u"a"_qs}};
  const std::vector<CasIteration> cas = {
      {"clefs croissantes, non signées", false, trois, false, false, {1, 5, 0xFFFFFFFFu}},
      {"clefs décroissantes", false, trois, false, true, {0xFFFFFFFFu, 5, 1}},
      {"vide", false, {}, false, false, {}},
      {"vide à rebours", false, {}, false, true, {}},
      {"une seule clef à rebours", false, {{7, u"z"_qs}}, false, true, {7}},
      {"par valeur", true, trois, true, false, {0xFFFFFFFFu, 5, 1}},
      {"par valeur à rebours", true, trois, true, true, {1, 5, 0xFFFFFFFFu}},
      {"par valeur sans index inverse: ordre des clefs", false, trois, true, false, {1, 5, 0xFFFFFFFFu}},
      {"index inverse, tri par clef", true, trois, false, false, {1, 5, 0xFFFFFFFFu}},
      {"valeurs égales: ordre des clefs", true, valeursEgales, true, false, {2, 1, 3}},
  };
  for (const CasIteration& c : cas) {
    SCOPED_TRACE(c.nom);
    _TEMPLATE_MAPPING m(c.inverse);
    for (const auto& [cle, valeur] : c.paires) m.SetValue(cle, valeur);
    EXPECT_EQ(ParBoucle(m.Keys(c.triParValeur, c.reverse)), c.cles);
    EXPECT_EQ(ParMoveNext(m.Keys(c.triParValeur, c.reverse)), c.cles);
    std::vector<QString> valeurs;
    // The values must come in step with the keys: the n-th value is the one stored under the n-th
    // key.
    for (uint32_t cle : c.cles) valeurs.push_back(m.GetValue(cle));
    EXPECT_EQ(Valeurs(m.Values(c.triParValeur, c.reverse)), valeurs);
  }
}

TEST(TemplateMapping, ValeursEtRemplacement) {
  _TEMPLATE_MAPPING m(true);
  // An absent key reads as an empty text and raises nothing; HasKey or TryGetValue tells it from a
  // stored empty text.
  EXPECT_EQ(m.GetValue(3), QString());
  m.SetValue(3, u"poste B"_qs);
  m.SetValue(4, u"poste C"_qs);
  m.SetValue(2, u"poste A"_qs);
  EXPECT_EQ(m.Count(), 3);
  EXPECT_EQ(m.GetValue(3), u"poste B"_qs);
  EXPECT_TRUE(m.HasKey(4));
  EXPECT_FALSE(m.HasKey(5));

  // Replacing a value moves the key in the order by value.
  m.SetValue(2, u"poste Z"_qs);
  EXPECT_EQ(m.Count(), 3);
  EXPECT_EQ(ParBoucle(m.Keys(true)), (std::vector<uint32_t>{3, 4, 2}));
  EXPECT_EQ(ParBoucle(m.Keys()), (std::vector<uint32_t>{2, 3, 4}));

  // Values are ordered by code units: "Z" before "a", "É" after both.
  m.SetValue(3, u"a"_qs);
  m.SetValue(4, u"É"_qs);
  m.SetValue(2, u"Z"_qs);
  EXPECT_EQ(ParBoucle(m.Keys(true)), (std::vector<uint32_t>{2, 3, 4}));

  // Starts non-empty so that the check below proves that a failed TryGetValue empties its output.
  QString valeur = u"avant"_qs;
  EXPECT_FALSE(m.TryGetValue(9, valeur));
  EXPECT_TRUE(valeur.isEmpty());
  EXPECT_TRUE(m.TryGetValue(4, valeur));
  EXPECT_EQ(valeur, u"É"_qs);

  // Clear has to empty the order by value too: a leftover entry would show up in Keys(true) here
  // or after the next insertion.
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.GetValue(4), QString());
  EXPECT_TRUE(ParBoucle(m.Keys(true)).empty());
  m.SetValue(1, u"x"_qs);
  EXPECT_EQ(ParBoucle(m.Keys(true)), (std::vector<uint32_t>{1}));
}

TEST(TemplateMapping, SuppressionEtTrous) {
  _TEMPLATE_MAPPING m(true);
  // The values fall as the keys rise: key 1 holds "9" and key 5 holds "5". Without keys 2 and 4,
  // the order by value is 5, 3, 1.
  for (uint32_t k = 1; k <= 5; ++k) m.SetValue(k, QString::number(10 - k));
  EXPECT_TRUE(m.DelKey(2));
  EXPECT_TRUE(m.DelKey(4));
  EXPECT_FALSE(m.DelKey(4));
  EXPECT_EQ(m.Count(), 3);
  EXPECT_EQ(m.GetValue(2), QString());
  EXPECT_EQ(ParBoucle(m.Keys(true)), (std::vector<uint32_t>{5, 3, 1}));
  // The two holes are reused before the storage grows.
  m.SetValue(20, u"0"_qs);
  m.SetValue(21, u"99"_qs);
  EXPECT_EQ(m.EmplacementsUtilises(), 5);
  // Three live entries plus the two refilled holes make five slots, so this insertion is the first
  // to need a sixth.
  m.SetValue(22, u"5"_qs);
  EXPECT_EQ(m.EmplacementsUtilises(), 6);
  // Texts and not numbers are compared: "9" (key 1) comes before "99" (key 21). Keys 5 and 22 both
  // hold "5" and follow key order.
  EXPECT_EQ(ParBoucle(m.Keys(true)), (std::vector<uint32_t>{20, 5, 22, 3, 1, 21}));
}

TEST(TemplateMapping, LIterateurVoitLEtatDeSaCreation) {
  _TEMPLATE_MAPPING m(true);
  m.SetValue(1, u"b"_qs);
  m.SetValue(2, u"a"_qs);
  // Both iterators are taken before an insertion, a replacement and a deletion, and must show none
  // of the three.
  const TIterateurMappingClef cles = m.Keys();
  const TITerateurMappingValeur valeurs = m.Values(true);
  m.SetValue(3, u"c"_qs);
  m.SetValue(1, u"z"_qs);
  m.DelKey(2);
  EXPECT_EQ(ParBoucle(cles), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Valeurs(valeurs), (std::vector<QString>{u"a"_qs, u"b"_qs}));
  EXPECT_EQ(ParBoucle(m.Keys()), (std::vector<uint32_t>{1, 3}));

  // The current element exists only between a successful MoveNext and the end.
  TIterateurMappingClef it = m.Keys();
  // No key is current before the first MoveNext, so GetCurrent raises ERangeError.
  EXPECT_THROW(it.GetCurrent(), ERangeError);
  ASSERT_TRUE(it.MoveNext());
  EXPECT_EQ(it.GetCurrent(), 1u);
  // A loop over a started iterator goes on from where it is.
  EXPECT_EQ(ParBoucle(it), (std::vector<uint32_t>{3}));
  // The loop above worked from key 1 without moving this iterator, so this step still reaches key
  // 3. The failed step after it leaves 3 current.
  ASSERT_TRUE(it.MoveNext());
  EXPECT_FALSE(it.MoveNext());
  EXPECT_EQ(it.GetCurrent(), 3u);
  TIterateurMappingClef arriere = m.Keys(false, true);
  EXPECT_THROW(arriere.GetCurrent(), ERangeError);
}

TEST(TemplateMapping, CopieSurEcriture) {
  _TEMPLATE_MAPPING a(true);
  a.SetValue(1, u"un"_qs);
  a.SetValue(2, u"deux"_qs);
  _TEMPLATE_MAPPING b = a;
  // Replacement, insertion and deletion on the copy each have to leave the source's entries and
  // its order by value untouched. The Clear below checks the other direction.
  b.SetValue(1, u"autre"_qs);
  b.SetValue(3, u"trois"_qs);
  b.DelKey(2);
  EXPECT_EQ(a.GetValue(1), u"un"_qs);
  EXPECT_EQ(a.GetValue(2), u"deux"_qs);
  EXPECT_FALSE(a.HasKey(3));
  EXPECT_EQ(ParBoucle(a.Keys(true)), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(ParBoucle(b.Keys(true)), (std::vector<uint32_t>{1, 3}));
  a.Clear();
  EXPECT_EQ(b.GetValue(3), u"trois"_qs);
}

// Random operations checked against std::map, in both orders.
TEST(TemplateMapping, ModeleAleatoire) {
  // The fixed seed gives the same operations on each run, so a failure can be replayed from the
  // step number.
  std::mt19937 alea(0x3A9);
  _TEMPLATE_MAPPING m(true);
  std::map<uint32_t, QString> modele;
  // Six texts for many keys make equal values frequent. The empty text checks that a key holding
  // it still counts as present.
  const std::vector<QString> textes = {u"a"_qs, u"b"_qs, u"B"_qs, u"ab"_qs, u""_qs, u"é"_qs};
  for (int pas = 0; pas < 5000; ++pas) {
    const uint32_t op = alea() % 100;
    // Three keys in four fall in 0..39, so that replacements and deletions often hit a present
    // key; the others span the full 32 bits.
    const uint32_t cle = alea() % 4 == 0 ? static_cast<uint32_t>(alea()) : alea() % 40;
    // Out of 100 draws, 55 set a value, 20 delete, 24 read and 1 clears.
    if (op < 55) {
      const QString& valeur = textes[alea() % textes.size()];
      m.SetValue(cle, valeur);
      modele[cle] = valeur;
    } else if (op < 75) {
      ASSERT_EQ(m.DelKey(cle), modele.erase(cle) == 1) << "pas " << pas;
    } else if (op < 99) {
      const auto it = modele.find(cle);
      ASSERT_EQ(m.GetValue(cle), it == modele.end() ? QString() : it->second) << "pas " << pas;
    } else {
      m.Clear();
      modele.clear();
    }
    ASSERT_EQ(m.Count(), static_cast<int32_t>(modele.size()));
    // The full orders are compared at steps 249, 499 and so on, 20 times in the run; the count is
    // checked at each step.
    if (pas % 250 == 249) {
      std::vector<uint32_t> parCle;
      std::vector<std::pair<QString, uint32_t>> parValeur;
      for (const auto& [c, v] : modele) {
        parCle.push_back(c);
        parValeur.emplace_back(v, c);
      }
      // The key breaks ties between equal texts, as the mapping must. The by-key list needs no
      // sort, because std::map already walks its keys in unsigned order.
      std::sort(parValeur.begin(), parValeur.end(), [](const auto& x, const auto& y) {
        const int c = QString::compare(x.first, y.first, Qt::CaseSensitive);
        return c != 0 ? c < 0 : x.second < y.second;
      });
      std::vector<uint32_t> clesParValeur;
      for (const auto& p : parValeur) clesParValeur.push_back(p.second);
      ASSERT_EQ(ParBoucle(m.Keys()), parCle);
      ASSERT_EQ(ParBoucle(m.Keys(true)), clesParValeur);
      // Reversing the whole list also reverses ties: going backwards, equal values come with the
      // larger key first.
      std::reverse(clesParValeur.begin(), clesParValeur.end());
      ASSERT_EQ(ParMoveNext(m.Keys(true, true)), clesParValeur);
    }
  }
}

}  // namespace
}  // namespace orvane
