/*
 * Implements the list grid: its counts and sizes, columns, geometry, mouse gestures, selection,
 * grouped lines, colours and the capture of cells as text. Three column lists (creation, order,
 * shown) feed ActualiserColonnes, which derives the column count and width table. Geometry is
 * worked out afresh from the size tables and FTopLeft into a TypeInfosDessinGrille, which hit
 * tests, rectangles and scrolling read. The selection is kept as 1-based lines, or as cells under
 * goCellSelect, and the sort index turns lines into article numbers and back. Captures run the
 * painting code on a substitute canvas to measure or read cells.
 */
#include "ui/lists/orvane_liste.h"

#include "application/skin/gestion_cache_images.h"
#include "application/parametres/options_orvane.h"
#include "foundation/text/normalisation.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "tables/index_xi.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/codes_orva_font.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_debug.h"
#include "ui/drawing/metriques_systeme.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/polices_skin.h"
#include "ui/html/document_html.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QWheelEvent>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace orvane {

namespace {

// Takes the panel's layout lock for a scope (nothing without a panel).
class TVerrouDisposition {
 public:
  explicit TVerrouDisposition(IRelaisPanneauListe* panneau) : FPanneau(panneau) {
    if (FPanneau) FPanneau->BloquerDisposition();
  }
  ~TVerrouDisposition() {
    if (FPanneau) FPanneau->DebloquerDisposition();
  }
  // A copy would release the panel's lock twice for one taking.
  TVerrouDisposition(const TVerrouDisposition&) = delete;
  TVerrouDisposition& operator=(const TVerrouDisposition&) = delete;

 private:
  IRelaisPanneauListe* FPanneau;
};

// Sets a flag for a scope.
class TDrapeauPendant {
 public:
  explicit TDrapeauPendant(bool& drapeau) : FDrapeau(drapeau) { FDrapeau = true; }
  // The flag goes down even when the guarded call raises. It goes to false whatever it was before,
  // so two scopes on the same flag must not be nested.
  ~TDrapeauPendant() { FDrapeau = false; }
  TDrapeauPendant(const TDrapeauPendant&) = delete;
  TDrapeauPendant& operator=(const TDrapeauPendant&) = delete;

 private:
  bool& FDrapeau;
};

// The pixel height of "0" in the font at that resolution.
int32_t HauteurZero(const QFont& police, int32_t dpi) { return TailleTexte(police, u"0"_qs, dpi).height(); }

}  // namespace

// Inserts entries when nombre is positive and removes -nombre of them when it is negative, from
// position on. The checks come before the change, so a table that raises here is left as it was.
// On {a, b, c, d, e}, position 1 and nombre -2 give {a, d, e}.
void ModifierDimensions(std::vector<int32_t>& table, int32_t position, int32_t nombre, int32_t valeur) {
  if (nombre == 0) return;
  const auto ancien = static_cast<int64_t>(table.size());
  if (position < 0 || position > ancien) throw EInvalidListOperation(SIndexGrilleHorsLimites);
  // Added in 64 bits: a large nombre cannot wrap round and slip past the two limits below.
  const int64_t nouveau = ancien + nombre;
  if (nouveau < 0) throw EInvalidListOperation(STropDeLignesSupprimees);
  if (nouveau > kNombreMaxDimensions) throw EInvalidListOperation(SGrilleTropGrande);
  if (nombre > 0) {
    table.insert(table.begin() + position, static_cast<size_t>(nombre), valeur);
  } else {
    // Entries from position on, those before it once the end is reached.
    const int64_t debut = std::min<int64_t>(position, nouveau);
    // nombre is negative here, so subtracting it moves forward. With 5 entries, position 5 and
    // nombre -2, nouveau is 3, debut is min(5, 3) = 3, and entries 3 and 4 go: the removal slides
    // back to stay inside the table.
    table.erase(table.begin() + debut, table.begin() + debut - nombre);
  }
}

// The change is placed at the old end: growing appends entries of valeur, shrinking cuts the last
// ones and leaves the first untouched. From 5 to 3 entries this passes position 5 and nombre -2.
void AjusterDimensions(std::vector<int32_t>& table, int32_t nouveauNombre, int32_t valeur) {
  const auto ancien = static_cast<int32_t>(table.size());
  ModifierDimensions(table, ancien, nouveauNombre - ancien, valeur);
}

// Takes one entry out and puts it back at index vers, the entries between shifting by one. {a, b,
// c, d} moved from 0 to 2 gives {b, c, a, d}; from 2 to 0 it gives {c, a, b, d}. Indices outside
// the table do nothing, which lets TerminerGeste call it with an empty width table.
// IndiceApresDeplacement follows the same shift for a single index.
void DeplacerDimension(std::vector<int32_t>& table, int32_t depuis, int32_t vers) {
  const auto n = static_cast<int32_t>(table.size());
  if (depuis == vers || depuis < 0 || vers < 0 || depuis >= n || vers >= n) return;
  const auto debut = table.begin();
  if (depuis < vers)
    std::rotate(debut + depuis, debut + depuis + 1, debut + vers + 1);
  else
    std::rotate(debut + vers, debut + depuis, debut + depuis + 1);
}

TOrvaneListe::TOrvaneListe(QWidget* parent, IRelaisPanneauListe* panneau) : QWidget(parent), FPanneau(panneau) {
  // Every member frees itself: a step that raises leaves nothing behind.
  Construire();
}

// Sets the starting state in an order that matters: the background before the colour set and the
// bitmap that use it, the resolution and fonts before the row height, the counts before the
// widget's size, and the size before the bitmap.
void TOrvaneListe::Construire() {
  FHintCursor = 2;
  FNormalCursor = 0;
  // The tab stop and the double click of a custom control.
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer erases the background before a paint event, so the painting has to cover the
  // whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The split cursors follow the pointer over the borders.
  setMouseTracking(true);

  FCouleurFond = CouleurFondPanneau();
  FFixedColor = CouleurFondPanneau();
  FCouleurFondNonEditable = FCouleurFond;
  FCouleurLignes = CouleurTrait();
  FCouleurLignesFixes = CouleurTrait();
  {
    IPtr<IGestionSkin> skin;
    AppliquerJeuxCouleurs(TSingletonDictionnaireExtensions::TryGetExtension(skin) && skin
                              ? skin->GetJeuCouleursCourant()
                              : JeuCouleursPredefini(u"NEUTRE"_qs));
  }

  // Fonts: the list font, and its ratio to the default GUI font.
  TPolice parDefaut;
  AppliquerPoliceParDefaut(&parDefaut);
  const int32_t dpi = Resolution();
  const int32_t h0 = HauteurZero(parDefaut.Police, dpi);
  FDPIEchelle = dpi;
  FDefaultRowHeight = 18;
  TPolice liste;
  AppliquerPoliceListe(&liste);
  setFont(liste.Police);
  FRatioPolice = 1.0;
  // With a default "0" 15 pixels high and one of 18 in the list font, the ratio is 1.2 and the row
  // height becomes 18 * 1.2 = 21.6, rounded to 22. A zero default height leaves the ratio at 1 and
  // avoids the division.
  if (IndiceTaillePoliceListe() != 0 && h0 > 0) FRatioPolice = double(HauteurZero(liste.Police, dpi)) / h0;
  if (FRatioPolice != 1.0) FDefaultRowHeight = static_cast<int32_t>(std::lround(18 * FRatioPolice));

  FColCount = 5;
  FRowCount = 5;
  FFixedCols = 1;
  FFixedRows = 1;
  FListLineWidth = 1;
  FVelmoOptions = AvecMultiSelec;
  // {-1, -1} stands for no cell, as in CelluleSousPoint.
  FCelluleDrag = {-1, -1};
  FDragDestination = {-1, -1};
  FOptions = kOptionsListeParDefaut;
  FDefaultMinColWidth = 5;
  FDefaultColWidth = 64;
  FEditable = true;
  // Gives the height model its row count while the rows still share the default height, so that
  // positions can be asked of it from here on.
  FHauteurs.Redimensionner(FRowCount, FDefaultRowHeight);

  resize(FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
  FNumerosSelectionnes.Clear();
  // The top-left cell is the first one that scrolls, not {0, 0}: with one fixed row and one fixed
  // column it is {1, 1}. InitialiserTopLeft returns to the same corner.
  FTopLeft = {FFixedCols, FFixedRows};
  AjusterBitmap();
}

TOrvaneListe::~TOrvaneListe() { Detruire(); }

void TOrvaneListe::Detruire() {
  // Raised before anything is taken down: InitialiserTopLeft then returns at once, so the clean-up
  // does not tell the panel of a scroll.
  FDestruction = true;
  if (FUtilitaireAffichageColonne) {
    // The layout is written while the columns and the table are still there: SauverColonnes reads
    // the names and widths from the former and the sort directions from the latter.
    SauverDansUtilitaire();
    FUtilitaireAffichageColonne->Liberer();
    FUtilitaireAffichageColonne = nullptr;
  }
  LibererInterfaceur();
  OublierDocumentsHtml();
  ViderDrawControls();
  FLinkerListBox.reset();
  SupprimerColonnes();
  FInstanciateurInfoColonne = nullptr;
  FCanvasCapture.reset();
  FCanvasSubstitut.reset();
  // This canvas paints on FBitmap, so it ends here while the picture still exists.
  FCanvasBitmap.reset();
}

// --- Grid model

namespace {
// The kinds of change the deferred-change bracket holds back.
enum TypeChangementDiffere : uint8_t { cdLargeurs = 1, cdHauteurs = 2, cdColonnes = 4 };
}  // namespace

// Keeps at least one scrolling column whenever there are columns, and cuts the fixed ones down for
// it: going from 5 columns with 3 fixed to 2 columns leaves 1 fixed. Zero columns means zero fixed
// ones, and a negative count is taken as 1.
void TOrvaneListe::SetColCount(int32_t nombre) {
  if (nombre == FColCount) return;
  if (nombre == 0)
    FFixedCols = 0;
  else if (nombre < 0)
    nombre = 1;
  if (FFixedCols >= nombre) FFixedCols = std::max(nombre - 1, 0);
  FColCount = nombre;
  // The width table exists only when some column left the default width; when there is one, its
  // size must follow the count, as the walks over the columns index it.
  if (!FLargeurs.empty()) AjusterDimensions(FLargeurs, nombre, FDefaultColWidth);
  // std::clamp needs its upper bound at or above the lower one. With no column at all, FColCount -
  // 1 is -1, and the max raises it to FFixedCols, here 0.
  FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, std::max(FColCount - 1, FFixedCols));
  update();
}

// A grid keeps at least one row: 0 and negative counts become 1. The panel is told before and
// after; the count, fixed rows, heights and top row are all brought into line between the two
// calls, so RowCountChanged can read a consistent grid.
void TOrvaneListe::SetRowCount(int32_t nombre) {
  nombre = std::max(nombre, 1);
  if (nombre == FRowCount) return;
  RowCountChanging();
  FRowCount = nombre;
  // Unlike the columns, the rows may all be fixed: that is a list with no data line. With 1 row
  // and 1 fixed row, the top row below becomes 1, one past the last row, and the walks from
  // FTopLeft.Y find nothing to show.
  FFixedRows = std::min(FFixedRows, nombre);
  FHauteurs.Redimensionner(nombre, FDefaultRowHeight);
  FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, std::max(FRowCount - 1, FFixedRows));
  RowCountChanged();
  update();
}

void TOrvaneListe::SetFixedCols(int32_t nombre) {
  // Kept below the count as SetColCount keeps it: every walk over the fixed
  // columns then stays inside the width table.
  nombre = std::clamp(nombre, 0, std::max(FColCount - 1, 0));
  if (nombre == FFixedCols) return;
  FFixedCols = nombre;
  InitialiserTopLeft();
  update();
}

void TOrvaneListe::SetFixedRows(int32_t nombre) {
  nombre = std::clamp(nombre, 0, FRowCount);
  if (nombre == FFixedRows) return;
  FFixedRows = nombre;
  InitialiserTopLeft();
  update();
}

// Puts the view back on the first scrolling cell and tries to take the current cell along. The
// corner is changed even when the panel refuses the current cell through SelectCell. Nothing
// happens when the corner is already right, so the panel hears of real moves.
void TOrvaneListe::InitialiserTopLeft() {
  const TListCoord coin{FFixedCols, FFixedRows};
  if (FDestruction || FTopLeft == coin) return;
  FTopLeft = coin;
  MoveCurrent(coin.X, coin.Y, true);
  TopLeftChanged();
  update();
}

void TOrvaneListe::SetDefaultColWidth(int32_t largeur) {
  // Dropping the table is what gives the new width to the columns, including those sized one by
  // one before; LargeursChangees then copies it into the column objects.
  FLargeurs.clear();
  FDefaultColWidth = std::max(largeur, FDefaultMinColWidth);
  LargeursChangees();
}

void TOrvaneListe::SetDefaultRowHeight(int32_t hauteur) {
  FHauteurs.Vider();
  FDefaultRowHeight = hauteur;
  HauteursChangees();
}

void TOrvaneListe::SetDefaultMinColWidth(int32_t largeur) {
  if (largeur == FDefaultMinColWidth) return;
  FDefaultColWidth = std::max(FDefaultColWidth, FDefaultMinColWidth);
  // Without a table every column has the default width: one is needed only below the minimum.
  if (FLargeurs.empty() && FDefaultColWidth < largeur) FLargeurs.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
  FDefaultMinColWidth = largeur;
  // Widths under the new minimum are raised, the wider ones stay: with a minimum of 10, widths 3
  // and 20 become 10 and 20. Lowering the minimum changes no width.
  for (int32_t& l : FLargeurs) l = std::max(l, largeur);
  SynchroniserLargeursColonnes();
  update();
}

void TOrvaneListe::SetListLineWidth(int32_t largeur) {
  if (largeur == FListLineWidth) return;
  FListLineWidth = largeur;
  update();
}

void TOrvaneListe::SetOptions(TListOptions options) {
  if (options == FOptions) return;
  // The selected cells come with the cell selection.
  if ((options & goCellSelect) && !(FOptions & goCellSelect)) FNumerosSelectionnes.Clear();
  if (!(options & goCellSelect) && (FOptions & goCellSelect)) FCellulesSelectionnees.clear();
  FOptions = options;
  update();
}

void TOrvaneListe::SetVelmoOptions(TVelmoOptions options) {
  if (options == FVelmoOptions) return;
  // The absence of selection wins over multiple selection when both are asked for.
  if (options & SansSelection) options &= ~TVelmoOptions(AvecMultiSelec);
  // The creation row is the last fixed row (see RequeteCreation), so the option needs at least one
  // fixed row to live in. It is added on the change from off to on.
  if ((options & AvecCreation) && !(FVelmoOptions & AvecCreation) && FFixedRows == 0) SetFixedRows(1);
  FVelmoOptions = options;
}

// Opens a bracket in which changes are noted as bits instead of being applied. Brackets do not
// count their depth: a second opening does nothing, and the first TerminerChangementsDifferes
// closes the bracket for both.
void TOrvaneListe::DebuterChangementsDifferes() {
  if (FVerrouMiseAJour) return;
  FVerrouMiseAJour = true;
  FChangementsDifferes = 0;
}

void TOrvaneListe::TerminerChangementsDifferes() {
  const uint8_t changements = FVerrouMiseAJour ? FChangementsDifferes : 0;
  FChangementsDifferes = 0;
  if (!FVerrouMiseAJour) return;
  // The lock goes down before the changes are replayed; while it is up, AppliquerOuDifferer would
  // just note them again.
  FVerrouMiseAJour = false;
  // Widths come before columns: they are first copied from the width table into the column
  // objects, from which ActualiserColonnes then rebuilds that table. In the other order, widths
  // set one by one inside the bracket would be lost. Two widths set in a bracket lead to one
  // synchronisation here, not two.
  AppliquerOuDifferer(changements & (cdLargeurs | cdHauteurs));
  if (changements & cdColonnes) {
    ActualiserColonnes();
    InitialiserTopLeft();
  }
}

void TOrvaneListe::LargeursChangees() { AppliquerOuDifferer(cdLargeurs); }

void TOrvaneListe::HauteursChangees() { AppliquerOuDifferer(cdHauteurs); }

void TOrvaneListe::AppliquerOuDifferer(uint8_t changements) {
  if (FVerrouMiseAJour) {
    FChangementsDifferes |= changements;
    return;
  }
  if (changements & cdLargeurs) SynchroniserLargeursColonnes();
  if (changements & cdHauteurs) RowHeightsChanged();
  update();
}

// Copies the grid's widths into the column objects, the reverse of what ActualiserColonnes does.
// The panel hears of a column when its width differs, then once of the widths as a whole, even
// when none differed.
void TOrvaneListe::SynchroniserLargeursColonnes() {
  if (FVerrouMiseAJour) return;
  // The smaller of the two counts: SetColCount can change FColCount without touching the list of
  // shown columns.
  const int32_t n = std::min(FColCount, FColonnesVisibles.Count());
  for (int32_t i = 0; i < n; ++i) {
    TAbstractInfoColonne* c = FColonnesVisibles[i];
    const int32_t largeur = GetColWidths(i);
    if (c->Largeur == largeur) continue;
    c->Largeur = largeur;
    if (FPanneau) FPanneau->TailleColonneChangee(c->Numero);
  }
  if (FPanneau) FPanneau->ColWidthsChanged();
}

void TOrvaneListe::SetTopLeft(const TListCoord& cellule) {
  if (cellule == FTopLeft) return;
  const TListCoord ancien = FTopLeft;
  // Called while FTopLeft still holds the old cell, so the panel can compare; MoveTopLeft makes
  // the same call with FTopLeft already changed.
  PreTopLeftChanged(ancien, cellule);
  FTopLeft = cellule;
  TopLeftChanged();
  update();
}

// No table means that the columns share the default width. An index outside the table gets the
// default too, so callers may pass one such as -1 without testing it.
int32_t TOrvaneListe::GetColWidths(int32_t col) const {
  if (FLargeurs.empty() || col < 0 || col >= static_cast<int32_t>(FLargeurs.size())) return FDefaultColWidth;
  return FLargeurs[static_cast<size_t>(col)];
}

void TOrvaneListe::SetColWidths(int32_t col, int32_t largeur) {
  if (col < 0 || col >= FColCount) throw EInvalidListOperation(SIndiceGrilleHorsLimites);
  // The first width set on its own creates the table for the whole row of columns: with 5 columns
  // at 64, setting column 2 to 100 gives 64, 64, 100, 64, 64. Narrower values than the minimum are
  // raised to it.
  if (FLargeurs.empty()) FLargeurs.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
  FLargeurs[static_cast<size_t>(col)] = std::max(largeur, FDefaultMinColWidth);
  LargeursChangees();
}

void TOrvaneListe::SetRowHeights(int32_t row, int32_t hauteur) {
  if (row < 0 || row >= FRowCount) throw EInvalidListOperation(SIndiceGrilleHorsLimites);
  // Negative heights become 0, and a row of height 0 is a hidden one: it takes no place and no
  // line in the geometry and cannot be selected.
  FHauteurs.SetHauteur(row, std::max(hauteur, 0), FDefaultRowHeight);
  HauteursChangees();
}

// The article number behind a 1-based data line, through the sort index. 0 means no article: no
// table, no index or a line below 1; callers test for it.
Cardinal TOrvaneListe::NumeroArticleDeLigne(int32_t ligne) const {
  if (!FInterfaceur || ligne < 1) return 0;
  TIndexComparaison_* index = FInterfaceur->GetIndexTri();
  // While a line is exported its number is already known and saves a search in the index. The
  // index is compared as well as the line, so a number remembered for another sort order is not
  // given out.
  if (ligne == FLigneArticleExport && index == FIndexArticleExport) return FNumeroArticleExport;
  return index ? index->NumeroALaPosition(ligne) : 0;
}

// --- Columns

