/*
 * Exercises THashSet: sizing at construction, growth, resizing, copying, iteration, collisions and
 * the equality used for several key types. Scenario tests pin exact capacities and thresholds,
 * then a random test applies the same operations to a std::unordered_set and compares results at
 * each step. The Trier overloads sort both kinds of set into vectors, since neither has a defined
 * order, and VerifierTable checks the table's shape after each random step. The key types and
 * their specialisations come before the tests because the templates must be specialised before a
 * set uses them.
 */
#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/containers/hash_set.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <random>
#include <span>
#include <unordered_set>
#include <vector>

namespace orvane {
namespace {

// Keys whose hashes collide on purpose: every key lands in the last bucket,
// so probing also wraps around the end of the table.
struct CleEnCollision {
  int32_t valeur;
};

struct CoordonneeBrute {
  int32_t ligne;
  int32_t colonne;
};

}  // namespace

template <>
struct TComparateurEgalite<CleEnCollision> {
  static bool Egal(const CleEnCollision& a, const CleEnCollision& b) { return a.valeur == b.valeur; }
  // A constant hash leaves Egal as the only means of telling two keys apart.
  static uint32_t Hash(const CleEnCollision&) { return 0xFFFFFFFEu; }
};

// CoordonneeBrute has neither an operator== nor a comparator of its own here. Its two int32_t
// fields leave no padding, so equal coordinates also have equal bytes; keep that true if a field
// is added.
template <>
inline constexpr bool kEgaliteParContenuBrut<CoordonneeBrute> = true;

namespace {

template <class K, class E>
std::vector<K> Trier(const THashSet<K, E>& ensemble) {
  std::vector<K> cles(ensemble.begin(), ensemble.end());
  std::sort(cles.begin(), cles.end());
  return cles;
}

std::vector<int32_t> Trier(const std::unordered_set<int32_t>& modele) {
  std::vector<int32_t> cles(modele.begin(), modele.end());
  std::sort(cles.begin(), cles.end());
  return cles;
}

// Holds after any public operation: no table, or a power of two of at least 4 buckets, filled to
// three quarters at most. For 8 buckets the threshold is 4 + 2 = 6, which leaves empty buckets to
// end a probe.
template <class K, class E>
void VerifierTable(const THashSet<K, E>& s) {
  const int32_t c = s.Capacity();
  EXPECT_TRUE(c == 0 || (c >= 4 && std::has_single_bit(static_cast<uint32_t>(c)))) << c;
  EXPECT_EQ(s.GrowThreshold(), c / 2 + c / 4);
  EXPECT_LE(s.Count(), s.GrowThreshold());
}

struct CasCapacite {
  const char* nom;
  std::vector<int32_t> elements;
  int32_t count;
  int32_t capacite;
  int32_t seuil;
};

// The span constructor asks for about half as many buckets again as there are keys, and the
// request is rounded up to a power of two, with 4 as the minimum: five keys ask for 7 and get 8,
// eight ask for 12 and get 16. An empty span allocates nothing.
TEST(THashSet, CapaciteALaCreation) {
  const std::vector<CasCapacite> cas = {
      {"cinq clefs: 4 + 2 + 1 = 7", {10, 20, 30, 40, 50}, 5, 8, 6},
      {"une clef: demande 1", {7}, 1, 4, 3},
      {"aucune clef: pas de table", {}, 0, 0, 0},
      {"doublons rangés une fois", {7, 7, 7}, 1, 4, 3},
      {"huit clefs: 7 + 4 + 1 = 12", {1, 2, 3, 4, 5, 6, 7, 8}, 8, 16, 12},
  };
  for (const CasCapacite& c : cas) {
    SCOPED_TRACE(c.nom);
    const THashSet<int32_t> s{std::span<const int32_t>(c.elements)};
    EXPECT_EQ(s.Count(), c.count);
    EXPECT_EQ(s.Capacity(), c.capacite);
    EXPECT_EQ(s.GrowThreshold(), c.seuil);
    for (int32_t e : c.elements) EXPECT_TRUE(s.Contains(e));
  }
}

TEST(THashSet, AddDoubleAuSeuilMemeQuandLaClefEstPresente) {
  THashSet<int32_t> s;
  EXPECT_EQ(s.Capacity(), 0);
  EXPECT_FALSE(s.Contains(1));
  // Capacity after each new key: the fourth finds the threshold of 3 reached and doubles to 8, the
  // seventh finds 6 reached and doubles to 16.
  const std::vector<int32_t> capacites = {4, 4, 4, 8, 8, 8, 16};
  for (int32_t i = 0; i < static_cast<int32_t>(capacites.size()); ++i) {
    EXPECT_TRUE(s.Add(i * 100));
    EXPECT_EQ(s.Capacity(), capacites[i]) << "après " << i + 1 << " clefs";
  }

  THashSet<int32_t> plein{1, 2, 3};  // 4 buckets, threshold 3 reached
  ASSERT_EQ(plein.Capacity(), 4);
  // Add returns false and the count stays at 3, yet the table doubles: the threshold is applied
  // whether or not the key is already there. Code that relies on a stable capacity cannot treat a
  // refused Add as having no effect.
  EXPECT_FALSE(plein.Add(2));
  EXPECT_EQ(plein.Count(), 3);
  EXPECT_EQ(plein.Capacity(), 8);
  EXPECT_EQ(plein.GrowThreshold(), 6);
}

TEST(THashSet, ClearEtSetCapacity) {
  THashSet<int32_t> s{1, 2, 3, 4, 5};
  // Clear gives up the buckets as well as the keys, so the next Add starts again from 4.
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Capacity(), 0);
  EXPECT_EQ(s.GrowThreshold(), 0);
  EXPECT_TRUE(s.Add(9));
  EXPECT_EQ(s.Capacity(), 4);

