/*
 * Checks the bit operations on an array of 32-bit words, where bit b lies in word b div 32 at
 * position b mod 32. The tests cover the lowest bit set, setting and clearing, the conversion
 * between a word and a cardinal, and the range error for a bit beyond the last word.
 */
#include "foundation/base/exceptions.h"
#include "foundation/containers/bit_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvane {
namespace {

struct CasPremierBit {
  const char* nom;
  size_t mots;
  std::vector<uint16_t> bits;
  uint32_t premier;
};

TEST(TMethodesBitSet, FirstBit) {
  // A result of 0 means either that bit 0 is set or that no bit is, so FirstBit alone cannot tell
  // an empty set from {0}.
  const std::vector<CasPremierBit> cas = {
      {"seul le bit 37", 2, {37}, 37},
      {"aucun bit", 2, {}, 0},
      {"aucun mot", 0, {}, 0},
      {"bit 0", 1, {0}, 0},
      {"31 avant 32", 2, {32, 31}, 31},
      {"dernier bit du troisième mot", 3, {95}, 95},
      {"le plus bas de plusieurs mots", 3, {70, 40, 33}, 33},
  };
  for (const CasPremierBit& c : cas) {
    SCOPED_TRACE(c.nom);
    TBitSetDynArray ensemble(c.mots);
    // Bits go in as listed, 32 before 31 for instance, so the answer cannot depend on the order of
    // insertion.
    for (uint16_t b : c.bits) TMethodesBitSet::IncludeBit(b, ensemble);
    EXPECT_EQ(TMethodesBitSet::FirstBit(ensemble), c.premier);
  }
}

TEST(TMethodesBitSet, BitsDansLesMots) {
  TBitSetDynArray ensemble(2);
  TMethodesBitSet::IncludeBit(37, ensemble);
  TMethodesBitSet::IncludeBit(0, ensemble);
  EXPECT_EQ(ensemble, (TBitSetDynArray{0x1u, 0x20u}));  // bit 37: word 1, position 5
  EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(37, ensemble));
  // Bit 5 has the same position as bit 37 but in word 0; it would show up if the word index were
  // ignored.
  EXPECT_FALSE(TMethodesBitSet::BitIsIncluded(5, ensemble));
  TMethodesBitSet::IncludeBit(37, ensemble);
  TMethodesBitSet::ExcludeBit(37, ensemble);
  // Bit 36 was never set: excluding it must clear, not toggle.
  TMethodesBitSet::ExcludeBit(36, ensemble);
  EXPECT_EQ(ensemble, (TBitSetDynArray{0x1u, 0x0u}));
}

TEST(TMethodesBitSet, ConversionsEnCardinal) {
  TBitSetDynArray mot(1);
  TMethodesBitSet::IncludeBit(0, mot);
  TMethodesBitSet::IncludeBit(31, mot);
  EXPECT_EQ(TMethodesBitSet::BitSetEnCardinal(mot[0]), 0x80000001u);

  const TBitSetDynArray retour{TMethodesBitSet::CardinalEnBitSet(0x80000004u)};
  EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(2, retour));
  EXPECT_TRUE(TMethodesBitSet::BitIsIncluded(31, retour));
  EXPECT_FALSE(TMethodesBitSet::BitIsIncluded(0, retour));
  EXPECT_EQ(TMethodesBitSet::FirstBit(retour), 2u);
  // Evaluated by the compiler, so both conversions must stay constexpr.
  static_assert(TMethodesBitSet::BitSetEnCardinal(TMethodesBitSet::CardinalEnBitSet(0xDEADBEEFu)) == 0xDEADBEEFu);
}

TEST(TMethodesBitSet, BitHorsDuTableau) {
  TBitSetDynArray ensemble(2);
  try {
    // Two words hold bits 0 to 63, so 64 is the first one outside.
    TMethodesBitSet::IncludeBit(64, ensemble);
    ADD_FAILURE();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), u"Erreur de vérification d'étendue"_qs);
  }
  EXPECT_THROW(TMethodesBitSet::ExcludeBit(0xFFFF, ensemble), ERangeError);
  EXPECT_THROW(TMethodesBitSet::BitIsIncluded(64, ensemble), ERangeError);
  // The refused calls have left both words untouched.
  EXPECT_EQ(ensemble, (TBitSetDynArray{0, 0}));
  TMethodesBitSet::IncludeBit(63, ensemble);
  EXPECT_EQ(TMethodesBitSet::FirstBit(ensemble), 63u);
}

}  // namespace
}  // namespace orvane
