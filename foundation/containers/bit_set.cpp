/*
 * Reads and changes single bits by splitting the bit number into a word index, checked against the
 * array's size, and a mask within that word.
 */
#include "foundation/containers/bit_set.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/textes_conteneurs.h"

#include <bit>

namespace orvane {
namespace {

// The word holding the bit, refusing a bit beyond the array.
size_t MotDuBit(uint16_t bit, size_t nombreDeMots) {
  // Bit 70 falls in word 2 at position 6, so the array needs at least three words.
  const size_t mot = bit / 32u;
  if (mot >= nombreDeMots) throw ERangeError(SErreurVerificationEtendue);
  return mot;
}

constexpr BitSet MasqueDuBit(uint16_t bit) { return BitSet{1} << (bit % 32u); }

}  // namespace

void TMethodesBitSet::IncludeBit(uint16_t bit, TBitSetDynArray& ensemble) {
  ensemble[MotDuBit(bit, ensemble.size())] |= MasqueDuBit(bit);
}

void TMethodesBitSet::ExcludeBit(uint16_t bit, TBitSetDynArray& ensemble) {
  ensemble[MotDuBit(bit, ensemble.size())] &= ~MasqueDuBit(bit);
}

bool TMethodesBitSet::BitIsIncluded(uint16_t bit, const TBitSetDynArray& ensemble) {
  return (ensemble[MotDuBit(bit, ensemble.size())] & MasqueDuBit(bit)) != 0;
}

uint32_t TMethodesBitSet::FirstBit(const TBitSetDynArray& ensemble) {
  for (size_t mot = 0; mot < ensemble.size(); ++mot) {
    // Zero words are skipped because countr_zero would give 32 for them; words 0, 0, 64 give 2 *
    // 32 + 6 = 70.
    if (ensemble[mot] != 0) return static_cast<uint32_t>(mot * 32u + std::countr_zero(ensemble[mot]));
  }
  return 0;
}

}  // namespace orvane
