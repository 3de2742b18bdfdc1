// Test access to the fields of the lists and sets.
#pragma once

#include "foundation/containers/stockage_partage.h"

#include <cstdint>

namespace orvane {

struct TAccesEssaisConteneurs {
  // A list or set with a count but no storage: a value never initialised,
  // which the operations cannot produce.
  template <class Conteneur>
  static Conteneur NonInitialise(int32_t count) {
    Conteneur c;
    c.FCount = count;
    return c;
  }
};

}  // namespace orvane
