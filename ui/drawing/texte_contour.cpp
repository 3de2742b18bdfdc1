/*
 * Turns the text into a vector path, so that its edge can be stroked at a chosen width and its
 * inside filled on top.
 */
#include "ui/drawing/texte_contour.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace orvane {

void DessinerTexteContour(TCanvas canvas, int32_t x, int32_t y, const QString& texte, TColor couleurTexte,
                          TColor couleurContour, int32_t epaisseur) {
  if (texte.isEmpty()) return;
  if (!canvas.HandleAllocated()) {
    canvas.TextOut(x, y, texte);
    return;
  }
  QPainter& peintre = canvas.Peintre();
  const QFont police = canvas.Font();
  QPainterPath chemin;
  // addText expects the baseline while y is the top of the line, hence the ascent, measured for
  // the device being painted.
  chemin.addText(x, y + QFontMetrics(police, peintre.device()).ascent(), police, texte);
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing, true);
  // The pen is centred on the glyph's edge: twice epaisseur leaves epaisseur outside, and the fill
  // drawn afterwards covers the inner half.
  if (epaisseur > 0 && couleurContour != clNone)
    peintre.strokePath(chemin,
                       QPen(CouleurQt(couleurContour), 2.0 * epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  peintre.fillPath(chemin, CouleurQt(couleurTexte));
  peintre.restore();
}

}  // namespace orvane