int32_t TOrvaneListe::AjouterColonne(TAbstractInfoColonne* colonne) {
  // A null column adds nothing; the answer is then the number of columns already there.
  if (!colonne) return FColonnesCreation.Count();
  FColonnesCreation.Add(colonne);
  // Column numbers count from 1 in the order of creation and stay the same when columns move or
  // hide, so 0 can mean a column not added yet, as AppliquerChoixColonnes tests.
  colonne->Numero = FColonnesCreation.Count();
  colonne->SetListe(this);
  // A default width is given only to a column that has none and whose width was not read from a
  // saved layout; a saved 0 is thus left alone.
  if (colonne->Largeur == 0 && !colonne->LargeurLuePersistance()) colonne->Largeur = colonne->GetLargeurDefaultAuDPI();
  FColonnesOrdonnees.Add(colonne);
  // A new column is shown whether Autorisee or not.
  FColonnesVisibles.Add(colonne);
  FOrdreColonnes.push_back(colonne->Numero);
  ActualiserColonnes();
  return colonne->Numero;
}

// Empties the three lists and the width table together and brings the counts to 0, so that no
// index into them outlives the columns. The super-column numbers go too, while the labels in
// FNomsParNumero stay.
void TOrvaneListe::SupprimerColonnes() {
  FColonnesVisibles.Clear();
  FColonnesOrdonnees.Clear();
  FColonnesCreation.Clear();
  FOrdreColonnes.clear();
  if (FNumerosParNom) FNumerosParNom->clear();
  FLargeurs.clear();
  FColCount = 0;
  FFixedCols = 0;
  FTopLeft = {FFixedCols, FFixedRows};
}

TAbstractInfoColonne* TOrvaneListe::GetColonneAffichee(int32_t col) const {
  if (col < 0 || col >= FColonnesVisibles.Count()) return nullptr;
  return FColonnesVisibles[col];
}

TAbstractInfoColonne* TOrvaneListe::GetColonneOrdonnee(int32_t indice) const {
  if (indice < 0 || indice >= FColonnesOrdonnees.Count()) return nullptr;
  return FColonnesOrdonnees[indice];
}

int32_t TOrvaneListe::GetNumeroColonne(const QString& nom) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNom(nom);
  return c ? c->Numero : -1;
}

int32_t TOrvaneListe::GetNumeroColonneAffichee(int32_t position) const {
  const TAbstractInfoColonne* c = GetColonneAfficheeParPosition(position);
  return c ? c->Numero : -1;
}

// Ranks count from 1 and list indices from 0, hence rang - 1. A rank out of range gives -1, not
// column 0.
int32_t TOrvaneListe::GetNumeroColonneOrdonnee(int32_t rang) const {
  const TAbstractInfoColonne* c = GetColonneOrdonnee(rang - 1);
  return c ? c->Numero : -1;
}

QString TOrvaneListe::GetNomColonne(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  return c ? c->Nom : QString();
}

QString TOrvaneListe::GetNomColonneAffichee(int32_t position) const {
  const TAbstractInfoColonne* c = GetColonneAfficheeParPosition(position);
  return c ? c->Nom : QString();
}

int32_t TOrvaneListe::GetRangColonneParNumero(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNumero(numero);
  return c ? FColonnesOrdonnees.IndexOf(c) + 1 : -1;
}

int32_t TOrvaneListe::GetPositionAffichageColonne(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  return c ? FColonnesVisibles.IndexOf(c) + 1 : -1;
}

bool TOrvaneListe::ColonneAffichee(const QString& nom) const { return FColonnesVisibles.GetByNom(nom) != nullptr; }

bool TOrvaneListe::ColonneAfficheeParNumero(int32_t numero) const {
  return FColonnesVisibles.GetByNumero(numero) != nullptr;
}

// Adds up the shown columns from the first one, without regard to scrolling. With columns of 64
// and a line of 1, x from 0 to 65 falls in the first and 66 in the second. Beyond the last column
// its name is returned; a negative x or an empty list gives an empty name.
QString TOrvaneListe::GetNomColonneSousX(int32_t x) const {
  const int32_t n = FColonnesVisibles.Count();
  if (x < 0 || n == 0) return {};
  int64_t somme = 0;
  for (int32_t i = 0; i < n; ++i) {
    somme += GetColWidths(i) + FListLineWidth;
    if (somme >= x) return FColonnesVisibles[i]->Nom;
  }
  return FColonnesVisibles[n - 1]->Nom;
}

// A name that is not shown stops nowhere and gives the x after the last column: with two columns
// of 64 and a line of 1, 1 + 65 + 65 = 131.
int32_t TOrvaneListe::GetXColonne(const QString& nom) const {
  int32_t x = FListLineWidth;
  for (int32_t i = 0; i < FColonnesVisibles.Count() && FColonnesVisibles[i]->Nom != nom; ++i)
    x += GetColWidths(i) + FListLineWidth;
  return x;
}

int32_t TOrvaneListe::GetLargeurColonne(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  // The column's own width serves for hidden columns too; an unknown number falls back on the grid
  // column at that place.
  return c ? c->Largeur : GetColWidths(numero - 1);
}

void TOrvaneListe::SetLargeurColonne(int32_t numero, int32_t largeur) {
  TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  if (!c) return;
  // Stored in the column first, so that a hidden column keeps its new width for when it is shown.
  // For a shown one, SetColWidths follows and the synchronisation writes back the width the grid
  // kept: with a minimum of 5, asking for 2 ends at 5 in both places.
  c->Largeur = largeur;
  const int32_t col = FColonnesVisibles.IndexOf(c);
  if (col >= 0 && col < FColCount) SetColWidths(col, largeur);
}

int32_t TOrvaneListe::GetLargeurColonneParNom(const QString& nom) const {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom);
  return c ? c->Largeur : GetColWidths(0);
}

void TOrvaneListe::SetLargeurColonneParNom(const QString& nom, int32_t largeur) {
  if (const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom)) SetLargeurColonne(c->Numero, largeur);
}

void TOrvaneListe::SetColonneVisible(const QString& nom, bool visible) {
  if (const TAbstractInfoColonne* c = FColonnesCreation.GetByNom(nom)) SetColonneVisibleParNumero(c->Numero, visible);
}

// Showing is refused to a column that is not Autorisee, hiding to one that is ToujoursVisible.
// Nothing happens when the state is already the wanted one, so a column is not added twice to the
// shown list.
void TOrvaneListe::SetColonneVisibleParNumero(int32_t numero, bool visible) {
  TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  if (!c || ColonneAfficheeParNumero(numero) == visible) return;
  if (visible) {
    if (!c->Autorisee) return;
    FColonnesVisibles.Add(c);
    // The column was added at the end of the shown list; this puts it at its place in the column
    // order.
    ActualiserOrdreColonnesAffichees();
  } else {
    if (c->ToujoursVisible) return;
    FColonnesVisibles.Delete(FColonnesVisibles.IndexOf(c));
  }
  ActualiserColonnes();
}

int32_t TOrvaneListe::GetRangColonne(const QString& nom) const {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom);
  return c ? FColonnesOrdonnees.IndexOf(c) + 1 : -1;
}

// rang counts from 1, and a rank past the end means the last place: with 5 columns, rank 9 gives
// index 4. The shown list is derived again from the order, so a hidden column can be moved as well
// and will appear at its new place.
void TOrvaneListe::SetRangColonne(int32_t numero, int32_t rang) {
  if (rang <= 0) return;
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  if (!c) return;
  const int32_t de = FColonnesOrdonnees.IndexOf(c);
  const int32_t vers = std::min(rang - 1, FColonnesOrdonnees.Count() - 1);
  if (de < 0 || de == vers) return;
  FColonnesOrdonnees.Move(de, vers);
  ActualiserOrdreColonnesAffichees();
  ActualiserColonnes();
}

void TOrvaneListe::DeplacerColonne(const QString& nom, int32_t rang) {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom);
  if (c && c->Numero > 0) SetRangColonne(c->Numero, rang);
}

void TOrvaneListe::SetOrdreColonnes(std::span<const int32_t> numeros, std::span<const bool> visibles) {
  // Checked before the lists are emptied, so two spans of different lengths leave the layout as it
  // was.
  if (numeros.size() != visibles.size()) return;
  FColonnesOrdonnees.Clear();
  FColonnesVisibles.Clear();
  for (size_t i = 0; i < numeros.size(); ++i) {
    TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numeros[i]);
    // Numbers unknown to the list are skipped. A column that the caller leaves out is in neither
    // the order nor the shown list afterwards, but stays in the creation list and can be named
    // again later.
    if (!c) continue;
    FColonnesOrdonnees.Add(c);
    if (visibles[i]) FColonnesVisibles.Add(c);
  }
  ActualiserColonnes();
}

void TOrvaneListe::SetOrdreSaisieCreation(int32_t numero, int32_t rang) {
  // The slot is overwritten, not swapped with another one: the caller sets the ranks one by one
  // until the order is complete.
  if (rang >= 1 && static_cast<size_t>(rang) <= FOrdreColonnes.size()) FOrdreColonnes[static_cast<size_t>(rang - 1)] = numero;
}

// Rebuilds the shown list in the order of FColonnesOrdonnees. The columns are gathered in a
// separate vector first, because the test of who is shown reads the very list that is about to be
// cleared. Columns no longer Autorisee drop out here.
void TOrvaneListe::ActualiserOrdreColonnesAffichees() {
  std::vector<TAbstractInfoColonne*> affichees;
  affichees.reserve(static_cast<size_t>(FColonnesVisibles.Count()));
  for (TAbstractInfoColonne* c : FColonnesOrdonnees.Items())
    if (FColonnesVisibles.IndexOf(c) >= 0 && c->Autorisee) affichees.push_back(c);
  FColonnesVisibles.Clear();
  for (TAbstractInfoColonne* c : affichees) FColonnesVisibles.Add(c);
}

void TOrvaneListe::ColonneDeplacee(int32_t depuis, int32_t vers) {
  const int32_t n = FColonnesVisibles.Count();
  if (depuis >= 0 && depuis < n && vers >= 0 && vers < n) {
    TAbstractInfoColonne* c = FColonnesVisibles[depuis];
    // Both ranks are read before either list moves, as a move shifts them. The target is the rank
    // of the column shown there, so hidden columns count: with the order A, h, B, C and h hidden,
    // moving A onto B gives h, B, A, C and shows B, A, C.
    const int32_t rangCible = FColonnesOrdonnees.IndexOf(FColonnesVisibles[vers]);
    const int32_t rang = FColonnesOrdonnees.IndexOf(c);
    if (rang >= 0 && rangCible >= 0) {
      FColonnesVisibles.Move(depuis, vers);
      FColonnesOrdonnees.Move(rang, rangCible);
    }
  }
  update();
  if (FPanneau) FPanneau->ColumnMoved(depuis, vers);
}

QStringList TOrvaneListe::NomsColonnesAffichees() const {
  QStringList noms;
  for (const TAbstractInfoColonne* c : FColonnesVisibles.Items()) noms.append(c->Nom);
  return noms;
}

// Derives the grid's column count and width table from the shown list; changes to that list end
// here. In a deferred-change bracket the counts follow at once, so indices stay within the list,
// while the width table waits for the end of the bracket.
void TOrvaneListe::ActualiserColonnes() {
  InvaliderInfosCellules();
  const int32_t n = FColonnesVisibles.Count();
  FColCount = n;
  FFixedCols = std::min(FFixedCols, n);
  FTopLeft.X = std::max(FTopLeft.X, FFixedCols);
  if (FVerrouMiseAJour) {
    FChangementsDifferes |= cdColonnes;
    return;
  }
  // No table while every column has the default width.
  const bool parDefaut = std::all_of(FColonnesVisibles.Items().begin(), FColonnesVisibles.Items().end(),
                                     [this](const TAbstractInfoColonne* c) { return c->Largeur == FDefaultColWidth; });
  FLargeurs.clear();
  if (!parDefaut) {
    FLargeurs.assign(static_cast<size_t>(n), FDefaultColWidth);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t largeur = FColonnesVisibles[i]->Largeur;
      // A column with no positive width takes the default, and a width under the minimum is
      // raised: with a minimum of 5 and a default of 64, 0 becomes 64 and 3 becomes 5. The loop
      // below then notices the difference and has it copied back.
      FLargeurs[static_cast<size_t>(i)] = largeur > 0 ? std::max(largeur, FDefaultMinColWidth) : FDefaultColWidth;
    }
  }
  // The panel hears of widths only when a column's differs from its grid width.
  for (int32_t i = 0; i < n; ++i) {
    if (FColonnesVisibles[i]->Largeur != GetColWidths(i)) {
      SynchroniserLargeursColonnes();
      break;
    }
  }
  update();
}

// --- Super-columns

void TOrvaneListe::SetSurColonne(const QString& nom, Cardinal numero, int32_t ligne) {
  if (!FNumerosParNom) FNumerosParNom = std::make_unique<QHash<QString, Cardinal>>();
  FNumerosParNom->insert(CleSurColonne(ligne, nom), numero);
  ActualiserColonnes();
}

Cardinal TOrvaneListe::GetSurColonne(const QString& nom, int32_t ligne) const {
  // 0 stands for a column without super-column, and CalculerRectSurColonne takes it that way.
  return FNumerosParNom ? FNumerosParNom->value(CleSurColonne(ligne, nom), 0) : 0;
}

void TOrvaneListe::SetLibelleSurColonne(int32_t numero, const QString& libelle) {
  if (!FNomsParNumero) FNomsParNumero = std::make_unique<QHash<int32_t, QString>>();
  FNomsParNumero->insert(numero, libelle);
}

// nullopt tells a number without label from one whose label is an empty string.
std::optional<QString> TOrvaneListe::LibelleSurColonne(int32_t numero) const {
  if (!FNomsParNumero) return std::nullopt;
  const auto it = FNomsParNumero->constFind(numero);
  if (it == FNomsParNumero->cend()) return std::nullopt;
  return *it;
}

// Fits a title cell's rectangle to its super-column. With a number on this title row, the
// rectangle is widened over the neighbours that share the number, which is returned. Without one,
// the answer is 0 and the rectangle may grow up and down over title rows that the column leaves
// free. position counts from 1 among the shown columns.
Cardinal TOrvaneListe::CalculerRectSurColonne(const QString& nom, int32_t position, QRect& rectangle, int32_t ligne,
                                              bool etirerToujours, bool visiblesSeulement) const {
  int32_t largeurFixes = 0;
  for (int32_t n = 1; n <= FFixedCols; ++n) largeurFixes += GetLargeurColonne(n);
  const int32_t trait = FListLineWidth;
  if (!FNumerosParNom) return 0;
  const Cardinal numero = GetSurColonne(nom, ligne);
  const auto memeSurColonne = [&](int32_t p) {
    const TAbstractInfoColonne* c = GetColonneAfficheeParPosition(p);
    return c && GetSurColonne(GetNomColonne(c->Numero), ligne) == numero;
  };
  if (numero != 0) {
    int32_t dernier = 0;
    for (int32_t p = position - 1; p >= 1; --p) {
      dernier = GetNumeroColonneAffichee(p);
      if (!memeSurColonne(p)) break;
      // Position p is grid column p - 1. If positions 2, 3 and 4 share a number, starting from 3
      // with columns of 64 and a line of 1 moves the left edge 65 pixels left and, in the loop
      // further down, the right edge 65 right.
      rectangle.setLeft(rectangle.left() - (GetColWidths(p - 1) + trait));
    }
    if (FFixedCols > 0 && dernier >= FFixedCols && rectangle.left() < largeurFixes)
      rectangle.setLeft(FFixedCols * trait + largeurFixes);
    const int32_t derniere = visiblesSeulement ? NombreColonnesVisibles() : FColCount;
    for (int32_t p = position + 1; p <= derniere && memeSurColonne(p); ++p)
      rectangle.setRight(rectangle.right() + GetColWidths(p - 1) + trait);
    return numero;
  }
  const int32_t creation = (FVelmoOptions & AvecCreation) ? 1 : 0;
  // The last title row, leaving out the creation row that closes the fixed rows: with 3 fixed rows
  // and creation on, 3 - 1 - 1 = 1, so rows 0 and 1 carry titles.
  const int32_t derniereTitre = FFixedRows - 1 - creation;
  int32_t derniereUtilisee = -1;
  for (int32_t r = 0; r <= derniereTitre; ++r)
    if (GetSurColonne(nom, r) != 0) derniereUtilisee = r;
  // No stretching when a super-column occupies this row or one below it, nor, unless
  // etirerToujours is set, when one occupies a title row at all. A column with none on title rows
  // 0 and 1 gets, from row 1, a cell that also covers row 0.
  if ((!etirerToujours && derniereUtilisee >= 0) || derniereUtilisee >= ligne) return 0;
  for (int32_t r = derniereUtilisee + 1; r < ligne; ++r) rectangle.setTop(rectangle.top() - (GetRowHeights(r) + trait));
  // The rows covered below, by their own heights.
  for (int32_t r = ligne + 1; r <= derniereTitre; ++r)
    rectangle.setBottom(rectangle.bottom() + GetRowHeights(r) + trait);
  return 0;
}

// Counts the scrolling columns that fit; the fixed ones use up width but are not counted. The
// first scrolling column counts even when it is wider than the room left, so the answer is 0 only
// when no column scrolls.
int32_t TOrvaneListe::NombreColonnesVisibles() const {
  int64_t x = 0;
  for (int32_t c = 0; c < FFixedCols; ++c) x += GetColWidths(c) + FListLineWidth;
  int32_t nombre = 0;
  for (int32_t c = FTopLeft.X; c < FColCount; ++c) {
    x += GetColWidths(c) + FListLineWidth;
    if (x > width() && nombre > 0) break;
    ++nombre;
  }
  return nombre;
}

// --- Canvases and bitmap

TCanvas TOrvaneListe::CanvasDessin() {
  // A capture comes first, then a substitute canvas, then the grid's own bitmap. The painting code
  // asks here and therefore draws to the screen or into a capture without knowing which.
  if (FCanvasCapture) return *FCanvasCapture;
  if (FCanvasSubstitut) return *FCanvasSubstitut;
  // Before the test below, since a change of size drops FCanvasBitmap; tested the other way round,
  // the canvas could point to the old picture.
  AjusterBitmap();
  if (!FCanvasBitmap) {
    FCanvasBitmap.emplace(&FBitmap);
    FCanvasBitmap->SetFont(PoliceCanvas());
  }
  return *FCanvasBitmap;
}

QFont TOrvaneListe::PoliceCanvas() const {
  QFont police = font();
  police.setBold(false);
  police.setItalic(false);
  police.setUnderline(false);
  police.setStrikeOut(false);
  return police;
}

// During a capture the resolution noted at its start is used, so the cells of one capture are
// measured alike.
int32_t TOrvaneListe::Resolution() const { return FResolutionCapture > 0 ? FResolutionCapture : CurrentPPI(this); }

int32_t TOrvaneListe::LargeurZero() const { return TailleTexte(PoliceCanvas(), u"0"_qs, Resolution()).width(); }

// Sizes the bitmap in device pixels, rounded up: 101 units at a ratio of 1.5 make 152 pixels.
// Without largeur a bitmap that is wider than needed is kept, which saves a new one when the
// window narrows; with largeur the width must match exactly. A new bitmap is filled with the
// background, its old content gone.
void TOrvaneListe::AjusterBitmap(int32_t largeur) {
  const qreal ratio = devicePixelRatioF();
  const int32_t client = std::max(1, static_cast<int32_t>(std::ceil(width() * ratio)));
  const int32_t voulue = std::max(client, static_cast<int32_t>(std::ceil(largeur * ratio)));
  const int32_t hauteur = std::max(1, static_cast<int32_t>(std::ceil(height() * ratio)));
  if (FBitmap.height() == hauteur && FBitmap.devicePixelRatio() == ratio &&
      (largeur > 0 ? FBitmap.width() == voulue : FBitmap.width() >= client))
    return;
  const QSize taille(voulue, hauteur);
  // The bitmap's painter ends before its picture changes.
  FCanvasBitmap.reset();
  FBitmap = QImage(taille, QImage::Format_ARGB32_Premultiplied);
  FBitmap.setDevicePixelRatio(ratio);
  FBitmap.fill(CouleurQt(FCouleurFond));
}

void TOrvaneListe::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  AjusterBitmap();
}

// --- Display table

void TOrvaneListe::SetInterfaceur(IInterfaceurListe* interfaceur) {
  // Held for the call: detaching below may drop the last other reference.
  const IPtr<IInterfaceurListe> garde(interfaceur);
  if (FInterfaceur) LibererInterfaceur();
  FInterfaceur = garde;
  if (!FInterfaceur) return;
  FInterfaceur->SetSurModification(
      [this](std::span<const Cardinal> numeros, TypeGenreModificationXi genre) { SurModificationTable(numeros, genre); });
  FInterfaceur->SetSurDestruction([this](TCustomXi*) { SurLiberationTable(); });
  FInterfaceur->SetDrawControlManager(static_cast<IDrawControlManager*>(this));
  if (FPanneau) FPanneau->RafraichirLibellesTri();
}

