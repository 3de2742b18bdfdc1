// Bit sets stored as arrays of 32-bit words, as the IP address ranges keep
// them: bit b of a set lives in word b div 32 at position b mod 32, so a set
// of n words holds bits 0 .. 32n - 1. TMethodesBitSet gathers the operations.
//
//   TBitSetDynArray ports(2);                 // bits 0 .. 63
//   TMethodesBitSet::IncludeBit(37, ports);
//   uint32_t premier = TMethodesBitSet::FirstBit(ports);   // 37
#pragma once

#include "foundation/base/objet.h"

#include <cstdint>
#include <vector>

namespace orvane {

// An element of a BitSet: 0 .. 31.
using TypeBitSetInterval = uint8_t;
inline constexpr TypeBitSetInterval kBitSetIntervalMax = 31;

// A set of TypeBitSetInterval in one 32-bit word: bit i stands for element i.
using BitSet = uint32_t;
using TBitSetDynArray = std::vector<BitSet>;

class TMethodesBitSet : public TClasseNonInstanciable {
 public:
  // A bit number beyond the array given raises ERangeError ("Erreur de
  // vérification d'étendue"); the array never grows by itself.
  static void IncludeBit(uint16_t bit, TBitSetDynArray& ensemble);
  static void ExcludeBit(uint16_t bit, TBitSetDynArray& ensemble);
  static bool BitIsIncluded(uint16_t bit, const TBitSetDynArray& ensemble);

  // The number of the lowest set bit; 0 when no bit is set, which the
  // caller tells apart from bit 0 by itself.
  static uint32_t FirstBit(const TBitSetDynArray& ensemble);

  // The 32 bits of a word as a number (element i = bit i), and back.
  static constexpr uint32_t BitSetEnCardinal(BitSet valeur) { return valeur; }
  static constexpr BitSet CardinalEnBitSet(uint32_t valeur) { return valeur; }
};

}  // namespace orvane
