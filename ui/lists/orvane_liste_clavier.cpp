// The keyboard of TOrvaneListe: moving the current cell and the selection,
// folding and unfolding grouped lines, deleting, the creation line's entry,
// and the row and cell queries these moves use.
#include "ui/lists/orvane_liste_prive.h"

#include "tables/index_xi.h"
#include "ui/drawing/touches_virtuelles.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace orvane {

// --- Queries

int32_t TOrvaneListe::RowDeNumero(Cardinal numero) const {
  // Positions in the sort index count from 1, so 0 or less means the article has no line. The
  // result is then -1, as it is for article number 0 and for a list without an interfacer.
  TIndexComparaison_* index = d->FInterfaceur ? d->FInterfaceur->GetIndexTri() : nullptr;
  if (!index || numero == 0) return -1;
  const int32_t position = index->PositionDe(numero);
  return position > 0 ? RowDeLigne(position) : -1;
}

// Gives the article number behind a grid row. It is set to 0 before any test, so a caller never
// sees a stale number after a false. Fixed rows, the creation row among them, are refused. With
// requiertDeploiement, so is every row of a list that is not a tree.
bool TOrvaneListe::LigneArticle(int32_t row, Cardinal& numero, bool requiertDeploiement) const {
  numero = 0;
  if (row < d->FGeometrie.FixedRows || row >= d->FGeometrie.RowCount || !d->FInterfaceur) return false;
  if (requiertDeploiement && !d->FInterfaceur->GetEstArbre()) return false;
  numero = NumeroArticleDeLigne(LigneDeRow(row));
  return numero != 0;
}

bool TOrvaneListe::InfosCellColonne(int32_t col, int32_t row, const QRect& rectangle, TypeInfosCell& infos) {
  Cardinal numero = 0;
  TAbstractInfoColonne* colonne = GetColonneAffichee(col);
  if (!colonne || !LigneArticle(row, numero, false)) return false;
  infos = TypeInfosCell::DefaultInfoCell(rectangle);
  return DemanderInfosCell(colonne, numero, infos);
}

bool TOrvaneListe::DemanderInfosCell(TAbstractInfoColonne* colonne, Cardinal numero, TypeInfosCell& infos) {
  // The former value is kept and put back by the guard, not simply reset to false. A request
  // nested in another thus leaves the flag raised until the outer one ends, and an exception
  // restores it too.
  const bool demande = std::exchange(d->FDemandeInfosCell, true);
  const auto fin = qScopeGuard([this, demande] { d->FDemandeInfosCell = demande; });
  TListVelmoDrawState etat = 0;
  return colonne->GetInfosCell(numero, etat, infos);
}

// True only when the column names a kind of its own; dwDefault counts as no answer. An Exception
// thrown by the column becomes false, so one failing column does not stop the caller.
bool TOrvaneListe::GenreCelluleArticle(TAbstractInfoColonne* colonne, Cardinal numero,
                                       TypeInfosCell::TypeDrawCell& genre, bool& vide) {
  const bool demande = std::exchange(d->FDemandeInfosCell, true);
  const auto fin = qScopeGuard([this, demande] { d->FDemandeInfosCell = demande; });
  try {
    return colonne->GetGenreCell(numero, genre, vide) && genre != TypeInfosCell::dwDefault;
  } catch (const Exception&) {
    // The description tells (painting draws the error cell).
    return false;
  }
}

// Outside a tree the answer is true without any lookup; children are asked for only in tree mode.
bool TOrvaneListe::AEnfants(Cardinal numero) const {
  if (!d->FInterfaceur || !d->FInterfaceur->GetEstArbre()) return true;
  return !d->FInterfaceur->GetListeFils(numero, true, false).empty();
}

// Looks among the visible columns only, so the result is null when the first sort criterion
// belongs to a hidden column, as when there is no sort at all.
TAbstractInfoColonne* TOrvaneListe::ColonneTri1() const {
  if (!d->FPanneau || d->FPanneau->NombreTris() < 1) return nullptr;
  for (TAbstractInfoColonne* colonne : d->FColonnesVisibles.Items())
    if (d->FPanneau->CritereTri(colonne->Nom) == 1) return colonne;
  return nullptr;
}

bool TOrvaneListe::TriDecroissant() const { return d->FInterfaceur && d->FInterfaceur->GetSensTris()[0] == -1; }

// --- Moves

