/*
 * Describes a grid's columns: their titles, width rules and painting hooks, and the tables that
 * keep them in order. The base class answers each hook neutrally, so a concrete column overrides
 * only what it needs; the Create methods fill it in after construction. The next class adds what
 * needs the grid through VelmoStringList: measuring widths, placing group cells and painting
 * titles. The tables hold raw pointers and delete them only when they own them. The last functions
 * hand out the grid under the type of one of its parts.
 */
#include "ui/lists/grille/info_colonne.h"

#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/grille/parties_grille.h"

#include <algorithm>

namespace orvane {

// --- TAbstractInfoColonneBase

void TAbstractInfoColonneBase::InitialiserDefauts() {
  // Initialiser calls this first, so whatever a Create method sets afterwards prevails over these
  // values.
  NombreMinChar = 3;
  NombreMaxChar = 100;
  Borders = cbLeft | cbRight;
  DrawLines = true;
  DrawTitleLine = true;
  FTitrePicTxtPosition = ptpRightPicCenterTxt;
  FOrvaFont.Reset();
}

std::optional<TCanvas> TAbstractInfoColonneBase::GetCanvas() { return std::nullopt; }
bool TAbstractInfoColonneBase::GetEditable() { return FEditable; }

void TAbstractInfoColonneBase::SetFixed(bool valeur) {
  FFixed = valeur;
  // A fixed column cannot also be an always visible one. Unfixing it later does not bring
  // ToujoursVisible back.
  if (valeur) ToujoursVisible = false;
}

int32_t TAbstractInfoColonneBase::GetLargeurDefaultAuDPI() { return 0; }
bool TAbstractInfoColonneBase::EstRepetitionCumul(Cardinal, int32_t, const TypeInfoCumul&) { return false; }
bool TAbstractInfoColonneBase::EstPremiereCelluleDeNiveau(Cardinal, int32_t, const TypeInfoCumul&) { return false; }
void TAbstractInfoColonneBase::RecupererObjets(TDictionnaireObjetParClasse*) {}
QString TAbstractInfoColonneBase::HintCelluleTitre() { return FDefaultHintCelluleTitre; }
// False tells the caller that the column has no description to give; an export then paints the
// cell instead.
bool TAbstractInfoColonneBase::GetInfosCell(Cardinal, TListVelmoDrawState&, TypeInfosCell&) { return false; }
bool TAbstractInfoColonneBase::GetGenreCell(Cardinal, TypeInfosCell::TypeDrawCell&, bool&) { return false; }
void TAbstractInfoColonneBase::DessinerCellule(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}
void TAbstractInfoColonneBase::DessinerCumulPersonnalise(Cardinal, const QRect&, const QRect&, TListVelmoDrawState,
                                                         const TypeInfoCumul&) {}
// Unlike the other hooks, the neutral answer here is true: the group information stands as the
// caller filled it.
bool TAbstractInfoColonneBase::CompleterInfosCumul(Cardinal, TypeInfoCumul&, TypeInfosCell&) { return true; }
void TAbstractInfoColonneBase::DessinerCelluleOverlay(int32_t, int32_t, const QRect&, TCanvas, bool, bool& rafraichir) {
  // The output is written even though nothing is drawn, so the caller never reads an unset value.
  rafraichir = false;
}
void TAbstractInfoColonneBase::DessinerCelluleTitre(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}
void TAbstractInfoColonneBase::DessinerCelluleCreation(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}
// The key and the continue flag keep the values the caller gave them.
void TAbstractInfoColonneBase::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&, bool&) {}
// Asks GetEditable rather than reading FEditable, so both questions get the same answer unless a
// column overrides this one.
bool TAbstractInfoColonneBase::EditableAvecProcedureEdition() { return GetEditable(); }
TypeActionEdition TAbstractInfoColonneBase::GetActionEdition(Cardinal, int32_t) { return aeDblClick; }
void TAbstractInfoColonneBase::DessinerFixedBottomRowTitre(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}
void TAbstractInfoColonneBase::DessinerFixedBottomRow(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}
void TAbstractInfoColonneBase::DoubleClickFixedBottomRow(int32_t, int32_t) {}
QString TAbstractInfoColonneBase::HintFixedBottomRow(int32_t) { return {}; }
TCursor TAbstractInfoColonneBase::GetFixedBottomCursor(int32_t, int32_t, int32_t, int32_t) { return 0; }
void TAbstractInfoColonneBase::DessinerFixedRightColTitre(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}
void TAbstractInfoColonneBase::DessinerFixedRightCol(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}
void TAbstractInfoColonneBase::DoubleClickFixedRightCol(int32_t, int32_t) {}
QString TAbstractInfoColonneBase::HintFixedRightCol(int32_t) { return {}; }
TCursor TAbstractInfoColonneBase::GetFixedRightCursor(int32_t, int32_t, int32_t, int32_t) { return 0; }

