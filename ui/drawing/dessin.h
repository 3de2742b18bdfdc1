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

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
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

// Parity of sizes, for symmetric arrows and ticks: RendreImpair gives n when
// odd, else n + 1 upwards or n - 1 downwards; RendrePair the same towards
// an even number.
constexpr bool EstImpair(int32_t n) { return (n & 1) != 0; }
constexpr bool EstPair(int32_t n) { return (n & 1) == 0; }
constexpr int32_t RendreImpair(int32_t n, bool versLeHaut) { return EstImpair(n) ? n : (versLeHaut ? n + 1 : n - 1); }
constexpr int32_t RendrePair(int32_t n, bool versLeHaut) { return EstPair(n) ? n : (versLeHaut ? n + 1 : n - 1); }

// The outline in which a short text or glyph is drawn.
enum TypeCharShape : uint8_t {
  csRect,
  csFixedRect,
  csRoundRect,
  csLosange,
  csCircle,
  csTriangle,
  csFicheT,
  csPentagon,
  csHexagon,
  csOctogon
};
// A filled shape edged with a white line, or not edged (an outline takes the border colour).
enum TypePerimetre : uint8_t { pLisere, pSans };
// White inside a 2-pixel border in the border colour, or filled with the client colour.
enum TypeSurface : uint8_t { sEncadree, sRemplie };
// The colour of a coloured text rectangle in list cells.
enum TypeRectangleCouleur : uint8_t {
  trcGris,
  trcBleu,
  trcBleuClair,
  trcVertFonce,
  trcVert,
  trcVertClair,
  trcOrange,
  trcOrangeClair,
  trcRouge,
  trcRougeClair
};

// The colours of a drawn control: font, client and border.
struct TCtrlColors {
  TColor Police = clWindowText;
  TColor Client = clWindow;
  TColor Bordure = clNone;
  static TCtrlColors CreateMulti(TColor police, TColor client, TColor bordure) { return {police, client, bordure}; }
  static TCtrlColors CreateOne(TColor couleur) { return {couleur, couleur, couleur}; }
};

// The options of the positioned text painters, one byte of bits: no word
// wrapping, no ellipsis, a one-pixel halo around the letters.
using TypeOptionsDessinTexte = uint8_t;
inline constexpr TypeOptionsDessinTexte odtUneLigne = 1;
inline constexpr TypeOptionsDessinTexte odtSansEllipse = 2;
inline constexpr TypeOptionsDessinTexte odtHalo = 4;
// The positioned painters' fourth alignment: the text ends at the given X.
inline constexpr int32_t kAlignementFinEnX = 3;
// The longest text the positioned painters write, on one line and wrapped.
inline constexpr int32_t kLongueurTexteMax = 43679;

// The text as the positioned painters write it: at most
// kLongueurTexteUneLigne characters with odtUneLigne, else kLongueurTexteMax.
QString TexteCoupeSelonOptions(const QString& texte, TypeOptionsDessinTexte options);
// The DrawText flags of the positioned painters for that alignment (0 left,
// 1 right, 2 centred, kAlignementFinEnX) and options, given the text's length
// before it was cut: no prefix; word break unless on one line; both
// ellipses unless odtSansEllipse, which on one line still shows the end
// ellipsis of a text cut to its length. Never DT_SINGLELINE nor DT_VCENTER.
uint32_t DrapeauxDessinTexte(int32_t alignement, TypeOptionsDessinTexte options, int64_t longueurTexte);

// Where a graphic of that size is drawn in the rectangle: its own size,
// made narrower then lower in proportion to fit, placed by RectAligne at
// exactly that size. False, with a zero-width result at the rectangle's
// left, for an empty graphic or a rectangle under 1 pixel either way.
bool CalculerRectGraphic(const QRect& rectangle, const QSize& graphic, int32_t horizontal, int32_t vertical,
                         QRect& resultat);

// Where a picture of that size goes in the rectangle: at its natural size
// when it fits, else scaled down keeping its proportions; then aligned.
QRect RectangleImageDansRectangle(const QSize& image, const QRect& rectangle, int32_t horizontal, int32_t vertical);
void DessinerImageDansRectangle(TCanvas canvas, const TGraphic& image, const QRect& rectangle,
                                int32_t horizontal = kAlignementGauche, int32_t vertical = kAlignementCentre);
