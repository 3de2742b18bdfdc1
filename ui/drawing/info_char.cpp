#include "ui/drawing/info_char.h"

#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvane {

TypeInfoChar TypeInfoChar::CreateFull(uint32_t code, uint32_t superposition, int32_t alignementSuperposition,
                                      TColor couleurSuperposition, int32_t etat) {
  TypeInfoChar info;
  info.Code = code;
  info.Superposition = superposition;
  info.AlignementSuperposition = alignementSuperposition;
  info.CouleurSuperposition = couleurSuperposition;
  info.Etat = etat;
  return info;
}

TypeInfoChar TypeInfoChar::CreateBasic(uint32_t code, TColor couleur, int32_t etat, double ratio) {
  TypeInfoChar info;
  info.Code = code;
  info.Couleur = couleur;
  info.Etat = etat;
  info.Ratio = ratio > 0 ? ratio : 1.0;
  return info;
}

namespace {

QString Caractere(uint32_t code) { return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1); }

}  // namespace

void DessinerInfoChar(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info, int32_t alignement) {
  QPainter& peintre = canvas.Peintre();
  if (!info.Initialized() || rectangle.isEmpty()) return;
  const QPen ancien = peintre.pen();
  const int32_t cote =
      std::max(1, static_cast<int32_t>(std::lround(std::min(rectangle.width(), rectangle.height()) * info.Ratio)));
  const QRect zone = RectAligne(cote, cote, rectangle, alignement, kAlignementCentre);
  if (info.Etat == 1)
    peintre.setPen(CouleurQt(CouleurTexte(false)));
  else if (info.Couleur != clNone)
    peintre.setPen(CouleurQt(info.Couleur));
  DessinerGlyphe(peintre, zone, Caractere(info.Code), kAlignementCentre, kAlignementCentre);
  if (info.Superposition != 0) {
    const int32_t petit = std::max(1, cote / 2);
    const QRect coin = RectAligne(petit, petit, zone, kAlignementDroite, info.AlignementSuperposition);
    if (info.CouleurSuperposition != clNone) peintre.setPen(CouleurQt(info.CouleurSuperposition));
    DessinerGlyphe(peintre, coin, Caractere(info.Superposition), kAlignementCentre, kAlignementCentre);
  }
  peintre.setPen(ancien);
}

QImage CreerBitmapInfoChar(const TypeInfoChar& info, const QSize& taille, TColor fond) {
  QImage image(taille, QImage::Format_ARGB32_Premultiplied);
  image.fill(fond == clNone ? QColor(Qt::transparent) : CouleurQt(fond));
  QPainter peintre(&image);
  peintre.setPen(CouleurQt(CouleurTexte(true)));
  DessinerInfoChar(peintre, image.rect(), info, kAlignementCentre);
  return image;
}

TOvOrvaFontImage::TOvOrvaFontImage(QWidget* parent) : QWidget(parent) { resize(FTaille, FTaille); }

void TOvOrvaFontImage::SetInfoChar(const TypeInfoChar& info) {
  FInfo = info;
  update();
}

void TOvOrvaFontImage::SetTailleGlyphe(int32_t taille) {
  FTaille = taille;
  updateGeometry();
  update();
}

void TOvOrvaFontImage::paintEvent(QPaintEvent* /*evenement*/) {
  QPainter peintre(this);
  peintre.setPen(palette().color(QPalette::WindowText));
  const int32_t cote = std::min({FTaille, width(), height()});
  DessinerInfoChar(peintre, RectAligne(cote, cote, rect(), kAlignementCentre, kAlignementCentre), FInfo,
                   kAlignementCentre);
}

}  // namespace orvane
