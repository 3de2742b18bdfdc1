// TVueGrille: a read-only view of a grid (TOrvaneListe) for the code that
// only reads it (screens, their columns, their tests): the counts and
// sizes, the cells' rectangles, rows and lines, the selection, the mouse
// state, the columns by name or place, and the widget for its size and
// coordinates. It holds the grid by pointer and costs nothing to copy;
// including this header costs nothing of the grid's. The grid's writes and
// paints go through its panel (skin_liste.h) or, inside the list folders,
// the grid itself.
//
//   TVueGrille vue = panneau->Vue();             // or TVueGrille(*colonne.Liste())
//   const QRect r = vue.CellRect(0, vue.RowDeLigne(1), false);
//   const int32_t largeur = vue.GetLargeurColonneParNom(u"Nom"_qs);
//
// Main thread only, like the grid; the view must not outlive it.
#pragma once

#include "ui/lists/elements/types_liste.h"
#include "ui/lists/grille/types_grille.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;

namespace orvane {

class TAbstractInfoColonne;
class TGeometrieListe;
class TOrvaneListe;

class TVueGrille {
 public:
  explicit TVueGrille(const TOrvaneListe& grille) : FGrille(&grille) {}

  // The grid's widget (size, coordinates, focus, events).
  QWidget* Widget() const;
  // The counts, sizes, lines and top-left cell (geometrie_liste.h).
  const TGeometrieListe& Geometrie() const;
  int32_t ColCount() const;
  int32_t RowCount() const;
  int32_t FixedCols() const;
  int32_t FixedRows() const;
  int32_t DefaultRowHeight() const;
  int32_t ListLineWidth() const;
  int32_t GetColWidths(int32_t col) const;
  int32_t GetRowHeights(int32_t row) const;
  int32_t TopRow() const;
  TListOptions Options() const;
  TVelmoOptions VelmoOptions() const;
  // TOrvaneListe::CellRect and MouseCoord.
  QRect CellRect(int32_t col, int32_t row, bool visibleSeulement) const;
  TListCoord MouseCoord(int32_t x, int32_t y) const;
  // Rows and data lines (1-based), as the grid counts them.
  int32_t LigneDeRow(int32_t row) const;
  int32_t RowDeLigne(int32_t ligne) const;
  int32_t RowDeNumero(Cardinal numero) const;
  int32_t RowCreation() const;
  int32_t NombreLignes() const;
  Cardinal NumeroArticleDeLigne(int32_t ligne) const;
  // The selected lines.
  int32_t GetLigneSelectionnee(int32_t n) const;
  int32_t NombreLignesSelectionnees() const;
  // The selected cells (goCellSelect), the anchor first.
  const std::vector<TListCoord>& CellulesSelectionnees() const;
  // Whether a row or a column is being sized or moved (TOrvaneListe::EtatGrille).
  TypeEtatGrille EtatGrille() const;
  // The columns (TOrvaneListe's lookups).
  int32_t NombreColonnes() const;
  TAbstractInfoColonne* GetColonneAffichee(int32_t col) const;
  TAbstractInfoColonne* GetColonneParNom(const QString& nom) const;
  int32_t GetLargeurColonneParNom(const QString& nom) const;
  QStringList NomsColonnesAffichees() const;
  // Where a grouped line's own content starts (TOrvaneListe::LargeurIndentationCumul).
  int32_t LargeurIndentationCumul(const TypeInfoCumul& cumul) const;
  // Where a grouped line's button starts (TOrvaneListe::XBoutonCumul).
  int32_t XBoutonCumul(const TypeInfoCumul& cumul, TypeBoutonCumul bouton) const;
  // The grouping levels of the display table (TOrvaneListe::NombreNiveaux).
  int32_t NombreNiveaux() const;
  // The state with the row's alternate shading (TOrvaneListe::EtatAlterne).
  TListVelmoDrawState EtatAlterne(int32_t row, TListVelmoDrawState etat) const;
  // The list font in plain style, as the columns measure with it.
  QFont PoliceCanvas() const;
  QString LibelleCreationLong() const;

 private:
  const TOrvaneListe* FGrille;
};

}  // namespace orvane
