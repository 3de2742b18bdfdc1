// Texts written by DrawText flags, for the owner-drawn lists and grids that
// pass them directly, and the ink of a text, for centring glyphs exactly.
// Every writer first hands the text to TextOut on a canvas without device
// context (a capturing canvas) and stops there.
//
//   EcrireTexteFormate(canvas, cellule, texte, DT_CENTER | DT_VCENTER);   // one line, centred both ways
//   canvas.EcrireTexteDansRect(cellule, texte, DT_LEFT | DT_VCENTER, 4);   // filled, inset by 4
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace orvane {

// Writes the text in the rectangle without background: a centred text
// wider than the rectangle narrows it by 3 pixels on each side (and, on one
// line, is written from the left); without DT_WORDBREAK on one line;
// never with prefixes; DT_VCENTER centres it by CentrerRectTexteVerticalement.
// Nothing for an empty text.
void EcrireTexteFormate(TCanvas canvas, const QRect& rectangle, const QString& texte, uint32_t drapeaux);
// Centres the rectangle on the text's height as the flags measure it; a
// text taller than the rectangle (less twice the margin) keeps the whole
// lines that fit inside the margins, unless one "M" does not fit, when the
// rectangle stays.
void CentrerRectTexteVerticalement(TCanvas canvas, QRect& rectangle, const QString& texte, uint32_t drapeaux,
                                   int32_t marge);
// The ink of the text written at (0, 0) in the canvas's font: its size and
// its offset from the text's origin. False, with the TextExtent size and
// origin (0, 0), for a text without ink.
bool MesurerContourTexte(TCanvas canvas, const QString& texte, QSize& taille, QPoint& origine);

}  // namespace orvane
