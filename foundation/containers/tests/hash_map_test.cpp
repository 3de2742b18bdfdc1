/*
 * Exercises THashMap through its public calls: lookup, growth, collisions, copying, iteration and
 * recovery from a corrupt state. Small scenario tests pin exact counts, capacities and thresholds,
 * and a last test runs random operations on a map and a std::unordered_map side by side and
 * compares them after each step. ClePaire supplies colliding keys through its own comparator,
 * AccesInterneHachage forces the state that public calls must reject, and Contenu turns a map into
 * a sorted std::map so that bucket order does not matter in comparisons.
 */
#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/containers/hash_map.h"
#include "foundation/containers/hash_set.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// Keys whose hashes collide in pairs (0 and 1, 2 and 3...).
struct ClePaire {
  int32_t valeur;
};

}  // namespace

template <>
struct TComparateurEgalite<ClePaire> {
  static bool Egal(const ClePaire& a, const ClePaire& b) { return a.valeur == b.valeur; }
  static uint32_t Hash(const ClePaire& c) { return static_cast<uint32_t>(c.valeur / 2); }
};

// Puts a table in the state of a value that was never initialised: a count
// without a bucket array.
template <class T>
struct AccesInterneHachage {
  // Emptying FItems while setting FCount separately makes the two disagree: with count 2 the table
  // claims two entries but has no bucket to probe.
  static void CompteSansTable(T& table, int32_t count) {
    table.FItems.clear();
    table.FCount = count;
  }
};