// Draws the graphic in the place CalculerRectGraphic gives: at its own
// size when the place holds it, else stretched into the place. Answers the
// place, or the rectangle unchanged when nothing was drawn.
QRect DessinerGraphicAjuste(TCanvas canvas, const QRect& rectangle, const TGraphic& image, int32_t horizontal,
                            int32_t vertical);

// Where a text of that size goes: centred vertically, aligned horizontally;
// a text wider than the rectangle starts at its left.
QRect RectangleTexteCentreVerticalement(const QSize& texte, const QRect& rectangle, int32_t alignement);
// Draws the text so in the canvas's font and colours, by the positioned
// painters' flags (DrapeauxDessinTexte): measured from the rectangle, cut to
// it, placed by RectangleTexteCentreVerticalement (a text wider than the
// rectangle is written from its left); answers the rectangle drawn.
QRect DessinerTexteCentreVerticalement(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement,
                                       uint8_t options = 0, TColor couleurHalo = clNone);
inline constexpr int32_t kOptionTexteUneLigne = 1;
inline constexpr int32_t kLongueurTexteUneLigne = 2000;

// Fills the rectangle with the canvas's brush colour, its two corners of
// that side rounded with that diameter (pixels at 96 DPI, scaled); alpha 0
// is opaque, else the fill's opacity (1 to 255).
void RemplirRectDemiArrondi(TCanvas canvas, const QRect& rectangle, int32_t cote, int32_t diametre, int32_t alpha);

// A rectangle of that size aligned in the container: horizontal 0 left,
// 1 right, 2 centred (both sides inset by half the difference, so that the
// width may differ by one), any other value the container's extent;
// vertical 0 top, 1 bottom, 2 centred.
QRect RectAligne(int32_t largeur, int32_t hauteur, const QRect& conteneur, int32_t horizontal, int32_t vertical);

// The font styles of a font, as a set.
TFontStyles StylesPolice(const QFont& police);

// Positioned text painters: the canvas's font (its style set to the given
// one and kept) and colours, the flags of DrapeauxDessinTexte, the text cut
// by TexteCoupeSelonOptions. Each answers the rectangle the text takes.
//
// Measures only: from (x, y), at that width (0: the text's own width, one
// space more for an italic), one "M" high at least; inflated by 1 with a halo.
QRect CalculerRectTexte(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, const QString& texte, int32_t alignement,
                        TFontStyles styles, TypeOptionsDessinTexte options);
// Measures and draws at (x, y) in a box of that width and height (0: the
// text's own). Right and centred align in the box (a right text in no box
// is left); kAlignementFinEnX ends the text at x. The drawn height is cut to
// whole lines of "M". An empty text or a negative width draws nothing.
QRect DessinerTexteXY(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, int32_t hauteur, const QString& texte,
                      int32_t alignement, TFontStyles styles, TypeOptionsDessinTexte options,
                      TColor couleurHalo = clNone);
// DessinerTexteXY at the rectangle's corner, width and height.
QRect DessinerTexteRect(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement,
                        TFontStyles styles, TypeOptionsDessinTexte options, TColor couleurHalo = clNone);
// The same in the canvas's font as it is, wrapped with ellipses.
inline QRect DessinerTexteRect(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement) {
  return DessinerTexteRect(canvas, rectangle, texte, alignement, StylesPolice(canvas.Font()), 0);
}
// The rectangle (at the origin) that the text takes at the rectangle's
// width, wrapped, in the canvas's font as it is; nothing is painted.
inline QRect CalculerRectTexte(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement) {
  if (texte.isEmpty()) return QRect();
  return CalculerRectTexte(canvas, 0, 0, std::max(rectangle.width(), 1), texte, alignement, StylesPolice(canvas.Font()),
                           0);
}
inline QRect DessinerTexteXYLibre(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, const QString& texte,
                                  int32_t alignement, TFontStyles styles, TypeOptionsDessinTexte options,
                                  TColor couleurHalo = clNone) {
  return DessinerTexteXY(canvas, x, y, largeur, 0, texte, alignement, styles, options, couleurHalo);
}
// The drawing step: with odtHalo, the text first eight times around its
// place (brush left clear) in the halo colour, or with clNone the colour
// contrasting with the font's; then the text. With odtUneLigne the
// rectangle is one "0" high. Answers the rectangle of the last copy.
QRect DessinerTexteAvecHalo(TCanvas canvas, const QRect& rectangle, const QString& texte, uint32_t drapeaux,
                            TypeOptionsDessinTexte options, TColor couleurHalo);

