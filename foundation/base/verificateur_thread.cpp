/*
 * Decides whether the calling thread may use an object and, when it may not, prints the object's
 * class to stderr and aborts.
 */
#include "foundation/base/verificateur_thread.h"

#ifdef OV_VERIFIER_THREADS

#include <cstdio>
#include <cstdlib>

namespace orvane {

// If two threads reach a detached checker together, the exchange binds one and the other gets
// false.
bool TVerificateurThread::SurSonThread() const noexcept {
  if (tousThreads_.load(std::memory_order_relaxed)) return true;
  const std::thread::id courant = std::this_thread::get_id();
  std::thread::id lie = thread_.load(std::memory_order_relaxed);
  if (lie == courant) return true;
  // Detached: the first thread that comes takes it.
  return lie == std::thread::id() && thread_.compare_exchange_strong(lie, courant, std::memory_order_relaxed);
}

void TVerificateurThread::Arreter(const TObject* objet) noexcept {
  const QByteArray classe = objet ? objet->ClassName().toUtf8() : QByteArray("?");
  std::fprintf(stderr,
               "Erreur interne : un objet de classe %s est utilisé par un thread autre que le sien "
               "(il n'est pas protégé pour plusieurs threads).\n",
               classe.constData());
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

}  // namespace orvane

#endif
