// TEditionGrille: the in-place edit of a grid's (TOrvaneListe) cells, one
// after the other: the sequence that moves from an edited cell to the next
// editable one in the direction of the key that ended the edit, the edited
// cell and its rectangles, the creation line's entry flag, what the last
// left press armed, and the context menu detached while a cell is edited.
//
// A part of the grid: the grid is one (it derives from it), so these are
// called on the grid. It owns the edit's state; it reads the rest through
// the grid's public operations and IAccesGrille.
//
//   if (liste.EditerCellule({col, row})) ...     // the last edit ended with Return
//
// Main thread only.
#pragma once

#include "ui/controls/gestion_saisies.h"
#include "ui/lists/elements/types_liste.h"

#include <QMenu>
#include <QPointer>
#include <QRect>

#include <cstdint>

namespace orvane {

class IAccesGrille;
class TOrvaneListe;

class TEditionGrille {
 public:
  TEditionGrille(TOrvaneListe& grille, IAccesGrille& acces);
  ~TEditionGrille();
  TEditionGrille(const TEditionGrille&) = delete;
  TEditionGrille& operator=(const TEditionGrille&) = delete;

  // A column edits its cell in its
  // AppliquerProcedureEdition, which reports the key that ended the edit
  // and whether to go on; EditerCellule then moves to the next editable
  // cell in that key's direction (the panel's SurContinuerEdition, else
  // ContinuerEditionParDefaut) and edits it, until an edit does not go on,
  // the direction leaves the grid or the grid is hidden. True when the last
  // edit ended with Return; false at once when the cell may not be
  // modified (AvecModification and the panel's request).
  bool EditerCellule(const TListCoord& cellule);
  // The default offset to the next cell for the key that ended an edit:
  // during the creation line's entry only Return and Tab, one column
  // rightwards; otherwise a row down or up, a column right or left, or none.
  void ContinuerEditionParDefaut(const TListCoord& cellule, TypeToucheDeValidation touche, TListCoord& offset) const;
  // What the last left press armed (kArme* values).
  static constexpr uint8_t kArmeCreation = 4;
  static constexpr uint8_t kArmeSuppression = 8;
  static constexpr uint8_t kArmeEdition = 16;
  static constexpr uint8_t kArmeDragDrop = 64;
  uint8_t DragArme() const;
  // The creation line's entry runs (set by its entry loop).
  bool SaisieCreationEnCours() const;
  void SetSaisieCreationEnCours(bool valeur);
  // An in-place edit of FCelluleEdition is under way; its rectangle in
  // client and screen coordinates (the panel's EditCustomRect may change it).
  bool EditionEnCours() const;
  TListCoord CelluleEdition() const;
  QRect RectEdition() const;
  QRect RectEditionEcran() const;
  void DebuterEdition(const TListCoord& cellule);
  // The grid's context menu (not owned), detached while a cell is edited.
  QMenu* MenuContextuel() const;
  void SetMenuContextuel(QMenu* menu);

 protected:
  // What the last left press armed, the creation line's entry, the edited cell and its rectangles.
  uint8_t FDragArme = 0;
  bool FSaisieCreationEnCours = false;
  bool FEditionEnCours = false;
  TListCoord FCelluleEdition{-1, -1};
  QRect FRectEdition;
  QRect FRectEditionEcran;
  QPointer<QMenu> FMenuContextuel;

 private:
  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
};

}  // namespace orvane
