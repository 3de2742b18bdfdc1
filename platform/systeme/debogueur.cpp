/*
 * Reads the kernel's view of the process under /proc/self: the status text names the tracer, and
 * the task folder holds one entry per thread, named by its id. The break asks for a tracer first,
 * and the thread list recognises the caller by its kernel thread id.
 */
#include "platform/systeme/debogueur.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orvane::plateforme {

namespace {

struct FermerFluxDebogueur {
  void operator()(FILE* f) const { std::fclose(f); }
};
struct FermerDossier {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

bool DebogueurPresent() {
  std::unique_ptr<FILE, FermerFluxDebogueur> f(std::fopen("/proc/self/status", "re"));
  if (!f) return false;
  char ligne[256];
  while (std::fgets(ligne, sizeof ligne, f.get())) {
    long traceur = 0;
    if (std::sscanf(ligne, "TracerPid: %ld", &traceur) == 1) return traceur != 0;
  }
  return false;
}

bool ArreterDansDebogueur() {
  if (!DebogueurPresent()) return false;
  return std::raise(SIGTRAP) == 0;
}

pid_t IdentifiantThreadCourant() { return static_cast<pid_t>(syscall(SYS_gettid)); }

bool ListerThreadsProcessus(bool tous, std::vector<pid_t>& threads) {
  threads.clear();
  std::unique_ptr<DIR, FermerDossier> dossier(opendir("/proc/self/task"));
  if (!dossier) return false;
  const pid_t courant = IdentifiantThreadCourant();
  for (;;) {
    // readdir returns null both at the end and on failure; errno, cleared before the call, tells
    // the two apart.
    errno = 0;
    const dirent* entree = readdir(dossier.get());
    if (!entree) {
      if (errno != 0) return false;
      break;
    }
    char* fin = nullptr;
    const long id = std::strtol(entree->d_name, &fin, 10);
    // Skips "." and "..", which strtol leaves unread, and names that are not a positive number to
    // their last character.
    if (fin == entree->d_name || *fin != '\0' || id <= 0) continue;
    if (!tous && id == courant) continue;
    threads.push_back(static_cast<pid_t>(id));
  }
  std::sort(threads.begin(), threads.end());
  return true;
}

}  // namespace orvane::plateforme