void TOrvaneListe::LibererInterfaceur() {
  if (!FInterfaceur) return;
  FInterfaceur->SetDrawControlManager(nullptr);
  FInterfaceur->SetSurModification({});
  FInterfaceur->SetSurDestruction({});
  FInterfaceur = nullptr;
}

void TOrvaneListe::SurLiberationTable() {
  // Saved before the table is let go, because SauverColonnes asks it for the sort directions.
  if (FUtilitaireAffichageColonne) SauverDansUtilitaire();
  LibererInterfaceur();
}

void TOrvaneListe::SurModificationTable(std::span<const Cardinal>, TypeGenreModificationXi genre) {
  // Cell descriptions read earlier may no longer match the table, whatever the kind of change and
  // whether or not a panel is there.
  InvaliderInfosCellules();
  if (!FPanneau || !FPanneau->BarreRechercheAffichee()) return;
  // A changed article leaves the search open and lets it be run again when there is a text. Other
  // kinds of change, which can shift the lines, close the search.
  if (genre == gmxModification) {
    if (!FPanneau->TexteRecherche().isEmpty()) FPanneau->ActiverRechercherEncore();
  } else {
    FPanneau->FermerRecherche();
  }
}

// --- Relays

void TOrvaneListe::DropInfos(TDragControlOrvane* drag, TDropTargetInfo cible) {
  if (FPanneau) FPanneau->DropInfos(drag, cible, FCelluleDrag, FDragDestination);
}

bool TOrvaneListe::SelectCell(int32_t col, int32_t row) { return FPanneau ? FPanneau->SelectCell(col, row) : true; }

void TOrvaneListe::TopLeftChanged() {
  if (FPanneau) FPanneau->TopLeftChanged();
}

void TOrvaneListe::RowCountChanging() {
  if (FPanneau) FPanneau->RowCountChanging();
}

void TOrvaneListe::RowCountChanged() {
  if (FPanneau) FPanneau->RowCountChanged();
}

void TOrvaneListe::PreTopLeftChanged(const TListCoord& ancien, const TListCoord& nouveau) {
  if (FPanneau) FPanneau->PreTopLeftChanged(ancien, nouveau);
}

bool TOrvaneListe::AvecEdition() { return (FVelmoOptions & (AvecCreation | AvecModification)) != 0; }

bool TOrvaneListe::Creation() { return FPanneau ? FPanneau->SurCreation() : false; }

void TOrvaneListe::Modification() {
  {
    // The flag covers the panel's call alone and is down again when the repaint is asked for.
    const TDrapeauPendant notification(FNotificationEnCours);
    if (FPanneau) FPanneau->SurModification();
  }
  update();
}

void TOrvaneListe::Suppression() {
  {
    const TDrapeauPendant notification(FNotificationEnCours);
    if (FPanneau) FPanneau->SurSuppression();
  }
  update();
}

void TOrvaneListe::RowHeightsChanged() {
  if (FPanneau) FPanneau->RowHeightsChanged();
}

bool TOrvaneListe::RequeteCreation(const TListCoord& cellule) {
  // The creation row is the last fixed row, FFixedRows - 1, directly above the data. With no panel
  // the option alone decides; with one, creation is refused while the search bar is shown, then
  // the panel is asked.
  if (!(FVelmoOptions & AvecCreation) || cellule.Y != FFixedRows - 1) return false;
  if (!FPanneau) return true;
  if (FPanneau->BarreRechercheAffichee()) return false;
  return FPanneau->SurRequeteCreation(cellule);
}

bool TOrvaneListe::RequeteModification(const TListCoord& cellule) {
  if (!(FVelmoOptions & AvecModification)) return false;
  return FPanneau ? FPanneau->SurRequeteModification(cellule) : true;
}

bool TOrvaneListe::RequeteSuppression(const TListCoord& cellule) {
  if (!(FVelmoOptions & AvecSuppression)) return false;
  // The data rows run from FFixedRows to FRowCount - 1. The panel is asked last, so it does not
  // receive a cell outside them.
  if (cellule.Y < FFixedRows || cellule.Y >= FRowCount) return false;
  if (cellule.X < FFixedCols && !(FVelmoOptions & AvecSelectionFixedCol)) return false;
  return FPanneau ? FPanneau->SurRequeteSuppression(cellule) : true;
}

bool TOrvaneListe::RequeteDeplacement(const TListCoord& cellule) {
  if (!(FVelmoOptions & AvecDragDrop) || cellule.Y < FFixedRows || cellule.X < FFixedCols) return false;
  return FPanneau ? FPanneau->SurRequeteDeplacement(cellule) : true;
}

// Answers 0 for a refusal, 1 for an acceptance and -1 when the grid's own rules do not settle it.
// The tests run from the cheapest on, and hidden rows are refused. connu lets a caller that
// already has the article number save the search in the index.
int32_t TOrvaneListe::Selectabilite(const TListCoord& cellule, bool testColonneFixe, std::optional<Cardinal> connu) {
  if (FVelmoOptions & SansSelection) return 0;
  if (cellule.Y < FFixedRows || cellule.Y >= FRowCount) return 0;
  if (GetRowHeights(cellule.Y) == 0) return 0;
  if (testColonneFixe && cellule.X < FFixedCols && !(FVelmoOptions & AvecSelectionFixedCol)) return 0;
  if (FInterfaceur) {
    const Cardinal numero = connu ? *connu : NumeroArticleDeLigne(LigneDeRow(cellule.Y));
    TypeInfoCumul infos;
    // A grouped line decides by its own ocSelectionnable flag; the panel is not asked about it,
    // since RequeteSelection asks only on -1.
    if (numero != 0 && FInterfaceur->GetInfosCumul(numero, infos)) return (infos.OptionsCumul & ocSelectionnable) != 0 ? 1 : 0;
  }
  return -1;
}

bool TOrvaneListe::EstSelectionnable(const TListCoord& cellule, bool testColonneFixe) {
  // An undecided cell counts as selectable here, without a question to the panel. RequeteSelection
  // is the one that asks it.
  return Selectabilite(cellule, testColonneFixe) != 0;
}

bool TOrvaneListe::RequeteSelection(const TListCoord& cellule, bool testColonneFixe, std::optional<Cardinal> numero) {
  const int32_t selectabilite = Selectabilite(cellule, testColonneFixe, numero);
  if (selectabilite >= 0) return selectabilite == 1;
  return FPanneau ? FPanneau->SurRequeteSelection(cellule) : true;
}

void TOrvaneListe::DragInfos(TDragControlOrvane* drag, TDragState etat) {
  if (FPanneau) FPanneau->DragInfos(drag, etat, FCelluleDrag, FDragDestination);
}

void TOrvaneListe::SupprimerSelection() {
  if (FNumerosSelectionnes.IsEmpty()) return;
  // Permission is asked once, for the first selected line in the first scrolling column, and then
  // stands for the whole selection.
  const TListCoord cellule{FFixedCols, RowDeLigne(static_cast<int32_t>(FNumerosSelectionnes.GetValue(0)))};
  if (RequeteSuppression(cellule)) Suppression();
}

// --- Column layout

void TOrvaneListe::SauverColonnes(IPersistanceColonnes* persistance, int32_t drapeaux) {
  if (!persistance) return;
  persistance->DefinirLargeurReference(LargeurZero());
  const TypeSensTris sens = FInterfaceur ? FInterfaceur->GetSensTris() : TypeSensTris{1, 1};
  const auto& colonnes = FColonnesOrdonnees.Items();
  for (size_t p = 0; p < colonnes.size(); ++p) {
    TAbstractInfoColonne* c = colonnes[p];
    // Widths are written only when the user may size the columns.
    if ((drapeaux & dpcLargeurs) && (FOptions & goColSizing)) persistance->EcrireLargeur(c->Nom, c->Largeur, c->LargeurMM);
    // With a display service the ranks have been written by SauverDansUtilitaire, which merges in
    // names this list does not hold. Writing the plain positions here would replace that merged
    // order.
    if ((drapeaux & dpcRangs) && !FUtilitaireAffichageColonne)
      persistance->EcrireRang(c->Nom, static_cast<int32_t>(p) + 1);
    if (drapeaux & dpcVisibilite) persistance->EcrireVisibilite(c->Nom, ColonneAffichee(c->Nom));
    if (drapeaux & dpcAutorisee) persistance->EcrireAutorisee(c->Nom, c->Autorisee);
    if (drapeaux & dpcEditable) persistance->EcrireEditable(c->Nom, c->GetEditable());
    if (drapeaux & dpcTris) {
      const int32_t critere = FPanneau ? FPanneau->CritereTri(c->Nom) : -1;
      const bool trie = critere >= 1;
      // The table gives directions for the first two criteria. With directions {1, -1}, the column
      // of criterion 2 is written as -1, and one of criterion 3, like an unsorted one, as 1.
      const int8_t direction = (trie && critere <= 2 && sens[static_cast<size_t>(critere - 1)] == -1) ? -1 : 1;
      persistance->EcrireTri(c->Nom, trie, trie ? critere : -1, FInterfaceur != nullptr, direction);
    }
  }
  if (drapeaux & dpcValeurLibre) persistance->EcrireValeurLibre(FPanneau ? FPanneau->ValeurLibre() : 0);
  if (drapeaux & dpcNiveaux) persistance->EcrireNiveaux(FNombreNiveaux, FPanneau ? FPanneau->NiveauCourant() : 0);
}

// Saves through the display service, which the callers have checked to be there. The service may
// know columns that this list does not hold; they are merged into the order so that they keep a
// place near their neighbours.
void TOrvaneListe::SauverDansUtilitaire() {
  IPtr<IPersistanceColonnes> persistance;
  if (!FUtilitaireAffichageColonne->GetPersistance(persistance) || !persistance) return;
  QStringList noms;
  for (const TAbstractInfoColonne* c : FColonnesOrdonnees.Items()) noms.append(c->Nom);
  QStringList nomsService;
  FUtilitaireAffichageColonne->GetNomsColonnes(nomsService);
  qsizetype curseur = -1;
  for (const QString& nom : nomsService) {
    const qsizetype i = noms.indexOf(nom);
    if (i < 0) {
      // An unknown name goes just after the last name met. With A, C in the list and A, B, C in
      // the service, A sets the cursor to 0, B is inserted at 1, and C, now at 2, moves the cursor
      // there: A, B, C.
      noms.insert(++curseur, nom);
    } else if (i > curseur) {
      // The cursor only moves forward. A name the user placed before it stays where it is and does
      // not draw the following insertions back.
      curseur = i;
    }
  }
  for (qsizetype i = 0; i < noms.size(); ++i) persistance->EcrireRang(noms[i], static_cast<int32_t>(i) + 1);
  SauverColonnes(persistance.get(), dpcRangs | dpcLargeurs | dpcVisibilite | dpcTris | dpcValeurLibre | dpcNiveaux);
}

// Applies a choice of columns given as pairs of name and visibility, in the wanted order. Columns
// not in the list yet are created on the way when a service and an instantiator are there. The
// vector belongs to the caller and may come back changed, see below.
void TOrvaneListe::AppliquerChoixColonnes(std::vector<std::pair<QString, bool>>& colonnes) {
  if (FFixedCols > 0) {
    // At least as many columns stay shown as are fixed: with 2 fixed and 1 chosen, the first
    // hidden one in the vector is turned on. Otherwise the fixed columns would have to shrink.
    auto affichees = static_cast<int32_t>(std::count_if(colonnes.begin(), colonnes.end(), [](const auto& c) { return c.second; }));
    for (auto& c : colonnes) {
      if (affichees >= FFixedCols) break;
      if (!c.second) {
        c.second = true;
        ++affichees;
      }
    }
  }
  bool change = false;
  {
    // The panel's layout waits until the whole choice is applied. The lock ends with the block,
    // before the change is announced further down.
    const TVerrouDisposition verrou(FPanneau);
    for (size_t p = 0; p < colonnes.size(); ++p) {
      const QString& nom = colonnes[p].first;
      const bool visible = colonnes[p].second;
      const auto rangVoulu = static_cast<int32_t>(p) + 1;
      // Compared before SetColonneVisible, after which the difference would no longer show. A
      // change of order alone does not count as a change here.
      if (!change && ColonneAffichee(nom) != visible) change = true;
      SetColonneVisible(nom, visible);
      const int32_t rang = GetRangColonne(nom);
      if (rang != -1) {
        if (rang != rangVoulu) {
          DeplacerColonne(nom, rangVoulu);
          if (FPanneau) FPanneau->ColumnMoved(rang - 1, rangVoulu - 1);
        }
        continue;
      }
      TAbstractInfoColonne* c = nullptr;
      if (FInstanciateurInfoColonne && FUtilitaireAffichageColonne)
        c = FInstanciateurInfoColonne->CreerInfoColonne(nom, FUtilitaireAffichageColonne.get(), this);
      if (!c) {
        qInfo().noquote() << u"Colonne « %1 » inconnue de la liste : laissée hors du choix"_qs.arg(nom);
        continue;
      }
      c->SetEditable(c->GetEditable() && FUtilitaireAffichageColonne->EstEditable(nom));
      c->LargeurMM = FUtilitaireAffichageColonne->LargeurMM(nom);
      // Number 0 marks a column that the instantiator has not added to the grid itself; one that
      // has a number must not be added a second time.
      if (c->Numero == 0) AjouterColonne(c);
      // AjouterColonne shows a new column in any case, so the wanted visibility is applied after
      // it.
      SetColonneVisibleParNumero(c->Numero, visible);
      DeplacerColonne(nom, rangVoulu);
    }
  }
  if (!change || !FInterfaceur) return;
  if (const TSurChangementColonnes surChangement = FInterfaceur->GetSurChangementColonnes())
    surChangement(NomsColonnesAffichees());
}

// --- Title painters

void TOrvaneListe::DessinerTitreTexte(const QRect& rectangle, const QString& titreLong, const QString& titreCourt) {
  DrawTitle(rectangle, titreLong, titreCourt);
}

void TOrvaneListe::DessinerTitreImage(const QRect& rectangle, const QImage& image, TPicTextPosition position,
                                      const QString& titreLong, const QString& titreCourt) {
  const TGraphic graphique(image);
  DrawPicTitle(rectangle, &graphique, position, titreLong, titreCourt);
}

void TOrvaneListe::DessinerTitreGlyphe(const QRect& rectangle, const TypeInfoChar& glyphe, TPicTextPosition position,
                                       const QString& titreLong, const QString& titreCourt) {
  DrawOrvaFontTitle(rectangle, glyphe, position, titreLong, titreCourt);
}

namespace {
// A rectangle from its left, top and exclusive right and bottom; empty when reversed.
QRect RectBornes(int64_t gauche, int64_t haut, int64_t droite, int64_t bas) {
  // Works on 64-bit bounds so that the test sees the real values before they are narrowed. QRect
  // keeps the last pixel included: bounds 0, 0, 64, 18 give right 63 and bottom 17, thus a width
  // of 64 and a height of 18.
  if (droite <= gauche || bas <= haut) return {};
  return {QPoint(static_cast<int32_t>(gauche), static_cast<int32_t>(haut)),
          QPoint(static_cast<int32_t>(droite - 1), static_cast<int32_t>(bas - 1))};
}
}  // namespace

// The height a row takes with its line: 18 plus a line of 1 gives 19. A hidden row takes 0, its
// line included, and HauteurLignes keeps the same rule for a range.
int32_t TOrvaneListe::PasLigne(int32_t row, const TypeInfosDessinGrille& infos) const {
  const int32_t hauteur = GetRowHeights(row);
  return hauteur > 0 ? hauteur + infos.LargeurTraitV : 0;
}

// Covers the rows from debut up to, but not including, fin. The heights come as a difference of
// two positions and the lines from the number of shown rows between: heights 18, 0, 18 with a line
// of 1 give 36 + 2 = 38. No walk over the rows is needed, however long the list.
int64_t TOrvaneListe::HauteurLignes(int32_t debut, int32_t fin, const TypeInfosDessinGrille& infos) const {
  if (fin <= debut) return 0;
  const int64_t hauteurs = PositionRow(fin) - PositionRow(debut);
  const int64_t traits = static_cast<int64_t>(FHauteurs.NombreVisibles(fin, FDefaultRowHeight)) -
                         FHauteurs.NombreVisibles(debut, FDefaultRowHeight);
  return hauteurs + traits * infos.LargeurTraitV;
}

void TOrvaneListe::CalculerInfosDessin(TypeInfosDessinGrille& infos) {
  CalculerInfosDessinXY(infos, width(), height());
}

void TOrvaneListe::CalculerInfosDessinXY(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) {
  RemplirInfosDessin(infos, largeur, hauteur, true);
}

