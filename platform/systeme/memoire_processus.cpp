/*
 * Measures the current process through /proc/self: private memory from its status records, and
 * open descriptors by counting the entries of its fd folder.
 */
#include "platform/systeme/memoire_processus.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orvane::plateforme {

namespace {

struct FermerFluxMemoire {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool OctetsPrivesProcessus(uint64_t& octets) {
  std::unique_ptr<FILE, FermerFluxMemoire> f(std::fopen("/proc/self/status", "re"));
  if (!f) return false;
  unsigned long long anonymes = 0, echange = 0;
  bool trouve = false;
  char ligne[256];
  while (std::fgets(ligne, sizeof ligne, f.get())) {
    unsigned long long ko = 0;
    // The blank in the format also matches the tab of the status line. RssAnon is required, while
    // a missing VmSwap line counts as no swap.
    if (std::sscanf(ligne, "RssAnon: %llu kB", &ko) == 1) {
      anonymes = ko;
      trouve = true;
    } else if (std::sscanf(ligne, "VmSwap: %llu kB", &ko) == 1) {
      echange = ko;
    }
  }
  // Closed before errno is set, since fclose may change errno.
  f.reset();
  if (!trouve) {
    errno = ENODATA;
    return false;
  }
  // The records are in kB: 3000 anonymous and 500 swapped give 3,584,000 bytes.
  octets = (anonymes + echange) * 1024;
  return true;
}

bool DescripteursProcessus(int64_t& ouverts, int64_t& limite) {
  rlimit limites{};
  if (::getrlimit(RLIMIT_NOFILE, &limites) != 0) return false;
  DIR* dossier = ::opendir("/proc/self/fd");
  if (!dossier) return false;
  int64_t nombre = 0;
  while (const dirent* entree = ::readdir(dossier)) {
    // Skips "." and "..", which are not descriptors.
    if (entree->d_name[0] != '.') ++nombre;
  }
  ::closedir(dossier);
  // The folder's own descriptor was open while it was read.
  ouverts = nombre - 1;
  // -1 stands for no limit.
  limite = limites.rlim_cur == RLIM_INFINITY ? -1 : static_cast<int64_t>(limites.rlim_cur);
  return true;
}

}  // namespace orvane::plateforme
