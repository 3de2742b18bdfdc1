/*
 * Sums the process's anonymous resident memory and its swapped memory, as the kernel lists them in
 * /proc/self/status, and gives the total in bytes.
 */
#include "platform/memoire_processus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orvane::plateforme {

namespace {

struct FermerFichier {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool OctetsPrivesProcessus(uint64_t& octets) {
  std::unique_ptr<FILE, FermerFichier> f(std::fopen("/proc/self/status", "re"));
  if (!f) return false;
  unsigned long long anonymes = 0, echange = 0;
  bool trouve = false;
  char ligne[256];
  while (std::fgets(ligne, sizeof ligne, f.get())) {
    unsigned long long ko = 0;
    if (std::sscanf(ligne, "RssAnon: %llu kB", &ko) == 1) {
      anonymes = ko;
      trouve = true;
    } else if (std::sscanf(ligne, "VmSwap: %llu kB", &ko) == 1) {
      echange = ko;
    }
  }
  f.reset();
  // RssAnon is required, while a missing VmSwap line counts as 0.
  if (!trouve) {
    errno = ENODATA;
    return false;
  }
  // Both values are in kB: 2048 and 512 give 2,621,440 bytes.
  octets = (anonymes + echange) * 1024;
  return true;
}

}  // namespace orvane::plateforme