// The part of RemplirInfosDessin that a hit test needs: client size, line widths and the edge of
// the fixed cells. The last visible row and column stay at zero, so this is enough for
// CelluleSousPoint but not for BoxRect or RendreVisible.
void TOrvaneListe::RemplirLimites(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const {
  infos = {};
  infos.LargeurTraitH = (FOptions & (goFixedVertLine | goVertLine)) ? FListLineWidth : 0;
  infos.LargeurTraitV = (FOptions & (goFixedHorzLine | goHorzLine)) ? FListLineWidth : 0;
  infos.LargeurClient = largeur;
  infos.HauteurClient = hauteur;
  for (int32_t col = 0; col < FFixedCols; ++col) infos.LimiteFixeH += PasColonne(col, infos);
  infos.LimiteFixeV = static_cast<int32_t>(HauteurLignes(0, FFixedRows, infos));
  infos.LimiteFixeVCopie = infos.LimiteFixeV;
  infos.EtendueH = largeur + infos.LargeurTraitH;
}

// Walks the columns and rows from the corner until the client is full, and notes the last whole
// ones, the last visible column and where the grid ends. With placerColonnes the columns also
// receive their rectangles, which ColonneSousX reads later; callers that only measure pass false
// and leave the rectangles of the last full calculation in place.
void TOrvaneListe::RemplirInfosDessin(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur,
                                      bool placerColonnes) const {
  infos = {};
  // The line's room is kept as soon as lines are on for either the fixed or the scrolling cells,
  // so the two parts share the same steps and stay aligned.
  infos.LargeurTraitH = (FOptions & (goFixedVertLine | goVertLine)) ? FListLineWidth : 0;
  infos.LargeurTraitV = (FOptions & (goFixedHorzLine | goHorzLine)) ? FListLineWidth : 0;
  infos.LargeurClient = largeur;
  infos.HauteurClient = hauteur;
  const auto placer = [&](int32_t col, int32_t x) {
    if (!placerColonnes) return;
    if (TAbstractInfoColonne* c = GetColonneAffichee(col))
      c->SetDisplayRect(RectBornes(x, 0, static_cast<int64_t>(x) + GetColWidths(col), hauteur));
  };
  int32_t x = 0;
  int32_t fixesVisibles = 0;
  for (int32_t col = 0; col < FFixedCols; ++col) {
    placer(col, x);
    if (x < largeur) ++fixesVisibles;
    x += PasColonne(col, infos);
  }
  infos.LimiteFixeH = x;
  infos.DerniereColonneVisible = fixesVisibles;
  int32_t y = 0;
  for (int32_t row = 0; row < FFixedRows; ++row) y += PasLigne(row, infos);
  infos.LimiteFixeV = y;
  infos.LimiteFixeVCopie = y;
  infos.EtendueH = largeur + infos.LargeurTraitH;

  // Scrolling columns: one cut at the right edge counts only when more than a line of it shows.
  infos.DerniereColonneEntiere = FTopLeft.X;
  infos.LimiteEntiereH = x;
  infos.LimiteGrilleH = x;
  for (int32_t col = FTopLeft.X; col < FColCount; ++col) {
    placer(col, x);
    const int32_t fin = x + PasColonne(col, infos);
    if (fin > infos.EtendueH) {
      if (largeur - x > infos.LargeurTraitV) infos.DerniereColonneVisible = col;
      infos.LimiteGrilleH = largeur;
      break;
    }
    x = fin;
    infos.DerniereColonneEntiere = col;
    infos.DerniereColonneVisible = col;
    infos.LimiteEntiereH = x;
    infos.LimiteGrilleH = x;
  }

  // Scrolling rows, hidden runs skipped through the prefix sums.
  infos.DerniereLigneEntiere = FTopLeft.Y;
  infos.LimiteEntiereV = y;
  infos.LimiteGrilleV = y;
  // A row still counts as whole when just its bottom line falls outside the client.
  const int64_t limite = static_cast<int64_t>(hauteur) + infos.LargeurTraitV;
  int64_t yLigne = y;
  for (int32_t row = LigneVisibleDepuis(FTopLeft.Y); row < FRowCount; row = LigneVisibleDepuis(row + 1)) {
    yLigne += PasLigne(row, infos);
    if (yLigne > limite) {
      infos.LimiteGrilleV = hauteur;
      break;
    }
    infos.DerniereLigneEntiere = row;
    infos.LimiteEntiereV = static_cast<int32_t>(yLigne);
    infos.LimiteGrilleV = static_cast<int32_t>(yLigne);
  }
}

// Finds the cell in two separate searches, one per axis. A point that misses on either axis, such
// as one below the last row or right of the last column, gives {-1, -1} and not half a cell.
TListCoord TOrvaneListe::CelluleSousPoint(int32_t x, int32_t y, const TypeInfosDessinGrille& infos) const {
  constexpr TListCoord kAucune{-1, -1};
  if (x < 0 || x > infos.LargeurClient || y < 0 || y > infos.HauteurClient) return kAucune;
  TListCoord cellule = kAucune;
  {
    // The point is first assigned to the fixed or the scrolling part, which start from different
    // columns: 0 for the former, FTopLeft.X for the latter.
    const bool fixe = x < infos.LimiteFixeH;
    int32_t debut = fixe ? 0 : infos.LimiteFixeH;
    const int32_t fin = fixe ? FFixedCols : FColCount;
    for (int32_t col = fixe ? 0 : FTopLeft.X; col < fin; ++col) {
      debut += PasColonne(col, infos);
      if (debut > x) {
        cellule.X = col;
        break;
      }
    }
  }
  if (y < infos.LimiteFixeV) {
    int64_t debut = 0;
    for (int32_t row = LigneVisibleDepuis(0); row < FFixedRows; row = LigneVisibleDepuis(row + 1)) {
      debut += PasLigne(row, infos);
      if (debut > y) {
        cellule.Y = row;
        break;
      }
    }
  } else {
    // The first row whose bottom (lines included) passes y: hidden rows add
    // nothing, so it is a shown one; one descent of the prefix tree.
    const int64_t decalage = static_cast<int64_t>(y) - infos.LimiteFixeV;
    const int32_t row =
        FHauteurs.LigneA(HauteurLignes(0, FTopLeft.Y, infos) + decalage, FDefaultRowHeight, infos.LargeurTraitV);
    if (row < FRowCount) cellule.Y = row;
  }
  if (cellule.X < 0 || cellule.Y < 0) return kAucune;
  return cellule;
}

TListCoord TOrvaneListe::MouseCoord(int32_t x, int32_t y) const {
  TypeInfosDessinGrille infos;
  RemplirLimites(infos, width(), height());
  return CelluleSousPoint(x, y, infos);
}

// The rectangle, in client coordinates, of a range of cells given by its first and last column and
// row. An empty rectangle means a reversed range or one that is not on screen. Parts scrolled out
// to the left or above are cut off first, then the two corners are placed separately.
QRect TOrvaneListe::BoxRect(int32_t gauche, int32_t haut, int32_t droite, int32_t bas, bool visibleSeulement) const {
  if (gauche > droite || haut > bas) return {};
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  if (visibleSeulement && (gauche > infos.DerniereColonneVisible + 1 || haut > infos.DerniereLigneEntiere + 1))
    return {};
  // A range starting in the scrolled-out part starts at the top-left cell.
  if (gauche >= FFixedCols && gauche < FTopLeft.X) {
    if (droite < FTopLeft.X) return {};
    gauche = FTopLeft.X;
  }
  if (haut >= FFixedRows && haut < FTopLeft.Y) {
    if (bas < FTopLeft.Y) return {};
    haut = FTopLeft.Y;
  }
  if (visibleSeulement) {
    // The + 1 lets in the column or row cut by the edge of the client; the min with the count
    // keeps the range inside the grid.
    droite = std::min({droite, infos.DerniereColonneVisible + 1, FColCount - 1});
    bas = std::min({bas, infos.DerniereLigneEntiere + 1, FRowCount - 1});
    if (gauche > droite || haut > bas) return {};
  }
  // The left of a column, the top of a row; 0 when scrolled out, -1 beyond
  // the client when visibleSeulement.
  const auto xColonne = [&](int32_t col) -> int64_t {
    int64_t pos = 0;
    int32_t depuis = 0;
    // A column past the end is placed at the right edge of the client, which lets a caller ask for
    // a range one longer than the grid.
    if (col >= FColCount) return infos.EtendueH;
    if (col >= FFixedCols) {
      if (col < FTopLeft.X) return 0;
      pos = infos.LimiteFixeH;
      depuis = FTopLeft.X;
    }
    for (int32_t c = depuis; c < col; ++c) {
      pos += PasColonne(c, infos);
      if (visibleSeulement && pos > infos.EtendueH) return -1;
    }
    return pos;
  };
  const int64_t etendueV = static_cast<int64_t>(infos.HauteurClient) + infos.LargeurTraitV;
  const auto yLigne = [&](int32_t row) -> int64_t {
    if (row >= FRowCount) return etendueV;
    int64_t pos = 0;
    if (row < FFixedRows) {
      pos = HauteurLignes(0, row, infos);
    } else {
      if (row < FTopLeft.Y) return 0;
      // The position is measured from the top row, not from the start of the list, so the result
      // stays small even far down a long list.
      pos = infos.LimiteFixeV + HauteurLignes(FTopLeft.Y, row, infos);
    }
    return visibleSeulement && pos > etendueV ? -1 : pos;
  };
  const int64_t x1 = xColonne(gauche);
  const int64_t y1 = yLigne(haut);
  // A first cell beyond the client means that nothing of the range shows.
  if (x1 < 0 || y1 < 0) return {};
  // A last cell beyond the client ends the range at the grid's edge.
  const int64_t xDroite = xColonne(droite);
  // A position of 0 is that of column 0 or of a last column scrolled out; the width added is then
  // that of the range's first column.
  int64_t x2 = xDroite < 0 ? infos.LimiteGrilleH : xDroite + GetColWidths(xDroite == 0 ? gauche : droite);
  const int64_t yBas = yLigne(bas);
  int64_t y2 = yBas < 0 ? infos.LimiteGrilleV : yBas + GetRowHeights(yBas == 0 ? haut : bas);
  if (visibleSeulement) {
    x2 = std::min<int64_t>(x2, infos.LimiteGrilleH);
    y2 = std::min<int64_t>(y2, infos.LimiteGrilleV);
  }
  return RectBornes(x1, y1, x2, y2);
}

QRect TOrvaneListe::CellRectEcran(int32_t col, int32_t row, bool visibleSeulement) const {
  const QRect rectangle = CellRect(col, row, visibleSeulement);
  return rectangle.isNull() ? rectangle : rectangle.translated(mapToGlobal(QPoint(0, 0)));
}

// The furthest corner, going back from a cell, that still shows this cell whole. With a client of
// 100, fixed rows up to 19, a line of 1 and rows of 19 with their line, place is 82: row 10 takes
// 19, rows 9, 8 and 7 bring it to 76, and row 6 would make 95, so the top row is 7.
TListCoord TOrvaneListe::CalcMaxTopLeft(const TListCoord& cellule, const TypeInfosDessinGrille& infos) const {
  TListCoord resultat = cellule;
  if (cellule.X >= FFixedCols && cellule.X < FColCount) {
    const int64_t place = static_cast<int64_t>(infos.LargeurClient) - infos.LargeurTraitH - infos.LimiteFixeH;
    int64_t largeur = PasColonne(cellule.X, infos);
    while (resultat.X > FFixedCols && largeur + PasColonne(resultat.X - 1, infos) <= place) {
      --resultat.X;
      largeur += PasColonne(resultat.X, infos);
    }
  }
  if (cellule.Y >= FFixedRows && cellule.Y < FRowCount) {
    const int64_t place = static_cast<int64_t>(infos.HauteurClient) + infos.LargeurTraitV - infos.LimiteFixeV;
    int64_t hauteur = PasLigne(cellule.Y, infos);
    // Hidden rows are stepped over and add nothing. An axis on which the cell is fixed or out of
    // range keeps the cell's own coordinate.
    for (int32_t precedente = FHauteurs.VisibleAvant(cellule.Y, FDefaultRowHeight);
         precedente >= FFixedRows && hauteur + PasLigne(precedente, infos) <= place;
         precedente = FHauteurs.VisibleAvant(precedente, FDefaultRowHeight)) {
      resultat.Y = precedente;
      hauteur += PasLigne(precedente, infos);
    }
  }
  return resultat;
}

TListCoord TOrvaneListe::TaillePage(const TypeInfosDessinGrille& infos) const {
  // With columns 1 to 4 whole and column 1 at the left, a page is 3 columns, so the last one
  // remains in view after the move; rows 1 to 4 make a page of 4. Both are at least 1, since the
  // last whole row starts out as the top row.
  return {std::max(infos.DerniereColonneEntiere - FTopLeft.X, 1), infos.DerniereLigneEntiere - FTopLeft.Y + 1};
}

void TOrvaneListe::BornerCoordonnee(TListCoord& cellule, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  // The inner max covers an empty range, where the coordinate ends on the minimum.
  cellule.X = std::clamp(cellule.X, minX, std::max(minX, maxX));
  cellule.Y = std::clamp(cellule.Y, minY, std::max(minY, maxY));
}

// Scrolls as little as needed to show a cell whole, with the two axes treated apart. A cell in the
// fixed part is always on screen, so its coordinate is replaced by that of the first scrolling
// cell.
void TOrvaneListe::RendreVisible(TListCoord cellule) {
  cellule.X = std::max(cellule.X, FFixedCols);
  cellule.Y = std::max(cellule.Y, FFixedRows);
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const bool colonneEntiere = cellule.X >= FTopLeft.X && cellule.X <= infos.DerniereColonneEntiere;
  const bool ligneEntiere = cellule.Y >= FTopLeft.Y && cellule.Y <= infos.DerniereLigneEntiere;
  if (colonneEntiere && ligneEntiere) return;
  update();
  const TListCoord maximal = CalcMaxTopLeft(cellule, infos);
  TListCoord coin = FTopLeft;
  // A cell to the left of the view comes to the left edge; one to the right comes to the right
  // edge, which CalcMaxTopLeft works out. An axis already in view keeps its corner.
  if (cellule.X < FTopLeft.X) coin.X = cellule.X;
  else if (cellule.X > infos.DerniereColonneEntiere) coin.X = maximal.X;
  if (cellule.Y < FTopLeft.Y) coin.Y = cellule.Y;
  else if (cellule.Y > infos.DerniereLigneEntiere) coin.Y = maximal.Y;
  MoveTopLeft(coin.X, coin.Y);
}

void TOrvaneListe::MoveCurrent(int32_t col, int32_t row, bool deplacerAncre) {
  if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount) return;
  // The panel may refuse; the current cell and the anchor then stay where they are.
  if (!SelectCell(col, row)) return;
  FCurrent = {col, row};
  // The anchor stays behind only when the caller asks for it and range selection is on; otherwise
  // it follows the current cell.
  if (deplacerAncre || !(FOptions & goRangeSelect)) {
    FAnchor = FCurrent;
    // Without cell selection a selection spans whole rows.
    if (!(FOptions & goCellSelect)) FAnchor.X = FColCount - 1;
  }
}

void TOrvaneListe::DeplacerCourantEtCliquer(int32_t col, int32_t row, bool deplacerAncre) {
  MoveCurrent(col, row, deplacerAncre);
  Click();
}

// Changes the corner and tells the panel twice: PreTopLeftChanged with the old and new cells, then
// TopLeftChanged. The indices are not checked here, so the callers bring them within the grid.
void TOrvaneListe::MoveTopLeft(int32_t gauche, int32_t haut) {
  const TListCoord ancien = FTopLeft;
  if (ancien == TListCoord{gauche, haut}) return;
  FTopLeft = {gauche, haut};
  PreTopLeftChanged(ancien, FTopLeft);
  update();
  TopLeftChanged();
}

TAbstractInfoColonne* TOrvaneListe::ColonneSousX(int32_t x) const {
  for (int32_t i = 0; i < FColonnesVisibles.Count(); ++i) {
    TAbstractInfoColonne* c = FColonnesVisibles[i];
    const QRect& r = c->DisplayRect();
    // These rectangles date from the last calculation that placed the columns,
    // CalculerInfosDessin. The + 1 gives the line to the right of a column to that column.
    if (!r.isNull() && x >= r.left() && x <= r.right() + 1) return c;
  }
  return nullptr;
}

int32_t TOrvaneListe::LimiteDroiteVisible(const TypeInfosDessinGrille& infos) const {
  int32_t x = infos.LimiteFixeH;
  const int32_t derniere = std::min(infos.DerniereColonneEntiere + 1, FColCount - 1);
  for (int32_t col = FTopLeft.X; col <= derniere; ++col) x += PasColonne(col, infos);
  return x;
}

// The bottom of the title rows, without the creation row: a title and a creation row of 18 with a
// line of 1 put the fixed edge at 38; less 1 is 37, less 19 is 18.
int32_t TOrvaneListe::BasTitres(const TypeInfosDessinGrille& infos) const {
  int32_t bas = infos.LimiteFixeV - infos.LargeurTraitV;
  if (RowCreation() >= 0) bas -= GetRowHeights(RowCreation()) + infos.LargeurTraitV;
  return bas;
}

// Finds the border under the pointer that could be dragged. etat is 2 for a column, 1 for a row
// and 0 for none, and BordSousPoint casts it to TypeEtatGrille, so these numbers must match that
// type. numero, position and decalage are written only when a border is found; infos must come in
// already filled.
void TOrvaneListe::EtatDimensionnement(int32_t x, int32_t y, int32_t& etat, int32_t& numero, int32_t& position,
                                       int32_t& decalage, TypeInfosDessinGrille& infos) const {
  etat = 0;
  if (!(FOptions & (goRowSizing | goColSizing))) return;
  infos.HauteurClient = height();
  infos.LargeurClient = width();
  // Column borders are grabbed in the title rows; the creation row and the data are left to other
  // clicks.
  const int32_t basTitres = BasTitres(infos) + infos.LargeurTraitV;
  if ((FOptions & goColSizing) && x > 0 && x < infos.EtendueH && y < basTitres) {
    // A border at b (where its line starts) is grabbed from b - marge to b - marge + max(line, 10).
    const int32_t trait = infos.LargeurTraitH;
    const int32_t marge = trait <= 9 ? (10 - trait) / 2 : 0;
    const bool defilantes = x > infos.LimiteFixeH;
    int32_t debut = defilantes ? infos.LimiteFixeH : 0;
    const int32_t fin = defilantes ? FColCount : std::min(FFixedCols, FTopLeft.X);
    for (int32_t col = defilantes ? FTopLeft.X : 0; col < fin && debut - marge <= x; ++col) {
      const int32_t bord = debut + GetColWidths(col);
      // A column cut by the right edge has its border outside the client, so the edge itself
      // serves as the handle. With a border at 64 and a line of 1, the margin is (10 - 1) / 2 = 4
      // and x from 60 to 70 grabs it.
      const bool coupee = bord + trait > infos.EtendueH;
      const bool saisi = coupee ? x >= infos.EtendueH - marge : x >= bord - marge && x <= bord - marge + std::max(trait, 10);
      if (saisi) {
        // Scrolling columns may be sized unless the panel objects, fixed ones only if the panel
        // agrees.
        bool accepter = col >= FTopLeft.X;
        if (FPanneau) FPanneau->SurAutoriserChangerTailleColonne(col, accepter);
        if (accepter) {
          etat = 2;
          numero = col;
          position = coupee ? infos.LargeurClient : bord;
          decalage = position - x;
          return;
        }
        break;
      }
      if (coupee) break;
      debut = bord + trait;
    }
  }
  if ((FOptions & goRowSizing) && y > infos.LimiteFixeV && x < infos.LimiteFixeH) {
    const int32_t trait = infos.LargeurTraitV;
    // Thin lines get a handle 7 pixels high: with a line of 1 the margin is 3, so a border at 37
    // is grabbed from 34 to 40. From 7 pixels on, the line itself is the handle.
    const int32_t zone = trait <= 6 ? 7 : trait;
    const int32_t marge = trait <= 6 ? (7 - trait) / 2 : 0;
    int64_t haut = infos.LimiteFixeV;
    for (int32_t row = LigneVisibleDepuis(FTopLeft.Y); row < FRowCount && haut <= infos.HauteurClient;
         row = LigneVisibleDepuis(row + 1)) {
      const int64_t bord = haut + GetRowHeights(row);
      if (y >= bord - marge && y < bord - marge + zone) {
        etat = 1;
        numero = row;
        position = static_cast<int32_t>(bord);
        decalage = position - y;
        return;
      }
      // Borders go downwards: once one starts below the pointer, none further down can match.
      if (bord - marge > y) return;
      haut = bord + trait;
    }
  }
}

// Sets both counts as one change. If the second setter or a panel call raises, the old counts and
// both size tables are put back before the exception goes on, so the tables and counts do not
// disagree afterwards.
void TOrvaneListe::ChangeSize(int32_t nouvellesColonnes, int32_t nouvellesLignes, bool garderSelection) {
  if (FPanneau) {
    if (FInterfaceur)
      FPanneau->ActiverRechercherEncore();
    else
      FPanneau->FermerRecherche();
  }
  const int32_t anciennesColonnes = FColCount;
  const int32_t anciennesLignes = FRowCount;
  try {
    SetColCount(nouvellesColonnes);
    SetRowCount(nouvellesLignes);
  } catch (...) {
    FColCount = anciennesColonnes;
    FRowCount = anciennesLignes;
    FFixedCols = std::min(FFixedCols, std::max(FColCount - 1, 0));
    FFixedRows = std::min(FFixedRows, FRowCount);
    if (!FLargeurs.empty()) AjusterDimensions(FLargeurs, FColCount, FDefaultColWidth);
    FHauteurs.Redimensionner(FRowCount, FDefaultRowHeight);
    update();
    throw;
  }
  if (garderSelection) {
    // Reading the articles and giving them back passes the selection through the checks again with
    // the new counts; without a selected article the call changes nothing.
    const std::vector<Cardinal> numeros = GetArticlesSelectionnes();
    SetArticlesSelectionnes(numeros);
  }
  update();
}

void TOrvaneListe::ColonneVisibleApresChoix(const TListCoord& cellule) {
  if (cellule.X == FColCount - 1 || !(FOptions & goColSizing)) return;
  RendreVisible(cellule);
  update();
}

QRect TOrvaneListe::RectLibelleCreation(const TypeInfosDessinGrille& infos) const {
  const int32_t row = FFixedRows - 1;
  if (row < 0) return {};
  const int64_t haut = HauteurLignes(0, row, infos);
  return RectBornes(LargeurColonneCoche(), haut, infos.LimiteGrilleH - 1, haut + GetRowHeights(row));
}

}  // namespace orvane

