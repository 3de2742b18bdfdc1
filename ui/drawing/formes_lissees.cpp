/*
 * Paints smoothed shapes, from bare outlines to whole controls, through the QPainter behind a
 * TCanvas. Helpers turn the canvas's pen and brush into Qt ones and build paths; the polygon,
 * ellipse, rectangle and pill painters draw with them, and the check box, radio button, pill
 * button and shape with text set the canvas up and call those. The shared state is the canvas's
 * own pen, brush and font, so what is set before a call decides what it draws. A clear pen or
 * brush makes the painters that use it skip that part.
 */
#include "ui/drawing/formes_lissees.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/ecriture_texte.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvane {

namespace {

constexpr TColor CFormesLissees(uint32_t rrggbb) { return CouleurRGB(rrggbb); }

// The nearest whole number, halves to the even one.
int32_t Arrondi(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// The painter smoothed for the call, given back afterwards; "pixel offset
// none" moves the outlines by half a pixel.
class TGraphics {
 public:
  // The save comes first, so the one restore in the destructor undoes the hint, the shift and any
  // pen or brush set later. With the shift, a one-pixel line at x = 3 is centred on 3.5 and fills
  // column 3 instead of half of columns 2 and 3.
  explicit TGraphics(TCanvas canvas, bool sansDecalage = false) : FPeintre(canvas.Peintre()) {
    FPeintre.save();
    FPeintre.setRenderHint(QPainter::Antialiasing, true);
    if (sansDecalage) FPeintre.translate(0.5, 0.5);
  }
  ~TGraphics() { FPeintre.restore(); }
  TGraphics(const TGraphics&) = delete;
  TGraphics& operator=(const TGraphics&) = delete;
  QPainter& Peintre() { return FPeintre; }

 private:
  QPainter& FPeintre;
};

// The 8 x 8 ordered threshold that draws the percentage hatches.
constexpr std::array<uint8_t, 64> kSeuils = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                             12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                             3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                             15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
constexpr std::array<int32_t, 12> kPourcentages = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};

// Whether the hatch of that style covers the pixel (x, y) of its 8 x 8 cell.
bool PointHachure(int32_t style, int32_t x, int32_t y) {
  // Adding 8 keeps the sum from going negative, where % would give a negative rest: x = 1, y = 3
  // gives 6, not -2. Pixels with the same value lie on one falling diagonal; x + y does the same
  // for the rising ones.
  const int32_t descendante = (x - y + 8) % 8;
  const int32_t montante = (x + y) % 8;
  switch (style) {
    case 0: return y == 0;
    case 1: return x == 0;
    case 2: return descendante == 0;
    case 3: return montante == 7;
    case 4: return x == 0 || y == 0;
    case 5: return descendante == 0 || montante == 7;
    case 18: return descendante % 4 == 0;
    case 19: return montante % 4 == 3;
    case 20: return descendante % 4 <= 1;
    case 21: return montante % 4 >= 2;
    case 22: return descendante <= 2;
    case 23: return montante >= 5;
    default: break;
  }
  const int32_t pourcentage = style >= 6 && style <= 17 ? kPourcentages[static_cast<size_t>(style - 6)] : 50;
  // The percentage becomes a threshold out of 64, rounded down: 5 gives 3, 50 gives 32 and 90
  // gives 57. x and y must be 0 to 7, or the index leaves the table.
  return kSeuils[static_cast<size_t>(y * 8 + x)] < pourcentage * 64 / 100;
}

// The path of a pill in that rectangle: half circles of its height at both ends.
QPainterPath CheminPilule(const QRect& r) {
  const qreal d = r.height();
  const qreal droite = r.left() + r.width();
  QPainterPath chemin;
  chemin.arcMoveTo(QRectF(r.left(), r.top(), d, d), 90);
  chemin.arcTo(QRectF(r.left(), r.top(), d, d), 90, 180);
  // Angles run counter-clockwise from three o'clock: the left arc goes from the top round to the
  // bottom, this one from the bottom back to the top. arcTo adds the bottom edge by joining the
  // two, closeSubpath the top one.
  chemin.arcTo(QRectF(droite - d, r.top(), d, d), -90, 180);
  chemin.closeSubpath();
  return chemin;
}

// The path of a rounded rectangle whose corners have that diameter; the
// right and bottom arcs at right - d - 1 and bottom - d - 1.
QPainterPath CheminRectArrondi(const QRect& r, int32_t d) {
  const qreal gauche = r.left();
  const qreal haut = r.top();
  const qreal droite = r.left() + r.width();
  const qreal bas = r.top() + r.height();
  QPainterPath chemin;
  if (d <= 0) {
    chemin.addRect(QRectF(gauche, haut, droite - gauche, bas - haut));
    return chemin;
  }
  chemin.arcMoveTo(QRectF(gauche, haut, d, d), 180);
  chemin.arcTo(QRectF(gauche, haut, d, d), 180, -90);
  // Negative sweeps turn clockwise, and arcTo adds the straight side before each corner. For left
  // 0, width 100 and d = 10 this arc's box runs from 89 to 99, so the outline ends at 99, not 100.
  chemin.arcTo(QRectF(droite - d - 1, haut, d, d), 90, -90);
  chemin.arcTo(QRectF(droite - d - 1, bas - d - 1, d, d), 0, -90);
  chemin.arcTo(QRectF(gauche, bas - d - 1, d, d), -90, -90);
  chemin.closeSubpath();
  return chemin;
}

QPolygonF Polygone(std::span<const QPoint> points) {
  QPolygonF polygone;
  polygone.reserve(static_cast<qsizetype>(points.size()));
  for (const QPoint& p : points) polygone.append(QPointF(p));
  return polygone;
}

}  // namespace

