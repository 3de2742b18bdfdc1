/*
 * Waits with poll until a handle is signalled or a deadline passes. The deadline is fixed once, so
 * interrupted or repeated polls use up the same delay instead of restarting it.
 */
#include "platform/systeme/attente_multiple.h"

#include "platform/systeme/horloge.h"

#include <poll.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace orvane::plateforme {

int AttendreUnParmi(const int* handles, size_t nombre, int64_t delaiMillisecondes) {
  // The upper bound keeps each position representable in the int that is returned.
  if (nombre == 0 || nombre > INT_MAX) {
    errno = EINVAL;
    return -1;
  }
  std::vector<pollfd> attentes(nombre);
  for (size_t i = 0; i < nombre; ++i) attentes[i] = pollfd{handles[i], POLLIN, 0};

  const bool infini = delaiMillisecondes < 0;
  const int64_t echeance = infini ? 0 : CompteurMillisecondesOuZero() + delaiMillisecondes;
  for (;;) {
    int delaiPoll = -1;
    if (!infini) {
      const int64_t reste = echeance - CompteurMillisecondesOuZero();
      delaiPoll = reste <= 0 ? 0 : static_cast<int>(reste > INT_MAX ? INT_MAX : reste);
    }
    const int prets = poll(attentes.data(), static_cast<nfds_t>(nombre), delaiPoll);
    if (prets < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // Invalid handles are looked for in a pass of their own, so one of them fails the call even
    // when an earlier handle is ready.
    for (size_t i = 0; i < nombre; ++i) {
      if (attentes[i].revents & POLLNVAL) {
        errno = EBADF;
        return -1;
      }
    }
    for (size_t i = 0; i < nombre; ++i) {
      // A hang-up or an error also counts as signalled.
      if (attentes[i].revents & (POLLIN | POLLHUP | POLLERR)) return static_cast<int>(i);
    }
    // A capped poll may come back early on a very long delay.
    if (!infini && CompteurMillisecondesOuZero() >= echeance) return kAttenteExpiree;
  }
}

}  // namespace orvane::plateforme
