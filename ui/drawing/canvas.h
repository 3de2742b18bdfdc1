// The canvas that the drawing routines take: a QPainter on a widget or on a
// picture, seen as the toolkit draws on it with GDI's conventions: a font
// with a colour of its own, a pen with a style, a brush that may be clear;
// shapes cover x1..x2-1 with their outline inside and no anti-aliasing;
// texts written by the DrawText rules (the DT_ flags below) through a layout
// of our own: alignment, word break with CR LF and LF, single line, end and
// word ellipses, prefixes, tabs, clipping.
//
//   void TMonControle::paintEvent(QPaintEvent*) {
//     TCanvas canvas(this);                    // owns its painter
//     canvas.SetBrushStyle(bsClear);
//     canvas.TextRect(rect(), texte, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
//   }
//   DessinerGlyphe(peintre, r, glyphe, kAlignementCentre, kAlignementCentre);   // a painter is a canvas
//
// A canvas is a light handle: copies draw with the same painter and share
// its state (font, font colour, pen, brush); one made over a device ends
// its painter when the last copy goes. A canvas made over a capture has no
// device context: the texts written with TextOut go to the capture, and
// the writers that ask HandleAllocated() hand them there instead of
// painting. A canvas made over a QPainter writes its texts in the pen's
// colour until a font colour is set. Main thread only.
#pragma once

#include "application/skin/couleur.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

namespace orvane {

// The brush's style: filled, or clear (nothing behind texts and shapes).
enum TBrushStyle : uint8_t { bsSolid, bsClear };
// The pen's style; psClear draws no outline, psInsideFrame and psAlternate
// draw solid.
enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};

// The six interaction states of a drawn button or cell (dessin.h).
enum EnumFBITypeImage : uint8_t;

// The DrawText flags that the toolkit's text painters use. Vertical
// alignment holds for a single line only.
inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;

// A text laid out by the DrawText flags in a rectangle: its lines as they
// are written (ellipses in place, prefixes taken out), each with its width
// and offset from the rectangle's left, the line height (ascent + descent)
// and the offset of the first line from the rectangle's top.
struct TMiseEnPageTexte {
  struct TLigne {
    QString Texte;
    int32_t Largeur = 0;
    int32_t X = 0;
    // The position in Texte of the character that a prefix underlines, or -1.
    int32_t Souligne = -1;
    // The line shaped once, as it is written: its glyphs placed from the
    // line's left at its top, their baseline at BaseGlyphes. Not for a line
    // with tabs to expand, nor for a layout that only measures.
    bool Faconnee = false;
    QList<QGlyphRun> Glyphes;
    qreal BaseGlyphes = 0;
  };
  std::vector<TLigne> Lignes;
  int32_t HauteurLigne = 0;
  int32_t Y = 0;
  // The widest line, and the lines' height.
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
};
// Lays the text out in the rectangle: breaks at its own CR LF, LF and CR
// unless DT_SINGLELINE; with DT_WORDBREAK breaks between words at the
// rectangle's width (a word wider than a line is cut with "…" under
// DT_WORD_ELLIPSIS, else broken where it reaches the edge). With
// DT_END_ELLIPSIS a line wider than the rectangle ends with "…", and a
// wrapped text taller than the rectangle ends at its last whole line with
// "…" (not under DT_CALCRECT, which counts every line). Without DT_NOPREFIX
// "&" underlines the next character and "&&" writes one. Each line is
// shaped once: its width and the glyphs that draw it come from that shaping
// (an ellipsis cuts the line where its own shaping reaches the width).
// Cached by text, font, size and flags.
std::shared_ptr<const TMiseEnPageTexte> MettreEnPageTexte(const QFont& police, const QString& texte, const QSize& place,
                                                          uint32_t drapeaux);
// What DrawText writes in a rectangle of that size: the lines of the layout.
QString TexteSelonDrapeaux(const QFont& police, const QString& texte, const QSize& place, uint32_t drapeaux);

// The paint engine type (a QPaintEngine::Type, QPaintEngine::User + 1) of
// a surface that records its drawing for a later replay and keeps texts as
// characters, shaped by the painter it is replayed into (a report's page):
// a vector surface, whose engine is an IMoteurEnregistrement.
inline constexpr int kTypeMoteurEnregistrement = 51;

// The engine of such a surface takes a plain text whole, in the painter's
// state, without the painter shaping it first: a canvas hands it a text
// whose shaping nothing recorded depends on.
class IMoteurEnregistrement {
 public:
  virtual ~IMoteurEnregistrement() = default;
  // Records the text in the painter's current state (font, pen,
  // transform, clip), its baseline starting at the point.
  virtual void EnregistrerTexte(const QPointF& base, const QString& texte) = 0;
};

