// The interfaces under which the console registers its services when it
// initialises, in registration order. The console removes them in the
// reverse order when it finalises: removing an interface removes every
// registration of its implementation, and removing one with nothing
// registered does nothing, so the same table serves every mode.
//
//   for (const TGUID& guid : EnregistrementsConsole()) ...
//
// Thread-safe (a constant table).
#pragma once

#include "foundation/base/guid.h"

#include <vector>

namespace orvane {

const std::vector<TGUID>& EnregistrementsConsole();

}  // namespace orvane
