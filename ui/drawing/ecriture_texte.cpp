/*
 * Writes text by DrawText flags and measures the ink a text leaves. EcrireTexteFormate adjusts the
 * flags first, lets CentrerRectTexteVerticalement move its copy of the rectangle, then draws
 * there. MesurerContourTexte stands apart and works on the glyph outlines.
 */
#include "ui/drawing/ecriture_texte.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvane {

void EcrireTexteFormate(TCanvas canvas, const QRect& rectangle, const QString& texte, uint32_t drapeaux) {
  if (texte.isEmpty()) return;
  if (canvas.EcrireSansContexte(rectangle.left(), rectangle.top(), texte)) return;
  QRect r = rectangle;
  // In a width of 100, a text of 97 stays centred (101 > 101 fails) and one of 98 does not fit.
  if ((drapeaux & DT_CENTER) != 0 && canvas.TextWidth(texte) + 4 > r.width() + 1) {
    if ((drapeaux & DT_WORDBREAK) == 0) drapeaux &= ~DT_CENTER;
    r.adjust(3, 0, -3, 0);
  }
  if ((drapeaux & DT_WORDBREAK) == 0) drapeaux |= DT_SINGLELINE;
  drapeaux |= DT_NOPREFIX;
  // DT_SINGLELINE must be settled by now, since it decides how the height is measured.
  if ((drapeaux & DT_VCENTER) != 0) CentrerRectTexteVerticalement(canvas, r, texte, drapeaux, 0);
  canvas.TextRect(r, texte, drapeaux & ~DT_CALCRECT);
}

void CentrerRectTexteVerticalement(TCanvas canvas, QRect& rectangle, const QString& texte, uint32_t drapeaux,
                                   int32_t marge) {
  QRect mesure = rectangle;
  // One line is the font's line high whatever its text: nothing to lay out.
  const int32_t n = (drapeaux & DT_SINGLELINE) != 0 && !texte.isEmpty()
                        ? MesuresPolice(canvas.Peintre().font()).Hauteur
                        : canvas.DrawText(mesure, texte, drapeaux | DT_CALCRECT);
  const int32_t hauteur = rectangle.height();
  if (n - 2 * marge <= hauteur) {
    // With margin 0, a height of 20 and a text of 16, the top moves down by 2.
    rectangle = QRect(rectangle.left(), rectangle.top() + (hauteur - n) / 2, rectangle.width(), n);
    return;
  }
  if (canvas.TailleM().height() > hauteur) return;
  const int32_t ligne = std::max(canvas.TextHeight(texte), 1);
  int32_t h = hauteur - 2 * marge;
  // Height 50, margin 2 and lines of 16 leave 46, cut to 32: two whole lines.
  h -= h % ligne;
  rectangle = QRect(rectangle.left(), rectangle.top() + marge, rectangle.width(), std::max(h, 0));
}

bool MesurerContourTexte(TCanvas canvas, const QString& texte, QSize& taille, QPoint& origine) {
  taille = QSize(0, 0);
  origine = QPoint(0, 0);
  const QFont police = canvas.Font();
  QPainterPath chemin;
  chemin.addText(0, QFontMetrics(police).ascent(), police, texte);
  // A text of spaces has no outline and falls through to TextExtent.
  if (chemin.elementCount() > 0) {
    const QRect encre = chemin.boundingRect().toAlignedRect();
    if (encre.height() > 0) {
      taille = encre.size();
      origine = encre.topLeft();
      return true;
    }
  }
  taille = canvas.TextExtent(texte);
  return false;
}

}  // namespace orvane
