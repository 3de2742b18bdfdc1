// Domains (TypeDomaine): sets of cycle numbers 1 to 62, kept in one 64-bit
// word where cycle n is bit n (bits 0 and 63 are never members). A domain
// compares as its word and reads as its runs of cycles: [1..3,5].
//
//   TypeDomaine d;
//   d.AjouterCycle(1); d.AjouterCycle(2); d.AjouterCycle(5);
//   d.ToString();   // "[1..2,5]"
#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

// A cycle number, 1 to 62.
using TypeNumeroCycle = uint8_t;
inline constexpr TypeNumeroCycle kPremierCycle = 1;
inline constexpr TypeNumeroCycle kDernierCycle = 62;

struct TypeDomaine {
  // The set as a number: cycle n is bit n.
  uint64_t Valeur = 0;

  // Adds a cycle; numbers outside 1 .. 62 are ignored.
  void AjouterCycle(TypeNumeroCycle cycle);
  bool Contient(TypeNumeroCycle cycle) const;

  // The two words as unsigned numbers, -1, 0 or 1.
  static int32_t Comparer(const TypeDomaine& gauche, const TypeDomaine& droite);

  // "[" + the runs of consecutive cycles separated by "," + "]": a run of one
  // cycle is its number, a longer one first..last: {1, 2, 3, 5} gives
  // [1..3,5]; the empty set gives [].
  QString ToString() const;

  friend bool operator==(const TypeDomaine&, const TypeDomaine&) = default;
};

}  // namespace orvane
