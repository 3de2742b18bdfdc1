// The grid's rows as the keyboard, the mouse and the search read them: the
// article and description of a row's cell, the moves to the next selectable
// row, and the creation line's entry.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "tables/index_xi.h"

#include <QPointer>
#include <QScopeGuard>

#include <utility>

namespace orvane {

// --- Queries

int32_t TOrvaneListe::RowDeNumero(Cardinal numero) const {
  // Looks the article up in the current sort index, whose positions count from 1. The answer is -1
  // without an index, for number 0, or when the article is not in it, so it depends on the sort in
  // force.
  TIndexComparaison_* index = d->FInterfaceur ? d->FInterfaceur->GetIndexTri() : nullptr;
  if (!index || numero == 0) return -1;
  const int32_t position = index->PositionDe(numero);
  return position > 0 ? RowDeLigne(position) : -1;
}

bool TOrvaneListe::LigneArticle(int32_t row, Cardinal& numero, bool requiertDeploiement) const {
  // Cleared first, so every refusal leaves 0 in the caller's variable.
  numero = 0;
  if (row < d->FGeometrie.FixedRows || row >= d->FGeometrie.RowCount || !d->FInterfaceur) return false;
  if (requiertDeploiement && !d->FInterfaceur->GetEstArbre()) return false;
  numero = NumeroArticleDeLigne(LigneDeRow(row));
  return numero != 0;
}

bool TOrvaneListe::InfosCellColonne(int32_t col, int32_t row, const QRect& rectangle, TypeInfosCell& infos) {
  Cardinal numero = 0;
  TAbstractInfoColonne* colonne = GetColonneAffichee(col);
  // infos is reset only after both checks, so a refusal here leaves the caller's description
  // untouched.
  if (!colonne || !LigneArticle(row, numero, false)) return false;
  infos = TypeInfosCell::DefaultInfoCell(rectangle);
  return d->DemanderInfosCell(colonne, numero, infos);
}

bool TOrvaneListe::Prive::DemanderInfosCell(TAbstractInfoColonne* colonne, Cardinal numero, TypeInfosCell& infos) {
  // The former value is put back rather than false, so a nested request does not clear the flag of
  // the outer one. The scope guard also covers a column that throws.
  const bool demande = std::exchange(FDemandeInfosCell, true);
  const auto fin = qScopeGuard([this, demande] { FDemandeInfosCell = demande; });
  // The description is requested with an empty state, hence as for a cell that is not selected.
  TListVelmoDrawState etat = 0;
  return colonne->GetInfosCell(numero, etat, infos);
}

bool TOrvaneListe::Prive::GenreCelluleArticle(TAbstractInfoColonne* colonne, Cardinal numero,
                                              TypeInfosCell::TypeDrawCell& genre, bool& vide) {
  const bool demande = std::exchange(FDemandeInfosCell, true);
  const auto fin = qScopeGuard([this, demande] { FDemandeInfosCell = demande; });
  try {
    // dwDefault counts as no answer, so the caller has to obtain the full description instead.
    return colonne->GetGenreCell(numero, genre, vide) && genre != TypeInfosCell::dwDefault;
  } catch (const Exception&) {
    // The description tells (painting draws the error cell).
    return false;
  }
}

bool TOrvaneListe::AEnfants(Cardinal numero) const {
  // Outside a tree the answer is yes by default, so true alone does not prove that the article has
  // children.
  if (!d->FInterfaceur || !d->FInterfaceur->GetEstArbre()) return true;
  return !d->FInterfaceur->GetListeFils(numero, true, false).empty();
}

TAbstractInfoColonne* TOrvaneListe::ColonneTri1() const {
  if (!d->FPanneau || d->FPanneau->NombreTris() < 1) return nullptr;
  // Only visible columns are searched: if the first sort criterion is on a hidden column, the
  // result is null even though the list is sorted.
  for (TAbstractInfoColonne* colonne : FColonnesVisibles.Items())
    if (d->FPanneau->CritereTri(colonne->Nom) == 1) return colonne;
  return nullptr;
}

bool TOrvaneListe::TriDecroissant() const { return d->FInterfaceur && d->FInterfaceur->GetSensTris()[0] == -1; }

// --- Moves

bool TOrvaneListe::LigneSuivanteSelectionnable(TListCoord& cellule) {
  const int32_t depart = cellule.Y;
  // Y moves along with the walk because RequeteSelection judges the whole cell. From row 4, with 5
  // hidden, 6 refused and 7 accepted, Y ends at 7; if every row is refused it goes back to 4.
  for (int32_t row = d->FGeometrie.LigneAfficheeDepuis(cellule.Y + 1); row < d->FGeometrie.RowCount;
       row = d->FGeometrie.LigneAfficheeDepuis(row + 1)) {
    cellule.Y = row;
    if (RequeteSelection(cellule, true)) return true;
  }
  cellule.Y = depart;
  return false;
}

bool TOrvaneListe::LignePrecedenteSelectionnable(TListCoord& cellule) {
  const int32_t depart = cellule.Y;
  // The strict comparison stops before the first data row. With FixedRows at 1, starting from 4
  // with 3 and 2 refused, Y ends at 1 and the result is false, so false does not mean that the
  // cell has not moved. Y returns to its start only if that first row is hidden or absent.
  for (int32_t row = d->FGeometrie.Hauteurs.VisibleAvant(cellule.Y, d->FGeometrie.DefaultRowHeight);
       row > d->FGeometrie.FixedRows; row = d->FGeometrie.Hauteurs.VisibleAvant(row, d->FGeometrie.DefaultRowHeight)) {
    cellule.Y = row;
    if (RequeteSelection(cellule, true)) return true;
  }
  // The walk ends on the first data row, which is not asked.
  cellule.Y = d->FGeometrie.FixedRows < d->FGeometrie.RowCount && GetRowHeights(d->FGeometrie.FixedRows) > 0
                  ? d->FGeometrie.FixedRows
                  : depart;
  return false;
}

// --- Creation line

void TOrvaneListe::SaisirLigneCreation(int32_t col) {
  // The creation line is the last fixed row, so a grid without fixed rows gives -1 and has none.
  const int32_t rowCreation = d->FGeometrie.FixedRows - 1;
  if (rowCreation < 0 || !RequeteCreation({col, rowCreation})) return;
  const QPointer<TOrvaneListe> garde(this);
  // Without a column order there is no sequence to run: the click acts on the creation cell, and
  // the creation stays armed on return.
  if (FOrdreColonnes.empty()) {
    AnnulerSelection();
    FDragArme = kArmeCreation;
    MoveCurrent(col, rowCreation, true);
    Click();
    return;
  }
  const TListCoord precedente = d->FCurrent;
  AnnulerSelection();
  FDragArme = kArmeCreation;
  // Set before any edit, because ContinuerEditionParDefaut reads it to apply the creation line's
  // own key rules.
  FSaisieCreationEnCours = true;
  // Clears the creation state on every exit, exceptions included. It runs only at return, so the
  // closing moves and the final Click still see that state.
  struct TFinSaisie {
    QPointer<TOrvaneListe> liste;
    ~TFinSaisie() {
      if (!liste) return;
      liste->FSaisieCreationEnCours = false;
      liste->FDragArme = 0;
    }
  } finSaisie{garde};

  bool continuer = true;
  size_t rang = 0;
  while (continuer && rang < FOrdreColonnes.size() && isVisible()) {
    const int32_t numero = FOrdreColonnes[rang];
    // The order holds column numbers counted from 1; an invalid one ends the sequence.
    if (numero <= 0 || numero > FColonnesCreation.Count()) break;
    TAbstractInfoColonne* colonne = GetColonneParNumero(numero);
    const int32_t position = GetPositionAffichageColonne(numero);
    bool editee = false;
    TypeToucheDeValidation touche = tvRetour;
    // Display positions count from 1 and grid columns from 0, so position 3 is edited at X = 2. A
    // position of 0 or less is rejected just below, before c is used.
    TListCoord c{position - 1, rowCreation};
    if (colonne && position > 0 && colonne->EditableAvecProcedureEdition()) {
      MoveCurrent(c.X, c.Y, true);
      RendreVisible(c);
      DebuterEdition(c);
      continuer = false;
      {
        struct TFinEdition {
          QPointer<TOrvaneListe> liste;
          ~TFinEdition() {
            if (!liste) return;
            liste->FCelluleEdition = {-1, -1};
            liste->FEditionEnCours = false;
          }
        } finEdition{garde};
        colonne->AppliquerProcedureEdition(c.X, c.Y, touche, continuer);
        // The edit procedure may have destroyed the grid, so its members are off limits until this
        // test.
        if (!garde) return;
      }
      editee = true;
    }
    if (!editee) {
      // A column that cannot be edited is passed over.
      ++rang;
      if (rang >= FOrdreColonnes.size()) continuer = false;
      continue;
    }
    if (!continuer) break;
    TListCoord offset{0, 0};
    if (!d->FPanneau || !d->FPanneau->SurContinuerEdition(c, touche, offset))
      ContinuerEditionParDefaut(c, touche, offset);
    // Only the horizontal part counts here: a purely vertical offset ends the entry.
    if (offset.X == 0) break;
    // The offset moves through the ranks of FOrdreColonnes, not through displayed columns. The
    // signed type lets rank 0 with offset -1 give -1 instead of wrapping to a huge unsigned value.
    const int64_t suivant = static_cast<int64_t>(rang) + offset.X;
    if (suivant < 0 || suivant >= static_cast<int64_t>(FOrdreColonnes.size())) {
      rang = FOrdreColonnes.size();
      break;
    }
    rang = static_cast<size_t>(suivant);
  }
  // Still true when a key stopped the sequence or led past either end of the order; a procedure
  // that leaves it false ends the entry without this call.
  if (continuer && d->FPanneau) d->FPanneau->SurTerminerCreation();
  // The panel's handler may also have closed the grid.
  if (!garde) return;
  TListCoord retour = precedente;
  // The row and column counts may have changed since the entry began, so the earlier cell is
  // brought back within the present limits.
  BornerCoordonnee(retour, 0, 0, d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1);
  MoveCurrent(retour.X, retour.Y, true);
  RendreVisible(retour);
  if (d->FPanneau) d->FPanneau->SurTerminerEdition();
  update();
  Click();
}

}  // namespace orvane