// The font as it measures at that DPI (same point size).
QFont PoliceADPI(const QFont& police, int32_t dpi);
// The extent of the text on one line in the font at that DPI.
QSize TailleTexte(const QFont& police, const QString& texte, int32_t dpi);
// The size the text takes in the rectangle with the DrawText flags (DT_
// flags of the canvas: DT_WORDBREAK, DT_SINGLELINE, DT_NOPREFIX...) in the
// font at that DPI, as DT_CALCRECT measures it; a null font measures nothing.
QSize TailleTexteRect(const QFont* police, const QString& texte, const QRect& rectangle, uint32_t drapeaux,
                      int32_t dpi);

// The height at which a text of icon-font glyphs fits the width: at the
// asked height when it fits; else reduced in proportion (not below 3), then
// by 1 until it fits or reaches 3. largeurA gives the text's width at a height.
int32_t HauteurGlyphesAjustee(int32_t hauteur, int32_t largeur, const std::function<int32_t(int32_t)>& largeurA);
// True when some character of the text is above U+E000.
bool ContientCaracterePrive(QStringView texte);
// Fits the canvas's font, face "Orva-Font" (plain for a text holding a
// character above U+E000, else bold), to the size (TCanvas::AjusterPolice):
// the size takes the extent; the canvas's font is given back. Answers
// whether the text fits.
bool AjusterPoliceOrvaFont(TCanvas canvas, QSize& taille, const QString& texte);
// Measures glyphs of the icon font at the size's height, made smaller when
// too wide (HauteurGlyphesAjustee); the extent is written into the size.
// Plain for a text holding a character above U+E000, else bold. The
// canvas's font is given back.
void MesurerTexteGlyphes(TCanvas canvas, QSize& taille, const QString& caracteres);

// Draws the icon-font characters in the rectangle, fitted and aligned both
// ways by the glyph painter (PeindreGlyphe, no overlay), in the canvas's pen
// colour. Without the icon font only the glyphs with a drawing of their own
// show; never a raw character. The canvas's font and colours are given back.
void DessinerGlyphe(TCanvas canvas, const QRect& rectangle, const QString& caracteres, int32_t horizontal,
                    int32_t vertical);

// The directions of DrawArrow.
inline constexpr int32_t kFlecheGauche = 0;
inline constexpr int32_t kFlecheDroite = 1;
inline constexpr int32_t kFlecheHaut = 2;
inline constexpr int32_t kFlecheBas = 3;
inline constexpr int32_t kFlecheCoin = 4;
// The triangle of an arrow at (x, y) of that size (made odd: upwards, but
// downwards for the corner) and the rectangle it takes (the pen's width
// added for down and corner); false for another direction.
bool GeometrieFleche(int32_t x, int32_t y, int32_t taille, int32_t direction, int32_t largeurCrayon,
                     std::array<QPoint, 3>& points, QRect& rectangle);
// A filled triangle in the pen and brush colours; the canvas is given back
// as it was. Answers the arrow's rectangle (empty for another direction).
QRect DrawArrow(TCanvas canvas, int32_t x, int32_t y, int32_t taille, int32_t direction, TColor crayon, TColor pinceau);

// A translucent veil (alpha 80) over the rectangle: red for choice 0,
// green for choice 1; no frame.
void VoilerRect(TCanvas canvas, const QRect& rectangle, int32_t choix);
// An anti-aliased rounded rectangle, corners of diameter rayon scaled from
// 96 DPI: filled with the canvas's brush (alpha 0 opaque, else 1 to 255)
// unless clear; outlined unless the pen is clear, a pen of width w drawn as
// w nested one-pixel outlines, each deflated by one more pixel.
void DessinerRectArrondi(TCanvas canvas, const QRect& rectangle, int32_t alpha, int32_t rayon);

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
// An anti-aliased check box: a square as high as the rectangle at its
// left, in the colours of CouleursCase; grayed shows a hatch (and never the
// tick), checked a tick. The canvas's pen and brush are given back.
void DessinerCaseACocher(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat);
// An anti-aliased radio button: a circle, with a disk when checked.
void DessinerBoutonRadio(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat);

}  // namespace orvane
