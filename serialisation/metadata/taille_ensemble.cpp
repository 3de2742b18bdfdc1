/*
 * Counts the bytes an ordinal range touches: 0 to 40 gives 5 - 0 + 1 = 6, rounded to 8.
 */
#include "serialisation/metadata/taille_ensemble.h"

namespace orvane {

int32_t TailleEnsemble(int32_t plusBasse, int32_t plusHaute, bool arrondir) {
  const int32_t taille = plusHaute / 8 - plusBasse / 8 + 1;
  if (!arrondir || taille > 7) return taille;
  if (taille <= 2) return taille;
  return taille <= 4 ? 4 : 8;
}

}  // namespace orvane
