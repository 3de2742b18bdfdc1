// The list panel's fixed cells: rows under the grid and columns right of
// it, aligned with the grid's columns and rows; their sizes follow the
// grid's defaults until written.
#include "ui/lists/skin_liste.h"

#include "ui/drawing/mise_a_echelle.h"
#include "ui/lists/info_colonne.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// Manages the cells that stay fixed below and to the right of the grid. Each row or column follows
// the grid's default size until a size is written, after which the written one is kept. The panel
// owns these objects and resizes their cell arrays to match the grid's columns and rows, then asks
// for a new layout or a repaint. The summed sizes tell the layout how much room to set aside.
TypeFixedBottomRow::TypeFixedBottomRow(TOvCustomSkinListe* liste)
    : FOrvaneListe(liste->Liste()), FSkinListe(liste), FRowHeight(liste->Liste()->DefaultRowHeight()) {}

int32_t TypeFixedBottomRow::RowHeight() const {
  if (FDefaultRowHeight)
    return static_cast<int32_t>(std::lround(FOrvaneListe->DefaultRowHeight() * FOrvaneListe->FacteurTaille()));
  // A written height below the grid's minimum follows FacteurTaille, others FacteurHauteur. With a
  // minimum of 18, a height of 10 takes the first and 18 the second.
  const double facteur =
      FRowHeight < FOrvaneListe->HauteurMinLigne() ? FOrvaneListe->FacteurTaille() : FOrvaneListe->FacteurHauteur();
  return MettreAEchelle(static_cast<int32_t>(std::lround(FRowHeight * facteur)));
}

// The height is stored before any factor, so RowHeight() may answer another value than the one
// written. Nothing here returns the row to the default.
void TypeFixedBottomRow::SetRowHeight(int32_t hauteur) {
  FDefaultRowHeight = false;
  FRowHeight = hauteur;
  FSkinListe->Disposer();
}

void TypeFixedBottomRow::Reinitialiser() {
  if (FDefaultRowHeight) FRowHeight = FOrvaneListe->DefaultRowHeight();
}

// A width of 0 or less means following the grid's default: 0 tracks it, 80 stays 80 when the
// default changes.
TypeFixedRightCol::TypeFixedRightCol(TOvCustomSkinListe* liste, TAbstractInfoColonne* infoColonne, int32_t largeur)
    : FOrvaneListe(liste->Liste()),
      FSkinListe(liste),
      FColWidth(largeur > 0 ? largeur : liste->Liste()->DefaultColWidth()),
      FInfoColonne(infoColonne),
      FDefaultColWidth(largeur <= 0) {}

int32_t TypeFixedRightCol::ColWidth() const { return FDefaultColWidth ? FOrvaneListe->DefaultColWidth() : FColWidth; }

void TypeFixedRightCol::SetColWidth(int32_t largeur) {
  FDefaultColWidth = false;
  FColWidth = largeur;
  FSkinListe->Disposer();
}

void TypeFixedRightCol::Reinitialiser() {
  if (FDefaultColWidth) FColWidth = FOrvaneListe->DefaultColWidth();
}

void TOvCustomSkinListe::SetNombreLignesFixesBas(int32_t nombre) {
  // A negative count becomes 0. Only missing rows are created, so going from 2 to 3 keeps the
  // first two with their cells, and going from 3 to 1 destroys the last two.
  const auto n = static_cast<size_t>(std::max(0, nombre));
  while (FLignesFixesBas.size() < n) FLignesFixesBas.push_back(std::make_unique<TypeFixedBottomRow>(this));
  FLignesFixesBas.resize(n);
  AjusterCellulesLignesFixes();
}

void TOvCustomSkinListe::SetNombreCellulesTitreBas(int32_t nombre) {
  FNombreCellulesTitreBas = std::max(0, nombre);
  Disposer();
}

TypeFixedRightCol* TOvCustomSkinListe::AjouterColonneFixeDroite(TAbstractInfoColonne* infoColonne, int32_t largeur) {
  FColonnesFixesDroite.push_back(std::make_unique<TypeFixedRightCol>(this, infoColonne, largeur));
  TypeFixedRightCol* colonne = FColonnesFixesDroite.back().get();
  // Has to precede the cell adjustment, which adds this count to the grid's rows: 100 rows and 2
  // footer cells give 102 cells.
  colonne->SetFooterCellCnt(NombreLignesFixesBas());
  AjusterCellulesColonnesFixes();
  Disposer();
  // The panel keeps ownership. The pointer survives later additions, since the vector moves only
  // its unique_ptr elements.
  return colonne;
}

void TOvCustomSkinListe::AjusterCellulesLignesFixes() {
  for (const auto& ligne : FLignesFixesBas) ligne->Cells.resize(static_cast<size_t>(std::max(0, FListe->ColCount())));
  Disposer();
}

void TOvCustomSkinListe::AjusterCellulesColonnesFixes() {
  for (const auto& colonne : FColonnesFixesDroite)
    colonne->Cells.resize(static_cast<size_t>(std::max(0, FListe->RowCount()) + colonne->FooterCellCnt()));
  // Only a repaint is requested; a caller that changes the total width has to call Disposer
  // itself.
  FRepeindreFixes = true;
}

void TOvCustomSkinListe::ReinitialiserLignesFixes() {
  for (const auto& ligne : FLignesFixesBas) ligne->Reinitialiser();
  Invalidate();
}

void TOvCustomSkinListe::ReinitialiserColonnesFixes() {
  for (const auto& colonne : FColonnesFixesDroite) colonne->Reinitialiser();
  FRepeindreFixes = true;
}

int32_t TOvCustomSkinListe::LargeurColonnesFixesDroite() const {
  int32_t largeur = 0;
  // A column without InfoColonne takes no width, and EstColonneFixeDroite ignores it as well.
  for (const auto& colonne : FColonnesFixesDroite)
    if (colonne->InfoColonne()) largeur += colonne->ColWidth();
  return largeur;
}

int32_t TOvCustomSkinListe::HauteurLignesFixesBas() const {
  int32_t hauteur = 0;
  for (const auto& ligne : FLignesFixesBas) hauteur += ligne->RowHeight();
  return hauteur;
}

bool TOvCustomSkinListe::EstColonneFixeDroite(int32_t numero) {
  return std::any_of(FColonnesFixesDroite.begin(), FColonnesFixesDroite.end(), [numero](const auto& colonne) {
    return colonne->InfoColonne() && colonne->InfoColonne()->Numero == numero;
  });
}

}  // namespace orvane