void TAbstractInfoColonneBase::Initialiser(const QString& nom, const QString& hintTitre) {
  InitialiserDefauts();
  Nom = nom;
  FDefaultHintCelluleTitre = hintTitre;
  Autorisee = true;
  FEditable = true;
}

void TAbstractInfoColonneBase::CreateLargeur(const QString& nom, int32_t largeur, const QString& hintTitre) {
  Initialiser(nom, hintTitre);
  // A column created by width alone has no title; DessinerTitre then paints nothing unless it has
  // an image or a glyph.
  TitreCourt.clear();
  TitreLong.clear();
  Largeur = largeur;
  // Keeps the width unscaled as the default; GetLargeurDefaultAuDPI scales it from there, while
  // Largeur may change.
  FLargeurDefautDPI96 = largeur;
}

void TAbstractInfoColonneBase::CreateTitre(const QString& nom, const QString& titreCourt, const QString& titreLong,
                                           int32_t largeur, const QString& hintTitre, bool toujoursVisible,
                                           const QImage* image) {
  Initialiser(nom, hintTitre);
  SetTitres(titreCourt, titreLong);
  Largeur = largeur;
  FLargeurDefautDPI96 = largeur;
  ToujoursVisible = toujoursVisible;
  FImage = image;
}

void TAbstractInfoColonneBase::CreateNbChr(const QString& nom, const QString& titreCourt, const QString& titreLong,
                                           const QString& hintTitre, int32_t nombreDefaultChar, bool toujoursVisible,
                                           const QImage* image) {
  Initialiser(nom, hintTitre);
  SetTitres(titreCourt, titreLong);
  // Stored directly, not through SetNombreDefaultChar, so no width is computed here;
  // GetLargeurDefaultAuDPI derives it from the count when asked.
  FNombreDefaultChar = nombreDefaultChar;
  ToujoursVisible = toujoursVisible;
  FImage = image;
}

void TAbstractInfoColonneBase::CreateChaineLargeur(const QString& nom, const QString& titreCourt,
                                                   const QString& titreLong, const QString& chaineLargeurInitiale,
                                                   const QString& hintTitre, bool toujoursVisible,
                                                   const QImage* image) {
  Initialiser(nom, hintTitre);
  SetTitres(titreCourt, titreLong);
  // Both widths are 0 because the text below is what gets measured, which takes the grid's font
  // and resolution.
  Largeur = 0;
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC = chaineLargeurInitiale;
  ToujoursVisible = toujoursVisible;
  FImage = image;
}

void TAbstractInfoColonneBase::SetTitres(const QString& court, const QString& titreLong) {
  // Each title stands in for the other when that one is empty: "Qty" with no long title gives
  // "Qty" for both. Two empty titles stay empty.
  TitreCourt = court.isEmpty() ? titreLong : court;
  TitreLong = titreLong.isEmpty() ? court : titreLong;
}

void TAbstractInfoColonneBase::SetNombreDefaultChar(int32_t valeur) {
  FNombreDefaultChar = valeur;
  // A count of zero or less is stored but leaves the other width sources in force.
  if (valeur <= 0) return;
  FLargeurDefautDPI96 = 0;
  // GetLargeurDefaultAuDPI tries this text before the count, so it must be emptied for the count
  // to take effect.
  ChaineLargeurInitialeUC.clear();
  // A width read back from persistence is the one to keep, so the computed default does not
  // replace it.
  if (!FLargeurLuePersistance) Largeur = GetLargeurDefaultAuDPI();
}

// --- TAbstractInfoColonne

std::optional<TCanvas> TAbstractInfoColonne::GetCanvas() {
  if (!VelmoStringList) return std::nullopt;
  return VelmoStringList->CanvasDessin();
}

void TAbstractInfoColonne::SetFixed(bool valeur) {
  TAbstractInfoColonneBase::SetFixed(valeur);
  // Only fixing goes further: it hides the column in the grid and withdraws its authorisation.
  // Unfixing restores neither, which is left to the caller.
  if (!valeur) return;
  if (VelmoStringList) VelmoStringList->SetColonneVisibleParNumero(Numero, false);
  Autorisee = false;
}

