/*
 * Opens a page's recording with a canvas at construction, and plays a recording onto another
 * painter at a given point.
 */
#include "printing/mise_en_page/page_rapport.h"

#include <QPainter>

namespace orvane::impression {

TPageRapport::TPageRapport(const QSize& taillePixels, const QSize& tailleCentiemesMm)
    : FImage(taillePixels), FTaillePixels(taillePixels), FTailleCentiemesMm(tailleCentiemesMm) {
  FCanvas.emplace(&FImage);
}

void RejouerPage(QPainter& peintre, const TEnregistrementPage& image, const QPoint& position) {
  // Save and restore keep the translation from shifting what the caller draws next.
  peintre.save();
  peintre.translate(position);
  image.Jouer(peintre);
  peintre.restore();
}

}  // namespace orvane::impression
