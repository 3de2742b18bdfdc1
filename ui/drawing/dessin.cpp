#include "ui/drawing/dessin.h"

#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/image_png.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvane {

namespace {

int32_t Decalage(int32_t libre, int32_t alignement) {
  if (libre <= 0) return 0;
  switch (alignement) {
    case kAlignementDroite:
      return libre;
    case kAlignementCentre:
      return libre / 2;
    default:
      return 0;
  }
}

}  // namespace

QRect RectangleImageDansRectangle(const QSize& image, const QRect& rectangle, int32_t horizontal, int32_t vertical) {
  if (image.isEmpty() || rectangle.isEmpty()) return QRect(rectangle.topLeft(), QSize(0, 0));
  QSize taille = image;
  if (taille.width() > rectangle.width() || taille.height() > rectangle.height())
    taille = image.scaled(rectangle.size(), Qt::KeepAspectRatio);
  return QRect(rectangle.left() + Decalage(rectangle.width() - taille.width(), horizontal),
               rectangle.top() + Decalage(rectangle.height() - taille.height(), vertical), taille.width(),
               taille.height());
}

void DessinerImageDansRectangle(QPainter& peintre, const TGraphic& image, const QRect& rectangle, int32_t horizontal,
                                int32_t vertical) {
  if (image.Vide()) return;
  const QRect cible = RectangleImageDansRectangle(image.Image().size(), rectangle, horizontal, vertical);
  if (cible.isEmpty()) return;
  peintre.save();
  peintre.setRenderHint(QPainter::SmoothPixmapTransform);
  peintre.drawImage(cible, image.Image());
  peintre.restore();
}

QRect RectangleTexteCentreVerticalement(const QSize& texte, const QRect& rectangle, int32_t alignement) {
  const int32_t gauche = texte.width() > rectangle.width()
                             ? rectangle.left()
                             : rectangle.left() + Decalage(rectangle.width() - texte.width(), alignement);
  const int32_t haut = rectangle.top() + (rectangle.height() - texte.height()) / 2;
  return QRect(gauche, haut, texte.width(), texte.height());
}

void DessinerTexteCentreVerticalement(QPainter& peintre, const QRect& rectangle, const QString& texte,
                                      int32_t alignement) {
  const QFontMetrics mesure(peintre.font());
  const QRect cible =
      RectangleTexteCentreVerticalement(QSize(mesure.horizontalAdvance(texte), mesure.height()), rectangle, alignement);
  peintre.save();
  peintre.setClipRect(rectangle, Qt::IntersectClip);
  peintre.drawText(cible, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
  peintre.restore();
}

void RemplirRectDemiArrondi(QPainter& peintre, const QRect& rectangle, int32_t cote, int32_t diametre, int32_t alpha) {
  if (rectangle.isEmpty()) return;
  const QRectF r(rectangle);
  const qreal rayon = std::min<qreal>({MettreAEchelle(diametre) / 2.0, r.width() / 2, r.height() / 2});
  QPainterPath arrondi;
  arrondi.addRoundedRect(r, rayon, rayon);
  // The half away from the rounded side stays square.
  QRectF carre = r;
  switch (cote) {
    case kCoteHaut:
      carre.setTop(r.center().y());
      break;
    case kCoteDroit:
      carre.setRight(r.center().x());
      break;
    case kCoteBas:
      carre.setBottom(r.center().y());
      break;
    default:
      carre.setLeft(r.center().x());
      break;
  }
  QPainterPath forme;
  forme.addRect(carre);
  forme = forme.united(arrondi);
  QColor couleur = peintre.brush().color();
  if (alpha != 0) couleur.setAlpha(std::clamp(alpha, 0, 255));
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.fillPath(forme, couleur);
  peintre.restore();
}

}  // namespace orvane
