/*
 * Starts the process's socket library on first request and stops it at finalisation. Initialiser,
 * Finaliser and Demarre share one flag under one mutex, held during the start itself, so that
 * concurrent first callers wait for its outcome.
 */
#include "foundation/network/initialisation_winsock.h"

#include "platform/reseau/sockets.h"

#include <mutex>

namespace orvane {

namespace {

// The highest version of the library that the system offers.
constexpr uint16_t kVersionWinsockDemandee = 0xFFFF;

// A local static is built at first use, so the lock also works for callers that run during static
// initialisation.
std::mutex& VerrouDemarrage() {
  static std::mutex verrou;
  return verrou;
}

bool gDemarre = false;

}  // namespace

void TSingletonInitialisationWinsock::Initialiser() {
  std::lock_guard<std::mutex> garde(VerrouDemarrage());
  if (gDemarre) return;
  const int code = plateforme::DemarrerSockets(kVersionWinsockDemandee);
  // Raised before the flag is set, so a later call tries again.
  if (code != 0) throw ExceptionErreurSysteme(SErreurChargementWinsock, code, u"");
  gDemarre = true;
  Recenser<TSingletonInitialisationWinsock>(cfFinalisationPrecoce);
}

void TSingletonInitialisationWinsock::Finaliser() {
  std::lock_guard<std::mutex> garde(VerrouDemarrage());
  if (!gDemarre) return;
  // Cleared first: even after a failed stop, the library counts as stopped.
  gDemarre = false;
  if (!plateforme::ArreterSockets()) throw ExceptionDerniereErreurWinsock(SErreurDechargementWinsock, u"");
}

bool TSingletonInitialisationWinsock::Demarre() {
  std::lock_guard<std::mutex> garde(VerrouDemarrage());
  return gDemarre;
}

void DemarrerWinsock() { TSingletonInitialisationWinsock::Initialiser(); }

QString TexteDerniereErreurWinsock(const MotifErreurSysteme& motif, QStringView complement) {
  return TexteDerniereErreurSysteme(motif, complement);
}

Exception ExceptionDerniereErreurWinsock(const MotifErreurSysteme& motif, QStringView complement) {
  return ExceptionDerniereErreurSysteme(motif, complement);
}

}  // namespace orvane
