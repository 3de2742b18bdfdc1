#include "foundation/base/locale_courante.h"

#include <QtGlobal>

#include <atomic>

namespace orvane {

namespace {

std::atomic<uint64_t> g_generation{0};

}  // namespace

void DefinirLocaleCourante(const QLocale& locale) {
  QLocale::setDefault(locale);
  // After the change: whoever sees the new count builds with the new locale.
  g_generation.fetch_add(1, std::memory_order_release);
}

uint64_t GenerationLocaleCourante() { return g_generation.load(std::memory_order_acquire); }

void VerifierLocaleSuivieEnDebogage(const QLocale& vue) {
  if (QLocale() != vue)
    qFatal("The default locale was set without DefinirLocaleCourante: caches built for a locale miss the change");
}

}  // namespace orvane
