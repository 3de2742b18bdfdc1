/*
 * Drives BTreeSet through long random runs and small fixed cases, comparing every answer with
 * simple models: a std::set for membership and a sorted vector for ranks. After a change, the
 * tests walk the tree to confirm its structure and compare the nodes reached with the nodes the
 * two allocators report, which exposes leaks and leftover backups. The model is updated only once
 * the set has returned the expected result, so both sides stay in step. Transaction tests keep a
 * stack of model snapshots, one per open transaction, and restore the top one on rollback. The
 * random engines have fixed seeds, so a failing step number can be reached again.
 */
#include "tables/btree_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvane {
namespace {

// --- Invariants ---

struct EtatArbre {
  std::string erreur;  // empty when every invariant holds
  int32_t noeuds = 0;
  int32_t hauteur = 0;
};

// Walks the whole tree and checks key counts, subtree sizes, separators
// (each equal to the smallest element on its right), parent links, level
// chains, leaf depth and the order of the elements.
class Verificateur {
 public:
  explicit Verificateur(const BTreeSet& s) : s_(s), p_(s.Params()) {}

  // Order matters: Noeud fills niveaux_ during its descent, and the chain checks read it
  // afterwards. Only a missing root stops at once; other failures are recorded and the walk goes
  // on. State accumulates in the members, so an instance serves for one call.
  EtatArbre Verifier() {
    PNode racine = s_.Root();
    if (!racine) return Echec("racine absente");
    if (racine->pParent) Echec("la racine a un parent");
    if (!racine->isLeaf() && racine->keysCount == 0) Echec("racine interne sans clé");
    Noeud(racine, 0);
    // Chains are checked only while no error is known, since after a missing child the level lists
    // would be incomplete.
    for (size_t niveau = 0; niveau < niveaux_.size() && etat_.erreur.empty(); ++niveau) {
      const std::vector<PNode>& v = niveaux_[niveau];
      for (size_t i = 0; i < v.size(); ++i) {
        // The descent visits children left to right, so each level list is in key order and
        // neighbours under different parents sit side by side. The chain must therefore cross
        // parent boundaries and end in null on both sides.
        if (v[i]->pLeft != (i ? v[i - 1] : nullptr)) Echec("chaînage pLeft", niveau, i);
        if (v[i]->pRight != (i + 1 < v.size() ? v[i + 1] : nullptr)) Echec("chaînage pRight", niveau, i);
      }
    }
    const std::vector<Cardinal> items = s_.GetItems();
    if (static_cast<int32_t>(items.size()) != racine->size) Echec("GetItems et Len diffèrent");
    for (size_t i = 1; i < items.size(); ++i)
      if (p_.comparer(items[i - 1], items[i]) >= 0) Echec("éléments hors d'ordre", 0, i);
    // Height counts levels, so a root that is itself a leaf gives 1.
    etat_.hauteur = static_cast<int32_t>(niveaux_.size());
    return etat_;
  }

 private:
  // Keeps the first failure only, because later ones are often its consequences. The two numbers
  // depend on the caller: usually the level, then a child index, a position or a key count.
  EtatArbre Echec(const std::string& quoi, size_t a = 0, size_t b = 0) {
    if (etat_.erreur.empty()) {
      std::ostringstream o;
      o << quoi << " (" << a << ", " << b << ")";
      etat_.erreur = o.str();
    }
    return etat_;
  }

  // Checks one node, then its subtree, depth first. The level is the distance from the root, which
  // is 0.
  void Noeud(PNode n, size_t niveau) {
    ++etat_.noeuds;
    if (niveaux_.size() <= niveau) niveaux_.resize(niveau + 1);
    niveaux_[niveau].push_back(n);
    // The root alone may hold fewer than minkeys keys; the upper limit applies to it as well.
    const bool racine = n == s_.Root();
    if (n->keysCount > p_.maxkeys || (!racine && n->keysCount < p_.minkeys))
      Echec("nombre de clés", niveau, static_cast<size_t>(n->keysCount));
    for (int32_t i = 1; i < n->keysCount; ++i)
      if (p_.comparer(n->keys()[i - 1], n->keys()[i]) >= 0) Echec("clés hors d'ordre", niveau);
    if (n->isLeaf()) {
      if (n->size != n->keysCount) Echec("taille d'une feuille", niveau);
      // The first leaf reached fixes the depth that all others must match; -1 means no leaf has
      // been seen yet.
      if (profondeurFeuilles_ < 0) profondeurFeuilles_ = static_cast<int>(niveau);
      if (profondeurFeuilles_ != static_cast<int>(niveau)) Echec("feuilles à des profondeurs différentes", niveau);
      return;
    }
    int32_t total = 0;
    // An inner node with k keys has k + 1 children, hence the inclusive bound.
    for (int32_t i = 0; i <= n->keysCount; ++i) {
      PNode c = n->children[i];
      if (!c) {
        Echec("enfant absent", niveau, static_cast<size_t>(i));
        return;
      }
      if (c->pParent != n) Echec("pParent d'un enfant", niveau, static_cast<size_t>(i));
      // Key i - 1 separates children i - 1 and i. The test is plain equality, not the comparer, so
      // a separator left over from a removed value is caught even if it still orders the children
      // correctly.
      if (i > 0 && n->keys()[i - 1] != c->GetMin())
        Echec("séparateur différent du plus petit élément à sa droite", niveau, static_cast<size_t>(i));
      // The child is verified before its size is added, so the total rests on sizes already
      // compared with their own subtrees.
      Noeud(c, niveau + 1);
      total += c->size;
    }
    if (n->size != total) Echec("taille d'un nœud interne", niveau);
  }

