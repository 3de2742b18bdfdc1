// Plain canvas painters shared by drawn controls, the flat image button,
// lists and the HTML viewer: the background of a button or cell in one of
// six interaction states, a shape through one of the canvas's operations,
// ticks (small markers), the block arrow, and the plain (not anti-aliased)
// check box and radio button. They draw with the canvas's pen and brush and,
// where said, give the canvas back as they found it (TypeEtatCanvas).
//
//   const QRect interieur = DessinerFond6Etats(canvas, cellule, FBITI_MouseOn, false, clNone, clNone, clNone);
//   DrawTick(canvas, x, y, 7, tkCircle, clBlack, CouleurVerte(false));
//
// Main thread only; colours follow the theme (couleurs_skin.h).
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/dessin.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>

namespace orvane {

// The six interaction states of a drawn button or cell.
enum EnumFBITypeImage : uint8_t {
  FBITI_Normal,
  FBITI_Disabled,
  FBITI_Click,
  FBITI_Down,
  FBITI_MouseOn,
  FBITI_DownMouseOn
};

// The kinds of DrawTick.
inline constexpr uint8_t tkSquare = 0;
inline constexpr uint8_t tkCircle = 1;
inline constexpr uint8_t tkBar = 2;
inline constexpr uint8_t tkLine = 3;
inline constexpr uint8_t tkArrow = 4;

// Sets the brush and font colours of the state (clNone: #E2E2E2 brush, the
// enabled glyph colour, white when pressed; the active states' brushes
// replace the given one) and fills: the rectangle less one pixel with
// remplirInterieur, else the whole rectangle in every state but
// FBITI_Normal. Answers the rectangle less one pixel on each side.
QRect DessinerFond6Etats(TCanvas canvas, const QRect& rectangle, EnumFBITypeImage etat, bool remplirInterieur,
                         TColor pinceau, TColor texte, TColor texteEnfonce);

// One of the canvas's shape operations (Rectangle, Ellipse...).
using TFormeCanvas = void (TCanvas::*)(const QRect&);
// Pen and brush colours set unless clNone, a solid pen, then the shape over
// (x, y, x + largeur, y + hauteur), which it answers. Nothing is given back.
QRect DessinerFormeAppel(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, int32_t hauteur, TFormeCanvas forme,
                         TColor crayon, TColor pinceau);
// A marker of that kind and size at (x, y): square, circle, a bar 2 high, a
// line 1 high filled in the pen's colour, or the block arrow. The canvas is
// given back; another kind draws nothing and answers (0, 0, 0, 0).
QRect DrawTick(TCanvas canvas, int32_t x, int32_t y, int32_t taille, uint8_t genre, TColor crayon, TColor pinceau);
// The seven corners of the block arrow pointing right (size made odd
// upwards).
std::array<QPoint, 7> PointsFlecheBloc(int32_t x, int32_t y, int32_t taille);
// The block arrow filled, pen and brush colours set unless clNone; answers
// the corners' bounding box.
QRect DessinerFlecheBloc(TCanvas canvas, int32_t x, int32_t y, int32_t taille, TColor crayon, TColor pinceau);

// The colours of a plain check mark: frame, mark and fill.
struct TCouleursCaseSimple {
  TColor Cadre;
  TColor Marque;
  TColor Fond;
};
TCouleursCaseSimple CouleursCaseSimple(const TypeEtatDessinCase& etat);
// A plain check box of that size at (x, y), its tick drawn in twice the
// entry pen's width of one-pixel strokes; the canvas (pen width included) is
// given back. Answers the box.
QRect DessinerCaseACocherSimple(TCanvas canvas, int32_t x, int32_t y, int32_t taille, const TypeEtatDessinCase& etat);
// A plain radio button (size made odd upwards), its mark inset by a quarter
// of the size plus one, or filling the circle when that leaves under 2 pixels.
QRect DessinerBoutonRadioSimple(TCanvas canvas, int32_t x, int32_t y, int32_t taille, const TypeEtatDessinCase& etat);

}  // namespace orvane
