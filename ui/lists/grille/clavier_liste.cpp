#include "ui/lists/grille/clavier_liste.h"

#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/lists/grille/orvane_liste_prive.h"

#include <algorithm>

namespace orvane {

void TClavierListe::ToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers modificateurs) {
  const auto& d = FGrille.d;
  if (d->FPanneau) d->FPanneau->KeyDown(touche, modificateurs);
  if (touche == 0) return;
  if (!FGrille.AccepterValidation(touche, modificateurs) || d->FGeometrie.RowCount <= d->FGeometrie.FixedRows) {
    touche = 0;
    return;
  }
  const bool ctrl = modificateurs & Qt::ControlModifier;
  const bool shift = modificateurs & Qt::ShiftModifier;
  TypeInfosDessinGrille infos;
  FGrille.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  TListCoord nouveau = d->FCurrent;
  TListCoord coin = d->FGeometrie.TopLeft;
  const TListCoord page = FGrille.TaillePage(infos);
  const bool celluleSeule = d->FGeometrie.Options & goCellSelect;

  if (ctrl) {
    switch (touche) {
      case VK_PRIOR: nouveau.Y = d->FGeometrie.TopLeft.Y; break;
      case VK_NEXT: nouveau.Y = infos.DerniereLigneEntiere; break;
      case VK_END: nouveau = {d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1}; break;
      case VK_HOME: nouveau = {d->FGeometrie.FixedCols, d->FGeometrie.FixedRows}; break;
      case VK_UP:
      case VK_DOWN: {
        // The list scrolls by one selectable row; the current cell stays.
        TListCoord haut{d->FGeometrie.TopLeft.X, d->FGeometrie.TopLeft.Y};
        const bool trouve =
            touche == VK_UP ? FGrille.LignePrecedenteSelectionnable(haut) : FGrille.LigneSuivanteSelectionnable(haut);
        if (trouve && haut.Y != d->FGeometrie.TopLeft.Y) {
          const TListCoord maximal =
              FGrille.CalcMaxTopLeft({d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1}, infos);
          const int32_t y = std::clamp(haut.Y, d->FGeometrie.FixedRows, std::max(d->FGeometrie.FixedRows, maximal.Y));
          if (y != d->FGeometrie.TopLeft.Y) FGrille.MoveTopLeft(d->FGeometrie.TopLeft.X, y);
        }
        touche = 0;
        FGrille.setFocus(Qt::OtherFocusReason);
        return;
      }
      default: break;
    }
  } else {
    switch (touche) {
      case VK_ESCAPE:
        if (FGrille.AvecEdition() && d->FSaisieCreationEnCours && d->FPanneau) d->FPanneau->SelectionChangee();
        break;
      case VK_PRIOR: nouveau.Y = std::max(nouveau.Y - page.Y, d->FGeometrie.FixedRows); break;
      case VK_NEXT: nouveau.Y = std::min(nouveau.Y + page.Y, d->FGeometrie.RowCount - 1); break;
      case VK_END: nouveau.Y = d->FGeometrie.RowCount - 1; break;
      case VK_HOME: nouveau.Y = d->FGeometrie.FixedRows; break;
      case VK_LEFT:
      case VK_RIGHT: {
        const bool droite = touche == VK_RIGHT;
        if (celluleSeule) {
          nouveau.X = std::clamp(nouveau.X + (droite ? 1 : -1), d->FGeometrie.FixedCols,
                                 std::max(d->FGeometrie.FixedCols, d->FGeometrie.ColCount - 1));
          break;
        }
        Cardinal numero = 0;
        if (!FGrille.LigneArticle(d->FCurrent.Y, numero, true)) break;
        TypeInfoCumul cumul;
        bool groupe = FGrille.LigneCumulDe(d->FCurrent, cumul) && cumul.EstDeployable();
        if (groupe) {
          cumul.NumeroArticle = numero;
          for (TAbstractInfoColonne* colonne : d->FColonnesVisibles.Items()) {
            TypeInfoCumul copie = cumul;
            TypeInfosCell specialisee;
            if (!colonne->CompleterInfosCumul(numero, copie, specialisee)) {
              groupe = false;
              break;
            }
          }
        }
        if (groupe && cumul.EstDeploye != droite) {
          FGrille.BasculerDeploiement(cumul, droite);
          touche = 0;
          break;
        }
        int32_t row = -1;
        if (droite) {
          const std::vector<Cardinal> fils = d->FInterfaceur->GetListeFils(numero, true, true);
          if (!fils.empty()) row = FGrille.RowDeNumero(fils.front());
        } else {
          row = FGrille.RowDeNumero(d->FInterfaceur->GetNumeroPere(numero));
        }
        if (row >= d->FGeometrie.FixedRows) nouveau.Y = row;
        break;
      }
      case VK_UP:
        if (nouveau.Y > d->FGeometrie.FixedRows) FGrille.LignePrecedenteSelectionnable(nouveau);
        break;
      case VK_DOWN:
        if (nouveau.Y < d->FGeometrie.RowCount - 1) FGrille.LigneSuivanteSelectionnable(nouveau);
        break;
      case VK_DELETE: FGrille.SupprimerSelection(); return;
      default: break;
    }
  }

  if (nouveau != d->FCurrent)
    FGrille.BornerCoordonnee(nouveau, d->FGeometrie.FixedCols, d->FGeometrie.FixedRows, d->FGeometrie.ColCount - 1,
                             d->FGeometrie.RowCount - 1);
  if (nouveau == d->FCurrent) {
    FGrille.setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!FGrille.RequeteSelection(nouveau, true)) return;
  FGrille.ReinitialiserRecherche();
  const bool etendre = shift && (d->FVelmoOptions & AvecMultiSelec);
  if (celluleSeule) {
    if (etendre && !d->FCellulesSelectionnees.empty())
      FGrille.SelectionnerBlocCellules(d->FCellulesSelectionnees.front(), nouveau);
    else
      FGrille.SelectionnerCellule(nouveau);
  } else if (etendre && !d->FNumerosSelectionnes.IsEmpty()) {
    FGrille.EtendreSelectionLignes(nouveau);
  } else {
    FGrille.SelectionnerLigneSeule(nouveau);
  }
  // The top-left cell follows the new cell out of the page.
  FGrille.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  const TListCoord maximal = FGrille.CalcMaxTopLeft(nouveau, infos);
  if (nouveau.X < coin.X)
    coin.X = nouveau.X;
  else if (nouveau.X > infos.DerniereColonneEntiere)
    coin.X = maximal.X;
  if (nouveau.Y < coin.Y)
    coin.Y = nouveau.Y;
  else if (nouveau.Y > infos.DerniereLigneEntiere)
    coin.Y = maximal.Y;
  const TListCoord plafond = FGrille.CalcMaxTopLeft({d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1}, infos);
  FGrille.BornerCoordonnee(coin, d->FGeometrie.FixedCols, d->FGeometrie.FixedRows, plafond.X, plafond.Y);
  FGrille.MoveTopLeft(coin.X, coin.Y);
  FGrille.MoveCurrent(nouveau.X, nouveau.Y, false);
  touche = 0;
  FGrille.setFocus(Qt::OtherFocusReason);
}

