// The list panel (TOvCustomSkinListe, published as TOvSkinListe) that
// every list of the console is shown in: the grid TOrvaneListe inside a
// skinned frame, its scroll bars carrying the tool buttons and labels, a
// free text zone, and the panel's published properties and events.
// Screens read the grid through Vue() (vue_grille.h) and change it through
// the panel's relays; this header does not include the grid's.
//
// Main thread only.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/containers/ensemble.h"
#include "foundation/text/recherche_intelligente.h"
#include "tables/interfaceur_liste.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/grille/curseur_tri.h"
#include "ui/lists/grille/infos_libelle.h"
#include "ui/lists/elements/canvas_export_csv.h"
#include "ui/lists/elements/geometrie_liste.h"
#include "ui/lists/elements/gestion_controles_dessines.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/elements/persistance_colonnes.h"
#include "ui/lists/grille/vue_grille.h"
#include "ui/lists/elements/relais_panneau_liste.h"
#include "ui/lists/elements/types_liste.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QMenu;
class QPainter;
class QToolButton;

namespace orvane {

class TOvSkinListe;
class TOvCustomSkinListe;
class TColonnesGrille;
class TOrvaneListe;
class TAbstractInfoColonne;
class THtmlBlock;
class THtmlInLine;

// --- Types of the list panel (TOvCustomSkinListe) and of its events.

enum TActionPersoColonne : uint8_t { pcParDefaut, pcAvantModale, pcApresModale };

using TTrisChangesEvent = std::function<void(QObject* sender, TypeTrisChanges trisChanges)>;
using TTriAutoriseEvent =
    std::function<void(QObject* sender, int32_t x, int32_t y, const QString& nomColonne, bool& accepter)>;
using TNotifyEventTag = std::function<void(QObject* sender, intptr_t tag)>;
using TPersoColonneEvt = std::function<bool(QObject* sender, TActionPersoColonne action)>;
using TFlechesEvent = std::function<void(QObject* sender, bool& basActif, bool& hautActif)>;
using THintTitreEvent = std::function<QString(QObject* sender, int32_t col, int32_t row)>;
using TVelmoContinuerEditionProc = std::function<void(TOrvaneListe* sender, const TListCoord& cellule,
                                                      TypeToucheDeValidation toucheFinale, TListCoord& offsetSuivant)>;
using TVelmoTerminerEditionProc = std::function<void(TOrvaneListe* sender)>;
using TVelmoTerminerCreationProc = std::function<bool(TOrvaneListe* sender)>;
// The HTML nodes under the pointer in a cell, outermost first.
using TListeHitTestEvent =
    std::function<void(QObject* sender, int32_t col, int32_t row, TAbstractInfoColonne* infoColonne,
                       const std::vector<const THtmlBlock*>& blocs, const std::vector<const THtmlInLine*>& inlines)>;
using TListeBeforeBrowse =
    std::function<void(QObject* sender, int32_t col, int32_t row, const QString& lien, bool& executer)>;
using TOnIndexationLigne =
    std::function<void(QObject* sender, int32_t col, int32_t row, TypeIndexation& typeIndexation, QString& texte)>;
using TOnSelectKind =
    std::function<void(TOvCustomSkinListe* sender, int32_t col, int32_t row, TypeCellSelectKind& genre)>;
using TOnSelectCustomRect =
    std::function<void(TOvCustomSkinListe* sender, int32_t col, int32_t row, TypeCellSelectKind genre,
                       TypeSelectRectDrawing etape, QRect& rectangle)>;
using TOnEditCustomRect = std::function<void(TOvCustomSkinListe* sender, int32_t col, int32_t row, QRect& rectangle)>;
using TFileListeCustomDrag =
    std::function<void(QObject* sender, const QPoint& point, int32_t col, int32_t row, QRect& rectangle)>;
// The platform's mouse events: the button, the keys and buttons held (TShiftState bits), the point.
using TMouseEvent = std::function<void(QObject* sender, Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y)>;
using TMouseMoveEvent = std::function<void(QObject* sender, uint16_t shift, int32_t x, int32_t y)>;
// The context menu asked at a point (client coordinates); traite set: no menu.
using TContextPopupEvent = std::function<void(QObject* sender, const QPoint& point, bool& traite)>;

// --- The list panel.
//
// TOvCustomSkinListe is the skinned panel in which a list is shown: it owns
// the grid (TOrvaneListe, named "Liste"), a vertical bar carrying the tool
// buttons (TOvAscenseurVListe) along its right edge, a horizontal bar
// carrying two labels (TOvAscenseurHListe) along its bottom edge, and a
// free text zone under the grid. It lays them out by hand (explicit
// bounds, no Qt layout), paints the frame, the corner between the bars and
// the free zone, and turns every report of the grid into one of its own
// events (the public std::function members below, named as published),
// with the default answer written beside each when no handler is set.
//
//   auto* liste = new TOvCustomSkinListe(page);
//   liste->Liste()->AjouterColonne(...);
//   liste->SurRequeteSelection = [](QObject*, const TListCoord&) { return true; };
//   const bool bloque = liste->BloquerDisposition();   // group layout work
//   liste->SetFixedCols(2);
//   if (bloque) liste->DebloquerDisposition();           // lays out once
//
// The bars reach the panel through IPanneauAscenseurs and the labels
// through IPanneauLibelles, both answered by a private object of the panel.
//
// Main thread only.

// While on, writing true to AvecBoutonExportCSV or AvecBoutonImportCSV
// hides the button instead (off at start).
extern bool MasquerBoutonsCSV;

class TOvSmartSearch;
class TOvFlatBoutonImage;
class IDecorateurChoixColonne;

// The free text shown in a band under the grid. A change of its caption
// (stored trimmed) or of its visibility lays the panel out again.
class TInfosZoneLibre {
 public:
  explicit TInfosZoneLibre(TOvCustomSkinListe* liste) : FSkinListe(liste) {}
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);

