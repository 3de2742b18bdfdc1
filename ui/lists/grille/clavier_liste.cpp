/*
 * Turns key presses into moves of the grid's current cell, its selection and its scroll position,
 * and feeds typed characters to the type-ahead search. Presser maps the Qt event to a virtual key,
 * runs ToucheEnfoncee on it, then hands over the character, if any. The two share touche, passed
 * by reference: ToucheEnfoncee sets it to 0 when it has used the key, and Presser decides from
 * that whether the event is accepted. Inside ToucheEnfoncee most keys only compute a target cell,
 * nouveau; one common tail then clamps it, asks permission, selects, scrolls and moves.
 */
#include "ui/lists/grille/clavier_liste.h"

#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/lists/grille/orvane_liste.h"

#include <algorithm>

namespace orvane {

void TClavierListe::ToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers modificateurs) {
  const TGeometrieListe& g = FGrille.Geometrie();
  if (FGrille.Panneau()) FGrille.Panneau()->KeyDown(touche, modificateurs);
  if (touche == 0) return;
  if (!FGrille.AccepterValidation(touche, modificateurs)) {
    touche = 0;
    return;
  }
  if (g.RowCount <= g.FixedRows) {
    // Without data rows the grid has no use for Escape: it goes on to the window.
    if (touche != VK_ESCAPE) touche = 0;
    return;
  }
  const bool ctrl = modificateurs & Qt::ControlModifier;
  const bool shift = modificateurs & Qt::ShiftModifier;
  TypeInfosDessinGrille infos;
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  TListCoord nouveau = FGrille.Current();
  TListCoord coin = g.TopLeft;
  const TListCoord page = FGrille.TaillePage(infos);
  const bool celluleSeule = g.Options & goCellSelect;

  if (ctrl) {
    // With Ctrl, Page Up and Page Down stay on the current page: they go to its first row and its
    // last whole row. Keys not listed leave nouveau unchanged and end at the equality test below.
    switch (touche) {
      case VK_PRIOR: nouveau.Y = g.TopLeft.Y; break;
      case VK_NEXT: nouveau.Y = infos.DerniereLigneEntiere; break;
      case VK_END: nouveau = {g.ColCount - 1, g.RowCount - 1}; break;
      case VK_HOME: nouveau = {g.FixedCols, g.FixedRows}; break;
      case VK_UP:
      case VK_DOWN: {
        // The list scrolls by one selectable row; the current cell stays.
        TListCoord haut{g.TopLeft.X, g.TopLeft.Y};
        const bool trouve =
            touche == VK_UP ? FGrille.LignePrecedenteSelectionnable(haut) : FGrille.LigneSuivanteSelectionnable(haut);
        if (trouve && haut.Y != g.TopLeft.Y) {
          const TListCoord maximal = FGrille.CalcMaxTopLeft({g.ColCount - 1, g.RowCount - 1}, infos);
          // The inner max keeps the upper bound from falling below FixedRows, since std::clamp is
          // undefined when its bounds cross.
          const int32_t y = std::clamp(haut.Y, g.FixedRows, std::max(g.FixedRows, maximal.Y));
          if (y != g.TopLeft.Y) FGrille.MoveTopLeft(g.TopLeft.X, y);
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
        if (FGrille.AvecEdition() && FGrille.SaisieCreationEnCours() && FGrille.Panneau())
          FGrille.Panneau()->SelectionChangee();
        break;
      // With 1 fixed row and a page of 10, Page Up from row 4 gives max(-6, 1), the first data
      // row.
      case VK_PRIOR: nouveau.Y = std::max(nouveau.Y - page.Y, g.FixedRows); break;
      case VK_NEXT: nouveau.Y = std::min(nouveau.Y + page.Y, g.RowCount - 1); break;
      case VK_END: nouveau.Y = g.RowCount - 1; break;
      case VK_HOME: nouveau.Y = g.FixedRows; break;
      case VK_LEFT:
      case VK_RIGHT: {
        const bool droite = touche == VK_RIGHT;
        if (celluleSeule) {
          nouveau.X = std::clamp(nouveau.X + (droite ? 1 : -1), g.FixedCols, std::max(g.FixedCols, g.ColCount - 1));
          break;
        }
        // In row mode, Left and Right walk the tree: they first fold or unfold the current group,
        // and only when it is already in that state go to the parent or the first child.
        Cardinal numero = 0;
        if (!FGrille.LigneArticle(FGrille.Current().Y, numero, true)) break;
        TypeInfoCumul cumul;
        bool groupe = FAcces.LigneCumulDe(FGrille.Current(), cumul) && cumul.EstDeployable();
        if (groupe) {
          cumul.NumeroArticle = numero;
          // One column that cannot complete the group's data is enough to rule out folding. Each
          // column works on its own copy, so cumul reaches BasculerDeploiement untouched by them.
          for (TAbstractInfoColonne* colonne : FGrille.ColonnesVisibles().Items()) {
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
        // Stays -1 when there is no child, which the test against FixedRows then rejects, so the
        // cell does not move.
        int32_t row = -1;
        if (droite) {
          const std::vector<Cardinal> fils = FGrille.Interfaceur()->GetListeFils(numero, true, true);
          if (!fils.empty()) row = FGrille.RowDeNumero(fils.front());
        } else {
          row = FGrille.RowDeNumero(FGrille.Interfaceur()->GetNumeroPere(numero));
        }
        if (row >= g.FixedRows) nouveau.Y = row;
        break;
      }
      case VK_UP:
        if (nouveau.Y > g.FixedRows) FGrille.LignePrecedenteSelectionnable(nouveau);
        break;
      case VK_DOWN:
        if (nouveau.Y < g.RowCount - 1) FGrille.LigneSuivanteSelectionnable(nouveau);
        break;
      case VK_DELETE: FGrille.SupprimerSelection(); return;
      default: break;
    }
  }

  if (nouveau != FGrille.Current())
    FGrille.BornerCoordonnee(nouveau, g.FixedCols, g.FixedRows, g.ColCount - 1, g.RowCount - 1);
  // A key that moves nothing, such as Up on the first data row, ends here with touche still
  // non-zero.
  if (nouveau == FGrille.Current()) {
    FGrille.setFocus(Qt::OtherFocusReason);
    return;
  }
  // Asked before the search, selection or scroll is touched, so a refusal leaves them as they
  // were.
  if (!FGrille.RequeteSelection(nouveau, true)) return;
  FGrille.ReinitialiserRecherche();
  const bool etendre = shift && (FGrille.VelmoOptions() & AvecMultiSelec);
  if (celluleSeule) {
    // The first selected cell is the fixed corner of the block, so front() needs the list to be
    // non-empty; otherwise the new cell is selected alone.
    if (etendre && !FGrille.CellulesSelectionnees().empty())
      FGrille.SelectionnerBlocCellules(FGrille.CellulesSelectionnees().front(), nouveau);
    else
      FGrille.SelectionnerCellule(nouveau);
  } else if (etendre && !FGrille.NumerosSelectionnes().IsEmpty()) {
    FGrille.EtendreSelectionLignes(nouveau);
  } else {
    FGrille.SelectionnerLigneSeule(nouveau);
  }
  // The top-left cell follows the new cell out of the page.
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  // Each axis scrolls on its own. With top row 5 and last whole row 14, row 4 becomes the top row,
  // row 10 scrolls nothing, and row 15 takes maximal.Y.
  const TListCoord maximal = FGrille.CalcMaxTopLeft(nouveau, infos);
  if (nouveau.X < coin.X)
    coin.X = nouveau.X;
  else if (nouveau.X > infos.DerniereColonneEntiere)
    coin.X = maximal.X;
  if (nouveau.Y < coin.Y)
    coin.Y = nouveau.Y;
  else if (nouveau.Y > infos.DerniereLigneEntiere)
    coin.Y = maximal.Y;
  // The limit computed for the last cell keeps the page from scrolling past the end of the grid.
  const TListCoord plafond = FGrille.CalcMaxTopLeft({g.ColCount - 1, g.RowCount - 1}, infos);
  FGrille.BornerCoordonnee(coin, g.FixedCols, g.FixedRows, plafond.X, plafond.Y);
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
  // Enter, Backspace and Escape are control characters, which the isPrint test would drop, so they
  // are set by hand.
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
    // Read before CaractereSaisi, because Escape may empty the search and the test below needs to
    // know whether one was running.
    const bool rechercheEnCours = !FGrille.RechercheSaisie().isEmpty();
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