namespace {

// Walks the map through its iterators, so it checks the enumeration as well as the content.
// emplace refuses a key already present, which turns an entry visited twice into a failure instead
// of a silent merge.
template <class K, class V, class E>
std::map<K, V> Contenu(const THashMap<K, V, E>& m) {
  std::map<K, V> contenu;
  for (const auto& [cle, valeur] : m) EXPECT_TRUE(contenu.emplace(cle, valeur).second) << "clef vue deux fois";
  return contenu;
}

TEST(THashMap, CarteVide) {
  const THashMap<int32_t, QString> m;
  QString valeur = u"ancienne"_qs;
  EXPECT_FALSE(m.TryGetValue(5, valeur));
  // A miss must overwrite the caller's variable with a default QString; isNull tells that apart
  // from both the old text and a merely empty one.
  EXPECT_TRUE(valeur.isNull());
  EXPECT_FALSE(m.ContainsKey(5));
  EXPECT_EQ(m.ValueOrNil(5), QString());
  EXPECT_EQ(m.Capacity(), 0);
  EXPECT_EQ(m.GrowThreshold(), 0);
  EXPECT_TRUE(m.begin() == m.end());
}

struct EtapeCroissance {
  const char* nom;
  int32_t cle;
  int32_t count;
  int32_t capacite;
  int32_t seuil;
};

// The threshold is three quarters of the capacity, and growth happens when a new key arrives with
// the threshold already reached. With 4 buckets the third key fits, replacing key 20 changes
// nothing, and the fourth key doubles the table to 8 with threshold 6. THashSet differs here: its
// Add doubles even for a key already present.
TEST(THashMap, CroissanceAuSeuil) {
  const std::vector<EtapeCroissance> etapes = {
      {"première clef: 4 seaux", 10, 1, 4, 3},   {"deuxième", 20, 2, 4, 3},
      {"troisième: seuil atteint", 30, 3, 4, 3}, {"remplacement au seuil: pas de doublement", 20, 3, 4, 3},
      {"quatrième clef: 8 seaux", 40, 4, 8, 6},  {"cinquième", 50, 5, 8, 6},
      {"sixième: seuil atteint", 60, 6, 8, 6},   {"septième: 16 seaux", 70, 7, 16, 12},
  };
  THashMap<int32_t, int32_t> m;
  for (const EtapeCroissance& e : etapes) {
    SCOPED_TRACE(e.nom);
    m.AddOrSetValue(e.cle, e.cle * 2);
    EXPECT_EQ(m.Count(), e.count);
    EXPECT_EQ(m.Capacity(), e.capacite);
    EXPECT_EQ(m.GrowThreshold(), e.seuil);
  }
  // Looks the keys up again after two doublings, so an entry lost while moving to 8 or 16 buckets
  // shows up here.
  for (const EtapeCroissance& e : etapes) EXPECT_EQ(m.ValueOrNil(e.cle), e.cle * 2);
}

class TObjetEssai : public TObject {};
class TAutreObjetEssai : public TObject {};

TEST(THashMap, ObjetsParClasse) {
  TObjetEssai objet;
  THashMap<TClass, TObject*> parClasse;
  EXPECT_EQ(parClasse.ValueOrNil(ClasseDe<TObjetEssai>()), nullptr);
  parClasse.AddOrSetValue(ClasseDe<TObjetEssai>(), &objet);
  EXPECT_EQ(parClasse.ValueOrNil(ClasseDe<TObjetEssai>()), &objet);
  EXPECT_EQ(parClasse.ValueOrNil(objet.ClassType()), &objet);
  // Starts from a non-null pointer so that the nullptr expected after the miss can only come from
  // TryGetValue.
  TObject* trouve = &objet;
  EXPECT_FALSE(parClasse.TryGetValue(ClasseDe<TAutreObjetEssai>(), trouve));
  EXPECT_EQ(trouve, nullptr);
  // A stored null is still an entry: ContainsKey answers true although ValueOrNil could not tell
  // it from a missing key, and Count stays at 1 because the value was replaced.
  parClasse.AddOrSetValue(ClasseDe<TObjetEssai>(), nullptr);
  EXPECT_TRUE(parClasse.ContainsKey(ClasseDe<TObjetEssai>()));
  EXPECT_EQ(parClasse.Count(), 1);
}

TEST(THashMap, ClefsEnCollision) {
  THashMap<ClePaire, int32_t> m;
  for (int32_t v = 0; v < 30; ++v) m.AddOrSetValue({v}, v);
  for (int32_t v = 0; v < 30; v += 3) m.AddOrSetValue({v}, -v);  // replaces the right one of each pair
  EXPECT_EQ(m.Count(), 30);
  for (int32_t v = 0; v < 30; ++v) EXPECT_EQ(m.ValueOrNil({v}), v % 3 == 0 ? -v : v) << v;
  // 30 and 31 both hash to 15, while the largest stored keys, 28 and 29, hash to 14.
  EXPECT_FALSE(m.ContainsKey({30}));
  EXPECT_FALSE(m.ContainsKey({31}));
  int32_t vues = 0;
  // Adding 1 lets key 0 weigh in the sum too; the keys 0 to 29 give 1 + 2 + ... + 30 = 465, and
  // one skipped or repeated entry changes it.
  for (const auto& paire : m) vues += paire.Key.valeur + 1;
  EXPECT_EQ(vues, 30 * 31 / 2);
}

static_assert(std::forward_iterator<THashMap<int32_t, QString>::TPairEnumerator>);

TEST(THashMap, CopieSurEcritureEtInstantane) {
  THashMap<int32_t, QString> a;
  for (int32_t k = 1; k <= 4; ++k) a.AddOrSetValue(k, QString::number(k));  // 8 buckets
  // With 4 keys in 8 buckets and a threshold of 6, neither write to b needs growth, so the
  // separation from a has to come from the write itself and not from a reallocation.
  THashMap<int32_t, QString> b = a;
  b.AddOrSetValue(1, u"un"_qs);    // replacement in a shared table
  b.AddOrSetValue(5, u"cinq"_qs);  // addition without growth
  EXPECT_EQ(a.ValueOrNil(1), u"1"_qs);
  EXPECT_FALSE(a.ContainsKey(5));
  EXPECT_EQ(b.ValueOrNil(1), u"un"_qs);
  EXPECT_EQ(a.Count(), 4);
  EXPECT_EQ(b.Count(), 5);

  std::map<int32_t, QString> vues;
  // The loop must see only the four entries present when it began, even though its body replaces
  // them and adds keys 101 to 104, passing the threshold of 6 on the way.
  for (const auto& [cle, valeur] : a) {
    vues.emplace(cle, valeur);
    a.AddOrSetValue(cle, valeur + u"!"_qs);
    a.AddOrSetValue(cle + 100, valeur);
  }
  EXPECT_EQ(vues, (std::map<int32_t, QString>{{1, u"1"_qs}, {2, u"2"_qs}, {3, u"3"_qs}, {4, u"4"_qs}}));
  EXPECT_EQ(a.Count(), 8);
  EXPECT_EQ(a.ValueOrNil(2), u"2!"_qs);
  // The walk's value is the one from before the replacement, so 102 receives "2" and not "2!".
  EXPECT_EQ(a.ValueOrNil(102), u"2"_qs);

  THashMap<int32_t, QString> c = std::move(b);
  EXPECT_EQ(b.Count(), 0);  // a moved-from map is empty and usable
  b.AddOrSetValue(1, u"x"_qs);
  EXPECT_EQ(c.ValueOrNil(5), u"cinq"_qs);
}

TEST(THashMap, InitialisationManquante) {
  THashMap<int32_t, int32_t> m;
  AccesInterneHachage<THashMap<int32_t, int32_t>>::CompteSansTable(m, 2);
  int32_t v = 0;
  try {
    m.AddOrSetValue(1, 1);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Initialisation manquante"_qs);
  }
  EXPECT_THROW(m.TryGetValue(1, v), EListError);
  EXPECT_THROW(m.ContainsKey(1), EListError);
  EXPECT_THROW(m.ValueOrNil(1), EListError);
  // Clear must work on the inconsistent state and reset the count as well: one later addition
  // gives 1, not 3.
  m.Clear();
  m.AddOrSetValue(1, 1);
  EXPECT_EQ(m.Count(), 1);

  THashSet<int32_t> s;
  AccesInterneHachage<THashSet<int32_t>>::CompteSansTable(s, 1);
  EXPECT_THROW(s.Add(1), EListError);
  EXPECT_THROW(s.Contains(1), EListError);
  s.Clear();
  EXPECT_TRUE(s.Add(1));
}

// Random operations checked against std::unordered_map, with a snapshot
// copy that must not see later changes.
TEST(THashMap, ModeleAleatoire) {
  // The fixed seed replays the same sequence on each run, so a reported step number can be
  // reproduced.
  std::mt19937 alea(0xAB1E);
  THashMap<int32_t, QString> m;
  std::unordered_map<int32_t, QString> modele;
  THashMap<int32_t, QString> copie;
  std::unordered_map<int32_t, QString> modeleCopie;
  // One key in five spans the whole 32-bit range; the others fall in -1500 to 1499, narrow enough
  // for frequent hits and replacements.
  auto cle = [&] {
    return alea() % 5 == 0 ? static_cast<int32_t>(alea()) : static_cast<int32_t>(alea() % 3000) - 1500;
  };
  // Returns a bool because the ASSERT macros need a function returning void; the test body does
  // the asserting.
  auto verifierContenu = [](const THashMap<int32_t, QString>& carte,
                            const std::unordered_map<int32_t, QString>& attendu) {
    const std::map<int32_t, QString> vu = Contenu(carte);
    return vu == std::map<int32_t, QString>(attendu.begin(), attendu.end());
  };
  for (int pas = 0; pas < 20000; ++pas) {
    const uint32_t op = alea() % 1000;
    const int32_t k = cle();
    if (op < 500) {
      const QString valeur = QString::number(alea() % 100);
      m.AddOrSetValue(k, valeur);
      modele[k] = valeur;
    } else if (op < 700) {
      QString valeur;
      const auto it = modele.find(k);
      ASSERT_EQ(m.TryGetValue(k, valeur), it != modele.end()) << "pas " << pas;
      ASSERT_EQ(valeur, it != modele.end() ? it->second : QString());
    } else if (op < 850) {
      ASSERT_EQ(m.ContainsKey(k), modele.count(k) != 0) << "pas " << pas;
    } else if (op < 950) {
      const auto it = modele.find(k);
      ASSERT_EQ(m.ValueOrNil(k), it != modele.end() ? it->second : QString()) << "pas " << pas;
    } else if (op < 997) {
      copie = m;
      modeleCopie = modele;
    } else {
      m.Clear();
      modele.clear();
    }
    ASSERT_EQ(m.Count(), static_cast<int32_t>(modele.size()));
    const int32_t capacite = m.Capacity();
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12 & 11 is
    // 8.
    ASSERT_TRUE(capacite == 0 || (capacite >= 4 && (capacite & (capacite - 1)) == 0)) << capacite;
    ASSERT_EQ(m.GrowThreshold(), capacite / 2 + capacite / 4);
    ASSERT_LE(m.Count(), m.GrowThreshold());
    // Full comparisons are costly, so they run at steps 999, 1999 and so on, twenty times in all.
    if (pas % 1000 == 999) {
      ASSERT_TRUE(verifierContenu(m, modele)) << "pas " << pas;
      ASSERT_TRUE(verifierContenu(copie, modeleCopie)) << "pas " << pas;
    }
  }
}

}  // namespace
}  // namespace orvane
