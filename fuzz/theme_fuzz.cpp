// The theme description reader: any bytes give a description or
// EChargementTheme, nothing else.
#include "application/skin/description_theme.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QByteArray texte(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  try {
    const orvane::TDescriptionTheme theme = orvane::LireDescriptionTheme(texte, QStringLiteral("fuzz"));
    for (int32_t m = 0; m < orvane::kNombreMetriquesSysteme; ++m)
      if (theme.Metriques[static_cast<size_t>(m)] < 0 || theme.Metriques[static_cast<size_t>(m)] > 256)
        __builtin_trap();
  } catch (const orvane::EChargementTheme&) {
  }
  return 0;
}
