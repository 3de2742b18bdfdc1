/*
 * Fills a buffer from getrandom, asking again for the remainder after a short answer and repeating
 * a call that a signal interrupted.
 */
#include "platform/systeme/aleatoire.h"

#include <sys/random.h>

#include <cerrno>

namespace orvane::plateforme {

bool OctetsAleatoires(void* tampon, size_t taille) {
  auto* p = static_cast<unsigned char*>(tampon);
  while (taille > 0) {
    const ssize_t lus = getrandom(p, taille, 0);
    if (lus < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += lus;
    taille -= static_cast<size_t>(lus);
  }
  return true;
}

}  // namespace orvane::plateforme