 private:
  TOvCustomSkinListe* FSkinListe;
  bool FVisible = false;
  QString FCaption;
};

// A cell of a fixed bottom row or right column, in panel coordinates
// (empty when not shown); TitleRect the title part of a bottom row or the
// title cell of a right column.
struct TypeFixedCell {
  QRect Rect;
  QRect TitleRect;
};

// A row painted under the grid (totals, footers). Its height follows the
// grid's default row height until written, then keeps its own value,
// scaled with the resolution.
class TypeFixedBottomRow {
 public:
  // CreateRow.
  explicit TypeFixedBottomRow(TOvCustomSkinListe* liste);
  int32_t RowHeight() const;
  void SetRowHeight(int32_t hauteur);
  bool DefaultRowHeight() const { return FDefaultRowHeight; }
  // Takes the grid's current default height again (only while default).
  void Reinitialiser();
  std::vector<TypeFixedCell> Cells;

 private:
  TOrvaneListe* FOrvaneListe;
  TOvCustomSkinListe* FSkinListe;
  int32_t FRowHeight = 0;
  bool FDefaultRowHeight = true;
};

// A column painted right of the grid, showing a column description. Its
// width follows the grid's default column width until written.
class TypeFixedRightCol {
 public:
  // CreateCol: a width of 0 or below follows the default.
  TypeFixedRightCol(TOvCustomSkinListe* liste, TAbstractInfoColonne* infoColonne, int32_t largeur);
  int32_t ColWidth() const;
  void SetColWidth(int32_t largeur);
  bool DefaultColWidth() const { return FDefaultColWidth; }
  TAbstractInfoColonne* InfoColonne() const { return FInfoColonne; }
  // Cells beside the fixed bottom rows.
  int32_t FooterCellCnt() const { return FFooterCellCnt; }
  void SetFooterCellCnt(int32_t nombre) { FFooterCellCnt = std::max(0, nombre); }
  void Reinitialiser();
  // A written width taken from resolution d to m; the default one follows the grid's.
  void ChangeScale(int32_t m, int32_t d);
  std::vector<TypeFixedCell> Cells;

 private:
  TOrvaneListe* FOrvaneListe;
  TOvCustomSkinListe* FSkinListe;
  int32_t FColWidth = 0;
  TAbstractInfoColonne* FInfoColonne;
  int32_t FFooterCellCnt = 0;
  bool FDefaultColWidth = true;
};

