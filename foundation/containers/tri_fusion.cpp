/*
 * Implements the arithmetic and the checks of the merge sort's support class; the methods share no
 * state, and errors are raised as Exception with a resource text.
 */
#include "foundation/containers/tri_fusion.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <limits>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SDebutApresFin, "fromIndex > toIndex");
OV_TEXTE_RESSOURCE(SDebutNegatif, "fromIndex < 0");
OV_TEXTE_RESSOURCE(SFinApresTableau, "toIndex > arrayLen");
OV_TEXTE_RESSOURCE(SContratComparaisonViole, "Comparison method violates its general contract!");

}  // namespace

int32_t TSupportTriFusion::LongueurRunMinimale(int32_t n) {
  int32_t bitPerdu = 0;
  while (n >= kLongueurMinimaleFusion) {
    // Remembers whether any 1 was shifted out: 41 becomes 20 and loses a 1, giving 21.
    bitPerdu |= n & 1;
    n >>= 1;
  }
  return n + bitPerdu;
}

int32_t TSupportTriFusion::CapaciteZoneTravail(int32_t m) {
  // 64 bits wide, since for m from 1 << 30 up the doubling reaches 1 << 31, which int32_t cannot
  // hold.
  int64_t capacite = 1;
  while (capacite <= m) capacite <<= 1;
  return capacite > std::numeric_limits<int32_t>::max() ? m : static_cast<int32_t>(capacite);
}

void TSupportTriFusion::VerifierIntervalle(int32_t longueurTableau, int32_t de, int32_t a) {
  // The order decides which error a doubly wrong range reports. Past the first two checks 0 <= de
  // <= a holds, so the last one bounds both ends.
  if (de > a) throw Exception(SDebutApresFin);
  if (de < 0) throw Exception(SDebutNegatif);
  if (a > longueurTableau) throw Exception(SFinApresTableau);
}

void TSupportTriFusion::LeverContratComparaisonViole() { throw Exception(SContratComparaisonViole); }

}  // namespace orvane
