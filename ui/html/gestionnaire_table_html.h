// The sizing and placing of one table block: the grid of its rows and cells
// with their column and row spans, the column widths from the cells'
// natural widths, explicit pixel widths and percentages (shrunk when the
// room is too narrow, widened to an explicit table width), the row heights,
// and the placing of the caption, rows and cells, whose contents the
// walk lays out. The table block owns its manager, built at the
// table's first layout; the walk's table procedure measures through it
// when the width changed, then places (painting or not) with the sizes of
// the last measure.
//
//   TTableManager table(bloc);
//   if (table.AreaChanged(zone) && !table.CalcLayout(zone, plume)) return false;
//   if (table.Draw(zone, plume, maxX)) table.AddBottomSpace(plume);
//
// A cell is measured at most once per width in a walk (the walk's memo);
// a cell whose content wraps alike at every width from its natural width up
// takes, for any width between, the size measured at a wider one, so that
// nested tables are not measured again at each level. Main thread only,
// during a walk over the table's context.
#pragma once

#include "ui/drawing/bases/rectangle.h"
#include "ui/html/noeud_bloc_html.h"

#include <QPoint>
#include <QSize>

#include <cstdint>
#include <map>
#include <vector>

namespace orvane {

class TMiseEnPageHtml;

class TTableManager {
 public:
  using TypeTableLayout = orvane::TypeTableLayout;

  // One entry of the grid: the cell that starts there, or the spanning cell
  // that covers it (Block null).
  struct TypeCellSizes {
    QSize OrigSize{};   // the content's size at the whole width, then at the final width
    QSize FinalSize{};  // the box given to the cell
    THtmlBlock* Block = nullptr;
    THtmlBlock* Couvrante = nullptr;
    int32_t Colonnes = 1;  // columns and rows the cell spans
    int32_t Lignes = 1;
    // The cell's content wraps the same in any width from its natural width
    // up (no percentage, no alignment, no explicit width below it).
    bool Stable = false;
  };

  // Builds the grid once from the table's rows: a row without cells has no
  // grid row; spans beyond the grid, or covering more than 2^18 entries in
  // all, are cut; columns where no cell starts are dropped.
  explicit TTableManager(THtmlBlock* table);
  TTableManager(const TTableManager&) = delete;
  TTableManager& operator=(const TTableManager&) = delete;

  // True when the rectangle's width is not that of the last measure.
  bool AreaChanged(const TRect& rectangle) const;
  // Measures the cells in the rectangle and sizes the columns and rows;
  // false without grid or room.
  bool CalcLayout(const TRect& rectangle, const QPoint& plume);
  // Places the caption, then the rows from the pen with the sizes of the
  // last measure (painting them unless the walk measures); the pen ends
  // below the last row placed. False when a row did not fit.
  bool Draw(const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // Moves the pen below the table: the line spacing, twice the spacing
  // between cells and the table's bottom margin.
  void AddBottomSpace(QPoint& plume) const;
  // Whether the last measure is still that of the walk under way or of the
  // one before, for the same zoom and options.
  bool MesureValide() const;

  TRect FLastContextArea;
  std::vector<std::vector<TypeCellSizes>> Cells;
  int32_t MaxCols = 0;
  int32_t MaxRows = 0;
  std::vector<int32_t> ColFixedWidth;    // at 96 DPI and zoom 1
  std::vector<int32_t> ColPerCentWidth;  // normalised to at most 100 in all
  std::vector<int32_t> CellWPaddings;
  TypeTableLayout Layout = tlFixed;
  int32_t SizePxColCnt = 0;
  int32_t SizePerCentColCnt = 0;
  int32_t NoSizeDefinedColCnt = 0;
  int32_t ReservedWidth = 0;
  THtmlBlock* Table = nullptr;
  QSize TableSize;
  int32_t WidthOrigine = 0;
  int32_t WidthFinal = 0;
  TRect CaptionCalcRect;
  std::vector<int32_t> CacheColWidths;
  std::vector<int32_t> CacheRowHeights;
  std::vector<int32_t> CacheTops;   // from the table's top, one per grid row and the whole height
  std::vector<int32_t> CacheLefts;  // from the table's left, one per column and one past the last

 private:
  // The walk over the table's context.
  TMiseEnPageHtml& MiseEnPage() const;
  static bool ContenuStable(const THtmlBlock& cellule);
  int32_t Espacement() const;
  // The cell's content size at that width (memoised for the walk).
  QSize MeasureCell(int32_t largeur, size_t ligne, size_t colonne);
  // The columns' widths from the cells' sizes (natural or final), spans
  // widening the columns they cover; the sum without spacing.
  int64_t ComputeColWidths(bool final);
  // The columns' lefts from their widths; the sum of the widths.
  int64_t CalculerGauches();
  void ComputeRowHeights();
  void Collapse(int64_t naturelle);
  void Expand();
  int32_t LargeurCellule(size_t colonne, int32_t colonnes) const;
  int32_t HauteurCellule(size_t ligne, int32_t lignes) const;

  // The tr of each grid row.
  std::vector<THtmlBlock*> FLignes;
  // The cells measured in the walk FTourMesures: each cell's widths and
  // sizes.
  struct TMesure {
    int32_t Largeur;
    QSize Taille;
  };
  std::map<const THtmlBlock*, std::vector<TMesure>> FMesures;
  uint64_t FTourMesures = 0;
  // The walk, zoom, ratio and options of the last measure.
  uint64_t FTourCalcul = 0;
  double FZoomCalcul = 0;
  double FRatioCalcul = 0;
  TypeDrawOptions FOptionsCalcul;
  bool FMesuree = false;

  friend class THtmlBlock;
};

}  // namespace orvane
