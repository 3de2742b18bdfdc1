/*
 * Holds the process-wide comparison interceptor in one atomic pointer, not owned here; the release
 * store pairs with the acquire load, so a thread that sees the pointer sees the object built.
 */
#include "foundation/base/intercepteur_compare_string.h"

#include <atomic>
#include <limits>

namespace orvane {

namespace {

std::atomic<IIntercepteurCompareString*> g_intercepteur{nullptr};

}  // namespace

IIntercepteurCompareString* IntercepteurCompareString() { return g_intercepteur.load(std::memory_order_acquire); }

void FixerIntercepteurCompareString(IIntercepteurCompareString* intercepteur) {
  g_intercepteur.store(intercepteur, std::memory_order_release);
}

bool ComparaisonInterceptee(QStringView a, QStringView b, uint32_t flags, int32_t& r) {
  IIntercepteurCompareString* intercepteur = IntercepteurCompareString();
  constexpr qsizetype kMax = std::numeric_limits<int32_t>::max();
  // Lengths are passed as int32_t, where a negative one would mean zero-terminated text.
  if (!intercepteur || a.size() > kMax || b.size() > kMax) return false;
  const int32_t resultat = intercepteur->CompareStringLcid(
      kLocaleUtilisateur, flags, a.utf16(), static_cast<int32_t>(a.size()), b.utf16(), static_cast<int32_t>(b.size()));
  if (resultat < kCstrInferieur || resultat > kCstrSuperieur) return false;
  // 1, 2, 3 become -1, 0, 1.
  r = resultat - kCstrEgal;
  return true;
}

}  // namespace orvane
