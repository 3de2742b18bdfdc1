/*
 * Reads a 96-DPI metric from the active theme and scales it on each call.
 */
#include "ui/drawing/skin/metriques_systeme.h"

namespace orvane {

int32_t MetriqueSysteme(TypeMetriqueSysteme metrique, int32_t dpi) {
  return MettreAEchelleDPI(ThemeActif().Metrique(metrique), dpi);
}

int32_t HauteurCocheMenu() { return MetriqueSysteme(SM_CYMENUCHECK, DPICourant()); }

}  // namespace orvane
