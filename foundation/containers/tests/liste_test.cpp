/*
 * Exercises TypeListe in two ways. ExecuterModeleListe applies random operations to a list and to
 * a plain ModeleListe side by side, and VerifierEtat compares elements, count, sorted flag and
 * capacity after each turn. The other tests run tables of hand-computed cases, usually a fresh
 * list per row, for negative positions, storage growth, searching, copy on write, iteration and
 * refused calls. The last ones check the comparers, whose reassignment is a state kept per list
 * type and accepted a single time, so those tests use element types of their own. The locale test
 * changes a program-wide setting and puts it back.
 */
#include "foundation/containers/liste.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/locale_courante.h"
#include "foundation/containers/comparateurs.h"
#include "foundation/containers/tests/acces_conteneurs_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <random>
#include <ranges>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using test::AttendreErreur;

// Checked at compile time. A forward iterator can be copied and both copies walked separately,
// which CopieSurEcriture does when it walks a copy of an iterator and then reads the original
// again.
static_assert(std::forward_iterator<TypeListe<Cardinal>::TIterateurFwd>);
static_assert(std::ranges::forward_range<const TypeListe<Cardinal>>);

using Liste = TypeListe<Cardinal>;
using Vec = std::vector<Cardinal>;

// Text passed to AttendreErreur with the ERangeError cases below.
const QString kEtendue = u"Erreur de vérification d'étendue"_qs;

// ---------------------------------------------------------------------------
// A model of the list: elements, sorted flag and storage length, following
// the documented rules; the list is driven at random beside it.

template <class T>
struct ModeleListe {
  std::vector<T> v;
  // While false, v must be in ascending order under cmp. While true it promises nothing: v may
  // well be in order, as after an Assign of an already sorted vector.
  bool nonTrie = false;
  int32_t capacite = 0;
  std::function<int(const T&, const T&)> cmp;

  int32_t n() const { return static_cast<int32_t>(v.size()); }
  // Integer halves, so from 0 the capacities run 8, 12, 18, 27, 40: 27 + 13 gives 40. The result
  // is above x for each x from 0 up, so one step makes room for one more element.
  static int32_t Croissance(int32_t x) { return x <= 7 ? 8 : x + x / 2; }
  // Must run before the element goes into v, because it asks for n() + 1 places. Growth starts
  // from the current capacity, not from the count: a full storage of 12 becomes 18.
  void UnDePlus() {
    if (n() + 1 > capacite) capacite = Croissance(capacite);
  }
  void AppendSansCroissance(const T& x) {
    v.push_back(x);
    // Comparing with the predecessor is enough, since a lowered flag means the earlier elements
    // are already in order. An equal element keeps the list sorted.
    if (!nonTrie && n() >= 2 && cmp(x, v[v.size() - 2]) < 0) nonTrie = true;
  }
  void Append(const T& x) {
    UnDePlus();
    AppendSansCroissance(x);
  }
  void AppendTous(const std::vector<T>& xs) {
    if (xs.empty()) return;
    // Growth starts from the total needed, unlike UnDePlus: 9 elements plus 4 in a storage of 12
    // need 13, which gives 13 + 6 = 19, where a step from the capacity would give 18.
    if (n() + static_cast<int32_t>(xs.size()) > capacite) capacite = Croissance(n() + static_cast<int32_t>(xs.size()));
    for (const T& x : xs) AppendSansCroissance(x);
  }
  // Call it once v[p] holds its new value. Both neighbours are checked and equality passes on
  // either side. A raised flag is left raised, because two neighbours cannot show that the rest is
  // in order.
  void Voisins(int32_t p) {
    if (nonTrie) return;
    nonTrie = (p > 0 && cmp(v[p], v[p - 1]) < 0) || (p + 1 < n() && cmp(v[p], v[p + 1]) > 0);
  }
  // Adds the count up to twice, for reads and SetValue. With 3 elements, -4 becomes -1 then 2, and
  // -6 becomes 0, while -7 ends at -1 and is refused. On an empty list the additions change
  // nothing, so each position is refused.
  std::optional<int32_t> PosLecture(int32_t p) const {
    if (p < 0) p += n();
    if (p < 0) p += n();
    if (p < 0 || p >= n()) return std::nullopt;
    return p;
  }
  // Adds the count at most once, so with 3 elements -4 is refused here though PosLecture takes it.
  // fin is an exclusive bound: n() for Delete and MovePos, n() + 1 for Insert, where position n()
  // means the end.
  std::optional<int32_t> PosSimple(int32_t p, int32_t fin) const {
    if (p < 0) p += n();
    if (p < 0 || p >= fin) return std::nullopt;
    return p;
  }
  int32_t IndexOf(const T& x) const {
    for (int32_t i = 0; i < n(); ++i)
      if (cmp(x, v[i]) == 0) return i;
    // The miss value depends on the count: -6 for 5 elements, -1 for an empty list. It is negative
    // in each case, so callers test for >= 0 rather than compare with -1.
    return -1 - n();
  }
  int32_t LastIndexOf(const T& x) const {
    for (int32_t i = n() - 1; i >= 0; --i)
      if (cmp(x, v[i]) == 0) return i;
    return -1 - n();
  }
  // Trims the capacity but leaves nonTrie to the caller, since a natural sort lowers it and a sort
  // by a given comparison raises it. std::sort fixes no order among ties, so matching the list
  // afterwards requires that elements comparing equal are also ==.
  void Trier(std::function<int(const T&, const T&)> c) {
    std::sort(v.begin(), v.end(), [&](const T& a, const T& b) { return c(a, b) < 0; });
    capacite = n();
  }
};

// A failing ASSERT returns from this function alone, so the caller has to test HasFatalFailure to
// stop its own loop. pas names the turn that went wrong.
template <class T>
void VerifierEtat(const TypeListe<T>& l, const ModeleListe<T>& m, int pas) {
  ASSERT_EQ(l.Items(), m.v) << "pas " << pas;
  ASSERT_EQ(l.Count(), m.n()) << "pas " << pas;
  ASSERT_EQ(l.Unsorted(), m.nonTrie) << "pas " << pas;
  ASSERT_EQ(l.Capacite(), m.capacite) << "pas " << pas;
  // Checked in one direction: a lowered flag must mean sorted elements, but a raised flag over
  // sorted elements is legal.
  if (!m.nonTrie) {
    ASSERT_TRUE(std::is_sorted(m.v.begin(), m.v.end(), [&](const T& a, const T& b) { return m.cmp(a, b) < 0; }))
        << "pas " << pas;
  }
}