// Where a canvas without device context sends its texts (a capturing
// canvas records them instead of painting).
class ICaptureCanvas {
 public:
  virtual ~ICaptureCanvas() = default;
  virtual void TextOut(int32_t x, int32_t y, const QString& texte) = 0;
};

// The drawing state that SauverEtat keeps: pen and brush colours and styles.
// A font's ascent and line height, kept per font (measuring them asks the
// font engine each time).
struct TMesuresPolice {
  int32_t Ascent = 0;
  int32_t Hauteur = 0;
};
TMesuresPolice MesuresPolice(const QFont& police);

struct TypeEtatCanvas {
  QColor PenColor;
  QColor BrushColor;
  TBrushStyle BrushStyle = bsSolid;
  TPenStyle PenStyle = psSolid;
};

class TCanvas {
 public:
  // Over a painter the caller keeps (a routine that takes a canvas also
  // takes a painter).
  TCanvas(QPainter& peintre);  // NOLINT(google-explicit-constructor)
  // Over a widget in its paint event or a picture: the canvas begins its own
  // painter there.
  explicit TCanvas(QPaintDevice* surface);
  // Without device context: texts go to the capture; fonts measure on a
  // picture of the canvas's own.
  explicit TCanvas(std::shared_ptr<ICaptureCanvas> capture);

  QPainter& Peintre() const { return *FEtat->Peintre; }
  // False for a canvas over a capture.
  bool HandleAllocated() const { return FEtat->Capture == nullptr; }

  QFont Font() const;
  // Nothing is done for a font equal to the last one set while the painter still holds it.
  void SetFont(const QFont& police);
  // The colour in which texts are written; the pen's until one is set.
  QColor FontColor() const;
  void SetFontColor(const QColor& couleur);
  QColor PenColor() const;
  // The pen's colour; its style stays.
  void SetPenColor(const QColor& couleur);
  TPenStyle PenStyle() const;
  void SetPenStyle(TPenStyle style);
  int32_t PenWidth() const;
  void SetPenWidth(int32_t largeur);
  QColor BrushColor() const;
  // The brush's colour; a clear brush becomes solid.
  void SetBrushColor(const QColor& couleur);
  TBrushStyle BrushStyle() const;
  void SetBrushStyle(TBrushStyle style);
  bool Antialiasing() const;
  void SetAntialiasing(bool lisse);

  // The text on one line in the font: width and line height.
  QSize TextExtent(const QString& texte) const;
  int32_t TextWidth(const QString& texte) const { return TextExtent(texte).width(); }
  int32_t TextHeight(const QString& texte) const { return TextExtent(texte).height(); }
  // The extent of "M", whose height is the painters' line height.
  QSize TailleM() const { return TextExtent(QStringLiteral("M")); }
  // Writes the text from its top-left corner, over the brush unless clear;
  // without device context hands it to the capture.
  void TextOut(int32_t x, int32_t y, const QString& texte);
  // TextOut in that font, the canvas's own left as it is: the painters of
  // glyphs that switch fonts from one glyph to the next set none. A text is
  // shaped once per font and kept.
  void TextOut(int32_t x, int32_t y, const QString& texte, const QFont& police);
  // Writes the text in the rectangle by the DrawText flags; with
  // DT_CALCRECT only measures, the rectangle taking the text's width and
  // height. Answers the text's height.
  int32_t DrawText(QRect& rectangle, const QString& texte, uint32_t drapeaux);
  void TextRect(const QRect& rectangle, const QString& texte, uint32_t drapeaux);

  // The rectangle filled with the brush (nothing when clear).
  void FillRect(const QRect& rectangle);
  // A one-pixel border just inside the rectangle, in the brush's colour.
  void FrameRect(const QRect& rectangle);
  // Outlined with the pen, filled with the brush unless clear.
  void Rectangle(const QRect& rectangle);
  void Ellipse(const QRect& rectangle);
  // Corners rounded by an ellipse of that width and height.
  void RoundRect(const QRect& rectangle, int32_t largeurCoin, int32_t hauteurCoin);
  // Closed through the points, filled alternately (odd-even).
  void Polygon(const QPoint* points, int32_t nombre);
  void MoveTo(int32_t x, int32_t y) { FEtat->Position = QPoint(x, y); }
  void LineTo(int32_t x, int32_t y);
  void Draw(int32_t x, int32_t y, const QImage& image);
  void StretchDraw(const QRect& rectangle, const QImage& image);

  void SauverEtat(TypeEtatCanvas& etat) const;
  void RestaurerEtat(const TypeEtatCanvas& etat);

