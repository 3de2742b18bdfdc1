// Glyph descriptors of the icon font and their painters: a glyph (or a few
// characters) with its colour, state and size class, optionally with an
// overlay laid over its right edge at half its size: a mark of the icon font
// (a red cross, a lock, a green tick) or a short text; painted in a
// rectangle, measured, turned into a picture, a PNG or an HTML element, or
// shown by a small control.
//
//   const TypeInfoChar titre = TypeInfoChar::CreateBasic(C_icon_cog, clWhite, efsNormal, rNormal);
//   DessinerInfoChar(canvas, cellule, TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone,
//                                                              efsNormal), kAlignementCentre);
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"
#include "ui/drawing/formes_lissees.h"

#include "application/skin/couleur.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace orvane {

class TOvPngImage;

// One character of the icon font; 0 is no glyph.
using TypeCodeChar = uint16_t;

// The overlay's colour; fcBaseColor is the main glyph's.
enum TypeOrvaFontColor : uint8_t { fcNone, fcRed, fcGreen, fcBlue, fcOrange, fcGrayed, fcBaseColor };
// The state a glyph is drawn in.
enum TypeOrvaFontState : uint8_t { efsNormal, efsDisabled, efsDown };
// The glyph's size class in a list cell, from the largest to the smallest
// (the painters ignore it).
enum TypeOrvaFontRatio : uint8_t { rGrand, rNormal, rMoyen, rPetit };
// The overlay marks (kSuperpositions gives each one's glyph, colour rule
// and backdrop).
enum TypeOrvaFontSuperposition : uint8_t {
  fsNone,
  fsCheckNone,
  fsCheckPartial,
  fsCheckAll,
  fsDelete,
  fsLock,
  fsUnlock,
  fsAsterisk,
  fsQuestion,
  fsExclamation,
  fsExclamationRond,
  fsInformation,
  fsMail,
  fsPJ,
  fsIndividu,
  fsNet,
  fsPastille,
  fsNePasDeranger,
  fsCircle,
  fsAjouter,
  fsLien,
  fsEtoile,
  fsRepeat,
  fsRefresh,
  fsResizeV,
  fsResizeH,
  fsArrowLeft,
  fsArrowRight,
  fsArrowUp,
  fsArrowDown,
  fsConfig,
  fsVS,
  fsHeure,
  fsParam,
  fsAbsent,
  fsEntreprise,
  fsReply,
  fsEditer,
  fsLoupe,
  fsEleve,
  fsSablier,
  fsAlternance,
  fsPourCent,
  fsListe,
  fsCloche,
  fsLaurier,
  fsPremierSecours,
  fsSensInterdit,
  fsFicheTVide,
  fsFicheTPleine,
  fsMegaphone,
  fsJeuExterieur,
  fsBulleVide,
  fsDeploye,
  fsReploye,
  fsPartage
};
inline constexpr int32_t kNombreSuperpositions = fsPartage + 1;

// What is drawn under an overlay, in the overlay's backdrop colour: a
// rectangle one pixel larger than the mark, an anti-aliased disk ten per
// cent larger, or a halo (the mark outlined one pixel wide).
enum TypeFondSuperposition : uint8_t { fspRectangle = 0, fspDisque = 2, fspHalo = 4 };
// How a mark takes its colour: the descriptor's (none when fcNone), the
// descriptor's else an imposed one, or always the imposed one.
enum TypeRegleCouleurSuperposition : uint8_t { rcsDonnee, rcsDonneeSinon, rcsToujours };

struct TypeDescriptionSuperposition {
  TypeCodeChar Glyphe;
  TypeRegleCouleurSuperposition Regle;
  TypeOrvaFontColor CouleurImposee;
  TypeFondSuperposition Fond;
};
extern const std::array<TypeDescriptionSuperposition, kNombreSuperpositions> kSuperpositions;

struct TypeInfoChar {
  // The main glyph (0 when the descriptor holds characters instead).
  TypeCodeChar FCodeChar = 0;
  TypeOrvaFontSuperposition FSuperposition = fsNone;
  // The overlay's vertical place (kAlignementHaut, Bas or Centre); it always
  // sits at the right.
  int32_t FSupVAlign = 0;
  // A short text laid over instead of the mark.
  QString FSuperpositionText;
  // Characters drawn instead of FCodeChar: glyphs, or a plain text drawn in
  // bold "Arial" when none is a private-use character.
  QString FOrvaString;
  TypeOrvaFontRatio FRatio = rNormal;
  // clNone: the canvas's font colour.
  TColor FontColor = clNone;
  // Fills the whole rectangle first unless clNone.
  TColor BkgColor = clNone;
  TypeOrvaFontColor SuperposClr = fcNone;
  TypeOrvaFontState PictoState = efsNormal;
  // Carried for the controls that show hints; never painted.
  QString HintCommentaire;

  static TypeInfoChar CreateBasic(TypeCodeChar code, TColor couleur, TypeOrvaFontState etat, TypeOrvaFontRatio ratio);
  // Nothing for an empty string or the single character U+0000.
  static TypeInfoChar CreateBaseString(const QString& caracteres, TColor couleur, TypeOrvaFontState etat);
  static TypeInfoChar CreateFull(TypeCodeChar code, TypeOrvaFontSuperposition superposition, int32_t placeVerticale,
                                 TypeOrvaFontColor couleurSuperposition, TypeOrvaFontState etat);
  static TypeInfoChar CreateFullSupText(TypeCodeChar code, const QString& texteSuperposition, int32_t placeVerticale,
                                        TypeOrvaFontColor couleurSuperposition, TypeOrvaFontState etat);
  static TypeInfoChar Empty() { return CreateBasic(0, clNone, efsNormal, rNormal); }
  void Reset() { *this = TypeInfoChar(); }
  bool Initialized() const { return FCodeChar != 0 || !FOrvaString.isEmpty(); }
  // FOrvaString, else the character of FCodeChar.
  QString CharsString() const;
  // Changes the overlay; false, changing nothing, when the mark and the place
  // are the same and the colour is fcNone or already the overlay's.
  bool UpdateSuperposition(TypeOrvaFontSuperposition superposition, TypeOrvaFontColor couleur, int32_t placeVerticale);

