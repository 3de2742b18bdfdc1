// Anti-aliased shape painters: rounded rectangles, pills, tab shapes, check
// boxes, radio buttons, toggle switches, arrow-shaped labels, shapes with a
// fitted text and a few symbols. They take their colours, pen width and
// styles from the canvas's pen and brush, so that callers set a canvas up
// as for the plain painters and choose the smoothed variant. Each brackets
// its drawing with the painter's save and restore and smooths its edges;
// "pixel offset none" calls (lines, rectangles) move their outlines by half
// a pixel so that a one-pixel pen on whole coordinates stays sharp.
//
//   canvas.SetBrushColor(CouleurQt(CouleurFondNeutre()));
//   canvas.SetPenColor(CouleurQt(CouleurTrait()));
//   DessinerRectArrondi(canvas, cadre, 0, 10);
//   DessinerCaseACocher(canvas, QRect(x, y, 16, 16), {.Coche = true});
//
// Main thread only; sizes given for 96 DPI are scaled by MettreAEchelle.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/dessin.h"

#include <QBrush>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <span>

namespace orvane {

class TGraphic;

// A colour at that opacity: alpha 0 is opaque, 1 to 255 the alpha.
QColor CouleurGDIPlus(const QColor& couleur, int32_t alpha);
// The hatch value of a plain brush, and the hatch of a grayed check box.
inline constexpr int32_t kHachurePleine = 53;
inline constexpr int32_t kHachureDiagonaleMonteeFoncee = 21;
// The canvas's brush colour at that opacity: plain for kHachurePleine, else
// a hatch of that style (0 to 52) in the pen's colour over the brush's, on
// an 8 x 8 pattern of our own for the styles Qt lacks (the ones not drawn
// here give the 50 % pattern).
QBrush PinceauGDIPlus(TCanvas canvas, int32_t alpha, int32_t hachure);
// The canvas's pen: its colour opaque, its width, its dash style.
QPen CrayonGDIPlus(TCanvas canvas);
// The rectangle moved in by half the pen's width rounded up, so that a wide
// outline stays inside.
QRect RectAjusteCrayon(const QRect& rectangle, int32_t largeurCrayon);

// An open line through the points with the canvas's pen (none when clear).
void DessinerPolyligneGDIPlus(TCanvas canvas, std::span<const QPoint> points);
// Filled (odd-even) with the brush; nothing when the brush is clear.
void RemplirPolygoneGDIPlus(TCanvas canvas, std::span<const QPoint> points, int32_t alpha, int32_t hachure);
void RemplirEllipseGDIPlus(TCanvas canvas, const QRect& rectangle, int32_t alpha, int32_t hachure);
// An ellipse's outline in the pen-adjusted rectangle.
void DessinerEllipseGDIPlus(TCanvas canvas, const QRect& rectangle);
void DessinerLigneGDIPlus(TCanvas canvas, const QPoint& debut, const QPoint& fin);
// Filled unless the brush is clear, outlined in the pen-adjusted rectangle
// unless the pen is.
void DessinerRectangleGDIPlus(TCanvas canvas, const QRect& rectangle, int32_t alpha, int32_t hachure);

// The colours of a smoothed check mark by its state; rond for a radio
// button or a switch (their frame is darker).
struct TCouleursCase {
  TColor Cadre;
  TColor Marque;
  TColor Fond;
};
TCouleursCase CouleursCase(const TypeEtatDessinCase& etat, bool rond);
// A toggle switch: a pill outlined with a pen of that width (96 DPI) in
// the radio colours, its knob two thirds of its height, at the left when
// off and at the right when checked.
void DessinerInterrupteur(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat,
                          int32_t largeurCrayon);
// A label pointing at the anchor's top-left: side 0 starts there with its
// point on the left, side 1 ends there with its point on the right; as wide
// as its text and twice its height (largeurMax, when positive, at most),
// filled and framed, the text centred on one line. Answers the label.
QRect DessinerEtiquetteFleche(TCanvas canvas, const QRect& ancre, int32_t largeurMax, const QString& texte,
                              int32_t cote, TColor fond, TColor cadre);
// A pill button: filled with the brush, the picture (placement 0 left, 1
// right) beside the text centred on one line, outlined when the pen shows.
// Placement 2 draws nothing.
void DessinerBoutonPilule(TCanvas canvas, const QRect& rectangle, const QString& texte, const TGraphic* image,
                          int32_t placement);
// A circle with a plus inside, lines of one pixel at 96 DPI, in the colour.
void DessinerPlusDansCercle(TCanvas canvas, TColor couleur, const QRect& rectangle);

// What DessinerFormeAvecTexte drew: the text's ink, the shape, the border
// and fill colours.
struct TypeResultatForme {
  QRect RectTexte;
  QRect RectForme;
  QColor CouleurBordure;
  QColor CouleurFond;
};
// A short text in bold centred by its ink in a shape: the font as high as
// three quarters of the rectangle (two thirds for the lozenge and the
// triangle), shrunk to the width where allowed, then the text cut to it
// (one character always kept). With mesureSeule only measures. The canvas
// (font, colours, pen width) is given back.
TypeResultatForme DessinerFormeAvecTexte(TCanvas canvas, TypeCharShape forme, const QRect& rectangle,
                                         const TCtrlColors& couleurs, const QString& texte, TypeSurface surface,
                                         TypePerimetre perimetre, bool mesureSeule, bool lisse);

}  // namespace orvane
