/*
 * Shares spare pixels in two passes over the declared entries: the first totals the weights of the
 * shown columns, the second gives each its part of what is left, then takes that part and its
 * weight off the remainders. Both passes must see the same columns as shown, or the divisor no
 * longer matches. Parts are added to the current widths, and no earlier gain is remembered here.
 */
#include "ui/lists/grille/table_elargissements_colonnes.h"

#include "ui/lists/grille/colonnes_grille.h"

#include <algorithm>
#include <limits>

namespace orvane {

void TTableElargissementsColonnes::Clear() {
  FCount = 0;
  FColonnes.clear();
  FColonnes.shrink_to_fit();
}

void TTableElargissementsColonnes::DefinirElargissement(const QString& nomColonne, int32_t coefficient,
                                                        int32_t maximum) {
  // A weight below 0 would let the running total of weights reach 0 before
  // the last column and divide by it.
  if (coefficient <= 0) return;
  if (static_cast<size_t>(FCount) == FColonnes.size()) FColonnes.resize(FColonnes.size() + 5);
  TypeElargissementColonne& e = FColonnes[static_cast<size_t>(FCount)];
  e.Nom = nomColonne;
  e.Coeff = coefficient;
  e.Maximum = maximum;
  // The pixels per unit of weight at which the cap starts to bind.
  e.Priorite = maximum != 0 ? static_cast<double>(maximum) / coefficient : std::numeric_limits<double>::infinity();
  ++FCount;
}

int32_t TTableElargissementsColonnes::Elargir(TColonnesGrille& liste, int32_t espaceDisponible) {
  int64_t totalCoeffs = 0;
  bool avecMaximum = false;
  for (int32_t i = 0; i < FCount; ++i) {
    const TypeElargissementColonne& e = FColonnes[static_cast<size_t>(i)];
    if (!liste.ColonneAffichee(e.Nom)) continue;
    totalCoeffs += e.Coeff;
    avecMaximum = avecMaximum || e.Maximum != 0;
  }
  if (totalCoeffs == 0) return 0;
  if (avecMaximum) {
    // Drops the spare slots, whose priority of 0 would sort them ahead of declared entries.
    FColonnes.resize(static_cast<size_t>(FCount));
    std::stable_sort(
        FColonnes.begin(), FColonnes.end(),
        [](const TypeElargissementColonne& a, const TypeElargissementColonne& b) { return a.Priorite < b.Priorite; });
  }
  int64_t reste = espaceDisponible;
  for (int32_t i = 0; i < FCount; ++i) {
    const TypeElargissementColonne& e = FColonnes[static_cast<size_t>(i)];
    if (!liste.ColonneAffichee(e.Nom)) continue;
    // Dividing by the remaining weights lets the last uncapped column absorb rounding and refused
    // pixels: for 100 pixels, weight 1 capped at 10 gets 10 instead of 33, then weight 2 gets 90 *
    // 2 / 2 = 90.
    int64_t part = reste * e.Coeff / totalCoeffs;
    if (e.Maximum != 0 && part > e.Maximum) part = e.Maximum;
    liste.SetLargeurColonneParNom(e.Nom, static_cast<int32_t>(liste.GetLargeurColonneParNom(e.Nom) + part));
    totalCoeffs -= e.Coeff;
    reste -= part;
  }
  return static_cast<int32_t>(espaceDisponible - reste);
}

}  // namespace orvane
