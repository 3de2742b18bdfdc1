#include "printing/imprimables/contexte_rapport.h"

namespace orvane::impression {

QSize IContexteRapport::DecoupageRegulier(int32_t ANbBlocsX, int32_t ANbBlocsY, TGouttieres* AGouttieres,
                                          const QSize& ATaille) {
  if (ANbBlocsX <= 0 || ANbBlocsY <= 0) return {};
  const int32_t gouttiereX = AGouttieres ? AGouttieres->ValeurEnPixels(0) : 0;
  const int32_t gouttiereY = AGouttieres ? AGouttieres->ValeurEnPixels(1) : 0;
  return QSize((ATaille.width() - (ANbBlocsX - 1) * gouttiereX) / ANbBlocsX,
               (ATaille.height() - (ANbBlocsY - 1) * gouttiereY) / ANbBlocsY);
}

}  // namespace orvane::impression
