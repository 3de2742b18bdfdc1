// The numbering styles of numbered lists: decimal (1, 2, 3), capital letters
// (A .. Z, AA, AB ..) and upper-case Roman numerals (I .. CMXCIX).
//
//   TNumerotation::IntToTypeNumerotation(28, nABC);     // "AB"
//   TNumerotation::IntToTypeNumerotation(14, NRoman);   // "XIV"
#pragma once

#include "foundation/base/objet.h"

#include <QString>

#include <cstdint>

namespace orvane {

enum TypeNumerotation : uint8_t { n123, nABC, NRoman };

class TNumerotation : public TClasseNonInstanciable {
 public:
  // The text of the value in the style:
  // - n123: the decimal text;
  // - nABC: empty for 0; else the value as a 16-bit unsigned number written
  //   in letters where A is 1 and Z is 26 (27 is AA, 52 AZ, 703 AAA);
  // - NRoman: hundreds, tens and units in Roman letters; empty for 0 and
  //   below, and a hundreds count of 10 or more has no letters (1000 gives
  //   the empty string): the form serves 1 to 999.
  static QString IntToTypeNumerotation(int32_t valeur, TypeNumerotation format);
};

}  // namespace orvane
