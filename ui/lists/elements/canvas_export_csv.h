// TCanvasExportCSV: the canvas the grid paints its cells on when it wants to
// know what a cell shows without showing it. It has no device context
// (HandleAllocated() is false on the canvas it hands out), so the cell
// painters hand their texts over instead of painting; it records the
// texts, the pictures and the rectangles they would take, by mode:
//   meCSV, meInfosCell  the trimmed texts joined by single spaces;
//   meCalcSize          the bounding rectangle of texts and pictures;
//   meHint              the texts, turned into HTML once an HTML fragment
//                       comes, plus their bounding rectangle.
// A text of only spaces or control characters captures nothing.
//
//   TCanvasExportCSV capture(grille.CanvasDessin(), 4, 2);
//   capture.SetModeExport(meCalcSize);
//   capture.SetTextExtentProc(mesure);
//   capture.Reinitialiser();
//   capture.Canvas().TextOut(10, 0, u"Texte"_qs);
//   capture.GetLargeurCapturee();
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"

#include "foundation/base/interface.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvane {

enum TModeExport : uint8_t { meCSV, meCalcSize, meHint, meInfosCell };

// Measures a text on one line.
using TTextExtentProc = std::function<QSize(const QString&)>;

class TCanvasExportCSV final : public ICaptureCanvas {
 public:
  // Keeps both paddings and a copy of the source canvas's font, which the
  // canvas font returns to at each reset.
  TCanvasExportCSV(const TCanvas& source, int32_t cellPadding, int32_t picPadding);
  ~TCanvasExportCSV() override = default;
  TCanvasExportCSV(const TCanvasExportCSV&) = delete;
  TCanvasExportCSV& operator=(const TCanvasExportCSV&) = delete;

  // The canvas without device context that writes here (valid while this lives).
  TCanvas Canvas() const { return FCanvas; }

  // Captured at (x, y).
  void TextOut(int32_t x, int32_t y, const QString& texte) override { CapturerTexte(x, y, texte); }
  // Captured at the rectangle's top-left corner.
  void TextRect(const QRect& rectangle, const QString& texte) {
    CapturerTexte(rectangle.left(), rectangle.top(), texte);
  }
  // The picture is recorded in every mode; in meCalcSize and meHint its
  // rectangle (plus the picture padding in width for Draw) is added.
  void Draw(int32_t x, int32_t y, const QImage& image);
  void StretchDraw(const QRect& rectangle, const QImage& image);
  // Through the measuring function; (0, 0) without one.
  QSize TextExtent(const QString& texte) const;

  // Empties the texts, the picture and the rectangle, the font back to the copy.
  void Reinitialiser();
  // Grows the bounding rectangle: a rectangle overlapping it adds its width
  // plus the height of "0" (texts handed over at one place count side by
  // side), one apart takes the union's size; left and top stay.
  void AjouterRect(const QRect& rectangle);
  // FRect's width plus the smallest left met, less the cell's left.
  int32_t GetLargeurCapturee() const { return FRect.width() + FMinOffset - FCellRect.left(); }
  // Captures one text by mode; answers its extent when it was measured, else (0, 0).
  QSize CapturerTexte(int32_t x, int32_t y, const QString& texte);
  // meHint only: the texts become HTML, then a space and the fragment.
  void AjouterHTML(const QString& html);
  // Once per cell: the texts captured so far HTML-escaped, later ones escaped as they come.
  void PasserEnHTML();
  // In meHint with HTML, the texts marked as HTML with the rectangle's width; else the texts.
  QString GetTexteCapture() const;

  const QString& Textes() const { return FTextes; }
  // The last picture drawn; null after a reset.
  const QImage& Graphic() const { return FGraphic; }
  const QRect& Rect() const { return FRect; }
  int32_t MinOffset() const { return FMinOffset; }
  const QRect& CellRect() const { return FCellRect; }
  void SetCellRect(const QRect& rectangle) { FCellRect = rectangle; }
  void SetTextExtentProc(TTextExtentProc mesure) { FTextExtentProc = std::move(mesure); }
  bool EncodeHtml() const { return FEncodeHtml; }
  int32_t CellPadding() const { return FCellPadding; }
  int32_t PicPadding() const { return FPicPadding; }
  TModeExport ModeExport() const { return FModeExport; }
  void SetModeExport(TModeExport mode) { FModeExport = mode; }

 private:
  QString FTextes;
  QImage FGraphic;
  QFont FFont;
  // The canvas's font when it was last found equal to FFont: a copy of it
  // (the same shared font) needs no comparing.
  QFont FFontVerifiee;
  QRect FRect;
  int32_t FMinOffset = 0;
  QRect FCellRect;
  TTextExtentProc FTextExtentProc;
  bool FEncodeHtml = false;
  int32_t FCellPadding;
  int32_t FPicPadding;
  TModeExport FModeExport = meCSV;
  TCanvas FCanvas;
};

// The text without leading and trailing characters of code 32 or less.
QString TexteSansBlancs(const QString& texte);

// A manager that exports several lists together (the owner of the list
// implements it); the copy of a list asks it for its text with TAB.
class IGestionExportCSVMultiListes : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionExportCSVMultiListes, IInterface, "{1A771892-A5D0-40A5-B9C8-79697C82E926}")
  virtual QString ExporterCSV(QChar delimiteur) = 0;
};

// The fields joined by the delimiter as a string list's delimited text
// writes them (quote character ", not strict): a field holding a character
// of code 0 to 32, a double quote or the delimiter is written between
// double quotes with its double quotes doubled, others as they are; a
// single empty field gives two double quotes, no field an empty text.
QString TexteDelimite(const QStringList& champs, QChar delimiteur);
// The same text added at the end of texte.
void AjouterDelimite(QString& texte, const QStringList& champs, QChar delimiteur);

}  // namespace orvane
