/*
 * Checks the grid chosen for each range of repetition counts in both orientations, then checks the
 * set of exact counts against those grids. The second test recomputes exactness from the grid
 * itself, so the set and the table cannot drift apart unnoticed.
 */
#include "printing/imprimables/repartiteur_bloc.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

TEST(RepartiteurBloc, GrillesParNombreDeRepetitions) {
  struct Cas {
    std::vector<int32_t> repetitions;
    QSize portrait;  // columns x rows
  };
  // Each group includes the upper bound of its range, and the wider ones also its first count. The
  // first group gathers counts on both sides of the table, which fall back to a single cell.
  const std::vector<Cas> cas = {
      {{-3, 0, 1, 65, 100, 1000}, {1, 1}},
      {{2}, {1, 2}},
      {{3}, {1, 3}},
      {{4}, {2, 2}},
      {{5, 6}, {2, 3}},
      {{7, 8}, {2, 4}},
      {{9}, {3, 3}},
      {{10}, {2, 5}},
      {{11, 12}, {3, 4}},
      {{13, 14, 15}, {3, 5}},
      {{16}, {4, 4}},
      {{17, 18}, {3, 6}},
      {{19, 20}, {4, 5}},
      {{21, 23, 25}, {5, 5}},
      {{26, 30, 36}, {6, 6}},
      {{37, 49}, {7, 7}},
      {{50, 64}, {8, 8}},
  };
  const TRepartiteurBloc repartiteur;
  for (const Cas& c : cas) {
    for (const int32_t n : c.repetitions) {
      SCOPED_TRACE(std::to_string(n));
      EXPECT_EQ(repartiteur.RepartirBlocs(n, poPortrait), c.portrait);
      EXPECT_EQ(repartiteur.RepartirBlocs(n, poLandscape), c.portrait.transposed());
    }
  }
}

TEST(RepartiteurBloc, LesNombresExactsRemplissentLeurGrille) {
  const TRepartiteurBloc repartiteur;
  const TRepartiteurBloc::TypeBytes exacts = TRepartiteurBloc::NbExactsPourRepartirBlocs();
  // Covers every value the set can hold. A count is exact when its grid has that many cells: 6
  // gives 2 x 3, while 5 gets the same grid and leaves one empty.
  for (int32_t n = 0; n < 256; ++n) {
    const QSize grille = repartiteur.RepartirBlocs(n, poPortrait);
    const bool remplie = n >= 1 && grille.width() * grille.height() == n;
    EXPECT_EQ(exacts.test(static_cast<size_t>(n)), remplie) << n;
  }
  // The table's sixteen bounds and 1.
  EXPECT_EQ(exacts.count(), 17u);
}

}  // namespace
}  // namespace orvane::impression
