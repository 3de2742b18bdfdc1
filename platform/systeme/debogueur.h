// What the assertion handling asks of the system about debugging: whether a
// debugger traces the process (its tracer in the process's own status), a
// break into that debugger, and the threads of the process (its task
// folder). Thread-safe.
#pragma once

#include <sys/types.h>

#include <vector>

namespace orvane::plateforme {

// True when a debugger (any tracer) traces the process.
bool DebogueurPresent();
// Stops the calling thread in the debugger (SIGTRAP) when one traces the
// process; does nothing otherwise, so that no break ends an untraced
// program. True when it stopped.
bool ArreterDansDebogueur();
// The system identifier of the calling thread.
pid_t IdentifiantThreadCourant();
// The identifiers of the process's threads, in increasing order, without
// the calling thread unless tous; false with errno when the list cannot be
// read.
bool ListerThreadsProcessus(bool tous, std::vector<pid_t>& threads);

}  // namespace orvane::plateforme
