// Outlined text: a caption that stays readable on any background (the
// viewer's zoom indicator), its glyphs filled in one colour and outlined in
// another.
//
//   DessinerTexteContour(canvas, x, y, u"150 %"_qs, clWhite, clBlack, 2);
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The outline of the text's glyphs at (x, y) (the top left of its line, as
// TextOut) drawn that many pixels wide on each side in the outline colour,
// then the glyphs filled in the text colour, anti-aliased, in the canvas's
// font; no outline for a width under 1 or clNone. Without device context the
// text alone goes to TextOut. The canvas is given back as it was.
void DessinerTexteContour(TCanvas canvas, int32_t x, int32_t y, const QString& texte, TColor couleurTexte,
                          TColor couleurContour, int32_t epaisseur);

}  // namespace orvane
