// The drawing routines of the toolkit: pictures, texts and glyphs in a
// rectangle, veils, rounded shapes, check and radio glyphs. Each takes the
// canvas it draws on (a painter is one) and writes texts by the canvas's
// DrawText rules. Where to draw is plain geometry (the Rectangle* functions
// and RectAligne), which tests check without painting.
//
//   DessinerImageDansRectangle(canvas, *image, cellule, kAlignementGauche, kAlignementCentre);
//   DessinerTexteCentreVerticalement(canvas, cellule, texte, kAlignementCentre);
//   canvas.SetBrushColor(couleur);
//   RemplirRectDemiArrondi(canvas, onglet, kCoteHaut, 8, 0);
//
// Main thread only (the screen's DPI).
#pragma once

#include "ui/drawing/canvas.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class QFont;

namespace orvane {

class TGraphic;

// Horizontal alignments: 0 left, 1 right, 2 centre; vertical: 0 top, 1 bottom, 2 centre.
inline constexpr int32_t kAlignementGauche = 0;
inline constexpr int32_t kAlignementDroite = 1;
inline constexpr int32_t kAlignementCentre = 2;
inline constexpr int32_t kAlignementHaut = 0;
inline constexpr int32_t kAlignementBas = 1;

// The sides of a rectangle.
inline constexpr int32_t kCoteHaut = 0;
inline constexpr int32_t kCoteDroit = 1;
inline constexpr int32_t kCoteBas = 2;
inline constexpr int32_t kCoteGauche = 3;

// Where a picture of that size goes in the rectangle: at its natural size
// when it fits, else scaled down keeping its proportions; then aligned.
QRect RectangleImageDansRectangle(const QSize& image, const QRect& rectangle, int32_t horizontal, int32_t vertical);
void DessinerImageDansRectangle(TCanvas canvas, const TGraphic& image, const QRect& rectangle,
                                int32_t horizontal = kAlignementGauche, int32_t vertical = kAlignementCentre);
// The same, under the name the toolkit's callers use.
inline void DessinerGraphicAjuste(TCanvas canvas, const QRect& rectangle, const TGraphic& image, int32_t horizontal,
                                  int32_t vertical) {
  DessinerImageDansRectangle(canvas, image, rectangle, horizontal, vertical);
}

// Where a text of that size goes: centred vertically, aligned horizontally;
// a text wider than the rectangle starts at its left.
QRect RectangleTexteCentreVerticalement(const QSize& texte, const QRect& rectangle, int32_t alignement);
// Draws the text so, clipped to the rectangle, in the canvas's font.
// Options 1: at most kLongueurTexteUneLigne characters on one line, cut with
// an ellipsis when wider than the rectangle.
void DessinerTexteCentreVerticalement(TCanvas canvas, const QRect& rectangle, const QString& texte,
                                      int32_t alignement, int32_t options = 0);
inline constexpr int32_t kOptionTexteUneLigne = 1;
inline constexpr int32_t kLongueurTexteUneLigne = 2000;
// The text that DessinerTexteCentreVerticalement draws at that width.
QString TexteCentreVerticalementAffiche(const QFont& police, const QString& texte, int32_t largeur, int32_t options);

// Fills the rectangle with the canvas's brush colour, its two corners of
// that side rounded with that diameter (pixels at 96 DPI, scaled); alpha 0
// is opaque, else the fill's opacity (1 to 255).
void RemplirRectDemiArrondi(TCanvas canvas, const QRect& rectangle, int32_t cote, int32_t diametre, int32_t alpha);

// A rectangle of that size aligned in the container: horizontal 0 left,
// 1 right, 2 centred; vertical 0 top, 1 bottom, 2 centred.
QRect RectAligne(int32_t largeur, int32_t hauteur, const QRect& conteneur, int32_t horizontal, int32_t vertical);

// The rectangle (at the origin) that the text takes at the rectangle's width,
// word-wrapped, with the alignment (0 left, 1 right, 2 centred), in the
// canvas's font; nothing is painted.
QRect CalculerRectTexte(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement);
// Draws the text word-wrapped in the rectangle with the alignment, in the
// canvas's font and pen, without background; & is a plain character.
void DessinerTexteRect(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement);

// The font as it measures at that DPI (same point size).
QFont PoliceADPI(const QFont& police, int32_t dpi);
// The extent of the text on one line in the font at that DPI.
QSize TailleTexte(const QFont& police, const QString& texte, int32_t dpi);
// The size the text takes in the rectangle with the DrawText flags (DT_
// flags of the canvas: DT_WORDBREAK, DT_SINGLELINE, DT_NOPREFIX...) in the
// font at that DPI; a null font measures nothing.
QSize MesurerTexte(const QFont* police, const QString& texte, const QRect& rectangle, uint32_t drapeaux, int32_t dpi);

// The height at which a text of icon-font glyphs fits the width: at the
// asked height when it fits; else reduced in proportion (not below 3), then
// by 1 until it fits or reaches 3. largeurA gives the text's width at a height.
int32_t HauteurGlyphesAjustee(int32_t hauteur, int32_t largeur, const std::function<int32_t(int32_t)>& largeurA);
// Measures glyphs of the icon font at the size's height, made smaller when
// too wide (HauteurGlyphesAjustee); the extent is written into the size.
// Plain for a text holding a character above U+E000, else bold. The
// canvas's font is given back.
void MesurerTexteGlyphes(TCanvas canvas, QSize& taille, const QString& caracteres);

// Draws the icon-font characters in the rectangle, as large as its height
// allows (MesurerTexteGlyphes), aligned both ways, in the canvas's pen
// colour. Without the icon font only the glyphs with a drawing of their own
// show; never a raw character.
void DessinerGlyphe(TCanvas canvas, const QRect& rectangle, const QString& caracteres, int32_t horizontal,
                    int32_t vertical);

// A translucent veil (alpha 80) over the rectangle: red for choice 0,
// green for choice 1; no frame.
void VoilerRect(TCanvas canvas, const QRect& rectangle, int32_t choix);
// An anti-aliased rounded rectangle in the canvas's pen and brush; the
// corner's size is the rounding's diameter.
void DessinerRectArrondi(TCanvas canvas, const QRect& rectangle, int32_t coin);

// The state of a drawn check box or radio button.
struct TypeEtatDessinCase {
  bool Coche = false;
  bool Grise = false;
  bool Actif = true;
  bool Survole = false;
  bool Enfonce = false;
  bool Radio = false;
  friend bool operator==(const TypeEtatDessinCase&, const TypeEtatDessinCase&) = default;
};
bool EtatCaseDifferent(const TypeEtatDessinCase& a, const TypeEtatDessinCase& b);
// A check box glyph: a square as high as the rectangle at its left; grayed
// draws an inner filled square, checked a check mark. Colours by the enabled
// flag and the application's palette (the skin's). The canvas's pen and
// brush are given back.
void DessinerCaseACocher(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat);
// A radio glyph: a circle, with an inner dot when checked; as the check box.
void DessinerBoutonRadio(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat);

}  // namespace orvane