// The scroll bars a list shows.
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TOvCustomSkinListe : public TOvCustomSkinPanel, public TPanneauTri {
 public:
  explicit TOvCustomSkinListe(QWidget* proprietaire = nullptr);
  ~TOvCustomSkinListe() override;
  TOvCustomSkinListe(const TOvCustomSkinListe&) = delete;
  TOvCustomSkinListe& operator=(const TOvCustomSkinListe&) = delete;

  TOrvaneListe* Liste() const { return FListe; }
  TOvAscenseurVListe* AscenseurV() const;
  TOvAscenseurHListe* AscenseurH() const;
  TInfosZoneLibre* ZoneLibre() const;

  // --- Layout
  // Groups layout work: clears the deferred work, sets the lock and opens
  // the grid's deferred-change bracket; true when the lock was not set.
  // The lock does not count: the first DebloquerDisposition releases it.
  virtual bool BloquerDisposition();
  // Closes the grid's bracket, clears the lock, runs the bar update and the
  // layout deferred meanwhile, then MettreAJourBoutons.
  virtual void DebloquerDisposition();
  bool DispositionBloquee() const;
  // Work deferred while locked: bit 1 the layout, bit 2 the bars' contents.
  uint8_t DispositionDifferee() const;
  void DiffererBarres();
  // Lays the grid, the bars and the free zone out (deferred while locked).
  void Disposer();
  // Where the last layout put the parts (empty: a part not placed).
  QRect RectangleListe() const;
  QRect RectangleAscenseurV() const;
  QRect RectangleAscenseurH() const;
  QRect RectangleZoneLibre() const;
  int32_t HauteurZoneLibre() const;
  // Whether the vertical bar sits right after the last column (else at the right edge).
  bool Plein() const;
  // The layouts run since the panel was made.
  int32_t NombreDispositions() const;

  // --- Painting
  // Invalidates the panel and the grid; the fixed cells are painted again.
  void Invalidate();
  // Frame and separators painted (on from construction).
  bool AvecTitre() const;
  void SetAvecTitre(bool valeur);
  // The rectangle of the frame and of the corner square between the bars
  // (empty when either bar is hidden), as the last paint drew them.
  QRect RectangleCadre() const;
  QRect RectangleCoin() const;
  // Gives the set to the grid, then JeuxCouleursAppliques.
  void AppliquerJeuxCouleurs(const TJeuxCouleurs& jeu);

  // --- Geometry that other parts read
  // LargeurCadre + the fixed right columns + the columns' widths.
  int32_t LargeurTotaleColonnes() const;
  // Every row with its line, the frame and the fixed bottom rows; at least HauteurMinimale.
  int32_t HauteurTotaleLignes() const;
  // The height that n lines of the default height take, lines and frame included.
  int32_t HauteurPourLignes(int32_t nombre) const;
  // The widths of the fixed right columns showing a description; the heights of the fixed bottom rows.
  int32_t LargeurColonnesFixesDroite() const;
  int32_t HauteurLignesFixesBas() const;

  // --- Virtual operations
  // OnBoutonFlecheClick with the tag (-1 up, +1 down), then MettreAJourBoutons and Invalidate.
  virtual void BoutonFlecheClick(intptr_t tag);
  // SurUpdateEtatBoutonsFleches; false when it is not set.
  virtual bool DemanderEtatBoutonsFleches(bool& basActif, bool& hautActif);
  // SurDeploiement, then MettreAJourBoutons; numero: the article folded or
  // unfolded (0: every line).
  virtual void Deploiement(bool deployer, Cardinal numero);
  // Enables the arrow, unfold and search buttons from the list's content.
  virtual void MettreAJourBoutons();
  // After a colour set was applied; nothing here.
  virtual void JeuxCouleursAppliques() {}
  // The grid's mouse: the selection kind, then OnBeforeMouseDown; then the
  // three platform mouse events (sender the panel).
  virtual void DoBeforeMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y);
  virtual void DoMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y);
  virtual void DoMouseMove(uint16_t shift, int32_t x, int32_t y);
  virtual void DoMouseUp(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y);
  // The grid's row drag: OnDragCreate (true), OnDragInfos, OnDropInfos.
  virtual bool DoDragCreate(const TListCoord& origine, TDragControlOrvane* drag);
  virtual void DoDragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                           const TListCoord& destination);
  virtual void DoDropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                           const TListCoord& destination);

  // --- Published properties (grid: read from and written to the grid)
  TCursor Cursor() const;
  void SetCursor(TCursor curseur);
  TCursor HintCursor() const;
  void SetHintCursor(TCursor curseur);
  TCursor NormalCursor() const;
  void SetNormalCursor(TCursor curseur);
  int32_t FixedCols() const;
  // Also lays the panel out.
  void SetFixedCols(int32_t nombre);
  int32_t FixedRows() const;
  // Also MettreAJourBoutons.
  void SetFixedRows(int32_t nombre);
  int32_t ColCount() const;
  // Also the horizontal bar's scroll parameters.
  void SetColCount(int32_t nombre);
  int32_t RowCount() const;
  void SetRowCount(int32_t nombre);
  int32_t DefaultMinColWidth() const;
  void SetDefaultMinColWidth(int32_t largeur);
  int32_t DefaultColWidth() const;
  void SetDefaultColWidth(int32_t largeur);
  int32_t DefaultRowHeight() const;
  void SetDefaultRowHeight(int32_t hauteur);
  // Written to the grid and kept by the panel (crDrag, -12, by default).
  TCursor DragCursor() const;
  void SetDragCursor(TCursor curseur);
  bool Editable() const;
  void SetEditable(bool valeur);
  TVelmoOptions VelmoOptions() const;
  void SetVelmoOptions(TVelmoOptions options);
  // The grid's enabled state (true while the panel has no window).
  bool Enabled() const;
  void SetEnabled(bool actif);
  int32_t ListLineWidth() const;
  void SetListLineWidth(int32_t largeur);
  // NombreTris (clamped to 0 .. 2) and the criteria: TPanneauTri.
  TListOptions Options() const;
  void SetOptions(TListOptions options);
  // Read from the bars' scroll bars; written: those scroll bars shown or
  // hidden (the bars keep their buttons and labels), then the layout.
  TScrollStyle ScrollBars() const;
  void SetScrollBars(TScrollStyle style);
  bool ShowHintTitre() const;
  void SetShowHintTitre(bool valeur);
  IGestionExportCSVMultiListes* GestionExportCSVMultiListes() const;
  void SetGestionExportCSVMultiListes(IGestionExportCSVMultiListes* gestion);
  // The grouping levels, 0 .. 9: a change rebuilds the level buttons, turns
  // the no-grouping button off at 0, then NiveauCourant := min(1, value).
  int32_t NombreNiveaux() const;
  void SetNombreNiveaux(int32_t nombre);
  // Accepted within 0 .. NombreNiveaux, 0 only with the no-grouping button.
  int32_t NiveauCourant() const;
  void SetNiveauCourant(int32_t niveau);
  bool AvecBoutonSansCumul() const;
  void SetAvecBoutonSansCumul(bool avec);
  QString LibelleCreationCourt() const;
  void SetLibelleCreationCourt(const QString& libelle);
  QString LibelleCreationLong() const;
  void SetLibelleCreationLong(const QString& libelle);
  // The integer kept for the panel's user with the column layout.
  int32_t ValeurLibre() const;
  void SetValeurLibre(int32_t valeur);
  // The tool buttons of the vertical bar: shown (made on first use) or
  // hidden, then the bar lays its buttons out again. bFlecheHaut stands for
  // both arrows; the CSV buttons stay hidden while MasquerBoutonsCSV is on.
  bool AvecBouton(TypeBoutonInterne genre) const;
  void SetAvecBouton(TypeBoutonInterne genre, bool avec);
  bool AvecBoutonRecherche() const { return AvecBouton(bRecherche); }
  void SetAvecBoutonRecherche(bool avec) { SetAvecBouton(bRecherche, avec); }
  bool AvecBoutonCle() const { return AvecBouton(bCle); }
  void SetAvecBoutonCle(bool avec) { SetAvecBouton(bCle, avec); }
  bool AvecBoutonCrayon() const { return AvecBouton(bCrayon); }
  void SetAvecBoutonCrayon(bool avec) { SetAvecBouton(bCrayon, avec); }
  bool AvecBoutonPlus() const { return AvecBouton(bPlus); }
  void SetAvecBoutonPlus(bool avec) { SetAvecBouton(bPlus, avec); }
  bool AvecBoutonPoubelle() const { return AvecBouton(bPoubelle); }
  void SetAvecBoutonPoubelle(bool avec) { SetAvecBouton(bPoubelle, avec); }
  bool AvecBoutonDeploiement() const { return AvecBouton(bDeploiement); }
  void SetAvecBoutonDeploiement(bool avec) { SetAvecBouton(bDeploiement, avec); }
  bool AvecBoutonStat() const { return AvecBouton(bStat); }
  void SetAvecBoutonStat(bool avec) { SetAvecBouton(bStat, avec); }
  bool AvecBoutonFamilles() const { return AvecBouton(bCumulEnListe); }
  void SetAvecBoutonFamilles(bool avec) { SetAvecBouton(bCumulEnListe, avec); }
  bool AvecBoutonExportCSV() const { return AvecBouton(bExport); }
  void SetAvecBoutonExportCSV(bool avec) { SetAvecBouton(bExport, avec); }
  bool AvecBoutonImportCSV() const { return AvecBouton(bImport); }
  void SetAvecBoutonImportCSV(bool avec) { SetAvecBouton(bImport, avec); }
  bool AvecBoutonsFleches() const { return AvecBouton(bFlecheHaut); }
  void SetAvecBoutonsFleches(bool avec) { SetAvecBouton(bFlecheHaut, avec); }
  // The two labels of the horizontal bar.
  TInfosLibelle& LibelleExtraction();
  TInfosLibelle& LibelleSelection();
  // Both labels written again from the grid, then SurAfficherInfos.
  void MettreAJourLibelles();
  // Platform properties: the menu shown by the context-menu message (not owned).
  QMenu* PopupMenu() const;
  void SetPopupMenu(QMenu* menu);

  // --- Published events (sender as the name says; default answers without handler)
  TNotifyEventTag OnBoutonFlecheClick;
  TProcBoutonClick OnBoutonCumulClick;
  TFuncBoutonHint OnBoutonCumulHint;
  TNotifyEvent OnBoutonCleClick, OnBoutonCrayonClick, OnBoutonPoubelleClick, OnBoutonPlusClick, OnBoutonCSVClick,
      OnBoutonImportClick, OnBoutonDeploiementClick, OnBoutonStatClick, OnBoutonNiveauClick, OnBoutonFamillesClick;
  TPersoColonneEvt OnActionPersoColonne;
  TTrisChangesEvent SurTrierColonnes;
  TTriAutoriseEvent SurAutoriserTri;
  TFlechesEvent SurUpdateEtatBoutonsFleches;
  THintTitreEvent OnHintTitre;
  // Sender the grid.
  TListeHitTestEvent OnHtmlNodeMouseUp, OnHtmlNodeMouseMove;
  // Sender the grid; executer unchanged without handler.
  TListeBeforeBrowse OnHtmlBeforeBrowse;
  // Sender the grid; the text emptied without handler.
  TOnIndexationLigne OnIndexationLigne;
  TOnSelectKind OnSelectKind;
  TOnSelectCustomRect OnSelectCustomRect;
  TOnEditCustomRect OnEditCustomRect;
  TFileListeCustomDrag OnFileCustomDrag;
  // True without handler.
  TDragCreateEvent OnDragCreate;
  TDragInfosEvent OnDragInfos;
  TDropInfosEvent OnDropInfos;
  // Empty without handler.
  TChaineEvent OnDragTitle;
  TMovedEvent OnColumnMoved, OnRowMoved;
  TNotifyEvent OnColWidthsChanged, OnRowHeightsChanged, OnTopLeftChanged;
  TSizeEvent SurTailleColonneChangee;
  TVelmoDrawCellEvent OnDrawCell;
  // Sender the grid; width and acceptance unchanged without handler.
  TOnCalcColWidth OnCalcColWidth;
  TKeyDownEvent OnKeyDown;
  TMouseEvent OnMouseDown, OnMouseUp, OnBeforeMouseDown;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter, OnMouseLeave, OnClick, OnDblClick;
  TContextPopupEvent OnContextPopup;
  TTopLeftEvent OnPreTopLeftChanged;
  TCountEvent OnRowCountChanged;
  // CanSelect unchanged (true) without handler.
  TSelectCellEvent OnSelectCell;
  // False without handler.
  TRequeteEvent SurAccederAuPremier, SurAvancer;
  // True without handler.
  TRequeteEvent SurRequeteCreation, SurRequeteDeplacement, SurRequeteModification, SurRequeteSelection,
      SurRequeteSuppression;
  // False without handler: nothing is created.
  TCreationEvent SurCreation;
  TNotifyEvent SurModification, SurRequeteSelectionBloc, SurRestaurerPointeurs, SurSauverPointeurs, SurSelection,
      SurSuppression, SurAfficherInfos;
  TParseurEvent SurParseur;
  // Sender the grid; without handler the grid's own move to the next cell.
  TVelmoContinuerEditionProc SurContinuerEdition;
  TVelmoTerminerEditionProc SurTerminerEdition;
  // Sender the grid; true without handler.
  TVelmoTerminerCreationProc SurTerminerCreation;
  // Asked only with goColMoving (and both positions above 0 with a check column).
  TAutoriserMoveEvent SurAutoriserDeplacementColonne;
  TAutoriserSizeEvent SurAutoriserChangerTailleColonne;
  TDeploiementEvent SurDeploiement;
  TSurAccederHintEvent SurAccederHint;
  TSurForcerHintEvent SurForcerHint;
  // A drag of a bar's thumb begins and ends (sender the bar).
  TNotifyEvent OnBeginScroll, OnEndScroll;
  void DebutDefilement(QObject* barre) {
    if (OnBeginScroll) OnBeginScroll(barre);
  }
  void FinDefilement(QObject* barre) {
    if (OnEndScroll) OnEndScroll(barre);
  }

  // --- Accessors (relays to the grid unless said)
  IInterfaceurListe* GetInterfaceur() const;
  void SetInterfaceur(IInterfaceurListe* interfaceur);
  int32_t GetLigneSelectionnee(int32_t n) const;
  int32_t NombreLignesSelectionnees() const;
  bool SelectionnerLigne(int32_t ligne);
  bool DeselectionnerLigne(int32_t ligne);
  void AfficherSelection();
  // A copy of the set of selected lines.
  TypeEnsemble<Cardinal> GetNumerosSelectionnes() const;
  // Empties the selection, then MettreAJourBoutons.
  void ViderSelection();
  // The line count, then MettreAJourBoutons.
  void SetNombreLignes(int32_t nombre);
  int32_t GetTopRow() const;
  void SetTopRow(int32_t row);
  int32_t GetLeftCol() const;
  TCanvas CanvasListe() const;
  TypeInfosDessinGrille InfosDessin() const;
  // The grid's cell rectangle (ligneEntiere: the whole row's width).
  QRect RectangleCellule(int32_t col, int32_t row, bool ligneEntiere) const;
  TListCoord CelluleSousPoint(int32_t x, int32_t y) const;
  TColor CouleurFondCellule(TListVelmoDrawState etat) const;
  TColor CouleurSelectionListe() const;
  bool GetAvecColonneCoche() const;
  // True also makes FixedCols at least 1; the panel is repainted.
  void SetAvecColonneCoche(bool valeur);
  // x unchanged left of the fixed columns' boundary; else as if the grid were not scrolled.
  int32_t XNonDefile(int32_t x) const;
  // The width the column would need to fill the panel (0 for an unknown name).
  int32_t LargeurPourRemplir(int32_t numero) const;
  int32_t LargeurPourRemplir(const QString& nom) const;
  int32_t LargeurAscenseurV() const;
  int32_t HauteurAscenseurH() const;
  bool AscenseurVVisible() const;
  static constexpr int32_t EpaisseurCadre() { return 1; }

  // --- The grid for screens: read through its view, written through these relays
  TVueGrille Vue() const;
  // The grid's line count alone (SetNombreLignes without the search button and the buttons).
  void SetNombreLignesGrille(int32_t nombre);
  // The grid's selection emptied alone (ViderSelection without the buttons).
  void ViderSelectionGrille();
  void SetLignesSelectionnees(std::span<const int32_t> lignes);
  void AnnulerSelection();
  // The grid's PeindreGrille: one paint pass into its bitmap.
  void PeindreGrille();
  void SetRowHeights(int32_t row, int32_t hauteur);
  // The grid's RendreVisible: scrolls until the cell is shown whole.
  void RendreVisible(TListCoord cellule);
  void ViderCellulesSelectionnees();
  int32_t GetLargeurColonneParNom(const QString& nom) const;
  void SetLargeurColonneParNom(const QString& nom, int32_t largeur);
  void SetColonneVisible(const QString& nom, bool visible);
  void SetColWidths(int32_t col, int32_t largeur);
  void SupprimerColonnes();
  // The grid's CalculerLargeurOptimale.
  int32_t CalculerLargeurOptimale(int32_t col, bool appliquer);
  // The grid's columns (colonnes_grille.h), to lay them out.
  TColonnesGrille& Colonnes() const;
  QStringList ExporterLignesCSV(QChar delimiteur, QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                                int32_t& nombreColonnes);

  // --- Drawn controls: the grid's factory, which the panel hands out as
  // it is (QueryInterface of IDrawControlManager answers it too).
  IDrawControlManager& GestionControlesDessines() const;

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // --- Smart search: a box over the top of the vertical bar whose edit
  // offers the lines' own texts, shows only the matching lines and the
  // groups holding them, and gives the heights and selection back on closing.
  // One saved height per content line: Numero is the line's article when
  // every line has one, else its row.
  struct TypeRowHeight {
    Cardinal Numero = 0;
    int32_t Height = 0;
  };
  // False without a content line or exported text; else the box is shown
  // and the edit takes the focus.
  bool OuvrirRecherche();
  // Hides the box and gives the heights back; with restaurer, the former
  // selection when nothing is selected now.
  void FermerRecherche(bool restaurer);
  // The heights given back and the items read again, the text kept.
  void RelancerRecherche();
  // Enables "Relancer la recherche" while the search is open with a text.
  virtual void ActiverRelancerRecherche();
  // Over the top of the vertical bar, as wide as the edit and its button allow.
  void PlacerRecherche();
  // The matching lines and their ancestors shown, the other content lines at height 0.
  void FiltrerLignes(QObject* sender, const QString& texte, const TSearchResults& resultats);
  bool RechercheOuverte() const override;
  void AppliquerFiltreRecherche() override;
  void MemoriserHauteurRecherche(int32_t ligne, int32_t hauteur) override;
  TOvSmartSearch* ChampRecherche() const;
  TOvFlatBoutonImage* BoutonRelancerRecherche() const;
  TOvSkinPanel* PanneauRecherche() const;
  const std::vector<TypeRowHeight>& HauteursLignesRecherche() const;

  // --- Fixed cells
  // Rows created or removed from the end until there are n, each holding
  // one cell per grid column; then laid out.
  void SetNombreLignesFixesBas(int32_t nombre);
  int32_t NombreLignesFixesBas() const;
  TypeFixedBottomRow* LigneFixeBas(int32_t index) const;
  // How many leading grid columns the bottom rows' title cell spans.
  void SetNombreCellulesTitreBas(int32_t nombre);
  int32_t NombreCellulesTitreBas() const;
  // A right column showing the description (owned by the caller), of that
  // width (0: the default), with RowCount cells.
  TypeFixedRightCol* AjouterColonneFixeDroite(TAbstractInfoColonne* infoColonne, int32_t largeur);
  int32_t NombreColonnesFixesDroite() const;
  TypeFixedRightCol* ColonneFixeDroite(int32_t index) const;
  void AjusterCellulesLignesFixes();
  void AjusterCellulesColonnesFixes();
  // The rows (columns) that follow the default take its current value again.
  void ReinitialiserLignesFixes();
  void ReinitialiserColonnesFixes();
  bool EstColonneFixeDroite(int32_t numero) override;

  // --- TPanneauTri: what the sort criteria ask of the panel.
  TOrvaneListe* GrilleTri() override { return FListe; }
  // SurAutoriserTri, accepting without handler.
  bool AutoriserTri(int32_t x, int32_t y, const QString& nomColonne) override;
  // SurTrierColonnes.
  void TrierColonnes(TypeTrisChanges tris) override;
  void BloquerDispositionTri() override { BloquerDisposition(); }
  void DebloquerDispositionTri() override { DebloquerDisposition(); }
  void RepeindreFixes() override;
  void InvaliderPanneau() override { Invalidate(); }
  QWidget* ProprietaireMenuTri() override { return this; }

  // --- Column layout
  // (ColCount - 1) vertical lines + the vertical bar and its line (2 without the bar).
  int32_t LargeurCadre() const;
  // The height under which the bars no longer fit, or that of every row
  // when they take less.
  int32_t HauteurMinimale() const;
  // Each grid column's natural width into LargeursColonnesMin (emptied when
  // the row count changes); answers the width the panel needs.
  int32_t CalculerLargeursMin();
  const std::vector<int32_t>& LargeursColonnesMin() const;
  // The panel's width less the frame spread over the columns in proportion
  // to their natural widths: columns raised to their minimum first, the
  // rest shared by the others, the pixels left over to the first columns
  // that take them.
  void AjusterLargeursColonnes();
  // Writes the layout into the store by the flags (TypeDrapeauPersistanceColonnes).
  void SauverColonnes(IPersistanceColonnes* persistance, int32_t drapeaux);
  // Reads the layout back by the flags; true when the store knew a column.
  // Everything is read before anything changes: a store that raises leaves
  // the layout as it was.
  bool ChargerColonnes(IPersistanceColonnes* persistance, int32_t drapeaux);

  // --- Column customisation through the chooser
  // Opens the chooser made by InstanciateurFicheChoixColonne over the
  // columns' descriptors; when the user validates, the chosen order and
  // visibility go to the grid and nombreNiveaux takes the chosen number of
  // levels. The lists name the columns kept fixed, kept out of the choice,
  // with a palette picture and on which lines may be grouped. False when
  // cancelled or without a creator (traced).
  bool PersonnaliserColonnes(const QStringList& fixes, const QStringList& cachees, const QStringList& avecImgPalette,
                             const QStringList& cumulables, int32_t& nombreNiveaux, int32_t nombreNiveauxMax,
                             IDecorateurChoixColonne* decorateur, bool avecLargeursParDefaut);
  // Every shown column back at its default width.
  void LargeursParDefautColonnes();

  // --- Tool buttons, menus, keys and debug description
  // The vertical bar's button of that kind, made hidden on first use.
  TOvFlatBoutonImage* GetBouton(TypeBoutonInterne genre);
  // A new image button of the panel on the vertical (else the horizontal)
  // bar, not a tab stop, at that place among the bar's extra buttons
  // (appended when negative or beyond); the bar lays its children out again.
  TOvSkinListeBoutonImage* AjouterBoutonImage(bool dansAscenseurV, int32_t position);
  // Made on first use (owned by the panel) and made the panel's PopupMenu.
  TOvPopupMenu* GetMenuPopup();
  // Replaces the kept menu only: PopupMenu stays as it is.
  void SetMenuPopup(TOvPopupMenu* menu);
  // Made on first use over GetMenuPopup.
  TMenuContextuel* GetMenuContextuel();
  // Ctrl+C clicks the shown and enabled export button; Ctrl+F opens the
  // search when its button is shown and enabled and it is closed. True
  // when the button was clicked or the search opened.
  bool ToucheControle(uint16_t touche, Qt::KeyboardModifiers shift);
  std::unique_ptr<TypeDicoDebug> GetInfosDebug() override;
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;

  // --- Files dragged over the list
  // The panel's decisions stand (cursor and acceptance); instead of its
  // veil, the grid highlights the target under the point: nothing over no
  // cell or a title row, the whole visible creation line from x = 0, else
  // the cell. OnFileCustomDrag (point in the grid's coordinates) may change
  // it. The highlight goes when the target changes, on leave and on drop.
  bool DoFileDragEnter(TShiftState etat, QPoint point, TDragCursor& curseur) override;
  bool DoFileDragOver(TShiftState etat, QPoint point, TDragCursor& curseur, bool& retourDefaut) override;
  bool DoFileDragLeave() override;
  bool DoFileDrop(TShiftState etat, QPoint point, TDragCursor& curseur) override;
  // The highlighted target, in the grid's coordinates (empty when none).
  QRect RectCibleFichier() const;

  // --- Empty-area message: drawn in the middle of the grid's area below
  // its last row, over the grid's background; none when empty.
  const QString& MessageZoneVide() const;
  void SetMessageZoneVide(const QString& message);

 protected:
  // Makes the panel's grid: its parent the panel, its reports to the relay.
  using TCreateurListe = std::function<TOrvaneListe*(TOvCustomSkinListe* panneau, IRelaisPanneauListe* relais)>;
  // A panel whose grid comes from the maker (a derived panel's own grid
  // class); the plain grid when it is empty. The grid is made inside this
  // constructor, where a derived class's virtual functions are not reached.
  TOvCustomSkinListe(QWidget* proprietaire, const TCreateurListe& createur);
  void DoPostInitSkinData(QObject* sender) override;
  void ApresCreateWnd() override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  // The wheel handled by the grid (same keys, point and answer).
  void wheelEvent(QWheelEvent* evenement) override;

 private:
  class TRelais;
  friend class TRelais;
  class TPanneauAscenseurs;
  friend class TPanneauAscenseurs;
  friend class TInfosZoneLibre;
  static constexpr uint8_t kDiffereDisposition = 1;
  static constexpr uint8_t kDiffereBarres = 2;

  // The bars: made by CreerAscenseurs, asked through these (nothing for a missing bar).
  void CreerAscenseurs();
  void LibererAscenseurs();
  bool AscenseurHVisible() const;
  bool ScrollBarHActive() const;
  bool ScrollBarVVisible() const;
  bool ScrollBarHVisible() const;
  int32_t HauteurBoutonsAscenseurV() const;
  int32_t LargeurScrollBarV() const;
  void ActualiserParametres(bool vertical, bool horizontal);
  void SynchroniserPositions();
  void MettreAJourVisibiliteAscenseurs();
  void DisposerControlesAscenseurs();
  // limiteFixes: the right of the grid's fixed columns with their lines.
  void PlacerAscenseurs(bool plein, int32_t limiteFixes);
  void AppliquerScrollBars(TScrollStyle style);
  // The free zone's height for a width.
  int32_t CalculerHauteurZoneLibre(int32_t largeur) const;
  void PeindreZoneLibre(QPainter& peintre);
  void PeindreCadre(QPainter& peintre);
  // The column move permission, the handler asked only when it is granted.
  bool AutoriserDeplacementColonne(int32_t col, int32_t destination);
  // The lines exist: the sort order holds an article, or rows beyond the fixed ones.
  bool AvecContenu() const;
  void RelierGlisser();

  // The rest of the state, for the panel's own sources.
  struct Prive;
  std::unique_ptr<Prive> d;
  // Read by the calls that the grid and the bars make while the panel is
  // destroyed, after d.
  TOrvaneListe* FListe = nullptr;
  bool FEnDestruction = false;

  // --- Smart search
 protected:
  // Unfolds, reads the lines' texts, builds the box on first use and
  // fills its items; false when there is nothing to search.
  virtual bool PreparerRecherche();

 private:
  void AllerALigneRecherche();
  void QuitterChampRecherche();
  // Every content line back at its saved height (the creation line's too with creation).
  void RemettreHauteursRecherche(bool creation);
  // The rows' heights RemettreHauteursRecherche sets.
  std::vector<int32_t> HauteursAvantRecherche(bool creation);

  // --- Files dragged over the list
  QRect CibleFichierSous(const QPoint& point, TListCoord& cellule) const;
  void EffacerCibleFichier();

  // --- Fixed cells: painting, hit tests, drawn controls, mouse and hints
 public:
  // The description of the fixed cell under a panel point, nil when none
  // (coordonnees then (-1, -1)). Bottom rows: X the cell's place after the
  // title cells (NombreCellulesTitreBas - 1 for the title cell), Y the row;
  // right columns: X the column's place, Y the cell's row.
  TAbstractInfoColonne* LigneFixeBasEn(const QPoint& point, TListCoord& coordonnees) const;
  TAbstractInfoColonne* ColonneFixeDroiteEn(const QPoint& point, TListCoord& coordonnees) const;
  // The first visible drawn control of the panel's zones holding the panel point
  // (only the active ones unless inactifs).
  TDrawControl* DrawControlFixeEn(int32_t x, int32_t y, bool inactifs) const;
  // The zone's origin in the panel: (0, grid height + 1) for the bottom
  // rows, (grid width + 1, 0) for the right columns.
  QPoint OrigineZoneFixe(TypeZoneControle zone) const;
  // Both pictures painted again by the columns, aligned with the grid's
  // columns and rows; done at the next paint after a change.
  void PeindreCellulesFixes();
  const QImage& BitmapLignesFixesBas() const;
  const QImage& BitmapColonnesFixesDroite() const;
  bool RepeindreFixesEnAttente() const;
  // The hint under a panel point, as HTML: the zone control's (active or
  // not), else the column description's for the cell; empty when none.
  QString HintCelluleFixe(const QPoint& point);
  // The written widths of the right columns follow a change of resolution
  // (m over d); the default sizes follow the grid's.
  void ChangeScale(int32_t m, int32_t d);

 protected:
  bool event(QEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  // The canvas of a zone's picture while it is painted or fed the mouse.
  class TGardeCanvasZones;
  class TGardeDessinFixes;
  TCanvas* CanvasZone(TypeZoneControle zone);
  void PeindreLignesFixesBas(const TypeInfosDessinGrille& infos);
  void PeindreColonnesFixesDroite(const TypeInfosDessinGrille& infos);
  // A fixed cell's background and frame in the colour of its kind.
  void PeindreFondCelluleFixe(TCanvas& canvas, const QRect& rectangle, TListVelmoDrawState genre, int32_t trait);
  // The drawn control of zones 2 and 3 under the point, in its zone's coordinates.
  TDrawControl* DrawControlFixeSous(const QPoint& point, bool inactifs, QPoint& local) const;
  void SurvolerCelluleFixe(const QPoint& point);

  // --- Empty-area message
  void PeindreMessageZoneVide();
};

// The list panel that screens place. Also an object, so that a screen can
// hand it to its columns among its shared objects.
class TOvSkinListe : public TOvCustomSkinListe, public TObject {
 public:
  using TOvCustomSkinListe::TOvCustomSkinListe;
};

}  // namespace orvane