bool TOrvaneListe::LigneSuivanteSelectionnable(TListCoord& cellule) {
  // The row is remembered because cellule.Y is overwritten with each candidate before
  // RequeteSelection is asked. From row 5, with 6 refused and 7 accepted, the cell leaves with Y =
  // 7; if all are refused it gets 5 back.
  const int32_t depart = cellule.Y;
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
  for (int32_t row = d->FGeometrie.Hauteurs.VisibleAvant(cellule.Y, d->FGeometrie.DefaultRowHeight);
       row > d->FGeometrie.FixedRows; row = d->FGeometrie.Hauteurs.VisibleAvant(row, d->FGeometrie.DefaultRowHeight)) {
    cellule.Y = row;
    if (RequeteSelection(cellule, true)) return true;
  }
  // The walk ends on the first data row, which is not asked.
  cellule.Y = d->FGeometrie.FixedRows < d->FGeometrie.RowCount && GetRowHeights(d->FGeometrie.FixedRows) > 0
                  ? d->FGeometrie.FixedRows
                  : depart;
  // False does not mean that the cell stayed put: Y may now be the first data row. The plain Up
  // key ignores this result and relies on ToucheEnfoncee asking RequeteSelection for the new cell
  // afterwards.
  return false;
}

// --- Creation line

void TOrvaneListe::SaisirLigneCreation(int32_t col) {
  // The creation line is the last fixed row, just above the data. Without fixed rows this gives -1
  // and there is nothing to enter.
  const int32_t rowCreation = d->FGeometrie.FixedRows - 1;
  if (rowCreation < 0 || !RequeteCreation({col, rowCreation})) return;
  // Editing and the panel's handlers can run arbitrary code that destroys the list. The pointer
  // then becomes null, and it must be tested after such calls before any member is touched.
  const QPointer<TOrvaneListe> garde(this);
  // Without an entry order there is no column-by-column loop: the cell is made current and Click
  // takes over.
  if (d->FOrdreColonnes.empty()) {
    AnnulerSelection();
    d->FDragArme = kArmeCreation;
    MoveCurrent(col, rowCreation, true);
    Click();
    return;
  }
  const TListCoord precedente = d->FCurrent;
  AnnulerSelection();
  d->FDragArme = kArmeCreation;
  d->FSaisieCreationEnCours = true;
  // Clears the entry state on every way out, exceptions included. As it runs at the end of the
  // method, FSaisieCreationEnCours is still true during the closing MoveCurrent,
  // SurTerminerEdition and Click.
  struct TFinSaisie {
    QPointer<TOrvaneListe> liste;
    ~TFinSaisie() {
      if (!liste) return;
      liste->d->FSaisieCreationEnCours = false;
      liste->d->FDragArme = 0;
    }
  } finSaisie{garde};

  bool continuer = true;
  size_t rang = 0;
  while (continuer && rang < d->FOrdreColonnes.size() && isVisible()) {
    const int32_t numero = d->FOrdreColonnes[rang];
    // The entry order holds column numbers that count from 1; a number outside the creation
    // columns ends the entry.
    if (numero <= 0 || numero > d->FColonnesCreation.Count()) break;
    TAbstractInfoColonne* colonne = GetColonneParNumero(numero);
    const int32_t position = GetPositionAffichageColonne(numero);
    bool editee = false;
    TypeToucheDeValidation touche = tvRetour;
    // The display position counts from 1 and grid columns from 0, hence the - 1. Position 0 or
    // less is turned away by the next test.
    TListCoord c{position - 1, rowCreation};
    if (colonne && position > 0 && colonne->EditableAvecProcedureEdition()) {
      MoveCurrent(c.X, c.Y, true);
      RendreVisible(c);
      DebuterEdition(c);
      // Set to false before the call, so the entry goes on to another column only if the edit
      // procedure turns it back to true.
      continuer = false;
      {
        // Its own block makes this cleanup run as soon as the procedure returns or throws, before
        // the next column is looked at and before the list pointer is tested.
        struct TFinEdition {
          QPointer<TOrvaneListe> liste;
          ~TFinEdition() {
            if (!liste) return;
            liste->d->FCelluleEdition = {-1, -1};
            liste->d->FEditionEnCours = false;
          }
        } finEdition{garde};
        colonne->AppliquerProcedureEdition(c.X, c.Y, touche, continuer);
        if (!garde) return;
      }
      editee = true;
    }
    if (!editee) {
      // A column that cannot be edited is passed over.
      ++rang;
      if (rang >= d->FOrdreColonnes.size()) continuer = false;
      continue;
    }
    if (!continuer) break;
    TListCoord offset{0, 0};
    // The panel may choose the next cell; the default rule applies only when there is no panel or
    // it declines. offset.X counts steps in the entry order, not in displayed columns, and 0 ends
    // the loop.
    if (!d->FPanneau || !d->FPanneau->SurContinuerEdition(c, touche, offset))
      ContinuerEditionParDefaut(c, touche, offset);
    if (offset.X == 0) break;
    // Computed in signed 64 bits so that a negative result can be tested before the cast to
    // size_t. With three columns, rank 2 and an offset of 1 give 3, which is past the end: the
    // loop stops with continuer still true and the creation is completed below.
    const int64_t suivant = static_cast<int64_t>(rang) + offset.X;
    if (suivant < 0 || suivant >= static_cast<int64_t>(d->FOrdreColonnes.size())) {
      rang = d->FOrdreColonnes.size();
      break;
    }
    rang = static_cast<size_t>(suivant);
  }
  if (continuer && d->FPanneau) d->FPanneau->SurTerminerCreation();
  if (!garde) return;
  TListCoord retour = precedente;
  // The entry may have changed the number of rows or columns, so the remembered cell is brought
  // back within the present bounds.
  BornerCoordonnee(retour, 0, 0, d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1);
  MoveCurrent(retour.X, retour.Y, true);
  RendreVisible(retour);
  if (d->FPanneau) d->FPanneau->SurTerminerEdition();
  update();
  Click();
}

