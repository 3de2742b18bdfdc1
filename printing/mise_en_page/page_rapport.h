// A generated page of a report: a drawing recorded through a canvas at the
// output's resolution (TEnregistrementPage), with its size in device
// pixels and in hundredths of a millimetre. The canvas draws on the page
// until the page is validated; the drawing is then complete and may be
// replayed any number of times on a preview, a page image, a PDF or a
// printer.
//
//   auto page = std::make_unique<TPageRapport>(QSize(2100, 2970), QSize(21000, 29700));
//   page->Canvas()->Rectangle(QRect(100, 100, 400, 200));
//   page->FermerCanvas();
//   RejouerPage(peintre, page->Image(), QPoint(0, 0));
//
// Main thread only.
#pragma once

#include "printing/mise_en_page/enregistrement_page.h"
#include "ui/drawing/canvas.h"

#include <QPoint>
#include <QSize>

#include <optional>

class QPainter;

namespace orvane::impression {

class TPageRapport {
 public:
  // A blank page of that size whose canvas is open.
  TPageRapport(const QSize& taillePixels, const QSize& tailleCentiemesMm);
  TPageRapport(const TPageRapport&) = delete;
  TPageRapport& operator=(const TPageRapport&) = delete;

  // The canvas drawing on the page; null once closed.
  TCanvas* Canvas() { return FCanvas ? &*FCanvas : nullptr; }
  // Ends the drawing: the picture is complete. Nothing when already closed.
  void FermerCanvas() { FCanvas.reset(); }
  // Closes the canvas and frees the drawing once the page is output: the
  // page then replays blank.
  void LibererImage() {
    FCanvas.reset();
    FImage.Vider();
  }
  // Complete only once the canvas is closed.
  const TEnregistrementPage& Image() const { return FImage; }
  QSize TaillePixels() const { return FTaillePixels; }
  QSize TailleCentiemesMm() const { return FTailleCentiemesMm; }

 private:
  TEnregistrementPage FImage;
  QSize FTaillePixels;
  QSize FTailleCentiemesMm;
  std::optional<TCanvas> FCanvas;
};

// Draws the page's drawing with its top-left corner at that point, one
// page pixel for one unit of the painter's coordinates whatever the
// device's resolution.
void RejouerPage(QPainter& peintre, const TEnregistrementPage& image, const QPoint& position);

}  // namespace orvane::impression