namespace orvane {

QRect TOrvaneListe::RectBoutonCellule(const QRect& cellule, int32_t genre) const {
  // Kinds 1 to 3 have margins of 2 to 4 pixels before scaling, other kinds 1 pixel unscaled. Kind
  // 1 at a scale of 1, with a default row height of 18, gives a square of 18 - 2 * 2 = 14 placed 2
  // below the top of the cell.
  const int32_t marge = genre >= 1 && genre <= 3 ? MettreAEchelleDPI(genre + 1, Resolution()) : 1;
  const int32_t cote = FDefaultRowHeight - 2 * marge;
  return {cellule.left(), cellule.top() + marge, cote, cote};
}

// --- Sizing and moving by mouse

bool TOrvaneListe::AutoriserDeplacementColonne(int32_t col, int32_t destination) {
  // When there is a check column it is column 0; it is neither moved nor taken as a destination.
  // The panel has the last word, but is asked only if the grid agrees.
  bool accepter = (FOptions & goColMoving) && (!FAvecColonneCoche || (col > 0 && destination > 0));
  if (accepter && FPanneau) FPanneau->SurAutoriserDeplacementColonne(col, destination, accepter);
  return accepter;
}

// Finds the width that fits the column's content. The panel may give a width, or end the search
// through continuer. If the width is still 0, the cells are drawn one after the other into a
// measuring capture and the widest counts. appliquer tells whether the grid takes the width or the
// caller just wants to know it.
int32_t TOrvaneListe::CalculerLargeurOptimale(int32_t col, bool appliquer) {
  if (col < 0 || col >= FColCount) return 0;
  int32_t largeur = 0;
  bool continuer = true;
  const int32_t limite = width();
  if (FPanneau) FPanneau->CalculerLargeurColonne(col, largeur, continuer);
  if (!continuer) return largeur;
  if (largeur == 0) {
    // The capture lives as long as this block, so it has ended before the width is applied and the
    // grid repaints.
    const TGardeExportCSV capture(*this, meCalcSize);
    TypeInfosDessinGrille infosDessin;
    CalculerInfosDessin(infosDessin);
    TParcoursLignes parcours(FPanneau);
    // The title and creation rows are measured as well; the walk over the data lines is told of
    // the data rows only.
    for (int32_t row = 0; row < FRowCount; ++row) {
      if (row >= FFixedRows) parcours.Ligne({col, row});
      const QRect rectangle = RectCelluleNonBornee(col, row);
      SetCelluleExport(rectangle);
      DrawCell(infosDessin, col, row, rectangle, 0);
      largeur = std::max(largeur, GetLargeurExport());
    }
    if (largeur > 0) largeur = BornerLargeurColonne(col, largeur + 2 * MargeCellule());
  }
  if (largeur <= 0) return largeur;
  if (!appliquer) return std::max(largeur, FDefaultRowHeight);
  // One default row height is the least width, and as much is left free of the client: with a
  // client of 400 and rows of 18, the width stays between 18 and 382. In a very narrow client the
  // lower bound wins.
  largeur = std::clamp(largeur, FDefaultRowHeight, std::max(FDefaultRowHeight, limite - FDefaultRowHeight));
  if (largeur == GetColWidths(col)) {
    update();
  } else if (TAbstractInfoColonne* c = GetColonneAffichee(col)) {
    SetLargeurColonne(c->Numero, largeur);
  } else {
    SetColWidths(col, largeur);
  }
  return largeur;
}

bool TOrvaneListe::HorsRectangleDoubleClic(const QPoint& point, bool axeX, bool axeY) const {
  // A negative x means that no press is on record, and the pointer then counts as having left the
  // rectangle.
  if (FPointEnfonce.x() < 0) return true;
  const int32_t dpi = Resolution();
  return (axeX && std::abs(point.x() - FPointEnfonce.x()) > MetriqueSysteme(SM_CXDOUBLECLK, dpi)) ||
         (axeY && std::abs(point.y() - FPointEnfonce.y()) > MetriqueSysteme(SM_CYDOUBLECLK, dpi));
}

// Where an index ends up after the move made by DeplacerDimension. Moving 1 to 3 sends 1 to 3, 2
// to 1 and 3 to 2, and leaves 0 and 4 alone. TerminerGeste uses it to keep the current cell on the
// same row or column.
int32_t TOrvaneListe::IndiceApresDeplacement(int32_t indice, int32_t depuis, int32_t vers) {
  if (indice == depuis) return vers;
  if (depuis < vers && indice > depuis && indice <= vers) return indice - 1;
  if (depuis > vers && indice >= vers && indice < depuis) return indice + 1;
  return indice;
}

// The mark covers the moved row over the whole grid width, or the moved column over the fixed
// rows' height only.
void TOrvaneListe::PlacerIndicateur(const TypeInfosDessinGrille& infos) {
  if (FGridState == egDeplLigne) {
    const QRect ligne = CellRect(0, FMovePos, false);
    FRectIndicateur = ligne.isNull() ? QRect() : QRect(0, ligne.top(), infos.LimiteGrilleH, ligne.height());
  } else {
    const QRect colonne = CellRect(FMovePos, 0, false);
    FRectIndicateur = colonne.isNull() ? QRect() : QRect(colonne.left(), 0, colonne.width(), infos.LimiteFixeV);
  }
}

TypeEtatGrille TOrvaneListe::BordSousPoint(const QPoint& point, int32_t& numero, int32_t& position) const {
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  int32_t etat = egNormal;
  int32_t decalage = 0;
  EtatDimensionnement(point.x(), point.y(), etat, numero, position, decalage, infos);
  return static_cast<TypeEtatGrille>(etat);
}

// The grid's state is touched only when a border is under the pointer, so on false the caller can
// go on to treat the press as something else.
bool TOrvaneListe::DebuterDimensionnement(const QPoint& point) {
  int32_t numero = 0;
  int32_t position = 0;
  const TypeEtatGrille etat = BordSousPoint(point, numero, position);
  if (etat == egNormal) return false;
  FGridState = etat;
  FSizingIndex = numero;
  FSizingPos = position;
  return true;
}

void TOrvaneListe::DebuterDeplacement(const TListCoord& cellule, const TypeInfosDessinGrille& infos) {
  if (cellule.X < 0) return;
  // A row is taken by one of its fixed cells, unless those cells serve for selection. A column is
  // taken by its title, the creation row excepted; the permission is asked with the column as its
  // own destination.
  if (cellule.Y >= FFixedRows && cellule.X < FFixedCols && (FOptions & goRowMoving) &&
      !(FVelmoOptions & AvecSelectionFixedCol)) {
    FGridState = egDeplLigne;
    // FMoveIndex keeps the place of origin for the whole gesture, FMovePos follows the pointer;
    // the grid itself changes in TerminerGeste.
    FMoveIndex = FMovePos = cellule.Y;
  } else if (cellule.Y < FFixedRows && cellule.Y != RowCreation() && cellule.X >= FFixedCols &&
             (FOptions & goColMoving) && AutoriserDeplacementColonne(cellule.X, cellule.X)) {
    FGridState = egDeplColonne;
    FMoveIndex = FMovePos = cellule.X;
  } else {
    return;
  }
  PlacerIndicateur(infos);
}

void TOrvaneListe::SuivreGeste(QPoint point) {
  if (FGridState == egDimLigne || FGridState == egDimColonne) {
    const bool colonne = FGridState == egDimColonne;
    // Until the pointer leaves the double-click rectangle on the sizing axis, nothing starts, so a
    // double click on a border does not change a size. Once started, small movements count too.
    if (!FDimensionnementCommence && !HorsRectangleDoubleClic(point, colonne, !colonne)) return;
    FDimensionnementCommence = true;
    FSizingPos = colonne ? point.x() : point.y();
    DessinerMarqueDimensionnement();
    return;
  }
  // A pointer outside the widget is brought back to its edge, so the gesture keeps a cell to aim
  // at.
  point = {std::clamp(point.x(), 0, std::max(width() - 1, 0)), std::clamp(point.y(), 0, std::max(height() - 1, 0))};
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const TListCoord cellule = CelluleSousPoint(point.x(), point.y(), infos);
  const bool ligne = FGridState == egDeplLigne;
  const int32_t cible = ligne ? cellule.Y : cellule.X;
  if (cible < 0 || !AutoriserDeplacementColonne(FMoveIndex, cible)) return;
  if (cible < (ligne ? FFixedRows : FFixedCols)) return;
  // The same target needs no new mark once the move has begun; before that, it takes a pointer
  // beyond the double-click rectangle to begin one.
  if (cible == FMovePos && (FDeplacementCommence || !HorsRectangleDoubleClic(point, true, true))) return;
  // A move drops the selected cells.
  if (!FCellulesSelectionnees.empty()) {
    FCellulesSelectionnees.clear();
    if (FPanneau) FPanneau->SelectionChangee();
  }
  if (!FDeplacementCommence) {
    // The moved row or column's picture, as the bitmap shows it now.
    PlacerIndicateur(infos);
    // The bitmap is in device pixels and the mark in widget units: at a ratio of 1.5, a mark 100
    // wide is copied as 150 pixels.
    const qreal ratio = FBitmap.devicePixelRatio();
    const QRect source = FRectIndicateur;
    FImageDeplacement = FBitmap.copy(QRect(source.topLeft() * ratio, (QSizeF(source.size()) * ratio).toSize()));
    FImageDeplacement.setDevicePixelRatio(ratio);
  }
  FDeplacementCommence = true;
  FMovePos = cible;
  PlacerIndicateur(infos);
  DessinerMarqueDeplacement();
}

void TOrvaneListe::TerminerGeste() {
  // The grid is back to normal whatever the change raises.
  const TypeEtatGrille etat = std::exchange(FGridState, egNormal);
  FRectIndicateur = {};
  FImageDeplacement = {};
  EffacerMarques();
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  switch (etat) {
    case egDimColonne: {
      if (!FDimensionnementCommence) break;
      // The left edge of the sized column is found again from the geometry of now. With the fixed
      // edge at 65, a corner on column 1 of step 65 and column 2 being sized, it is 130; a release
      // at 230 gives a width of 100.
      const bool defilante = FSizingIndex >= FTopLeft.X;
      int64_t gauche = defilante ? infos.LimiteFixeH : 0;
      for (int32_t col = defilante ? FTopLeft.X : 0; col < FSizingIndex; ++col) gauche += PasColonne(col, infos);
      const int64_t largeur = FSizingPos - gauche;
      // A border dragged onto the column's left edge or past it is ignored and the width stays.
      if (largeur > 1) SetColWidths(FSizingIndex, static_cast<int32_t>(largeur));
      break;
    }
    case egDimLigne: {
      if (!FDimensionnementCommence) break;
      const int64_t haut = infos.LimiteFixeV + HauteurLignes(FTopLeft.Y, FSizingIndex, infos);
      const int64_t hauteur = FSizingPos - haut;
      if (hauteur > 1) SetRowHeights(FSizingIndex, static_cast<int32_t>(hauteur));
      break;
    }
    case egDeplColonne:
      if (FMoveIndex == FMovePos) break;
      // Widths, then the current cell, then the column objects: ColonneDeplacee tells the panel at
      // its end, when widths and columns already agree.
      DeplacerDimension(FLargeurs, FMoveIndex, FMovePos);
      MoveCurrent(IndiceApresDeplacement(FCurrent.X, FMoveIndex, FMovePos), FCurrent.Y, true);
      ColonneDeplacee(FMoveIndex, FMovePos);
      break;
    case egDeplLigne:
      if (FMoveIndex == FMovePos) break;
      FHauteurs.Deplacer(FMoveIndex, FMovePos);
      HauteursChangees();
      // The current cell follows its row, with the anchor taken along, before the panel hears of
      // the move.
      MoveCurrent(FCurrent.X, IndiceApresDeplacement(FCurrent.Y, FMoveIndex, FMovePos), true);
      if (FPanneau) FPanneau->RowMoved(FMoveIndex, FMovePos);
      break;
    case egNormal:
      break;
  }
  update();
}

void TOrvaneListe::MettreAJourCurseur() {
  TypeEtatGrille etat = FGridState;
  // During a gesture its own cursor holds wherever the pointer goes; otherwise the border under
  // the pointer decides, and the hand comes after the borders.
  if (etat == egNormal && rect().contains(FPointSouris)) {
    int32_t numero = 0;
    int32_t position = 0;
    etat = BordSousPoint(FPointSouris, numero, position);
  }
  const bool main = etat == egNormal && FCurseurMain;
  // The cursor is set only on a change, not on each mouse move.
  if (etat == FEtatCurseur && main == FCurseurMainAffiche) return;
  FEtatCurseur = etat;
  FCurseurMainAffiche = main;
  if (etat == egDimLigne)
    setCursor(Qt::SplitVCursor);
  else if (etat == egDimColonne)
    setCursor(Qt::SplitHCursor);
  else if (main)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

void TOrvaneListe::wheelEvent(QWheelEvent* evenement) {
  // The cells' drop-down list closes; the wheel does nothing else then.
  if (ListeDeroulanteOuverte()) {
    FLinkerListBox->Hide();
    evenement->ignore();
    return;
  }
  // Fine wheels send fractions of a step, which are added up: 50 + 50 + 50 = 150 makes one step of
  // 120 and leaves 30 for the next event. The division rounds toward zero, so it works the same
  // way in both directions.
  FCumulMolette += evenement->angleDelta().y();
  const int32_t crans = FCumulMolette / QWheelEvent::DefaultDeltasPerStep;
  FCumulMolette -= crans * QWheelEvent::DefaultDeltasPerStep;
  // Ctrl + wheel steps the font size, even while the vertical bar is disabled.
  if (evenement->modifiers() & Qt::ControlModifier) {
    evenement->accept();
    if (crans != 0) AppliquerTaillePolice(crans);
    return;
  }
  if (FPanneau && !FPanneau->BarreVerticaleActive()) {
    evenement->ignore();
    return;
  }
  evenement->accept();
  if (crans == 0) return;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const int32_t derniere = FHauteurs.VisibleAvant(FRowCount, FDefaultRowHeight);
  // The lowest corner that still shows the last visible row whole; scrolling further would leave
  // empty space under the list. Without a shown data row it is the first scrolling row.
  const int32_t maximale = derniere >= FFixedRows ? CalcMaxTopLeft({FTopLeft.X, derniere}, infos).Y : FFixedRows;
  int32_t haut = FTopLeft.Y;
  for (int32_t i = 0; i < std::abs(crans); ++i) {
    // A negative number of steps goes towards the end of the list. Hidden rows are jumped over, so
    // a step always moves by a row that shows.
    if (crans < 0) {
      if (haut >= maximale) break;
      haut = std::min(LigneVisibleDepuis(haut + 1), maximale);
    } else {
      if (haut <= FFixedRows) break;
      haut = std::max(FHauteurs.VisibleAvant(haut, FDefaultRowHeight), FFixedRows);
    }
  }
  MoveTopLeft(FTopLeft.X, haut);
}

}  // namespace orvane

namespace orvane {

// --- Selection

namespace {

// An operation over at least this share of the sort index's lines reads the
// index in one walk instead of one descent of its tree per line.
constexpr int64_t kDiviseurLectureEnBloc = 8;

// An index of 1000 lines is read whole from 125 lines on, as 125 * 8 = 1000. Without an index the
// answer is false, which is what keeps TLectureIndexEnBloc from being built on null.
bool LectureEnBloc(TIndexComparaison_* index, size_t nombre) {
  return index && static_cast<int64_t>(nombre) * kDiviseurLectureEnBloc >= index->Nombre();
}

// The sort index read in one walk: the number at each position and, up to
// a bound, the position of each number. Read again at the next query when
// the index changed meanwhile (a panel asked during the operation may change
// the table), so that every answer is the index's own at that moment.
class TLectureIndexEnBloc {
 public:
  // numeroMax: the largest number whose position may be asked (0: none).
  explicit TLectureIndexEnBloc(TIndexComparaison_* index, Cardinal numeroMax = 0)
      : FIndex(index), FNumeroMax(numeroMax) {}

  // TIndexComparaison_::NumeroALaPosition.
  Cardinal NumeroALaPosition(int32_t position) {
    Relire();
    // Positions count from 1; one outside the index gives 0, as for a line without article.
    return position >= 1 && static_cast<size_t>(position) <= FNumeros.size() ? FNumeros[static_cast<size_t>(position - 1)]
                                                                             : 0;
  }
  // TIndexComparaison_::PositionDe, for numbers up to numeroMax.
  int32_t PositionDe(Cardinal numero) {
    Relire();
    return numero <= FNumeroMax ? FPositions[numero] : 0;
  }
  // The numbers by position (from 0), as read now: for a run of queries
  // that no other code interrupts.
  const std::vector<Cardinal>& Numeros() {
    Relire();
    return FNumeros;
  }
  // The numbers by position, taken away: the reading ends.
  std::vector<Cardinal> PrendreNumeros() {
    Relire();
    // The vector is moved out, so the reading is marked as not done and a later query would read
    // the index again instead of an emptied vector.
    FLu = false;
    return std::move(FNumeros);
  }

 private:
  void Relire() {
    if (FLu && FIndex->NombreEnAttente() == 0 && FIndex->Liste().Version() == FVersion) return;
    FNumeros = FIndex->Numeros();  // places the pending articles first
    // Taken after Numeros(), which places pending articles and may so change the version; noted
    // before, it would look out of date at the next query.
    FVersion = FIndex->Liste().Version();
    FLu = true;
    if (FNumeroMax == 0) return;
    // One place per number up to the bound, 0 meaning not in the index. Larger numbers are left
    // out below, so the bound also limits the memory used.
    FPositions.assign(static_cast<size_t>(FNumeroMax) + 1, 0);
    for (size_t p = 0; p < FNumeros.size(); ++p)
      if (FNumeros[p] <= FNumeroMax) FPositions[FNumeros[p]] = static_cast<int32_t>(p + 1);
  }