// The first source available decides: the typical cell, the width text, the character count, then
// the fixed default. Without a grid there is no font or resolution to measure with, so the
// unscaled default is returned.
int32_t TAbstractInfoColonne::GetLargeurDefaultAuDPI() {
  if (!VelmoStringList) return FLargeurDefautDPI96;
  const int32_t dpi = VelmoStringList->Resolution();
  const QFont police = VelmoStringList->PoliceCanvas();
  // One scaled margin of 4 on each side: where 4 scales to itself, a text 60 wide gives 68.
  const int32_t marges = 2 * MettreAEchelleDPI(4, dpi);
  const auto largeur = [&](const QFont& p, const QString& texte) {
    return TailleTexte(p, texte, dpi).width() + marges;
  };
  // Measured in the typical cell's own bold and italic, since these change the width.
  if (ChaineTypeCol.FDrawCell != TypeInfosCell::dwDefault) {
    QFont p = police;
    p.setBold((ChaineTypeCol.FFontStyle & fsBold) != 0);
    p.setItalic((ChaineTypeCol.FFontStyle & fsItalic) != 0);
    return largeur(p, ChaineTypeCol.ToString());
  }
  if (!ChaineLargeurInitialeUC.isEmpty()) {
    QFont gras = police;
    gras.setBold(true);
    // The short title counts too, so the column is never narrower by default than its own heading
    // in bold.
    return std::max(largeur(gras, TitreCourt), largeur(gras, ChaineLargeurInitialeUC));
  }
  // Measured as a run of zeros: a count of 5 measures "00000".
  if (FNombreDefaultChar > 0) return largeur(police, QString(FNombreDefaultChar, u'0'));
  return MettreAEchelleDPI(FLargeurDefautDPI96, dpi);
}

// The bare text width of the typical cell, without the margins GetLargeurDefaultAuDPI adds. False,
// with 0, when there is no typical cell or no grid.
bool TAbstractInfoColonne::GetLargeurTypeCol(int32_t& largeur) {
  largeur = 0;
  if (ChaineTypeCol.FDrawCell == TypeInfosCell::dwDefault || !VelmoStringList) return false;
  QFont p = VelmoStringList->PoliceCanvas();
  p.setBold((ChaineTypeCol.FFontStyle & fsBold) != 0);
  p.setItalic((ChaineTypeCol.FFontStyle & fsItalic) != 0);
  largeur = TailleTexte(p, ChaineTypeCol.ToString(), VelmoStringList->Resolution()).width();
  return true;
}

bool TAbstractInfoColonne::EstPremiereCelluleDeNiveau(Cardinal, int32_t col, const TypeInfoCumul& infoCumul) {
  if (infoCumul.DessinCumul != dcCellule && infoCumul.DessinCumul != dcCustom) return false;
  const bool coche = VelmoStringList && VelmoStringList->AvecColonneCoche();
  // Column 0 is then the check column and never carries a group's text.
  if (coche && col == 0) return false;
  const int32_t l = infoCumul.Level;
  const int32_t m = infoCumul.LevelMax;
  // Levels count from 1 and columns from 0: without a check column, level 2 of 4 starts in column
  // 1. The deepest level (l equal to m) never matches.
  if (infoCumul.CustomColIndex == -1 && l > 0 && l < m && col == l - 1) return true;
  // The check column shifts the groups one place right, so the column equal to the level matches
  // as well.
  return coche && l > 0 && l < m && col == l;
}

bool TAbstractInfoColonne::EstRepetitionCumul(Cardinal, int32_t col, const TypeInfoCumul& infoCumul) {
  if (infoCumul.DessinCumul != dcCellule && infoCumul.DessinCumul != dcCustom) return false;
  const bool coche = VelmoStringList && VelmoStringList->AvecColonneCoche();
  if (coche && col == 0) return false;
  const int32_t l = infoCumul.Level;
  const int32_t c = infoCumul.CustomColIndex;
  // True for the cells left of the group's own. Without a check column, level 3 repeats in columns
  // 0 and 1. A custom column index of 4 makes columns 0 to 3 repetitions whatever the level.
  return (c == -1 && l > 1 && col < l - 1) || (coche && l > 1 && col <= l - 1) || (c > 0 && col < c);
}

void TAbstractInfoColonne::DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState) {
  DessinerTitre(col, row, rectangle);
}

void TAbstractInfoColonne::DessinerFixedRightColTitre(int32_t col, int32_t row, const QRect& rectTitre,
                                                      TListVelmoDrawState) {
  DessinerTitre(col, row, rectTitre);
}

void TAbstractInfoColonne::DessinerTitre(int32_t, int32_t, const QRect& rectangle) {
  if (!VelmoStringList) return;
  // An image wins over a glyph, and a glyph over text; both titles go along with the picture. With
  // none of the three nothing is painted.
  if (Image() && !Image()->isNull()) {
    VelmoStringList->DessinerTitreImage(rectangle, *Image(), TitrePicTxtPosition(), TitreLong, TitreCourt);
  } else if (OrvaFont().Initialized()) {
    VelmoStringList->DessinerTitreGlyphe(rectangle, OrvaFont(), TitrePicTxtPosition(), TitreLong, TitreCourt);
  } else if (!TitreLong.isEmpty() || !TitreCourt.isEmpty()) {
    VelmoStringList->DessinerTitreTexte(rectangle, TitreLong, TitreCourt);
  }
}

