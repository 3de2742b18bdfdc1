/*
 * Turns a repetition count into a page grid by scanning a table sorted by count. The table holds
 * portrait shapes only, so the axes are swapped for landscape once, after the lookup. A separate
 * set names the counts that leave no cell empty and has to follow the table.
 */
#include "printing/imprimables/repartiteur_bloc.h"

#include <array>

namespace orvane::impression {

namespace {

// The portrait grid of the smallest repetition counts up to each bound.
struct TypeGrille {
  int32_t Jusqua;
  int32_t Colonnes;
  int32_t Lignes;
};
// Bounds must stay ascending, because the search takes the first one that is large enough. Each
// bound equals its columns times its rows.
constexpr std::array<TypeGrille, 16> kGrilles = {{{2, 1, 2},
                                                  {3, 1, 3},
                                                  {4, 2, 2},
                                                  {6, 2, 3},
                                                  {8, 2, 4},
                                                  {9, 3, 3},
                                                  {10, 2, 5},
                                                  {12, 3, 4},
                                                  {15, 3, 5},
                                                  {16, 4, 4},
                                                  {18, 3, 6},
                                                  {20, 4, 5},
                                                  {25, 5, 5},
                                                  {36, 6, 6},
                                                  {49, 7, 7},
                                                  {64, 8, 8}}};

}  // namespace

QSize TRepartiteurBloc::RepartirBlocs(int32_t nbBlocTotal, TPrinterOrientation orientation) const {
  QSize grille(1, 1);
  if (nbBlocTotal >= 2) {
    // 7 passes the bound 6 and stops at 8, giving 2 x 4 with one cell left over; 65 meets no bound
    // and keeps 1 x 1.
    for (const TypeGrille& g : kGrilles) {
      if (nbBlocTotal <= g.Jusqua) {
        grille = QSize(g.Colonnes, g.Lignes);
        break;
      }
    }
  }
  return orientation == poLandscape ? grille.transposed() : grille;
}

TRepartiteurBloc::TypeBytes TRepartiteurBloc::NbExactsPourRepartirBlocs() {
  TypeBytes exacts;
  // The table's bounds plus 1: a bound added there must be added here too.
  for (const int n : {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64}) exacts.set(static_cast<size_t>(n));
  return exacts;
}

}  // namespace orvane::impression
