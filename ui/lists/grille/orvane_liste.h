// TOrvaneListe: the grid on which every list of the console is drawn. A
// custom-painted widget with its own grid model (column widths, row heights,
// fixed rows and columns, a top-left cell, grid-line options), its column
// descriptions in three tables (info_colonne.h), a selection of lines, and
// a display table attached through IInterfaceurListe, which it reads for
// what it paints only.
//
// Built to stay fast with a million rows: rows are numbers; no widget,
// object or text is kept per row; column widths are a vector; row heights
// are absent while every row has the default height, and otherwise a
// Fenwick tree answers row-to-pixel and pixel-to-row (hauteurs_lignes.h).
// Everything is painted into the grid's bitmap, a picture of the visible
// grid only; the window is painted by copying it.
//
// Its parts: the sizes and their arithmetic in a widget-free object
// (TGeometrieListe, geometrie_liste.h); its state and private helpers behind
// one pointer (orvane_liste_prive.h, for the grid's own sources); the
// keyboard (TClavierListe), the mouse (TSourisListe), the type-ahead search
// (TRechercheListe) and the export of lines (TExportListe), objects it owns
// and hands its events to; and the parts it derives from, whose operations
// are the grid's: the columns (TColonnesGrille), the cell painters
// (TPeintresCellules), the drawn controls' factory (TControlesDessinesGrille),
// the hover, timers, cell hints and press point (TSurvolListe), the cell
// edit (TEditionGrille), the font steps (TPoliceGrille), the look
// (TApparenceGrille), the capture (TCaptureGrille) and the painting spy
// (TEspionPeintures). Each part owns its state and reaches the grid
// through its public operations and IAccesGrille (acces_grille.h).
//
// Rows and lines: rows count every row from 0, fixed ones included; data
// line L (1-based, as the display table counts its lines) is row
// L + FixedRows - 1. With AvecCreation the last fixed row is the creation
// line.
//
// The grid publishes nothing: it relays requests and notices to its panel
// (IRelaisPanneauListe, not owned); without a panel every relay gives the
// panel's default answer.
//
// Only the list folders include this header: other code reads a grid
// through TVueGrille (vue_grille.h), writes it through its panel
// (skin_liste.h), and finds the grid's small types in types_grille.h.
//
//   TOrvaneListe liste(nullptr, &panneau);
//   liste.AjouterColonne(TInfoColonne::CreateNom(u"Nom"_qs, 120, {}).release());
//   liste.SetInterfaceur(table->Interfaceur());   // attaches the display table
//   liste.SetNombreLignes(table->NombreLignes());
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/containers/ensemble.h"
#include "tables/interfaceur_liste.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/lists/elements/geometrie_liste.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/elements/persistance_colonnes.h"
#include "ui/lists/elements/relais_panneau_liste.h"
#include "ui/lists/elements/types_liste.h"
#include "ui/lists/elements/utilitaire_affichage_colonne.h"
#include "ui/lists/grille/acces_grille.h"
#include "ui/lists/grille/apparence_grille.h"
#include "ui/lists/grille/capture_grille.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/controles_dessines_grille.h"
#include "ui/lists/grille/edition_grille.h"
#include "ui/lists/grille/espion_peintures.h"
#include "ui/lists/grille/peintres_cellules.h"
#include "ui/lists/grille/police_grille.h"
#include "ui/lists/grille/survol_liste.h"
#include "ui/lists/grille/types_grille.h"

#include <QHash>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orvane {

struct TCtrlColors;
struct TMatchParse;

OV_TEXTE_RESSOURCE(SIndiceGrilleHorsLimites, "Indice de grille hors limites");

