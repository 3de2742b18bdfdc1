// Ensemble<E>: a set of the values of a described enumeration or integer
// subrange (at most 0 .. 255), held as bits with the layout that the
// formatters write: the bytes start at the byte of the lowest possible member
// (its value rounded down to a multiple of 8); bit j of byte i stands for the
// member start + 8·i + j. The value takes the set's rounded size (1, 2, 4, 8
// bytes, or the exact count beyond 7), so it can be written and read as raw
// bytes through its description.
//
//   Ensemble<TCouleur> s{TCouleur::Rouge, TCouleur::Bleu};
//   s.Inclure(TCouleur::Vert);
//   if (s.Contient(TCouleur::Bleu)) ...
#pragma once

#include "serialisation/typeinfo/infos_type.h"

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

namespace orvane {

template <class E>
class Ensemble {
 public:
  using TypeElement = E;
  static constexpr int64_t PlusBasse = InfosTypeDe<E>()->plusBasse;
  static constexpr int64_t PlusHaute = InfosTypeDe<E>()->plusHaute;
  // The member that bit 0 of byte 0 stands for.
  static constexpr int64_t Debut = PlusBasse / 8 * 8;
  static constexpr int32_t Taille = TailleOctetsEnsemble(PlusBasse, PlusHaute, true);

  constexpr Ensemble() = default;
  constexpr Ensemble(std::initializer_list<E> membres) {
    for (const E m : membres) Inclure(m);
  }

  // Members outside the type's range are ignored.
  constexpr void Inclure(E membre) {
    if (const int64_t p = Position(membre); p >= 0) octets_[p / 8] |= static_cast<uint8_t>(1u << (p % 8));
  }
  constexpr void Exclure(E membre) {
    if (const int64_t p = Position(membre); p >= 0) octets_[p / 8] &= static_cast<uint8_t>(~(1u << (p % 8)));
  }
  constexpr bool Contient(E membre) const {
    const int64_t p = Position(membre);
    return p >= 0 && (octets_[p / 8] >> (p % 8)) & 1u;
  }
  constexpr int32_t Nombre() const {
    int32_t n = 0;
    for (const uint8_t o : octets_) n += std::popcount(o);
    return n;
  }
  constexpr bool EstVide() const { return Nombre() == 0; }

  friend constexpr bool operator==(const Ensemble&, const Ensemble&) = default;

 private:
  // The bit of a member, -1 outside the range.
  static constexpr int64_t Position(E membre) {
    const auto v = static_cast<int64_t>(membre);
    return v < PlusBasse || v > PlusHaute ? -1 : v - Debut;
  }

  std::array<uint8_t, Taille> octets_{};
};

}  // namespace orvane