  TIndexComparaison_* FIndex;
  Cardinal FNumeroMax;
  bool FLu = false;
  int32_t FVersion = 0;
  std::vector<Cardinal> FNumeros;
  std::vector<int32_t> FPositions;
};

// Whether the values ascend strictly (every one compared: no early exit).
bool StrictementCroissants(const std::vector<Cardinal>& valeurs) {
  bool croissants = true;
  for (size_t i = 1; i < valeurs.size(); ++i) croissants &= valeurs[i - 1] < valeurs[i];
  return croissants;
}

// Sorts the numbers and drops repeated ones: by marking them when they are
// not much larger than their count (article numbers of a table), else by
// comparison.
void TrierSansDoublons(std::vector<Cardinal>& numeros) {
  // An empty list counts as ascending and returns here, so max_element below has at least one
  // value to find.
  if (StrictementCroissants(numeros)) return;
  const Cardinal maximum = *std::max_element(numeros.begin(), numeros.end());
  // The marks take one bit per possible number, so they are used when the largest number stays
  // near the count: for 100 numbers the limit is 4 * (100 + 1024) = 4496, and above it the list is
  // sorted.
  if (maximum > static_cast<Cardinal>(4 * (static_cast<int64_t>(numeros.size()) + 1024))) {
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    return;
  }
  std::vector<bool> presents(static_cast<size_t>(maximum) + 1, false);
  for (const Cardinal numero : numeros) presents[numero] = true;
  numeros.clear();
  for (Cardinal numero = 0; numero <= maximum; ++numero)
    if (presents[numero]) numeros.push_back(numero);
}

using TPlageLignes = TypeEnsemble<Cardinal>::TPlage;

// Lines met in ascending order gathered into runs.
void AjouterLignes(std::vector<TPlageLignes>& plages, Cardinal premiere, Cardinal derniere) {
  if (!plages.empty() && plages.back().Fin + 1 == premiere)
    plages.back().Fin = derniere;
  else
    plages.push_back({premiere, derniere});
}

// The runs of the lines marked in a bitmap (bit l % 64 of word l / 64 for line l).
std::vector<TPlageLignes> PlagesDesMarques(const std::vector<uint64_t>& marques) {
  std::vector<TPlageLignes> plages;
  for (size_t w = 0; w < marques.size(); ++w) {
    uint64_t m = marques[w];
    const auto base = static_cast<Cardinal>(w * 64);
    while (m != 0) {
      const int debut = std::countr_zero(m);
      const int longueur = std::countr_one(m >> debut);
      AjouterLignes(plages, base + static_cast<Cardinal>(debut), base + static_cast<Cardinal>(debut + longueur - 1));
      // A run that reaches bit 63 ends the word, and the shift by 64 that would follow is
      // undefined in C++. If the run goes on in the next word, AjouterLignes joins 63 and 64.
      if (debut + longueur >= 64) break;
      m &= ~((uint64_t{1} << (debut + longueur)) - 1);
    }
  }
  return plages;
}

// The end of the stretch of consecutive values that starts at i (each one
// more than the one before), eight at a time while the values stay within
// 1..borne, then one at a time.
template <class T>
size_t FinDeSuite(std::span<const T> valeurs, size_t i, int64_t borne) {
  size_t j = i;
  // The bound keeps base + 8 within the type, so the fast loop cannot overflow. Values below 1 are
  // left to the slow loop.
  while (j + 8 < valeurs.size() && valeurs[j] >= 1 && static_cast<int64_t>(valeurs[j]) + 8 <= borne) {
    const T base = valeurs[j];
    bool suite = true;
    for (T k = 1; k <= 8; ++k) suite &= valeurs[j + k] == static_cast<T>(base + k);
    if (!suite) break;
    j += 8;
  }
  while (j + 1 < valeurs.size() && static_cast<int64_t>(valeurs[j]) + 1 == static_cast<int64_t>(valeurs[j + 1])) ++j;
  // The index of the last value of the stretch, included: for {4, 5, 6, 9} starting at 0 it is 2,
  // and the caller goes on from 3.
  return j;
}

// Bits a..b of the bitmap set (bit v % 64 of word v / 64 for v).
void MarquerPlage(std::vector<uint64_t>& marques, Cardinal a, Cardinal b) {
  const size_t premier = a / 64;
  const size_t dernier = b / 64;
  const uint64_t debut = ~uint64_t{0} << (a % 64);
  // Shifting right by 63 - b % 64 keeps bits 0 to b % 64 and stays below 64 for any b. Marking 60
  // to 66 sets bits 60 to 63 of word 0 and bits 0 to 2 of word 1.
  const uint64_t fin = ~uint64_t{0} >> (63 - b % 64);
  if (premier == dernier) {
    marques[premier] |= debut & fin;
    return;
  }
  marques[premier] |= debut;
  std::fill(marques.begin() + static_cast<std::ptrdiff_t>(premier) + 1, marques.begin() + static_cast<std::ptrdiff_t>(dernier),
            ~uint64_t{0});
  marques[dernier] |= fin;
}

// Lines in any order, repeated or not, as runs.
std::vector<TPlageLignes> PlagesDesLignes(std::vector<Cardinal> lignes) {
  // greater_equal finds a pair out of order as well as a repeated line; a list already strictly
  // ascending is not sorted again.
  if (std::adjacent_find(lignes.begin(), lignes.end(), std::greater_equal<>()) != lignes.end()) {
    std::sort(lignes.begin(), lignes.end());
    lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  }
  std::vector<TPlageLignes> plages;
  for (const Cardinal ligne : lignes) AjouterLignes(plages, ligne, ligne);
  return plages;
}

}  // namespace

bool TOrvaneListe::EstCelluleDonnees(const TListCoord& cellule) const {
  return cellule.Y >= FFixedRows && cellule.Y < FRowCount && cellule.X >= 0 && cellule.X < FColCount &&
         (cellule.X >= FFixedCols || (FVelmoOptions & AvecSelectionFixedCol));
}

int32_t TOrvaneListe::GetLigneSelectionnee(int32_t n) const {
  // n counts from 1 here, the set's own positions from 0.
  if (n <= 0 || n > FNumerosSelectionnes.Count()) return 0;
  return static_cast<int32_t>(FNumerosSelectionnes.GetValue(n - 1));
}

bool TOrvaneListe::EstLigneSelectionnee(int32_t ligne) const {
  return ligne > 0 && !FNumerosSelectionnes.IsEmpty() && FNumerosSelectionnes.Contains(static_cast<Cardinal>(ligne));
}

// Adds one line to the selection and keeps the others. The answer is true only when the line was
// not selected before; false covers a refusal too. The current cell moves to the line in both
// accepted cases.
bool TOrvaneListe::SelectionnerLigne(int32_t ligne) {
  const int32_t row = RowDeLigne(ligne);
  if (ligne <= 0 || !RequeteSelection({0, row}, false)) return false;
  const bool ajoutee = FNumerosSelectionnes.Add(static_cast<Cardinal>(ligne));
  MoveCurrent(FCurrent.X, row, false);
  return ajoutee;
}

void TOrvaneListe::AnnulerSelection() {
  SetSelection({});
  // The current cell goes to the last fixed row, above the data. With no fixed row this is -1,
  // which MoveCurrent ignores.
  MoveCurrent(FCurrent.X, FFixedRows - 1, false);
}

void TOrvaneListe::SetLignesSelectionnees(std::span<const int32_t> lignes) {
  // One bulk assignment: the same set as one SelectionnerLigne per line.
  int32_t derniere = 0;
  TRequetesSelection requetes(*this, 0, false);
  if (requetes.ToutesAcceptees()) {
    // Every data line is taken: stretches of consecutive lines go in as
    // runs, clipped to the data lines; lines out of order are sorted.
    const int32_t nombre = requetes.NombreLignes();
    std::vector<TPlageLignes> plages;
    bool croissantes = true;
    for (size_t i = 0; i < lignes.size();) {
      // Lines -1, 0, 1, 2 form one stretch; the two bounds below cut it to 1 to 2.
      const size_t j = FinDeSuite(lignes, i, nombre);
      const int32_t debut = std::max(lignes[i], 1);
      const int32_t fin = std::min(lignes[j], nombre);
      i = j + 1;
      if (debut > fin) continue;
      // The last accepted line in the order given, not the highest: the current cell goes there at
      // the end, as it would after selecting the lines one by one.
      derniere = fin;
      // A stretch that starts at or before the end of the last run means lines out of order or
      // repeated. The runs gathered so far are then given up and the lines are sorted.
      if (!plages.empty() && static_cast<Cardinal>(debut) <= plages.back().Fin) croissantes = false;
      if (croissantes) AjouterLignes(plages, static_cast<Cardinal>(debut), static_cast<Cardinal>(fin));
    }
    if (!croissantes) {
      std::vector<Cardinal> gardees;
      for (const int32_t ligne : lignes)
        if (ligne > 0 && ligne <= nombre) gardees.push_back(static_cast<Cardinal>(ligne));
      plages = PlagesDesLignes(std::move(gardees));
    }
    FNumerosSelectionnes.AssignRuns(std::move(plages));
  } else {
    std::vector<Cardinal> gardees;
    gardees.reserve(lignes.size());
    TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
    std::optional<TLectureIndexEnBloc> bloc;
    if (LectureEnBloc(index, lignes.size())) bloc.emplace(index);
    for (const int32_t ligne : lignes) {
      if (ligne <= 0) continue;
      std::optional<Cardinal> numero;
      if (bloc) numero = bloc->NumeroALaPosition(ligne);
      // The request is made in the order given, as a panel may be asked here; the sorting comes
      // after.
      if (!requetes.Accepte(ligne, numero)) continue;
      gardees.push_back(static_cast<Cardinal>(ligne));
      derniere = ligne;
    }
    FNumerosSelectionnes.AssignRuns(PlagesDesLignes(std::move(gardees)));
  }
  if (derniere > 0) MoveCurrent(FCurrent.X, RowDeLigne(derniere), false);
  update();
}

void TOrvaneListe::AfficherSelection() {
  if (FNumerosSelectionnes.IsEmpty()) return;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  // The first selected line at or after the top one.
  int32_t position = 0;
  FNumerosSelectionnes.FindPos(static_cast<Cardinal>(std::max(LigneDeRow(FTopLeft.Y), 1)), position);
  // When a selected line already shows, the view stays still; otherwise the first selected line of
  // the list is brought in, even if it lies above the view.
  if (position < FNumerosSelectionnes.Count() &&
      RowDeLigne(static_cast<int32_t>(FNumerosSelectionnes.GetValue(position))) <= infos.DerniereLigneEntiere)
    return;
  RendreVisible({FTopLeft.X, RowDeLigne(static_cast<int32_t>(FNumerosSelectionnes.GetValue(0)))});
}

// Turns the selected lines into article numbers, in ascending order and without repeats. Empty
// without a selection or a sort index. This is the form that survives a new sort or a folding,
// where the same article gets another line.
std::vector<Cardinal> TOrvaneListe::GetArticlesSelectionnes() const {
  std::vector<Cardinal> numeros;
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
  if (FNumerosSelectionnes.IsEmpty() || !index) return numeros;
  const std::vector<TPlageLignes> plages = FNumerosSelectionnes.Plages();
  if (LectureEnBloc(index, static_cast<size_t>(FNumerosSelectionnes.Count()))) {
    // The numbers of each run of lines copied from the index read once
    // (all of them taken as they are for a run over every line).
    TLectureIndexEnBloc bloc(index);
    const std::vector<Cardinal>& tous = bloc.Numeros();
    // One run over the whole index: the vector just read is taken over instead of copied.
    if (plages.size() == 1 && plages.front().Debut == 1 && plages.front().Fin >= tous.size()) {
      numeros = bloc.PrendreNumeros();
    } else {
      numeros.reserve(static_cast<size_t>(FNumerosSelectionnes.Count()));
      for (const TPlageLignes& p : plages) {
        const size_t debut = std::min<size_t>(p.Debut - 1, tous.size());
        const size_t fin = std::min<size_t>(p.Fin, tous.size());
        if (debut < fin)
          numeros.insert(numeros.end(), tous.begin() + static_cast<std::ptrdiff_t>(debut),
                         tous.begin() + static_cast<std::ptrdiff_t>(fin));
      }
    }
    if (std::find(numeros.begin(), numeros.end(), Cardinal{0}) != numeros.end()) std::erase(numeros, Cardinal{0});
  } else {
    numeros.reserve(static_cast<size_t>(FNumerosSelectionnes.Count()));
    for (const TPlageLignes& p : plages)
      for (Cardinal ligne = p.Debut;; ++ligne) {
        if (const Cardinal numero = NumeroArticleDeLigne(static_cast<int32_t>(ligne)); numero != 0)
          numeros.push_back(numero);
        // Tested at the end of the turn: with Fin at the largest value of its type, a test before
        // the turn would stay true after the wrap to 0.
        if (ligne == p.Fin) break;
      }
  }
  TrierSansDoublons(numeros);
  return numeros;
}

void TOrvaneListe::SetArticlesSelectionnes(std::span<const Cardinal> numeros) {
  // An empty list leaves the selection as it is; a caller that wants it empty clears it first, as
  // AppliquerDeploiement does.
  if (numeros.empty() || !FInterfaceur) return;
  TIndexComparaison_* index = FInterfaceur->GetIndexTri();
  if (!index) return;
  // Many articles: their positions read in one walk of the index when their
  // numbers are not much larger than its count (a table numbers its
  // articles from 1, reusing free numbers); the lines taken as runs. The
  // panel is asked in the order of the articles given.
  // The numbers as runs of consecutive ones, and the largest.
  std::vector<TPlageLignes> suites;
  Cardinal numeroMax = 0;
  for (size_t i = 0; i < numeros.size();) {
    const size_t j = FinDeSuite(numeros, i, std::numeric_limits<int32_t>::max());
    suites.push_back({numeros[i], numeros[j]});
    numeroMax = std::max(numeroMax, numeros[j]);
    i = j + 1;
  }
  if (LectureEnBloc(index, numeros.size()) &&
      numeroMax <= static_cast<Cardinal>(4 * (static_cast<int64_t>(index->Nombre()) + 1024))) {
    TRequetesSelection requetes(*this, 0, false);
    if (requetes.ToutesAcceptees()) {
      // The numbers marked, then the index walked in line order: the lines
      // of marked numbers go into runs as they come.
      std::vector<uint64_t> marques(static_cast<size_t>(numeroMax) / 64 + 1, 0);
      // Consecutive numbers are marked a word at a time, where the run covers whole words, rather
      // than number by number.
      for (const TPlageLignes& suite : suites) MarquerPlage(marques, suite.Debut, suite.Fin);
      TLectureIndexEnBloc bloc(index);
      const std::vector<Cardinal>& tous = bloc.Numeros();
      const size_t nombre = std::min(tous.size(), static_cast<size_t>(std::max(requetes.NombreLignes(), 0)));
      std::vector<TPlageLignes> plages;
      // One stretch of numbers holding every number of the lines: all the lines.
      if (suites.size() == 1 && nombre > 0) {
        const Cardinal a = suites.front().Debut;
        const Cardinal etendue = suites.front().Fin - a;
        bool toutes = true;
        // Unsigned arithmetic makes one test of two: with numbers 5 to 9, etendue is 4; 7 gives 2
        // and passes, 10 gives 5 and fails, and 3 wraps round to a huge value and fails too.
        for (size_t q = 0; q < nombre; ++q) toutes &= tous[q] - a <= etendue;
        if (toutes) {
          plages.push_back({1, static_cast<Cardinal>(nombre)});
          FNumerosSelectionnes.AssignRuns(std::move(plages));
          return;
        }
      }
      for (size_t p = 0; p < nombre;) {
        // The comparison with numeroMax comes first: larger numbers would read past the end of the
        // bitmap.
        const auto marque = [&](size_t q) { return tous[q] <= numeroMax && (marques[tous[q] / 64] >> (tous[q] % 64)) & 1; };
        if (!marque(p)) {
          ++p;
          continue;
        }
        size_t q = p;
        while (q + 1 < nombre && marque(q + 1)) ++q;
        plages.push_back({static_cast<Cardinal>(p + 1), static_cast<Cardinal>(q + 1)});
        p = q + 1;
      }
      FNumerosSelectionnes.AssignRuns(std::move(plages));
      return;
    }
    // Some lines may be refused here, so each article is looked up and asked about in the order
    // given.
    TLectureIndexEnBloc bloc(index, numeroMax);
    std::vector<uint64_t> marques;
    for (const Cardinal numero : numeros)
      if (const int32_t ligne = bloc.PositionDe(numero); ligne > 0 && requetes.Accepte(ligne, numero)) {
        const auto mot = static_cast<size_t>(ligne) / 64;
        if (mot >= marques.size()) marques.resize(mot + 1, 0);
        marques[mot] |= uint64_t{1} << (ligne % 64);
      }
    FNumerosSelectionnes.AssignRuns(PlagesDesMarques(marques));
    return;
  }
  std::vector<Cardinal> lignes;
  lignes.reserve(numeros.size());
  TRequetesSelection requetes(*this, 0, false);
  for (const Cardinal numero : numeros) {
    // Few articles against the size of the index: one search each costs less than reading the
    // index whole.
    const int32_t ligne = index->PositionDe(numero);
    if (ligne > 0 && requetes.Accepte(ligne, numero))
      lignes.push_back(static_cast<Cardinal>(ligne));
  }
  FNumerosSelectionnes.AssignRuns(PlagesDesLignes(std::move(lignes)));
}

// Keeps the selection in two forms before the table folds or unfolds. The table may then set
// garderLignes and adjust the lines; otherwise the article numbers serve to find the new lines.
void TOrvaneListe::SauverSelection(std::vector<Cardinal>& numeros, bool& garderLignes,
                                   std::vector<Cardinal>& lignes) const {
  numeros = GetArticlesSelectionnes();
  garderLignes = false;
  lignes = FNumerosSelectionnes.Items();
}

void TOrvaneListe::SetSelection(const TypeEnsemble<Cardinal>& lignes) {
  // A copy shares the storage: no line copied.
  FNumerosSelectionnes = lignes;
  SelectionAffectee();
}

// To be called after FNumerosSelectionnes has changed. It takes the hidden rows out of the
// selection, repaints and tells the panel.
void TOrvaneListe::SelectionAffectee() {
  if (FHauteurs.Existe() && !LignesToutesMontrees()) {
    // Runs whose rows are all shown kept whole, the others line by line.
    std::vector<TPlageLignes> montrees;
    bool retiree = false;
    for (const TPlageLignes& p : FNumerosSelectionnes.Plages()) {
      const int64_t premier = static_cast<int64_t>(p.Debut) + FFixedRows - 1;
      const int64_t dernier = static_cast<int64_t>(p.Fin) + FFixedRows - 1;
      if (premier >= 0 && dernier < FHauteurs.Nombre() &&
          FHauteurs.NombreVisibles(static_cast<int32_t>(dernier) + 1, FDefaultRowHeight) -
                  FHauteurs.NombreVisibles(static_cast<int32_t>(premier), FDefaultRowHeight) ==
              dernier - premier + 1) {
        AjouterLignes(montrees, p.Debut, p.Fin);
        continue;
      }
      for (Cardinal ligne = p.Debut;; ++ligne) {
        if (GetRowHeights(RowDeLigne(static_cast<int32_t>(ligne))) > 0)
          AjouterLignes(montrees, ligne, ligne);
        else
          retiree = true;
        if (ligne == p.Fin) break;
      }
    }
    // The set is replaced only when a line was dropped, so an unchanged selection keeps its
    // storage.
    if (retiree) FNumerosSelectionnes.AssignRuns(std::move(montrees));
  }
  update();
  if (FPanneau) FPanneau->SelectionChangee();
}

bool TOrvaneListe::LignesToutesMontrees() const {
  if (!FHauteurs.Existe()) return FDefaultRowHeight > 0;
  // Rows beyond the height table have the default height, which the last condition then tests.
  const int32_t fin = std::min(FRowCount, FHauteurs.Nombre());
  const int32_t debut = std::min(FFixedRows, fin);
  return FHauteurs.NombreVisibles(fin, FDefaultRowHeight) - FHauteurs.NombreVisibles(debut, FDefaultRowHeight) ==
             fin - debut &&
         (fin == FRowCount || FDefaultRowHeight > 0);
}

std::vector<Cardinal> TOrvaneListe::LignesSelectionnables(int32_t premiere, int32_t derniere, int32_t col) {
  TypeEnsemble<Cardinal> lignes;
  lignes.AssignRuns(PlagesSelectionnables(premiere, derniere, col));
  return lignes.Items();
}

// The lines between premiere and derniere, both included, that may be selected in column col. When
// nothing can refuse, the answer is one run cut to the data lines; otherwise the lines are asked
// one by one, in ascending order as AjouterLignes needs.
std::vector<TPlageLignes> TOrvaneListe::PlagesSelectionnables(int32_t premiere, int32_t derniere, int32_t col) {
  std::vector<TPlageLignes> plages;
  if (derniere < premiere) return plages;
  TRequetesSelection requetes(*this, col, true);
  if (requetes.ToutesAcceptees()) {
    // The data lines of the range, at once.
    premiere = std::max(premiere, 1);
    derniere = std::min(derniere, requetes.NombreLignes());
    if (premiere <= derniere) plages.push_back({static_cast<Cardinal>(premiere), static_cast<Cardinal>(derniere)});
    return plages;
  }
  const auto nombre = static_cast<size_t>(derniere - premiere) + 1;
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
  std::optional<TLectureIndexEnBloc> bloc;
  if (LectureEnBloc(index, nombre)) bloc.emplace(index);
  for (int32_t ligne = premiere; ligne <= derniere; ++ligne) {
    std::optional<Cardinal> numero;
    if (bloc) numero = bloc->NumeroALaPosition(ligne);
    if (requetes.Accepte(ligne, numero)) AjouterLignes(plages, static_cast<Cardinal>(ligne), static_cast<Cardinal>(ligne));
  }
  return plages;
}

// Works out once what does not depend on the line: FDirectes that the panel need not be asked,
// FAucune that no line can be taken, FToutes that none can be refused. FToutes reads the other
// three, and C++ initialises members in the order of their declaration, so it must be declared
// after them.
TOrvaneListe::TRequetesSelection::TRequetesSelection(TOrvaneListe& grille, int32_t col, bool testColonneFixe)
    : FGrille(grille),
      FCol(col),
      FTestColonneFixe(testColonneFixe),
      FDirectes(!grille.FPanneau || !grille.FPanneau->SelectionDemandeeParCellule()),
      FAucune((grille.FVelmoOptions & SansSelection) ||
              (testColonneFixe && col < grille.FFixedCols && !(grille.FVelmoOptions & AvecSelectionFixedCol)) ||
              (!grille.FHauteurs.Existe() && grille.FDefaultRowHeight == 0)),
      FHauteurs(grille.FHauteurs.Existe()),
      FToutes(FDirectes && !FAucune && (!FHauteurs || grille.LignesToutesMontrees()) &&
              (!grille.FInterfaceur || grille.FInterfaceur->SansLignesCumul())) {}

bool TOrvaneListe::TRequetesSelection::Accepte(int32_t ligne, std::optional<Cardinal> numero) {
  TOrvaneListe& g = FGrille;
  const int32_t row = g.RowDeLigne(ligne);
  // A panel that may refuse is asked per cell, in the order of the lines.
  if (!FDirectes) return g.RequeteSelection({FCol, row}, FTestColonneFixe, numero);
  // No code of the panel runs meanwhile: what does not depend on the line stays as checked.
  if (FAucune || row < g.FFixedRows || row >= g.FRowCount) return false;
  // The same refusals as in Selectabilite, in the same order; a rule added to one belongs in the
  // other.
  if (FHauteurs && g.GetRowHeights(row) == 0) return false;
  if (!g.FInterfaceur) return true;
  const Cardinal n = numero ? *numero : g.NumeroArticleDeLigne(ligne);
  if (n != 0 && g.FInterfaceur->GetInfosCumul(n, FCumul)) return (FCumul.OptionsCumul & ocSelectionnable) != 0;
  return true;
}

void TOrvaneListe::SelectionnerLigneSeule(const TListCoord& cellule) {
  if (cellule.Y < FFixedRows || cellule.Y >= FRowCount || !RequeteSelection(cellule, true)) return;
  // The selection is replaced by this single line, and the panel hears of it through
  // SelectionAffectee before the current cell moves.
  SetSelection({static_cast<Cardinal>(LigneDeRow(cellule.Y))});
  MoveCurrent(cellule.X, cellule.Y, false);
}

void TOrvaneListe::SelectionnerCellule(const TListCoord& cellule) {
  // The first selectable column: 0 when the fixed columns take part in the selection, otherwise
  // the first scrolling one.
  const int32_t premiere = (FVelmoOptions & AvecSelectionFixedCol) ? 0 : FFixedCols;
  if (cellule.X < premiere || cellule.Y < FFixedRows || cellule.Y >= FRowCount || !RequeteSelection(cellule, true))
    return;
  if (FCellulesSelectionnees.size() != 1 || FCellulesSelectionnees.front() != cellule) FCellulesSelectionnees = {cellule};
  MoveCurrent(cellule.X, cellule.Y, false);
  update();
  if (FPanneau) FPanneau->SelectionChangee();
}

void TOrvaneListe::EtendreSelectionLignes(const TListCoord& cellule) {
  if (FNumerosSelectionnes.IsEmpty()) return;
  if (!EstLigneSelectionnee(FAncreSelection)) FAncreSelection = static_cast<int32_t>(FNumerosSelectionnes.GetValue(0));
  const int32_t ligne = LigneDeRow(cellule.Y);
  TypeEnsemble<Cardinal> lignes;
  lignes.AssignRuns(PlagesSelectionnables(std::min(FAncreSelection, ligne), std::max(FAncreSelection, ligne), cellule.X));
  // Both as runs: compared run by run.
  if (FNumerosSelectionnes == lignes) return;
  FNumerosSelectionnes = std::move(lignes);
  SelectionAffectee();
  if (FPanneau) FPanneau->RequeteSelectionBloc();
}

// Selects the block between two cells, in either direction. The walk starts at the anchor, so an
// accepted anchor comes first in the list, where the next extension looks for it. From {3, 5} to
// {2, 6} the order is {3, 5}, {3, 6}, {2, 5}, {2, 6}.
void TOrvaneListe::SelectionnerBlocCellules(const TListCoord& ancre, const TListCoord& cible) {
  if (ancre.X < 0 || ancre.Y < 0 || cible.X < 0 || cible.Y < 0) return;
  const int32_t pasX = cible.X >= ancre.X ? 1 : -1;
  const int32_t pasY = cible.Y >= ancre.Y ? 1 : -1;
  TGridCellsSelection cellules;
  for (int32_t col = ancre.X;; col += pasX) {
    for (int32_t row = ancre.Y;; row += pasY) {
      if (RequeteSelection({col, row}, true)) cellules.push_back({col, row});
      if (row == cible.Y) break;
    }
    if (col == cible.X) break;
  }
  // While the mouse is dragged the same block comes back again and again; an equal list ends here
  // without a repaint or a message to the panel.
  if (cellules == FCellulesSelectionnees) return;
  FCellulesSelectionnees = std::move(cellules);
  update();
  if (FPanneau) {
    FPanneau->SelectionChangee();
    FPanneau->RequeteSelectionBloc();
  }
}

// Applies a click with its keys: Shift extends from the anchor, Ctrl toggles, a plain click
// selects alone. Lines and cells follow the same scheme in two separate parts. The current cell
// moves first, whatever becomes of the selection.
void TOrvaneListe::SelectionnerAuClic(const TListCoord& cellule, Qt::KeyboardModifiers touches) {
  MoveCurrent(cellule.X, cellule.Y, false);
  const bool shift = touches & Qt::ShiftModifier;
  const bool ctrl = touches & Qt::ControlModifier;
  const bool multi = FVelmoOptions & AvecMultiSelec;
  const bool dragMulti = FVelmoOptions & AvecDragMulti;
  if (!(FOptions & goCellSelect)) {
    const int32_t ligne = LigneDeRow(cellule.Y);
    if (shift && multi) {
      EtendreSelectionLignes(cellule);
    } else if (ctrl && (multi || EstLigneSelectionnee(ligne))) {
      // Toggled in place: the other lines are neither copied nor compared.
      if (!FNumerosSelectionnes.Remove(static_cast<Cardinal>(ligne)) && RequeteSelection(cellule, true)) {
        FNumerosSelectionnes.Add(static_cast<Cardinal>(ligne));
        FAncreSelection = ligne;
      }
      SelectionAffectee();
    } else if (!dragMulti || !EstLigneSelectionnee(ligne)) {
      // When several lines can be dragged, a press on a selected one leaves the selection alone,
      // as a drag may follow. Without a drag, SelectionnerAuRelachement reduces it to this line at
      // release.
      SelectionnerLigneSeule(cellule);
    }
    return;
  }
  const auto listee = [&] {
    return std::find(FCellulesSelectionnees.begin(), FCellulesSelectionnees.end(), cellule) != FCellulesSelectionnees.end();
  };
  if (!multi) {
    if (!ctrl) {
      SelectionnerCellule(cellule);
      return;
    }
    // In single-cell mode a click with Ctrl clears the selection, whichever cell is hit.
    FCellulesSelectionnees.clear();
    update();
    if (FPanneau) FPanneau->SelectionChangee();
  } else if (shift) {
    if (FCellulesSelectionnees.empty())
      SelectionnerCellule(cellule);
    else
      SelectionnerBlocCellules(FCellulesSelectionnees.front(), cellule);
  } else if (ctrl) {
    if (const auto it = std::find(FCellulesSelectionnees.begin(), FCellulesSelectionnees.end(), cellule);
        it != FCellulesSelectionnees.end())
      FCellulesSelectionnees.erase(it);
    else if (RequeteSelection(cellule, true))
      FCellulesSelectionnees.push_back(cellule);
    update();
    if (FPanneau) FPanneau->SelectionChangee();
  } else if (!dragMulti || !listee()) {
    SelectionnerCellule(cellule);
  }
}

// The second half of a plain click on a selected line or cell when several can be dragged. A
// selection that already is this one line or cell is left alone, so the panel is not told again.
void TOrvaneListe::SelectionnerAuRelachement(const TListCoord& cellule, Qt::KeyboardModifiers touches) {
  if (touches & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  if (!(FVelmoOptions & AvecMultiSelec) || !(FVelmoOptions & AvecDragMulti) || (FOptions & goRangeSelect)) return;
  if (cellule.X < 0 || cellule.Y < 0) return;
  if (FOptions & goCellSelect) {
    if (FCellulesSelectionnees.size() != 1 || FCellulesSelectionnees.front() != cellule) SelectionnerCellule(cellule);
  } else if (FNumerosSelectionnes.Count() != 1 || !EstLigneSelectionnee(LigneDeRow(cellule.Y))) {
    SelectionnerLigneSeule(cellule);
  }
}

// Extends the selection while the button is held. For lines this gives way when deletion or drag
// and drop is on, as the same gesture may then serve to drag the lines.
void TOrvaneListe::EtendreAuGlissement(const TListCoord& cellule) {
  if (!(FOptions & goRangeSelect) || !(FVelmoOptions & AvecMultiSelec)) return;
  if (cellule.X < 0 || cellule.Y < FFixedRows || cellule.Y >= FRowCount) return;
  if (FOptions & goCellSelect) {
    if (!FCellulesSelectionnees.empty()) SelectionnerBlocCellules(FCellulesSelectionnees.front(), cellule);
  } else if (!(FVelmoOptions & (AvecSuppression | AvecDragDrop))) {
    EtendreSelectionLignes(cellule);
  }
}

// A right click inside the selection keeps it whole, so that a menu can act on all of it; one
// outside selects the line or cell under the pointer first.
void TOrvaneListe::SelectionnerClicDroit(const TListCoord& cellule) {
  if (cellule.X < 0 || cellule.Y < 0) return;
  if (FOptions & goCellSelect) {
    if (std::find(FCellulesSelectionnees.begin(), FCellulesSelectionnees.end(), cellule) == FCellulesSelectionnees.end())
      SelectionnerCellule(cellule);
  } else if (cellule.Y >= FFixedRows && cellule.Y < FRowCount && !EstLigneSelectionnee(LigneDeRow(cellule.Y))) {
    SelectionnerLigneSeule(cellule);
  }
}

}  // namespace orvane

namespace orvane {

// --- Grouped (cumul) lines

int32_t TOrvaneListe::MettreAEchelleListe(int32_t pixels) const {
  // Resolution first, then the list's own size factor, then rounding: if the resolution turns 4
  // into 6 and the factor is 1.2, 7.2 gives 7.
  return static_cast<int32_t>(std::lround(MettreAEchelleDPI(pixels, Resolution()) * FFacteurTaille));
}

int32_t TOrvaneListe::MargeCellule() const { return MettreAEchelleListe(4); }

int32_t TOrvaneListe::MargeImage() const { return MettreAEchelleListe(2); }

int32_t TOrvaneListe::EcartBoutons() const { return MettreAEchelleListe(3); }

int32_t TOrvaneListe::TailleBoiteDeploiement(bool moinsUn) const {
  // Two thirds of the height of a "0", in whole pixels: 15 gives 10, and 9 with moinsUn, which the
  // unfolded arrow uses.
  return HauteurZero(PoliceCanvas(), Resolution()) * 2 / 3 - (moinsUn ? 1 : 0);
}

// Where a grouped line starts, before its box and buttons. Full-width lines step in by two "0"
// widths per level, cell lines start at the column of their level, and a line with its own column
// index starts at that column. avecMarge is false for the bare offset without margin.
int32_t TOrvaneListe::IndentationCumul(const TypeInfoCumul& cumul, bool avecMarge) const {
  int32_t indentation = avecMarge ? MargeCellule() : 0;
  // A column counts while it is on screen: fixed, or from LeftCol on.
  const auto pasSiAffichee = [this](int32_t col) {
    return col < FFixedCols || col >= FTopLeft.X ? GetColWidths(col) + FListLineWidth : 0;
  };
  if (cumul.CustomColIndex < 0) {
    switch (cumul.DessinCumul) {
      case dcLigne:
      case dcLigneCustom:
      case dcTitre:
        // Level 1 is not indented: with a margin of 4 and a "0" 7 wide, level 1 starts at 4 and
        // level 3 at 4 + 2 * 7 * 2 = 32.
        return avecMarge ? indentation + 2 * LargeurZero() * std::max(cumul.Level - 1, 0) : 0;
      case dcCellule:
      case dcCustom:
        // Level 3 passes over columns 0 and 1 and so starts at column 2. Scrolled-out columns add
        // 0, which keeps the line in step with the cells on screen.
        for (int32_t col = 0; col + 1 < cumul.Level && col < FColCount; ++col) indentation += pasSiAffichee(col);
        return indentation;
    }
    return indentation;
  }
  if (avecMarge) indentation += 2 * LargeurZero() * std::max(cumul.Level - cumul.CustomIndentNegatif - 1, 0);
  for (int32_t col = 0; col < cumul.CustomColIndex && col < FColCount; ++col) indentation += pasSiAffichee(col);
  return indentation;
}

int32_t TOrvaneListe::LargeurIndentationCumul(const TypeInfoCumul& cumul) const {
  const int32_t indentation = IndentationCumul(cumul, true);
  // A title has no folding box, so its content starts right at the indentation.
  // DessinerBoiteDeploiement makes the same exception, and the two must agree for the mouse to hit
  // what is drawn.
  return cumul.DessinCumul == dcTitre ? indentation : indentation + TailleBoiteDeploiement(false) + MargeCellule();
}

bool TOrvaneListe::EstDansBoiteDeploiement(const TypeInfoCumul& cumul, int32_t x) const {
  return IndentationCumul(cumul, true) <= x && x <= LargeurIndentationCumul(cumul);
}

int32_t TOrvaneListe::XBoutonCumul(const TypeInfoCumul& cumul, TypeBoutonCumul bouton) const {
  int32_t x = LargeurIndentationCumul(cumul);
  for (const TypeBoutonCumul b : cumul.BoutonsCumul) {
    // The buttons stand side by side in the order of the list. A kind that is not in it runs
    // through to the end, which gives the place after the last button.
    if (b == bouton) break;
    x += TailleBoutonCumul() + EcartBoutons();
  }
  return x;
}

int32_t TOrvaneListe::XFinBoutonsCumul(const TypeInfoCumul& cumul) const {
  if (cumul.BoutonsCumul.empty()) return LargeurIndentationCumul(cumul);
  return XFinBoutonCumul(cumul, cumul.BoutonsCumul.back());
}

int32_t TOrvaneListe::BoutonCumulSousX(const TypeInfoCumul& cumul, int32_t x, TypeBoutonCumul& bouton) const {
  for (size_t i = 0; i < cumul.BoutonsCumul.size(); ++i) {
    const int32_t debut = XBoutonCumul(cumul, cumul.BoutonsCumul[i]);
    // The gap between two buttons belongs to neither, and bouton is left unchanged when none is
    // hit.
    if (debut <= x && x <= debut + TailleBoutonCumul()) {
      bouton = cumul.BoutonsCumul[i];
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

namespace {
// The icon-font glyph of each line button kind.
QString GlypheBoutonCumul(TypeBoutonCumul bouton) {
  switch (bouton) {
    case bcPlus:
      return QString(QChar(static_cast<char16_t>(C_icon_plus)));
  }
  return {};
}
}  // namespace

void TOrvaneListe::DessinerBoutonCumul(TCanvas canvas, const QRect& rectangle, const TypeInfoCumul& /*cumul*/,
                                       TListVelmoDrawState etat, TypeBoutonCumul bouton, bool survol) {
  // A canvas without handle is that of a capture: the button is a drawing without text, so there
  // is nothing to collect.
  if (!canvas.HandleAllocated()) return;
  const QString glyphe = GlypheBoutonCumul(bouton);
  TDebuggerListeImage::TraceOrvaFontChar(glyphe);
  const QColor couleur = canvas.FontColor();
  QFont police = canvas.Font();
  canvas.SetFontColor(CouleurQt(Couleur(survol ? 17 : 13)));
  canvas.SetFont(PoliceOrvaFont(rectangle.width()));
  const bool halo = survol || (etat & gdSelected) != 0;
  DessinerTexteCentreVerticalement(canvas, rectangle, glyphe, kAlignementCentre, halo ? odtHalo : 0, clNone);
  police.setFamily(u"Arial"_qs);
  canvas.SetFont(police);
  canvas.SetFontColor(couleur);
}

QRect TOrvaneListe::DessinerBoutonsCumul(const QRect& rectangleCellule, const TypeInfoCumul& cumul,
                                         TListVelmoDrawState etat) {
  QRect resultat = rectangleCellule;
  // Starts as an empty rectangle at the left of the cell, which is the answer when there are no
  // buttons. With buttons, it goes up to where the next one would start, the last gap included.
  resultat.setRight(rectangleCellule.left() - 1);
  if (cumul.BoutonsCumul.empty()) return resultat;
  const TypeBoutonCumul premier = cumul.BoutonsCumul.front();
  QRect bouton(QPoint(XBoutonCumul(cumul, premier), rectangleCellule.top()),
               QPoint(XFinBoutonCumul(cumul, premier) - 1, rectangleCellule.bottom()));
  const TCanvas canvas = CanvasDessin();
  for (const TypeBoutonCumul b : cumul.BoutonsCumul) {
    DessinerBoutonCumul(canvas, bouton, cumul, etat, b, false);
    bouton.translate(bouton.width() + EcartBoutons(), 0);
  }
  resultat.setRight(bouton.left() - 1);
  return resultat;
}

QRect TOrvaneListe::DessinerBoiteDeploiement(TCanvas canvas, Cardinal numero, const QRect& rectangleCellule,
                                             const TypeInfoCumul& cumul, TListVelmoDrawState etat, bool survol) {
  QRect resultat = rectangleCellule;
  if (cumul.DessinCumul == dcTitre) {
    const int32_t x = IndentationCumul(cumul, true);
    resultat.setLeft(x);
    // A title draws no box; the empty rectangle placed at its indentation still tells the caller
    // where the content starts.
    resultat.setRight(x - 1);
    return resultat;
  }
  // A table that folds draws the box only on a line with children.
  const bool avecFils =
      !FInterfaceur || !FInterfaceur->GetEstArbre() || !FInterfaceur->GetListeFils(numero, true, false).empty();
  if (avecFils) {
    const bool deploye = cumul.EstDeploye;
    const bool selectionne = (etat & gdSelected) != 0;
    int32_t crayon = 12;
    int32_t pinceau = 11;
    if (survol) {
      crayon = 18;
      pinceau = 17;
    } else if (deploye) {
      crayon = selectionne ? 16 : 14;
      pinceau = 13;
    } else if (!cumul.EstDeployable()) {
      crayon = 20;
      pinceau = 19;
    } else if (selectionne) {
      crayon = 16;
      pinceau = 15;
    }
    const int32_t cote = TailleBoiteDeploiement(deploye);
    const int32_t marge = MargeCellule();
    const int32_t hauteur = rectangleCellule.height();
    // In a low row the box is centred, in a higher one it stays by the first text line. With a "0"
    // of 15 and a margin of 4 the limit is 23: in a row of 18, a box of 10 is placed 4 below the
    // top.
    const int32_t haut = hauteur < HauteurZero(PoliceCanvas(), Resolution()) + 2 * marge
                             ? rectangleCellule.top() + (hauteur - cote) / 2
                             : rectangleCellule.top() + marge;
    canvas.SetPenWidth(1);
    DrawArrow(canvas, IndentationCumul(cumul, true), haut, cote, deploye ? kFlecheCoin : kFlecheDroite,
              Couleur(crayon), Couleur(pinceau));
  }
  resultat.setRight(LargeurIndentationCumul(cumul) - 1);
  return resultat;
}

bool TOrvaneListe::BasculerDeploiement(const TypeInfoCumul& cumul, bool deployer) {
  // Nothing to do when the line is already in the wanted state. Folding is also refused while the
  // search bar is shown.
  if (deployer == cumul.EstDeploye || !cumul.EstDeployable()) return false;
  if (!FInterfaceur || (FPanneau && FPanneau->BarreRechercheAffichee())) return false;
  std::vector<Cardinal> numeros;
  bool garderLignes = false;
  std::vector<Cardinal> lignes;
  // Saved before Deployer: afterwards the same line numbers may stand for other articles.
  SauverSelection(numeros, garderLignes, lignes);
  if (!FInterfaceur->Deployer(cumul.NumeroArticle, deployer, garderLignes, lignes)) return false;
  AppliquerDeploiement(deployer, cumul.NumeroArticle, numeros, garderLignes, lignes);
  return true;
}

void TOrvaneListe::DeployerTout(bool deployer) {
  if (!FInterfaceur || (FPanneau && FPanneau->BarreRechercheAffichee())) return;
  std::vector<Cardinal> numeros;
  bool garderLignes = false;
  std::vector<Cardinal> lignes;
  SauverSelection(numeros, garderLignes, lignes);
  if (FInterfaceur->ToutDeployer(deployer, garderLignes, lignes))
    AppliquerDeploiement(deployer, 0, numeros, garderLignes, lignes);
}

void TOrvaneListe::AppliquerDeploiement(bool deployer, Cardinal numero, std::span<const Cardinal> numeros,
                                        bool garderLignes, std::span<const Cardinal> lignes) {
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
  // The row count is set first, as the selection made below is checked against it. garderSelection
  // is false because the saved selection is put back here, by lines or by articles, as the table
  // chose.
  ChangeSize(FColCount, (index ? index->Nombre() : 0) + FFixedRows, false);
  if (garderLignes) {
    FNumerosSelectionnes.Assign(lignes);
  } else {
    // Nothing selected stays nothing: the lines of folded articles drop out.
    if (numeros.empty()) FNumerosSelectionnes.Clear();
    SetArticlesSelectionnes(numeros);
  }
  if (FPanneau) FPanneau->Deploiement(deployer, numero);
}

}  // namespace orvane

namespace orvane {

// --- Colours

void TOrvaneListe::AppliquerJeuxCouleurs(const TJeuxCouleurs& jeu) {
  FJeuCouleurs = jeu;
  const bool sombre = EstModeSombre();
  const auto& g = NuancesDeGris();
  const auto C = static_cast<TColor>(jeu.CouleurClaire);
  const auto M = static_cast<TColor>(jeu.CouleurMoyen);
  const auto F = static_cast<TColor>(jeu.CouleurFoncee);
  const auto S = static_cast<TColor>(jeu.CouleurSombre);
  // The place in this list is the number under which the painting asks for a colour, so inserting
  // an entry would shift the ones after it; new colours go at the end. Entry 36 takes
  // FCouleurFond, which Construire therefore sets beforehand.
  FCouleurs = {
      C,     M,     C,     g[4],    g[3],   F,     M,     C,     g[4],  g[3],                  // 0-9
      sombre ? g[1] : g[7],                                                                      // 10
      clWhite, g[7],  g[8],  g[7],    g[7],   clWhite, F,   clWhite, g[4], g[5],                  // 11-20
      g[7],  g[8],  g[7],  clWhite, g[3],   g[3],  g[2],  clBlack, g[3], g[3],                  // 21-30
      g[2],  clBlack,                                                                            // 31-32
      sombre ? g[5] : g[2], sombre ? g[2] : g[5], g[4],                                          // 33-35
      sombre ? S : FCouleurFond, sombre ? clWhite : F, sombre ? C : F,                           // 36-38
  };
  FCouleursEtats = sombre ? CouleursCellulesSombres : CouleursCellulesClaires;
  update();
}


// --- Capture


void TOrvaneListe::BeginExportCSV(TModeExport mode) {
  // A capture still open is ended first. Otherwise CanvasDessin below would return its canvas as
  // the source of the new one.
  EndExportCSV();
  // The window does not change screen while the cells are captured.
  FResolutionCapture = CurrentPPI(this);
  TCanvas source = CanvasDessin();
  source.SetFont(PoliceCanvas());
  auto capture = std::make_unique<TCanvasExportCSV>(source, MargeCellule(), MargeImage());
  capture->SetModeExport(mode);
  // The measuring function below is stored in the capture itself and so uses a plain pointer to
  // it. Moving the unique_ptr does not move the object, so the address stays right.
  TCanvasExportCSV* const brut = capture.get();
  // Measured as the grid's window canvas would, in the capture's font.
  capture->SetTextExtentProc(
      [brut, dpi = Resolution()](const QString& texte) { return TailleTexte(brut->Canvas().Font(), texte, dpi); });
  capture->Reinitialiser();
  FCanvasExportCSV = std::move(capture);
  // Set last: from here on CanvasDessin hands the capture to the painting code.
  FCanvasCapture = FCanvasExportCSV->Canvas();
}

void TOrvaneListe::EndExportCSV() {
  FResolutionCapture = 0;
  if (!FCanvasExportCSV) return;
  // The canvas comes from the capture object, so it is let go before that object.
  FCanvasCapture.reset();
  FCanvasExportCSV.reset();
}

void TOrvaneListe::SetCelluleExport(const QRect& rectangle) {
  if (!FCanvasExportCSV) return;
  // What the previous cell left is dropped, so widths and texts do not add up from cell to cell.
  FCanvasExportCSV->Reinitialiser();
  FCanvasExportCSV->SetCellRect(rectangle);
}

void TOrvaneListe::AjouterRectExport(const QRect& rectangle) {
  if (FCanvasExportCSV) FCanvasExportCSV->AjouterRect(rectangle);
}

int32_t TOrvaneListe::GetLargeurExport() const {
  return FCanvasExportCSV ? FCanvasExportCSV->GetLargeurCapturee() : 0;
}

QString TOrvaneListe::GetTexteExport() const { return FCanvasExportCSV ? FCanvasExportCSV->GetTexteCapture() : QString(); }

bool TOrvaneListe::CanvasSansHandle() { return !CanvasDessin().HandleAllocated(); }

// Writes a cell's text into a capture instead of painting it. false means that the canvas is a
// real one and that the caller has to paint; true means that the text is dealt with.
// rectangleTexte comes back as the cell, or as the text's own area when the capture measured a
// width.
bool TOrvaneListe::CapturerTexteCellule(const QRect& rectangle, QRect& rectangleTexte, int32_t decalage,
                                        const QString& texte, TFontStyles style, TColor couleurTexte,
                                        TColor couleurFond) {
  rectangleTexte = rectangle;
  TCanvas canvas = CanvasDessin();
  if (canvas.HandleAllocated()) return false;
  // A capture that only collects texts (the copy, the cell descriptions) needs no style nor colour.
  const bool collecte = FCanvasExportCSV && (FCanvasExportCSV->ModeExport() == meCSV ||
                                            FCanvasExportCSV->ModeExport() == meInfosCell);
  if (!collecte) {
    const QFont& actuelle = canvas.Peintre().font();
    // The font is replaced only when one of its four styles differs, as cells in a row mostly
    // share them.
    const bool memeStyle = actuelle.weight() == ((style & fsBold) ? QFont::Bold : QFont::Normal) &&
                           actuelle.italic() == ((style & fsItalic) != 0) &&
                           actuelle.underline() == ((style & fsUnderline) != 0) &&
                           actuelle.strikeOut() == ((style & fsStrikeOut) != 0);
    if (!memeStyle) {
      QFont police = actuelle;
      AppliquerStylesPolice(police, style);
      canvas.SetFont(police);
    }
    if (couleurTexte != clNone) canvas.SetFontColor(CouleurQt(couleurTexte));
    if (couleurFond != clNone) {
      // The same solid brush is not set again: cells in a row mostly share it.
      const QColor fond = CouleurQt(couleurFond);
      const QBrush& actuel = canvas.Peintre().brush();
      if (actuel.style() != Qt::SolidPattern || actuel != QBrush(fond, Qt::SolidPattern)) canvas.SetBrushColor(fond);
    }
  }
  const int32_t x = rectangle.left() + decalage;
  QSize etendue(0, 0);
  if (FCanvasExportCSV) {
    etendue = FCanvasExportCSV->CapturerTexte(x, rectangle.top(), texte);
  } else {
    canvas.TextOut(x, rectangle.top(), texte);
  }
  if (etendue.width() > 0) rectangleTexte = QRect(x, rectangle.top(), etendue.width(), etendue.height());
  return true;
}

bool TOrvaneListe::CapturerTexteEn(int32_t x, int32_t y, const QString& texte, TFontStyles style,
                                   TColor couleurTexte, TColor couleurFond) {
  QRect rectangleTexte;
  // An empty rectangle at the point is enough, since only its left and top are used.
  return CapturerTexteCellule(QRect(x, y, 0, 0), rectangleTexte, 0, texte, style, couleurTexte, couleurFond);
}

int32_t TOrvaneListe::BornerLargeurColonne(int32_t col, int32_t largeur) const {
  const int32_t c = LargeurZero();
  int32_t minimum = 3 * c;
  int32_t maximum = 100 * c;
  if (const TAbstractInfoColonne* colonne = GetColonneAffichee(col)) {
    minimum = colonne->NombreMinChar * c;
    maximum = colonne->NombreMaxChar * c;
  }
  // With a "0" 7 wide and no column object, the width stays between 3 * 7 = 21 and 100 * 7 = 700.
  // A column sets its own limits in characters; if they are reversed, the minimum holds.
  return std::clamp(largeur, minimum, std::max(minimum, maximum));
}

// The cell's place as if the grid were never scrolled nor cut by the client, for captures that go
// through rows off screen. A hidden row gets a height of 1, so its rectangle is not empty.
QRect TOrvaneListe::RectCelluleNonBornee(int32_t col, int32_t row) const {
  int64_t x = 0;
  for (int32_t c = 0; c < col; ++c) x += GetColWidths(c) + FListLineWidth;
  const int64_t y = PositionRow(row) + static_cast<int64_t>(row) * FListLineWidth;
  // The cap at half the int range leaves room to add the width and height without overflow on very
  // long lists.
  return {static_cast<int32_t>(std::min<int64_t>(x, std::numeric_limits<int32_t>::max() / 2)),
          static_cast<int32_t>(std::min<int64_t>(y, std::numeric_limits<int32_t>::max() / 2)), GetColWidths(col),
          std::max(GetRowHeights(row), 1)};
}

void TOrvaneListe::InvaliderInfosCellules() {
  // -1 marks the descriptions as out of date at once, even when an open reader still keeps them in
  // place.
  FColonneInfosCellules = -1;
  // A reader open keeps them in place; the last one drops them.
  if (FLecteursInfosCellules > 0) return;
  FInfosCellules.clear();
  FRangsInfosCellules.clear();
}

// Reads a column over the data rows, counts the kinds of cell and keeps the descriptions it had to
// make. FRangsInfosCellules gives the place of a row's description, or -1 when the kind alone was
// enough; a reader completes those later. The most frequent kind goes to FTypeDessinDominant.
void TOrvaneListe::CollecterInfosColonne(int32_t col) {
  // Not while descriptions are being read from the ones in place.
  if (col < 0 || col >= FColCount || FLecteursInfosCellules > 0) return;
  FColonneInfosCellules = -1;
  // Filled aside (keeping the storage): a change of the data meanwhile drops nothing being written.
  std::vector<TypeInfosCell> cellules = std::move(FInfosCellules);
  std::vector<int32_t> rangs = std::move(FRangsInfosCellules);
  FInfosCellules.clear();
  FRangsInfosCellules.clear();
  cellules.clear();
  cellules.reserve(static_cast<size_t>(std::max(FRowCount, 0)));
  rangs.assign(static_cast<size_t>(std::max(FRowCount, 0)), -1);
  std::array<int64_t, TypeInfosCell::dwLink + 1> compteurs{};
  bool lues = false;
  {
    // The storage given back; what a raising column left half read is dropped.
    const auto rendre = qScopeGuard([&] {
      // This guard is declared before the capture, so it runs after the capture has ended, whether
      // the block ends normally or through an exception.
      if (!lues) {
        cellules.clear();
        rangs.clear();
      }
      FInfosCellules = std::move(cellules);
      FRangsInfosCellules = std::move(rangs);
    });
    const TGardeExportCSV capture(*this, meInfosCell);
    TypeInfosDessinGrille infosDessin;
    CalculerInfosDessin(infosDessin);
    TParcoursLignes parcours(FPanneau);
    TAbstractInfoColonne* colonne = GetColonneAffichee(col);
    // Asked once: a table without group lines spares the question per row.
    const bool sansCumul = FInterfaceur && FInterfaceur->SansLignesCumul();
    TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
    std::optional<TLectureIndexEnBloc> bloc;
    // The loop asks for the number behind each data row, so the index is read in one go when the
    // rows are many against its size.
    if (FRowCount > FFixedRows && LectureEnBloc(index, static_cast<size_t>(FRowCount - FFixedRows))) bloc.emplace(index);
    for (int32_t row = FFixedRows; row < FRowCount; ++row) {
      parcours.Ligne({0, row});
      std::optional<Cardinal> numero;
      if (bloc) numero = bloc->NumeroALaPosition(LigneDeRow(row));
      const Cardinal article = ArticleSansPeinture(row, numero, sansCumul);
      TypeInfosCell::TypeDrawCell genre = TypeInfosCell::dwDefault;
      bool vide = false;
      // The kind alone when the column tells it, else the description.
      if (article == 0 || !colonne || !GenreCelluleArticle(colonne, article, genre, vide)) {
        rangs[static_cast<size_t>(row)] = static_cast<int32_t>(cellules.size());
        TypeInfosCell& infos = cellules.emplace_back();
        DecrireCelluleCapturee(infosDessin, col, row, article, infos);
        genre = infos.FDrawCell;
        vide = infos.FTexte.isEmpty();
      }
      // Default cells and empty texts are not counted, so a column that is mostly blank still gets
      // the kind of its filled cells.
      if (genre != TypeInfosCell::dwDefault && (genre != TypeInfosCell::dwTexte || !vide)) ++compteurs[genre];
    }
    lues = true;
  }
  FTypeDessinDominant = TypeInfosCell::dwDefault;
  int64_t plus = 0;
  for (size_t k = 0; k < compteurs.size(); ++k) {
    // A strict comparison: between two equally frequent kinds, the one with the smaller value
    // wins.
    if (compteurs[k] > plus) {
      plus = compteurs[k];
      FTypeDessinDominant = static_cast<TypeInfosCell::TypeDrawCell>(k);
    }
  }
  // Set last, once the reading has gone through; if a cell raises before this, the column stays
  // marked as not read.
  FColonneInfosCellules = col;
}

// Two ways to describe a cell. The column is asked directly when the row has an article;
// otherwise, or if it has no answer, the cell is painted into the capture, and when the painting
// gives no kind either, the kind is derived from the captured text, in lower case and without
// accents.
void TOrvaneListe::DecrireCelluleCapturee(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row,
                                          Cardinal article, TypeInfosCell& infos) {
  const QRect rectangle = RectCelluleNonBornee(col, row);
  if (article != 0 && InfosCelluleArticle(col, article, rectangle, infos)) return;
  // The attempt above may have left fields filled, so the description starts afresh before the
  // painting.
  infos = TypeInfosCell();
  SetCelluleExport(rectangle);
  DrawCell(infosDessin, col, row, rectangle, 0, &infos);
  if (infos.FDrawCell == TypeInfosCell::dwDefault)
    infos = InfosCellDepuisTexte(SupprimerAccents(GetTexteExport().toLower()));
}

const std::vector<TypeInfosCell>& TOrvaneListe::InfosCellules() {
  const auto nombre = static_cast<int32_t>(FRangsInfosCellules.size());
  // Equal sizes and row r at place r mean that the descriptions are already complete and in order,
  // and they are returned without opening a reader.
  bool dansLOrdre = static_cast<int32_t>(FInfosCellules.size()) == nombre;
  for (int32_t row = 0; row < nombre && dansLOrdre; ++row) dansLOrdre = FRangsInfosCellules[static_cast<size_t>(row)] == row;
  if (dansLOrdre) return FInfosCellules;
  {
    TLecteurInfosCellules lecteur(*this);
    for (int32_t row = 0; row < nombre; ++row) lecteur.Ligne(row);
  }
  // Put back in the order of the rows.
  std::vector<TypeInfosCell> lignes;
  lignes.reserve(FInfosCellules.capacity());
  for (int32_t row = 0; row < nombre; ++row) {
    int32_t& rang = FRangsInfosCellules[static_cast<size_t>(row)];
    // If rows 0, 1, 2 stand at places 1, 0, 2, they are moved out in the order 1, 0, 2 and the
    // ranks rewritten as 0, 1, 2, so the next call returns at once.
    lignes.push_back(std::move(FInfosCellules[static_cast<size_t>(rang)]));
    rang = row;
  }
  FInfosCellules = std::move(lignes);
  return FInfosCellules;
}

TOrvaneListe::TLecteurInfosCellules::TLecteurInfosCellules(TOrvaneListe& grille)
    : FGrille(grille), FCol(grille.FColonneInfosCellules), FParcours(grille.FPanneau) {
  ++grille.FLecteursInfosCellules;
  // Room for one description per row is made in advance: Lire hands out references into this
  // vector, and a reallocation while it grows would break them.
  grille.FInfosCellules.reserve(grille.FRangsInfosCellules.size());
}

TOrvaneListe::TLecteurInfosCellules::~TLecteurInfosCellules() {
  // The last reader to close drops descriptions that were marked out of date while it was open,
  // which InvaliderInfosCellules had put off.
  if (--FGrille.FLecteursInfosCellules == 0 && FGrille.FColonneInfosCellules < 0) FGrille.InvaliderInfosCellules();
}

TypeInfosCell& TOrvaneListe::TLecteurInfosCellules::Lire(int32_t row) {
  TOrvaneListe& g = FGrille;
  const auto place = static_cast<size_t>(row);
  // Described in place (the room is kept), taken back when a painter raises.
  const auto rang = static_cast<int32_t>(g.FInfosCellules.size());
  TypeInfosCell& infos = g.FInfosCellules.emplace_back();
  auto retirer = qScopeGuard([&g] { g.FInfosCellules.pop_back(); });
  if (row >= g.FFixedRows && row < g.FRowCount && FCol >= 0) {
    if (!FCapture) {
      // The capture is opened at the first row that needs a description and then kept for the
      // following ones; a reader that finds its rows described opens none.
      FCapture.emplace(g, meInfosCell);
      g.CalculerInfosDessin(FInfosDessin);
      FSansCumul = g.FInterfaceur && g.FInterfaceur->SansLignesCumul();
    }
    FParcours.Ligne({0, row});
    g.DecrireCelluleCapturee(FInfosDessin, FCol, row, g.ArticleSansPeinture(row, std::nullopt, FSansCumul), infos);
  }
  retirer.dismiss();
  // The rank is noted after the description has succeeded, so a row whose painter raised still
  // counts as not described.
  g.FRangsInfosCellules[place] = rang;
  return infos;
}

Cardinal TOrvaneListe::ArticleSansPeinture(int32_t row, std::optional<Cardinal> numero, bool sansCumul) {
  // 0 tells the caller to go through the painting: with a custom cell drawing, with a watch on the
  // painting structure, without a table or outside the data rows, the column's own answer may
  // differ from what is shown.
  if (AvecOnDrawCell() || EspionStructurePeintures() || !FInterfaceur || row < FFixedRows || row >= FRowCount) return 0;
  const int32_t ligne = LigneDeRow(row);
  const Cardinal article = numero ? *numero : NumeroArticleDeLigne(ligne);
  if (article == 0 || sansCumul) return article;
  // A group row is painted by its level.
  TypeInfoCumul cumul;
  // sansCumul, tested above, spares this question when the table has no grouped line at all.
  return InfosCumulArticle(ligne, article, cumul) ? 0 : article;
}

bool TOrvaneListe::InfosCelluleDirecte(int32_t col, int32_t row, const QRect& rectangle, TypeInfosCell& infos) {
  const Cardinal article = ArticleSansPeinture(row, std::nullopt, false);
  return article != 0 && InfosCelluleArticle(col, article, rectangle, infos);
}

bool TOrvaneListe::InfosCelluleArticle(int32_t col, Cardinal numero, const QRect& rectangle, TypeInfosCell& infos) {
  TAbstractInfoColonne* colonne = GetColonneAffichee(col);
  if (!colonne) return false;
  infos.FCellRect = rectangle;
  try {
    if (!DemanderInfosCell(colonne, numero, infos)) return false;
  } catch (const Exception&) {
    // Painting draws the error cell.
    return false;
  }
  // A default kind means that the column gave no description of its own.
  if (infos.FDrawCell == TypeInfosCell::dwDefault) return false;
  // Set again because the column received infos to fill and may have replaced the rectangle.
  infos.FCellRect = rectangle;
  return true;
}

TypeInfosCell::TypeDrawCell TOrvaneListe::TypeDessinDominantColonne(int32_t col) {
  // Reads the column when it is not the one in place. If the reading cannot be made, because the
  // index is outside the grid or a reader is open, the answer is dwDefault and not the kind of
  // another column.
  if (col != FColonneInfosCellules) CollecterInfosColonne(col);
  return FColonneInfosCellules == col ? FTypeDessinDominant : TypeInfosCell::dwDefault;
}

TOrvaneListe::TBaliseDessin::TBaliseDessin(TOrvaneListe& liste, const QString& nom) : FListe(liste) {
  // The names of the open painting scopes form a stack; the destructor closes this one and takes
  // off the last name, so scopes have to end in the reverse order of their start, as local objects
  // do.
  liste.FBalisesDessin.append(nom);
  liste.OuvrirBaliseDessin(nom);
  if (liste.FEspionDessin) liste.FEspionDessin(nom);
}

TOrvaneListe::TBaliseDessin::~TBaliseDessin() {
  FListe.FermerBaliseDessin();
  FListe.FBalisesDessin.removeLast();
}

}  // namespace orvane
