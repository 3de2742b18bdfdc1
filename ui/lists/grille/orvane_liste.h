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
// (TGeometrieListe, geometrie_liste.h); its state behind one pointer
// (orvane_liste_prive.h, which only the grid's own sources include); the
// keyboard (TClavierListe), the mouse (TSourisListe), the type-ahead search
// (TRechercheListe) and the export of lines (TExportListe), each an object
// of its own header with its own state, that the grid owns and hands its
// events to, and that reaches the grid through its public operations and
// IAccesGrille (acces_grille.h); the drawn controls' factory handed out by
// GestionControlesDessines.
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
#include "application/skin/gestion_skin.h"
#include "ui/controls/saisie_en_place.h"
#include "tables/interfaceur_liste.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/bases/minuterie.h"
#include "ui/lists/elements/canvas_export_csv.h"
#include "ui/lists/elements/geometrie_liste.h"
#include "ui/lists/elements/gestion_controles_dessines.h"
#include "ui/lists/elements/hauteurs_lignes.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/elements/persistance_colonnes.h"
#include "ui/lists/elements/relais_panneau_liste.h"
#include "ui/lists/elements/types_liste.h"
#include "ui/lists/elements/utilitaire_affichage_colonne.h"
#include "ui/lists/grille/acces_grille.h"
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

class TAutoCloseListBoxAbstractLinker;
class TDrawButton;
class TDrawControl;
class THtmlContent;
struct TCtrlColors;

OV_TEXTE_RESSOURCE(SIndiceGrilleHorsLimites, "Indice de grille hors limites");

class TGraphic;

struct TMatchParse;
class TClavierListe;
class TExportListe;
class TRechercheListe;
class TSourisListe;

