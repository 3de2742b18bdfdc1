/*
 * Tests the support routines of the merge sort apart from any sort: run length, scratch capacity
 * and growth, range check, and run stack. The tables concentrate on the values where a result
 * changes, such as 31 and 32 or 511 and 512.
 */
#include "foundation/containers/tri_fusion.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace orvane {
namespace {

// For 1000 the halvings give 500, 250, 125, 62 and 31; the 1 lost between 125 and 62 makes the
// result 32. For 1024 no 1 is lost, and the result is 16.
TEST(TSupportTriFusion, LongueurRunMinimale) {
  struct Cas {
    int32_t n;
    int32_t attendu;
  };
  for (const Cas& c : std::vector<Cas>{{0, 0},
                                       {1, 1},
                                       {31, 31},
                                       {32, 16},
                                       {33, 17},
                                       {41, 21},
                                       {63, 32},
                                       {64, 16},
                                       {65, 17},
                                       {1000, 32},
                                       {1024, 16},
                                       {std::numeric_limits<int32_t>::max(), 32}})
    EXPECT_EQ(TSupportTriFusion::LongueurRunMinimale(c.n), c.attendu) << c.n;
}

TEST(TSupportTriFusion, ZoneDeTravail) {
  struct Cas {
    int32_t m;
    int32_t capacite;
  };
  // The power of two is strictly above m, so 512 gives 1024. From 1 << 30 on, the next power would
  // be 1 << 31, beyond int32_t, and m itself is returned.
  for (const Cas& c : std::vector<Cas>{{0, 1},
                                       {1, 2},
                                       {256, 512},
                                       {257, 512},
                                       {511, 512},
                                       {512, 1024},
                                       {(1 << 30) - 1, 1 << 30},
                                       {1 << 30, 1 << 30},
                                       {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}})
    EXPECT_EQ(TSupportTriFusion::CapaciteZoneTravail(c.m), c.capacite) << c.m;

  // The sort's own 256 elements serve until a larger merge comes.
  TZoneTravailTri<void*> zone;
  EXPECT_EQ(zone.Capacite(), 256);
  // A request equal to the capacity fits, so the area stays on its own elements.
  zone.Assurer(256);
  EXPECT_FALSE(zone.EstAgrandie());
  EXPECT_EQ(zone.Capacite(), 256);
  zone.Assurer(300);
  EXPECT_TRUE(zone.EstAgrandie());
  EXPECT_EQ(zone.Capacite(), 512);
  // Marks the last slot: it proves that the block really has 512 elements, and shows below that a
  // request for 500 does not replace it.
  zone.Donnees()[511] = &zone;
  zone.Assurer(500);
  EXPECT_EQ(zone.Capacite(), 512);
  EXPECT_EQ(zone.Donnees()[511], &zone) << "kept when it holds the merge";
  zone.Assurer(1500);
  EXPECT_EQ(zone.Capacite(), 2048);
  zone.Donnees()[2047] = nullptr;
}

TEST(TSupportTriFusion, VerificationDIntervalle) {
  struct Cas {
    const char* nom;
    int32_t longueur, de, a;
    std::optional<QString> erreur;
  };
  // The rows with two faults fix the order of the checks: -1 to -2 reports the reversed range, and
  // -1 to 11 reports the negative start.
  const std::vector<Cas> cas = {
      {"tout le tableau", 10, 0, 10, std::nullopt},
      {"vide", 0, 0, 0, std::nullopt},
      {"debut apres fin", 10, 5, 4, u"fromIndex > toIndex"_qs},
      {"debut apres fin passe avant le negatif", 10, -1, -2, u"fromIndex > toIndex"_qs},
      {"debut negatif", 10, -1, 4, u"fromIndex < 0"_qs},
      {"debut negatif passe avant la fin", 10, -1, 11, u"fromIndex < 0"_qs},
      {"fin apres le tableau", 10, 0, 11, u"toIndex > arrayLen"_qs},
  };
  for (const Cas& c : cas) {
    try {
      TSupportTriFusion::VerifierIntervalle(c.longueur, c.de, c.a);
      // Reached only when nothing was raised, so the row must expect no error.
      EXPECT_FALSE(c.erreur) << c.nom;
    } catch (const Exception& e) {
      // Stops the test before the empty optional would be dereferenced below.
      ASSERT_TRUE(c.erreur) << c.nom;
      EXPECT_EQ(e.Message(), *c.erreur) << c.nom;
      EXPECT_STREQ(e.ClassName(), "Exception") << c.nom;
    }
  }
  try {
    TSupportTriFusion::LeverContratComparaisonViole();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Comparison method violates its general contract!"_qs);
    EXPECT_STREQ(e.ClassName(), "Exception");
  }
}

TEST(TSupportTriFusion, PileDesRuns) {
  TPileRuns pile;
  EXPECT_EQ(pile.Nombre(), 0);
  pile.Empiler(0, 32);
  pile.Empiler(32, 20);
  pile.Empiler(52, 40);
  ASSERT_EQ(pile.Nombre(), 3);
  EXPECT_EQ(pile[1].debut, 32);
  EXPECT_EQ(pile[1].longueur, 20);
  // Merges by hand as a sort would: the left run first takes the length of its neighbour (32 + 20
  // = 52), then the neighbour is removed. The run starting at 52 moves down to position 1 and
  // still begins where the merged run ends.
  pile[0].longueur += pile[1].longueur;
  pile.Retirer(1);
  ASSERT_EQ(pile.Nombre(), 2);
  EXPECT_EQ(pile[0].longueur, 52);
  EXPECT_EQ(pile[1].debut, 52);
}

}  // namespace
}  // namespace orvane
