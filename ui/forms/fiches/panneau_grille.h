// The skinned grid panel: children placed in the cells of rows and
// columns, whose sizes are absolute, a share of what remains (percent) or
// the largest need of their controls (auto); a control may span several
// rows or columns. Configuration forms size the rows and columns to their
// fields with AjusterGridPanelAuContenu (or AjusterGridPanelEnLigne for one
// row of controls side by side). DrawBorders frames each control's cell in
// the line colour, neighbours sharing one line.
//
//   auto* grille = new TOvGridPanel(fiche, 2, 3);      // 2 columns, 3 rows
//   grille->AjouterControle(libelle, 0, 0);
//   grille->AjouterControle(saisie, 1, 0);
//   grille->AjouterControle(commentaire, 0, 1, 2, 1);  // two columns
//   AjusterGridPanelAuContenu(grille);
//
// In a cell a control is placed by its own alignment: alClient fills the
// cell, alTop and alBottom take its width, alLeft and alRight keep their
// size against that side, no alignment keeps its size at the top left;
// margins count with AlignWithMargins. The sizing rules are plain
// functions that tests drive without widgets. Main thread only.
#pragma once

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/skinnable.h"

#include <QFrame>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

class TOvCustomGridPanel;
class TOvFlatBoutonImage;

enum TSizeStyle : uint8_t { ssAbsolute, ssPercent, ssAuto };
// What a full grid does with a control added without a free cell.
enum TExpandStyle : uint8_t { emAddRows, emAddColumns, emFixedSize };

// One row or column: its size style, its value (pixels or percent) and
// the size computed by the last layout.
struct TCellItem {
  TSizeStyle SizeStyle = ssPercent;
  double Value = 50;
  int32_t Size = 0;
};

class TCellCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCellItem& operator[](int32_t i) { return FItems[static_cast<size_t>(i)]; }
  const TCellItem& operator[](int32_t i) const { return FItems[static_cast<size_t>(i)]; }
  TCellItem& Add(TSizeStyle style = ssPercent, double valeur = 50);
  void Clear() { FItems.clear(); }
  // A run of changes laid out once, at the last EndUpdate.
  void BeginUpdate() { ++FMisesAJour; }
  void EndUpdate();
  std::vector<TCellItem>& Items() { return FItems; }
  const std::vector<TCellItem>& Items() const { return FItems; }
  // Called after each change outside an update (the panel lays out again).
  std::function<void()> OnChange;

 private:
  std::vector<TCellItem> FItems;
  int32_t FMisesAJour = 0;
};

// A control in a cell, with its spans.
struct TControlItem {
  QWidget* Control = nullptr;
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t ColumnSpan = 1;
  int32_t RowSpan = 1;
};

// The sizes of the cells along one axis: absolute ones as given, auto ones
// the need given for them, percent ones sharing what is left in proportion
// of their values (the last one takes the rounding).
std::vector<int32_t> CalculerTaillesCellules(const std::vector<TCellItem>& cellules, int32_t disponible,
                                             const std::vector<int32_t>& besoinsAuto);
// Where a control of that explicit size goes in the cell rectangle.
QRect PlacerDansCellule(const QRect& cellule, QSize taille, TAlign align, const TMarges& marges, bool avecMarges);

// The frame of one control item over cells at those positions and sizes
// (right and bottom exclusive); none when its column or row has a Value of 0.
// Outside the first column or row it starts one pixel before, so that
// neighbouring frames share one line.
std::optional<QRect> RectBordure(const std::vector<int32_t>& positionsColonnes,
                                 const std::vector<int32_t>& taillesColonnes,
                                 const std::vector<int32_t>& positionsLignes, const std::vector<int32_t>& taillesLignes,
                                 const std::vector<TCellItem>& colonnes, const std::vector<TCellItem>& lignes,
                                 const TControlItem& item);

// The need of a control that spans several rows or columns.
struct TypeSpanAjust {
  int32_t FDebutSpan = 0;
  int32_t FFinSpan = 0;
  int32_t FDimSpan = 0;
  static TypeSpanAjust Create(int32_t debut, int32_t fin, int32_t dimension) { return {debut, fin, dimension}; }
  // Nothing when one cell before the last covers the remaining need alone;
  // else the last cell grows to what the others leave.
  void AjusterSur(std::vector<TCellItem>& cellules) const;
  // The same on the columns (true) or the rows of a grid panel.
  void AjusterSur(TOvCustomGridPanel* grille, bool surColonnes) const;
};

