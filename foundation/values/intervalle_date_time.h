// A span between two date-times, ordered by its start and then its end.
// Lists of spans (TIntervalDatetimeDynArray) keep them in that order.
#pragma once

#include "foundation/values/date_time.h"

#include <vector>

namespace orvane {

struct TypeIntervalDateTime {
  TDateTime DateDebut = 0;
  TDateTime DateFin = 0;

  // By start, then by end when the starts are equal; a start that does not
  // compare (NaN) counts as different and decides alone.
  friend bool operator<(const TypeIntervalDateTime& a, const TypeIntervalDateTime& b) {
    if (a.DateDebut == b.DateDebut) return a.DateFin < b.DateFin;
    return a.DateDebut < b.DateDebut;
  }
};

using TIntervalDatetimeDynArray = std::vector<TypeIntervalDateTime>;

}  // namespace orvane
