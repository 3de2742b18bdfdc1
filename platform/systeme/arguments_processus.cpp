/*
 * Reads the process's parameters and program path from /proc/self. Both functions collect the
 * whole answer in a local buffer before touching the caller's variable, which therefore keeps its
 * value on failure.
 */
#include "platform/systeme/arguments_processus.h"

#include "platform/systeme/handle_systeme.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orvane::plateforme {

bool ArgumentsProcessus(std::vector<std::string>& arguments) {
  TypeHandleSysteme fichier(open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC));
  if (!fichier) return false;
  std::string contenu;
  char tampon[4096];
  for (;;) {
    const ssize_t lus = read(fichier.Get(), tampon, sizeof tampon);
    if (lus < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (lus == 0) break;
    contenu.append(tampon, static_cast<size_t>(lus));
  }
  fichier.Fermer();

  // Each parameter ends with a NUL.
  arguments.clear();
  size_t debut = 0;
  while (debut < contenu.size()) {
    // Empty parameters are kept: the bytes "a", NUL, NUL, "b", NUL give "a", "" and "b". A last
    // piece without a NUL is kept too.
    size_t fin = contenu.find('\0', debut);
    if (fin == std::string::npos) fin = contenu.size();
    arguments.emplace_back(contenu, debut, fin - debut);
    debut = fin + 1;
  }
  return true;
}

bool CheminExecutable(std::string& chemin) {
  std::string tampon(256, '\0');
  for (;;) {
    const ssize_t longueur = readlink("/proc/self/exe", tampon.data(), tampon.size());
    if (longueur < 0) return false;
    // readlink cuts a long path without an error, so a result that fills the buffer may be
    // incomplete and is read again with twice the room.
    if (static_cast<size_t>(longueur) < tampon.size()) {
      tampon.resize(static_cast<size_t>(longueur));
      chemin = std::move(tampon);
      return true;
    }
    tampon.resize(tampon.size() * 2);
  }
}

}  // namespace orvane::plateforme