// The caller owns the column; a table given its raw pointer deletes it only if it is an owning
// one.
std::unique_ptr<TInfoColonne> TInfoColonne::CreateNom(const QString& nom, int32_t largeur, const QString& hintTitre) {
  auto c = std::make_unique<TInfoColonne>();
  c->CreateLargeur(nom, largeur, hintTitre);
  return c;
}

// --- Column tables

TTableInfoColonne::~TTableInfoColonne() { Clear(); }

// A linear search giving the first match, or null when no column has that name.
TAbstractInfoColonne* TTableInfoColonne::GetByNom(const QString& nom) const {
  for (TAbstractInfoColonne* c : FItems)
    if (c->Nom == nom) return c;
  return nullptr;
}

int32_t TTableInfoColonne::IndexOf(const TAbstractInfoColonne* colonne) const {
  const auto it = std::find(FItems.begin(), FItems.end(), colonne);
  return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TTableInfoColonne::Insert(int32_t position, TAbstractInfoColonne* colonne) {
  // An out-of-range position is brought back to the nearest end: 10 in a table of 3 appends.
  position = std::clamp(position, 0, Count());
  FItems.insert(FItems.begin() + position, colonne);
}

void TTableInfoColonne::Delete(int32_t position) {
  if (position < 0 || position >= Count()) return;
  TAbstractInfoColonne* c = FItems[static_cast<size_t>(position)];
  // The entry leaves the table before the column is deleted, so the table never holds a dangling
  // pointer.
  FItems.erase(FItems.begin() + position);
  if (FProprietaire) delete c;
}

void TTableInfoColonne::Move(int32_t de, int32_t vers) {
  if (de < 0 || de >= Count() || vers < 0 || vers >= Count() || de == vers) return;
  TAbstractInfoColonne* c = FItems[static_cast<size_t>(de)];
  FItems.erase(FItems.begin() + de);
  // The target is the index the column ends up at, counted after its removal: moving 0 to 2 in A B
  // C D gives B C A D.
  FItems.insert(FItems.begin() + vers, c);
}

void TTableInfoColonne::Clear() {
  while (!FItems.empty()) {
    // Emptied from the back, each pointer removed before its column is deleted, so a destructor
    // that looks at the table finds only live columns.
    TAbstractInfoColonne* c = FItems.back();
    FItems.pop_back();
    if (FProprietaire) delete c;
  }
}

TAbstractInfoColonne* TTableInfoColonneOrdreCreation::GetByNumero(int32_t numero) const {
  // In creation order the number is the position plus one, so number 1 is entry 0 and no search is
  // needed.
  if (numero < 1 || numero > Count()) return nullptr;
  return (*this)[numero - 1];
}

TAbstractInfoColonne* TTableInfoColonneOrdonnee::GetByNumero(int32_t numero) const {
  // Here the order is independent of the numbers, so each column's Numero has to be compared.
  for (TAbstractInfoColonne* c : Items())
    if (c->Numero == numero) return c;
  return nullptr;
}

// This accessor and the four after it dereference the grid unchecked: call them only on a column
// attached to one.
TPeintresCellules& TAbstractInfoColonne::Peintres() const { return *VelmoStringList; }

TCaptureGrille& TAbstractInfoColonne::Capture() const { return *VelmoStringList; }

TColonnesGrille& TAbstractInfoColonne::Colonnes() const { return *VelmoStringList; }

TControlesDessinesGrille& TAbstractInfoColonne::ControlesDessines() const { return *VelmoStringList; }

TVueGrille TAbstractInfoColonne::Vue() const { return TVueGrille(*VelmoStringList); }

// Plain conversions to a base class, kept where the grid's full definition is included; callers
// that only have its forward declaration can still reach a part. The result is the grid itself and
// lives as long as it does.
TPeintresCellules& PeintresDe(TOrvaneListe& grille) { return grille; }

TCaptureGrille& CaptureDe(TOrvaneListe& grille) { return grille; }

TColonnesGrille& ColonnesDe(TOrvaneListe& grille) { return grille; }

TControlesDessinesGrille& ControlesDessinesDe(TOrvaneListe& grille) { return grille; }

TEditionGrille& EditionDe(TOrvaneListe& grille) { return grille; }

ISaisieDansListe& SaisieDe(TOrvaneListe& grille) { return grille; }

}  // namespace orvane