  s = THashSet<int32_t>{1, 2, 3};
  s.SetCapacity(40);
  EXPECT_EQ(s.Capacity(), 64);
  EXPECT_EQ(Trier(s), (std::vector<int32_t>{1, 2, 3}));
  // SetCapacity can shrink as well: three keys still fit the threshold of 4 buckets, and they must
  // survive the move from 64.
  s.SetCapacity(3);
  EXPECT_EQ(s.Capacity(), 4);
  EXPECT_EQ(Trier(s), (std::vector<int32_t>{1, 2, 3}));

  try {
    // Asking for less than Count, here 2 for three keys, is refused. The try block is used instead
    // of EXPECT_THROW so that the message can be checked too.
    s.SetCapacity(2);
    ADD_FAILURE();
  } catch (const EArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.Message(), u"Argument hors limites"_qs);
  }
  // A table of 2^31 buckets does not fit a 32-bit capacity.
  EXPECT_THROW(s.SetCapacity(0x40000001), EOutOfMemory);
  EXPECT_EQ(s.Capacity(), 4);
  EXPECT_EQ(Trier(s), (std::vector<int32_t>{1, 2, 3}));

  THashSet<int32_t> vide;
  vide.SetCapacity(0);
  EXPECT_EQ(vide.Capacity(), 0);
}

