// The arithmetic routines of the foundation: rounding floating-point values
// to whole numbers with a tolerance (so that 2.9999999999999, the result of
// an inexact computation, counts as 3), the CRC-16 and CRC-32 checksums, the
// member count of a set, and a total order on doubles that places NaN and
// the infinities.
//
//   TMethodesMathematique::DoubleEnEntier(2.5, rmNearest);        // 3
//   TMethodesMathematique::Crc32(octets, 0);                      // zlib's CRC-32
//   CompareDoubles(-0.0, 0.0);                                    // 0
//
// Every routine is thread-safe.
#pragma once

#include "foundation/base/objet.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

// The rounding modes of DoubleEnEntier.
enum TRoundingMode : uint8_t {
  rmNearest,   // halves upward: 2.5 gives 3, -2.5 gives -2
  rmDown,      // toward minus infinity
  rmUp,        // toward plus infinity
  rmTruncate,  // toward zero
};

class TMethodesMathematique : public TClasseNonInstanciable {
 public:
  // The tolerance of the rounding: a value within it of a whole number
  // rounds as that number.
  static constexpr double Tolerance = 1e-12;

  // The whole number of the value in the mode, with the tolerance, as a
  // double (not clamped): nearest floor(x + 0.5 + t), down floor(x + t),
  // up ceil(x - t), truncate trunc(x + sign(x) × t). NaN and the infinities
  // come back unchanged.
  static double Arrondir(double valeur, TRoundingMode mode);

  // Arrondir clamped to -2147483647 .. 2147483647 (the lowest 32-bit value is
  // never produced). NaN gives 0.
  static int32_t DoubleEnEntier(double valeur, TRoundingMode mode);

  // CRC-16/ARC (polynomial 0x8005 reflected, initial value 0, no final
  // inversion): 0xBB3D for "123456789".
  static uint16_t Crc16(const void* tampon, uint32_t taille);

  // zlib's CRC-32 continued from valeurInitiale as a running value (0 starts a
  // standard CRC-32: 0xCBF43926 for "123456789"). A size of 0 or less gives
  // valeurInitiale.
  static uint32_t Crc32(const void* tampon, int32_t taille, uint32_t valeurInitiale);
  static uint32_t Crc32(const QByteArray& donnees, uint32_t valeurInitiale);

  // The reflected CRC-32 register over the UTF-16 little-endian bytes of the
  // text, started at 0 and not inverted at the end (0x1C57DB13 for "abc"):
  // the names of the program's system services derive from it.
  static uint32_t Crc32_Old(const QString& chaine);

  // The number of members of a set stored in taille bytes: its 1 bits.
  static int32_t CompterElements(const void* ensemble, int32_t taille);
};

// The total order of doubles, -1, 0 or 1: the same bit pattern is equal;
// otherwise NaNs with the sign bit set come first (by decreasing pattern),
// then minus infinity, the finite numbers (-0 equal to 0), plus infinity and
// the NaNs without the sign bit (by increasing pattern).
int32_t CompareDoubles(double a, double b);
// CompareDoubles(a, b) == 0.
inline bool DoublesEgaux(double a, double b) { return CompareDoubles(a, b) == 0; }

}  // namespace orvane
