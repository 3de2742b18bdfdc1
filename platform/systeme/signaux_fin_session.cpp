/*
 * Carries signals to the main loop through one eventfd, made with its handlers on the first call
 * and shared with them by an atomic global.
 */
#include "platform/systeme/signaux_fin_session.h"

#include <sys/eventfd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include <unistd.h>

namespace orvane::plateforme {

namespace {

std::atomic<int> g_evenement{-1};

void SurSignal(int) {
  // write may change errno under the interrupted code, so it is restored on leaving.
  const int sauve = errno;
  const int evenement = g_evenement.load(std::memory_order_relaxed);
  if (evenement >= 0) {
    const uint64_t un = 1;
    [[maybe_unused]] const ssize_t n = write(evenement, &un, sizeof un);
  }
  errno = sauve;
}

}  // namespace

int EvenementFinSession() {
  static const int evenement = [] {
    const int e = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (e < 0) return -1;
    // Published before the handlers are installed; otherwise an early signal would find -1 and be
    // lost.
    g_evenement.store(e);
    struct sigaction action = {};
    action.sa_handler = SurSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return e;
  }();
  if (evenement < 0) errno = EMFILE;
  return evenement;
}

bool ConsommerEvenementFinSession() {
  const int evenement = g_evenement.load();
  if (evenement < 0) return false;
  uint64_t valeur = 0;
  // The read resets the counter, so three signals since the last call are taken as one; with none,
  // it fails at once without blocking.
  return read(evenement, &valeur, sizeof valeur) == static_cast<ssize_t>(sizeof valeur) && valeur > 0;
}

}  // namespace orvane::plateforme
