/*
 * Checks the sorted set TypeEnsemble against simpler models and by fixed examples. A random driver
 * applies each operation to the set and to a std::set ordered by the same comparer, and compares
 * contents, count and capacity after every step. Other tests count comparisons to see which
 * algorithm ran, or change one of two sets sharing an array to see that the other keeps its
 * values. The last ones cover sets stored as runs of consecutive values, checked against a plain
 * set that gets the same operations.
 */
#include "foundation/containers/ensemble.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/containers/comparateurs.h"
#include "foundation/containers/tests/acces_conteneurs_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace orvane {
namespace {

using test::AttendreErreur;

// Element types whose comparers count their calls, to see which way an
// operation went. Lourd stands for a type holding reference-counted data.
std::atomic<int> g_comparaisonsEnsemble{0};

// Has the same content as Lourd, so the two differ only in the trait specialised below, which
// decides the Assign threshold.
struct Leger {
  Cardinal v;
  auto operator<=>(const Leger&) const = default;
};
struct Lourd {
  Cardinal v;
  auto operator<=>(const Lourd&) const = default;
};

// Compares by number and counts each call in the global counter, which a test sets to 0 just
// before the operation it measures.
template <class T>
class Compteur final : public IComparer<T> {
 public:
  int Compare(const T& a, const T& b) const override {
    ++g_comparaisonsEnsemble;
    return TComparerObjetsParRefs<Cardinal>::Comparer(a.v, b.v);
  }
};

}  // namespace

// Specialised in the enclosing namespace, which is why the unnamed one is closed and reopened, and
// before anything instantiates TypeEnsemble<Lourd>; a later specialisation would be ill-formed.
template <>
struct TContientDonneesComptees<Lourd> : std::true_type {};

