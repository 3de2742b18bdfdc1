// The system metrics that the toolkit's geometry computes with: the usual
// Windows values at 96 DPI (from the active theme's description, so that
// they do not depend on the desktop), scaled to a resolution. The style
// answers Qt's own metrics from them (scroll-bar extent, indicator size);
// the others are read here. The double-click time stays Qt's (QStyleHints).
//
//   const int32_t largeur = MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(this));
//
// Main thread only.
#pragma once

#include "application/skin/description_theme.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <cstdint>

namespace orvane {

// The metric of the active theme scaled from 96 DPI to dpi.
int32_t MetriqueSysteme(TypeMetriqueSysteme metrique, int32_t dpi = DPICourant());
// The height of a menu check mark at the main window's resolution.
int32_t HauteurCocheMenu();

}  // namespace orvane
