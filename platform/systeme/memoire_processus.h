// The private memory of the current process: the anonymous memory it holds
// in RAM and in swap, read from the process's own records; and its open file
// descriptors against its limit.
//
// Reports failure as a system call does: false, with the code left in errno.
#pragma once

#include <cstdint>

namespace orvane::plateforme {

bool OctetsPrivesProcessus(uint64_t& octets);
// The descriptors open now and the soft limit on them.
bool DescripteursProcessus(int64_t& ouverts, int64_t& limite);

}  // namespace orvane::plateforme
