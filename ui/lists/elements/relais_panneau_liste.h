// What the grid asks of and tells the list panel that owns it. The grid
// publishes nothing: each request and notice goes to its panel through this
// interface, and the panel fires its own published event, with the default
// answer written beside each method when no handler is set. A grid without
// a panel gives those same defaults itself (TOrvaneListe), so that nothing
// reaches a missing panel.
//
// The panel implements it; tests implement it with a recording double.
// Main thread only.
#pragma once

#include "ui/controls/gestion_saisies.h"
#include "ui/lists/elements/gestion_controles_dessines.h"
#include "ui/lists/elements/types_liste.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class TAbstractInfoColonne;
class TCanvas;
class TDragControlOrvane;
class TPanneauTri;
class THtmlBlock;
class THtmlInLine;

// The panel's fixed cells that an export joins to the grid's lines: the
// bottom rows (how many, and how many leading grid columns their title
// cell spans) and the right columns (each one's description, its count of
// cells, and how many of them sit beside the bottom rows).
struct TypeCellulesFixesExport {
  struct TypeColonneDroite {
    TAbstractInfoColonne* InfoColonne = nullptr;
    int32_t NombreCellules = 0;
    int32_t FooterCellCnt = 0;
  };
  int32_t LignesBas = 0;
  int32_t CellulesTitreBas = 0;
  std::vector<TypeColonneDroite> ColonnesDroite;
};

class IRelaisPanneauListe {
 public:
  virtual ~IRelaisPanneauListe() = default;

