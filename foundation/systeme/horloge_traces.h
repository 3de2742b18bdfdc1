// The clock that dates trace lines: the local time of the system clock,
// unless a test installs its own so that dated lines are known in advance.
//
//   const THorlogeTraces precedente = DefinirHorlogeTraces([] { return EncodeDate(2024, 3, 5); });
//
// Installing is thread-safe; install before the tracers write.
#pragma once

#include "foundation/values/date_time.h"

namespace orvane {

// Answers the current local date-time.
using THorlogeTraces = TDateTime (*)();

// Installs the clock (nullptr: the system clock); returns the previous one.
THorlogeTraces DefinirHorlogeTraces(THorlogeTraces horloge);
// The current local date-time by the installed clock.
TDateTime MaintenantTraces();

}  // namespace orvane