QColor CouleurGDIPlus(const QColor& couleur, int32_t alpha) {
  QColor resultat = couleur;
  // Negative values also mean opaque and larger ones are cut to 255, so a fully transparent colour
  // can't be asked for; the painters leave that to a clear brush style.
  resultat.setAlpha(alpha <= 0 ? 255 : std::min(alpha, 255));
  return resultat;
}

QBrush PinceauGDIPlus(TCanvas canvas, int32_t alpha, int32_t hachure) {
  const QColor fond = CouleurGDIPlus(canvas.BrushColor(), alpha);
  if (hachure == kHachurePleine) return QBrush(fond);
  QImage motif(8, 8, QImage::Format_ARGB32_Premultiplied);
  // The hatch lines pass alpha 0 and stay opaque; the requested alpha applies to the gaps between
  // them. setPixel stores raw values in a premultiplied image, hence qPremultiply for the
  // background, which an opaque line colour doesn't need.
  const QRgb trait = CouleurGDIPlus(canvas.PenColor(), 0).rgba();
  const QRgb arriere = qPremultiply(fond.rgba());
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) motif.setPixel(x, y, PointHachure(hachure, x, y) ? trait : arriere);
  return QBrush(motif);
}

QPen CrayonGDIPlus(TCanvas canvas) {
  // No entry is an invisible pen, so a caller must test psClear itself before drawing with the
  // result. A style past the table's end becomes solid.
  static constexpr Qt::PenStyle kTraits[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine,
                                             Qt::SolidLine,   Qt::SolidLine,      Qt::SolidLine};
  QPen crayon(CouleurGDIPlus(canvas.PenColor(), 0), canvas.PenWidth());
  const TPenStyle style = canvas.PenStyle();
  crayon.setStyle(style < std::size(kTraits) ? kTraits[style] : Qt::SolidLine);
  crayon.setCapStyle(Qt::FlatCap);
  crayon.setJoinStyle(Qt::MiterJoin);
  return crayon;
}

QRect RectAjusteCrayon(const QRect& rectangle, int32_t largeurCrayon) {
  // Widths 1 and 2 give 1, width 3 gives 2, which turns 10 x 10 into 6 x 6. A rectangle no larger
  // than twice this margin comes out empty or inverted.
  const int32_t a = largeurCrayon / 2 + largeurCrayon % 2;
  return rectangle.adjusted(a, a, -a, -a);
}

void DessinerPolyligneGDIPlus(TCanvas canvas, std::span<const QPoint> points) {
  if (canvas.PenStyle() == psClear || points.size() < 2) return;
  TGraphics graphics(canvas);
  graphics.Peintre().setPen(CrayonGDIPlus(canvas));
  graphics.Peintre().drawPolyline(Polygone(points));
}

