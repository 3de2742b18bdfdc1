// The binary search of the sorted arrays of the tables' structures, and the
// unsigned order of article numbers.
#pragma once

#include <cstdint>

namespace orvane {

// -1, 0 or 1 as a is below, equal to or above b, as unsigned numbers.
inline int ComparerCardinaux(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Searches items[0 .. count - 1], sorted as the comparison says: comparer
// (item) is below 0 when the item sorts before the target, 0 when equal.
// True with the position of an equal item, else false with the insertion
// point.
template <class T, class Comparer>
bool RechercheDichotomique(const T* items, int32_t count, Comparer&& comparer, int32_t& position) {
  int32_t lo = 0;
  int32_t hi = count - 1;
  while (lo <= hi) {
    const int32_t mid = static_cast<int32_t>((static_cast<uint32_t>(lo) + static_cast<uint32_t>(hi)) / 2);
    const int r = comparer(items[mid]);
    if (r < 0) {
      lo = mid + 1;
    } else if (r > 0) {
      hi = mid - 1;
    } else {
      position = mid;
      return true;
    }
  }
  position = lo;
  return false;
}

}  // namespace orvane