  // Both references point into the set under test, which must outlive the verifier.
  const BTreeSet& s_;
  const TreeParams& p_;
  EtatArbre etat_;
  std::vector<std::vector<PNode>> niveaux_;
  int profondeurFeuilles_ = -1;
};

// Builds a fresh verifier each time, as its counters and level lists are never reset.
EtatArbre Verifier(const BTreeSet& s) { return Verificateur(s).Verifier(); }

// Counts nodes held by the set whether or not they hang from the current root. Equality with
// EtatArbre::noeuds means nothing is leaked or kept aside; a surplus inside a transaction is a
// kept tree.
int32_t NoeudsAlloues(const BTreeSet& s) { return s.AllocInner().NbElemsAlloues() + s.AllocLeaf().NbElemsAlloues(); }

// std::set iterates in ascending order, so the result is already sorted as rangs requires.
std::vector<Cardinal> Vers(const std::set<Cardinal>& e) { return {e.begin(), e.end()}; }

// The set driven beside std::set and a sorted vector (the rank oracle).
struct BancBtreeSet {
  explicit BancBtreeSet(int32_t degre) : s(degre) {}
  BTreeSet s;
  std::set<Cardinal> ensemble;
  // Same content as ensemble, sorted by unsigned value; element N of the set (1-based) is rangs[N
  // - 1].
  std::vector<Cardinal> rangs;
  std::mt19937 alea{12345};

  int32_t n() const { return static_cast<int32_t>(rangs.size()); }
  // 0-based rank of v: elements below it.
  int32_t Rang(Cardinal v) const {
    // For a present value this is its index, for an absent one its insertion point: with {10, 20,
    // 30}, 20 gives 1 and 25 gives 2.
    return static_cast<int32_t>(std::lower_bound(rangs.begin(), rangs.end(), v) - rangs.begin());
  }
  // The caller must already know whether v is present. Adding a present value would duplicate it
  // in rangs, and removing an absent one would erase its neighbour.
  void Noter(Cardinal v, bool ajoute) {
    if (ajoute) {
      ensemble.insert(v);
      rangs.insert(rangs.begin() + Rang(v), v);
    } else {
      ensemble.erase(v);
      rangs.erase(rangs.begin() + Rang(v));
    }
  }
  // The range must not be zero. About one value in eight gets its top bit set; a signed comparison
  // would sort those first instead of last.
  Cardinal Tirer(Cardinal etendue) {
    // Some values above 2^31, to see the unsigned order.
    const Cardinal v = alea() % etendue;
    return alea() % 8 == 0 ? v | 0x80000000u : v;
  }

  void Ajouter(Cardinal v) {
    // Presence is read from the model before the set is touched. A failed ASSERT leaves only this
    // helper, which is why the tests look at HasFatalFailure after each step.
    const bool absent = !ensemble.count(v);
    ASSERT_EQ(s.Add(v), absent) << v;
    if (absent) Noter(v, true);
  }
  void Enlever(Cardinal v) {
    const bool present = ensemble.count(v) > 0;
    ASSERT_EQ(s.Remove(v), present) << v;
    if (present) Noter(v, false);
  }
  // Inserts an absent value where it belongs, at a position found by rank.
  void InsererParRang(Cardinal v) {
    // A present value is skipped, because inserting by position would otherwise put a duplicate in
    // the model.
    if (ensemble.count(v)) return;
    // Positions are 1-based: with {10, 20, 30}, inserting 25 has rank 2, so N is 3 and the new
    // value becomes the third element.
    const int32_t N = Rang(v) + 1;
    LeafNodeRef ref;
    // The end position can be asked for in two ways, and a coin toss picks one. Elsewhere the toss
    // chooses between the end of one leaf and the start of the next, which must give the same
    // order.
    if (N == n() + 1 && alea() % 2)
      ref = s.Root()->FindLastRefForInsert();
    else
      ref = s.Root()->FindNThRefForInsert(N, alea() % 2 == 0);
    ASSERT_EQ(ref.GetOrder(s.Len()), N);
    s.InsertAtRef(v, ref);
    Noter(v, true);
  }
  void EnleverParRang() {
    if (n() == 0) return;
    // Draws a position from 1 to n; n() was tested above, so the modulo is never by zero.
    const int32_t N = static_cast<int32_t>(alea() % static_cast<Cardinal>(n())) + 1;
    const Cardinal v = rangs[static_cast<size_t>(N - 1)];
    LeafNodeRef ref = s.FindNThElementNodeRef(N);
    ASSERT_TRUE(ref.found);
    ASSERT_EQ(ref.Value(), v);
    s.RemoveAtRef(v, ref);
    Noter(v, false);
  }

