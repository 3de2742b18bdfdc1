/*
 * Keeps one process-wide hook in an atomic pointer and asks it for each text as it is loaded,
 * falling back on the French default.
 */
#include "foundation/base/textes_ressources.h"

#include <atomic>

namespace orvane {

namespace {
std::atomic<CrochetTextesRessources> g_crochet{nullptr};
}

QString TexteRessource::Charger() const {
  if (CrochetTextesRessources crochet = g_crochet.load(std::memory_order_acquire)) {
    QString traduit = crochet(*this);
    // An empty but non-null string counts as a translation.
    if (!traduit.isNull()) return traduit;
  }
  return Francais();
}

CrochetTextesRessources InstallerCrochetTextesRessources(CrochetTextesRessources crochet) {
  return g_crochet.exchange(crochet, std::memory_order_acq_rel);
}

}  // namespace orvane