// It answers the diagnostic tools (IInfoDebug, ICommandesDebug) without
// counting references: its parent owns it.
class TOrvaneListe : public QWidget,
                     public IInfoDebug,
                     public ICommandesDebug,
                     public ISourceGlisser,
                     public ICibleGlisser,
                     public ISaisieDansListe,
                     public TControlesDessinesGrille,
                     public TPeintresCellules,
                     public TSurvolListe,
                     public TColonnesGrille,
                     public TEditionGrille,
                     public TPoliceGrille,
                     public TApparenceGrille,
                     public TCaptureGrille,
                     public TEspionPeintures,
                     private IAccesGrille {
 public:
  // A grid owned by its panel (nil: no panel, every relay answers its
  // default). A failing step frees what was built and raises again.
  explicit TOrvaneListe(QWidget* parent = nullptr, IRelaisPanneauListe* panneau = nullptr);
  ~TOrvaneListe() override;
  TOrvaneListe(const TOrvaneListe&) = delete;
  TOrvaneListe& operator=(const TOrvaneListe&) = delete;

  IRelaisPanneauListe* Panneau() const;

  // --- Grid model
  // The counts keep the fixed parts inside them: a column count of 0 sets
  // FixedCols to 0 and otherwise keeps it below the count (a negative count
  // becomes 1); a row count at or below 0 becomes 1, and one below FixedRows
  // lowers FixedRows to it (no data line left).
  int32_t ColCount() const;
  void SetColCount(int32_t nombre);
  int32_t RowCount() const;
  // Announces the change to the panel before and after.
  void SetRowCount(int32_t nombre);
  // Clamped to 0 .. ColCount - 1 (0 without columns) and 0 .. RowCount; a
  // change goes back to the top-left cell.
  int32_t FixedCols() const;
  void SetFixedCols(int32_t nombre);
  int32_t FixedRows() const;
  void SetFixedRows(int32_t nombre);
  int32_t DefaultColWidth() const;
  // Drops the width table; not below DefaultMinColWidth.
  void SetDefaultColWidth(int32_t largeur);
  int32_t DefaultRowHeight() const;
  // Drops the height table.
  void SetDefaultRowHeight(int32_t hauteur);
  int32_t DefaultMinColWidth() const;
  // Raises the default width and every narrower column (the table is made) to the new minimum.
  void SetDefaultMinColWidth(int32_t largeur);
  int32_t ListLineWidth() const;
  void SetListLineWidth(int32_t largeur);
  TListOptions Options() const;
  // Switching goCellSelect on empties the selected lines.
  void SetOptions(TListOptions options);
  TVelmoOptions VelmoOptions() const;
  // SansSelection drops AvecMultiSelec; AvecCreation needs a fixed row (FixedRows 0 becomes 1).
  void SetVelmoOptions(TVelmoOptions options);
  bool Editable() const;
  void SetEditable(bool valeur);
  TListCoord TopLeft() const;
  // Moves the first scrolling cell shown; the panel hears it before and after.
  void SetTopLeft(const TListCoord& cellule);
  TCursor HintCursor() const;
  TCursor NormalCursor() const;
  double RatioPolice() const;
  int32_t NombreNiveaux() const;
  void SetNombreNiveaux(int32_t nombre);
  bool AvecColonneCoche() const;
  void SetAvecColonneCoche(bool valeur);

  int32_t GetColWidths(int32_t col) const;
  // Raises EInvalidListOperation outside 0 .. ColCount - 1; not below DefaultMinColWidth.
  void SetColWidths(int32_t col, int32_t largeur);
  int32_t GetRowHeights(int32_t row) const;
  // Raises EInvalidListOperation outside 0 .. RowCount - 1; 0 hides the row.
  void SetRowHeights(int32_t row, int32_t hauteur);
  // The deferred-change bracket: between the two calls, width, height and
  // column changes are only marked; closing applies each kind once (column
  // widths synchronised, heights announced, columns rebuilt) and repaints.
  // Opening an open bracket does nothing; closing always clears the marks.
  void DebuterChangementsDifferes();
  void TerminerChangementsDifferes();
  bool ChangementsDifferes() const;
  // Copies each shown column's grid width into its Largeur, telling the
  // panel about each changed one, then that the widths changed; nothing
  // inside the bracket.
  void SynchroniserLargeursColonnes();
  // Whether a width table, a height table exists.
  bool AvecTableLargeurs() const;
  bool AvecTableHauteurs() const;
  // The top of the row from the top of row 0, and the row at a pixel from there.
  int64_t PositionRow(int32_t row) const;
  int32_t RowAPosition(int64_t pixel) const;

  // --- Geometry
  // The counts, sizes, lines and top-left cell with their arithmetic (geometrie_liste.h).
  const TGeometrieListe& Geometrie() const;
  // The drawing geometry for the client size (or W x H); each shown column's
  // DisplayRect is set on the way. Costs the visible columns and rows (times
  // log n with a height table), never a walk over all rows.
  void CalculerInfosDessin(TypeInfosDessinGrille& infos);
  void CalculerInfosDessinXY(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur);
  // The cell under a client point, (-1, -1) outside every cell. A point on a
  // hidden row's position belongs to the next shown row.
  TListCoord CelluleSousPoint(int32_t x, int32_t y, const TypeInfosDessinGrille& infos) const;
  TListCoord MouseCoord(int32_t x, int32_t y) const;
  // The client rectangle of a range of cells, lines excluded; empty when the
  // range cannot be seen (with visibleSeulement: cut to the visible grid).
  QRect BoxRect(int32_t gauche, int32_t haut, int32_t droite, int32_t bas, bool visibleSeulement) const;
  QRect CellRect(int32_t col, int32_t row, bool visibleSeulement) const {
    return BoxRect(col, row, col, row, visibleSeulement);
  }
  // CellRect in screen coordinates.
  QRect CellRectEcran(int32_t col, int32_t row, bool visibleSeulement) const;
  // The smallest top-left cell that still shows the cell's column and row
  // whole; a coordinate inside the fixed part is kept.
  TListCoord CalcMaxTopLeft(const TListCoord& cellule, const TypeInfosDessinGrille& infos) const;
  // The scrolling columns (at least 1) and rows shown whole.
  TListCoord TaillePage(const TypeInfosDessinGrille& infos) const;
  static void BornerCoordonnee(TListCoord& cellule, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
  // Scrolls so that the cell (raised to the first scrolling cell) is shown whole.
  void RendreVisible(TListCoord cellule);
  // Makes a cell current; the anchor follows unless deplacerAncre is false
  // under goRangeSelect, spanning to the last column without goCellSelect.
  // Nothing outside the grid or when SelectCell refuses.
  void MoveCurrent(int32_t col, int32_t row, bool deplacerAncre);
  void DeplacerCourantEtCliquer(int32_t col, int32_t row, bool deplacerAncre);
  TListCoord Current() const;
  TListCoord Anchor() const;
  // Moves the top-left cell; the panel hears the old and new cells, then TopLeftChanged runs.
  void MoveTopLeft(int32_t gauche, int32_t haut);
  // Back to the first scrolling cell, made current with its anchor, then
  // TopLeftChanged; nothing when already there or while the grid is destroyed.
  void InitialiserTopLeft();
  // The first shown column whose DisplayRect spans x (ends included), nil when none.
  TAbstractInfoColonne* ColonneSousX(int32_t x) const;
  // The right of the scrolling columns up to the one after the last whole one.
  int32_t LimiteDroiteVisible(const TypeInfosDessinGrille& infos) const;
  // The bottom of the title rows, the creation line left out.
  int32_t BasTitres(const TypeInfosDessinGrille& infos) const;
  // The border under the mouse that a drag would size: etat egNormal none,
  // egDimLigne a row's bottom border (in the fixed columns), egDimColonne a
  // column's right border (in the title rows, the panel consenting);
  // position is the border's x or y, decalage position minus the point.
  void EtatDimensionnement(int32_t x, int32_t y, TypeEtatGrille& etat, int32_t& numero, int32_t& position,
                           int32_t& decalage, TypeInfosDessinGrille& infos) const;
  // New counts at once (fixed parts lowered, tables resized, the row count
  // change announced); the panel's search is refreshed (with a display
  // table) or closed. A failing step brings the old counts back and raises again.
  void ChangeSize(int32_t nouvellesColonnes, int32_t nouvellesLignes, bool garderSelection);
  // After a column choice: the cell is made visible unless in the last column, with goColSizing.
  void ColonneVisibleApresChoix(const TListCoord& cellule);
  // The creation line's cell row, from the caption zone's start (after the
  // check column) to the grid's right edge less one.
  QRect RectLibelleCreation(const TypeInfosDessinGrille& infos) const;
  // Column 0's width plus the line with a check or fold column, else 0.
  int32_t LargeurColonneCoche() const;
  // A square for a widget drawn at the left of a cell: the margin is 2, 3 or
  // 4 (scaled) for genre 1, 2 or 3, else 1; the side DefaultRowHeight less
  // two margins; at the cell's left, a margin below its top.
  QRect RectBoutonCellule(const QRect& cellule, int32_t genre) const;
  int32_t LeftCol() const;
  int32_t TopRow() const;
  void SetLeftCol(int32_t col);
  void SetTopRow(int32_t row);

  // --- Rows as the panel's vertical scroll bar walks them (ascenseurs_liste.cpp), each O(log n)
  // The shown rows (height > 0) among rows 0 .. row - 1.
  int32_t NombreLignesAffichees(int32_t row) const;
  // The last shown row before row (-1 when none); the first at or after row (RowCount when none).
  int32_t LigneAfficheeAvant(int32_t row) const;
  int32_t LigneAfficheeDepuis(int32_t row) const;
  // The row whose span (height plus trait) holds the pixel offset from row
  // 0's top, hidden rows skipped; RowCount below the last row, -1 above row 0.
  int32_t LigneAPositionTraits(int64_t pixel, int32_t trait) const;

  // --- Sizing and moving by mouse
  // A left press on a border sizes its column (title rows) or row (fixed
  // columns), on a fixed cell moves its row (goRowMoving) or column
  // (goColMoving, the panel consenting); nothing changes until the pointer
  // leaves the double-click rectangle. A width or height of 0 or 1 is
  // ignored. A double click on a column border sizes it to its content,
  // from a queued call once the press is over.
  TypeEtatGrille EtatGrille() const;
  // The row or column sized and the pointer's position on its axis.
  int32_t IndiceDimensionnement() const;
  int32_t PositionDimensionnement() const;
  // The row or column moved and its target.
  int32_t IndiceDeplacement() const;
  int32_t PositionDeplacement() const;
  bool DimensionnementCommence() const;
  bool DeplacementCommence() const;
  // The band the moving mark covers: the target row's whole width, or the target column over the title rows.
  QRect RectIndicateurDeplacement() const;
  // The cursor state a press at the last pointer position would start (the
  // current state while one runs).
  TypeEtatGrille EtatCurseur() const;
  // May the column at col move to destination: goColMoving, neither at 0
  // with a check column, then the panel.
  bool AutoriserDeplacementColonne(int32_t col, int32_t destination);
  // The width a column needs (0 outside the columns, nothing changed): the
  // panel's answer, else every cell of the column measured on a capture
  // (fixed rows included), plus two cell paddings, clamped by
  // BornerLargeurColonne; applied kept between a row height and the
  // grid's width less one, else at least a row height.
  virtual int32_t CalculerLargeurOptimale(int32_t col, bool appliquer);
  // A width clamped to the column's character limits (NombreMinChar and
  // NombreMaxChar widths of "0"; 3 and 100 without a description).
  int32_t BornerLargeurColonne(int32_t col, int32_t largeur) const;

  // --- Grouped (cumul) lines
  // x are client pixels from the left of the first column. A line drawing
  // indents two widths of "0" per level below the first; a cell drawing
  // moves one column per level; a custom column starts after the columns
  // before it.
  int32_t IndentationCumul(const TypeInfoCumul& cumul, bool avecMarge) const;
  int32_t IndentationCumulSansMarge(const TypeInfoCumul& cumul) const { return IndentationCumul(cumul, false); }
  // Where the line's own content starts: after the fold box and a margin (titles have none).
  int32_t LargeurIndentationCumul(const TypeInfoCumul& cumul) const;
  bool EstDansBoiteDeploiement(const TypeInfoCumul& cumul, int32_t x) const;
  // The line buttons follow the content's start, a gap apart.
  int32_t XBoutonCumul(const TypeInfoCumul& cumul, TypeBoutonCumul bouton) const;
  int32_t XFinBoutonCumul(const TypeInfoCumul& cumul, TypeBoutonCumul bouton) const {
    return XBoutonCumul(cumul, bouton) + TailleBoutonCumul();
  }
  int32_t XFinBoutonsCumul(const TypeInfoCumul& cumul) const;
  // The index of the button under x (its kind in bouton), -1 when none.
  int32_t BoutonCumulSousX(const TypeInfoCumul& cumul, int32_t x, TypeBoutonCumul& bouton) const;
  // The fold box's side (one less for an unfolded box), two thirds of the text height.
  int32_t TailleBoiteDeploiement(bool moinsUn) const;
  int32_t TailleBoutonCumul() const;
  // Pixels at 96 DPI scaled to the grid's resolution, times the size factor, rounded.
  int32_t MettreAEchelleListe(int32_t pixels) const;
  // The cell padding (4), the picture padding (2) and the gap between line buttons (3), scaled.
  int32_t MargeCellule() const;
  int32_t MargeImage() const;
  int32_t EcartBoutons() const;
  // Folds or unfolds one line through the display table, the selection
  // kept on its articles; false when the line is already so, cannot fold,
  // the search bar is shown, or the table changed nothing.
  bool BasculerDeploiement(const TypeInfoCumul& cumul, bool deployer);
  // Every line, the same way (a display table bound, the search bar closed).
  void DeployerTout(bool deployer);
  // After a fold: the row count from the sort index, the lines given or the
  // saved articles selected again, then the panel told.
  void AppliquerDeploiement(bool deployer, Cardinal numero, std::span<const Cardinal> numeros, bool garderLignes,
                            std::span<const Cardinal> lignes);

  // --- Rows and lines
  // Data line of a row (row - FixedRows + 1).
  int32_t LigneDeRow(int32_t row) const;
  int32_t RowDeLigne(int32_t ligne) const;
  // The row that shows the article through the sort index, -1 when none does.
  int32_t RowDeNumero(Cardinal numero) const;
  // The creation line's row (the last fixed row) with AvecCreation, else -1.
  int32_t RowCreation() const;
  int32_t NombreLignes() const;
  void SetNombreLignes(int32_t nombre);
  // The article shown on a data line, through the display table's sort
  // index; 0 without table, index or outside the lines.
  Cardinal NumeroArticleDeLigne(int32_t ligne) const;
  // The selected lines (1-based).
  TypeEnsemble<Cardinal>& NumerosSelectionnes();

  // --- Selection
  // Lines (without goCellSelect) or cells (with it; the first listed cell
  // anchors shift-click ranges) are selected; a hidden row's line never is.
  // The panel hears of each change through SelectionChangee.
  using TGridCellsSelection = std::vector<TListCoord>;
  const TGridCellsSelection& CellulesSelectionnees() const;
  // No cell selected (the panel told when some were).
  void ViderCellulesSelectionnees();
  // The n-th (1-based) selected line in ascending order, 0 outside 1 .. count.
  int32_t GetLigneSelectionnee(int32_t n) const;
  int32_t NombreLignesSelectionnees() const;
  bool EstLigneSelectionnee(int32_t ligne) const;
  // Adds the line when its first cell is selectable (any column) and makes
  // its row current; whether the set changed. Nothing at all otherwise.
  bool SelectionnerLigne(int32_t ligne);
  // Removes the line (no repaint, no notice); whether it was selected.
  bool DeselectionnerLigne(int32_t ligne);
  void ViderSelection();
  // No line selected (the panel told), and no data line current.
  void AnnulerSelection();
  // Exactly the selectable lines given (zero and negative values left
  // out), the last one current; then a repaint.
  void SetLignesSelectionnees(std::span<const int32_t> lignes);
  // Scrolls to the first selected line unless one is already shown whole.
  void AfficherSelection();
  // The articles of the selected lines, ascending; empty without a display table.
  std::vector<Cardinal> GetArticlesSelectionnes() const;
  // Selects the lines that show these articles (those not shown or not
  // selectable left out); an empty array or no display table changes nothing.
  void SetArticlesSelectionnes(std::span<const Cardinal> numeros);
  void SauverSelection(std::vector<Cardinal>& numeros, bool& garderLignes, std::vector<Cardinal>& lignes) const;
  // Stores the set less the lines of hidden rows; the panel is told in every case.
  void SetSelection(const TypeEnsemble<Cardinal>& lignes);
  // The click rules' operations: one line, one cell, a range of lines to
  // the cell, a range of cells between two cells (the anchor kept first).
  void SelectionnerLigneSeule(const TListCoord& cellule);
  void SelectionnerCellule(const TListCoord& cellule);
  void EtendreSelectionLignes(const TListCoord& cellule);
  void SelectionnerBlocCellules(const TListCoord& ancre, const TListCoord& cible);
  int32_t AncreSelection() const;
  // Whether a right press selects the line or cell under the mouse (on from construction).
  bool SelectionClicDroit() const;
  void SetSelectionClicDroit(bool valeur);

  // --- Columns and super-columns: TColonnesGrille (colonnes_grille.h), a part the grid derives from.
  // Frees every column; no column, no fixed column, back to the top-left cell.
  void SupprimerColonnes();
  // ColCount and grid widths from the shown columns (marked only inside the bracket).
  void ActualiserColonnes();
  // The user dragged the column at display index depuis to vers: both
  // orders follow; then a repaint and the panel's notice.
  void ColonneDeplacee(int32_t depuis, int32_t vers);
  // Column factory and display service of a host; nil unless set.
  void SetInstanciateurInfoColonne(IInstanciateurInfoColonne* instanciateur);
  void SetUtilitaireAffichageColonne(IUtilitaireAffichageColonneStr* utilitaire);

  // --- Capture: BeginExportCSV .. CapturerTexteEn in TCaptureGrille (capture_grille.h), a part the grid derives from.
  // The cell descriptions collected through the capture:
  // One entry per row of the column (fixed rows empty) and the column's
  // most frequent kind (ties to the lowest; dwDefault when none counted);
  // numeric texts of dwDefault cells count as numbers. Nothing for a
  // column outside the grid. A row whose kind its column tells without its
  // description (GetGenreCell) is only counted: its description is read
  // when first asked (InfosCellules, the search), as the collection would
  // have read it.
  void CollecterInfosColonne(int32_t col);
  // The description a data cell hands to the capture, read from its column
  // without painting: false when only painting tells (a group row, a column
  // painting itself or raising, a default kind, a cell handler or the paint
  // spy watching). infos comes in cleared (TypeInfosCell()); rectangle is
  // the cell's; FToString is left to fill.
  bool InfosCelluleDirecte(int32_t col, int32_t row, const QRect& rectangle, TypeInfosCell& infos);
  // Every row's description of the collected column, the rows not read yet read now.
  const std::vector<TypeInfosCell>& InfosCellules();
  // Reads the collected descriptions by row, each row not read yet being
  // read then (in a capture opened at the first one). While it lives the
  // descriptions stay in place, a change of the data dropping them when it
  // goes (parcours_grille.h).
  class TLecteurInfosCellules;
  // The panel's data source around a pass over rows: kept and brought to
  // the first data row met, moved to each next one, restored at the end
  // of the pass when a data row was met (parcours_grille.h).
  class TParcoursLignes;
  TypeInfosCell::TypeDrawCell TypeDessinDominant() const;
  // The column's dominant kind, collected again only when the column or
  // the data changed since the last collection.
  TypeInfosCell::TypeDrawCell TypeDessinDominantColonne(int32_t col);

  // --- Export of the lines, by TExportListe (export_liste.h): the shown rows
  // as delimited text, the list on the clipboard, the texts the panel's search reads.
  QStringList ExporterLignesCSV(QChar delimiteur, QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                                int32_t& nombreColonnes);
  void CopierListe(QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                   IGestionExportCSVMultiListes* gestionMultiListes = nullptr);
  QStringList TextesRecherche(QObject* panneau);

  // --- Canvases
  // The canvas every painter draws on: the capturing one while set, else the
  // substitute while set, else the bitmap's.
  TCanvas CanvasDessin();
  void SetCanvasCapture(std::optional<TCanvas> canvas);
  void SetCanvasSubstitut(std::optional<TCanvas> canvas);
  // The off-screen picture of the visible grid (client size times the pixel
  // ratio), resized first when the window's size changed.
  const QImage& Bitmap();
  // The list font in plain style, as the columns measure with it.
  QFont PoliceCanvas() const;
  // The grid's pixels per inch.
  int32_t Resolution() const;

  // --- Display table
  // Attaches the table (nil: detaches): its change and detach handlers are
  // the grid's; then the panel refreshes its sort captions.
  void SetInterfaceur(IInterfaceurListe* interfaceur);
  IInterfaceurListe* Interfaceur() const;
  // Unregisters the grid's handlers from the table and drops it.
  void LibererInterfaceur();

  // --- Virtual operations
  virtual void DropInfos(TDragControlOrvane* drag, TDropTargetInfo cible);
  // Asks the panel (true without one).
  virtual bool SelectCell(int32_t col, int32_t row);
  virtual void TopLeftChanged();
  virtual void RowCountChanging();
  virtual void RowCountChanged();
  virtual void PreTopLeftChanged(const TListCoord& ancien, const TListCoord& nouveau);
  // AvecCreation or AvecModification.
  virtual bool AvecEdition();
  // The panel's creation notice (false without one).
  virtual bool Creation();
  // The panel's change notice, painting held meanwhile; then repaints.
  virtual void Modification();
  virtual void Suppression();
  virtual bool AccepterSaisie() { return true; }
  virtual bool AccepterValidation(uint16_t /*touche*/, Qt::KeyboardModifiers /*shift*/) { return true; }
  virtual void RowHeightsChanged();
  // The control's click, after DeplacerCourantEtCliquer; nothing here.
  virtual void Click() {}

  // --- Requests relayed to the panel (true: granted)
  bool RequeteCreation(const TListCoord& cellule);
  bool RequeteModification(const TListCoord& cellule);
  bool RequeteSuppression(const TListCoord& cellule);
  bool RequeteDeplacement(const TListCoord& cellule);
  // numero: the article number of the cell's line when the caller has it
  // already (read from the sort index otherwise).
  bool RequeteSelection(const TListCoord& cellule, bool testColonneFixe, std::optional<Cardinal> numero = {});
  // RequeteSelection without asking the panel.
  bool EstSelectionnable(const TListCoord& cellule, bool testColonneFixe);
  // 0 not selectable, 1 selectable by the line's group description, -1
  // selectable unless the panel refuses (the display table read once).
  int32_t Selectabilite(const TListCoord& cellule, bool testColonneFixe, std::optional<Cardinal> numero = {});
  // --- Selection over ranges of lines
  // Lines premiere..derniere whose cell in the column is selectable,
  // ascending; the panel asked for the same cells in the same order as one
  // RequeteSelection per line (a wide range reads the sort index once).
  std::vector<Cardinal> LignesSelectionnables(int32_t premiere, int32_t derniere, int32_t col);
  // The same lines as runs.
  std::vector<TypeEnsemble<Cardinal>::TPlage> PlagesSelectionnables(int32_t premiere, int32_t derniere, int32_t col);
  // No data row hidden: no height table and a default height, or a table
  // that shows every data row (its count of shown rows).
  bool LignesToutesMontrees() const;
  // The tail of SetSelection for a set changed in place: lines of hidden
  // rows dropped, a repaint, the panel told.
  void SelectionAffectee();
  // A run of selection requests over many lines of one column. When the
  // panel has no answer to give per cell, what does not depend on the line
  // is checked once, and each line then costs its row height (with a height
  // table) and its group description; otherwise each line goes through
  // RequeteSelection. Same answers either way.
  class TRequetesSelection;
  void DragInfos(TDragControlOrvane* drag, TDragState etat);
  // The first selected line put to RequeteSuppression, then Suppression.
  void SupprimerSelection();
  bool NotificationEnCours() const;
  const TListCoord& CelluleDrag() const;
  const TListCoord& DragDestination() const;

  // --- Column layout
  // Writes the layout into the store by the flags (TypeDrapeauPersistanceColonnes).
  void SauverColonnes(IPersistanceColonnes* persistance, int32_t drapeaux);
  // Applies a validated column choice: (name, shown) pairs in the chosen order.
  void AppliquerChoixColonnes(std::vector<std::pair<QString, bool>>& colonnes);
  // The width of "0" that a layout store compares its widths with.
  int32_t LargeurReferenceColonnes() const { return LargeurZero(); }

  // --- Cell painters: TPeintresCellules (peintres_cellules.h), a part the grid derives from.
  // The height of "0" in the grid's font.
  int32_t HauteurTexte() const;
  // The rectangle of an in-place editor in a cell (grouped rows from their
  // indentation); marge > 0: inset and one text line high.
  QRect RectangleEditeur(int32_t col, int32_t row, int32_t marge);
  // The editor rectangle of the cell under the rectangle's centre, the cell
  // first filled white; false when no cell is there.
  bool AjusterRectSurCellule(QRect& rectangle, int32_t marge);
  // The state plus gdAlternate1 on the first, third... data row, gdAlternate2 on the others.
  TListVelmoDrawState EtatAlterne(int32_t row, TListVelmoDrawState etat) const;
  // A painter's tag, open while it lives.
  class TBaliseDessin;

  // --- Painting. One pass paints the visible cells, zone by zone, into
  // the bitmap (a picture of the visible grid: the client area, widened to
  // the end of the column cut at the right edge); paintEvent copies it to
  // the window and replays the overlays over the copy.
  // The paint hooks, the captions, the colours and the veil: TApparenceGrille (apparence_grille.h).
  // One pass into the bitmap (nothing while a notification runs). What a
  // painter outside a column raises leaves the pass (the resets done).
  void PeindreGrille();
  // Overlays are painted over the copy of the bitmap, in order, at each
  // paint event; each repaints only its zone (null: the whole grid) when
  // it comes and goes. RestaurerEcran drops them (the search frame comes
  // back), forgets the hovered drawn control and gives the normal cursor.
  using TSurcouche = std::function<void(TCanvas canvas)>;
  void AjouterSurcouche(TSurcouche surcouche) { AjouterSurcouche(QString(), QRect(), std::move(surcouche)); }
  void AjouterSurcouche(const QString& nom, const QRect& zone, TSurcouche surcouche);
  void RestaurerEcran();
  // The names of the overlays shown, in order.
  QStringList NomsSurcouches() const;
  // The cells of one zone from (col, row) within x0..x1, y0..y1.
  void DessinerZone(const TypeInfosDessinGrille& infos, int32_t col, int32_t row, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1, TListVelmoDrawState etat);
  // The grid lines of one zone, in couleurTrait where switched on, else in couleurFond.
  void DessinerTraits(const TypeInfosDessinGrille& infos, bool traitsV, bool traitsH, int32_t col, int32_t row,
                      int32_t x0, int32_t y0, int32_t x1, int32_t y1, TColor couleurTrait, TColor couleurFond);
  void DessinerLibelleCreation(const TypeInfosDessinGrille& infos);
  // The edited cell's frame, at the end of every pass, while a cell is edited.
  virtual void DessinerCadreEdition();
  // Whether a pass is running, and how many paint requests came during it.
  bool DessinEnCours() const;
  int32_t DessinsImbriques() const;
  // The alternate shading state of the row being painted (gdAlternate1 or gdAlternate2).
  TListVelmoDrawState EtatAlternance() const;
  // --- Cell dispatch
  // Paints one cell: the creation line, a title, a grouped line's cell by
  // its drawing, or an ordinary cell through its column (infos, when
  // given, receives its description). A column that raises marks its cell;
  // anything else raised fills the cell in red and goes on up.
  void DrawCell(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row, const QRect& rectangle,
                TListVelmoDrawState etat, TypeInfosCell* infos = nullptr);
  // The column's description painted, else the column paints the cell; a
  // column that raises gets the error mark.
  void DessinerCelluleProtegee(TAbstractInfoColonne* colonne, int32_t col, int32_t row, const QRect& rectangle,
                               TListVelmoDrawState etat, TypeInfosCell* infosSortie = nullptr);
  void DessinerTitreProtege(TAbstractInfoColonne* colonne, int32_t col, int32_t row, const QRect& rectangle,
                            TListVelmoDrawState etat);
  // DrawCell calls since the grid was made.
  int64_t NombreDrawCell() const;

  // --- Painting spy and paint tags: TEspionPeintures (espion_peintures.h), a part the grid derives from.

  // --- Aids for the builders of lists
  // The HTML table describing the cell under the client point.
  QString InfosDebugCellule(int32_t x, int32_t y);
  // With the option debug, each pass gives every document of HtmlDocs a
  // source button at its first box's top-right corner; a click opens the
  // source in the HTML memo, and a validated source is applied to the cell.
  std::vector<TDrawControl*> BoutonsSourceHtml() const;
  void OnShowSourceButtonClick(TDrawControl* bouton);
  // The memo on a document of HtmlDocs (nothing for another, or without debug).
  void EditerSourceHtml(THtmlDocument* document);
  // The spy's commands: switch on (tag 1), off (tag 0), find the worst cell.
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  // The columns shown, then the others (or why there are none).
  std::unique_ptr<TypeDicoDebug> GetInfosDebug() override;
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // --- Cell edit sequence: TEditionGrille (edition_grille.h), a part the grid derives from.

  // --- Mouse. A press goes, in this order, to a drawn control, closes an
  // open empty search bar, only focuses the grid while a cell is edited,
  // starts a sizing, edits a check-column cell, acts on a grouped line
  // (its buttons act on release, a double click outside the fold box folds
  // or unfolds it), starts the edit sequence when the column's edit action
  // matches, starts a row or column move on a fixed cell, or selects; the
  // panel hears it after (what its OnMouseDown raises is swallowed). A
  // release folds or unfolds inside the fold box, fires a grouped line's
  // button, opens an HTML cell's link (the panel may refuse) or an e-mail or
  // link cell's address through OuvrirLien's safe form, clicks the drawn
  // control under it, and sorts by a title clicked without moving.
  // Shows the menu at the screen point, or, for the keyboard point (-1, -1)
  // or a point outside the grid, under the first selected cell; nothing
  // when that cell is not selected, nothing is selected, or the panel's
  // ContextPopup handles it. Whether the menu was shown.
  bool AfficherMenuContextuel(QPoint point, QMenu* menu);
  // The hint at a client point: the title of the HTML node under it (or of
  // a parent), else the last painted zone holding it (a picture's first),
  // else HintCellule (a drawn control's, a line button's, the panel's cell
  // hint); with the painting spy on, the cell's painters after.
  QString TexteHint(const QPoint& point);
  // A line drag: a left press on a data cell then a move out of the
  // double-click rectangle (goRangeSelect off) drags the lines for deletion
  // (the cell deletable, not on a grouped line) or, armed by the press with
  // AvecDragDrop, for a drop (the panel's SurRequeteDeplacement); the
  // caption from the panel's DragTitle, else a draggable grouped line's
  // text, else the cell's; the drag starts at once when the panel's
  // DragCreate accepts and the caption is not empty.
  std::unique_ptr<TDragControlObjectEx> DebuterGlisser() override;
  void TerminerGlisser(TDragControlObjectEx* objet, QWidget* cible, const QPoint& point) override;
  // The link under the pointer in an HTML cell, empty when none.
  QString HrefSurvol() const;

  // --- ISaisieDansListe: the in-place inputs laid over the grid's cells.
  QWidget* ZoneSaisie() override { return this; }
  // The edited cell's rectangle while it is edited, else the cell's.
  QRect RectangleCellule(int32_t colonne, int32_t ligne) override;
  QRect AjusterRectSurCellule(const QRect& rectangle) override;
  int32_t TaillePoliceGrille() override;
  bool EstEditable() override;
  // On while an edit sequence or the creation line's entry runs.
  bool EnSaisieLigne() override;

  // --- Drawn controls in cells: TControlesDessinesGrille (controles_dessines_grille.h), a part the grid derives from.
  // True while a column is asked for a cell's description: the drawn
  // controls neither move nor answer the mouse meanwhile.
  bool DemandeInfosCell() const;

  // --- Title-click sorting, scroll clamping and small queries (orvane_liste_tri.cpp)
  // A click on the title of the column of that name at the client point:
  // the panel's SurAutoriserTri may refuse; else the column becomes the
  // clicked one and, with one criterion, criterion 1 sorts on it ascending,
  // or the other way round when it already did (without a data source a
  // click on the sorted column does nothing); with two criteria the sort
  // menu opens at the point. A panel without criteria of its own
  // (PanneauTri nil) only hears TriParTitre.
  void TrierSurClicTitre(const QString& nomColonne, int32_t x, int32_t y);
  // Scrolls back so that no empty space shows after the last column and row.
  void AjusterTopLeft();
  // The panel gives its fixed bottom rows and right columns their cells again.
  void AjusterCellulesFixes();
  // Whether the cell is the one being edited; the second only while the
  // editor's rectangle is being snapped to it.
  bool EstCelluleEditee(int32_t col, int32_t row) const;
  bool EstCelluleEditeeAjustee(int32_t col, int32_t row) const;
  // False for a scrolling column scrolled out on the left or one beyond the
  // last visible column of the layout.
  bool EstColonneVisible(const TypeInfosDessinGrille& infos, int32_t col) const;
  // The cells' drawing information gathered for a column is dropped.
  void ViderInfosCellules();
  // Every row's height at once, one per row (else EInvalidListOperation),
  // announced as one change.
  void SetHauteursLignes(std::vector<int32_t> hauteurs);

  // --- Hover feedback, timers, cell hints and the press point: TSurvolListe
  // (survol_liste.h), a part the grid derives from.
  // The rows holding selected cells, marked in the fixed columns; at the end of every pass.
  void DessinerMarquesSelectionCellules();
  // The type-ahead search's frame, arrows and label over its column, while it has a text.
  void DessinerCadreRecherche(TCanvas canvas);
  // Forgets the typed text and stops timer 4.
  void ReinitialiserRecherche();
  // Timer 4's delay for a typed text: 1000 + 300 ms per character, up to five.
  static int32_t DelaiRecherche(qsizetype longueur) {
    return 1000 + 300 * static_cast<int32_t>(std::min<qsizetype>(5, longueur));
  }

  // --- Transient marks, row drops (orvane_liste_minuteries.cpp)
  // The marks of a running sizing or move (nothing otherwise).
  void DessinerMarqueDimensionnement();
  void DessinerMarqueDeplacement();
  // Draws over the column-sizing mark: the canvas, the column, the tinted rectangle.
  using TSurDessinDimensionnement = std::function<void(TCanvas canvas, int32_t col, const QRect& rectangle)>;
  void SetSurDessinDimensionnement(TSurDessinDimensionnement surDessin);
  // The grid as a drop target of line drags (ICibleGlisser).
  void DragOver(TDragControlObjectEx* objet, const QPoint& point, TDragState etat, bool& accepter) override;
  void DragDrop(TDragControlObjectEx* objet, const QPoint& point) override;
  // The drag cells forgotten.
  void ReinitialiserDrag();
  // The next drag-over of the same cell is evaluated again.
  void SetReevaluerDrag(bool valeur);
  // The line drag this grid started, while it runs.
  TDragControlOrvane* DragControl() const;
  // One step of the scrolling while a drag hovers beside the data area.
  void DefilerPendantGlisser();
  // The target of files dragged over the panel: the overlay "CibleFichier"
  // veils it in green (accepted) or red, in place of the one shown;
  // EffacerCibleFichier takes it away, its zone painted again.
  void DessinerCibleFichier(const QRect& zone, bool accepte);
  void EffacerCibleFichier();

  // --- Keyboard, creation entry and type-ahead search
  // The article a data row shows (numero 0 and false for a title row,
  // without a display table, or, with requiertDeploiement, when the table
  // does not fold).
  bool LigneArticle(int32_t row, Cardinal& numero, bool requiertDeploiement) const;
  // The shown column's description of a data cell, from DefaultInfoCell of
  // the rectangle; false without a column or an article.
  bool InfosCellColonne(int32_t col, int32_t row, const QRect& rectangle, TypeInfosCell& infos);
  // The group description of a data cell (false when the row shows no
  // article or no grouped line): its kind of cell declared by the column,
  // completed by it (specialised description in infos).
  bool InfosCumulCellule(int32_t col, int32_t row, TypeInfoCumul& cumul, TypeInfosCell& infos);
  // Whether the article has children (always with a table that does not fold).
  bool AEnfants(Cardinal numero) const;
  // The shown column of the panel's first sort criterion, nil when none.
  TAbstractInfoColonne* ColonneTri1() const;
  // The first sort criterion runs descending.
  bool TriDecroissant() const;
  // The next (previous) row the panel lets select, cellule moved there;
  // false when there is none (cellule stays, or, going up, stops on
  // FixedRows unless that row is hidden).
  bool LigneSuivanteSelectionnable(TListCoord& cellule);
  bool LignePrecedenteSelectionnable(TListCoord& cellule);
  // The creation line's entry from column col: the columns of the entry
  // order edited one after the other (without an order, the cell made
  // current); then the control's click.
  void SaisirLigneCreation(int32_t col);
  // Key down with a virtual key (touches_virtuelles.h), handed to the
  // keyboard (TClavierListe, clavier_liste.h); touche becomes 0 once used.
  void ToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers modificateurs);
  // A character typed (neither Ctrl nor Alt held), handed to the
  // type-ahead search (TRechercheListe, recherche_liste.h).
  void CaractereSaisi(QChar caractere, Qt::KeyboardModifiers modificateurs);
  // The type-ahead search's state (TRechercheListe's queries).
  const QString& RechercheSaisie() const;
  int32_t EtatRecherche() const;
  int32_t PremiereLigneRecherche() const;
  int32_t DerniereLigneRecherche() const;
  int32_t ColonneRecherche() const;
  const TMatchParse& MeilleurResultat() const;

  // --- Font-size steps and rescaling: TPoliceGrille (police_grille.h), a part the grid derives from.

  // --- Written by the list panel's properties.
  void SetHintCursor(TCursor curseur);
  void SetNormalCursor(TCursor curseur);
  TCursor DragCursor() const;
  void SetDragCursor(TCursor curseur);

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  // One row per notch, only with the panel's vertical bar enabled.
  void wheelEvent(QWheelEvent* evenement) override;
  // Tool tips: TexteHint in the program's hint window.
  bool event(QEvent* evenement) override;
  // The menu set by SetMenuContextuel, at the mouse or, from the keyboard, under the first selected cell.
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  // A repaint; the panel hears the mouse enter and leave.
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

 private:
  void Construire();
  void Detruire();
  // After a change of widths, heights: marked inside the bracket, else applied.
  void LargeursChangees() final;
  void HauteursChangees() final;
  // The cell information table drawn over the cells under the point.
  void AfficherInfosCellule(const QPoint& point) final;
  // The border a press at the point would size (EtatDimensionnement on fresh geometry).
  TypeEtatGrille BordSousPoint(const QPoint& point, int32_t& numero, int32_t& position) const final;
  // The group description of a data row above the deepest level.
  bool LigneCumulDe(const TListCoord& cellule, TypeInfoCumul& cumul) const final;
  // The column's description of a data cell; false when it gives none.
  bool InfosCelluleDonnees(const TListCoord& cellule, TypeInfosCell& infos) final;
  // A data row, and a scrolling column or a fixed one with AvecSelectionFixedCol.
  bool EstCelluleDonnees(const TListCoord& cellule) const final;
  // CalculerInfosDessinXY without touching the columns.
  void RemplirInfosDessin(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur,
                          bool placerColonnes) const final;
  // The width of "0" in the canvas font at the grid's resolution.
  int32_t LargeurZero() const;
  // The cell's rectangle as the unbounded layout places it (scrolling ignored).
  QRect RectCelluleNonBornee(int32_t col, int32_t row) const final;
  // The collected descriptions go stale: they are dropped at once, so that
  // the next collection does not pay for them.
  void InvaliderInfosCellules();

  // IAccesGrille, for the grid's parts.
  TGeometrieListe& GeometrieModifiable() final;
  std::vector<TListCoord>& CellulesModifiables() final;
  void SetAncreSelection(int32_t ligne) final;
  void SetDragArme(uint8_t arme) final;
  void SetCelluleDrag(const TListCoord& cellule) final;
  const QImage& BitmapPeint() const final;
  int32_t ColonneInfosCellules() const final;
  bool InfosCellulesCompletes() const final;
  bool EspionDessinActif() const final;
  bool CanvasRemplace() const final;
  bool CaptureEnCours() const final;
  TSourisListe& Souris() final;

  // Every data member and the private helpers, in orvane_liste_prive.h.
  struct Prive;
  std::unique_ptr<Prive> d;
  void MettreAJourSurcouche(const QRect& zone) final;
  // A visible in-place editor sits in the grid.
  bool ControleEnfant() const final;
  bool SurcouchesAffichees() const final;
  // The article of a data row whose cell its column may describe without
  // painting (numero: the row's article when already read); 0 when only
  // painting tells: no article, a group row (not asked with sansCumul, the
  // table having none), a cell handler or the paint spy watching.
  Cardinal ArticleSansPeinture(int32_t row, std::optional<Cardinal> numero, bool sansCumul) final;
  // InfosCelluleDirecte for the article's cell.
  bool InfosCelluleArticle(int32_t col, Cardinal numero, const QRect& rectangle, TypeInfosCell& infos) final;
};

}  // namespace orvane
