#include "ui/drawing/texte_contour.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TexteContour, ContourAutourDesGlyphes) {
  // The outline surrounds the glyphs: pixels of its colour lie around the
  // text, those of the text's colour within; a width of 0 draws none.
  for (const int32_t epaisseur : {0, 2}) {
    SCOPED_TRACE(epaisseur);
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      QPainter peintre(&image);
      TCanvas canvas(peintre);
      QFont police(u"DejaVu Sans"_qs);
      police.setPixelSize(20);
      canvas.SetFont(police);
      DessinerTexteContour(canvas, 10, 8, u"HI"_qs, clBlack, clRed, epaisseur);
    }
    int rouges = 0;
    int noirs = 0;
    int droiteRouge = 0;
    int droiteNoire = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (p == qRgb(255, 0, 0)) {
          ++rouges;
          droiteRouge = std::max(droiteRouge, x);
        } else if (p == qRgb(0, 0, 0)) {
          ++noirs;
          droiteNoire = std::max(droiteNoire, x);
        }
      }
    EXPECT_GT(noirs, 20);
    if (epaisseur == 0) {
      EXPECT_EQ(rouges, 0);
    } else {
      EXPECT_GT(rouges, 20);
      EXPECT_GT(droiteRouge, droiteNoire);
    }
  }
}

}  // namespace
}  // namespace orvane