// --- Key down

void TOrvaneListe::ToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers modificateurs) {
  // The panel sees the key first. From here on touche is also the answer to the caller: 0 means
  // the key has been used up.
  if (d->FPanneau) d->FPanneau->KeyDown(touche, modificateurs);
  if (touche == 0) return;
  if (!AccepterValidation(touche, modificateurs) || d->FGeometrie.RowCount <= d->FGeometrie.FixedRows) {
    touche = 0;
    return;
  }
  const bool ctrl = modificateurs & Qt::ControlModifier;
  const bool shift = modificateurs & Qt::ShiftModifier;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  // The cases below mostly just change nouveau; the common end of the method then bounds it, asks
  // whether it may be selected, selects it and scrolls.
  TListCoord nouveau = d->FCurrent;
  TListCoord coin = d->FGeometrie.TopLeft;
  const TListCoord page = TaillePage(infos);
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
        const bool trouve = touche == VK_UP ? LignePrecedenteSelectionnable(haut) : LigneSuivanteSelectionnable(haut);
        if (trouve && haut.Y != d->FGeometrie.TopLeft.Y) {
          const TListCoord maximal = CalcMaxTopLeft({d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1}, infos);
          // std::clamp needs its upper limit to be no less than the lower one. With one fixed row
          // and a maximal.Y of 0, the inner max raises the limit to 1.
          const int32_t y = std::clamp(haut.Y, d->FGeometrie.FixedRows, std::max(d->FGeometrie.FixedRows, maximal.Y));
          if (y != d->FGeometrie.TopLeft.Y) MoveTopLeft(d->FGeometrie.TopLeft.X, y);
        }
        touche = 0;
        setFocus(Qt::OtherFocusReason);
        return;
      }
      default: break;
    }
  } else {
    switch (touche) {
      case VK_ESCAPE:
        if (AvecEdition() && d->FSaisieCreationEnCours && d->FPanneau) d->FPanneau->SelectionChangee();
        break;
      case VK_PRIOR: nouveau.Y = std::max(nouveau.Y - page.Y, d->FGeometrie.FixedRows); break;
      case VK_NEXT: nouveau.Y = std::min(nouveau.Y + page.Y, d->FGeometrie.RowCount - 1); break;
      case VK_END: nouveau.Y = d->FGeometrie.RowCount - 1; break;
      case VK_HOME: nouveau.Y = d->FGeometrie.FixedRows; break;
      case VK_LEFT:
      case VK_RIGHT: {
        const bool droite = touche == VK_RIGHT;
        // When single cells are selected the arrows move by one column. Otherwise they work on the
        // tree: fold or unfold first, then go to the parent or the first child.
        if (celluleSeule) {
          nouveau.X = std::clamp(nouveau.X + (droite ? 1 : -1), d->FGeometrie.FixedCols,
                                 std::max(d->FGeometrie.FixedCols, d->FGeometrie.ColCount - 1));
          break;
        }
        Cardinal numero = 0;
        if (!LigneArticle(d->FCurrent.Y, numero, true)) break;
        TypeInfoCumul cumul;
        bool groupe = LigneCumulDe(d->FCurrent, cumul) && cumul.EstDeployable();
        if (groupe) {
          cumul.NumeroArticle = numero;
          // Any visible column can veto the toggle by returning false. Each one gets a fresh copy,
          // so its changes reach neither the next column nor BasculerDeploiement.
          for (TAbstractInfoColonne* colonne : d->FColonnesVisibles.Items()) {
            TypeInfoCumul copie = cumul;
            TypeInfosCell specialisee;
            if (!colonne->CompleterInfosCumul(numero, copie, specialisee)) {
              groupe = false;
              break;
            }
          }
        }
        // Toggles only when the state differs from the one asked for. Right on a folded group
        // unfolds it; Right again finds it unfolded and moves on to its first child.
        if (groupe && cumul.EstDeploye != droite) {
          BasculerDeploiement(cumul, droite);
          touche = 0;
          break;
        }
        int32_t row = -1;
        if (droite) {
          const std::vector<Cardinal> fils = d->FInterfaceur->GetListeFils(numero, true, true);
          if (!fils.empty()) row = RowDeNumero(fils.front());
        } else {
          row = RowDeNumero(d->FInterfaceur->GetNumeroPere(numero));
        }
        // RowDeNumero gives -1 for an article without a line, and for parent number 0. The cell
        // then stays where it is.
        if (row >= d->FGeometrie.FixedRows) nouveau.Y = row;
        break;
      }
      case VK_UP:
        if (nouveau.Y > d->FGeometrie.FixedRows) LignePrecedenteSelectionnable(nouveau);
        break;
      case VK_DOWN:
        if (nouveau.Y < d->FGeometrie.RowCount - 1) LigneSuivanteSelectionnable(nouveau);
        break;
      case VK_DELETE: SupprimerSelection(); return;
      default: break;
    }
  }

  if (nouveau != d->FCurrent)
    BornerCoordonnee(nouveau, d->FGeometrie.FixedCols, d->FGeometrie.FixedRows, d->FGeometrie.ColCount - 1,
                     d->FGeometrie.RowCount - 1);
  // Here touche keeps its value, unless a toggle has cleared it. Down on the last row is therefore
  // reported as unused, and keyPressEvent can let it go on to the parent widget.
  if (nouveau == d->FCurrent) {
    setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!RequeteSelection(nouveau, true)) return;
  ReinitialiserRecherche();
  // Shift extends the selection only if the list allows several selected items and one exists
  // already. For cells, the block starts from the first selected cell, not from the current one.
  const bool etendre = shift && (d->FVelmoOptions & AvecMultiSelec);
  if (celluleSeule) {
    if (etendre && !d->FCellulesSelectionnees.empty())
      SelectionnerBlocCellules(d->FCellulesSelectionnees.front(), nouveau);
    else
      SelectionnerCellule(nouveau);
  } else if (etendre && !d->FNumerosSelectionnes.IsEmpty()) {
    EtendreSelectionLignes(nouveau);
  } else {
    SelectionnerLigneSeule(nouveau);
  }
  // The top-left cell follows the new cell out of the page.
  RemplirInfosDessin(infos, width(), height(), false);
  const TListCoord maximal = CalcMaxTopLeft(nouveau, infos);
  if (nouveau.X < coin.X)
    coin.X = nouveau.X;
  else if (nouveau.X > infos.DerniereColonneEntiere)
    coin.X = maximal.X;
  // With top row 10 and last whole row 19, a move to row 7 puts 7 at the top, a move to 25 takes
  // the top computed for row 25, and a move to 15 scrolls nothing.
  if (nouveau.Y < coin.Y)
    coin.Y = nouveau.Y;
  else if (nouveau.Y > infos.DerniereLigneEntiere)
    coin.Y = maximal.Y;
  // A last bound computed from the bottom right cell keeps the page from scrolling past the end of
  // the grid.
  const TListCoord plafond = CalcMaxTopLeft({d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1}, infos);
  BornerCoordonnee(coin, d->FGeometrie.FixedCols, d->FGeometrie.FixedRows, plafond.X, plafond.Y);
  MoveTopLeft(coin.X, coin.Y);
  MoveCurrent(nouveau.X, nouveau.Y, false);
  touche = 0;
  setFocus(Qt::OtherFocusReason);
}

void TOrvaneListe::keyPressEvent(QKeyEvent* evenement) {
  const Qt::KeyboardModifiers modificateurs = evenement->modifiers();
  uint16_t touche = ToucheVirtuelle(evenement->key(), modificateurs);
  if (touche != 0) ToucheEnfoncee(touche, modificateurs);
  // With Ctrl or Alt held, no character goes to CaractereSaisi; only the key handling above
  // counts.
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
    // Read before CaractereSaisi, since handling Escape there may empty the search text and the
    // test below would then no longer know that a search was running.
    const bool rechercheEnCours = !d->FRecherche.Saisie().isEmpty();
    CaractereSaisi(caractere, modificateurs);
    // Escape that reset no search, and Enter that nothing of the list used,
    // go on to the window: its cancel and default buttons.
    const bool entree = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
    const bool echap = evenement->key() == Qt::Key_Escape;
    // Escape during a search is accepted and stops here; without one it is ignored, unless
    // ToucheEnfoncee used it up. A printable character is accepted in either case.
    evenement->setAccepted(touche == 0 || !((echap && !rechercheEnCours) || entree));
    return;
  }
  evenement->setAccepted(touche == 0);
}

}  // namespace orvane
