// TGeometrieListe: the grid's model of sizes and its arithmetic, without a
// widget: the column and row counts with their fixed parts, the width and
// height tables, the lines, the top-left cell; from them the drawing
// geometry for a client size, the cell under a point, the rectangle of a
// range of cells, the scroll limits and the rows as a scroll bar walks them.
//
//   TGeometrieListe g;                 // 5 x 5, one fixed column and row
//   g.Hauteurs.Redimensionner(g.RowCount, g.DefaultRowHeight);
//   TypeInfosDessinGrille infos;
//   g.RemplirInfosDessin(infos, 200, 100);
//   g.CelluleSousPoint(70, 20, infos);   // (1, 1)
//
// Costs: a layout walks the visible columns and rows only (times log n with
// a height table, hauteurs_lignes.h), never every row. The grid owns one and
// keeps Hauteurs sized to RowCount; the fields are the grid's state, read
// and written by it, each method answering from them alone.
#pragma once

#include "ui/lists/elements/hauteurs_lignes.h"
#include "ui/lists/elements/types_liste.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SIndexGrilleHorsLimites, "Index de grille hors limites");
OV_TEXTE_RESSOURCE(STropDeLignesSupprimees, "Trop de lignes ou colonnes supprimées");
OV_TEXTE_RESSOURCE(SGrilleTropGrande, "Grille trop grande pour l'opération");

// The largest count of a width or height table.
inline constexpr int32_t kNombreMaxDimensions = 134'217'725;

// Width and height tables: empty while every size is the default, else one
// size per column or row. Each raises EInvalidListOperation.
//
// Adds nombre entries (removes them when negative) at position, the new
// ones worth valeur; position outside 0 .. count, a count below 0 or above
// kNombreMaxDimensions raise and leave the table as it was; nombre 0 does nothing.
void ModifierDimensions(std::vector<int32_t>& table, int32_t position, int32_t nombre, int32_t valeur);
// Grows or shrinks the table to nouveauNombre entries (new ones worth valeur).
void AjusterDimensions(std::vector<int32_t>& table, int32_t nouveauNombre, int32_t valeur);
// Moves one entry, shifting those between (an empty table: nothing).
void DeplacerDimension(std::vector<int32_t>& table, int32_t depuis, int32_t vers);

// A rectangle from its left, top and exclusive right and bottom; empty when reversed.
QRect RectBornes(int64_t gauche, int64_t haut, int64_t droite, int64_t bas);

// The grid's drawing geometry for a client size, computed once per paint or
// hit test. x and y are client pixels; a column (row) takes its width
// (height) plus the vertical (horizontal) line width; hidden rows take none.
struct TypeInfosDessinGrille {
  int32_t LargeurTraitH = 0;  // width of the vertical lines
  int32_t LargeurTraitV = 0;  // width of the horizontal lines
  int32_t LimiteFixeH = 0;    // x where the scrolling columns begin
  int32_t LimiteFixeV = 0;    // y where the scrolling rows begin
  int32_t LimiteGrilleH = 0;  // x of the end of the last visible column (W when cut)
  int32_t LimiteGrilleV = 0;  // y of the end of the last visible row (H when cut)
  int32_t EtendueH = 0;       // W + LargeurTraitH
  int32_t LimiteFixeVCopie = 0;
  int32_t HauteurClient = 0;
  int32_t LargeurClient = 0;
  int32_t DerniereColonneEntiere = 0;
  int32_t DerniereLigneEntiere = 0;
  int32_t DerniereColonneVisible = 0;
  int32_t LimiteEntiereH = 0;  // x of the end of the last whole column
  int32_t LimiteEntiereV = 0;  // y of the end of the last whole row
};

class TGeometrieListe {
 public:
  int32_t ColCount = 5;
  int32_t RowCount = 5;
  int32_t FixedCols = 1;
  int32_t FixedRows = 1;
  int32_t DefaultColWidth = 64;
  int32_t DefaultRowHeight = 18;
  int32_t ListLineWidth = 1;
  // The line options (goFixedVertLine, goVertLine, goFixedHorzLine,
  // goHorzLine) decide the line widths; the other bits are the grid's.
  TListOptions Options = kOptionsListeParDefaut;
  TListCoord TopLeft{1, 1};
  // Empty while every column has the default width.
  std::vector<int32_t> Largeurs;
  THauteursLignes Hauteurs;