namespace {

using Ensemble = TypeEnsemble<Cardinal>;
using Vec = std::vector<Cardinal>;

// Plain element types switch from insertion to sorting at 60 values, those holding
// reference-counted data at 3000.
static_assert(TypeEnsemble<Cardinal>::SeuilAssign == 60);
static_assert(TypeEnsemble<Integer>::SeuilAssign == 60);
static_assert(TypeEnsemble<double>::SeuilAssign == 60);
static_assert(TypeEnsemble<TClass>::SeuilAssign == 60);
static_assert(TypeEnsemble<QString>::SeuilAssign == 3000);
static_assert(TypeEnsemble<QByteArray>::SeuilAssign == 3000);
static_assert(TypeEnsemble<std::vector<double>>::SeuilAssign == 3000);
static_assert(TypeEnsemble<Lourd>::SeuilAssign == 3000);
static_assert(std::ranges::forward_range<const Ensemble>);

// The static initialiser reassigns the comparer once per element type, however many tests call
// this in the same run.
template <class T>
void InstallerCompteur() {
  static const bool fait = [] {
    TypeEnsemble<T>::ReassignComparator(std::make_shared<Compteur<T>>());
    return true;
  }();
  ASSERT_TRUE(fait);
}

// ---------------------------------------------------------------------------
// The set driven at random beside a std::set ordered by the same comparer;
// the storage length is modelled too.

template <class T>
struct Ordre {
  // Takes the comparer that the set itself uses, so that the model has the same order and the same
  // idea of equal values, for strings too.
  std::shared_ptr<const IComparer<T>> c = TypeEnsemble<T>::Comparateur();
  bool operator()(const T& a, const T& b) const { return c->Compare(a, b) < 0; }
};

// Runs pas random operations from a fixed seed, so a failure can be replayed. maxAssign bounds the
// arrays given to Assign; valeurAuHasard should draw from a small pool so that values often meet
// ones already present.
template <class T, class Generateur>
void ExecuterModeleEnsemble(uint32_t graine, int pas, int maxAssign, Generateur valeurAuHasard) {
  std::mt19937 alea(graine);
  auto entre = [&](int bas, int haut) { return std::uniform_int_distribution<int>(bas, haut)(alea); };
  using Modele = std::set<T, Ordre<T>>;
  Modele m;
  // The capacity expected of s. Operations that do not touch it here must leave the storage length
  // alone.
  int32_t capacite = 0;
  TypeEnsemble<T> s;
  auto valeurs = [&](int k) {
    std::vector<T> xs;
    for (int i = 0; i < k; ++i) xs.push_back(valeurAuHasard(alea));
    return xs;
  };
  // The place where x is or would be inserted, which FindPos must report in both cases.
  auto index = [&](const T& x) { return static_cast<int32_t>(std::distance(m.begin(), m.lower_bound(x))); };
  auto n = [&] { return static_cast<int32_t>(m.size()); };
  auto element = [&](int32_t i) { return *std::next(m.begin(), i); };

  for (int i = 0; i < pas; ++i) {
    const int op = entre(0, 13);
    // Cases 0 and 1 are both the single addition, which is thus drawn twice as often as the
    // others.
    switch (op) {
      case 0:
      case 1: {
        const T x = valeurAuHasard(alea);
        const bool ajoute = m.insert(x).second;
        // Grows only when a new value finds the storage full: a ninth value takes it from 8 to 12,
        // while a value already present changes nothing.
        if (ajoute && n() > capacite) capacite = capacite <= 7 ? 8 : capacite + capacite / 2;
        ASSERT_EQ(s.Add(x), ajoute) << i;
        break;
      }
      case 2: {
        const T x = valeurAuHasard(alea);
        ASSERT_EQ(s.Remove(x), m.erase(x) == 1) << i;
        break;
      }
      case 3: {
        const T x = valeurAuHasard(alea);
        int32_t p = -1;
        ASSERT_EQ(s.FindPos(x, p), m.count(x) == 1) << i;
        ASSERT_EQ(p, index(x)) << i;
        ASSERT_EQ(s.Contains(x), m.count(x) == 1) << i;
        break;
      }
      case 4: {
        // Reaches beyond both ends on purpose: with three elements p runs from -5 to 4, where -3
        // to 2 are valid.
        const int32_t p = entre(-n() - 2, n() + 1);
        // A negative position counts from the end: with three elements -1 becomes 2, while -4
        // becomes -1 and stays invalid.
        const int32_t q = p < 0 ? p + n() : p;
        if (q >= 0 && q < n()) {
          ASSERT_EQ(s.GetValue(p), element(q)) << i;
          // Deletes only half the time, so that the set does not shrink too fast.
          if (entre(0, 1) == 0) {
            ASSERT_EQ(s.Delete(p), element(q)) << i;
            m.erase(std::next(m.begin(), q));
          }
        } else {
          EXPECT_THROW(s.GetValue(p), ERangeError);
          EXPECT_THROW(s.Delete(p), ERangeError);
        }
        break;
      }
      case 5: {
        const auto xs = valeurs(entre(0, 8));
        const TypeEnsemble<T> autre = TypeEnsemble<T>::Create(std::span<const T>(xs));
        const int32_t avant = n();
        const int32_t capAutre = autre.Count();
        m.insert(xs.begin(), xs.end());
        ASSERT_EQ(s.Add(autre), n() - avant) << i;
        // Room is made for both sets before common values are known: {1, 2} with {2, 3, 4} added
        // holds 4 values in a storage of 5.
        capacite = avant + capAutre;
        break;
      }
      case 6: {
        const auto xs = valeurs(entre(0, 8));
        const TypeEnsemble<T> autre = TypeEnsemble<T>::Create(std::span<const T>(xs));
        const int32_t avant = n();
        for (const T& x : xs) m.erase(x);
        ASSERT_EQ(s.Remove(autre), avant - n()) << i;
        // The storage takes the length of the count before the removal, however many values go;
        // spare places from earlier growth are dropped.
        capacite = avant;
        break;
      }
      case 7: {
        const auto xs = valeurs(entre(0, 8));
        const int32_t avant = n();
        // The array loses its repetitions before it is added, so {7, 5, 5} asks for two places,
        // not three.
        const int32_t distincts = static_cast<int32_t>(Modele(xs.begin(), xs.end()).size());
        s.Add(std::span<const T>(xs));
        m.insert(xs.begin(), xs.end());
        capacite = avant + distincts;
        break;
      }
      case 8: {
        const auto xs = valeurs(entre(0, 8));
        const int32_t avant = n();
        s.Remove(std::span<const T>(xs));
        for (const T& x : xs) m.erase(x);
        capacite = avant;
        break;
      }
      case 9: {
        const auto xs = valeurs(entre(0, maxAssign));
        s.Assign(std::span<const T>(xs));
        m = Modele(xs.begin(), xs.end());
        // Here the repetitions count: the storage keeps one place per value given.
        capacite = static_cast<int32_t>(xs.size());
        break;
      }
      case 10: {
        // Union and difference as values; the operands do not change.
        const auto xs = valeurs(entre(0, 10));
        const TypeEnsemble<T> autre = TypeEnsemble<T>::Create(std::span<const T>(xs));
        const Modele mAutre(xs.begin(), xs.end());
        Modele uni = m;
        uni.insert(mAutre.begin(), mAutre.end());
        Modele diff;
        std::set_difference(m.begin(), m.end(), mAutre.begin(), mAutre.end(), std::inserter(diff, diff.end()),
                            Ordre<T>());
        const auto plus = s + autre;
        const auto moins = s - autre;
        ASSERT_EQ(plus.Items(), std::vector<T>(uni.begin(), uni.end())) << i;
        ASSERT_EQ(moins.Items(), std::vector<T>(diff.begin(), diff.end())) << i;
        // The union is sized for both operands without deducting common values, the difference for
        // the left operand.
        ASSERT_EQ(plus.Capacite(), n() + autre.Count()) << i;
        ASSERT_EQ(moins.Capacite(), n()) << i;
        ASSERT_EQ((autre + s).Items(), plus.Items()) << i;
        break;
      }
      case 11:
        // Clear empties the set and keeps its storage, so capacite stays as it is. It is drawn
        // rarely so that the set has time to fill.
        if (entre(0, 4) == 0) {
          s.Clear();
          m.clear();
        }
        break;
      case 12: {
        // Changes a copy in three ways; the checks after the switch then show that s has not
        // moved.
        TypeEnsemble<T> copie = s;
        copie.Add(valeurAuHasard(alea));
        if (copie.Count() > 0) copie.Delete(0);
        copie.Assign({valeurAuHasard(alea)});
        break;
      }
      case 13: {
        const std::vector<T> attendu(m.begin(), m.end());
        ASSERT_TRUE(s.IsEqual(std::span<const T>(attendu))) << i;
        std::vector<T> plus = attendu;
        // One element too many always makes the array differ, even when it repeats a value.
        plus.push_back(valeurAuHasard(alea));
        ASSERT_FALSE(s.IsEqual(std::span<const T>(plus))) << i;
        std::vector<T> parcours;
        for (const T& x : s) parcours.push_back(x);
        ASSERT_EQ(parcours, attendu) << i;
        break;
      }
    }
    // Checked after every operation, so a failure names the step that caused it.
    ASSERT_EQ(s.Items(), std::vector<T>(m.begin(), m.end())) << "pas " << i << " op " << op;
    ASSERT_EQ(s.Count(), n()) << i;
    ASSERT_EQ(s.Capacite(), capacite) << "pas " << i << " op " << op;
  }
}

TEST(TypeEnsemble, ModeleAleatoireCardinaux) {
  // Arrays of up to 90 values fall on both sides of the threshold of 60, and 64 possible values
  // make repetitions frequent.
  ExecuterModeleEnsemble<Cardinal>(20240611u, 6000, 90,
                                   [](std::mt19937& a) { return static_cast<Cardinal>(a() % 64); });
}

TEST(TypeEnsemble, ModeleAleatoireChaines) {
  // Strings that differ only by case or accent, and an empty one, where the order depends most on
  // the comparer.
  const std::vector<QString> pool = {u"a"_qs, u"A"_qs,    u"b"_qs,    u"B"_qs,    u"é"_qs, u"e"_qs,    u"E"_qs,
                                     u"f"_qs, u"côte"_qs, u"cote"_qs, u"coté"_qs, u""_qs,  u"zèbre"_qs};
  ExecuterModeleEnsemble<QString>(11u, 2000, 20, [&](std::mt19937& a) { return pool[a() % pool.size()]; });
}

// ---------------------------------------------------------------------------

TEST(TypeEnsemble, Exemples) {
  Ensemble s{1, 5, 9};
  EXPECT_FALSE(s.Add(5));
  EXPECT_TRUE(s.Add(10));
  EXPECT_TRUE(s.Add(0));
  EXPECT_EQ(s.GetValue(0), 0u);
  EXPECT_TRUE(s.IsEqual({0, 1, 5, 9, 10}));
  EXPECT_FALSE(s.IsEqual({10, 9, 5, 1, 0})) << "values must be given in ascending order";

  EXPECT_TRUE((Ensemble{1, 2, 3} - Ensemble{2}).IsEqual({1, 3}));
  EXPECT_TRUE((Ensemble{1, 3} + Ensemble{2, 3}).IsEqual({1, 2, 3}));
  Ensemble a{1, 2};
  EXPECT_EQ(a.Add(Ensemble{2, 3, 4}), 2);
  EXPECT_TRUE(a.IsEqual({1, 2, 3, 4}));
  // 0 is not in the set, so three values are given and two removed.
  EXPECT_EQ(a.Remove(Ensemble{0, 2, 4}), 2);
  EXPECT_TRUE(a.IsEqual({1, 3}));
  a.Add({7, 5, 5});
  EXPECT_TRUE(a.IsEqual({1, 3, 5, 7}));
  a.Remove({1, 7, 8});
  EXPECT_TRUE(a.IsEqual({3, 5}));
  // Repeating a value in the question changes nothing: only presence counts.
  EXPECT_TRUE(a.ContientTout({5, 3, 5}));
  EXPECT_FALSE(a.ContientTout({3, 4}));
  EXPECT_TRUE(a.ContientTout({}));
  EXPECT_TRUE(a.Remove(3));
  EXPECT_FALSE(a.Remove(3));

  int32_t p = -1;
  EXPECT_FALSE(Ensemble().FindPos(4, p));
  EXPECT_EQ(p, 0);
  // 6 would go between 5 and 9, at position 2. That is also the position of 9 itself, so only the
  // returned value tells found from absent.
  EXPECT_FALSE((Ensemble{1, 5, 9}.FindPos(6, p)));
  EXPECT_EQ(p, 2);
  EXPECT_TRUE((Ensemble{1, 5, 9}.FindPos(9, p)));
  EXPECT_EQ(p, 2);
  EXPECT_FALSE(Ensemble().Contains(0));

  EXPECT_TRUE(Ensemble({1, 2}) == Ensemble({2, 1, 1}));
  EXPECT_TRUE(Ensemble({1, 2}) != Ensemble({1, 3}));
  EXPECT_TRUE(Ensemble({1, 2}) != Ensemble({1}));
  EXPECT_TRUE(Ensemble().IsEmpty());
  EXPECT_TRUE(Ensemble().Items().empty());

  // Both ways of assigning give the same set; the storage keeps the number
  // of values given.
  for (bool parTri : {false, true}) {
    Ensemble e;
    const Vec valeurs{2, 1, 2, 3};
    if (parTri)
      e.AssignBySortAndDedup(valeurs);
    else
      e.AssignByInsertion(valeurs);
    EXPECT_EQ(e.Items(), (Vec{1, 2, 3})) << parTri;
    EXPECT_EQ(e.Capacite(), 4) << parTri;
  }
  Ensemble doublons;
  // A hundred copies of 7: one element remains in a storage of 100.
  doublons.AssignBySortAndDedup(Vec(100, 7));
  EXPECT_EQ(doublons.Items(), Vec{7});
  EXPECT_EQ(doublons.Capacite(), 100);
  doublons.AssignBySortAndDedup(Vec{});
  EXPECT_EQ(doublons.Count(), 0);
}

// A set adopting an array gives the set filled one value at a time,
// whatever the array's order, and stays a set of its own afterwards.
TEST(TypeEnsemble, AdoptionCommeInsertionUneAUne) {
  enum Forme { croissante, avecRepetitions, melangee, decroissante };
  for (const unsigned graine : {1u, 7u, 42u, 2024u}) {
    for (const Forme forme : {croissante, avecRepetitions, melangee, decroissante}) {
      for (const int n : {0, 1, 2, 59, 60, 500}) {
        std::mt19937 alea(graine);
        Vec valeurs;
        // Starts between 0 and 4 and moves up by 1 to 3, so the values are strictly ascending
        // until the forms below repeat or reorder them.
        for (Cardinal v = alea() % 5; static_cast<int>(valeurs.size()) < n; v += 1 + alea() % 3) {
          valeurs.push_back(v);
          if (forme == avecRepetitions && alea() % 4 == 0 && static_cast<int>(valeurs.size()) < n) valeurs.push_back(v);
        }
        if (forme == melangee) std::shuffle(valeurs.begin(), valeurs.end(), alea);
        if (forme == decroissante) std::reverse(valeurs.begin(), valeurs.end());
        Ensemble uneAUne;
        for (const Cardinal v : valeurs) uneAUne.Add(v);
        Ensemble adopte{99};
        // Shares the array that adopte is about to give up; it must still read 99 afterwards.
        const Ensemble avant = adopte;
        adopte.AssignAscending(Vec(valeurs));
        const auto cas = ::testing::Message() << "graine " << graine << ", forme " << forme << ", n " << n;
        EXPECT_EQ(adopte.Items(), uneAUne.Items()) << cas;
        EXPECT_TRUE(adopte == uneAUne) << cas;
        EXPECT_EQ(avant.Items(), Vec{99}) << cas;
        // Later changes stay in this set.
        const Ensemble copie = adopte;
        adopte.Add(1000);
        if (!copie.IsEmpty()) adopte.Remove(copie.GetValue(0));
        EXPECT_EQ(copie.Items(), uneAUne.Items()) << cas;
      }
    }
  }
  // Ascending values cost one comparison each, none of them a search.
  InstallerCompteur<Leger>();
  std::vector<Leger> legers;
  // Even values from 2 to 2000, so that 2000 is found and the odd 999 is not.
  for (Cardinal v = 1; v <= 1000; ++v) legers.push_back({2 * v});
  TypeEnsemble<Leger> s;
  g_comparaisonsEnsemble = 0;
  s.AssignAscending(std::move(legers));
  // Each value but the first is compared with the one before it: 999 for 1000 values.
  EXPECT_EQ(g_comparaisonsEnsemble.load(), 999);
  EXPECT_EQ(s.Count(), 1000);
  EXPECT_TRUE(s.Contains(Leger{2000}));
  EXPECT_FALSE(s.Contains(Leger{999}));
}

TEST(TypeEnsemble, PositionsNegatives) {
  struct Cas {
    const char* nom;
    std::function<Cardinal(Ensemble&)> operation;
    std::optional<Cardinal> attendu;
  };
  // Each case runs on a fresh {10, 20, 30}; no expected value means that the range error is
  // expected. The count is added to a negative position once only, so -4 gives -1 and is refused.
  const std::vector<Cas> cas = {
      {"GetValue -1", [](Ensemble& s) { return s.GetValue(-1); }, 30},
      {"GetValue -3", [](Ensemble& s) { return s.GetValue(-3); }, 10},
      {"GetValue -4 : une seule fois", [](Ensemble& s) { return s.GetValue(-4); }, std::nullopt},
      {"GetValue 3", [](Ensemble& s) { return s.GetValue(3); }, std::nullopt},
      {"Delete -2", [](Ensemble& s) { return s.Delete(-2); }, 20},
      {"Delete -4", [](Ensemble& s) { return s.Delete(-4); }, std::nullopt},
      {"Delete 3", [](Ensemble& s) { return s.Delete(3); }, std::nullopt},
  };
  for (const Cas& c : cas) {
    Ensemble s{10, 20, 30};
    if (c.attendu) {
      EXPECT_EQ(c.operation(s), *c.attendu) << c.nom;
    } else {
      AttendreErreur<ERangeError>([&] { c.operation(s); }, u"Erreur de vérification d'étendue"_qs, c.nom);
      // The refused operation has removed nothing.
      EXPECT_EQ(s.Items(), (Vec{10, 20, 30})) << c.nom;
    }
  }
}

TEST(TypeEnsemble, Croissance) {
  Ensemble s;
  std::vector<int32_t> capacites;
  // Descending values: every one is inserted at the front.
  for (Cardinal i = 41; i > 0; --i) {
    s.Add(i);
    // Notes the capacity only when it changes, which leaves the growth steps. The 41st value finds
    // 40 places full and brings the last step, 60.
    if (capacites.empty() || capacites.back() != s.Capacite()) capacites.push_back(s.Capacite());
  }
  EXPECT_EQ(capacites, (std::vector<int32_t>{8, 12, 18, 27, 40, 60}));
  s.Clear();
  EXPECT_EQ(s.Capacite(), 60);
  // ItemsByRef hands out the array itself, so the storage is first cut to the count; after Clear
  // that leaves nothing, and the capacity falls to 0.
  EXPECT_EQ(s.ItemsByRef()->size(), 0u);
  EXPECT_EQ(s.Capacite(), 0);
  Ensemble t{3, 2, 1};
  EXPECT_EQ(t.Capacite(), 3);
  EXPECT_EQ(*t.ItemsByRef(), (Vec{1, 2, 3}));
}

// Assign inserts below the element type's threshold and sorts from it on:
// ascending distinct values cost one comparison each by insertion (each
// is appended after comparing with the last), many more by sorting.
TEST(TypeEnsemble, SeuilsDAssign) {
  InstallerCompteur<Leger>();
  InstallerCompteur<Lourd>();
  struct Cas {
    const char* nom;
    std::function<int(int)> comparaisons;
    int seuil;
  };
  // Returns the number of comparisons that Assign makes for n ascending values. The first
  // parameter only carries the element type.
  auto mesurer = [](auto exemple, int n) {
    using T = decltype(exemple);
    std::vector<T> valeurs;
    for (int i = 0; i < n; ++i) valeurs.push_back(T{static_cast<Cardinal>(i)});
    TypeEnsemble<T> s;
    // Reset once the values are ready, so that only Assign is counted.
    g_comparaisonsEnsemble = 0;
    s.Assign(std::span<const T>(valeurs));
    EXPECT_EQ(s.Count(), n);
    EXPECT_EQ(s.Capacite(), n);
    return g_comparaisonsEnsemble.load();
  };
  const std::vector<Cas> cas = {
      {"donnees simples", [&](int n) { return mesurer(Leger{}, n); }, 60},
      {"donnees comptees", [&](int n) { return mesurer(Lourd{}, n); }, 3000},
  };
  for (const Cas& c : cas) {
    // Just below the threshold the first value needs no comparison and each other one needs one:
    // 59 values give 58.
    EXPECT_EQ(c.comparaisons(c.seuil - 1), c.seuil - 2) << c.nom << " : insertion";
    // At the threshold itself sorting already applies, and 60 values must cost more than 120
    // comparisons.
    EXPECT_GT(c.comparaisons(c.seuil), 2 * c.seuil) << c.nom << " : tri et dedoublonnage";
  }

  // Adding above the last element appends without a search.
  TypeEnsemble<Leger> s{{1}, {5}, {9}};
  g_comparaisonsEnsemble = 0;
  EXPECT_TRUE(s.Add(Leger{10}));
  // The only comparison is with the last element, 9.
  EXPECT_EQ(g_comparaisonsEnsemble.load(), 1);
  g_comparaisonsEnsemble = 0;
  EXPECT_TRUE(s.Add(Leger{0}));
  // 0 is not above the last element, so a search follows that first comparison.
  EXPECT_GT(g_comparaisonsEnsemble.load(), 1);
  EXPECT_EQ(s.GetValue(0).v, 0u);
}

TEST(TypeEnsemble, ChainesSelonLaLocale) {
  TypeEnsemble<QString> s{u"b"_qs, u"a"_qs, u"B"_qs, u"a"_qs, u"é"_qs, u"e"_qs};
  // Upper case and accents separate values, so b and B both stay, but they remain neighbours, as
  // do e and é; only the second a is dropped.
  EXPECT_EQ(s.Items(), (std::vector<QString>{u"a"_qs, u"b"_qs, u"B"_qs, u"e"_qs, u"é"_qs}));
  EXPECT_TRUE(s.Contains(u"B"_qs));
  EXPECT_FALSE(s.Contains(u"A"_qs));

  // Above 3000 strings the set is sorted and de-duplicated: same result.
  std::vector<QString> noms;
  // Evaluated from left to right, this gives the numbers 0 to 1498 out of order. Later values of i
  // repeat them, so every size tried below contains duplicates.
  for (int i = 0; i < 3100; ++i) noms.push_back(u"nom %1"_qs.arg(i % 1500 * 7 % 1499));
  std::set<QString, Ordre<QString>> modele(noms.begin(), noms.end());
  // 2999 strings are inserted one by one; 3000 and 3100 are sorted.
  for (size_t n : {size_t(2999), size_t(3000), noms.size()}) {
    TypeEnsemble<QString> e(std::span<const QString>(noms.data(), n));
    std::set<QString, Ordre<QString>> m(noms.begin(), noms.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(e.Items(), std::vector<QString>(m.begin(), m.end())) << n;
    EXPECT_EQ(e.Capacite(), static_cast<int32_t>(n)) << n;
  }
  AttendreErreur<ENotSupportedException>(
      [] { TypeEnsemble<QString>::ReassignComparator(TComparerObjetsParRefs<QString>::Default()); },
      u"Réaffectation double non autorisée"_qs, "chaines");
}

TEST(TypeEnsemble, CopieSurEcriture) {
  // Each change is applied once through the copy and once through the original, since either side
  // may be the one that writes.
  const std::vector<std::pair<const char*, std::function<void(Ensemble&)>>> changements = {
      {"Add a la fin", [](Ensemble& s) { s.Add(10); }},
      {"Add au debut", [](Ensemble& s) { s.Add(0); }},
      {"Remove", [](Ensemble& s) { s.Remove(2); }},
      {"Delete", [](Ensemble& s) { s.Delete(0); }},
      {"Add d'un ensemble", [](Ensemble& s) { s.Add(Ensemble{7}); }},
      {"Remove d'un ensemble", [](Ensemble& s) { s.Remove(Ensemble{1}); }},
      {"Clear puis Add",
       [](Ensemble& s) {
         // Clear keeps the storage, which may still be shared: writing 99 in its first place
         // without a copy would overwrite the other set's 1.
         s.Clear();
         s.Add(99);
       }},
      {"Assign", [](Ensemble& s) { s.Assign({4}); }},
  };
  for (const auto& [nom, changer] : changements) {
    Ensemble original{1, 2, 3};
    Ensemble copie = original;
    changer(copie);
    EXPECT_EQ(original.Items(), (Vec{1, 2, 3})) << nom;
    Ensemble source{1, 2, 3};
    Ensemble autre = source;
    changer(source);
    EXPECT_EQ(autre.Items(), (Vec{1, 2, 3})) << nom;
  }

  Ensemble s{1, 2, 3};
  // Holding the array counts as sharing it, so the two changes below must leave it alone.
  const auto partage = s.ItemsByRef();
  s.Add(0);
  s.Remove(3);
  EXPECT_EQ(*partage, (Vec{1, 2, 3}));

  // The end of an iteration is fixed when it starts.
  Vec vus;
  // The loop holds the array and the count it started with, so the 100, 101 and 102 added on the
  // way are stored but not visited.
  for (Cardinal v : s) {
    vus.push_back(v);
    s.Add(v + 100);
  }
  EXPECT_EQ(vus, (Vec{0, 1, 2}));
  auto it = s.GetEnumerator();
  Vec lus;
  while (it.MoveNext()) lus.push_back(it.GetCurrent());
  EXPECT_EQ(lus, (Vec{0, 1, 2, 100, 101, 102}));
  EXPECT_FALSE(Ensemble().GetEnumerator().MoveNext());

  Ensemble depart{1};
  Ensemble arrivee = std::move(depart);
  // A set moved from is empty and can be filled again without touching the one that took its
  // array.
  EXPECT_TRUE(depart.IsEmpty());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(depart.Add(4));
  EXPECT_TRUE(arrivee.IsEqual({1}));
}

TEST(TypeEnsemble, InitialisationManquante) {
  const std::vector<std::pair<const char*, std::function<void(Ensemble&)>>> operations = {
      {"Add", [](Ensemble& s) { s.Add(1); }},           {"Add d'un ensemble", [](Ensemble& s) { s.Add(Ensemble{1}); }},
      {"Contains", [](Ensemble& s) { s.Contains(1); }}, {"GetValue", [](Ensemble& s) { s.GetValue(0); }},
      {"Items", [](Ensemble& s) { s.Items(); }},
  };
  for (const auto& [nom, operationDuCas] : operations) {
    const auto& operation = operationDuCas;
    // A count of 2 with no array behind it: each operation must report this instead of reading
    // elements that do not exist.
    Ensemble s = TAccesEssaisConteneurs::NonInitialise<Ensemble>(2);
    AttendreErreur<EListError>([&] { operation(s); }, u"Initialisation manquante"_qs, nom);
    EXPECT_EQ(s.Count(), 2) << nom;
  }
}

// A set kept as runs and a set built one value at a time, driven by the
// same random script: every answer and every content the same, the runs
// kept through single additions and removals.
TEST(TypeEnsemble, PlagesCommeValeursUneAUne) {
  using Plage = Ensemble::TPlage;
  for (const uint32_t graine : {3u, 17u, 99u, 2025u}) {
    std::mt19937 alea(graine);
    auto entre = [&](int bas, int haut) { return std::uniform_int_distribution<int>(bas, haut)(alea); };
    Ensemble plages;
    // An empty list of runs already puts the set in run form, which the last check of every step
    // requires.
    plages.AssignRuns({});
    Ensemble plat;
    for (int pas = 0; pas < 3000; ++pas) {
      const auto cas = ::testing::Message() << "graine " << graine << ", pas " << pas;
      const auto v = static_cast<Cardinal>(entre(0, 300));
      switch (entre(0, 9)) {
        case 0: {
          // Runs in any order, overlapping, touching, empty (end before start).
          std::vector<Plage> runs;
          for (int k = entre(0, 6); k > 0; --k) {
            const auto debut = static_cast<Cardinal>(entre(1, 300));
            const int longueur = entre(-1, 60);
            // A length of -1 gives an end just before the start, an empty run, and 0 gives a
            // single value. The start is at least 1, so the subtraction cannot wrap around.
            runs.push_back({debut, longueur < 0 ? debut - 1 : debut + static_cast<Cardinal>(longueur)});
          }
          Vec valeurs;
          for (const Plage& r : runs)
            for (Cardinal x = r.Debut; x <= r.Fin && r.Fin >= r.Debut; ++x) valeurs.push_back(x);
          plages.AssignRuns(runs);
          // The plain set gets the same values one by one, repeated where runs overlap.
          plat.Assign(std::span<const Cardinal>(valeurs));
          ASSERT_TRUE(plages.EnPlages()) << cas;
          break;
        }
        case 1:
        case 2: ASSERT_EQ(plages.Add(v), plat.Add(v)) << cas; break;
        case 3:
        case 4: ASSERT_EQ(plages.Remove(v), plat.Remove(v)) << cas; break;
        case 5: {
          int32_t p1 = -1;
          // Starts from another value than p1, so a position that FindPos fails to write shows up
          // as a difference.
          int32_t p2 = -2;
          ASSERT_EQ(plages.FindPos(v, p1), plat.FindPos(v, p2)) << cas;
          ASSERT_EQ(p1, p2) << cas;
          ASSERT_EQ(plages.Contains(v), plat.Contains(v)) << cas;
          break;
        }
        case 6:
          if (!plat.IsEmpty()) {
            const int32_t p = entre(-plat.Count(), plat.Count() - 1);
            ASSERT_EQ(plages.GetValue(p), plat.GetValue(p)) << cas;
            if (entre(0, 1) == 0) {
              ASSERT_EQ(plages.Delete(p), plat.Delete(p)) << cas;
            }
          } else {
            EXPECT_THROW(plages.GetValue(0), ERangeError);
          }
          break;
        case 7: {
          // A copy shares the runs; a change through it stays in it.
          Ensemble copie = plages;
          copie.Add(v);
          copie.Remove(static_cast<Cardinal>(v + 1));
          ASSERT_TRUE(plages == plat) << cas;
          ASSERT_TRUE(plages.IsEqual(std::span<const Cardinal>(plat.Items()))) << cas;
          break;
        }
        case 8: {
          // A plain set of at most three values, so the union and the differences mix the two
          // forms, with the runs on either side.
          const Ensemble autre{v, static_cast<Cardinal>(v + 2), 5};
          ASSERT_EQ((plages + autre).Items(), (plat + autre).Items()) << cas;
          ASSERT_EQ((plages - autre).Items(), (plat - autre).Items()) << cas;
          ASSERT_EQ((autre - plages).Items(), (autre - plat).Items()) << cas;
          break;
        }
        case 9: {
          Vec parcours;
          for (const Cardinal x : plages) parcours.push_back(x);
          ASSERT_EQ(parcours, plat.Items()) << cas;
          break;
        }
      }
      ASSERT_EQ(plages.Items(), plat.Items()) << cas;
      ASSERT_EQ(plages.Count(), plat.Count()) << cas;
      // Plages also answers for the plain set, which checks that the kept runs are sorted,
      // disjoint and merged where they touch.
      ASSERT_EQ(plages.Plages(), plat.Plages()) << cas;
      ASSERT_TRUE(plages == plat && plat == plages) << cas;
      // Single additions and removals must not turn the runs back into an array.
      ASSERT_TRUE(plages.EnPlages()) << cas;
    }
  }
}

TEST(TypeEnsemble, PlagesAuxBornes) {
  using Plage = Ensemble::TPlage;
  constexpr Cardinal kMax = std::numeric_limits<Cardinal>::max();
  // A million values in one run: counted, searched and split at the cost of the run.
  Ensemble s;
  s.AssignRuns({{1, 1'000'000}});
  EXPECT_EQ(s.Count(), 1'000'000);
  EXPECT_TRUE(s.Remove(500'000));
  EXPECT_EQ(s.Plages(), (std::vector<Plage>{{1, 499'999}, {500'001, 1'000'000}}));
  // The first run fills positions 0 to 499,998, so position 499,999 is the start of the second.
  EXPECT_EQ(s.GetValue(499'999), 500'001u);
  EXPECT_EQ(s.GetValue(-1), 1'000'000u);
  // The missing value touches both runs and joins them again.
  EXPECT_TRUE(s.Add(500'000));
  EXPECT_EQ(s.Plages(), (std::vector<Plage>{{1, 1'000'000}}));
  // The largest value closes a run; touching runs merge.
  s.AssignRuns({{kMax - 2, kMax}, {kMax - 5, kMax - 3}, {0, 0}});
  EXPECT_EQ(s.Plages(), (std::vector<Plage>{{0, 0}, {kMax - 5, kMax}}));
  EXPECT_FALSE(s.Add(kMax));
  EXPECT_TRUE(s.Remove(kMax));
  EXPECT_EQ(s.GetValue(-1), kMax - 1);
  EXPECT_TRUE(s.Add(kMax));
  // One value in the first run and six in the second.
  EXPECT_EQ(s.Count(), 7);
  // More values than a count holds: refused, the set unchanged.
  const Ensemble avant = s;
  // This run has 2^32 values, more than the signed 32-bit count can express.
  EXPECT_THROW(s.AssignRuns({{0, kMax}}), ERangeError);
  EXPECT_TRUE(s == avant);
  // Negative values of a signed type.
  TypeEnsemble<Integer> e;
  e.AssignRuns({{-3, 2}, {5, 5}});
  EXPECT_EQ(e.Items(), (std::vector<Integer>{-3, -2, -1, 0, 1, 2, 5}));
  EXPECT_TRUE(e.Remove(0));
  // Once 0 is gone the order is -3, -2, -1, 1, so position 3 holds 1.
  EXPECT_EQ(e.GetValue(3), 1);
  // An assignment of values leaves the runs.
  e.Assign({4, 1});
  EXPECT_FALSE(e.EnPlages());
  EXPECT_EQ(e.Items(), (std::vector<Integer>{1, 4}));
  // Under a comparer of their own the values of the runs go into the array, in its order.
  class TDecroissant final : public IComparer<int16_t> {
   public:
    int Compare(const int16_t& a, const int16_t& b) const override { return a > b ? -1 : (a < b ? 1 : 0); }
  };
  static const bool reaffecte = [] {
    // Done for int16_t, an element type no other test here uses, because the comparer belongs to
    // the type and would change the order of its other sets.
    TypeEnsemble<int16_t>::ReassignComparator(std::make_shared<TDecroissant>());
    return true;
  }();
  ASSERT_TRUE(reaffecte);
  TypeEnsemble<int16_t> d;
  d.AssignRuns({{1, 3}, {7, 8}});
  // Runs rely on ascending order, so under this descending comparer the set holds a plain array.
  EXPECT_FALSE(d.EnPlages());
  EXPECT_EQ(d.Items(), (std::vector<int16_t>{8, 7, 3, 2, 1}));
  // The search must follow the descending order too, or it would look on the wrong side.
  EXPECT_TRUE(d.Contains(7));
}

}  // namespace
}  // namespace orvane
