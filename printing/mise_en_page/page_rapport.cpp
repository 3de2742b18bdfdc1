#include "printing/mise_en_page/page_rapport.h"

#include <QPainter>
#include <QPaintDevice>

namespace orvane::impression {

TPageRapport::TPageRapport(const QSize& taillePixels, const QSize& tailleCentiemesMm)
    : FTaillePixels(taillePixels), FTailleCentiemesMm(tailleCentiemesMm) {
  FImage.setBoundingRect(QRect(QPoint(0, 0), taillePixels));
  FCanvas.emplace(&FImage);
}

void RejouerPage(QPainter& peintre, const QPicture& image, const QPoint& position) {
  const QPaintDevice* peripherique = peintre.device();
  peintre.save();
  peintre.translate(position);
  if (peripherique && peripherique->logicalDpiX() > 0 && peripherique->logicalDpiY() > 0)
    peintre.scale(static_cast<qreal>(image.logicalDpiX()) / peripherique->logicalDpiX(),
                  static_cast<qreal>(image.logicalDpiY()) / peripherique->logicalDpiY());
  peintre.drawPicture(0, 0, image);
  peintre.restore();
}

}  // namespace orvane::impression