void RemplirPolygoneGDIPlus(TCanvas canvas, std::span<const QPoint> points, int32_t alpha, int32_t hachure) {
  if (canvas.BrushStyle() == bsClear || points.size() < 3) return;
  const QBrush pinceau = PinceauGDIPlus(canvas, alpha, hachure);
  TGraphics graphics(canvas);
  QPainterPath chemin;
  // Odd-even filling leaves empty a zone that the outline surrounds twice. fillPath closes the
  // figure itself, so the points needn't repeat the first one.
  chemin.setFillRule(Qt::OddEvenFill);
  chemin.addPolygon(Polygone(points));
  graphics.Peintre().fillPath(chemin, pinceau);
}

void RemplirEllipseGDIPlus(TCanvas canvas, const QRect& rectangle, int32_t alpha, int32_t hachure) {
  if (canvas.BrushStyle() == bsClear || rectangle.isEmpty()) return;
  const QBrush pinceau = PinceauGDIPlus(canvas, alpha, hachure);
  TGraphics graphics(canvas);
  QPainterPath chemin;
  chemin.addEllipse(QRectF(rectangle));
  graphics.Peintre().fillPath(chemin, pinceau);
}

void DessinerEllipseGDIPlus(TCanvas canvas, const QRect& rectangle) {
  if (canvas.PenStyle() == psClear) return;
  const QRect r = RectAjusteCrayon(rectangle, canvas.PenWidth());
  if (r.isEmpty()) return;
  TGraphics graphics(canvas);
  graphics.Peintre().setPen(CrayonGDIPlus(canvas));
  graphics.Peintre().setBrush(Qt::NoBrush);
  graphics.Peintre().drawEllipse(QRectF(r));
}

void DessinerLigneGDIPlus(TCanvas canvas, const QPoint& debut, const QPoint& fin) {
  if (canvas.PenStyle() == psClear) return;
  TGraphics graphics(canvas, true);
  graphics.Peintre().setPen(CrayonGDIPlus(canvas));
  graphics.Peintre().drawLine(debut, fin);
}

void DessinerRectangleGDIPlus(TCanvas canvas, const QRect& rectangle, int32_t alpha, int32_t hachure) {
  if (rectangle.isEmpty()) return;
  if (canvas.BrushStyle() != bsClear) {
    const QBrush pinceau = PinceauGDIPlus(canvas, alpha, hachure);
    TGraphics graphics(canvas);
    graphics.Peintre().fillRect(rectangle, pinceau);
  }
  if (canvas.PenStyle() == psClear) return;
  // For a 10 x 10 rectangle at 0 and a pen of 1, r is 8 x 8 at 1; the half-pixel shift centres the
  // outline on 1.5 and 9.5, covering columns 1 and 9 exactly. The fill needs no shift, as its
  // edges fall between pixels.
  const QRect r = RectAjusteCrayon(rectangle, canvas.PenWidth());
  TGraphics graphics(canvas, true);
  graphics.Peintre().setPen(CrayonGDIPlus(canvas));
  graphics.Peintre().setBrush(Qt::NoBrush);
  graphics.Peintre().drawRect(QRectF(r.left(), r.top(), r.width(), r.height()));
}

void TCanvas::DessinerPilule(const QRect& rectangle, int32_t alpha) {
  QRect r = rectangle;
  // A visible pen costs its full width here and half of it again below: with a pen of 2, 40 x 20
  // shrinks to 34 x 14. With a clear pen just the half is taken, giving 38 x 18.
  // DessinerBoutonPilule relies on this difference to lay its outline inside a fill drawn earlier.
  if (PenStyle() != psClear) r = r.adjusted(PenWidth(), PenWidth(), -PenWidth(), -PenWidth());
  r = RectAjusteCrayon(r, PenWidth());
  if (r.width() <= 0 || r.height() <= 0) return;
  const QPainterPath chemin = CheminPilule(r);
  const QBrush pinceau = PinceauGDIPlus(*this, alpha, kHachurePleine);
  const QPen crayon = CrayonGDIPlus(*this);
  const bool remplir = BrushStyle() != bsClear;
  const bool contour = PenStyle() != psClear;
  TGraphics graphics(*this);
  if (remplir) graphics.Peintre().fillPath(chemin, pinceau);
  if (contour) graphics.Peintre().strokePath(chemin, crayon);
}