  // Positional queries against the rank oracle.
  void Interroger() {
    const int32_t k = static_cast<int32_t>(alea() % static_cast<Cardinal>(n() + 4)) - 1;  // -1 .. n + 2
    const bool dedans = k >= 1 && k <= n();
    // Positions outside 1..n yield 0. Since 0 can also be an element, the found flag below is what
    // tells the two apart.
    ASSERT_EQ(s.FindNThElement(k), dedans ? rangs[static_cast<size_t>(k - 1)] : 0u) << k;
    LeafNodeRef ref = s.FindNThElementNodeRef(k);
    ASSERT_EQ(ref.found, dedans) << k;
    ASSERT_EQ(ref.Value(), dedans ? rangs[static_cast<size_t>(k - 1)] : 0u) << k;
    if (k < 1) {
      ASSERT_EQ(ref.index, -1);
    } else if (!dedans) {
      ASSERT_TRUE(ref.node->isLeaf() && !ref.node->pRight);
      // Past the end, the index keeps counting beyond the last leaf's keys: k = n + 1 gives
      // keysCount and k = n + 2 gives keysCount + 1.
      ASSERT_EQ(ref.index, ref.node->keysCount + k - n() - 1);
    } else {
      ASSERT_EQ(ref.GetOrder(n()), k);
    }
    if (k == n() + 1) {
      ASSERT_TRUE(ref.IsMaxElem());
      ASSERT_EQ(ref.GetOrder(n()), n() + 1);
    }

    const Cardinal v = Tirer(1000);
    const bool present = ensemble.count(v) > 0;
    ASSERT_EQ(s.Contains(v), present) << v;
    LeafNodeRef r = s.FindNodeRef(v);
    ASSERT_EQ(r.found, present) << v;
    ASSERT_TRUE(r.node->isLeaf());
    // Holds for absent values too: the reference then marks the insertion point, whose order is
    // the number of smaller elements plus one.
    ASSERT_EQ(r.GetOrder(n()), Rang(v) + 1) << v;
    if (present) {
      ASSERT_EQ(r.Value(), v);
    }

    // After element N - 1: the same position, at the end of a leaf or not.
    if (n() >= 1) {
      const int32_t N = static_cast<int32_t>(alea() % static_cast<Cardinal>(n())) + 2;  // 2 .. n + 1
      LeafNodeRef apres = s.Root()->FindNThRefForInsert(N, true);
      ASSERT_EQ(apres.GetOrder(n()), N);
      ASSERT_EQ(apres.IsMaxElem(), N == n() + 1);
      // This must be false when N is n + 1: there is no next leaf to move to, and rangs[N - 1]
      // would be out of range.
      if (apres.AfterLastElemFromInnerNode()) {
        apres.NextRealRef();
        ASSERT_EQ(apres.index, 0);
        ASSERT_EQ(apres.Value(), rangs[static_cast<size_t>(N - 1)]);
      }
    }
  }

