#include "printing/mise_en_page/page_rapport.h"

#include <QPainter>
#include <QPaintDevice>

namespace orvane::impression {

TPageRapport::TPageRapport(const QSize& ATaillePixels, const QSize& ATailleCentiemesMm)
    : FTaillePixels(ATaillePixels), FTailleCentiemesMm(ATailleCentiemesMm) {
  FImage.setBoundingRect(QRect(QPoint(0, 0), ATaillePixels));
  FCanvas.emplace(&FImage);
}

void RejouerPage(QPainter& APeintre, const QPicture& AImage, const QPoint& APosition) {
  const QPaintDevice* peripherique = APeintre.device();
  APeintre.save();
  APeintre.translate(APosition);
  if (peripherique && peripherique->logicalDpiX() > 0 && peripherique->logicalDpiY() > 0)
    APeintre.scale(static_cast<qreal>(AImage.logicalDpiX()) / peripherique->logicalDpiX(),
                   static_cast<qreal>(AImage.logicalDpiY()) / peripherique->logicalDpiY());
  APeintre.drawPicture(0, 0, AImage);
  APeintre.restore();
}

}  // namespace orvane::impression
