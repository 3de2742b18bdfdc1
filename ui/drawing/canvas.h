// The canvas that the drawing routines take: a QPainter on a widget or on a
// picture, seen as the toolkit draws on it: a font whose colour is the
// pen's, a pen, a brush that may be clear, anti-aliasing for the routines
// that smooth their shapes, and texts written by the DrawText rules (the DT_
// flags below: alignment, word break, single line, ellipsis, no prefix).
//
//   void TMonControle::paintEvent(QPaintEvent*) {
//     TCanvas canvas(this);                    // owns its painter
//     canvas.SetBrushStyle(bsClear);
//     canvas.TextRect(rect(), texte, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
//   }
//   DessinerGlyphe(peintre, r, glyphe, kAlignementCentre, kAlignementCentre);   // a painter is a canvas
//
// A canvas is a light handle: copies draw with the same painter, whose
// state (font, pen, brush) is the canvas's; one made over a device ends its
// painter when the last copy goes. Main thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class QImage;
class QPaintDevice;
class QPainter;

namespace orvane {

// The brush's style: filled, or clear (nothing behind texts and shapes).
enum TBrushStyle : uint8_t { bsSolid, bsClear };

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

// What DrawText writes in a rectangle of that width: the text itself, or,
// with an ellipsis flag, cut with "…" (the last line that fits the height
// under DT_WORDBREAK, the line otherwise).
QString TexteSelonDrapeaux(const QFont& police, const QString& texte, const QSize& place, uint32_t drapeaux);
// The Qt alignment and text flags that stand for the DrawText flags.
int32_t DrapeauxQt(uint32_t drapeaux);

class TCanvas {
 public:
  // Over a painter the caller keeps (a routine that takes a canvas also
  // takes a painter).
  TCanvas(QPainter& peintre);  // NOLINT(google-explicit-constructor)
  // Over a widget in its paint event or a picture: the canvas begins its own
  // painter there.
  explicit TCanvas(QPaintDevice* surface);

  QPainter& Peintre() const { return *FPeintre; }

  QFont Font() const;
  void SetFont(const QFont& police);
  // The font's colour: the pen's, with which texts are written.
  QColor FontColor() const { return PenColor(); }
  void SetFontColor(const QColor& couleur) { SetPenColor(couleur); }
  QColor PenColor() const;
  void SetPenColor(const QColor& couleur);
  int32_t PenWidth() const;
  void SetPenWidth(int32_t largeur);
  QColor BrushColor() const;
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
  // Writes the text from its top-left corner, over the brush unless clear.
  void TextOut(int32_t x, int32_t y, const QString& texte);
  // Writes the text in the rectangle by the DrawText flags; with
  // DT_CALCRECT only measures, the rectangle taking the text's width and
  // height. Answers the text's height.
  int32_t DrawText(QRect& rectangle, const QString& texte, uint32_t drapeaux);
  void TextRect(const QRect& rectangle, const QString& texte, uint32_t drapeaux);

  // The rectangle filled with the brush (nothing when clear).
  void FillRect(const QRect& rectangle);
  // Outlined with the pen, filled with the brush unless clear.
  void Rectangle(const QRect& rectangle);
  void MoveTo(int32_t x, int32_t y) { FPosition = QPoint(x, y); }
  void LineTo(int32_t x, int32_t y);
  void Draw(int32_t x, int32_t y, const QImage& image);
  void StretchDraw(const QRect& rectangle, const QImage& image);

  // A translucent veil (alpha 80) over the rectangle: red for choice 0,
  // green for choice 1; no frame.
  void VoilerRect(const QRect& rectangle, int32_t choix);
  // Fits the font to the size: its pixel height becomes the size's height,
  // reduced in proportion (not below 3) then by 1 while the text is wider
  // than the size's width. The size takes the final extent; answers whether
  // the text fits.
  bool AjusterPolice(QSize& taille, const QString& texte);

 private:
  std::shared_ptr<QPainter> FPropre;
  QPainter* FPeintre;
  QPoint FPosition;
};

}  // namespace orvane
