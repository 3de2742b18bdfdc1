// The stored size of a set type, from the ordinal range of its element type:
// the set's bytes run from the byte of its lowest possible member to the byte
// of its highest. Used by the set writers and by the options that store sets.
#pragma once

#include <cstdint>

namespace orvane {

// (plusHaute div 8) - (plusBasse div 8) + 1 bytes. With arrondir, a size of 7
// or less is rounded up to 1, 2, 4 or 8 (a 3-byte set counts as 4, a 5- to
// 7-byte one as 8); larger sizes are never rounded.
int32_t TailleEnsemble(int32_t plusBasse, int32_t plusHaute, bool arrondir);

}  // namespace orvane
