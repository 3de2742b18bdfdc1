// Multi-precision arithmetic on unsigned integers, the ground of the RSA
// cipher on big integers and of the IP address arithmetic. A big integer is
// an array of n unsigned 32-bit limbs, least significant first (limb i weighs
// 2^(32·i)); every operand of one operation has the same limb count n unless
// a double-length product is stated. On the byte level a number of n limbs is
// 4n bytes, little-endian.
//
//   bool retenue = false;
//   z[0] = AdditionnerAvecRetenue(x[0], y[0], retenue);   // carry chained by hand
//   PuissanceModulaire(base, exposant, modulo, r, n);       // r = base^exposant mod modulo
//
// Stateless and thread-safe; the arithmetic never allocates except
// PuissanceModulaire, which allocates its scratch block once per call.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <cstdint>
#include <utility>

namespace orvane {

// The remainder of a division by a modulus of zero (ERangeError).
OV_TEXTE_RESSOURCE(SDivisionParZero, "Division par zéro");

// One limb.
using TypeMotEntier = uint32_t;

// ---- Limb primitives (a carry or borrow is a Boolean passed in and out) ----

// a + b + carry modulo 2^32; the carry comes out set when the sum wrapped
// (the result is below a, or equal to a with a carry in).
uint32_t AdditionnerAvecRetenue(uint32_t a, uint32_t b, bool& retenue);
// a − b − borrow modulo 2^32; the borrow comes out set when a < b, or a = b
// with a borrow in.
uint32_t SoustraireAvecRetenue(uint32_t a, uint32_t b, bool& retenue);
// The low 32 bits of a·b + retenue; retenue becomes the high 32 bits.
uint32_t MultiplierAccumuler(uint32_t a, uint32_t b, uint32_t& retenue);

// z = x + y over n limbs, the carry chained from retenue and left in it.
// z may be x or y.
void AdditionnerEntiers(const uint32_t* x, const uint32_t* y, uint32_t* z, int32_t n, bool& retenue);
// z = x − y over n limbs, the borrow chained from retenue and left in it.
// z may be x or y.
void SoustraireEntiers(const uint32_t* x, const uint32_t* y, uint32_t* z, int32_t n, bool& retenue);
// z = x·w·2^(32·s): s zero limbs, then n + 1 limbs (z holds n + 1 + s limbs
// and must not overlap x).
void MultiplierParMot(const uint32_t* x, int32_t n, uint32_t w, int32_t s, uint32_t* z);
// The number of limbs up to and including the highest non-zero one (0 for
// zero); positionHaute is that limb's index (-1 for zero).
int32_t LongueurSignificative(const uint32_t* x, int32_t n, int32_t& positionHaute);
int32_t LongueurSignificative(const uint32_t* x, int32_t n);
// Reverses the 4n bytes of the buffer in place: a big-endian block becomes a
// little-endian number and back.
void InverserOctetsEntier(void* tampon, int32_t n);

// Copies n limbs (the areas may overlap).
void CopierEntier(const uint32_t* source, uint32_t* destination, int32_t n);
// Sets n limbs to zero.
void EffacerEntier(uint32_t* x, int32_t n);
// The limb pointer moved by d limbs.
inline uint32_t* DecalerEntier(uint32_t* x, int32_t d) { return x + d; }
inline const uint32_t* DecalerEntier(const uint32_t* x, int32_t d) { return x + d; }
// Exchanges two limb pointers.
inline void EchangerEntiers(uint32_t*& a, uint32_t*& b) { std::swap(a, b); }

// ---- Arithmetic ----

// z (2n limbs) = x·y, schoolbook product. The scratch holds 4n limbs; z must
// overlap neither x, y nor the scratch (x and y may be the same).
void MultiplierEntiers(const uint32_t* x, const uint32_t* y, int32_t n, uint32_t* z, uint32_t* travail);

// The number of scratch limbs that ResteDivision needs for a dividend of m
// limbs and a modulus of n limbs.
constexpr int32_t TailleTravailResteDivision(int32_t m, int32_t n) { return m + 3 * (n + 1); }
// r (n limbs) = x (m limbs, m >= n) mod modulo (n limbs), by estimating and
// subtracting quotient digits. r may overlap x. Raises ERangeError
// "Division par zéro" when the modulus is zero.
void ResteDivision(const uint32_t* x, int32_t m, const uint32_t* modulo, uint32_t* r, int32_t n, uint32_t* travail);

// The number of scratch limbs that MultiplierModulo needs.
constexpr int32_t TailleTravailMultiplierModulo(int32_t n) {
  return 2 * n + (4 * n > TailleTravailResteDivision(2 * n, n) ? 4 * n : TailleTravailResteDivision(2 * n, n));
}
// r = x·y mod modulo. r may be x or y.
void MultiplierModulo(const uint32_t* x, const uint32_t* y, const uint32_t* modulo, uint32_t* r, int32_t n,
                      uint32_t* travail);

// The number of scratch limbs that ExponentiationModulaire needs.
constexpr int32_t TailleTravailExponentiation(int32_t n) { return 12 * n + 4; }
// r = base^exposant mod modulo, right-to-left binary method; an exponent of
// zero gives 1 whatever the modulus. The scratch holds 12n + 4 limbs; r must
// overlap none of the operands. Not constant-time: for public exponents.
void ExponentiationModulaire(const uint32_t* base, const uint32_t* exposant, const uint32_t* modulo, uint32_t* r,
                             int32_t n, uint32_t* travail);
// r = base^exposant mod modulo with a scratch block of its own: for an odd
// modulus above 1, left to right in Montgomery form on 64-bit words (the
// base may exceed the modulus); else ExponentiationModulaire. The scratch is
// wiped before returning. Not constant-time.
void PuissanceModulaire(const uint32_t* base, const uint32_t* exposant, const uint32_t* modulo, uint32_t* r, int32_t n);

}  // namespace orvane
