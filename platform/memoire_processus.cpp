#include "platform/memoire_processus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvane::plateforme {

bool OctetsPrivesProcessus(uint64_t& octets) {
  FILE* f = std::fopen("/proc/self/status", "re");
  if (!f) return false;
  unsigned long long anonymes = 0, echange = 0;
  bool trouve = false;
  char ligne[256];
  while (std::fgets(ligne, sizeof ligne, f)) {
    unsigned long long ko = 0;
    if (std::sscanf(ligne, "RssAnon: %llu kB", &ko) == 1) {
      anonymes = ko;
      trouve = true;
    } else if (std::sscanf(ligne, "VmSwap: %llu kB", &ko) == 1) {
      echange = ko;
    }
  }
  std::fclose(f);
  if (!trouve) {
    errno = ENODATA;
    return false;
  }
  octets = (anonymes + echange) * 1024;
  return true;
}

}  // namespace orvane::plateforme