void TClavierListe::Presser(QKeyEvent* evenement) {
  const Qt::KeyboardModifiers modificateurs = evenement->modifiers();
  uint16_t touche = ToucheVirtuelle(evenement->key(), modificateurs);
  if (touche != 0) ToucheEnfoncee(touche, modificateurs);
  if (modificateurs & (Qt::ControlModifier | Qt::AltModifier)) {
    evenement->setAccepted(touche == 0);
    return;
  }
  // The characters of the keys that type one (Enter, Backspace and Escape included).
  QChar caractere;
  switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: caractere = u'\r'; break;
    case Qt::Key_Backspace: caractere = u'\b'; break;
    case Qt::Key_Escape: caractere = QChar(0x1B); break;
    default:
      if (evenement->text().size() == 1 && evenement->text().front().isPrint()) caractere = evenement->text().front();
      break;
  }
  if (!caractere.isNull()) {
    const bool rechercheEnCours = !FGrille.d->FRecherche.Saisie().isEmpty();
    FGrille.CaractereSaisi(caractere, modificateurs);
    // Escape that reset no search, and Enter that nothing of the list used,
    // go on to the window: its cancel and default buttons.
    const bool entree = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
    const bool echap = evenement->key() == Qt::Key_Escape;
    evenement->setAccepted(touche == 0 || !((echap && !rechercheEnCours) || entree));
    return;
  }
  evenement->setAccepted(touche == 0);
}

}  // namespace orvane
