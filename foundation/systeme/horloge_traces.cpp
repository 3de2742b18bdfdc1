/*
 * Dates trace lines by a replaceable clock.
 */
#include "foundation/systeme/horloge_traces.h"

#include "foundation/values/instants.h"

#include <atomic>

namespace orvane {

namespace {

std::atomic<THorlogeTraces> horlogeInstallee{nullptr};

}  // namespace

THorlogeTraces DefinirHorlogeTraces(THorlogeTraces horloge) { return horlogeInstallee.exchange(horloge); }

TDateTime MaintenantTraces() {
  // One load serves both test and call, so a concurrent reset to nullptr cannot fall between them.
  if (const THorlogeTraces horloge = horlogeInstallee.load()) return horloge();
  return InstantSystemeEnDateTime(InstantSystemeCourant(), false);
}

}  // namespace orvane