void DessinerRectArrondi(TCanvas canvas, const QRect& rectangle, int32_t alpha, int32_t rayon) {
  if (rectangle.isEmpty()) return;
  // The scaled value serves as the corners' diameter, not their radius: 10 gives a curve of radius
  // 5 at 96 DPI.
  const int32_t d = MettreAEchelle(rayon);
  TGraphics graphics(canvas);
  QPainter& peintre = graphics.Peintre();
  if (canvas.BrushStyle() != bsClear)
    peintre.fillPath(CheminRectArrondi(rectangle, d), PinceauGDIPlus(canvas, alpha, kHachurePleine));
  if (canvas.PenStyle() == psClear) return;
  QPen crayon = CrayonGDIPlus(canvas);
  // A wide outline is built from one-pixel ones, each a pixel further in, so it grows inwards.
  // With a pen of 3, 20 x 10 gets outlines for 20 x 10, 18 x 8 and 16 x 6, with the same corner
  // diameter; the loop stops once nothing is left inside.
  crayon.setWidth(1);
  QRect r = rectangle;
  peintre.strokePath(CheminRectArrondi(r, d), crayon);
  for (int32_t i = 1; i < canvas.PenWidth(); ++i) {
    r.adjust(1, 0, -1, 0);
    r.adjust(0, 1, 0, -1);
    if (r.width() <= 0 || r.height() <= 0) break;
    peintre.strokePath(CheminRectArrondi(r, d), crayon);
  }
}

TCouleursCase CouleursCase(const TypeEtatDessinCase& etat, bool rond) {
  // A disabled control returns first, so pressed and hovered don't affect it. Otherwise pressed
  // wins over hovered, and rond matters just for the frame at rest. A mark colour is given even
  // when unchecked; the caller decides whether to draw a mark.
  if (!etat.Actif)
    return {CFormesLissees(0xC5C5C5), etat.Grise ? CFormesLissees(0xC5C5C5) : CFormesLissees(0x6B6E77),
            CFormesLissees(0xEDEDED)};
  TColor cadre = rond ? CFormesLissees(0x6B6E77) : CFormesLissees(0xB0B0B0);
  if (etat.Enfonce)
    cadre = CFormesLissees(0x000000);
  else if (etat.Survole)
    cadre = clHighlight;
  return {cadre, etat.Grise ? CFormesLissees(0x999999) : CFormesLissees(0x000000), CFormesLissees(0xFFFFFF)};
}

void DessinerCaseACocher(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat) {
  if (rectangle.isEmpty()) return;
  const TGardeEtatCanvas garde(canvas);
  const TCouleursCase couleurs = CouleursCase(etat, false);
  const int32_t cote = rectangle.height();
  const QRect boite(rectangle.left(), rectangle.top(), cote, cote);
  canvas.SetBrushColor(CouleurQt(couleurs.Fond));
  canvas.SetPenColor(CouleurQt(couleurs.Cadre));
  canvas.Rectangle(boite);
  // Both measures follow the side but stay at 2 or more: a side of 16 gives p = 2 and i = 3, a
  // side of 30 gives 3 and 6.
  const int32_t p = std::max(2, Arrondi(cote * 0.10));
  const int32_t i = std::max(2, Arrondi(cote * 0.19));
  // Grayed wins over checked, so a box in both states shows the hatch and no tick. The clear style
  // suppresses the outline, but the pen's colour, here the frame's, is still read for the hatch
  // lines. A side of 16 leaves 11 x 11 to hatch.
  if (etat.Grise) {
    canvas.SetPenStyle(psClear);
    DessinerRectangleGDIPlus(canvas, boite.adjusted(p, p, -p - 1, -p - 1), 0, kHachureDiagonaleMonteeFoncee);
  } else if (etat.Coche) {
    const int32_t droite = boite.left() + cote;
    const int32_t bas = boite.top() + cote;
    // A short stroke down, then a long one up to the right: with a side of 16 at (0, 0) the points
    // are (3, 8), (6, 12) and (13, 3).
    const std::array<QPoint, 3> coche = {QPoint(boite.left() + i, bas - cote / 2),
                                         QPoint(boite.left() + 2 * cote / 5, bas - i - 1),
                                         QPoint(droite - i, boite.top() + i)};
    canvas.SetPenColor(CouleurQt(couleurs.Marque));
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(p);
    DessinerPolyligneGDIPlus(canvas, coche);
  }
}

