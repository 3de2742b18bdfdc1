// The private memory of the current process: the anonymous memory it holds
// in RAM and in swap, read from the process's own records.
//
// Reports failure as a system call does: false, with the code left in errno.
#pragma once

#include <cstdint>

namespace orvane::plateforme {

bool OctetsPrivesProcessus(uint64_t& octets);

}  // namespace orvane::plateforme
