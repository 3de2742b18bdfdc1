/*
 * Orders marks by mapping reserved ones to ordinary doubles before CompareDoubles.
 */
#include "foundation/values/note.h"

#include "foundation/values/methodes_mathematiques.h"

#include <limits>

namespace orvane {

namespace {

// Compares bit patterns because a NaN never equals itself; a NaN outside the three patterns passes
// through unchanged.
double ValeurDeTri(double note) {
  const auto motif = std::bit_cast<uint64_t>(note);
  if (motif == kMotifsNotesReservees[0] || motif == kMotifsNotesReservees[1]) return -0.0;
  if (motif == kMotifsNotesReservees[2]) return std::numeric_limits<double>::infinity();
  return note;
}

}  // namespace

int TCompareTypeNote::Compare(const TypeNote& a, const TypeNote& b) const {
  return CompareDoubles(ValeurDeTri(a.Valeur), ValeurDeTri(b.Valeur));
}

}  // namespace orvane
