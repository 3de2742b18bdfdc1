// Marks (TypeNote): a mark is a double, and besides numbers it takes three
// reserved NaN values that stand for marks that are not numbers. Ordered sets
// of marks sort the first two reserved values with the marks 0 and the third
// after every number (TCompareTypeNote, installed as the comparer of every
// TypeEnsemble<TypeNote> when the first one is used).
//
//   TypeEnsemble<TypeNote> notes{12.5, NoteReservee(2), 0.0};   // 0, 12.5, reserved 2
#pragma once

#include "foundation/containers/comparateurs.h"

#include <bit>
#include <cstdint>
#include <memory>

namespace orvane {

// A mark: a double that keeps its bit pattern (the reserved NaNs included).
struct TypeNote {
  double Valeur = 0;

  constexpr TypeNote() = default;
  constexpr TypeNote(double valeur) : Valeur(valeur) {}
  constexpr operator double() const { return Valeur; }
};

// The bit patterns of the three reserved marks.
inline constexpr uint64_t kMotifsNotesReservees[3] = {0x7FF8000000000010ull, 0x7FF8000000000011ull,
                                                      0x7FF8000000000012ull};

// Reserved mark 0, 1 or 2.
constexpr TypeNote NoteReservee(int indice) { return std::bit_cast<double>(kMotifsNotesReservees[indice]); }

// The comparer of marks, -1, 0 or 1: reserved marks 0 and 1 count as -0.0,
// reserved mark 2 as +infinity, then CompareDoubles decides.
class TCompareTypeNote final : public IComparer<TypeNote> {
 public:
  int Compare(const TypeNote& a, const TypeNote& b) const override;
};

// Ordered sets of marks are ordered by TCompareTypeNote.
template <>
struct TComparateurInitial<TypeNote> {
  static std::shared_ptr<const IComparer<TypeNote>> Creer() { return std::make_shared<TCompareTypeNote>(); }
};

}  // namespace orvane