// One control as the sizing of a grid sees it.
struct TMesureControle {
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t ColumnSpan = 1;
  int32_t RowSpan = 1;
  QSize Taille;  // explicit
  TMarges Marges;
  bool AvecMarges = false;
};

struct TAjustementGrille {
  std::vector<TCellItem> Colonnes;
  std::vector<TCellItem> Lignes;
  int32_t ClientHeight = 0;
  std::optional<int32_t> ClientWidth;  // none when the panel fills its width
};

// The sizing of AjusterGridPanelAuContenu: every row, and every column
// (but the last when the panel fills its width), absolute to its largest
// need; the needs of spans applied after; the client size from the totals
// taken before them.
TAjustementGrille CalculerAjustementGrille(std::vector<TCellItem> colonnes, std::vector<TCellItem> lignes,
                                           const std::vector<TMesureControle>& controles, bool remplitLargeur);

struct TAjustementEnLigne {
  int32_t ClientHeight = 0;
  std::vector<TMarges> Marges;                   // per control
  std::vector<std::optional<int32_t>> Largeurs;  // per column; none: unchanged
};

// The one-row arrangement of AjusterGridPanelEnLigne: the row's height,
// the controls' margins (zero without AlignWithMargins, the top one
// centring a shorter control) and the columns' widths.
TAjustementEnLigne CalculerGrilleEnLigne(const std::vector<TMesureControle>& controles, int32_t nombreLignes,
                                         int32_t nombreColonnes);

class TOvCustomGridPanel : public QFrame, public TDelegationSkinnable {
 public:
  // colonnes, lignes: the percent cells it starts with.
  explicit TOvCustomGridPanel(QWidget* proprietaire = nullptr, int32_t colonnes = 2, int32_t lignes = 2);
  ~TOvCustomGridPanel() override;

  TCellCollection& ColumnCollection() { return FColonnes; }
  TCellCollection& RowCollection() { return FLignes; }
  const std::vector<TControlItem>& ControlCollection() const { return FControles; }
  TExpandStyle ExpandStyle() const { return FExpandStyle; }
  void SetExpandStyle(TExpandStyle style) { FExpandStyle = style; }

  // Puts the control (made a child) into that cell; -1, -1: the next free
  // cell, growing the grid as ExpandStyle says. False when there is none.
  bool AjouterControle(QWidget* controle, int32_t colonne = -1, int32_t ligne = -1, int32_t columnSpan = 1,
                       int32_t rowSpan = 1);
  // The item of the control at that cell (its own or covered by a span); null for none.
  const TControlItem* ControlAt(int32_t colonne, int32_t ligne) const;
  // The rectangle of a cell after the last layout.
  QRect CellRect(int32_t colonne, int32_t ligne) const;

  bool DrawBorders() const { return FDrawBorders; }
  void SetDrawBorders(bool dessiner);

  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);

  // Lays the cells and controls out now.
  void Disposer();

  // Bound to the holder's notice at construction; empty here.
  virtual void DoPostInitSkinData(QObject* sender);

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void Oublier(QObject* controle);

  TCellCollection FColonnes;
  TCellCollection FLignes;
  std::vector<TControlItem> FControles;
  TExpandStyle FExpandStyle = emAddRows;
  bool FDrawBorders = false;
  TColor FColor;
  std::vector<int32_t> FPositionsColonnes;
  std::vector<int32_t> FPositionsLignes;
};

class TOvGridPanel : public TOvCustomGridPanel {
 public:
  using TOvCustomGridPanel::TOvCustomGridPanel;
};

// Sizes every row and column to the controls of the grid panel and its
// client area to their totals; nothing for a missing or hidden panel.
void AjusterGridPanelAuContenu(TOvCustomGridPanel* grille);
// Arranges the children of a one-row grid panel side by side, centred
// vertically, and sizes its columns and height; nothing for a missing or
// hidden panel.
void AjusterGridPanelEnLigne(TOvCustomGridPanel* grille);
// The button just right of the control, at its top.
void PlacerBoutonADroite(QWidget* controle, TOvFlatBoutonImage* bouton);

}  // namespace orvane