  // FRatio, BkgColor and HintCommentaire are not compared.
  friend bool operator==(const TypeInfoChar& a, const TypeInfoChar& b);
};

// An overlay as it is drawn: its character (0: none), its colour and its
// backdrop.
struct TypeSuperpositionResolue {
  TypeCodeChar Caractere;
  QColor Couleur;
  TypeFondSuperposition Fond;
};
// The mark's character and backdrop; its colour: fcBaseColor is the font
// colour given (the disabled glyph colour when disabled); else the mark's
// imposed colour, the given one, or its default; disabled gives the
// disabled glyph colour, pressed the pale variants and, without colour,
// the background colour; no colour is the enabled glyph colour.
TypeSuperpositionResolue ResoudreSuperposition(TypeOrvaFontSuperposition superposition, TypeOrvaFontColor couleur,
                                               TypeOrvaFontState etat, const QColor& couleurPolice);
// True when the overlay has a colour of its own (given, imposed or by default).
bool SuperpositionColoree(const TypeInfoChar& info);

// One drawn item: the box it is placed in (then its own box), the ink's
// offset from the text's origin, its size, the font and the characters.
struct TypeDrawInfo {
  QRect ZoneRect;
  QPoint Origin;
  QSize Size;
  int32_t FontHeight = 0;
  QString FontName;
  bool Gras = false;
  QString Texte;
  // Top, bottom or centre (halves rounded to even).
  void VAlign(int32_t alignement);
  // Left, right or centre; with the square flag the width is at least the
  // glyph's height.
  void HAlign(int32_t alignement, bool carre);
};

// The common painter: the text (icon-font glyphs, or bold "Arial" scaled by
// its ink when it holds no private-use character) fitted to the rectangle
// and aligned; the overlay (a character, or a text on a rectangle) at half
// the size at its right edge and at its vertical place, over its backdrop.
// Measuring only draws nothing. Returns the main item's box; the canvas is
// given back as it was whatever happens.
QRect PeindreGlyphe(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t horizontal, int32_t vertical,
                    TypeCodeChar caractereSuperposition, const QString& texteSuperposition,
                    const QColor& couleurSuperposition, TypeFondSuperposition fond, int32_t placeSuperposition,
                    TColor fondSuperposition, TColor fondTotal, bool mesurer);
// How many overlay disks are kept for painting again (dropped when the fonts
// of the process change).
int32_t DisquesSuperpositionGardes();
// How many glyph cells are kept as pictures (dropped when the fonts of the
// process change).
int32_t CellulesGlyphesGardees();
// The box DessinerInfoChar fills with left and top alignment; draws nothing.
QRect MesurerInfoChar(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info);

// The glyph and its overlay fitted to the rectangle, aligned both ways;
// the background filled when BkgColor is set; the overlay's backdrop in the
// given colour, else BkgColor, else the brush colour on entry. Returns the
// glyph's box; the canvas is given back as it was.
QRect DessinerInfoChar(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info, int32_t horizontal,
                       int32_t vertical = 2, TColor fondSuperposition = clNone);
// A bare string of characters with loose overlay settings, painted as
// DessinerInfoChar paints a descriptor (the pen-colour painter without
// overlay is the five-argument DessinerGlyphe).
QRect DessinerGlyphe(TCanvas canvas, const QRect& rectangle, const QString& caracteres, int32_t horizontal,
                     int32_t vertical, TypeOrvaFontSuperposition superposition, TypeOrvaFontColor couleurSuperposition,
                     int32_t placeSuperposition, TypeOrvaFontState etat, TColor fondSuperposition, TColor fond);
// The glyph inside a shape (DessinerFormeAvecTexte) in the icon font; with
// an overlay mark the shape is drawn without text and the descriptor
// painted centred in the squared text box, the shape's fill behind the
// overlay. The canvas's font is given back.
TypeResultatForme DessinerInfoCharDansForme(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info,
                                            TypeCharShape forme, const TCtrlColors& couleurs, TypeSurface surface,
                                            TypePerimetre perimetre, bool mesureSeule, bool lisse);
// A new picture of that size filled with the colour, the glyph centred on it
// with that colour behind its overlay, then every pixel of that very colour
// made transparent (as a menu's picture with a transparent colour shows);
// clNone: painted on a transparent picture.
QImage CreerBitmapInfoChar(const TypeInfoChar& info, const QSize& taille, TColor fond);

// The descriptor drawn on a picture fitted to its characters (the asked
// width kept when they do not fit), white made transparent on request, the
// glyph in the colour when it has none; null for an empty descriptor.
std::unique_ptr<TOvPngImage> RendreInfoCharEnPNG(const QSize& taille, const TypeInfoChar& info, bool transparent,
                                                 TColor couleur);
// The glyph as a transparent square of that side in an HTML image element
// (GraphicVersHTMLImg); empty for an empty descriptor.
QString HTMLInfoChar(int32_t taille, const TypeInfoChar& info, TColor couleur);

}  // namespace orvane
