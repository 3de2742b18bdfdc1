#include "tables/numeros_libres.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>
#include <vector>

namespace orvane::test {
namespace {

// Every query of the set against the model: elements in order, count, ends,
// and ranks and absent numbers at a few points (around the elements, and
// past the highest word the set holds).
void Comparer(const TNumerosLibres& s, const std::set<Cardinal>& modele, Cardinal plafond, std::mt19937& alea) {
  ASSERT_EQ(std::vector<Cardinal>(s.begin(), s.end()), std::vector<Cardinal>(modele.begin(), modele.end()));
  ASSERT_EQ(s.Count(), static_cast<int32_t>(modele.size()));
  ASSERT_EQ(s.IsEmpty(), modele.empty());
  ASSERT_EQ(s.Min(), modele.empty() ? 0 : *modele.begin());
  ASSERT_EQ(s.Max(), modele.empty() ? 0 : *modele.rbegin());
  for (int essai = 0; essai < 16; ++essai) {
    const Cardinal v = essai == 0 ? plafond + 5000 : static_cast<Cardinal>(alea() % (plafond + 600));
    const auto dessous = static_cast<int32_t>(std::distance(modele.begin(), modele.lower_bound(v)));
    ASSERT_EQ(s.CompterDessous(v), dessous) << v;
    ASSERT_EQ(s.Contains(v), modele.count(v) == 1) << v;
    // The n-th absent number: n plus the elements at or below the answer.
    const auto n = static_cast<int32_t>(v % (plafond + 600)) + 1;
    Cardinal attendu = static_cast<Cardinal>(n);
    for (const Cardinal e : modele) {
      if (e > attendu) break;
      ++attendu;
    }
    ASSERT_EQ(s.NiemeAbsent(n), attendu) << n;
  }
}

struct Cas {
  const char* nom;
  uint32_t graine;
  Cardinal plafond;  // elements drawn in 1 .. plafond
};

class TNumerosLibresContreUnModele : public testing::TestWithParam<Cas> {};

// Additions, removals (of the lowest, the highest or any element), clears,
// nested transactions validated or rolled back, against a std::set and a
// stack of its copies.
TEST_P(TNumerosLibresContreUnModele, MemesElementsRangsEtAbsents) {
  const Cas& c = GetParam();
  std::mt19937 alea(c.graine);
  TNumerosLibres s;
  std::set<Cardinal> modele;
  std::vector<std::set<Cardinal>> pile;
  for (int pas = 0; pas < 3000; ++pas) {
    const unsigned choix = alea() % 100;
    if (choix < 4 && pile.size() < 4) {
      s.InitTrans();
      pile.push_back(modele);
    } else if (choix < 8 && !pile.empty()) {
      if (alea() % 2) {
        s.Rollback();
        modele = pile.back();
      } else {
        s.Commit();
      }
      pile.pop_back();
    } else if (choix < 9) {
      s.Clear();
      modele.clear();
    } else if (choix < 55) {
      // Bursts of neighbours now and then, so that words fill and empty.
      const Cardinal v = static_cast<Cardinal>(alea() % c.plafond) + 1;
      for (Cardinal k = 0; k < (alea() % 8 == 0 ? 70u : 1u) && v + k <= c.plafond; ++k)
        ASSERT_EQ(s.Add(v + k), modele.insert(v + k).second) << "pas " << pas;
    } else if (!modele.empty()) {
      const unsigned ou = alea() % 3;
      const auto it = ou == 0   ? modele.begin()
                      : ou == 1 ? std::prev(modele.end())
                                : modele.lower_bound(static_cast<Cardinal>(alea() % c.plafond) + 1);
      const Cardinal v = it == modele.end() ? c.plafond + 1 : *it;
      ASSERT_EQ(s.Remove(v), modele.erase(v) == 1) << "pas " << pas;
    }
    ASSERT_EQ(s.NbTransactions(), static_cast<int32_t>(pile.size()));
    if (pas % 50 == 0) Comparer(s, modele, c.plafond, alea);
  }
  while (!pile.empty()) {
    s.Rollback();
    modele = pile.back();
    pile.pop_back();
  }
  Comparer(s, modele, c.plafond, alea);
}

INSTANTIATE_TEST_SUITE_P(Graines, TNumerosLibresContreUnModele,
                         testing::Values(Cas{"UnMot", 1, 60}, Cas{"UnBloc", 2, 500}, Cas{"DeuxNiveaux", 3, 5000},
                                         Cas{"TroisNiveaux", 4, 300000}, Cas{"QuatreNiveaux", 5, 20000000},
                                         Cas{"QuatreNiveauxBis", 6, 20000000}),
                         [](const testing::TestParamInfo<Cas>& i) { return i.param.nom; });

TEST(TNumerosLibres, ZeroNEstJamaisElement) {
  TNumerosLibres s;
  EXPECT_FALSE(s.Add(0));
  EXPECT_FALSE(s.Remove(0));
  EXPECT_FALSE(s.Contains(0));
  EXPECT_EQ(s.NiemeAbsent(3), 3u);
  EXPECT_TRUE(s.Add(1));
  EXPECT_EQ(s.NiemeAbsent(1), 2u);
  EXPECT_EQ(s.CompterDessous(0), 0);
}

}  // namespace
}  // namespace orvane::test
