/*
 * Crochet, the hook given to the resource texts, calls the function held in g_traduction, which
 * can therefore change without the hook being reinstalled; Appliquer and Retirer swap the hook in
 * and out.
 */
#include "foundation/services_application/hooks_traduction.h"

#include <atomic>

namespace orvane {

namespace {

std::atomic<THooksTraduction::FonctionTraduction> g_traduction{nullptr};
// The hook in place before Appliquer, put back by Retirer.
std::atomic<CrochetTextesRessources> g_precedent{nullptr};

QString Crochet(const TexteRessource& texte) {
  if (THooksTraduction::FonctionTraduction traduction = g_traduction.load(std::memory_order_acquire))
    return traduction(texte);
  // No translation function is set: the null text means no translation.
  return QString();
}

}  // namespace

void THooksTraduction::Appliquer() {
  const CrochetTextesRessources precedent = InstallerCrochetTextesRessources(&Crochet);
  // A second Appliquer gets Crochet itself back; storing it would make Retirer reinstall our own
  // hook.
  if (precedent != &Crochet) g_precedent.store(precedent, std::memory_order_release);
}

void THooksTraduction::Retirer() {
  const CrochetTextesRessources precedent = g_precedent.exchange(nullptr, std::memory_order_acq_rel);
  const CrochetTextesRessources installe = InstallerCrochetTextesRessources(precedent);
  // A hook put in place of ours later stays.
  if (installe != &Crochet) InstallerCrochetTextesRessources(installe);
}

THooksTraduction::FonctionTraduction THooksTraduction::InstallerTraduction(FonctionTraduction traduction) {
  return g_traduction.exchange(traduction, std::memory_order_acq_rel);
}

}  // namespace orvane