  // OnSelectCell, CanSelect preset true (true).
  virtual bool SelectCell(int32_t col, int32_t row) = 0;
  // The bars are refreshed, then OnTopLeftChanged.
  virtual void TopLeftChanged() = 0;
  virtual void RowCountChanging() = 0;
  // OnRowCountChanged.
  virtual void RowCountChanged() = 0;
  virtual void PreTopLeftChanged(const TListCoord& ancien, const TListCoord& nouveau) = 0;
  // SurCreation (false).
  virtual bool SurCreation() = 0;
  virtual void SurModification() = 0;
  // SurSuppression, then the bars are refreshed.
  virtual void SurSuppression() = 0;
  // OnRowHeightsChanged.
  virtual void RowHeightsChanged() = 0;
  // SurTailleColonneChangee: the width of the column with that creation number changed.
  virtual void TailleColonneChangee(int32_t numero) = 0;
  // OnColWidthsChanged.
  virtual void ColWidthsChanged() = 0;
  // Whether the smart-search bar is shown.
  virtual bool BarreRechercheAffichee() = 0;
  // The smart-search text.
  virtual QString TexteRecherche() = 0;
  // Enables the search-again button.
  virtual void ActiverRechercherEncore() = 0;
  // Closes the smart search.
  virtual void FermerRecherche() = 0;
  // SurRequeteCreation (true).
  virtual bool SurRequeteCreation(const TListCoord& cellule) = 0;
  // SurRequeteModification (true).
  virtual bool SurRequeteModification(const TListCoord& cellule) = 0;
  // SurRequeteSuppression (true), then the search-again button is refreshed.
  virtual bool SurRequeteSuppression(const TListCoord& cellule) = 0;
  // SurRequeteDeplacement (true).
  virtual bool SurRequeteDeplacement(const TListCoord& cellule) = 0;
  // SurRequeteSelection (true).
  virtual bool SurRequeteSelection(const TListCoord& cellule) = 0;
  // OnDragInfos.
  virtual void DragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                         const TListCoord& destination) = 0;
  // OnDropInfos.
  virtual void DropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                         const TListCoord& destination) = 0;
  // OnColumnMoved, positions from 0.
  virtual void ColumnMoved(int32_t ancienne, int32_t nouvelle) = 0;
  // The sort captions follow a newly attached display table.
  virtual void RafraichirLibellesTri() = 0;
  // The layout lock: nested, the first unlock lays out once.
  virtual void BloquerDisposition() = 0;
  virtual void DebloquerDisposition() = 0;
  // The 1-based sort criterion that the column is, -1 when none.
  virtual int32_t CritereTri(const QString& nomColonne) = 0;
  // The free value that the layout store keeps for the panel's user.
  virtual int32_t ValeurLibre() = 0;
  // The current grouping level.
  virtual int32_t NiveauCourant() = 0;
  // May the user size the column by its border? accepter comes preset.
  virtual void SurAutoriserChangerTailleColonne(int32_t col, bool& accepter) = 0;
  // SurAutoriserDeplacementColonne: may the column at col move to destination? accepter comes preset.
  virtual void SurAutoriserDeplacementColonne(int32_t col, int32_t destination, bool& accepter) = 0;
  // OnRowMoved.
  virtual void RowMoved(int32_t depuis, int32_t vers) = 0;
  // OnCalcColWidth: the width a column needs, largeur 0 and continuer true preset.
  virtual void CalculerLargeurColonne(int32_t col, int32_t& largeur, bool& continuer) = 0;
  // Whether the vertical scroll bar is enabled.
  virtual bool BarreVerticaleActive() = 0;
  // The selection changed: SurSelection, then SurAfficherInfos, a repaint and the bars.
  virtual void SelectionChangee() = 0;
  // SurRequeteSelectionBloc: a range of lines or cells was selected.
  virtual void RequeteSelectionBloc() = 0;
  // SurDeploiement: lines were folded (deployer false) or unfolded, under
  // the article numero (0: all of them).
  virtual void Deploiement(bool deployer, Cardinal numero) = 0;
  // The data source's position around a pass over rows: kept before it,
  // brought to the first data row met (SurAccederAuPremier) and to each
  // next one (SurAvancer) with the cell, restored after it.
  virtual void SurSauverPointeurs() = 0;
  virtual void SurAccederAuPremier(const TListCoord& cellule) = 0;
  virtual void SurAvancer(const TListCoord& cellule) = 0;
  virtual void SurRestaurerPointeurs() = 0;

  // --- Cell editing (these have the default answer as their body).
  // SurContinuerEdition: the offset to the next cell after an edit of the
  // cell ended by the key; false when the panel has no handler (the
  // grid's default rule then applies).
  virtual bool SurContinuerEdition(const TListCoord& /*cellule*/, TypeToucheDeValidation /*touche*/,
                                   TListCoord& /*offset*/) {
    return false;
  }
  // SurTerminerEdition: an edit sequence ended.
  virtual void SurTerminerEdition() {}
  // OnEditCustomRect: may change the client rectangle of a cell's editor.
  virtual void EditCustomRect(const TListCoord& /*cellule*/, QRect& /*rectangle*/) {}
  // The scroll bars are refreshed.
  virtual void RafraichirBarres() {}
  // The fixed bottom rows and right columns, when the panel has any, are refreshed.
  virtual void RafraichirZonesFixes() {}
  // The panel lays its parts out again.
  virtual void Redisposer() {}

  // --- Mouse, hints and context menu (these have the default answer as their body).
  // OnBeforeMouseDown, OnMouseDown (what its handler raises is the grid's
  // to swallow), OnMouseUp, OnMouseMove: the point in the grid's coordinates.
  virtual void BeforeMouseDown(Qt::MouseButton /*bouton*/, Qt::KeyboardModifiers /*touches*/, const QPoint& /*point*/) {
  }
  virtual void MouseDown(Qt::MouseButton /*bouton*/, Qt::KeyboardModifiers /*touches*/, const QPoint& /*point*/) {}
  virtual void MouseUp(Qt::MouseButton /*bouton*/, Qt::KeyboardModifiers /*touches*/, const QPoint& /*point*/) {}
  virtual void MouseMove(Qt::KeyboardModifiers /*touches*/, const QPoint& /*point*/) {}
  // OnClick, OnDblClick, OnMouseEnter, OnMouseLeave.
  virtual void Click() {}
  virtual void DblClick() {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // OnHtmlBeforeBrowse: may the link of an HTML cell be opened (true)?
  virtual bool HtmlBeforeBrowse(int32_t /*col*/, int32_t /*row*/, const QString& /*lien*/) { return true; }
  // OnHtmlNodeMouseUp, OnHtmlNodeMouseMove: the nodes of an HTML cell
  // under the pointer, outermost first (colonne nil outside the columns).
  virtual void HtmlNodeMouseUp(int32_t /*col*/, int32_t /*row*/, TAbstractInfoColonne* /*colonne*/,
                               const std::vector<const THtmlBlock*>& /*blocs*/,
                               const std::vector<const THtmlInLine*>& /*inlines*/) {}
  virtual void HtmlNodeMouseMove(int32_t /*col*/, int32_t /*row*/, TAbstractInfoColonne* /*colonne*/,
                                 const std::vector<const THtmlBlock*>& /*blocs*/,
                                 const std::vector<const THtmlInLine*>& /*inlines*/) {}
  // OnBoutonCumulClick: a grouped line's button was clicked; false when the panel has no handler.
  virtual bool BoutonCumulClick(Cardinal /*numero*/, TypeBoutonCumul /*bouton*/, const QRect& /*rectangle*/) {
    return false;
  }
  // The number of sort criteria (NombreTris), and a title click on a column to sort by (SurAutoriserTri may refuse).
  virtual int32_t NombreTris() { return 0; }
  virtual void TriParTitre(const QString& /*nomColonne*/) {}
  // OnDragTitle: the caption of the lines dragged from the cell (empty: the grid's own).
  virtual void DragTitle(const TListCoord& /*cellule*/, QString& /*titre*/) {}
  // OnDragCreate: may the drag of the cell's lines start with that object?
  virtual bool DragCreate(const TListCoord& /*cellule*/, TDragControlOrvane* /*drag*/) { return true; }
  // OnSelectKind: what the hover tints (the row, the column, the cell or nothing).
  virtual void SelectKind(TypeCellSelectKind& /*genre*/) {}
  // OnSelectCustomRect: may change the rectangle tinted for a cell (empty: none).
  virtual void SelectCustomRect(const TListCoord& /*cellule*/, QRect& /*rectangle*/) {}
  // OnContextPopup at the point (screen coordinates); handled true: no menu.
  virtual void ContextPopup(const QPoint& /*point*/, bool& /*traite*/) {}

  // The panel's side of the drawn controls of its fixed bottom rows
  // (PiedPanneau) and fixed right columns (DroitePanneau); a panel without those zones keeps
  // the defaults. The canvas of the zone's picture (made on demand), nil
  // when none.
  virtual TCanvas* CanvasZoneFixe(TypeZoneControle /*zone*/) { return nullptr; }
  // The zone's origin in the panel.
  virtual QPoint OrigineZoneFixe(TypeZoneControle /*zone*/) { return {}; }
  // Whether the panel is painting its fixed cells.
  virtual bool DessinCellulesFixesEnCours() { return false; }
  // Paints the fixed cells' pictures again.
  virtual void RepeindreCellulesFixes() {}
  // OnBoutonCumulHint: the hint of a grouped line's button; false without a handler.
  virtual bool HintBoutonCumul(Cardinal /*numero*/, TypeBoutonCumul /*bouton*/, QString& /*texte*/) { return false; }
  // The panel's hint for a cell of the grid under the point.
  virtual QString HintCellule(const TListCoord& /*cellule*/, const QPoint& /*point*/) { return {}; }

  // --- Sort criteria and fixed cells (these have the default answer as their body).
  // The panel's sort criteria (curseur_tri.h); nil when it keeps none.
  virtual TPanneauTri* PanneauTri() { return nullptr; }
  // Whether SurRequeteSelection may refuse a cell; false when it accepts
  // every cell, so that a range of lines is selected without asking it.
  virtual bool SelectionDemandeeParCellule() { return true; }
  // Each fixed bottom row gets one cell per grid column; each fixed right
  // column RowCount cells plus its footer cells.
  virtual void AjusterCellulesLignesFixes() {}
  virtual void AjusterCellulesColonnesFixes() {}

  // --- Keyboard and incremental search (these have the default answer as their body).
  // OnKeyDown: a key down in the grid (a virtual key); the handler may set it to 0.
  virtual void KeyDown(uint16_t& /*touche*/, Qt::KeyboardModifiers /*shift*/) {}
  // SurParseur: the line (1-based) for a typed text, below 1 when none;
  // false when the panel has no handler.
  virtual bool Parseur(const QString& /*texte*/, int32_t& /*ligne*/) { return false; }
  // Whether typing searches the first sort criterion's column (true).
  virtual bool RechercheColonneAutorisee() { return true; }
  // SurTerminerCreation: the creation line's entry ended (true).
  virtual bool SurTerminerCreation() { return true; }
  // Whether the panel takes part in a multi-list export (its
  // GestionExportCSVMultiListes is set): the font size then stays.
  virtual bool ExportMultiListes() { return false; }

  // --- Export of the lines (these have the default answer as their body).
  // OnIndexationLigne, during an export, before the cell (col, row: row from
  // 0 over the data rows): texte (empty) may give a field first, type
  // (idxAjouter) may replace the cell or the rest of the line. Nothing here.
  virtual void IndexationLigne(int32_t /*col*/, int32_t /*row*/, TypeIndexation& /*type*/, QString& /*texte*/) {}
  // The panel's fixed bottom rows and right columns (none here).
  virtual TypeCellulesFixesExport CellulesFixesExport() { return {}; }
};

}  // namespace orvane