  // Walks forward from a random element, up to 70 steps.
  void Parcourir() {
    if (n() == 0) return;
    const int32_t debut = static_cast<int32_t>(alea() % static_cast<Cardinal>(n())) + 1;
    LeafNodeRef ref = s.FindNThElementNodeRef(debut);
    // A leaf holds at most 63 keys at the largest degree used, so 70 steps cross at least one leaf
    // boundary unless the set ends first.
    for (int32_t i = debut; i < debut + 70; ++i) {
      if (i > n()) {
        // Stepping past the last element leaves index -1, and a further Next must keep returning
        // false rather than wrap or crash.
        ASSERT_EQ(ref.index, -1);
        ASSERT_FALSE(ref.Next());
        return;
      }
      ASSERT_EQ(ref.Value(), rangs[static_cast<size_t>(i - 1)]) << i;
      ASSERT_EQ(ref.Next(), i < n()) << i;
    }
  }
};

struct CasDegre {
  // A node holds at most 2 * degre - 1 keys and, except for the root, at least degre - 1: from 1
  // to 3 at degree 2, from 31 to 63 at degree 32.
  int32_t degre;
  // Size at which the first random test turns from growing to shrinking; it also scales the range
  // of values drawn.
  int32_t nmax;
  int32_t pas;
  int32_t hauteurAttendue;  // reached at least once
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the same namespace as CasDegre.
void PrintTo(const CasDegre& c, std::ostream* os) {
  *os << "degré " << c.degre << ", " << c.nmax << " éléments au plus";
}

class BTreeSetAleatoire : public testing::TestWithParam<CasDegre> {};

// The generated suffix must be alphanumeric and unique, so two cases may not share a degree.
INSTANTIATE_TEST_SUITE_P(Degres, BTreeSetAleatoire,
                         testing::Values(CasDegre{2, 300, 12000, 6}, CasDegre{3, 400, 12000, 4},
                                         CasDegre{4, 600, 12000, 4}, CasDegre{32, 4000, 14000, 3}),
                         [](const auto& info) { return "degre" + std::to_string(info.param.degre); });

TEST_P(BTreeSetAleatoire, ContreStdSetEtRangs) {
  const CasDegre c = GetParam();
  BancBtreeSet b(c.degre);
  // Eight times the maximum size, so most drawn values are absent and additions really grow the
  // set.
  const Cardinal etendue = static_cast<Cardinal>(c.nmax) * 8;
  bool croissance = true;
  int32_t hauteurMax = 0;
  int32_t cycles = 0;  // grown to nmax and shrunk back
  for (int32_t pas = 0; pas < c.pas; ++pas) {
    // Grow to nmax, shrink to a few elements, and again.
    if (croissance && b.n() >= c.nmax) croissance = false;
    if (!croissance && b.n() <= 2) {
      croissance = true;
      ++cycles;
    }
    // While growing, of 100 draws 56 add by value, 29 insert by rank, 10 remove by value and 5
    // remove by rank. While shrinking the shares become 10, 5, 56 and 29. Removal by value picks
    // an existing element about three times in four, otherwise a random value that may be absent.
    const unsigned r = b.alea() % 100;
    const unsigned ajout = croissance ? 85 : 15;
    if (r < ajout * 2 / 3)
      b.Ajouter(b.Tirer(etendue));
    else if (r < ajout)
      b.InsererParRang(b.Tirer(etendue));
    else if (r < ajout + (100 - ajout) * 2 / 3)
      b.Enlever(b.alea() % 4 && b.n() ? b.rangs[b.alea() % b.rangs.size()] : b.Tirer(etendue));
    else
      b.EnleverParRang();
    ASSERT_FALSE(HasFatalFailure()) << "pas " << pas;

    const EtatArbre e = Verifier(b.s);
    ASSERT_EQ(e.erreur, "") << "pas " << pas;
    ASSERT_EQ(b.s.Len(), b.n());
    // No transaction is open here, so every allocated node must be reachable from the root after
    // each step.
    ASSERT_EQ(NoeudsAlloues(b.s), e.noeuds) << "pas " << pas;
    hauteurMax = std::max(hauteurMax, e.hauteur);

    b.Interroger();
    ASSERT_FALSE(HasFatalFailure()) << "pas " << pas;
    if (pas % 16 == 0) {
      b.Parcourir();
      ASSERT_FALSE(HasFatalFailure()) << "pas " << pas;
    }
    if (pas % 64 == 0) {
      ASSERT_EQ(b.s.GetItems(), b.rangs);
    }
  }
  // Without this bound, a run that stayed shallow would pass without testing splits and merges of
  // the upper levels.
  EXPECT_GE(hauteurMax, c.hauteurAttendue);
  EXPECT_GE(cycles, 1);
}

TEST_P(BTreeSetAleatoire, TransactionsImbriqueesContreInstantanes) {
  const CasDegre c = GetParam();
  BancBtreeSet b(c.degre);
  // A narrower range than in the previous test, so additions often meet duplicates and removals by
  // random value often hit.
  const Cardinal etendue = static_cast<Cardinal>(c.nmax) * 2;
  // One copy of the model per open transaction, innermost last; its size is the expected nesting
  // depth.
  std::vector<std::set<Cardinal>> instantanes;
  int32_t annulations = 0;
  int32_t hauteurMax = 0;
  for (int32_t pas = 0; pas < c.pas * 2 / 3; ++pas) {
    const unsigned r = b.alea() % 1000;
    const bool petit = b.n() < c.nmax / 2;
    // Out of 1000: 600 insertions, 300 removals, 3 clears, 47 openings and 50 endings. With four
    // transactions already open, the draws for an opening end one instead; with none open, the
    // draws for an ending do nothing.
    if (r < (petit ? 500u : 350u)) {
      b.Ajouter(b.Tirer(etendue));
    } else if (r < 600) {
      b.InsererParRang(b.Tirer(etendue));
    } else if (r < 800) {
      b.Enlever(b.Tirer(etendue));
    } else if (r < 900) {
      b.EnleverParRang();
    } else if (r < 903) {
      b.s.Clear();
      b.ensemble.clear();
      b.rangs.clear();
    } else if (r < 950 && instantanes.size() < 4) {
      b.s.InitTrans();
      instantanes.push_back(b.ensemble);
    } else if (!instantanes.empty()) {
      // An odd draw commits, which leaves the model as it is; an even one rolls back and restores
      // the innermost snapshot. Either way that snapshot is dropped, as exactly one level has
      // closed.
      if (r % 2) {
        b.s.Commit();
      } else {
        b.s.Rollback();
        ++annulations;
        b.ensemble = instantanes.back();
        b.rangs = Vers(b.ensemble);
      }
      instantanes.pop_back();
    }
    ASSERT_FALSE(HasFatalFailure()) << "pas " << pas;

    const EtatArbre e = Verifier(b.s);
    ASSERT_EQ(e.erreur, "") << "pas " << pas;
    ASSERT_EQ(b.s.GetItems(), b.rangs) << "pas " << pas;
    hauteurMax = std::max(hauteurMax, e.hauteur);
    if (instantanes.empty()) {
      ASSERT_EQ(b.s.Journal(), nullptr);
      // No backup tree is left behind once every transaction has ended.
      ASSERT_EQ(NoeudsAlloues(b.s), e.noeuds) << "pas " << pas;
    } else {
      ASSERT_NE(b.s.Journal(), nullptr);
      ASSERT_EQ(b.s.Journal()->NbTrans(), static_cast<int32_t>(instantanes.size()));
      // Only a lower bound: inside a transaction the set may also hold a tree kept for rollback.
      ASSERT_GE(NoeudsAlloues(b.s), e.noeuds);
    }
    if (pas % 8 == 0) {
      b.Interroger();
      ASSERT_FALSE(HasFatalFailure()) << "pas " << pas;
    }
  }
  EXPECT_GT(annulations, 20);
  // This mix never steers the set toward nmax as the other test does, so one level less is
  // required.
  EXPECT_GE(hauteurMax, c.hauteurAttendue - 1);
}

// --- Edge cases ---

TEST(BTreeSet, EnsembleNeuf) {
  BTreeSet s(32);
  EXPECT_EQ(s.Len(), 0);
  EXPECT_TRUE(s.IsEmpty());
  // 0 is the answer for a missing element, although 0 may also be stored; Contains is what settles
  // the question.
  EXPECT_EQ(s.FindNThElement(1), 0u);
  EXPECT_EQ(s.FindNThElement(0), 0u);
  EXPECT_TRUE(s.GetItems().empty());
  EXPECT_FALSE(s.Contains(0));
  EXPECT_FALSE(s.Remove(0));
  // An empty set still owns a root, an empty leaf, so searches need no null case.
  ASSERT_TRUE(s.Root()->isLeaf());
  EXPECT_EQ(s.Root()->keysCount, 0);
  const LeafNodeRef r = s.FindNThElementNodeRef(1);
  EXPECT_FALSE(r.found);
  // Position 1 of an empty set is the end position: 0 keys + 1 - 0 - 1 = 0.
  EXPECT_EQ(r.index, 0);
  EXPECT_TRUE(r.IsMaxElem());
  EXPECT_EQ(r.Value(), 0u);
  EXPECT_EQ(s.Params().minkeys, 31);
  EXPECT_EQ(s.Params().maxkeys, 63);
  // There is room for one key more than maxkeys (64) and for 65 children, giving 296 and 816 in
  // all. Changing a node's layout breaks these two lines.
  EXPECT_EQ(s.Params().leafSize, 40 + 4 * 64);
  EXPECT_EQ(s.Params().innerSize, 40 + 4 * 64 + 8 * 65);
}

// Counts the modification hook.
class EnsembleCompte : public BTreeSet {
 public:
  using BTreeSet::BTreeSet;
  int changements = 0;

