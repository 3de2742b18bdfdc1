/*
 * Reads the process's private bytes from the platform layer and turns a failed reading into an
 * exception, never a zero.
 */
#include "foundation/systeme/memoire.h"

#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/memoire_processus.h"

namespace orvane {

uint64_t TMemory::ProcessMemory() {
  uint64_t octets = 0;
  if (!plateforme::OctetsPrivesProcessus(octets)) throw ExceptionDerniereErreurSysteme(u"GetProcessMemoryInfo");
  return octets;
}

}  // namespace orvane
