/*
 * Paints button backgrounds, small markers and plain check or radio marks straight onto a canvas,
 * with colours picked from the interaction state. The square, circle, bar and line markers, the
 * check box and the radio circles go through one helper that sets pen and brush and calls a canvas
 * shape operation; the arrow builds its own polygon. That helper, the arrow and the state
 * background leave their colours set on the canvas. The markers and the check and radio painters
 * hold a guard, so their callers get the canvas back unchanged.
 */
#include "ui/drawing/fonds_etats.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <QPolygon>

#include <algorithm>

namespace orvane {

namespace {

constexpr TColor C(uint32_t rrggbb) { return CouleurRGB(rrggbb); }

// The TRect (left, top, right, bottom) of the corners' bounding box.
QRect Englobant(const QPoint* points, size_t nombre) {
  int32_t gauche = points[0].x(), droite = gauche, haut = points[0].y(), bas = haut;
  for (size_t i = 1; i < nombre; ++i) {
    gauche = std::min(gauche, points[i].x());
    droite = std::max(droite, points[i].x());
    haut = std::min(haut, points[i].y());
    bas = std::max(bas, points[i].y());
  }
  return QRect(gauche, haut, droite - gauche, bas - haut);
}

}  // namespace

QRect DessinerFond6Etats(TCanvas canvas, const QRect& rectangle, EnumFBITypeImage etat, bool remplirInterieur,
                         TColor pinceau, TColor texte, TColor texteEnfonce) {
  // Defaults are resolved before the switch so that a state can still override them: a caller's
  // brush survives only in the normal and disabled states.
  if (pinceau == clNone) pinceau = C(0xE2E2E2);
  if (texte == clNone) texte = CouleurGlyphe(true);
  if (texteEnfonce == clNone) texteEnfonce = C(0xFFFFFF);
  TColor police = texte;
  switch (etat) {
    case FBITI_Disabled: police = CouleurGlyphe(false); break;
    case FBITI_MouseOn: pinceau = EstModeSombre() ? C(0x6B6E77) : C(0xE2E2E2); break;
    case FBITI_Click:
    case FBITI_Down:
      police = texteEnfonce;
      pinceau = C(0x6B6E77);
      break;
    case FBITI_DownMouseOn:
      police = texteEnfonce;
      pinceau = C(0x4B4B4B);
      break;
    default: break;
  }
  canvas.SetBrushColor(CouleurQt(pinceau));
  canvas.SetFontColor(CouleurQt(police));
  const QRect interieur = rectangle.adjusted(1, 1, -1, -1);
  // A normal state without interior filling paints nothing, so what is already there shows
  // through, but the brush and font colours stay set for the caller's text.
  if (remplirInterieur)
    canvas.FillRect(interieur);
  else if (etat != FBITI_Normal)
    canvas.FillRect(rectangle);
  return interieur;
}

QRect DessinerFormeAppel(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, int32_t hauteur, TFormeCanvas forme,
                         TColor crayon, TColor pinceau) {
  if (crayon != clNone) canvas.SetPenColor(CouleurQt(crayon));
  if (pinceau != clNone) canvas.SetBrushColor(CouleurQt(pinceau));
  canvas.SetPenStyle(psSolid);
  const QRect rectangle(x, y, largeur, hauteur);
  (canvas.*forme)(rectangle);
  return rectangle;
}

QRect DrawTick(TCanvas canvas, int32_t x, int32_t y, int32_t taille, uint8_t genre, TColor crayon, TColor pinceau) {
  const TGardeEtatCanvas garde(canvas);
  switch (genre) {
    case tkSquare: return DessinerFormeAppel(canvas, x, y, taille, taille, &TCanvas::Rectangle, crayon, pinceau);
    case tkCircle: return DessinerFormeAppel(canvas, x, y, taille, taille, &TCanvas::Ellipse, crayon, pinceau);
    case tkBar: return DessinerFormeAppel(canvas, x, y, taille, 2, &TCanvas::Rectangle, crayon, pinceau);
    // The pen colour is passed as the brush too, so the one-pixel line has a single colour and the
    // given brush is ignored.
    case tkLine: return DessinerFormeAppel(canvas, x, y, taille, 1, &TCanvas::Rectangle, crayon, crayon);
    case tkArrow: return DessinerFlecheBloc(canvas, x, y, taille, crayon, pinceau);
    default: return QRect(0, 0, 0, 0);
  }
}

std::array<QPoint, 7> PointsFlecheBloc(int32_t x, int32_t y, int32_t taille) {
  // An odd size keeps the tip level with the shaft's middle. For 9, h is 4 and t is 3: the head
  // spans y to y + 10, its tip is at y + 5, and the shaft runs from y + 3 to y + 7.
  const int32_t s = RendreImpair(taille, true);
  const int32_t h = s / 2;
  const int32_t t = s / 3;
  return {QPoint(x, y + t),         QPoint(x + h, y + t),         QPoint(x + h, y),        QPoint(x + s, y + h + 1),
          QPoint(x + h, y + s + 1), QPoint(x + h, y + s - t + 1), QPoint(x, y + s - t + 1)};
}

QRect DessinerFlecheBloc(TCanvas canvas, int32_t x, int32_t y, int32_t taille, TColor crayon, TColor pinceau) {
  const std::array<QPoint, 7> points = PointsFlecheBloc(x, y, taille);
  if (crayon != clNone) canvas.SetPenColor(CouleurQt(crayon));
  if (pinceau != clNone) canvas.SetBrushColor(CouleurQt(pinceau));
  canvas.SetPenStyle(psSolid);
  canvas.Polygon(points.data(), static_cast<int32_t>(points.size()));
  return Englobant(points.data(), points.size());
}

TCouleursCaseSimple CouleursCaseSimple(const TypeEtatDessinCase& etat) {
  // The order sets the priority: disabled hides pressed, and pressed hides hover, which changes
  // only the frame.
  if (!etat.Actif) return {C(0x6B6E77), C(0x6B6E77), C(0xEDEDED)};
  if (etat.Enfonce) return {C(0x000000), C(0x000000), C(0xFFFFFF)};
  return {etat.Survole ? clHighlight : C(0x4B4B4B), C(0x4B4B4B), C(0xFFFFFF)};
}

QRect DessinerCaseACocherSimple(TCanvas canvas, int32_t x, int32_t y, int32_t taille, const TypeEtatDessinCase& etat) {
  const TGardeEtatCanvas garde(canvas);
  const TCouleursCaseSimple couleurs = CouleursCaseSimple(etat);
  // Read before the pen is narrowed to 1 below, because the tick's thickness derives from the
  // entry width.
  const int32_t w = canvas.PenWidth();
  const QRect boite =
      DessinerFormeAppel(canvas, x, y, taille, taille, &TCanvas::Rectangle, couleurs.Cadre, couleurs.Fond);
  if (!etat.Coche) return boite;
  const int32_t b = w / 2 + 2;
  // The knee stays at least two pixels right of the tick's start, even in a tiny box. With size 13
  // and pen 1, b is 2 and the knee 4: the first stroke goes (2, 6), (4, 9), (11, 2), and the
  // second repeats it one pixel lower.
  const int32_t genou = std::max(taille / 3, b + 2);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(CouleurQt(couleurs.Marque));
  for (int32_t k = 0; k < 2 * w; ++k) {
    canvas.MoveTo(x + b, y + taille / 2 + k);
    canvas.LineTo(x + genou, y + taille - b - 2 * w + k);
    canvas.LineTo(x + taille - b, y + b + k);
  }
  return boite;
}

QRect DessinerBoutonRadioSimple(TCanvas canvas, int32_t x, int32_t y, int32_t taille, const TypeEtatDessinCase& etat) {
  const TGardeEtatCanvas garde(canvas);
  const TCouleursCaseSimple couleurs = CouleursCaseSimple(etat);
  taille = RendreImpair(taille, true);
  const QRect boite =
      DessinerFormeAppel(canvas, x, y, taille, taille, &TCanvas::Ellipse, couleurs.Cadre, couleurs.Fond);
  if (!etat.Coche) return boite;
  int32_t i = taille / 4 + 1;
  // Size 13 gives an inset of 4 and a mark of 5; size 5 would leave 1 pixel, so the inset drops to
  // 0 and the mark covers the whole circle, frame included.
  if (taille - 2 * i < 2) i = 0;
  DessinerFormeAppel(canvas, x + i, y + i, taille - 2 * i, taille - 2 * i, &TCanvas::Ellipse, couleurs.Marque,
                     couleurs.Marque);
  return boite;
}

}  // namespace orvane