void DessinerBoutonRadio(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat) {
  if (rectangle.isEmpty()) return;
  const TGardeEtatCanvas garde(canvas);
  const TCouleursCase couleurs = CouleursCase(etat, true);
  const int32_t largeur = Arrondi(rectangle.width() * 0.10);
  canvas.SetPenColor(CouleurQt(couleurs.Cadre));
  canvas.SetPenStyle(psSolid);
  canvas.SetPenWidth(largeur);
  canvas.SetBrushColor(CouleurQt(couleurs.Fond));
  // The disc fills the whole rectangle and the ring goes over it, a little further in; in the
  // opposite order the disc would hide the ring.
  RemplirEllipseGDIPlus(canvas, rectangle, 0, kHachurePleine);
  DessinerEllipseGDIPlus(canvas, rectangle);
  if (!etat.Coche) return;
  // The dot is measured from the same pen-adjusted box as the ring: a width of 16 leaves 14 x 14
  // after the pen of 2, then 8 x 8 after 3 more pixels on each side.
  const int32_t retrait = std::max(2, Arrondi(rectangle.width() * 0.19));
  canvas.SetBrushColor(CouleurQt(couleurs.Marque));
  RemplirEllipseGDIPlus(canvas, RectAjusteCrayon(rectangle, largeur).adjusted(retrait, retrait, -retrait, -retrait), 0,
                        kHachurePleine);
}

void DessinerInterrupteur(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat,
                          int32_t largeurCrayon) {
  const TCouleursCase couleurs = CouleursCase(etat, true);
  const int32_t largeur = std::max(1, MettreAEchelle(largeurCrayon));
  const QRect r = RectAjusteCrayon(rectangle, largeur);
  if (r.width() <= 0 || r.height() <= 0) return;
  const int32_t d = r.height();
  TGraphics graphics(canvas);
  QPainter& peintre = graphics.Peintre();
  const QPainterPath chemin = CheminPilule(r);
  peintre.fillPath(chemin, CouleurQt(couleurs.Fond));
  QPen crayon(CouleurQt(couleurs.Cadre), largeur);
  peintre.strokePath(chemin, crayon);
  // The gap round the knob is the same above, below and on the outer side. For a 40 x 20 rectangle
  // and a pen of 1, r is 38 x 18 at (1, 1), k is 12 and the gap 3, so x is 4 when off and 24 when
  // checked.
  const int32_t k = 2 * d / 3;
  const int32_t x = (etat.Coche ? r.left() + r.width() - d : r.left()) + (d - k) / 2;
  QPainterPath bouton;
  bouton.addEllipse(QRectF(x, r.top() + (d - k) / 2, k, k));
  peintre.fillPath(bouton, CouleurQt(couleurs.Marque));
}

QRect DessinerEtiquetteFleche(TCanvas canvas, const QRect& ancre, int32_t largeurMax, const QString& texte,
                              int32_t cote, TColor fond, TColor cadre) {
  const QSize taille = canvas.TextExtent(texte);
  // The factor 1.2 leaves room above and below the text. An odd h makes r even, so the
  // whole-number division r / 2 loses nothing in the path below.
  const int32_t h = RendreImpair(static_cast<int32_t>(1.2 * taille.height()), true);
  const int32_t r = h - 1;
  int32_t w = 2 * h + taille.width() - 2;
  if (largeurMax > 0 && largeurMax < w) w = largeurMax;
  const QRect etiquette(cote == 0 ? ancre.left() : ancre.left() - w, ancre.top() - h / 2, w, h);
  const QRect a = RectAjusteCrayon(etiquette, 1);
  const qreal gauche = a.left();
  const qreal haut = a.top();
  const qreal droite = a.left() + a.width();
  const qreal bas = a.top() + a.height();
  QPainterPath chemin;
  // The path goes from the upper shoulder to the point and the lower shoulder, then round the
  // right end from bottom to top; closing it gives the top edge. The other side is the mirror
  // image, started from its arc.
  if (cote == 0) {
    chemin.moveTo(gauche + r / 2, haut - 1);
    chemin.lineTo(gauche, haut + r / 2);
    chemin.lineTo(gauche + r / 2, bas);
    chemin.arcTo(QRectF(droite - r, haut, r, r), -90, 180);
  } else {
    chemin.arcMoveTo(QRectF(gauche, haut, r, r), 90);
    chemin.arcTo(QRectF(gauche, haut, r, r), 90, 180);
    chemin.lineTo(droite - r / 2, bas);
    chemin.lineTo(droite, haut + r / 2);
    chemin.lineTo(droite - r / 2, haut - 1);
  }
  chemin.closeSubpath();
  {
    TGraphics graphics(canvas);
    graphics.Peintre().fillPath(chemin, CouleurQt(fond));
    graphics.Peintre().strokePath(chemin, QPen(CouleurQt(cadre), 1));
  }
  const QColor pinceau = canvas.BrushColor();
  const TBrushStyle style = canvas.BrushStyle();
  canvas.SetBrushStyle(bsClear);
  DessinerTexteCentreVerticalement(canvas, etiquette.translated(0, -1), texte, kAlignementCentre, odtUneLigne);
  // The style is written after the colour, so the saved style stands whatever setting a colour
  // does to it.
  canvas.SetBrushColor(pinceau);
  canvas.SetBrushStyle(style);
  return etiquette;
}

