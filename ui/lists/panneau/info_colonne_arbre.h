// The painting of a tree list, a grid over a tree display table
// (TTableAffTreeList): each node line through the tree's single column,
// TInfoColonneTreeList (box, left glyphs and icons, caption plain or HTML,
// right glyphs, counts), the path of the selected node in the title row,
// and the dotted connector lines drawn over the grid after each paint pass.
// TDessinArbre holds what that painting reads: the grid, the table, the
// picture lists that the nodes' image indexes number, and the display
// switches. The tree list owns it, sets its switches and hands it to its
// column.
//
//   TDessinArbre dessin(&grille, table);
//   grille.AjouterColonne(TInfoColonneTreeList::CreateColTreeList(&dessin).release());
//   grille.SetSurDessin([&](int32_t etape, bool& parDefaut) { dessin.DoPaint(etape, parDefaut); });
//
// Main thread only.
#pragma once

#include "tables/table_affichage_arbre.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/elements/types_liste.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

class TOrvaneListe;
class TOvTreeviewListe;

// A level of connector line still open during the walk over the rows: the
// row where its vertical segment starts, its level, and the parent of the
// nodes it joins.
struct TLevelLine {
  int32_t RowStart = 0;
  int32_t Level = 0;
  Cardinal NumeroPere = 0;
};

class TDessinArbre {
 public:
  // Neither is owned; both outlive the painting.
  TDessinArbre(TOrvaneListe* grille, TTableAffTreeList* table);

  TOrvaneListe* Grille() const { return FGrille; }
  TTableAffTreeList* Table() const { return FTable; }

  // Image number i of a node draws glyph i when there is one, then icon i
  // when there is one.
  std::vector<TypeInfoChar> FGlyphes;
  std::vector<std::unique_ptr<TGraphic>> FIcones;
  // How the number of children is written: "(%d)", left, bold italic; its
  // colour clNone stands for the skin's grey.
  TypeInfosCell FInfosCompteFils;

  bool ShowLines = true;
  bool ShowChildCount = false;
  // Checked boxes over boxes among the descendants; wins over ShowChildCount.
  bool ShowCheckCount = false;
  // Captions follow each node's own left glyphs instead of a common column.
  bool VariableIconSpacing = false;
  // No unfold button on any node.
  bool LockButtons = false;
  // The tree list whose lines these are (null: a bare grid); its events
  // decide the lines' selection and rename their nodes.
  TOvTreeviewListe* Arbre = nullptr;

  // The grid's paint hook: the connector lines after the pass (stage 2).
  void DoPaint(int32_t etape, bool& dessinParDefaut);
  // The connector lines over the grid's bitmap, then the unfold buttons of
  // the visible lines again. The walk covers the visible rows and the row
  // after them; parcoursComplet walks down to the last row instead, which
  // gives the same pixels (kept to check that).
  void DessinerConnecteurs(bool parcoursComplet = false);
  // The rows the last walk read.
  int32_t LignesParcourues() const { return FLignesParcourues; }

  // The node at a grid row; false when the row shows none.
  bool NoeudDeRow(int32_t row, Cardinal& numero, TypeTreeNode& noeud) const;

 private:
  TOrvaneListe* FGrille;
  TTableAffTreeList* FTable;
  int32_t FLignesParcourues = 0;
};

// The single column of a tree list: every node line is a custom-drawn
// grouped line that this column paints.
class TInfoColonneTreeList : public TAbstractInfoColonne {
 public:
  // The column "0" of the tree; the caller owns it until the grid takes it.
  static std::unique_ptr<TInfoColonneTreeList> CreateColTreeList(TDessinArbre* treeview);

  // The line's options: unfold button (unless LockButtons), drag and edit
  // by the grid's options, selection unless the tree's OnNodeChanging
  // refuses; the caption is left to this column.
  bool CompleterInfosCumul(Cardinal numero, TypeInfoCumul& infosCumul, TypeInfosCell& specialiserCell) override;
  void DessinerCumulPersonnalise(Cardinal numero, const QRect& rectCellule, const QRect& rectLigne,
                                 TListVelmoDrawState etat, const TypeInfoCumul& infosCumul) override;
  // The node of the row renamed in place through the tree list (enabled
  // and unlocked nodes only); never goes on to another cell.
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                 bool& continuerEdition) override;
  bool EditableAvecProcedureEdition() override { return true; }
  // The path of the first selected line's node, " \" before it.
  void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;

  // The captions from the top-level ancestor down to the node, joined with
  // "\"; courte cuts every ancestor's caption longer than 12 characters to
  // its first 9 and "...".
  QString CheminNoeud(Cardinal numero, bool courte) const;

 private:
  // Draws the glyphs then the icons of an image list from x; answers where
  // the next element starts (for the left list, the caption's column).
  int32_t DessinerImages(const TypeListeIndicesImages& images, const QRect& ligne, int32_t x, TListVelmoDrawState etat,
                         bool colonneCommune);

  TDessinArbre* FTreeview = nullptr;
};

}  // namespace orvane
