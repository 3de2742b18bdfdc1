// The heights of a grid's rows, kept so that nothing is stored per row
// while every row has the default height, and so that the questions the
// grid asks at every paint and mouse move (where does row R start, which
// row lies at pixel Y) are answered in O(log n) once heights differ: a
// Fenwick tree of prefix sums over the height table. A hidden row has
// height 0.
//
//   THauteursLignes h;
//   h.Redimensionner(1'000'000, 18);   // no table: every row 18 high
//   h.SetHauteur(10, 0, 18);           // the table is made; row 10 hidden
//   h.Position(11);                    // 180: rows 0..10 above row 11
//   h.LigneA(180);                     // 11
//
// Widget-free; one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

class THauteursLignes {
 public:
  int32_t Nombre() const { return FNombre; }
  // Whether a table of heights exists (some row differed from the default).
  bool Existe() const { return !FHauteurs.empty(); }
  // Changes the number of rows; new rows take the default height.
  void Redimensionner(int32_t nombre, int32_t hauteurDefaut);
  // Back to no table: every row takes the default height.
  void Vider() {
    FHauteurs.clear();
    FArbre.clear();
    FArbreVisibles.clear();
  }
  // Moves one row's height, shifting those between (no table: nothing).
  void Deplacer(int32_t depuis, int32_t vers);
  int32_t Hauteur(int32_t row, int32_t hauteurDefaut) const;
  // Makes the table on the first height that differs from the default.
  void SetHauteur(int32_t row, int32_t hauteur, int32_t hauteurDefaut);
  // Every row's height at once (one per row, else nothing changes); no
  // table when all take the default.
  void Assigner(std::vector<int32_t> hauteurs, int32_t hauteurDefaut);
  // The sum of the heights of rows 0 .. row - 1 (row may be Nombre()).
  int64_t Position(int32_t row, int32_t hauteurDefaut) const;
  // The row whose span holds the pixel offset from the top of row 0
  // (skipping hidden rows); Nombre() when the offset lies below the last
  // row, -1 when it is negative. Each shown row spans its height plus
  // traitParLigne (the grid's line under it); one descent of the tree.
  int32_t LigneA(int64_t pixel, int32_t hauteurDefaut, int32_t traitParLigne = 0) const;
  // The number of shown rows (height > 0) among rows 0 .. row - 1.
  int32_t NombreVisibles(int32_t row, int32_t hauteurDefaut) const;
  // The first shown row at or after row, Nombre() when none.
  int32_t VisibleDepuis(int32_t row, int32_t hauteurDefaut) const;
  // The last shown row before row, -1 when none.
  int32_t VisibleAvant(int32_t row, int32_t hauteurDefaut) const;
  // The sum of all heights.
  int64_t Total(int32_t hauteurDefaut) const { return Position(FNombre, hauteurDefaut); }
  // A copy of the table (empty when there is none).
  const std::vector<int32_t>& Table() const { return FHauteurs; }

 private:
  void Reconstruire();

  int32_t FNombre = 0;
  std::vector<int32_t> FHauteurs;
  // FArbre[i] (1-based) sums the heights of rows i - lowbit(i) .. i - 1.
  std::vector<int64_t> FArbre;
  // The same over 1 per shown row.
  std::vector<int32_t> FArbreVisibles;
};

}  // namespace orvane