void DessinerBoutonPilule(TCanvas canvas, const QRect& rectangle, const QString& texte, const TGraphic* image,
                          int32_t placement) {
  // Leaves before anything is saved; once SauverEtat has run, every way out must pass through
  // RestaurerEtat.
  if (placement == 2) return;
  TypeEtatCanvas etat;
  canvas.SauverEtat(etat);
  const bool contour = etat.PenStyle != psClear;
  canvas.SetPenStyle(psClear);
  canvas.SetBrushStyle(bsSolid);
  canvas.DessinerPilule(rectangle, 0);
  // Leaves out the round ends, half the height on each side: 100 x 20 keeps a zone 80 wide for
  // picture and text.
  QRect zone = rectangle.adjusted(rectangle.height() / 2, 0, -rectangle.height() / 2, 0);
  if (image != nullptr && !image->Vide()) {
    const int32_t marge = MettreAEchelle(2);
    const QRect boite = zone.adjusted(0, marge, 0, -marge);
    const int32_t horizontal = placement == 0 ? kAlignementGauche : kAlignementDroite;
    QRect place;
    const QSize taille = image->Image().deviceIndependentSize().toSize();
    if (CalculerRectGraphic(boite, taille, horizontal, kAlignementCentre, place)) {
      // The text keeps a scaled gap of 3 from the picture. QRect's right is its last pixel inside,
      // hence the extra -1: at 96 DPI a picture starting at 90 puts the right at 86 and leaves 87
      // to 89 free.
      if (placement == 0)
        zone.setLeft(place.left() + place.width() + MettreAEchelle(3));
      else
        zone.setRight(place.left() - MettreAEchelle(3) - 1);
      DessinerGraphicAjuste(canvas, boite, *image, horizontal, kAlignementCentre);
    }
  }
  canvas.SetBrushStyle(bsClear);
  DessinerTexteCentreVerticalement(canvas, zone, texte, kAlignementCentre, odtUneLigne);
  if (contour) {
    // The brush is clear by now, so this second call adds the outline alone and doesn't cover the
    // text and picture.
    canvas.SetPenStyle(etat.PenStyle);
    canvas.DessinerPilule(rectangle, 0);
  }
  canvas.RestaurerEtat(etat);
}

void DessinerPlusDansCercle(TCanvas canvas, TColor couleur, const QRect& rectangle) {
  // An even side and an even bar thickness let the plus sit exactly in the middle: with a side of
  // 16, u = 1 and t = 2, the inner square is 10 wide from 3 and the bar takes rows 7 and 8.
  const int32_t cote = RendrePair(std::min(rectangle.width(), rectangle.height()), false);
  if (cote <= 0) return;
  const int32_t u = std::max(1, MettreAEchelle(1));
  const QRect carre(rectangle.left(), rectangle.top(), cote, cote);
  const QColor c = CouleurQt(couleur);
  TGraphics graphics(canvas);
  QPainter& peintre = graphics.Peintre();
  peintre.setPen(QPen(c, u));
  peintre.setBrush(Qt::NoBrush);
  peintre.drawEllipse(QRectF(RectAjusteCrayon(carre, u)));
  const QRect dedans = carre.adjusted(3 * u, 3 * u, -3 * u, -3 * u);
  const int32_t t = RendrePair(u, true);
  peintre.fillRect(QRect(dedans.left(), dedans.top() + (dedans.height() - t) / 2, dedans.width(), t), c);
  peintre.fillRect(QRect(dedans.left() + (dedans.width() - t) / 2, dedans.top(), t, dedans.height()), c);
}

