#include "platform/systeme/evenement.h"

#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/horloge.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace orvane::plateforme {

namespace {

// Empties the counter: true when it held a signal, false (errno EAGAIN) when
// it held none, false with another code on failure.
bool Vider(int evenement) {
  eventfd_t valeur = 0;
  for (;;) {
    if (eventfd_read(evenement, &valeur) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

int CreerEvenement(bool signale) { return eventfd(signale ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK); }

bool SignalerEvenement(int evenement) {
  for (;;) {
    if (eventfd_write(evenement, 1) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool ReinitialiserEvenement(int evenement) { return Vider(evenement) || errno == EAGAIN; }

int AttendreEvenement(int evenement, bool prendre, int64_t delaiMillisecondes) {
  const bool infini = delaiMillisecondes < 0;
  const int64_t echeance = infini ? 0 : CompteurMillisecondesOuZero() + delaiMillisecondes;
  for (;;) {
    int64_t reste = -1;
    if (!infini) {
      reste = echeance - CompteurMillisecondesOuZero();
      if (reste < 0) reste = 0;
    }
    const int resultat = AttendreUnParmi(&evenement, 1, reste);
    if (resultat == kAttenteExpiree) return 0;
    if (resultat < 0) return -1;
    if (!prendre) return 1;
    if (Vider(evenement)) return 1;
    if (errno != EAGAIN) return -1;
    // Another waiter took the signal first: wait for the next one.
    if (!infini && CompteurMillisecondesOuZero() >= echeance) return 0;
  }
}

}  // namespace orvane::plateforme