// valeurAuHasard receives the same engine that picks operations and positions, so the seed fixes
// the whole run for a given standard library. Adding or removing a draw anywhere changes
// everything that follows it.
template <class T, class Generateur>
void ExecuterModeleListe(uint32_t graine, int pas, Generateur valeurAuHasard) {
  std::mt19937 alea(graine);
  auto entre = [&](int bas, int haut) { return std::uniform_int_distribution<int>(bas, haut)(alea); };
  const auto comparateur = TypeListe<T>::Comparateur();
  ModeleListe<T> m;
  // The model ranks elements with the list's own comparer. With another order, the flag, the
  // sorted contents and the search results could differ without any fault in the list.
  m.cmp = [comparateur](const T& a, const T& b) { return comparateur->Compare(a, b); };
  TypeListe<T> l;
  // Wide enough to reach both additions of the count and to overshoot at each end. With 3 elements
  // it draws from -8 to 5: -8 and -7 are refused even for reads, and 3 is valid for Insert alone.
  auto position = [&] { return entre(-2 * m.n() - 2, m.n() + 2); };
  auto valeurs = [&](int k) {
    std::vector<T> xs;
    for (int i = 0; i < k; ++i) xs.push_back(valeurAuHasard(alea));
    return xs;
  };

  for (int i = 0; i < pas; ++i) {
    const int op = entre(0, 15);
    switch (op) {
      case 0: {
        const T x = valeurAuHasard(alea);
        l.Append(x);
        m.Append(x);
        break;
      }
      case 1: {
        const auto xs = valeurs(entre(0, 12));
        l.Append(std::span<const T>(xs));
        m.AppendTous(xs);
        break;
      }
      case 2: {
        const int32_t p = position();
        const T x = valeurAuHasard(alea);
        // The order of the model's steps matters: UnDePlus counts before the insertion, Voisins
        // looks at the neighbours after it.
        if (auto q = m.PosSimple(p, m.n() + 1)) {
          l.Insert(p, x);
          m.UnDePlus();
          m.v.insert(m.v.begin() + *q, x);
          m.Voisins(*q);
        } else {
          // A refused call leaves the model as it was, so VerifierEtat at the end of the turn also
          // proves that the list did not change. The same holds for the other refusals in this
          // switch.
          EXPECT_THROW(l.Insert(p, x), ERangeError);
        }
        break;
      }
      case 3: {
        const int32_t p = position();
        const T x = valeurAuHasard(alea);
        if (auto q = m.PosLecture(p)) {
          l.SetValue(p, x);
          m.v[*q] = x;
          m.Voisins(*q);
        } else {
          EXPECT_THROW(l.SetValue(p, x), ERangeError);
        }
        break;
      }
      case 4: {
        const int32_t p = position();
        if (auto q = m.PosLecture(p)) {
          ASSERT_EQ(l.GetValue(p), m.v[*q]);
        } else {
          EXPECT_THROW(l.GetValue(p), ERangeError);
        }
        break;
      }
      case 5: {
        const int32_t p = position();
        if (auto q = m.PosSimple(p, m.n())) {
          ASSERT_EQ(l.Delete(p), m.v[*q]);
          // Neither the flag nor the capacity moves: removing the one misplaced element does not
          // make the list count as sorted again.
          m.v.erase(m.v.begin() + *q);
        } else {
          EXPECT_THROW(l.Delete(p), ERangeError);
        }
        break;
      }
      case 6: {
        const int32_t p1 = position();
        // One draw in four forces equal positions, which two independent draws would seldom give
        // on a long list.
        const int32_t p2 = entre(0, 3) == 0 ? p1 : position();
        // Equality is tested on the positions as given, before any range check, so even equal
        // positions outside the list are accepted and do nothing.
        if (p1 == p2) {
          l.MovePos(p1, p2);
          break;
        }
        auto q1 = m.PosSimple(p1, m.n());
        auto q2 = m.PosSimple(p2, m.n());
        if (q1 && q2) {
          l.MovePos(p1, p2);
          // q2 is the element's final place, counted after the removal: moving 0 to 2 in {10, 20,
          // 30} goes through {20, 30} to {20, 30, 10}. The flag rises for any move, even for -1
          // and 2 among 3 elements, which name the same place but differ as written.
          const T x = m.v[*q1];
          m.v.erase(m.v.begin() + *q1);
          m.v.insert(m.v.begin() + *q2, x);
          m.nonTrie = true;
        } else {
          EXPECT_THROW(l.MovePos(p1, p2), ERangeError);
        }
        break;
      }
      case 7: {
        const T x = valeurAuHasard(alea);
        const bool depuisFin = entre(0, 1) == 1;
        // Computed before the list is touched, because a miss is reported with the count at the
        // time of the call.
        const int32_t attendu = depuisFin ? m.LastIndexOf(x) : m.IndexOf(x);
        ASSERT_EQ(l.RemoveOnce(x, depuisFin), attendu);
        if (attendu >= 0) m.v.erase(m.v.begin() + attendu);
        break;
      }
      case 8: {
        const T x = valeurAuHasard(alea);
        ASSERT_EQ(l.IndexOf(x), m.IndexOf(x));
        ASSERT_EQ(l.LastIndexOf(x), m.LastIndexOf(x));
        ASSERT_EQ(l.Contains(x), m.IndexOf(x) >= 0);
        break;
      }
      case 9: {
        const int genre = entre(0, 2);
        if (genre == 0) {
          l.SortInPlace();
          // The natural sort does nothing when the flag is down or there is at most one element,
          // so the capacity stays untrimmed and a raised flag on a single element stays raised.
          if (m.n() > 1 && m.nonTrie) {
            m.Trier(m.cmp);
            m.nonTrie = false;
          }
        } else {
          // A given comparison sorts whatever the flag says and leaves it raised, even with signe
          // at 1, where the result is in natural order: the list does not judge what the
          // comparison means.
          const int signe = genre == 1 ? -1 : 1;
          auto c = [&m, signe](const T& a, const T& b) { return signe * m.cmp(a, b); };
          l.SortInPlace(c);
          if (m.n() > 1) {
            m.Trier(c);
            m.nonTrie = true;
          }
        }
        break;
      }
      case 10:
        // Empties the list in one draw out of five, so that it has time to grow between two
        // clearings. The capacity is kept.
        if (entre(0, 4) == 0) {
          l.Clear();
          m.v.clear();
          m.nonTrie = false;
        }
        break;
      case 11:
        l.Shrink();
        m.capacite = m.n();
        break;
      case 12: {
        // A copy changed afterwards leaves the original as it was.
        TypeListe<T> copie = l;
        copie.Append(valeurAuHasard(alea));
        if (copie.Count() > 1) copie.SetValue(0, valeurAuHasard(alea));
        copie.SortInPlace([](const T&, const T&) { return 0; });
        break;
      }
      case 13: {
        const auto xs = valeurs(entre(0, 10));
        l.Assign(xs);
        m.v = xs;
        // A whole vector is taken over without looking at its order, so the flag rises even for an
        // empty or sorted one, and the capacity is exactly the count.
        m.nonTrie = true;
        m.capacite = m.n();
        break;
      }
      case 14: {
        const bool elleMeme = entre(0, 2) == 0;
        // autre is a separate copy even when elleMeme is true, so this is not the l.Append(l)
        // case, which trims first. xs is read before the append, and the model grows one element
        // at a time as the list should.
        const TypeListe<T> autre = elleMeme ? l : TypeListe<T>(std::span<const T>(valeurs(entre(0, 6))));
        const auto xs = autre.Items();
        l.Append(autre);
        for (const T& x : xs) m.Append(x);
        break;
      }
      case 15: {
        const auto xs = valeurs(entre(0, 10));
        l.Assign(std::span<const T>(xs));
        // The capacity is deliberately absent from this reset: a span assignment reuses the
        // storage, and AppendTous enlarges it if the total does not fit.
        m.v.clear();
        m.nonTrie = false;
        m.AppendTous(xs);
        break;
      }
    }
    VerifierEtat(l, m, i);
    // Once the two have diverged, later turns would report the same difference again.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(TypeListe, ModeleAleatoireCardinaux) {
  // Sixteen values make duplicates frequent, so ties, runs and successful searches occur often.
  ExecuterModeleListe<Cardinal>(20240611u, 6000, [](std::mt19937& a) { return static_cast<Cardinal>(a() % 16); });
}

TEST(TypeListe, ModeleAleatoireChaines) {
  // Pairs that differ by case or accent alone, plus the empty string, put the locale comparer on
  // close calls rather than on plainly different words.
  const std::vector<QString> pool = {u"a"_qs, u"A"_qs, u"b"_qs,    u"B"_qs,    u"é"_qs, u"e"_qs,
                                     u"E"_qs, u"f"_qs, u"côte"_qs, u"cote"_qs, u""_qs,  u"zèbre"_qs};
  ExecuterModeleListe<QString>(7u, 3000, [&](std::mt19937& a) { return pool[a() % pool.size()]; });
}

// ---------------------------------------------------------------------------

TEST(TypeListe, PositionsNegatives) {
  struct Cas {
    const char* nom;
    // Returns a value that shows the effect: the result of the call, or the slot it should have
    // changed. The 0u in the rows expected to throw is there for the return type.
    std::function<Cardinal(Liste&)> operation;
    std::optional<Cardinal> attendu;  // absent: range error
  };
  const std::vector<Cas> cas = {
      {"GetValue -1 : le dernier", [](Liste& l) { return l.GetValue(-1); }, 30},
      {"GetValue -3 : le premier", [](Liste& l) { return l.GetValue(-3); }, 10},
      {"GetValue -4 : ajoute deux fois", [](Liste& l) { return l.GetValue(-4); }, 30},
      {"GetValue -6 : ajoute deux fois", [](Liste& l) { return l.GetValue(-6); }, 10},
      {"GetValue -7 : hors", [](Liste& l) { return l.GetValue(-7); }, std::nullopt},
      {"GetValue 3 : hors", [](Liste& l) { return l.GetValue(3); }, std::nullopt},
      {"SetValue -5",
       [](Liste& l) {
         // -5 + 3 = -2, then + 3 = 1: SetValue adds the count twice, as GetValue does.
         l.SetValue(-5, 99);
         return l.GetValue(1);
       },
       99},
      {"SetValue -7 : hors",
       [](Liste& l) {
         l.SetValue(-7, 99);
         return 0u;
       },
       std::nullopt},
      {"Delete -1", [](Liste& l) { return l.Delete(-1); }, 30},
      {"Delete -4 : une seule fois", [](Liste& l) { return l.Delete(-4); }, std::nullopt},
      {"Insert -1 : avant le dernier",
       [](Liste& l) {
         // -1 becomes 2, and the new element takes that place, pushing 30 to the end.
         l.Insert(-1, 25);
         return l.GetValue(2);
       },
       25},
      {"Insert -3 : en tete",
       [](Liste& l) {
         l.Insert(-3, 5);
         return l.GetValue(0);
       },
       5},
      {"Insert 3 : a la fin",
       [](Liste& l) {
         l.Insert(3, 40);
         return l.GetValue(3);
       },
       40},
      {"Insert -4 : hors",
       [](Liste& l) {
         l.Insert(-4, 5);
         return 0u;
       },
       std::nullopt},
      {"Insert 4 : hors",
       [](Liste& l) {
         l.Insert(4, 5);
         return 0u;
       },
       std::nullopt},
      {"MovePos -1, 0",
       [](Liste& l) {
         l.MovePos(-1, 0);
         return l.GetValue(0);
       },
       30},
      {"MovePos 0, -4 : hors",
       [](Liste& l) {
         l.MovePos(0, -4);
         return 0u;
       },
       std::nullopt},
      {"MovePos -4, -4 : egales telles quelles",
       [](Liste& l) {
         // -4 would be out of range here, but equal positions return before being resolved.
         l.MovePos(-4, -4);
         return l.GetValue(0);
       },
       10},
  };
  for (const Cas& c : cas) {
    Liste l{10, 20, 30};
    if (c.attendu) {
      EXPECT_EQ(c.operation(l), *c.attendu) << c.nom;
    } else {
      AttendreErreur<ERangeError>([&] { c.operation(l); }, kEtendue, c.nom);
      EXPECT_EQ(l.Items(), (Vec{10, 20, 30})) << c.nom;
      EXPECT_FALSE(l.Unsorted()) << c.nom;
    }
  }
  // With a count of 0, adding it leaves -1 negative.
  AttendreErreur<ERangeError>([] { Liste().GetValue(-1); }, kEtendue, "liste vide");
}

TEST(TypeListe, Croissance) {
  Liste l;
  std::vector<int32_t> capacites;
  // The 61st append is the one that overflows a storage of 60 and brings 90, 60 + 30.
  for (Cardinal i = 0; i < 61; ++i) {
    l.Append(i);
    if (capacites.empty() || capacites.back() != l.Capacite()) capacites.push_back(l.Capacite());
  }
  EXPECT_EQ(capacites, (std::vector<int32_t>{8, 12, 18, 27, 40, 60, 90}));

  struct Cas {
    const char* nom;
    std::function<void(Liste&)> operation;
    int32_t capacite;
  };
  // Each row starts from 9 sorted elements in a storage of 12.
  const std::vector<Cas> cas = {
      {"Append d'un tableau, regle sur le total",
       [](Liste& l) {
         // 9 + 4 = 13 does not fit in 12, and 13 + 6 = 19.
         l.Append({1, 2, 3, 4});
       },
       19},
      {"Append d'un tableau qui tient",
       [](Liste& l) {
         l.Append({1, 2, 3});
       },
       12},
      {"Insert quand plein",
       [](Liste& l) {
         // Fills the 12 places exactly, so that Insert has to grow, and from the capacity: 12 + 6
         // = 18.
         l.Append({1, 2, 3});
         l.Insert(0, 7);
       },
       18},
      {"Clear garde le stockage", [](Liste& l) { l.Clear(); }, 12},
      {"Shrink", [](Liste& l) { l.Shrink(); }, 9},
      {"ItemsByRef rogne", [](Liste& l) { l.ItemsByRef(); }, 9},
      {"SortInPlace rogne",
       [](Liste& l) {
         // Raises the flag first. On a sorted list SortInPlace returns at once and the storage
         // would stay at 12, as a row below shows.
         l.SetValue(0, 99);
         l.SortInPlace();
       },
       9},
      {"SortInPlace par une comparaison rogne",
       [](Liste& l) { l.SortInPlace([](const Cardinal&, const Cardinal&) { return 0; }); }, 9},
      {"SortInPlace d'une liste triee ne fait rien", [](Liste& l) { l.SortInPlace(); }, 12},
      {"Assign d'un tableau dynamique",
       [](Liste& l) {
         l.Assign(Vec{1, 2});
       },
       2},
      {"Assign d'un tableau ouvert garde le stockage",
       [](Liste& l) {
         l.Assign({1, 2});
       },
       12},
      {"Delete ne reduit pas",
       [](Liste& l) {
         l.Delete(0);
         l.Delete(0);
       },
       12},
      {"Append d'une liste : un a un",
       [](Liste& l) {
         // The 13th element grows the storage from 12 to 18, where a block append of the same four
         // gives 19. Appending the list to itself trims to 9 first, then grows 9, 13, 19 to hold
         // 18 elements.
         l.Append(Liste{1, 2, 3, 4});
       },
       18},
      {"Append d'elle-meme : rognee d'abord", [](Liste& l) { l.Append(l); }, 19},
  };
  for (const Cas& c : cas) {
    Liste l{1, 2, 3, 4, 5, 6, 7, 8};
    l.Append(9);
    ASSERT_EQ(l.Capacite(), 12);
    ASSERT_FALSE(l.Unsorted());
    c.operation(l);
    EXPECT_EQ(l.Capacite(), c.capacite) << c.nom;
  }
  Liste vide;
  vide.Append({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(vide.Capacite(), 15);
  // Adding half again would pass the range of int32_t, so the result is held at the maximum.
  EXPECT_EQ(CapaciteApresCroissance(std::numeric_limits<int32_t>::max() - 1), std::numeric_limits<int32_t>::max());
}

TEST(TypeListe, DrapeauDeTriEtRecherche) {
  Liste l;
  l.Append({3, 1, 2});
  EXPECT_TRUE(l.Unsorted());
  l.SortInPlace();
  EXPECT_EQ(l.Items(), (Vec{1, 2, 3}));
  EXPECT_FALSE(l.Unsorted());
  // Descending order is sorted for this comparison but not for the list's comparer, so the flag
  // has to rise or later searches would halve over the wrong order.
  l.SortInPlace([](const Cardinal& a, const Cardinal& b) { return a > b ? -1 : (a < b ? 1 : 0); });
  EXPECT_EQ(l.Items(), (Vec{3, 2, 1}));
  EXPECT_TRUE(l.Unsorted());

  // A dynamic array marks the list unsorted without looking; an open array
  // follows the appends.
  l.Assign(Vec{1, 2, 3});
  EXPECT_TRUE(l.Unsorted());
  l.Assign({1, 2, 3});
  EXPECT_FALSE(l.Unsorted());

  struct Cas {
    const char* nom;
    std::function<void(Liste&)> operation;
    bool nonTrie;
  };
  const std::vector<Cas> cas = {
      {"SetValue entre ses voisins", [](Liste& l) { l.SetValue(1, 25); }, false},
      {"SetValue egal au voisin", [](Liste& l) { l.SetValue(1, 30); }, false},
      {"SetValue sous le precedent", [](Liste& l) { l.SetValue(1, 5); }, true},
      {"SetValue au-dessus du suivant", [](Liste& l) { l.SetValue(1, 35); }, true},
      {"Insert a sa place", [](Liste& l) { l.Insert(3, 30); }, false},
      {"Insert en tete trop grand", [](Liste& l) { l.Insert(0, 15); }, true},
      {"Append egal au dernier", [](Liste& l) { l.Append(40); }, false},
      {"Append plus petit", [](Liste& l) { l.Append(39); }, true},
      {"Delete garde le drapeau", [](Liste& l) { l.Delete(1); }, false},
      {"MovePos marque toujours", [](Liste& l) { l.MovePos(0, 0 + 1); }, true},
      {"MovePos egales ne change rien", [](Liste& l) { l.MovePos(1, 1); }, false},
      {"Clear remet trie",
       [](Liste& l) {
         // The 0 after 40 raises the flag, which gives Clear something to lower.
         l.Append(0);
         l.Clear();
       },
       false},
  };
  for (const Cas& c : cas) {
    Liste m{10, 20, 30, 40};
    c.operation(m);
    EXPECT_EQ(m.Unsorted(), c.nonTrie) << c.nom;
  }
  Liste nonTriee{3, 1, 2};
  nonTriee.SetValue(1, 2);
  EXPECT_TRUE(nonTriee.Unsorted()) << "le drapeau leve reste leve";

  // A list made unsorted by appends, then known sorted again: the next
  // appends check the order again.
  struct CasRetour {
    const char* nom;
    std::function<void(Liste&)> operation;
    Vec attendu;
  };
  // Each row starts from {5, 1, 7}. What the operation leaves is at most 7, so 9 must keep the
  // flag down and the final 1 must raise it. A list that had stopped comparing on append would
  // miss that 1.
  const std::vector<CasRetour> retours = {
      {"Clear", [](Liste& l) { l.Clear(); }, {9, 1}},
      {"SortInPlace", [](Liste& l) { l.SortInPlace(); }, {1, 5, 7, 9, 1}},
      {"Assign d'un tableau ouvert", [](Liste& l) { l.Assign({4}); }, {4, 9, 1}},
      {"deplacee puis reutilisee", [](Liste& l) { Liste autre = std::move(l); }, {9, 1}},
      {"affectee d'une liste triee", [](Liste& l) { l = Liste{0}; }, {0, 9, 1}},
  };
  for (const CasRetour& c : retours) {
    Liste l;
    for (const Cardinal v : {5, 1, 7}) l.Append(v);
    ASSERT_TRUE(l.Unsorted());
    c.operation(l);
    ASSERT_FALSE(l.Unsorted()) << c.nom;
    l.Append(9);
    EXPECT_FALSE(l.Unsorted()) << c.nom;
    l.Append(1);
    EXPECT_TRUE(l.Unsorted()) << c.nom;
    EXPECT_EQ(l.Items(), c.attendu) << c.nom;
  }
}

TEST(TypeListe, RechercheEtMouvements) {
  EXPECT_EQ(Liste({1, 2, 3, 4, 5}).IndexOf(9), -6);
  EXPECT_EQ(Liste().IndexOf(9), -1);
  EXPECT_EQ(Liste().LastIndexOf(9), -1);

  // Sorted and long enough for the binary search: the first of a run.
  Liste triee{1, 2, 2, 2, 2, 2, 2, 2, 2, 3};
  ASSERT_FALSE(triee.Unsorted());
  EXPECT_EQ(triee.IndexOf(2), 1);
  EXPECT_EQ(triee.LastIndexOf(2), 8);
  // The miss value does not tell where the element would go: 0 belongs at the front and 4 at the
  // end, yet both give -1 - 10 = -11.
  EXPECT_EQ(triee.IndexOf(0), -11);
  EXPECT_EQ(triee.IndexOf(4), -11);
  // Unsorted: found by the linear scan where a binary search would miss.
  Liste desordre;
  desordre.Assign(Vec{9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  EXPECT_EQ(desordre.IndexOf(1), 8);

  struct Cas {
    const char* nom;
    int32_t de, vers;
    Vec attendu;
  };
  for (const Cas& c : std::vector<Cas>{{"2 vers 0", 2, 0, {30, 10, 20}},
                                       {"0 vers 2", 0, 2, {20, 30, 10}},
                                       {"1 vers 1", 1, 1, {10, 20, 30}},
                                       {"-1 vers -3", -1, -3, {30, 10, 20}}}) {
    Liste l{10, 20, 30};
    l.MovePos(c.de, c.vers);
    EXPECT_EQ(l.Items(), c.attendu) << c.nom;
    EXPECT_EQ(l.Unsorted(), c.de != c.vers) << c.nom;
  }

  // Reordering by positions: each position once, or nothing changes.
  struct CasOrdre {
    const char* nom;
    // Entry i names the old position of the element that goes to place i, negatives counting from
    // the end: {-1, 0, -2} takes 30, then 10, then 20.
    std::vector<int32_t> positions;
    Vec attendu;  // empty: refused
  };
  for (const CasOrdre& c : std::vector<CasOrdre>{{"inverse", {2, 1, 0}, {30, 20, 10}},
                                                 {"identite", {0, 1, 2}, {10, 20, 30}},
                                                 {"depuis la fin", {-1, 0, -2}, {30, 10, 20}},
                                                 {"position repetee", {0, 0, 1}, {}},
                                                 {"trop courte", {1, 0}, {}},
                                                 {"hors limites", {0, 1, 3}, {}}}) {
    Liste l{10, 20, 30};
    if (c.attendu.empty()) {
      EXPECT_THROW(l.Reordonner(c.positions), ERangeError) << c.nom;
      EXPECT_EQ(l.Items(), (Vec{10, 20, 30})) << c.nom;
    } else {
      l.Reordonner(c.positions);
      EXPECT_EQ(l.Items(), c.attendu) << c.nom;
    }
  }

  Liste l{1, 2, 1, 3, 1};
  // Trace: the last 1 goes from place 4, then the first from place 0, leaving {2, 1, 3}. The
  // missing 7 then reports -1 - 3 = -4.
  EXPECT_EQ(l.RemoveOnce(1, true), 4);
  EXPECT_EQ(l.RemoveOnce(1), 0);
  EXPECT_EQ(l.RemoveOnce(7), -4);
  EXPECT_EQ(l.Items(), (Vec{2, 1, 3}));
  Liste r{1, 2, 1, 3, 1};
  // One occurrence goes for each entry, the first found: 1 leaves {2, 1, 3, 1}, 3 leaves {2, 1,
  // 1}, the second 1 leaves {2, 1}, and the absent 9 is ignored.
  r.RemoveEvery({1, 3, 1, 9});
  EXPECT_EQ(r.Items(), (Vec{2, 1}));

  EXPECT_TRUE(Liste({1, 2}) == Liste({1, 2}));
  EXPECT_TRUE(Liste({1, 2}) != Liste({2, 1}));
  EXPECT_TRUE(Liste({1, 2}) != Liste({1, 2, 3}));
  Liste grande;
  grande.Append({1, 2, 3});
  grande.Clear();
  grande.Append(1);
  EXPECT_TRUE(grande == Liste{1}) << "only the first Count elements matter";
}

// Copy on write: a change made through one value never shows in another.
TEST(TypeListe, CopieSurEcriture) {
  const std::vector<std::pair<const char*, std::function<void(Liste&)>>> changements = {
      {"Append", [](Liste& l) { l.Append(0); }},
      {"SetValue", [](Liste& l) { l.SetValue(0, 99); }},
      {"Insert", [](Liste& l) { l.Insert(1, 99); }},
      {"Delete", [](Liste& l) { l.Delete(0); }},
      {"MovePos", [](Liste& l) { l.MovePos(0, 2); }},
      {"Reordonner",
       [](Liste& l) {
         l.Reordonner(std::vector<int32_t>{2, 0, 1});
       }},
      {"SortInPlace", [](Liste& l) { l.SortInPlace(); }},
      {"RemoveOnce", [](Liste& l) { l.RemoveOnce(3); }},
      {"Clear puis Append",
       [](Liste& l) {
         // Clear keeps the storage, so the append that follows targets slot 0, where the other
         // list still reads its 3.
         l.Clear();
         l.Append(99);
       }},
      {"Shrink puis Append",
       [](Liste& l) {
         l.Shrink();
         l.Append(99);
       }},
  };
  for (const auto& [nom, changer] : changements) {
    // Unsorted on purpose: SortInPlace would do nothing on a sorted list and its row would prove
    // nothing.
    Liste original{3, 1, 2};
    Liste copie = original;
    changer(copie);
    EXPECT_EQ(original.Items(), (Vec{3, 1, 2})) << nom;
    EXPECT_TRUE(original.Unsorted()) << nom;
    // And the other way round.
    Liste source{3, 1, 2};
    Liste autre = source;
    changer(source);
    EXPECT_EQ(autre.Items(), (Vec{3, 1, 2})) << nom;
  }

  // Two lists sharing an array with room left, each appending in turn:
  // each keeps its own element, however the sharing began.
  const std::vector<std::pair<const char*, std::function<void(Liste&, Liste&)>>> partages = {
      {"copie", [](Liste& a, Liste& b) { b = Liste(a); }},
      {"affectation", [](Liste& a, Liste& b) { b = a; }},
      {"affectation inverse puis retour",
       [](Liste& a, Liste& b) {
         b = a;
         a = b;
       }},
  };
  // The list is built whole, or one append at a time (which leaves an
  // unsorted list open to appends without checks).
  for (const bool unParUn : {false, true}) {
    for (const auto& [nom, partager] : partages) {
      Liste a;
      if (unParUn) {
        for (const Cardinal v : {3, 1, 2}) a.Append(v);
      } else {
        a.Assign({3, 1, 2});
      }
      Liste b;
      partager(a, b);
      // Both lists have 3 elements, so both appends aim at slot 3. If the array were still shared
      // at that moment, the 5 would replace the 4, or the other way round.
      a.Append(4);
      b.Append(5);
      a.Append(6);
      EXPECT_EQ(a.Items(), (Vec{3, 1, 2, 4, 6})) << nom << unParUn;
      EXPECT_EQ(b.Items(), (Vec{3, 1, 2, 5})) << nom << unParUn;
    }
  }
  // An iterator taken between appends keeps what it saw.
  Liste ouverte;
  for (const Cardinal v : {3, 1, 2}) ouverte.Append(v);
  const auto avant = ouverte.GetEnumerator();
  ouverte.Append(4);
  Vec vus;
  // Walks a copy, so avant stays on the first element and can be read again after SetValue. It
  // must still give 3, not 8.
  for (auto it = avant; it != std::default_sentinel; ++it) vus.push_back(*it);
  EXPECT_EQ(vus, (Vec{3, 1, 2}));
  ouverte.SetValue(0, 8);
  EXPECT_EQ(*avant, 3u);

  // What ItemsByRef gave does not follow the next change.
  Liste l{1, 2, 3};
  const auto partage = l.ItemsByRef();
  l.SetValue(0, 9);
  l.Append(4);
  EXPECT_EQ(*partage, (Vec{1, 2, 3}));
  const auto copie = l.Items();
  l.SetValue(0, 7);
  EXPECT_EQ(copie, (Vec{9, 2, 3, 4}));

  // A list moved from is empty and usable.
  Liste source{1, 2};
  Liste cible = std::move(source);
  EXPECT_EQ(source.Count(), 0);  // NOLINT(bugprone-use-after-move)
  source.Append(5);
  EXPECT_EQ(source.Items(), Vec{5});
  EXPECT_EQ(cible.Items(), (Vec{1, 2}));
}

TEST(TypeListe, Iterateurs) {
  Liste vide;
  auto it = vide.GetEnumerator();
  EXPECT_FALSE(it.MoveNext());
  for (Cardinal v : vide) ADD_FAILURE() << v;

  // MoveNext does not move; GetCurrent delivers and advances.
  Liste l{10, 20, 30, 40};
  auto e = l.GetEnumerator();
  Vec lus;
  while (e.MoveNext()) {
    EXPECT_TRUE(e.MoveNext());
    lus.push_back(e.GetCurrent());
  }
  EXPECT_EQ(lus, (Vec{10, 20, 30, 40}));

  // Reading twice per MoveNext skips an element.
  lus.clear();
  auto d = l.GetEnumerator();
  while (d.MoveNext()) {
    d.GetCurrent();
    // Keeps the second of each pair of reads: 10 and 30 are dropped. The even count means no read
    // goes past the end here.
    lus.push_back(d.GetCurrent());
  }
  EXPECT_EQ(lus, (Vec{20, 40}));
  // ... and a read past the count fixed at creation is refused.
  Liste impaire{1, 2, 3};
  auto i3 = impaire.GetEnumerator();
  int tours = 0;
  AttendreErreur<ERangeError>(
      [&] {
        // The limit of 10 ends the loop if no error comes. Expected course: round 1 reads 1 and 2,
        // round 2 reads 3 and is refused on the next read, hence 2 rounds.
        while (i3.MoveNext() && ++tours < 10) {
          i3.GetCurrent();
          i3.GetCurrent();
        }
      },
      kEtendue, "lecture apres la fin");
  EXPECT_EQ(tours, 2);

  // The end is fixed when the iteration starts; changes do not show.
  Liste c{1, 2, 3};
  Vec vus;
  for (Cardinal v : c) {
    vus.push_back(v);
    // Round 1 goes from {1, 2, 3} through {1, 2, 3, 11} and {1, 2, 3, 0} to {2, 3, 0}. Each round
    // drops the head and adds a 0, so three rounds leave three zeros.
    c.Append(v + 10);
    c.SetValue(-1, 0);
    if (c.Count() > 1) c.Delete(0);
  }
  EXPECT_EQ(vus, (Vec{1, 2, 3}));
  EXPECT_EQ(c.Items(), (Vec{0, 0, 0}));

  auto figee = l.GetEnumerator();
  // Clear then Append would write 5 over slot 0 if the iteration did not hold on to the old
  // contents.
  l.Clear();
  l.Append(5);
  Vec restes;
  while (figee.MoveNext()) restes.push_back(figee.GetCurrent());
  EXPECT_EQ(restes, (Vec{10, 20, 30, 40}));

  // The standard algorithms read the list as a range.
  Liste s{4, 8, 15, 16, 23, 42};
  EXPECT_EQ(std::ranges::count_if(s, [](Cardinal v) { return v % 2 == 0; }), 4);
  EXPECT_EQ(*std::ranges::find(s, 16u), 16u);
}

// ---------------------------------------------------------------------------
// Errors and the module state.

TEST(TypeListe, InitialisationManquante) {
  const QString texte = u"Initialisation manquante"_qs;
  const std::vector<std::pair<const char*, std::function<void(Liste&)>>> operations = {
      {"Append", [](Liste& l) { l.Append(1); }},
      {"Append d'un tableau",
       [](Liste& l) {
         l.Append({1, 2});
       }},
      {"Append d'une liste", [](Liste& l) { l.Append(Liste{1}); }},
      {"Insert", [](Liste& l) { l.Insert(0, 1); }},
      {"MovePos", [](Liste& l) { l.MovePos(0, 1); }},
      {"MovePos egales", [](Liste& l) { l.MovePos(1, 1); }},
      {"Delete", [](Liste& l) { l.Delete(0); }},
      {"IndexOf", [](Liste& l) { l.IndexOf(1); }},
      {"Contains", [](Liste& l) { l.Contains(1); }},
      {"RemoveOnce", [](Liste& l) { l.RemoveOnce(1); }},
  };
  for (const auto& [nom, operationDuCas] : operations) {
    const auto& operation = operationDuCas;
    // A list that claims 3 elements over a capacity of 0. Each operation must refuse before it
    // changes either number, including MovePos with equal positions, which is otherwise a quiet
    // no-op.
    Liste l = TAccesEssaisConteneurs::NonInitialise<Liste>(3);
    AttendreErreur<EListError>([&] { operation(l); }, texte, nom);
    EXPECT_EQ(l.Count(), 3) << nom;
    EXPECT_EQ(l.Capacite(), 0) << nom;
  }
}

TEST(TypeListe, BrecheEtRetraitRefusent) {
  const QString texte = u"Argument non valide"_qs;
  // Five slots of which the first 3 are in use, so 2 are free. The calls take the used count, the
  // position and the number of slots: a gap of 3 does not fit, position 4 lies past the used part,
  // and removing 2 from position 2 would reach 4.
  TStockagePartage<Cardinal> s(Vec{1, 2, 3, 0, 0});
  const std::vector<std::pair<const char*, std::function<void()>>> cas = {
      {"breche nulle", [&] { s.OuvrirBreche(3, 0, 0); }},
      {"breche negative", [&] { s.OuvrirBreche(3, 0, -1); }},
      {"breche plus grande que la place libre", [&] { s.OuvrirBreche(3, 1, 3); }},
      {"breche apres la fin", [&] { s.OuvrirBreche(3, 4, 1); }},
      {"retrait nul", [&] { s.Retirer(3, 0, 0); }},
      {"retrait au-dela", [&] { s.Retirer(3, 2, 2); }},
  };
  for (const auto& [nom, action] : cas) {
    AttendreErreur<EArgumentException>(action, texte, nom);
    EXPECT_EQ(*s.Partager(), (Vec{1, 2, 3, 0, 0})) << nom;
  }
  // The 2 and 3 move from slots 1 and 2 to slots 3 and 4. What the opened slots hold is not
  // checked.
  s.OuvrirBreche(3, 1, 2);
  EXPECT_EQ((*s.Partager())[3], 2u);
  EXPECT_EQ((*s.Partager())[4], 3u);
}

// A type used by this test alone, so that the counting comparer does not reach the lists of the
// other tests.
struct Compte {
  Cardinal v;
  auto operator<=>(const Compte&) const = default;
};
std::atomic<int> g_comparaisons{0};
class ComparateurCompte final : public IComparer<Compte> {
 public:
  int Compare(const Compte& a, const Compte& b) const override {
    ++g_comparaisons;
    return TComparerObjetsParRefs<Cardinal>::Comparer(a.v, b.v);
  }
};

// IndexOf scans linearly below 8 elements or when unsorted, else searches
// by halves.
TEST(TypeListe, IndexOfLineaireOuDichotomique) {
  // Runs once per process, even if the test is repeated, because a second reassignment throws.
  static const bool reaffecte = [] {
    TypeListe<Compte>::ReassignComparator(std::make_shared<ComparateurCompte>());
    return true;
  }();
  ASSERT_TRUE(reaffecte);
  auto comparaisons = [](const TypeListe<Compte>& l, Cardinal v) {
    g_comparaisons = 0;
    l.IndexOf(Compte{v});
    return g_comparaisons.load();
  };
  TypeListe<Compte> sept;
  for (Cardinal i = 0; i < 7; ++i) sept.Append(Compte{i});
  // Below 8 elements the scan is linear, and 6 sits in the last of 7 places.
  EXPECT_EQ(comparaisons(sept, 6), 7);
  TypeListe<Compte> cent;
  for (Cardinal i = 0; i < 100; ++i) cent.Append(Compte{i});
  // Seven halvings cover 128 elements, more than the 100 here, and one more comparison is left to
  // confirm the match.
  EXPECT_LE(comparaisons(cent, 99), 8);
  EXPECT_LE(comparaisons(cent, 1000), 8);
  std::vector<Compte> tableau;
  for (Cardinal i = 0; i < 100; ++i) tableau.push_back(Compte{i});
  // In order, but built from a vector and so marked unsorted: the scan goes through all 100.
  TypeListe<Compte> assignee(tableau);
  EXPECT_EQ(comparaisons(assignee, 99), 100) << "an assigned array is scanned";

  AttendreErreur<ENotSupportedException>(
      [] { TypeListe<Compte>::ReassignComparator(std::make_shared<ComparateurCompte>()); },
      u"Réaffectation double non autorisée"_qs, "seconde reaffectation");
}

TEST(TypeListe, ReaffectationDuComparateur) {
  struct Propre {
    int v;
    auto operator<=>(const Propre&) const = default;
  };
  class Inverse final : public IComparer<Propre> {
   public:
    int Compare(const Propre& a, const Propre& b) const override { return b.v < a.v ? -1 : (a.v < b.v ? 1 : 0); }
  };
  EXPECT_FALSE((TEtatComparateur<TypeListe<Propre>, Propre>::Instance().EstReaffecte()));
  // The refused null does not use up the single reassignment, since the next call succeeds.
  AttendreErreur<EArgumentException>([] { TypeListe<Propre>::ReassignComparator(nullptr); }, u"Argument non valide"_qs,
                                     "sans comparateur");
  TypeListe<Propre>::ReassignComparator(std::make_shared<Inverse>());
  // Under Inverse larger values come first, so 3 after 1 raises the flag and the sort has work to
  // do. Afterwards the flag is down, because descending is now this list type's natural order.
  TypeListe<Propre> l{{1}, {3}, {2}};
  l.SortInPlace();
  EXPECT_EQ(l.GetValue(0).v, 3);
  EXPECT_FALSE(l.Unsorted());
  AttendreErreur<ENotSupportedException>([] { TypeListe<Propre>::ReassignComparator(std::make_shared<Inverse>()); },
                                         u"Réaffectation double non autorisée"_qs, "seconde");
  // The string lists were given their locale comparer once already.
  AttendreErreur<ENotSupportedException>(
      [] { TypeListe<QString>::ReassignComparator(TComparerObjetsParRefs<QString>::Default()); },
      u"Réaffectation double non autorisée"_qs, "chaines");
}

// ---------------------------------------------------------------------------
// Comparers.

TEST(Comparateurs, ComparaisonsNaturelles) {
  // Read as signed, 0xFFFFFFFF would be -1 and sort below 1.
  EXPECT_EQ(TComparerObjetsParRefs<Cardinal>::Comparer(0xFFFFFFFFu, 1u), 1) << "Cardinal non signe";
  EXPECT_EQ(TComparerObjetsParRefs<Integer>::Comparer(-1, 1), -1);
  EXPECT_EQ(TComparerObjetsParRefs<double>::Comparer(0.5, 0.25), 1);
  // Strings: UTF-16 code units, not code points nor locale.
  EXPECT_EQ(TComparerObjetsParRefs<QString>::Comparer(u"B"_qs, u"a"_qs), -1);
  // The first string starts with the surrogate 0xD83D, below 0xE000, although its code point is
  // the higher of the two.
  EXPECT_EQ(TComparerObjetsParRefs<QString>::Comparer(u"\U0001F600"_qs, u"\uE000"_qs), -1);
  EXPECT_EQ(TComparerObjetsParRefs<QString>::Comparer(u"ab"_qs, u"a"_qs), 1);
  EXPECT_EQ(TComparerObjetsParRefs<QString>::Comparer(QString(), u""_qs), 0);
  // Bytes compare as unsigned: 0x80 is 128 here, where a signed char would make it negative.
  EXPECT_EQ(TComparerObjetsParRefs<QByteArray>::Comparer(QByteArray("\x80"), QByteArray("\x01")), 1);
  // References by address, whatever the objects hold.
  int tableau[2] = {5, 1};
  // Comparing the values 5 and 1 would give 1. The result is -1 because the first array element
  // has the lower address.
  EXPECT_EQ(TComparerObjetsParRefs<int*>::Comparer(&tableau[0], &tableau[1]), -1);
  struct Brut {
    uint16_t a, b;
  };
  EXPECT_EQ(TComparerObjetsParRefs<Brut>::Comparer(Brut{1, 2}, Brut{1, 2}), 0);
  // The sign is left open: the test requires a difference, not a particular order, for a struct
  // without comparison operators.
  EXPECT_NE(TComparerObjetsParRefs<Brut>::Comparer(Brut{1, 2}, Brut{2, 1}), 0);
  EXPECT_EQ(TComparerObjetsParRefs<std::vector<int>>::Comparer({1, 2}, {1, 3}), -1);
  EXPECT_EQ(TComparerObjetsParRefs<Cardinal>::Default()->Compare(2u, 2u), 0);
}

TEST(Comparateurs, ChainesSelonLaLocale) {
  TypeListe<QString> noms{u"b"_qs, u"É"_qs, u"a"_qs, u"e"_qs, u"B"_qs, u"f"_qs, u"é"_qs, u"A"_qs};
  noms.SortInPlace();
  EXPECT_EQ(noms.Items(),
            (std::vector<QString>{u"a"_qs, u"A"_qs, u"b"_qs, u"B"_qs, u"e"_qs, u"é"_qs, u"É"_qs, u"f"_qs}));
  EXPECT_FALSE(noms.Unsorted());
  // Eight sorted elements are just enough for the search by halves, which must follow the same
  // locale order as the sort to find É.
  EXPECT_EQ(noms.IndexOf(u"É"_qs), 6);
  EXPECT_EQ(ComparerChainesLocale(u"a"_qs, u"A"_qs), -1) << "case-sensitive";
  EXPECT_EQ(ComparerChainesLocale(u"abc"_qs, u"abc"_qs), 0);
  EXPECT_EQ(TypeListe<QString>::Comparateur()->Compare(u"é"_qs, u"f"_qs), -1);

  // Each thread has its own collator.
  std::vector<std::thread> fils;
  std::atomic<int> erreurs{0};
  for (int t = 0; t < 4; ++t) {
    fils.emplace_back([&erreurs] {
      for (int i = 0; i < 200; ++i) {
        TypeListe<QString> l{u"zèbre"_qs, u"Zèbre"_qs, u"éléphant"_qs, u"âne"_qs};
        l.SortInPlace();
        // Counted rather than asserted in the thread, and read after the joins. Lower case comes
        // before upper case for the same letters, so Zèbre is last.
        if (l.GetValue(0) != u"âne"_qs || l.GetValue(-1) != u"Zèbre"_qs) ++erreurs;
      }
    });
  }
  for (auto& f : fils) f.join();
  EXPECT_EQ(erreurs.load(), 0);

  // The order follows a change of the program's locale at once: Swedish
  // keeps ö a letter of its own after z.
  const QLocale avant;
  EXPECT_EQ(ComparerChainesLocale(u"ö"_qs, u"z"_qs), -1);
  DefinirLocaleCourante(QLocale(QLocale::Swedish, QLocale::Sweden));
  EXPECT_EQ(ComparerChainesLocale(u"ö"_qs, u"z"_qs), 1);
  // Restores the setting for whatever runs later in the process. The checks before it are EXPECT,
  // which do not return early, so a failed comparison still reaches this line.
  DefinirLocaleCourante(avant);
  EXPECT_EQ(ComparerChainesLocale(u"ö"_qs, u"z"_qs), -1);
}

}  // namespace
}  // namespace orvane