TypeResultatForme DessinerFormeAvecTexte(TCanvas canvas, TypeCharShape forme, const QRect& rectangle,
                                         const TCtrlColors& couleurs, const QString& texte, TypeSurface surface,
                                         TypePerimetre perimetre, bool mesureSeule, bool lisse) {
  // The font and its colour are put back by hand before each return, so a new way out must do the
  // same.
  const QFont policeAvant = canvas.Font();
  const QColor couleurPoliceAvant = canvas.FontColor();
  const TGardeEtatCanvas garde(canvas);
  InstallerPolicesSkin();
  TypeResultatForme resultat;
  QRect r = rectangle;
  QFont police = policeAvant;
  police.setBold(true);
  // Sets size and family together: Small Fonts below 11 pixels, the canvas's first family from 11
  // up. Qt refuses a pixel size of 0, hence the minimum of 1.
  const auto appliquer = [&](int32_t hauteur) {
    police.setPixelSize(std::max(1, hauteur));
    police.setFamily(hauteur < 11 ? u"Small Fonts"_qs : policeAvant.family());
    canvas.SetFont(police);
  };
  int32_t hauteurPolice = Arrondi(r.height() * ((forme == csLosange || forme == csTriangle) ? 2.0 / 3.0 : 3.0 / 4.0));
  appliquer(hauteurPolice);
  const int32_t m = MettreAEchelle(2);
  const int32_t place = r.width() - 2 * m;
  // Plain and rounded rectangles keep the font's height, since their width is fitted to the text
  // later. A single character is shrunk in csFixedRect alone.
  const bool reduire = forme == csFixedRect || (texte.size() >= 2 && forme != csRect && forme != csRoundRect);
  if (reduire && canvas.TextWidth(texte) > place && canvas.TextWidth(texte) > 0) {
    // Scaled in proportion and rounded down: height 15, room 20 and a text 40 wide give 7. That
    // also switches to Small Fonts, whose widths differ, so the text may still have to be cut
    // below.
    hauteurPolice = static_cast<int32_t>(int64_t{hauteurPolice} * std::max(place, 0) / canvas.TextWidth(texte));
    appliquer(hauteurPolice);
  }
  QString ecrit = texte;
  while (ecrit.size() >= 2 && canvas.TextWidth(ecrit) > place) {
    ecrit.chop(1);
    // chop counts UTF-16 units: when the low half of a pair goes, the high half left at the end
    // goes too, provided other text stands before it.
    if (ecrit.size() >= 2 && ecrit.back().isHighSurrogate()) ecrit.chop(1);
  }
  QSize encre;
  QPoint origine;
  MesurerContourTexte(canvas, ecrit, encre, origine);
  const bool encadree = surface == sEncadree;
  const TColor bordure = encadree || perimetre == pSans ? couleurs.Bordure : clWhite;
  canvas.SetPenWidth(encadree ? 2 : 1);
  canvas.SetPenStyle(psSolid);
  canvas.SetPenColor(CouleurQt(bordure));
  canvas.SetBrushColor(CouleurQt(encadree ? clWhite : couleurs.Client));
  resultat.CouleurBordure = canvas.PenColor();
  resultat.CouleurFond = canvas.BrushColor();
  // The size must be settled before centring. With m = 2 and a height of 16, ink 20 wide gives a
  // width of 28 and ink 6 wide gives 16, a square. RectForme tells the caller this size, which can
  // differ from the rectangle passed in.
  if (forme == csRect || forme == csRoundRect)
    r.setWidth(std::max(4 * m + encre.width(), r.height()));
  else if (forme == csCircle)
    r.setHeight(r.width());
  int32_t x = r.left() + (r.width() - encre.width()) / 2 - origine.x();
  // An odd pixel left over goes to the left, and above for y: width 15 with ink 6 wide gives 4 by
  // the division, raised to 5, with 4 on the right.
  if (EstPair(r.width()) != EstPair(encre.width())) ++x;
  int32_t y = r.top() + (r.height() - encre.height()) / 2 - origine.y();
  if (EstPair(r.height()) != EstPair(encre.height())) ++y;
  resultat.RectTexte = QRect(x, y, encre.width(), encre.height());
  resultat.RectForme = r;
  if (mesureSeule) {
    canvas.SetFont(policeAvant);
    canvas.SetFontColor(couleurPoliceAvant);
    return resultat;
  }
  // The framed pen of 2 is centred on the outline, so moving in by l = 1 keeps its outer half
  // inside the shape.
  const int32_t l = canvas.PenWidth() / 2;
  const bool contour = encadree || perimetre == pLisere;
  const QRect reduit = encadree ? r.adjusted(l, l, -l, -l) : r;
  std::vector<QPoint> points;
  switch (forme) {
    case csRect:
    case csFixedRect: canvas.Rectangle(encadree ? r.translated(l, l) : r); break;
    case csRoundRect: {
      const QRect cadre = encadree ? r.translated(l, l) : r;
      if (lisse) {
        DessinerRectArrondi(canvas, cadre, 0, 10);
      } else {
        const int32_t quart = std::min(r.height(), r.width()) / 4;
        const int32_t limite = MettreAEchelle(10);
        // Small shapes get a thinner pen: 28 x 20 gives a quarter of 5, below 10 at 96 DPI, so the
        // pen drops to 1 and the radius is 5.
        if (quart < limite) canvas.SetPenWidth(1);
        const int32_t rayon = std::min(quart, limite);
        canvas.RoundRect(cadre, rayon, rayon);
      }
      break;
    }
    case csCircle:
      if (lisse) {
        RemplirEllipseGDIPlus(canvas, r, 0, kHachurePleine);
        if (contour) DessinerEllipseGDIPlus(canvas, r);
      } else {
        canvas.Ellipse(r);
      }
      break;
    case csTriangle: {
      const int32_t droite = reduit.left() + reduit.width();
      const int32_t bas = reduit.top() + reduit.height();
      points = {QPoint(reduit.left() + reduit.width() / 2, reduit.top()), QPoint(droite, bas),
                QPoint(reduit.left(), bas)};
      // The text rests on the base, where the triangle is widest, instead of at mid-height.
      y = bas - hauteurPolice;
      break;
    }
    case csFicheT: {
      const int32_t gauche = reduit.left();
      const int32_t haut = reduit.top();
      const int32_t droite = reduit.left() + reduit.width();
      const int32_t bas = reduit.top() + reduit.height();
      const int32_t h5 = reduit.height() / 5;
      const int32_t h4 = reduit.height() / 4;
      // The first side is repeated because the polyline is open: this closes the figure and gives
      // the top-left corner a proper join.
      points = {QPoint(gauche, haut),           QPoint(droite, haut),
                QPoint(droite, haut + h4),      QPoint(droite - h5, haut + h4),
                QPoint(droite - h5, bas),       QPoint(gauche + h5, bas),
                QPoint(gauche + h5, haut + h4), QPoint(gauche, haut + h4),
                QPoint(gauche, haut),           QPoint(droite, haut)};
      break;
    }
    case csLosange:
    case csPentagon:
    case csHexagon:
    case csOctogon: {
      const int32_t coins = forme == csLosange ? 4 : forme == csPentagon ? 5 : forme == csHexagon ? 6 : 8;
      // Angles grow clockwise, since y points down. Starting at -18 degrees puts the pentagon's
      // fifth corner at 270, straight up; 22.5 gives the octagon flat sides; 0 stands the lozenge
      // on a corner.
      const double depart = forme == csPentagon  ? -std::numbers::pi / 10
                            : forme == csOctogon ? std::numbers::pi / 8
                                                 : 0.0;
      // Radius and both centre coordinates come from the width, so the shape and its text share a
      // centre when the rectangle is square.
      const double rayon = reduit.width() / 2.0;
      const double cx = reduit.left() + reduit.width() / 2;
      const double cy = reduit.top() + reduit.width() / 2;
      for (int32_t k = 0; k < coins; ++k) {
        const double angle = depart + 2 * std::numbers::pi * k / coins;
        points.emplace_back(Arrondi(cx + rayon * std::cos(angle)), Arrondi(cy + rayon * std::sin(angle)));
      }
      points.push_back(points.front());
      break;
    }
    default:
      // A form without a case of its own draws nothing but still gets its measures back.
      canvas.SetFont(policeAvant);
      canvas.SetFontColor(couleurPoliceAvant);
      return resultat;
  }
  if (!points.empty()) {
    if (lisse) {
      RemplirPolygoneGDIPlus(canvas, points, 0, kHachurePleine);
      if (contour) DessinerPolyligneGDIPlus(canvas, points);
    } else {
      canvas.Polygon(points.data(), static_cast<int32_t>(points.size()));
    }
  }
  canvas.SetFontColor(CouleurQt(couleurs.Police));
  canvas.SetBrushStyle(bsClear);
  canvas.TextOut(x, y, ecrit);
  canvas.SetFont(policeAvant);
  canvas.SetFontColor(couleurPoliceAvant);
  return resultat;
}

}  // namespace orvane
