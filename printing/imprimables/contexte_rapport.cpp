/*
 * Computes the size of one block when an area is split into a regular grid.
 */
#include "printing/imprimables/contexte_rapport.h"

namespace orvane::impression {

QSize IContexteRapport::DecoupageRegulier(int32_t nbBlocsX, int32_t nbBlocsY, TGouttieres* gouttieres,
                                          const QSize& taille) {
  if (nbBlocsX <= 0 || nbBlocsY <= 0) return {};
  const int32_t gouttiereX = gouttieres ? gouttieres->ValeurEnPixels(0) : 0;
  const int32_t gouttiereY = gouttieres ? gouttieres->ValeurEnPixels(1) : 0;
  // Three blocks across 800 pixels with gutters of 10 share 780, so each is 260 wide.
  return QSize((taille.width() - (nbBlocsX - 1) * gouttiereX) / nbBlocsX,
               (taille.height() - (nbBlocsY - 1) * gouttiereY) / nbBlocsY);
}

}  // namespace orvane::impression