TEST(THashSet, CopieSurEcriture) {
  THashSet<int32_t> a{1, 2, 3, 4, 5};  // 8 buckets: the next Add does not grow
  THashSet<int32_t> b = a;
  EXPECT_TRUE(b.Add(6));
  EXPECT_EQ(b.Capacity(), 8);
  EXPECT_FALSE(a.Contains(6));
  EXPECT_EQ(a.Count(), 5);
  // Writes to the original after the copy has changed, so isolation is checked in both directions;
  // key 7 also fits without growth, being the sixth of 6 allowed.
  EXPECT_TRUE(a.Add(7));
  EXPECT_FALSE(b.Contains(7));
  EXPECT_EQ(Trier(a), (std::vector<int32_t>{1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(Trier(b), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  THashSet<int32_t> c = std::move(b);
  EXPECT_EQ(b.Count(), 0);  // a moved-from set is empty and usable
  EXPECT_TRUE(b.Add(1));
  EXPECT_EQ(c.Count(), 6);
}

static_assert(std::forward_iterator<THashSet<int32_t>::TEnumerator>);

TEST(THashSet, IterationSurUnInstantane) {
  THashSet<int32_t> s{1, 2, 3};
  std::vector<int32_t> vues;
  // The set begins at its threshold, so the first Add moves it to 8 buckets and the other two fill
  // it to 6. Without a snapshot the loop could meet the keys it has just added.
  for (int32_t k : s) {
    vues.push_back(k);
    s.Add(k + 1000);  // grows the table; the walk keeps the old one
  }
  std::sort(vues.begin(), vues.end());
  EXPECT_EQ(vues, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Trier(s), (std::vector<int32_t>{1, 2, 3, 1001, 1002, 1003}));

  const THashSet<int32_t> vide;
  EXPECT_TRUE(vide.begin() == vide.end());
}

TEST(THashSet, ClefsEnCollision) {
  THashSet<CleEnCollision> s;
  for (int32_t v = 0; v < 40; ++v) {
    EXPECT_TRUE(s.Add({v}));
    // The repeated key has to be found behind the colliding keys added earlier, across each growth
    // of the table.
    EXPECT_FALSE(s.Add({v}));
  }
  EXPECT_EQ(s.Count(), 40);
  for (int32_t v = 0; v < 40; ++v) EXPECT_TRUE(s.Contains({v})) << v;
  // An absent key shares its hash with all 40 stored ones, so the search can stop only at an empty
  // bucket; the threshold guarantees there is one.
  EXPECT_FALSE(s.Contains({40}));
  EXPECT_FALSE(s.Contains({-1}));
  int32_t vus = 0;
  for (const CleEnCollision& c : s) vus += c.valeur + 1;
  EXPECT_EQ(vus, 40 * 41 / 2);

  // A table of 4 buckets: three colliding keys take the last bucket and
  // wrap to the first two; an absent key probes until the one left empty.
  const THashSet<CleEnCollision> petit{{1}, {2}, {3}};
  ASSERT_EQ(petit.Capacity(), 4);
  EXPECT_TRUE(petit.Contains({3}));
  EXPECT_FALSE(petit.Contains({4}));
}

enum class Couleur : uint8_t { Rouge, Vert, Bleu };

class TObjetEssaiHashSet : public TObject {};
class TAutreObjetEssaiHashSet : public TObject {};

TEST(THashSet, EgaliteParDefautSelonLeTypeDeClef) {
  // Text is compared by content, with case and accents significant: the two spellings are separate
  // keys, and a string assembled from two pieces is still recognised as present.
  THashSet<QString> textes{u"été"_qs, u"Été"_qs};
  EXPECT_EQ(textes.Count(), 2);
  EXPECT_TRUE(textes.Contains(QString::fromUtf8("été")));
  EXPECT_FALSE(textes.Contains(u"ete"_qs));
  EXPECT_FALSE(textes.Add(u"é"_qs + u"té"_qs));

  THashSet<TClass> classes{ClasseDe<TObjetEssaiHashSet>()};
  EXPECT_TRUE(classes.Contains(ClasseDe<TObjetEssaiHashSet>()));
  EXPECT_FALSE(classes.Contains(ClasseDe<TAutreObjetEssaiHashSet>()));

  // Object keys are compared by address: o1 and o2 have the same class and no data to tell them
  // apart, yet only o1 is found.
  TObjetEssaiHashSet o1, o2;
  THashSet<TObject*> objets{&o1};
  EXPECT_TRUE(objets.Contains(&o1));
  EXPECT_FALSE(objets.Contains(&o2));

  THashSet<CoordonneeBrute> coordonnees{{1, 2}, {2, 1}};
  EXPECT_TRUE(coordonnees.Contains({1, 2}));
  EXPECT_FALSE(coordonnees.Contains({1, 1}));

  THashSet<Couleur> couleurs{Couleur::Vert};
  EXPECT_TRUE(couleurs.Contains(Couleur::Vert));
  EXPECT_FALSE(couleurs.Contains(Couleur::Bleu));

  // The two large values differ only in the top bit, so a lookup that ignored that bit would
  // wrongly find 0x7FFFFFFF.
  THashSet<uint32_t> cardinaux{0xFFFFFFFFu, 0};
  EXPECT_TRUE(cardinaux.Contains(0xFFFFFFFFu));
  EXPECT_FALSE(cardinaux.Contains(0x7FFFFFFFu));
}

// Random operations checked against std::unordered_set, with a snapshot
// copy that must not see later changes.
TEST(THashSet, ModeleAleatoire) {
  std::mt19937 alea(0x5E7);
  THashSet<int32_t> s;
  std::unordered_set<int32_t> modele;
  THashSet<int32_t> copie;
  std::unordered_set<int32_t> modeleCopie;
  auto cle = [&] {
    return alea() % 5 == 0 ? static_cast<int32_t>(alea()) : static_cast<int32_t>(alea() % 3000) - 1500;
  };
  for (int pas = 0; pas < 20000; ++pas) {
    const uint32_t op = alea() % 1000;
    if (op < 550) {
      const int32_t k = cle();
      // Add must agree with insert on whether the key was new, not just on the final content.
      ASSERT_EQ(s.Add(k), modele.insert(k).second) << "pas " << pas;
    } else if (op < 940) {
      const int32_t k = cle();
      ASSERT_EQ(s.Contains(k), modele.count(k) != 0) << "pas " << pas;
    } else if (op < 990) {
      copie = s;
      modeleCopie = modele;
    } else if (op < 997) {
      // Rebuilds the set from the model's keys plus five random ones, which may be duplicates.
      // Since the list already holds the whole model, inserting it there gives the same union.
      std::vector<int32_t> elements(modele.begin(), modele.end());
      for (int i = 0; i < 5; ++i) elements.push_back(cle());
      s = THashSet<int32_t>(std::span<const int32_t>(elements));
      modele.insert(elements.begin(), elements.end());
    } else {
      s.Clear();
      modele.clear();
    }
    ASSERT_EQ(s.Count(), static_cast<int32_t>(modele.size()));
    VerifierTable(s);
    // The copy is compared with the model saved at the same moment, so a later write to s that
    // reached a shared table would show up here.
    if (pas % 1000 == 999) {
      ASSERT_EQ(Trier(s), Trier(modele));
      ASSERT_EQ(Trier(copie), Trier(modeleCopie));
    }
  }
}

}  // namespace
}  // namespace orvane
