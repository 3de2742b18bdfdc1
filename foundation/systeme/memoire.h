// TMemory: the memory that the process holds for itself (its private bytes),
// for the diagnostics.
//
// Thread-safe.
#pragma once

#include "foundation/base/objet.h"

#include <cstdint>

namespace orvane {

class TMemory : public TClasseNonInstanciable {
 public:
  // The private bytes of the current process; a failure of the system
  // raises the system-error exception naming "GetProcessMemoryInfo".
  static uint64_t ProcessMemory();
};

}  // namespace orvane