  // Without device context: writes the text with TextOut and answers true;
  // else answers false and writes nothing.
  bool EcrireSansContexte(int32_t x, int32_t y, const QString& texte);
  // The rectangle's left and top moved by dx and dy and its right by -dx,
  // then EcrireTexteFormate.
  void EcrireTexteDecale(const QRect& rectangle, int32_t dx, int32_t dy, const QString& texte, uint32_t drapeaux);
  // FillRect with the brush, then EcrireTexteDecale (without device
  // context, only the text to TextOut).
  void EcrireTexteDansRect(const QRect& rectangle, const QString& texte, uint32_t drapeaux, int32_t dx = 0,
                           int32_t dy = 0);
  // The text eight times around (x, y) at that thickness in the halo
  // colour on a clear brush, then at (x, y) in the text colour (kept as
  // the font's afterwards); in the canvas's font, or in the one given.
  void EcrireTexteAvecHalo(int32_t x, int32_t y, const QString& texte, const QColor& couleurTexte,
                           const QColor& couleurHalo, int32_t epaisseur, const QFont* police = nullptr);

  // The colour filled over the rectangle at that opacity (0 to 255: 0
  // leaves the pixels), then a frame in the frame colour unless clNone.
  void RemplirRectAlpha(int32_t alpha, const QRect& rectangle, TColor couleurCadre, TColor couleur);
  // A translucent veil (alpha 80) over the rectangle: clRed for choice 0,
  // clGreen for choice 1; no frame.
  void VoilerRect(const QRect& rectangle, int32_t choix);
  // The frame, or with the frame flag off the plain fill, of the state
  // (nothing for FBITI_Normal without frame); brush clNone takes the
  // state's. Pen and brush are left so.
  void DessinerCadre6Etats(const QRect& rectangle, EnumFBITypeImage etat, bool cadre, TColor couleurPinceau);
  // Three disks of that diameter, gaps of a third of it (at least 1), the
  // row centred in the rectangle, in the colour (clNone: the enabled text
  // colour); anti-aliased.
  void DessinerTroisPoints(const QRect& rectangle, int32_t diametre, TColor couleur);
  // An anti-aliased pill over the rectangle (deflated by the pen's width
  // when the pen shows): half circles at both ends; filled (alpha 0 opaque)
  // unless the brush is clear, outlined unless the pen is.
  void DessinerPilule(const QRect& rectangle, int32_t alpha);
  // Fits the font to the size: its pixel height becomes the size's height,
  // reduced in proportion (not below 3) then by 1 while the text is wider
  // than the size's width. The size takes the final extent; answers whether
  // the text fits.
  bool AjusterPolice(QSize& taille, const QString& texte);

 private:
  friend class TGardePoliceCanvas;
  struct TEtat {
    // The picture of a canvas without device context, which its painter outlives not.
    std::shared_ptr<QImage> Image;
    std::shared_ptr<QPainter> Propre;
    QPainter* Peintre = nullptr;
    std::shared_ptr<ICaptureCanvas> Capture;
    std::optional<QColor> CouleurPolice;
    QPoint Position;
    // The last font given to SetFont and the painter's font made from it:
    // while the painter still holds the latter, an equal font is not set again.
    QFont PoliceDemandee;
    QFont PoliceResolue;
    bool PoliceConnue = false;
  };
  std::shared_ptr<TEtat> FEtat;
};

// Gives the canvas's pen (colour, style, width) and brush (colour, style)
// back when it goes, for the painters that leave the canvas as they found it.
// Gives the canvas's font and font colour (set or following the pen) back
// when it goes.
class TGardePoliceCanvas {
 public:
  explicit TGardePoliceCanvas(TCanvas canvas)
      : FCanvas(canvas), FPolice(canvas.Font()), FCouleur(canvas.FEtat->CouleurPolice) {}
  ~TGardePoliceCanvas() {
    FCanvas.SetFont(FPolice);
    FCanvas.FEtat->CouleurPolice = FCouleur;
  }
  TGardePoliceCanvas(const TGardePoliceCanvas&) = delete;
  TGardePoliceCanvas& operator=(const TGardePoliceCanvas&) = delete;

 private:
  TCanvas FCanvas;
  QFont FPolice;
  std::optional<QColor> FCouleur;
};

class TGardeEtatCanvas {
 public:
  explicit TGardeEtatCanvas(TCanvas canvas) : FCanvas(canvas), FLargeur(canvas.PenWidth()) { canvas.SauverEtat(FEtat); }
  ~TGardeEtatCanvas() {
    FCanvas.RestaurerEtat(FEtat);
    FCanvas.SetPenWidth(FLargeur);
  }
  TGardeEtatCanvas(const TGardeEtatCanvas&) = delete;
  TGardeEtatCanvas& operator=(const TGardeEtatCanvas&) = delete;

 private:
  TCanvas FCanvas;
  TypeEtatCanvas FEtat;
  int32_t FLargeur;
};

}  // namespace orvane
