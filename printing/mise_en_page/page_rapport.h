// A generated page of a report: a picture recorded through a canvas at the
// output's resolution, with its size in device pixels and in hundredths of
// a millimetre. The canvas draws on the page until the page is validated;
// the picture is then complete and may be replayed any number of times on
// a preview, a page image, a PDF or a printer.
//
//   auto page = std::make_unique<TPageRapport>(QSize(2100, 2970), QSize(21000, 29700));
//   page->Canvas()->Rectangle(QRect(100, 100, 400, 200));
//   page->FermerCanvas();
//   RejouerPage(peintre, page->Image(), QPoint(0, 0));
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"

#include <QPicture>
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
  // Closes the canvas and frees the picture once the page is output: the
  // page then replays blank.
  void LibererImage() {
    FCanvas.reset();
    FImage = QPicture();
  }
  // Complete only once the canvas is closed.
  const QPicture& Image() const { return FImage; }
  QSize TaillePixels() const { return FTaillePixels; }
  QSize TailleCentiemesMm() const { return FTailleCentiemesMm; }

 private:
  QPicture FImage;
  QSize FTaillePixels;
  QSize FTailleCentiemesMm;
  std::optional<TCanvas> FCanvas;
};

// Draws the picture with its top-left corner at that point, one picture
// pixel for one unit of the painter's coordinates whatever the device's
// resolution (a picture replayed as such is scaled by the device's
// resolution over the screen's).
void RejouerPage(QPainter& peintre, const QPicture& image, const QPoint& position);

}  // namespace orvane::impression
