// The print debug marks: dash-dot outlines and labels that the printing
// engine draws around the zones of a page (header, footer, page number)
// when the report asks for its debug trace.
//
//   TTraceDebug::TraceZone(canvas, zonePied, clRed, u"Pied"_qs);
//
// Each routine leaves the canvas's pen, brush and font as it found them.
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace orvane {

class TTraceDebug {
 public:
  // The rectangle outlined with a dash-dot pen in the colour (its inside
  // untouched), then labelled with TraceTexte when a text is given.
  static void TraceZone(TCanvas canvas, const QRect& rectangle, TColor couleur, const QString& texte);
  // The text in the colour, fitted into the rectangle from 60 points down to
  // 5 pixels, centred, cut with ".".
  static void TraceTexte(TCanvas canvas, const QRect& rectangle, TColor couleur, const QString& texte);
};

// The rectangle of those coordinates (right and bottom exclusive) outlined
// as TraceZone does, without label.
void TracerCadreDebug(TCanvas canvas, int32_t gauche, int32_t haut, int32_t droite, int32_t bas, TColor couleur);

}  // namespace orvane