// It answers the diagnostic tools (IInfoDebug, ICommandesDebug) without
// counting references: its parent owns it.
class TOrvaneListe : public QWidget,
                     public IInfoDebug,
                     public ICommandesDebug,
                     public ISourceGlisser,
                     public ICibleGlisser,
                     public ISaisieDansListe,
                     public IDrawControlManager,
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

  // --- Colours
  // The 39 painting colours and the 8 backgrounds by draw state, built from
  // a colour set, the skin's greys and the theme at the time of the call.
  // At construction: the skin manager's current set (NEUTRE without one).
  static constexpr int32_t kNombreCouleurs = 39;
  void AppliquerJeuxCouleurs(const TJeuxCouleurs& jeu);
  const TJeuxCouleurs& JeuCouleurs() const;
  TColor Couleur(int32_t indice) const;
  const TCouleursEtat& CouleursEtats() const;
  // The 8 backgrounds replaced until the next colour set (a tree's plain lines).
  void SetCouleursEtats(const TCouleursEtat& couleurs);
  // The grid's background; entry 36 takes it only when a set is applied.
  TColor CouleurFond() const;
  void SetCouleurFond(TColor couleur);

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
  // Draws the button's icon-font glyph in the rectangle (a font as high as
  // the rectangle is wide), haloed when hovered or selected; nothing on a
  // canvas that only captures text. The canvas keeps its font's size,
  // style and colour; its face becomes "Arial".
  void DessinerBoutonCumul(TCanvas canvas, const QRect& rectangle, const TypeInfoCumul& cumul, TListVelmoDrawState etat,
                           TypeBoutonCumul bouton, bool survol);
  // Draws the line's buttons in the cell on the drawing canvas; answers the
  // cell from its left up to the end of the last button's gap (empty
  // without buttons).
  QRect DessinerBoutonsCumul(const QRect& rectangleCellule, const TypeInfoCumul& cumul, TListVelmoDrawState etat);
  // Draws the fold box of a line that has children (an arrow: the corner
  // when unfolded, rightwards when folded) in the colours of its state;
  // answers the cell up to where the line's content starts (a title: an
  // empty rectangle at its indentation).
  QRect DessinerBoiteDeploiement(TCanvas canvas, Cardinal numero, const QRect& rectangleCellule,
                                 const TypeInfoCumul& cumul, TListVelmoDrawState etat, bool survol);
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

  // --- Columns
  // Three tables: creation order (owns the columns; Numero is the 1-based
  // index there), the user's order or rank (hidden columns included), and
  // display order (grid column i shows element i; a display position is
  // i + 1). By-name lookups answer the first match of the table searched;
  // every lookup answers nil, -1, 0 or an empty string when nothing matches.
  //
  // Numbers the column, takes it (the creation table owns it) and shows it
  // last, Autorisee or not; answers its number.
  int32_t AjouterColonne(TAbstractInfoColonne* colonne);
  // Frees every column; no column, no fixed column, back to the top-left cell.
  void SupprimerColonnes();
  int32_t NombreColonnes() const;
  // First by rank.
  TAbstractInfoColonne* GetColonneParNom(const QString& nom) const;
  TAbstractInfoColonne* GetColonneParNumero(int32_t numero) const;
  TAbstractInfoColonne* GetColonneAfficheeParNom(const QString& nom) const;
  // The column shown at grid column col, nil when none.
  TAbstractInfoColonne* GetColonneAffichee(int32_t col) const;
  TAbstractInfoColonne* GetColonneAfficheeParPosition(int32_t position) const {
    return GetColonneAffichee(position - 1);
  }
  // By 0-based index in the user's order.
  TAbstractInfoColonne* GetColonneOrdonnee(int32_t indice) const;
  // First in creation order.
  int32_t GetNumeroColonne(const QString& nom) const;
  int32_t GetNumeroColonneAffichee(int32_t position) const;
  int32_t GetNumeroColonneOrdonnee(int32_t rang) const;
  QString GetNomColonne(int32_t numero) const;
  QString GetNomColonneAffichee(int32_t position) const;
  bool ColonneAffichee(const QString& nom) const;
  bool ColonneAfficheeParNumero(int32_t numero) const;
  // The 1-based rank in the user's order, -1 when the grid has no such column.
  int32_t GetRangColonne(const QString& nom) const;
  int32_t GetRangColonneParNumero(int32_t numero) const;
  // The 1-based display position; 0 for a hidden column, -1 for an unknown number.
  int32_t GetPositionAffichageColonne(int32_t numero) const;
  // The shown column whose right line a running sum of widths and lines from
  // column 0 reaches first (scrolling ignored); the last shown beyond them;
  // empty for x < 0 or nothing shown.
  QString GetNomColonneSousX(int32_t x) const;
  // The left of the first shown column of that name, from the grid's left line.
  int32_t GetXColonne(const QString& nom) const;
  // The column's Largeur; for an unknown number the grid width of column numero - 1.
  int32_t GetLargeurColonne(int32_t numero) const;
  // Also the grid width when the column is shown (minimum applied); nothing for an unknown number.
  void SetLargeurColonne(int32_t numero, int32_t largeur);
  // An unknown name answers grid column 0's width.
  int32_t GetLargeurColonneParNom(const QString& nom) const;
  void SetLargeurColonneParNom(const QString& nom, int32_t largeur);
  // Shows a column only when Autorisee, hides one only when not ToujoursVisible.
  void SetColonneVisible(const QString& nom, bool visible);
  void SetColonneVisibleParNumero(int32_t numero, bool visible);
  // Moves the column to the 1-based rank (beyond the count: last; 0 or less: nothing).
  void SetRangColonne(int32_t numero, int32_t rang);
  void DeplacerColonne(const QString& nom, int32_t rang);
  // The whole user's order and the shown flags (Autorisee not consulted);
  // unknown numbers skipped; nothing when the lengths differ.
  void SetOrdreColonnes(std::span<const int32_t> numeros, std::span<const bool> visibles);
  // The creation line's entry order: one creation number per added column.
  const std::vector<int32_t>& OrdreColonnes() const;
  void SetOrdreSaisieCreation(int32_t numero, int32_t rang);
  // The shown columns sorted by rank again, those not Autorisee left out.
  void ActualiserOrdreColonnesAffichees();
  // ColCount and grid widths from the shown columns (marked only inside the bracket).
  void ActualiserColonnes();
  // The user dragged the column at display index depuis to vers: both
  // orders follow; then a repaint and the panel's notice.
  void ColonneDeplacee(int32_t depuis, int32_t vers);
  // The names of the shown columns in display order.
  QStringList NomsColonnesAffichees() const;

  // --- Super-columns: merged title cells
  // Title row r (0-based) of a column name belongs to super-column number
  // N (0: none); each number has a caption. SupprimerColonnes drops the
  // numbers and keeps the captions.
  static QString CleSurColonne(int32_t ligne, const QString& nom) { return u"%1##%2"_qs.arg(ligne).arg(nom); }
  void SetSurColonne(const QString& nom, Cardinal numero, int32_t ligne);
  Cardinal GetSurColonne(const QString& nom, int32_t ligne) const;
  void SetLibelleSurColonne(int32_t numero, const QString& libelle);
  // The caption of a super-column, nullopt when none was given.
  std::optional<QString> LibelleSurColonne(int32_t numero) const;
  // The title rectangle of the column shown at a display position on a
  // title row: widened over the neighbours of the same super-column (kept
  // clear of the fixed columns), or, outside any super-column, stretched
  // down over the title rows that no super-column of that name uses. Answers
  // the super-column number, 0 when none.
  Cardinal CalculerRectSurColonne(const QString& nom, int32_t position, QRect& rectangle, int32_t ligne,
                                  bool etirerToujours, bool visiblesSeulement) const;
  // The scrolling columns wholly shown from LeftCol (at least 1 when any column).
  int32_t NombreColonnesVisibles() const;
  const TTableInfoColonneOrdreCreation& ColonnesCreation() const;
  const TTableInfoColonneOrdonnee& ColonnesOrdonnees() const;
  const TTableInfoColonneOrdonnee& ColonnesVisibles() const;
  // Column factory and display service of a host; nil unless set.
  void SetInstanciateurInfoColonne(IInstanciateurInfoColonne* instanciateur);
  void SetUtilitaireAffichageColonne(IUtilitaireAffichageColonneStr* utilitaire);

  // --- Capture: the cells painted on a canvas that records instead of painting
  // Installs a capture (none nests; a second replaces the first). Every
  // caller removes it with EndExportCSV in a protected block (TGardeExportCSV).
  void BeginExportCSV(TModeExport mode);
  void EndExportCSV();
  TCanvasExportCSV* CanvasExportCSV() const;
  // Before each cell: the capture reset, then the cell's rectangle.
  void SetCelluleExport(const QRect& rectangle);
  // A rectangle a painter would have drawn (a glyph), to the capture.
  void AjouterRectExport(const QRect& rectangle);
  // The captured width, 0 without a capture; the captured text, empty without.
  int32_t GetLargeurExport() const;
  QString GetTexteExport() const;
  // True while the drawing canvas has no device context (a capture is installed).
  bool CanvasSansHandle();
  bool EstModeHint() const;
  bool EstModeCalcSize() const;
  // The painters' hand-over: rectangleTexte := rectangle; answers
  // CanvasSansHandle. While capturing, the canvas takes the style and
  // colours (only when the capture measures: meCalcSize, meHint), the text
  // is captured at (left + decalage, top) and rectangleTexte becomes the
  // captured extent there when it has a width.
  bool CapturerTexteCellule(const QRect& rectangle, QRect& rectangleTexte, int32_t decalage, const QString& texte,
                            TFontStyles style, TColor couleurTexte, TColor couleurFond);
  bool CapturerTexteEn(int32_t x, int32_t y, const QString& texte, TFontStyles style, TColor couleurTexte,
                       TColor couleurFond);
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

  // The open paint tags (each painter's name while it paints), innermost last.
  const QStringList& BalisesDessin() const;
  // Each tag opened is also given to the spy (none: nothing recorded).
  void SetEspionDessin(std::function<void(const QString&)> espion);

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

  // --- Cell painters of texts, input fields and check marks. Each answers
  // the rectangle its content takes (empty or zero-wide when none); while
  // the grid captures it hands its text over and paints nothing.
  // The selection colour taken at each paint: the system highlight while
  // the grid or its panel has the focus, else the neutral set's.
  TColor CouleurSelectionListe();
  TColor CouleurSelection() const;
  // The background of a draw state (the selection colour when selected).
  TColor CouleurFondCellule(TListVelmoDrawState etat) const;
  // The text colour of a draw state for a given colour (clNone: the default).
  TColor CouleurTexteCellule(TListVelmoDrawState etat, TColor couleur) const;
  // The height of "0" in the grid's font.
  int32_t HauteurTexte() const;
  // The searched words from the search text: upper-cased, without
  // diacritics, split at spaces, double-quoted phrases kept whole.
  void SetMotsRecherches(const QString& texte);
  const QStringList& MotsRecherches() const;
  // The shared text painter: margins, alignment, wrapping (a cell one line
  // high is single-line and centred), searched words highlighted; a text
  // that does not fit ends with an ellipsis (odtSansEllipse is not honoured).
  QRect DessinerTexteCellule(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, int32_t marge,
                             TAlignment alignement, TVerticalAlignment alignementV, TFontStyles style, uint8_t options);
  // marge -1: the cell padding; a text that does not fit ends with an ellipsis.
  QRect DrawStdCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                    TAlignment alignement = kAlignementGauche, TFontStyles style = 0, TColor couleurTexte = clNone,
                    TBrushStyle brosse = bsSolid, TVerticalAlignment alignementV = kAlignementHaut, int32_t marge = -1);
  QRect DrawFixedCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                      TFontStyles style, TColor couleurTexte, TBrushStyle brosse);
  QRect DessinerChampSaisie(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TColor couleurFond,
                            TAlignment alignement, TColor couleurTexte, TFontStyles style);
  void FillStdCell(const QRect& rectangle, TListVelmoDrawState etat);
  QRect DrawShadeCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                      TFontStyles style, int32_t marge = -1);
  QRect DrawDeactivatedCell(const QRect& rectangle);
  // The named check picture centred in the cell's first default row
  // height; csPasDeCoche paints none (the check-column gap still filled).
  QRect DrawStdCoche(const QRect& rectangle, TypeCocheSelec coche, bool petit);
  QRect DrawStdCocheTitle(const QRect& rectangle, TypeCocheSelec coche);
  // The row height a text needs in a column of that width.
  int32_t HauteurTexteCellule(int32_t largeur, const QString& texte);
  // The rectangle of an in-place editor in a cell (grouped rows from their
  // indentation); marge > 0: inset and one text line high.
  QRect RectangleEditeur(int32_t col, int32_t row, int32_t marge);
  // The editor rectangle of the cell under the rectangle's centre, the cell
  // first filled white; false when no cell is there.
  bool AjusterRectSurCellule(QRect& rectangle, int32_t marge);
  // Group rows: the background and text colours of a level among
  // niveauMax (-1: NombreNiveaux); the deepest level as an ordinary row.
  TColor CouleurCumul(TListVelmoDrawState etat, int32_t niveau, int32_t niveauMax);
  TColor CouleurTexteCumul(TListVelmoDrawState etat, int32_t niveau, int32_t niveauMax);
  // couleurTexte 0: the level's own.
  QRect DrawStdCumul(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, int32_t niveau,
                     int32_t niveauMax, TAlignment alignement, TFontStyles style, TColor couleurTexte = 0);
  QRect DrawEditableCumul(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                          int32_t niveau, int32_t niveauMax, TFontStyles style);
  // Totals: background and text colour of a style and alternate state
  // (dark greys with white text, or light greys with black text).
  std::pair<TColor, TColor> CouleursTotal(TListVelmoDrawState etat, TypeTotalStyle style) const;
  // couleurTexte clNone: the style's.
  QRect DrawTotalCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                      TypeTotalStyle styleTotal, TFontStyles style, TColor couleurTexte = clNone);
  QRect DrawEditableTotalCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                              TAlignment alignement, TypeTotalStyle styleTotal, TFontStyles style,
                              TColor couleurTexte = clNone);
  // The state plus gdAlternate1 on the first, third... data row, gdAlternate2 on the others.
  TListVelmoDrawState EtatAlterne(int32_t row, TListVelmoDrawState etat) const;
  // --- Pictures, glyphs and titles. A picture cell answers the text's
  // and the picture's rectangles and whether the text did not fit beside
  // the picture (which then takes at most two thirds of the width).
  TRectsImageCellule DrawPicCell(const QRect& rectangle, const TGraphic* image, TListVelmoDrawState etat,
                                 TAlignment alignementImage, TVerticalAlignment alignementV, const QString& texte,
                                 TAlignment alignementTexte, TFontStyles style, TColor couleurTexte,
                                 TBrushStyle brosse);
  TRectsImageCellule DrawOrvaFontCell(const QRect& rectangle, const TypeInfoChar& glyphe, TListVelmoDrawState etat,
                                      TAlignment alignementImage, TVerticalAlignment alignementV, const QString& texte,
                                      TAlignment alignementTexte, TFontStyles style, TColor couleurTexte,
                                      TBrushStyle brosse);
  TRectsImageCellule DrawPicShadeCell(const QRect& rectangle, const TGraphic* image, TAlignment alignementImage,
                                      TVerticalAlignment alignementV, TListVelmoDrawState etat, const QString& texte,
                                      TAlignment alignementTexte, TFontStyles style, int32_t marge = -1);
  // A glyph alone, its square from its ratio; its hint zone registered.
  QRect DrawOrvaFontType(const QRect& rectangle, const TypeInfoChar& glyphe, TListVelmoDrawState etat,
                         TAlignment alignementH, TVerticalAlignment alignementV, TColor couleurFond = clNone);
  TRectsImageCellule DrawPicCumul(const QRect& rectangle, const TGraphic* image, TAlignment alignementImage,
                                  TVerticalAlignment alignementV, TListVelmoDrawState etat, const QString& texte,
                                  int32_t niveau, int32_t niveauMax, TAlignment alignementTexte);
  TRectsImageCellule DrawPicEditableCumul(const QRect& rectangle, const TGraphic* image, TAlignment alignementImage,
                                          TVerticalAlignment alignementV, TListVelmoDrawState etat,
                                          const QString& texte, int32_t niveau, int32_t niveauMax,
                                          TAlignment alignementTexte, TFontStyles style);
  // A title cell's text, bold; couleurCadre clNone: no frame.
  QRect DrawTitleExt(const QRect& rectangle, const QString& texte, TColor couleurCadre, TAlignment alignement,
                     TVerticalAlignment alignementV);
  // The short caption when the long one does not fit, and while measuring
  // widths with goColSizing (without it the long one is measured).
  QRect DrawTitle(const QRect& rectangle, const QString& titre, const QString& titreCourt);
  // A glyph, or a short text, in a shape one row high (less a scaled
  // pixel each side), moved in by the padding at its side.
  QRect DrawShapeOrvaFont(const QRect& rectangle, const TypeInfoChar& glyphe, TypeCharShape forme,
                          const TCtrlColors& couleurs, TypeSurface surface, TypePerimetre perimetre,
                          TAlignment alignementH, TVerticalAlignment alignementV);
  QRect DrawShapeText(const QRect& rectangle, const QString& texte, TypeCharShape forme, const TCtrlColors& couleurs,
                      TypeSurface surface, TypePerimetre perimetre, TAlignment alignementH,
                      TVerticalAlignment alignementV);
  // Title cells with a picture or a glyph: the short caption when the long
  // one does not fit beside it; too narrow for the picture, its gaps and
  // two text heights, the picture alone, centred.
  TRectsImageCellule DrawPicTitle(const QRect& rectangle, const TGraphic* image, TPicTextPosition position,
                                  const QString& titre, const QString& titreCourt);
  TRectsImageCellule DrawOrvaFontTitle(const QRect& rectangle, const TypeInfoChar& glyphe, TPicTextPosition position,
                                       const QString& titre, const QString& titreCourt);
  TColor CouleurFondTitre() const;
  TColor CouleurTexteTitre() const;
  // The zones painted glyphs and pictures registered for their hints.
  void AjouterHintDessin(const QRect& rectangle, const QString& texte, bool picto);
  const std::vector<TypeDrawHint>& DrawHints() const;
  void ViderDrawHints();
  // The side of a glyph's square in a rectangle by its ratio.
  int32_t CoteGlyphe(const QRect& rectangle, TypeOrvaFontRatio ratio) const;
  TColor CouleurFondOmbre() const;
  TColor CouleurTexteOmbre() const;
  TColor CouleurFondDesactive() const;

  // A painter's tag, open while it lives.
  class TBaliseDessin;

  // The title painters the columns draw with.
  void DessinerTitreTexte(const QRect& rectangle, const QString& titreLong, const QString& titreCourt);
  void DessinerTitreImage(const QRect& rectangle, const QImage& image, TPicTextPosition position,
                          const QString& titreLong, const QString& titreCourt);
  void DessinerTitreGlyphe(const QRect& rectangle, const TypeInfoChar& glyphe, TPicTextPosition position,
                           const QString& titreLong, const QString& titreCourt);

  // --- Painting. One pass paints the visible cells, zone by zone, into
  // the bitmap (a picture of the visible grid: the client area, widened to
  // the end of the column cut at the right edge); paintEvent copies it to
  // the window and replays the overlays over the copy.
  // The hook sees stages 0 (before the pass: clearing dessinParDefaut
  // skips it, the bitmap is copied as it is), 1 (before the default
  // painting of lines and cells: clearing it skips them) and 2 (after).
  using TSurDessin = std::function<void(int32_t etape, bool& dessinParDefaut)>;
  void SetSurDessin(TSurDessin surDessin);
  const TSurDessin& SurDessin() const;
  // Fired after each cell the pass paints (sender: the grid). actif, when
  // given, tells whether the handler does anything at the moment (a relay
  // to a handler that may be unset); without it a set handler does.
  void SetOnDrawCell(TVelmoDrawCellEvent evenement, std::function<bool()> actif = nullptr);
  bool AvecOnDrawCell() const;
  // The creation line's captions (shown when AvecCreation).
  QString LibelleCreationCourt() const;
  QString LibelleCreationLong() const;
  void SetLibellesCreation(const QString& court, const QString& libelleLong);
  // Colours of the lines, of the fixed cells' lines, of the fixed zones
  // under their lines, and of the uneditable part of the creation line.
  TColor CouleurLignes() const;
  void SetCouleurLignes(TColor couleur);
  TColor CouleurLignesFixes() const;
  void SetCouleurLignesFixes(TColor couleur);
  TColor FixedColor() const;
  void SetFixedColor(TColor couleur);
  TColor CouleurFondNonEditable() const;
  void SetCouleurFondNonEditable(TColor couleur);
  // A disabled grid with the veil on is painted under a grey veil.
  bool VoileDesactive() const;
  void SetVoileDesactive(bool valeur);
  // One pass into the bitmap (nothing while a notification runs). What a
  // painter outside a column raises leaves the pass (the resets done).
  void PeindreGrille();
  // True when the hook is set and asks that the default drawing not run.
  bool AppelerSurDessin(int32_t etape);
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
  // The room a cell description's pictures take (0 without pictures).
  int32_t LargeurImagesCellule(const TypeInfosCell& infos);
  // A title line two scaled pixels high from x1 to x2 (excluded).
  void DessinerTraitTitre(int32_t x1, int32_t y, int32_t x2);
  // The sort arrow's size in a title cell, y its centre line.
  int32_t TailleFlecheTri(const QRect& rectangle, int32_t& y) const;
  // The arrow of sort criterion 1 or 2 in the title cell.
  void DessinerFlecheTri(const QRect& rectangle, int32_t critere);
  // The edited cell's frame, at the end of every pass, while a cell is edited.
  virtual void DessinerCadreEdition();
  // Whether a pass is running, and how many paint requests came during it.
  bool DessinEnCours() const;
  int32_t DessinsImbriques() const;
  // The alternate shading state of the row being painted (gdAlternate1 or gdAlternate2).
  TListVelmoDrawState EtatAlternance() const;
  // --- HTML cells. DrawStdHTML lays the text out in the grid's measuring
  // document; DrawStdHTMLCache paints a document the display table keeps
  // (those painted since the pass began are listed in HtmlDocs until they
  // are destroyed). An empty text fills the cell and answers its rectangle.
  QRect DrawStdHTML(const QRect& rectangle, const QString& html, TListVelmoDrawState etat, TBrushStyle brosse);
  // contenu: the node shown as the cell's selected part when the cell is
  // selected (null: the whole document). With searched words the cell is
  // painted as not selected, the words marked.
  QRect DrawStdHTMLCache(const QRect& rectangle, THtmlDocument* document, TListVelmoDrawState etat,
                         const THtmlContent* contenu, TBrushStyle brosse);
  const std::vector<THtmlDocument*>& HtmlDocs() const;
  // The row height an HTML text needs in a column of that width.
  bool HauteurHTMLCellule(int32_t largeur, const QString& html, int32_t& hauteur);

  // --- Cell dispatch
  // Paints one cell: the creation line, a title, a grouped line's cell by
  // its drawing, or an ordinary cell through its column (infos, when
  // given, receives its description). A column that raises marks its cell;
  // anything else raised fills the cell in red and goes on up.
  void DrawCell(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row, const QRect& rectangle,
                TListVelmoDrawState etat, TypeInfosCell* infos = nullptr);
  // A cell description by kind (surLigne: on a grouped line, bold, no background of its own).
  void DessinerContenuCellule(const QRect& rectangle, TypeInfosCell& infos, TListVelmoDrawState etat, bool surLigne);
  // The column's description painted, else the column paints the cell; a
  // column that raises gets the error mark.
  void DessinerCelluleProtegee(TAbstractInfoColonne* colonne, int32_t col, int32_t row, const QRect& rectangle,
                               TListVelmoDrawState etat, TypeInfosCell* infosSortie = nullptr);
  void DessinerTitreProtege(TAbstractInfoColonne* colonne, int32_t col, int32_t row, const QRect& rectangle,
                            TListVelmoDrawState etat);
  // "Erreur" (or "X" when the word does not fit) in red over a hatched frame.
  void DessinerErreurCellule(const QRect& rectangle);
  // DrawCell calls since the grid was made.
  int64_t NombreDrawCell() const;

  // --- Painting spy: while the program-wide switch is on, the outermost
  // painter of each cell is recorded, the count painted on the cell and
  // the cell with the highest count kept.
  static bool EspionStructurePeintures();
  static void SetEspionStructurePeintures(bool actif);
  void OuvrirBaliseDessin(const QString& nom);
  void FermerBaliseDessin();
  const QStringList& EspionNoms() const;
  int32_t EspionMaximum() const;
  void SetEspionMaximum(int32_t valeur);
  TListCoord PireCellule() const;
  // The spy's record of one cell painted on the capture in the
  // cell-information mode (nothing outside the grid).
  void ReafficherCelluleEspion(const TListCoord& cellule);
  // Switches the spy on, paints every cell through the capture, then
  // shows the cell with the most painters, its line alone selected.
  void ClampInViewPireCellule();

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

  // --- Cell edit sequence. A column edits its cell in its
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

  // --- Drawn controls in cells (IDrawControlManager, gestion_controles_dessines.h)
  // The factory that painters and the panel hand out: the grid itself.
  IDrawControlManager& GestionControlesDessines() { return *this; }
  // The grid owns every control it made, in creation order; a value outside
  // the zones creates nothing. The controls of the grid's cells get the
  // bitmap's canvas while the grid paints or feeds them the mouse, none
  // otherwise.
  TCellButton* CreerBouton(const QString& nom, const QString& nomImage, const QString& hint,
                           TSurClicControleDessine surClic, TypeZoneControle zone) override;
  TCellGroupedButton* CreerGroupeBoutons(const QString& nom, TSurClicControleDessine surClic,
                                         TypeZoneControle zone) override;
  TCellComboBox* CreerComboBox(const QString& nom, const QString& hint, TSurClicControleDessine surChangement,
                               TypeZoneControle zone) override;
  TCellButton* CreerBoutonTroisPoints(const QString& nom, const QString& hint, TSurClicControleDessine surClic,
                                      TypeZoneControle zone) override;
  TCellButton* CreerBoutonGlyphe(const QString& nom, int32_t code, const QString& hint, TSurClicControleDessine surClic,
                                 int32_t hauteur, int32_t largeur, TypeZoneControle zone) override;
  TCellButton* CreerBoutonDeuxGlyphes(const QString& nom, int32_t code, int32_t codeEnfonce, const QString& hint,
                                      TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                      TypeZoneControle zone) override;
  TCellButton* CreerBoutonInfoChar(const QString& nom, const TypeInfoChar& infoChar,
                                   const TypeInfoChar& infoCharEnfonce, const QString& hint,
                                   TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                   TypeZoneControle zone) override;
  TCellButton* CreerBoutonInfoCharSimple(const QString& nom, const TypeInfoChar& infoChar, const QString& hint,
                                         TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                         TypeZoneControle zone) override;
  TDrawCheckbox* CreerCaseACocher(const QString& nom, const QString& libelle, const QString& hint,
                                  TSurClicControleDessine surClic, TypeZoneControle zone) override;
  TDrawRadioButton* CreerBoutonRadio(const QString& nom, const QString& libelle, const QString& hint, int32_t groupe,
                                     TSurClicControleDessine surClic, TypeZoneControle zone) override;
  TDrawToggleSwitch* CreerInterrupteur(const QString& nom, const QString& libelleActif, const QString& libelleInactif,
                                       const QString& hint, TSurClicControleDessine surClic,
                                       TypeZoneControle zone) override;
  TDrawImage* CreerImage(const QString& nom, const QString& nomImage, const QString& hint,
                         TypeZoneControle zone) override;
  TDrawImage* CreerImageGraphique(const QString& nom, const TypeInfoChar& infoChar, const QString& hint, int32_t taille,
                                  TypeZoneControle zone) override;
  TCellZoneClick* CreerZoneClic(const QString& nom, const QString& hint, TSurClicControleDessine surClic,
                                TypeZoneControle zone) override;
  void ViderDrawControls() override;
  // A control the grid does not hold: nothing.
  void SupprimerDrawControl(TDrawControl* controle) override;
  void SupprimerDrawControlsDeClasse(const std::type_info& classe) override;
  // Every drawn control, in creation order.
  const std::vector<std::unique_ptr<TDrawControl>>& DrawControls() const;
  // The zone the control was made for (a grid's control in a fixed cell: CelluleFixe).
  TypeZoneControle ZoneDrawControl(const TDrawControl* controle) const;
  // The first control of that class or a descendant whose name is exactly nom, nil when none.
  TDrawControl* TrouverDrawControl(const QString& nom, const std::type_info& classe) const;
  template <class T>
  T* TrouverDrawControl(const QString& nom) const {
    return static_cast<T*>(TrouverDrawControl(nom, typeid(T)));
  }
  TDrawButton* TrouverBouton(const QString& nom) const;
  // The list box the combo boxes share (made by the first one), and whether it shows.
  TAutoCloseListBoxAbstractLinker* LinkerListBox() const;
  bool ListeDeroulanteOuverte() const;
  // Lays a control out in a cell and shows it there: the margin is the
  // cell padding with avecMarge, half of it when the control asks for one;
  // the width at most the cell's less two margins (possibly 0 or less), the
  // height at most the cell's less two vertical margins. Answers the
  // control's rectangle.
  QRect PlacerDrawControl(TDrawControl* controle, const QRect& rectangle, TAlignment alignementH, bool avecMarge,
                          TVerticalAlignment alignementV);
  // The bits of zones for DrawControlSousPoint (BitZone).
  static constexpr uint8_t kZonesCellules = BitZone(TypeZoneControle::Cellule) | BitZone(TypeZoneControle::CelluleFixe);
  static constexpr uint8_t kZonesPanneau =
      BitZone(TypeZoneControle::PiedPanneau) | BitZone(TypeZoneControle::DroitePanneau);
  // The first control, in creation order, whose zone's bit (BitZone) is
  // in zones, visible, active (enabled and not while a column describes a
  // cell) unless memeInactifs, and containing the point.
  TDrawControl* DrawControlSousPoint(int32_t x, int32_t y, uint8_t zones, bool memeInactifs) const;
  // The mouse on the drawn controls of the grid's cells: a left press goes
  // to the active control under the point (true when one took it); a click
  // to the one under the point after a press that did not move (true when
  // one took it); every pressed or hot control is then released.
  bool PresserDrawControl(const QPoint& point);
  bool CliquerDrawControl(const QPoint& point);
  void RelacherDrawControls();
  // Every drawn control of the grid told that the mouse went down.
  void SignalerAppuiAuxDrawControls();
  // True while a column is asked for a cell's description: the drawn
  // controls neither move nor answer the mouse meanwhile.
  bool DemandeInfosCell() const;
  // The hint for a point of the grid: the drawn control's under it (active
  // or not, as HTML), else a grouped line's button's from the panel, else
  // (unless sizing or moving) the panel's cell hint.
  QString HintCellule(const QPoint& point);
  // The zone a painter registered for a hint under the point, nil when none (the last registered first).
  const TypeDrawHint* DrawHintSousPoint(const QPoint& point) const;
  // The hints' HTML: a div styled with the font style, the colours and the
  // grid font's size in points, marked as HTML (width 0, or the width of a
  // text already marked); an empty text gives an empty hint.
  QString HintHTML(const QString& texte, const TCtrlColors& couleurs, TFontStyles style) const;
  QString HintHTMLBrut(const QString& html, const TCtrlColors& couleurs, TFontStyles style, int32_t largeur) const;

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

  // --- Hints of title and content cells (orvane_liste_hint_cellule.cpp)
  // The panel's events that the cell hints ask, with the panel as sender.
  using THintTitreEvent = std::function<QString(QObject* sender, int32_t col, int32_t row)>;
  struct TEvenementsHintCellule {
    QObject* Emetteur = nullptr;
    bool ShowHintTitre = false;
    THintTitreEvent OnHintTitre;
    TSurAccederHintEvent SurAccederHint;
    TSurForcerHintEvent SurForcerHint;
  };
  // The hint of a title or content cell, as HTML, empty when there is
  // nothing to say: over a column border that can be sized, the advice to
  // double-click; a title's hint only with ShowHintTitre; a content cell's
  // text only when it does not fit in the cell (measured through a capture
  // in the hint mode) or SurForcerHint asks; the creation line never.
  QString HintCelluleListe(const TListCoord& cellule, const TEvenementsHintCellule& evenements);

  // --- Hover feedback (orvane_liste_survol.cpp). Everything that follows
  // the mouse is an overlay over the copy of the bitmap; the cells are not
  // painted again.
  // What the hover shows (bits of Survol).
  static constexpr uint8_t kSurvolControle = 1;
  static constexpr uint8_t kSurvolColonne = 2;
  static constexpr uint8_t kSurvolTeinte = 4;
  static constexpr uint8_t kSurvolCadreCtrl = 8;
  static constexpr uint8_t kSurvolTitre = 16;
  static constexpr uint8_t kSurvolBoutonCumul = 32;
  // The mouse moved to (x, y) with those keys and buttons held.
  void GererSurvol(Qt::KeyboardModifiers touches, Qt::MouseButtons boutons, int32_t x, int32_t y);
  // Nothing hovered any more; the hover's overlays go.
  void ReinitialiserSurvol();
  // The selection colour at alpha 30 over the rectangle, as an overlay.
  void TeinterSurvol(const QRect& rectangle);
  uint8_t Survol() const;
  TListCoord CelluleSurvolee() const;
  QRect RectSurvol() const;
  TDrawControl* DrawControlSurvol() const;
  // A mark was drawn over the window and is still shown.
  bool MarqueEcran() const;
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

  // --- Timers, press point, transient marks, row drops (orvane_liste_minuteries.cpp)
  // The grid's timers by number: 1 the mouse left the grid (150 ms), 3
  // the scrolling during a line drag (250 ms), 4 the end of the type-ahead
  // search. Each is made on first use; tests put theirs in place.
  static constexpr int32_t kTimerSortie = 1;
  static constexpr int32_t kTimerDefilement = 3;
  static constexpr int32_t kTimerRecherche = 4;
  void ArmerTimer(int32_t numero, int32_t millisecondes);
  void ArreterTimer(int32_t numero);
  bool TimerArme(int32_t numero) const;
  void SetMinuterie(int32_t numero, std::unique_ptr<IMinuterie> minuterie);
  // A tick of the timer: what its number does, then armed again while it must go on.
  void TicTimer(int32_t numero);
  // The press point and the double-click distances around it.
  void OublierPointEnfonce();
  bool PointEnfonceDefini() const;
  bool EcartXAtteint(int32_t x) const;
  bool EcartYAtteint(int32_t y) const;
  bool PointResteProche(int32_t x, int32_t y) const {
    return PointEnfonceDefini() && !EcartXAtteint(x) && !EcartYAtteint(y);
  }
  // Timer 1 watches for the mouse leaving the grid while a mark shows.
  void DemarrerSurveillanceSortie();
  void EffacerMarques();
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

  // --- Font-size steps and rescaling (orvane_liste_police.cpp)
  // The step 1 .. 5 added to the skin's list size (1: that size).
  int32_t TaillePolice() const;
  // The drawing font in plain style (bold for the titles) at the grid's size.
  void AppliquerPoliceGrille();
  void AppliquerPoliceTitreGrille();
  // The width and height of "0" in the grid's font.
  void MesurerCaractere();
  int32_t LargeurCaractere() const;
  int32_t HauteurCaractere() const;
  // The growth of "0" from the list size to the grid's size: the height
  // ratio, and the height ratio times the width ratio.
  void CalculerFacteurs();
  double FacteurTaille() const;
  double FacteurHauteur() const;
  // Rows below this height grow by FacteurTaille, the others by FacteurHauteur.
  int32_t HauteurMinLigne() const;
  // Moves the step by ecart (kept within 1 .. 5) and scales the rows from
  // their heights at step 1; nothing during a multi-list export.
  void AppliquerTaillePolice(int32_t ecart);
  // Back to step 1 with the heights of step 1.
  void RetablirTaillePolice();
  const std::vector<int32_t>& HauteursLignesBase() const;
  // The control's rescaling from resolution dpi to m: rows (unless
  // goRowSizing) and columns (default widths with goColSizing, those read
  // from stored settings kept) inside the deferred-change bracket.
  void ChangeScale(int32_t m, int32_t dpi);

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
  // The table is being destroyed: the layout goes to the display service's store, then detach.
  void SurLiberationTable();
  void SurModificationTable(std::span<const Cardinal> numeros, TypeGenreModificationXi genre);
  void SauverDansUtilitaire();
  // After a change of widths, heights: marked inside the bracket, else applied.
  void LargeursChangees();
  void HauteursChangees() final;
  // Marks the changes (TypeChangementDiffere bits) inside the bracket, else applies them and repaints.
  void AppliquerOuDifferer(uint8_t changements);
  // The column asked for its description of the article's cell (infos
  // holds the starting description), with FDemandeInfosCell set meanwhile.
  bool DemanderInfosCell(TAbstractInfoColonne* colonne, Cardinal numero, TypeInfosCell& infos);
  // At least the client size (wider when asked: the bitmap keeps a wider size until the client grows).
  void AjusterBitmap(int32_t largeur = 0);
  void PeindrePasse();
  void DessinerTitresTries(const TypeInfosDessinGrille& infos);
  void SupprimerBoutonsSourceHtml();
  void CreerBoutonsSourceHtml();
  void MarquerEspionCellule(int32_t col, int32_t row, const QRect& rectangle);
  void DessinerCelluleCumul(const TypeInfosDessinGrille& infosDessin, TAbstractInfoColonne* colonne, int32_t col,
                            int32_t row, const QRect& rectangle, TListVelmoDrawState etat, const TypeInfoCumul& cumul,
                            TypeInfosCell& infos);
  // One picture of a description by kind, aligned in the zone; its hint registered.
  QRect DessinerImageInfo(const QRect& zone, const TPictureInfo& image, TListVelmoDrawState etat, TAlignment alignement,
                          int32_t cote);
  void PreparerDocumentCellule(THtmlDocument& document);
  // Embarque: a text of the text painter, in its own rectangle, in the canvas's font and colours.
  enum class TModeCelluleHtml : uint8_t { Normal, Cache, Embarque };
  QRect PeindreCelluleHTML(const QRect& rectangle, THtmlDocument& document, TListVelmoDrawState etat,
                           const THtmlContent* contenu, TModeCelluleHtml mode, TBrushStyle brosse);
  void OublierDocumentsHtml();
  // The common registration: the five host hooks, then the control joins the list.
  template <class T>
  T* CreerDrawControl(TypeZoneControle zone, const QString& nom, const QString& hint);
  void EnregistrerDrawControl(TDrawControl* controle, TypeZoneControle zone);
  // The zone's canvases, owner and fixed flag; false outside the zones.
  bool ResoudreZone(TypeZoneControle zone, TCanvas*& normal, TCanvas*& chaud, QWidget*& proprietaire, bool& fixe);
  // The bitmap's canvas given to the grid's own controls for the time of a paint or a mouse event.
  class TGardeCanvasControles;
  void DonnerCanvasControles(TCanvas* canvas);
  void PreparerPoliceControle(TDrawControl* controle);
  void SurGroupeRadio(TDrawControl* controle);
  bool ControleActif(const TDrawControl* controle) const;
  // The cell information table drawn over the cells under the point.
  void AfficherInfosCellule(const QPoint& point) final;
  QString TableColonnesDebug(const std::vector<TAbstractInfoColonne*>& colonnes, int32_t premierRang,
                             bool affichees) const;
  // The border a press at the point would size (EtatDimensionnement on fresh geometry).
  TypeEtatGrille BordSousPoint(const QPoint& point, int32_t& numero, int32_t& position) const final;
  // The group description of a data row above the deepest level.
  bool LigneCumulDe(const TListCoord& cellule, TypeInfoCumul& cumul) const final;
  // The column's description of a data cell; false when it gives none.
  bool InfosCelluleDonnees(const TListCoord& cellule, TypeInfosCell& infos) final;
  // A data row, and a scrolling column or a fixed one with AvecSelectionFixedCol.
  bool EstCelluleDonnees(const TListCoord& cellule) const;
  // Only the line widths, the fixed limits, the extent and the client size
  // (what a point-to-cell lookup reads).
  void RemplirLimites(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const;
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
  // The picture centred in the zone (scaled down with its ratio when larger), or recorded while capturing.
  QRect DessinerImageCellule(const QRect& zone, const QImage& image);
  QRect DessinerCoche(const QRect& rectangle, TypeCocheSelec coche, bool petit);
  TRectsImageCellule PeindreImageCellule(const QRect& rectangle, const TGraphic* image, const TypeInfoChar* glyphe,
                                         TListVelmoDrawState etat, TAlignment alignementImage,
                                         TVerticalAlignment alignementV, const QString& texte,
                                         TAlignment alignementTexte, TFontStyles style, TColor couleurTexte,
                                         TBrushStyle brosse);
  TRectsImageCellule PeindreTitreImage(const QRect& rectangle, const TGraphic* image, const TypeInfoChar* glyphe,
                                       TPicTextPosition position, const QString& titre, const QString& titreCourt);
  QRect PlacerForme(const QRect& rectangle, int32_t largeur, int32_t hauteur, TAlignment alignementH,
                    TVerticalAlignment alignementV) const;
  int32_t HauteurForme() const;
  // The content handed over in reading order.
  TRectsImageCellule CapturerImageCellule(const QRect& rectangle, const TGraphic* image, const TypeInfoChar* glyphe,
                                          TAlignment alignementImage, const QString& texte, TAlignment alignementTexte,
                                          TFontStyles style, TColor couleurTexte);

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

  // Every data member, in orvane_liste_prive.h.
  struct Prive;
  std::unique_ptr<Prive> d;
  // The height table rebuilt from heights (rows beyond them at the default).
  void RemplacerHauteurs(std::vector<int32_t> hauteurs, int32_t defaut);
  // At a change of screen: ChangeScale from the last resolution to the new one; whether it changed.
  bool SuivreResolution(const QEvent* evenement);
  void MettreAJourSurcouche(const QRect& zone);
  // A visible in-place editor sits in the grid.
  bool ControleEnfant() const;
  void EffacerSurvol();
  void SurvolTitre(int32_t x, int32_t y, const TListCoord& cellule, const TypeInfosDessinGrille& infos);
  void SurvolCellule(Qt::KeyboardModifiers touches, int32_t x, int32_t y, const TListCoord& cellule,
                     const QRect& rectangle, const TypeInfosDessinGrille& infos);
  bool SurvolBoutonCumul(const TListCoord& cellule, const QRect& rectangle, int32_t x);
  // The row's part in the fixed columns (to the last fixed column's right, or the first shown column's).
  QRect RectColonnesFixes(const QRect& rectangle, const TypeInfosDessinGrille& infos) const;
  void SelectCustomRect(const TListCoord& cellule, QRect& rectangle);
  void DessinerMarquesDrop(TDragControlOrvane* drag, bool accepte);
  // The article of a data row whose cell its column may describe without
  // painting (numero: the row's article when already read); 0 when only
  // painting tells: no article, a group row (not asked with sansCumul, the
  // table having none), a cell handler or the paint spy watching.
  Cardinal ArticleSansPeinture(int32_t row, std::optional<Cardinal> numero, bool sansCumul) final;
  // InfosCelluleDirecte for the article's cell.
  bool InfosCelluleArticle(int32_t col, Cardinal numero, const QRect& rectangle, TypeInfosCell& infos) final;
  // The kind the column tells for the article's cell without describing it
  // (GetGenreCell; false when it does not, raises or tells dwDefault).
  bool GenreCelluleArticle(TAbstractInfoColonne* colonne, Cardinal numero, TypeInfosCell::TypeDrawCell& genre,
                           bool& vide);
  // In a capture: the row's description as the collection reads it, the
  // column's own (article 0: none) else the painted cell's.
  void DecrireCelluleCapturee(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row, Cardinal article,
                              TypeInfosCell& infos);
};

// The font takes exactly those styles.
void AppliquerStylesPolice(QFont& police, TFontStyles styles);

// The cache name of a check picture, empty for csPasDeCoche.
QString NomImageCoche(TypeCocheSelec coche, bool petit);

// Removes the grid's capture when it goes, even when a painter raised.
class TGardeExportCSV {
 public:
  TGardeExportCSV(TOrvaneListe& liste, TModeExport mode) : FListe(liste) { liste.BeginExportCSV(mode); }
  ~TGardeExportCSV() { FListe.EndExportCSV(); }
  TGardeExportCSV(const TGardeExportCSV&) = delete;
  TGardeExportCSV& operator=(const TGardeExportCSV&) = delete;

 private:
  TOrvaneListe& FListe;
};

}  // namespace orvane
