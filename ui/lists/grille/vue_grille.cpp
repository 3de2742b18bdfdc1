/*
 * Passes read requests on to the grid. Apart from Widget(), the methods hand their arguments to
 * the method of the same name on FGrille and return its answer, with no state or logic of their
 * own. The bodies stand here because they need the full grid type, which the header only declares.
 */
#include "ui/lists/grille/vue_grille.h"

#include "ui/lists/grille/orvane_liste.h"

namespace orvane {

// The view keeps the grid as const, while Qt calls such as setFocus need a plain QWidget pointer;
// the cast gives that access. Ownership of the widget does not move to the caller.
QWidget* TVueGrille::Widget() const { return const_cast<TOrvaneListe*>(FGrille); }
const TGeometrieListe& TVueGrille::Geometrie() const { return FGrille->Geometrie(); }
int32_t TVueGrille::ColCount() const { return FGrille->ColCount(); }
int32_t TVueGrille::RowCount() const { return FGrille->RowCount(); }
int32_t TVueGrille::FixedCols() const { return FGrille->FixedCols(); }
int32_t TVueGrille::FixedRows() const { return FGrille->FixedRows(); }
int32_t TVueGrille::DefaultRowHeight() const { return FGrille->DefaultRowHeight(); }
int32_t TVueGrille::ListLineWidth() const { return FGrille->ListLineWidth(); }
// A column outside the width table gets the default width, not an error.
int32_t TVueGrille::GetColWidths(int32_t col) const { return FGrille->GetColWidths(col); }
int32_t TVueGrille::GetRowHeights(int32_t row) const { return FGrille->GetRowHeights(row); }
int32_t TVueGrille::TopRow() const { return FGrille->TopRow(); }
TListOptions TVueGrille::Options() const { return FGrille->Options(); }
TVelmoOptions TVueGrille::VelmoOptions() const { return FGrille->VelmoOptions(); }
QRect TVueGrille::CellRect(int32_t col, int32_t row, bool visibleSeulement) const {
  return FGrille->CellRect(col, row, visibleSeulement);
}
// Answers {-1, -1} when the point meets no cell.
TListCoord TVueGrille::MouseCoord(int32_t x, int32_t y) const { return FGrille->MouseCoord(x, y); }
int32_t TVueGrille::LigneDeRow(int32_t row) const { return FGrille->LigneDeRow(row); }
int32_t TVueGrille::RowDeLigne(int32_t ligne) const { return FGrille->RowDeLigne(ligne); }
int32_t TVueGrille::RowDeNumero(Cardinal numero) const { return FGrille->RowDeNumero(numero); }
int32_t TVueGrille::RowCreation() const { return FGrille->RowCreation(); }
int32_t TVueGrille::NombreLignes() const { return FGrille->NombreLignes(); }
Cardinal TVueGrille::NumeroArticleDeLigne(int32_t ligne) const { return FGrille->NumeroArticleDeLigne(ligne); }
// n counts from 1; 0 comes back for an n outside the selection.
int32_t TVueGrille::GetLigneSelectionnee(int32_t n) const { return FGrille->GetLigneSelectionnee(n); }
int32_t TVueGrille::NombreLignesSelectionnees() const { return FGrille->NombreLignesSelectionnees(); }
// A reference into the grid: the next change of the selected cells shows through it, so copy what
// must outlast one.
const std::vector<TListCoord>& TVueGrille::CellulesSelectionnees() const { return FGrille->CellulesSelectionnees(); }
TypeEtatGrille TVueGrille::EtatGrille() const { return FGrille->EtatGrille(); }
int32_t TVueGrille::NombreColonnes() const { return FGrille->NombreColonnes(); }
// col counts from 0 among the shown columns; nullptr outside them.
TAbstractInfoColonne* TVueGrille::GetColonneAffichee(int32_t col) const { return FGrille->GetColonneAffichee(col); }
TAbstractInfoColonne* TVueGrille::GetColonneParNom(const QString& nom) const { return FGrille->GetColonneParNom(nom); }
// An unknown name gives the width of grid column 0.
int32_t TVueGrille::GetLargeurColonneParNom(const QString& nom) const { return FGrille->GetLargeurColonneParNom(nom); }
QStringList TVueGrille::NomsColonnesAffichees() const { return FGrille->NomsColonnesAffichees(); }
int32_t TVueGrille::LargeurIndentationCumul(const TypeInfoCumul& cumul) const {
  return FGrille->LargeurIndentationCumul(cumul);
}
// A button the line does not have gives the x just after its last one.
int32_t TVueGrille::XBoutonCumul(const TypeInfoCumul& cumul, TypeBoutonCumul bouton) const {
  return FGrille->XBoutonCumul(cumul, bouton);
}
int32_t TVueGrille::NombreNiveaux() const { return FGrille->NombreNiveaux(); }
TListVelmoDrawState TVueGrille::EtatAlterne(int32_t row, TListVelmoDrawState etat) const {
  return FGrille->EtatAlterne(row, etat);
}
QFont TVueGrille::PoliceCanvas() const { return FGrille->PoliceCanvas(); }
QString TVueGrille::LibelleCreationLong() const { return FGrille->LibelleCreationLong(); }

}  // namespace orvane
