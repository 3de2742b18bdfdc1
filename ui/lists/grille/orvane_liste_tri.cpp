// Title-click sorting, the scroll clamp after a resize, and small queries of
// the grid that the painting and the panel ask.
#include "ui/lists/grille/curseur_tri.h"
#include "ui/lists/grille/orvane_liste_prive.h"

#include <algorithm>
#include <utility>

namespace orvane {

// Without a TPanneauTri the panel sorts by the title itself. With one, AutoriserTri may refuse the
// click; otherwise the column number is recorded first, then the number of sorts decides: one is
// applied at once, two open the menu at the click, and other counts change nothing further.
void TOrvaneListe::TrierSurClicTitre(const QString& nomColonne, int32_t x, int32_t y) {
  if (!d->FPanneau) return;
  TPanneauTri* tris = d->FPanneau->PanneauTri();
  if (!tris) {
    d->FPanneau->TriParTitre(nomColonne);
    return;
  }
  if (!tris->AutoriserTri(x, y, nomColonne)) return;
  const int32_t numero = GetNumeroColonne(nomColonne);
  tris->SetColonneTriCliquee(numero);
  if (tris->NombreTris() == 1) {
    TCurseurTri& critere = *tris->CurseurTri(1);
    // A click on the column already sorted reverses it: a SensTri of 1 becomes -1, another value
    // becomes 1. A different column starts at 1.
    if (critere.NumeroColonne() == numero) {
      if (d->FInterfaceur) tris->AppliquerTri(critere, numero, critere.SensTri() == 1 ? -1 : 1);
    } else {
      tris->AppliquerTri(critere, numero, 1);
    }
  } else if (tris->NombreTris() == 2) {
    tris->CurseurTri(1)->SetInversionPopup(false);
    tris->CurseurTri(2)->SetInversionPopup(false);
    tris->AfficherMenuTri(mapToGlobal(QPoint(x, y)));
  }
}

void TOrvaneListe::AjusterTopLeft() {
  const TListCoord coin = d->FGeometrie.TopLeftAjuste(width() + d->FGeometrie.ListLineWidth + 1, height());
  MoveTopLeft(coin.X, coin.Y);
}

void TOrvaneListe::AjusterCellulesFixes() {
  if (!d->FPanneau) return;
  d->FPanneau->AjusterCellulesLignesFixes();
  d->FPanneau->AjusterCellulesColonnesFixes();
}

bool TOrvaneListe::EstCelluleEditee(int32_t col, int32_t row) const {
  return FEditionEnCours && FCelluleEdition.X == col && FCelluleEdition.Y == row;
}

bool TOrvaneListe::EstCelluleEditeeAjustee(int32_t col, int32_t row) const {
  return d->FAjustementSurCellule && EstCelluleEditee(col, row);
}

bool TOrvaneListe::EstColonneVisible(const TypeInfosDessinGrille& infos, int32_t col) const {
  return d->FGeometrie.EstColonneVisible(infos, col);
}

void TOrvaneListe::ViderInfosCellules() { InvaliderInfosCellules(); }

// Expects one height per row and throws before changing anything when the count differs from
// RowCount. Negative heights become 0, so {20, -5} is stored as {20, 0}. HauteursChangees runs
// last, once the new heights are in place.
void TOrvaneListe::SetHauteursLignes(std::vector<int32_t> hauteurs) {
  if (static_cast<int64_t>(hauteurs.size()) != d->FGeometrie.RowCount)
    throw EInvalidListOperation(SIndiceGrilleHorsLimites);
  for (int32_t& h : hauteurs) h = std::max(h, 0);
  d->FGeometrie.Hauteurs.Assigner(std::move(hauteurs), d->FGeometrie.DefaultRowHeight);
  HauteursChangees();
}

}  // namespace orvane