  // The width of a column (the default outside the table), the height of a row (0: hidden).
  int32_t LargeurColonne(int32_t col) const;
  int32_t HauteurLigne(int32_t row) const { return Hauteurs.Hauteur(row, DefaultRowHeight); }
  // The top of the row from the top of row 0, and the row at a pixel from there.
  int64_t PositionRow(int32_t row) const { return Hauteurs.Position(row, DefaultRowHeight); }
  int32_t RowAPosition(int64_t pixel) const { return Hauteurs.LigneA(pixel, DefaultRowHeight); }

  // --- Rows as a vertical scroll bar walks them, each O(log n)
  // The shown rows (height > 0) among rows 0 .. row - 1.
  int32_t NombreLignesAffichees(int32_t row) const { return Hauteurs.NombreVisibles(row, DefaultRowHeight); }
  // The last shown row before row (-1 when none); the first at or after row (RowCount when none).
  int32_t LigneAfficheeAvant(int32_t row) const { return Hauteurs.VisibleAvant(row, DefaultRowHeight); }
  int32_t LigneAfficheeDepuis(int32_t row) const { return Hauteurs.VisibleDepuis(row, DefaultRowHeight); }
  // The row whose span (height plus trait) holds the pixel offset from row
  // 0's top, hidden rows skipped; RowCount below the last row, -1 above row 0.
  int32_t LigneAPositionTraits(int64_t pixel, int32_t trait) const {
    return Hauteurs.LigneA(pixel, DefaultRowHeight, trait);
  }

  // --- Layout for a client size
  // Column width plus the vertical line; shown row height plus the horizontal line (0 when hidden).
  int32_t PasColonne(int32_t col, const TypeInfosDessinGrille& infos) const {
    return LargeurColonne(col) + infos.LargeurTraitH;
  }
  int32_t PasLigne(int32_t row, const TypeInfosDessinGrille& infos) const;
  // The pixels that rows debut .. fin - 1 take, lines included.
  int64_t HauteurLignes(int32_t debut, int32_t fin, const TypeInfosDessinGrille& infos) const;
  // Only the line widths, the fixed limits, the extent and the client size
  // (what a point-to-cell lookup reads).
  void RemplirLimites(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const;
  // The whole drawing geometry; placer, when given, hears each laid-out
  // column (fixed ones, then scrolling ones up to the one cut) with its left.
  using TPlacerColonne = std::function<void(int32_t col, int32_t x)>;
  void RemplirInfosDessin(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur,
                          const TPlacerColonne& placer = nullptr) const;
  // The cell under a client point, (-1, -1) outside every cell. A point on a
  // hidden row's position belongs to the next shown row.
  TListCoord CelluleSousPoint(int32_t x, int32_t y, const TypeInfosDessinGrille& infos) const;
  // The client rectangle of a range of cells for a client size, lines
  // excluded; empty when the range cannot be seen (with visibleSeulement:
  // cut to the visible grid).
  QRect BoxRect(int32_t gauche, int32_t haut, int32_t droite, int32_t bas, bool visibleSeulement, int32_t largeur,
                int32_t hauteur) const;
  // The cell's rectangle as the unbounded layout places it (scrolling ignored).
  QRect RectCelluleNonBornee(int32_t col, int32_t row) const;

  // --- Scrolling
  // The smallest top-left cell that still shows the cell's column and row
  // whole; a coordinate inside the fixed part is kept.
  TListCoord CalcMaxTopLeft(const TListCoord& cellule, const TypeInfosDessinGrille& infos) const;
  // The scrolling columns (at least 1) and rows shown whole.
  TListCoord TaillePage(const TypeInfosDessinGrille& infos) const;
  static void BornerCoordonnee(TListCoord& cellule, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
  // The top-left cell that leaves no empty space after the last column and
  // row for a client size (the current one when it already does, the
  // first scrolling cell when everything fits).
  TListCoord TopLeftAjuste(int32_t largeur, int32_t hauteur) const;
  // The right of the scrolling columns up to the one after the last whole one.
  int32_t LimiteDroiteVisible(const TypeInfosDessinGrille& infos) const;
  // The scrolling columns wholly shown from the top-left cell in a client
  // width (at least 1 when any column).
  int32_t NombreColonnesVisibles(int32_t largeur) const;
  // False for a scrolling column scrolled out on the left or one beyond the
  // last visible column of the layout.
  bool EstColonneVisible(const TypeInfosDessinGrille& infos, int32_t col) const;

 private:
  // The line widths from the options.
  void RemplirTraits(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const;
};

}  // namespace orvane