 protected:
  // The set calls this itself, so the counter sees internal changes as well as direct ones.
  void BeforeChange() override { ++changements; }
};

// The set starts as 1 to 10, so 5 is present and 100 absent. Calls that change nothing must not
// fire the hook; Rollback fires it even when the transaction is empty, while InitTrans and Commit
// do not.
TEST(BTreeSet, CrochetAvantChaqueChangement) {
  const struct {
    const char* nom;
    std::function<void(EnsembleCompte&)> action;
    int appels;
  } cas[] = {
      {"Add d'une valeur absente", [](EnsembleCompte& s) { s.Add(100); }, 1},
      {"Add d'une valeur présente", [](EnsembleCompte& s) { s.Add(5); }, 0},
      {"Remove d'une valeur présente", [](EnsembleCompte& s) { s.Remove(5); }, 1},
      {"Remove d'une valeur absente", [](EnsembleCompte& s) { s.Remove(100); }, 0},
      {"Clear", [](EnsembleCompte& s) { s.Clear(); }, 1},
      {"InsertAtRef",
       [](EnsembleCompte& s) {
         LeafNodeRef r = s.Root()->FindLastRefForInsert();
         s.InsertAtRef(100, r);
       },
       1},
      {"Rollback",
       [](EnsembleCompte& s) {
         s.InitTrans();
         s.Rollback();
       },
       1},
      {"Commit",
       [](EnsembleCompte& s) {
         s.InitTrans();
         s.Commit();
       },
       0},
  };
  for (const auto& c : cas) {
    EnsembleCompte s(2);
    for (Cardinal v = 1; v <= 10; ++v) s.Add(v);
    // Filling the set has already fired the hook ten times.
    s.changements = 0;
    c.action(s);
    EXPECT_EQ(s.changements, c.appels) << c.nom;
  }
}

TEST(BTreeSet, SoixanteQuatriemeInsertionCoupeLaRacine) {
  BTreeSet s(32);
  for (Cardinal v = 1; v <= 63; ++v) ASSERT_TRUE(s.Add(v * 10));
  ASSERT_TRUE(s.Root()->isLeaf());
  EXPECT_EQ(s.Root()->keysCount, 63);
  // A duplicate in a full leaf is refused without splitting it; the next line's new value forces
  // the split.
  EXPECT_FALSE(s.Add(10));
  ASSERT_TRUE(s.Add(640));
  PNode racine = s.Root();
  ASSERT_FALSE(racine->isLeaf());
  ASSERT_EQ(racine->keysCount, 1);
  EXPECT_EQ(racine->children[0]->keysCount, 32);
  EXPECT_EQ(racine->children[1]->keysCount, 32);
  EXPECT_EQ(racine->keys()[0], racine->children[1]->keys()[0]);
  // The 64 values 10 to 640 split into two halves of 32, so the right leaf starts with the 33rd,
  // 330.
  EXPECT_EQ(racine->keys()[0], 330u);
  EXPECT_EQ(racine->size, 64);
  EXPECT_EQ(Verifier(s).erreur, "");

  // Removing the first element of the right leaf moves the separator.
  EXPECT_TRUE(s.Remove(330));
  EXPECT_FALSE(s.Contains(330));
  EXPECT_FALSE(s.FindNodeRef(330).found);
  // The right leaf drops to 31 keys, exactly minkeys, so no merge takes place and only the
  // separator changes.
  EXPECT_EQ(s.Root()->keys()[0], 340u);
  EXPECT_EQ(Verifier(s).erreur, "");
}

// Removing every element in turn, in many orders, at every degree: each
// removed value is gone at once from Contains and FindNodeRef alike, and
// no separator keeps a removed value (a degree-2 leaf empties on removal).
TEST(BTreeSet, ValeurEnleveeIntrouvableATousLesDegres) {
  for (int32_t degre : {2, 3, 4, 32}) {
    for (uint32_t graine = 0; graine < 30; ++graine) {
      BTreeSet s(degre);
      std::vector<Cardinal> valeurs;
      // 400 values exceed the 63 keys of a single degree-32 leaf, so removals there also go
      // through inner nodes.
      const Cardinal n = degre == 32 ? 400 : 60;
      for (Cardinal v = 1; v <= n; ++v) valeurs.push_back(v);
      std::mt19937 alea(graine);
      std::shuffle(valeurs.begin(), valeurs.end(), alea);
      for (Cardinal v : valeurs) s.Add(v);
      // A second shuffle makes the removal order independent of the insertion order.
      std::shuffle(valeurs.begin(), valeurs.end(), alea);
      for (size_t i = 0; i < valeurs.size(); ++i) {
        const Cardinal v = valeurs[i];
        ASSERT_TRUE(s.Remove(v)) << degre << "/" << graine << "/" << v;
        ASSERT_FALSE(s.Contains(v)) << degre << "/" << graine << "/" << v;
        ASSERT_FALSE(s.FindNodeRef(v).found) << degre << "/" << graine << "/" << v;
        ASSERT_FALSE(s.Remove(v));
        ASSERT_EQ(Verifier(s).erreur, "") << degre << "/" << graine << "/" << v;
      }
      EXPECT_TRUE(s.IsEmpty());
      EXPECT_TRUE(s.Root()->isLeaf());
      // Only the empty root leaf may remain allocated.
      EXPECT_EQ(NoeudsAlloues(s), 1);
    }
  }
}

TEST(BTreeSet, PositionsHorsLimites) {
  BTreeSet s(3);
  for (Cardinal v = 1; v <= 50; ++v) s.Add(v * 2);
  EXPECT_EQ(s.FindNThElement(50), 100u);
  EXPECT_EQ(s.FindNThElement(51), 0u);
  EXPECT_EQ(s.FindNThElement(-3), 0u);
  EXPECT_EQ(s.FindNThElement(1), 2u);

  LeafNodeRef apres = s.FindNThElementNodeRef(51);
  EXPECT_FALSE(apres.found);
  EXPECT_TRUE(apres.IsMaxElem());
  EXPECT_EQ(apres.index, apres.node->keysCount);
  EXPECT_EQ(apres.Value(), 0u);
  // A reference with index equal to keysCount is a valid insertion point; 101 is above 100, so the
  // order holds.
  s.InsertAtRef(101, apres);
  EXPECT_EQ(s.FindNThElement(51), 101u);

  LeafNodeRef loin = s.FindNThElementNodeRef(54);
  // The set now has 51 elements, so position 54 gives keysCount + 54 - 51 - 1 = keysCount + 2.
  EXPECT_EQ(loin.index, loin.node->keysCount + 2);
  EXPECT_EQ(loin.Value(), 0u);
  EXPECT_FALSE(loin.IsValid());

  LeafNodeRef avant = s.FindNThElementNodeRef(0);
  EXPECT_EQ(avant.index, -1);
  EXPECT_FALSE(avant.found);
  EXPECT_EQ(avant.Value(), 0u);
  EXPECT_FALSE(avant.Next());

  // Inserting before the first element, whichever way the position is asked.
  for (bool isLast : {false, true}) {
    // Position 1 has no element before it, so asking for the place after the previous element must
    // also fall back to the first slot of the leftmost leaf.
    LeafNodeRef debut = s.Root()->FindNThRefForInsert(1, isLast);
    EXPECT_EQ(debut.node, s.Root()->LeftmostLeaf());
    EXPECT_EQ(debut.index, 0);
  }
  LeafNodeRef debut = s.Root()->FindNThRefForInsert(1, true);
  s.InsertAtRef(1, debut);
  EXPECT_EQ(s.FindNThElement(1), 1u);
  EXPECT_EQ(Verifier(s).erreur, "");

  // A leaf's end and the next leaf's start are the same position.
  PNode gauche = s.Root()->LeftmostLeaf();
  LeafNodeRef fin{gauche, gauche->keysCount, false};
  EXPECT_TRUE(fin.AfterLastElemFromInnerNode());
  EXPECT_FALSE(fin.IsMaxElem());
  // Nothing precedes the leftmost leaf, so its end is simply position keysCount + 1.
  EXPECT_EQ(fin.GetOrder(s.Len()), gauche->keysCount + 1);
  fin.NextRealRef();
  EXPECT_EQ(fin.node, gauche->pRight);
  EXPECT_EQ(fin.index, 0);
  EXPECT_EQ(fin.Value(), s.FindNThElement(gauche->keysCount + 1));
}

TEST(BTreeSet, ComparateurPropre) {
  // Descending order.
  BTreeSet s(2, [](Cardinal a, Cardinal b) { return a > b ? -1 : (a < b ? 1 : 0); });
  for (Cardinal v : {5u, 1u, 9u, 3u, 7u, 0xF0000000u, 2u, 8u}) s.Add(v);
  EXPECT_EQ(s.GetItems(), (std::vector<Cardinal>{0xF0000000u, 9, 8, 7, 5, 3, 2, 1}));
  EXPECT_EQ(s.FindNThElement(2), 9u);
  // The order is 0xF0000000, 9, 8, 7, 5, 3: 3 is sixth, and 4 would take that same place between 5
  // and 3.
  EXPECT_EQ(s.FindNodeRef(3).GetOrder(s.Len()), 6);
  EXPECT_EQ(s.FindNodeRef(4).GetOrder(s.Len()), 6);  // insertion point
  EXPECT_TRUE(s.Remove(9));
  EXPECT_FALSE(s.Contains(9));
  EXPECT_EQ(Verifier(s).erreur, "");
}

// --- Transactions ---

std::vector<Cardinal> Suite(Cardinal debut, Cardinal n) {
  // Consecutive values in ascending order: Suite(100, 40) runs from 100 to 139.
  std::vector<Cardinal> v;
  for (Cardinal i = 0; i < n; ++i) v.push_back(debut + i);
  return v;
}

// A set filled in bulk from a sorted run is a valid tree holding those
// values at the same positions as the set built by one insertion each, and
// both stay equal through later insertions and removals; sizes around each
// degree's node limits, from empty up, with values above 2^31.
TEST(BTreeSet, ConstructionEnBlocCommeInsertions) {
  for (const int32_t degre : {2, 3, 4, 32}) {
    // Equals maxkeys: up to maxi values fit in one leaf, and maxi + 1 needs a second. At degree 2
    // the sizes include 2, 3, 4, 6, 7 and 15.
    const int32_t maxi = 2 * degre - 1;
    std::vector<int32_t> tailles = {0, 1, 2, 3, maxi - 1, maxi, maxi + 1, 2 * maxi, 2 * maxi + 1, 4 * maxi + 3};
    for (const int32_t t : {97, 1000, 5000}) tailles.push_back(t);
    // Two levels of degree 32 hold at most 64 * 63 = 4032 values.
    if (degre == 32) tailles.push_back(70000);  // three levels
    for (uint32_t graine = 0; graine < 3; ++graine) {
      for (const int32_t taille : tailles) {
        std::mt19937 alea(graine * 7919 + static_cast<uint32_t>(taille));
        std::set<Cardinal> tirees;
        // Draws until enough distinct values exist. The + 8 keeps the modulus above zero for size
        // 0, which the later random steps rely on.
        while (static_cast<int32_t>(tirees.size()) < taille) {
          const Cardinal v = alea() % (8 * static_cast<Cardinal>(taille) + 8);
          tirees.insert(alea() % 8 == 0 ? v | 0x80000000u : v);
        }
        const std::vector<Cardinal> valeurs = Vers(tirees);
        const std::string cas = "degré " + std::to_string(degre) + ", " + std::to_string(taille) + " valeurs";

        BTreeSet enBloc(degre);
        for (Cardinal v : Suite(1, 50)) enBloc.Add(v * 3);  // an earlier tree, released
        enBloc.AssignSorted(valeurs);
        BTreeSet unParUn(degre);
        for (const Cardinal v : valeurs) unParUn.Add(v);

        const EtatArbre e = Verifier(enBloc);
        ASSERT_EQ(e.erreur, "") << cas;
        // Also proves that the nodes of the tree replaced by AssignSorted were freed.
        ASSERT_EQ(NoeudsAlloues(enBloc), e.noeuds) << cas;
        ASSERT_EQ(enBloc.GetItems(), valeurs) << cas;
        ASSERT_EQ(enBloc.Len(), taille) << cas;
        // The stride limits the probes to about 300 whatever the size: 70000 values give a stride
        // of 234, while sizes under 300 are probed in full.
        for (int32_t i = 0; i < taille; i += 1 + taille / 300) {
          const Cardinal v = valeurs[static_cast<size_t>(i)];
          ASSERT_EQ(enBloc.FindNThElement(i + 1), v) << cas << ", position " << i + 1;
          const LeafNodeRef r = enBloc.FindNodeRef(v);
          ASSERT_TRUE(r.found) << cas << ", " << v;
          ASSERT_EQ(r.GetOrder(enBloc.Len()), i + 1) << cas << ", " << v;
        }
        EXPECT_EQ(enBloc.Min(), unParUn.Min()) << cas;
        EXPECT_EQ(enBloc.Max(), unParUn.Max()) << cas;

        for (int32_t pas = 0; pas < 300; ++pas) {
          const Cardinal v = alea() % (8 * static_cast<Cardinal>(taille) + 8);
          if (alea() % 2 == 0 && !valeurs.empty()) {
            // Picked from the original values, so it may already have been removed; both sets must
            // then return false alike.
            const Cardinal present = valeurs[alea() % valeurs.size()];
            ASSERT_EQ(enBloc.Remove(present), unParUn.Remove(present)) << cas << ", pas " << pas;
          } else {
            ASSERT_EQ(enBloc.Add(v), unParUn.Add(v)) << cas << ", pas " << pas;
          }
          if (pas % 50 == 0) {
            ASSERT_EQ(Verifier(enBloc).erreur, "") << cas << ", pas " << pas;
          }
        }
        ASSERT_EQ(Verifier(enBloc).erreur, "") << cas;
        ASSERT_EQ(enBloc.GetItems(), unParUn.GetItems()) << cas;
      }
    }
  }
}

// With the set's own comparer; inside a transaction the bulk fill is undone
// by a rollback and kept by a commit.
TEST(BTreeSet, ConstructionEnBlocAvecComparateurEtTransactions) {
  const auto decroissant = [](Cardinal a, Cardinal b) { return a == b ? 0 : (a > b ? -1 : 1); };
  // AssignSorted expects its input in the order of the set's comparer, here descending.
  const std::vector<Cardinal> valeurs = {900, 700, 650, 400, 399, 120, 60, 5, 4, 1};
  for (const bool valider : {false, true}) {
    BTreeSet s(2, decroissant);
    for (Cardinal v : Suite(1000, 30)) s.Add(v);
    const std::vector<Cardinal> avant = s.GetItems();
    s.InitTrans();
    // A single change before the bulk fill, so the rollback must undo this one as well as bring
    // back the replaced tree.
    s.Remove(1003);
    s.AssignSorted(valeurs);
    EXPECT_EQ(Verifier(s).erreur, "");
    EXPECT_EQ(s.GetItems(), valeurs);
    EXPECT_TRUE(s.Add(500));
    if (valider) {
      s.Commit();
      std::vector<Cardinal> attendues = valeurs;
      // 500 falls between 650 and 400, at index 3.
      attendues.insert(attendues.begin() + 3, 500);
      EXPECT_EQ(s.GetItems(), attendues);
    } else {
      s.Rollback();
      EXPECT_EQ(s.GetItems(), avant);
    }
    EXPECT_EQ(s.Journal(), nullptr);
    EXPECT_EQ(Verifier(s).erreur, "");
    EXPECT_EQ(NoeudsAlloues(s), Verifier(s).noeuds);
  }
}

TEST(BTreeSet, AnnulationApresClear) {
  BTreeSet s(2);
  for (Cardinal v : Suite(1, 20)) s.Add(v);
  const std::vector<Cardinal> avant = s.GetItems();
  s.InitTrans();
  s.Add(100);
  s.Remove(3);
  s.Clear();
  EXPECT_TRUE(s.IsEmpty());
  // These additions go into the tree that replaced the cleared one; the rollback must drop them
  // and still undo the two changes made before Clear.
  s.Add(7);
  s.Add(200);
  s.Rollback();
  EXPECT_EQ(s.GetItems(), avant);
  EXPECT_EQ(s.Journal(), nullptr);
  EXPECT_EQ(NoeudsAlloues(s), Verifier(s).noeuds);
}

TEST(BTreeSet, ValidationInterneEtAnnulationExterne) {
  BTreeSet s(3);
  for (Cardinal v : Suite(1, 30)) s.Add(v * 3);
  const std::vector<Cardinal> avant = s.GetItems();
  s.InitTrans();
  s.Remove(30);
  s.InitTrans();
  s.Add(31);
  s.Clear();
  s.Add(5);
  s.Commit();
  // The outer transaction took the inner backup over: nothing more is journaled.
  EXPECT_EQ(s.Journal()->NbBackups(), 1);
  const TOpRollback sommet = s.Journal()->Op();
  s.Add(6);
  EXPECT_EQ(s.Journal()->Op(), sommet);
  // The inner commit only handed its changes to the outer transaction, so this undoes those too.
  s.Rollback();
  EXPECT_EQ(s.GetItems(), avant);
  EXPECT_EQ(NoeudsAlloues(s), Verifier(s).noeuds);
}

TEST(BTreeSet, SecondClearLibereLArbreIntermediaire) {
  BTreeSet s(2);
  for (Cardinal v : Suite(1, 40)) s.Add(v);
  // Counted before the transaction, as this whole tree is what the first Clear sets aside.
  const int32_t noeudsSauvegarde = Verifier(s).noeuds;
  s.InitTrans();
  s.Clear();
  for (Cardinal v : Suite(100, 40)) s.Add(v);
  // The intermediate tree must have several nodes, or the count after the second Clear would prove
  // nothing about its release.
  ASSERT_GT(Verifier(s).noeuds, 1);
  s.Clear();
  // The kept tree and the new empty root only.
  EXPECT_EQ(NoeudsAlloues(s), noeudsSauvegarde + 1);
  EXPECT_EQ(s.Journal()->NbBackups(), 1);
  s.Add(500);
  s.Rollback();
  EXPECT_EQ(s.GetItems(), Suite(1, 40));
}

TEST(BTreeSet, ValidationExterneLibereLaSauvegarde) {
  BTreeSet s(2);
  for (Cardinal v : Suite(1, 40)) s.Add(v);
  s.InitTrans();
  s.Clear();
  s.Add(7);
  ASSERT_GT(NoeudsAlloues(s), 1);
  s.Commit();
  EXPECT_EQ(s.Journal(), nullptr);
  // The kept tree is freed at the outermost commit, leaving one leaf that holds 7.
  EXPECT_EQ(NoeudsAlloues(s), 1);
  EXPECT_EQ(s.GetItems(), std::vector<Cardinal>{7});
}

TEST(BTreeSet, AnnulationParPositions) {
  // Undo is positional: inserting and removing at positions found by rank
  // with a comparer of its own comes back in the exact order.
  BTreeSet s(2, [](Cardinal a, Cardinal b) {
    // Sorts by remainder modulo 7, then by value, so 1 to 30 begins 7, 14, 21, 28, 1, 8.
    return (a % 7 != b % 7) ? (a % 7 < b % 7 ? -1 : 1) : (a < b ? -1 : (a > b ? 1 : 0));
  });
  for (Cardinal v : Suite(1, 30)) s.Add(v);
  const std::vector<Cardinal> avant = s.GetItems();
  s.InitTrans();
  // Each position applies to the set as already reduced: the values removed are 7, 8, 30 and 5.
  for (int32_t k : {1, 5, 12, 20}) {
    LeafNodeRef r = s.FindNThElementNodeRef(k);
    s.RemoveAtRef(r.Value(), r);
  }
  LeafNodeRef fin = s.Root()->FindLastRefForInsert();
  // 1000 leaves remainder 6, the last group, and exceeds every member of it, so the end really is
  // its place.
  s.InsertAtRef(1000, fin);
  s.InitTrans();
  LeafNodeRef r = s.FindNThElementNodeRef(3);
  s.RemoveAtRef(r.Value(), r);
  // Merges the inner removal into the outer transaction, whose rollback must replay it in reverse
  // before the earlier ones.
  s.Commit();
  EXPECT_EQ(Verifier(s).erreur, "");
  s.Rollback();
  EXPECT_EQ(s.GetItems(), avant);
}

#ifndef NDEBUG
TEST(BTreeSetMauvaisUsage, ValiderOuAnnulerSansTransaction) {
  // This style runs the test binary again for the child process instead of continuing from a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The set is created inside the statement, so it lives and dies in the child; the text is
  // matched against the child's error output.
  EXPECT_DEATH(
      {
        BTreeSet s(32);
        s.Commit();
      },
      "commit without an open transaction");
  EXPECT_DEATH(
      {
        BTreeSet s(32);
        s.Rollback();
      },
      "rollback without an open transaction");
}
#endif

}  // namespace
}  // namespace orvane
