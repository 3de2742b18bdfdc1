// The cell edit sequence of TOrvaneListe: a column's edit procedure after
// another, each ended by a key that says where the next edit goes.
#include "ui/lists/grille/orvane_liste_prive.h"

#include <QPointer>

#include <cstdlib>
#include <utility>

namespace orvane {

// Runs a chain of cell edits as one loop: make the cell current, store its edit rectangle, call
// the column's edit procedure, then turn the key it reports into an offset to the next cell. The
// panel may supply that offset; otherwise the default key mapping does. The loop ends when the
// procedure does not ask to go on, the grid is hidden, or no editable cell lies at the offset.
// Edit state shared with painting and the creation line is cleared by scope guards that first test
// whether the grid still exists, because an edit procedure may outlive it.
TEditionGrille::TEditionGrille(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}

TEditionGrille::~TEditionGrille() = default;

void TEditionGrille::ContinuerEditionParDefaut(const TListCoord&, TypeToucheDeValidation touche,
                                               TListCoord& offset) const {
  offset = {0, 0};
  // On the creation line only Enter and Tab move, one column right; the other keys leave {0, 0},
  // which makes the creation loop stop.
  if (FSaisieCreationEnCours || FDragArme == kArmeCreation) {
    if (touche == tvRetour || touche == tvTabulationAvant) offset = {1, 0};
    return;
  }
  switch (touche) {
    case tvRetour:
    case tvFlecheBas:
    case tvPageBas: offset = {0, 1}; break;
    case tvTabulationAvant:
    case tvFin:
    case tvFlecheDroite: offset = {1, 0}; break;
    case tvFlecheHaut:
    case tvPageHaut: offset = {0, -1}; break;
    case tvTabulationArriere:
    case tvDebut:
    case tvFlecheGauche: offset = {-1, 0}; break;
    case tvAucune: break;
  }
}

// Stores the edited cell and its rectangle before the panel sees them. The screen rectangle is
// derived last, from FRectEdition as it stands after the panel call.
void TEditionGrille::DebuterEdition(const TListCoord& cellule) {
  FEditionEnCours = true;
  FCelluleEdition = cellule;
  FRectEdition = FGrille.RectangleEditeur(cellule.X, cellule.Y, 0);
  if (FGrille.Panneau()) FGrille.Panneau()->EditCustomRect(cellule, FRectEdition);
  FRectEditionEcran = FRectEdition.translated(FGrille.mapToGlobal(QPoint(0, 0)));
  FGrille.update();
}

QRect TOrvaneListe::RectangleCellule(int32_t colonne, int32_t ligne) {
  // The edited cell answers with the rectangle stored by DebuterEdition, which can differ from its
  // plain cell rectangle.
  if (FEditionEnCours && FCelluleEdition == TListCoord{colonne, ligne}) return FRectEdition;
  return CellRect(colonne, ligne, true);
}

QRect TOrvaneListe::AjusterRectSurCellule(const QRect& rectangle) {
  QRect resultat = rectangle;
  // The overload works on a copy, so a failed adjustment returns the caller's rectangle unchanged.
  return AjusterRectSurCellule(resultat, 0) ? resultat : rectangle;
}

namespace {

// The row |pas| shown rows away from row (hidden rows not counted), -1 when
// the walk leaves rows premiere .. derniere first.
int32_t LigneAPas(const THauteursLignes& hauteurs, int32_t hauteurDefaut, int32_t row, int32_t pas, int32_t premiere,
                  int32_t derniere) {
  // The two lookups are asymmetric: VisibleDepuis may return the row it is given, hence row + 1,
  // while VisibleAvant looks strictly before it. With row 5, pas 2 and row 6 hidden, the walk goes
  // to 7, then 8. Bounds are tested after each step, and a pas of 0 returns row itself.
  for (int32_t compte = std::abs(pas); compte > 0; --compte) {
    row = pas > 0 ? hauteurs.VisibleDepuis(row + 1, hauteurDefaut) : hauteurs.VisibleAvant(row, hauteurDefaut);
    if (row < premiere || row > derniere) return -1;
  }
  return row;
}

}  // namespace

bool TEditionGrille::EditerCellule(const TListCoord& cellule) {
  if (!FGrille.RequeteModification(cellule)) return false;
  FGrille.setFocus(Qt::OtherFocusReason);
  // Remembered so that the horizontal scroll the sequence causes can be undone at the normal end.
  const int32_t colonneGauche = FGrille.Geometrie().TopLeft.X;
  if (cellule.X != FGrille.Geometrie().ColCount - 1 && (FGrille.Geometrie().Options & goColSizing)) {
    FGrille.RendreVisible(cellule);
    if (FGrille.Panneau()) FGrille.Panneau()->Redisposer();
  }
  FGrille.Modification();
  FDragArme = kArmeEdition;
  // A column's edit runs a nested loop in which the grid may go.
  const QPointer<TOrvaneListe> garde(&FGrille);
  // A raised edit leaves no sequence armed.
  struct TFinSequence {
    QPointer<TOrvaneListe> liste;
    ~TFinSequence() {
      if (liste) liste->FDragArme = 0;
    }
  } finSequence{garde};

  TListCoord c = cellule;
  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(c.X);
  bool continuer = colonne && colonne->EditableAvecProcedureEdition();
  // Enter is the starting value, so a first procedure that leaves the key alone counts as
  // validated. The key is not reset between cells.
  TypeToucheDeValidation touche = tvRetour;
  bool resultat = false;
  while (continuer && FGrille.isVisible()) {
    FGrille.MoveCurrent(c.X, c.Y, true);
    DebuterEdition(c);
    {
      // Whatever the edit does, the cell is no longer edited afterwards.
      struct TFinEdition {
        QPointer<TOrvaneListe> liste;
        // The context menu is detached for the length of the edit and put back by the destructor,
        // also when the procedure throws.
        QPointer<QMenu> menu;
        ~TFinEdition() {
          if (!liste) return;
          liste->FMenuContextuel = menu;
          liste->FCelluleEdition = {-1, -1};
          liste->FEditionEnCours = false;
        }
      } finEdition{garde, std::exchange(FMenuContextuel, nullptr)};
      FGrille.OublierPointEnfonce();
      FGrille.OublierDocumentsHtml();
      // Cleared before the call, so the sequence goes on only if the procedure sets it.
      continuer = false;
      colonne->AppliquerProcedureEdition(c.X, c.Y, touche, continuer);
      // Nothing of the grid may be touched once it is gone; the two guards make the same test
      // before they write.
      if (!garde) return false;
      // Overwritten at each cell, so the method reports on the last edit only: true when it ended
      // with Enter.
      resultat = touche == tvRetour;
      FGrille.update();
    }
    if (FGrille.Panneau()) FGrille.Panneau()->RafraichirZonesFixes();
    if (!continuer || !FGrille.isVisible()) break;

    TListCoord offset{0, 0};
    if (!FGrille.Panneau() || !FGrille.Panneau()->SurContinuerEdition(c, touche, offset))
      ContinuerEditionParDefaut(c, touche, offset);
    if (FGrille.Panneau()) FGrille.Panneau()->RafraichirBarres();

    if (c.X + offset.X >= FGrille.Geometrie().ColCount) break;
    int32_t row = c.Y;
    if (offset.Y == 0) {
      // An offset of {0, 0} does not break here: the current cell is found again below and
      // reselected, then the loop condition ends the sequence.
      continuer = offset.X != 0;
    } else {
      row = LigneAPas(FGrille.Geometrie().Hauteurs, FGrille.Geometrie().DefaultRowHeight, c.Y, offset.Y,
                      FGrille.Geometrie().FixedRows, FGrille.Geometrie().RowCount - 1);
      if (row < 0) break;
    }
    int32_t col = -1;
    // A step of one column skips columns that cannot be edited: from column 2 with offset 1, if 3
    // is not editable and 4 is, the edit goes to 4. Any other offset must land exactly on an
    // editable column. The walk stays on its row and stops when there is no further column.
    if (std::abs(offset.X) == 1) {
      for (int32_t x = c.X + offset.X; TAbstractInfoColonne* suivante = FGrille.GetColonneAffichee(x); x += offset.X) {
        if (suivante->EditableAvecProcedureEdition()) {
          col = x;
          break;
        }
      }
    } else if (TAbstractInfoColonne* cible = FGrille.GetColonneAffichee(c.X + offset.X);
               cible && cible->EditableAvecProcedureEdition()) {
      col = c.X + offset.X;
    }
    if (col < 0) break;

    c = {col, row};
    colonne = FGrille.GetColonneAffichee(col);
    FGrille.MoveCurrent(c.X, c.Y, true);
    if (FGrille.Geometrie().Options & goCellSelect) {
      FAcces.CellulesModifiables() = {c};
      if (FGrille.Panneau()) FGrille.Panneau()->SelectionChangee();
      TypeInfosDessinGrille infos;
      FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
      // Scrolls only when the row is above the first scrolled row or below the last one shown
      // whole, so a move between visible rows does not shift the grid.
      if (c.Y < FGrille.Geometrie().TopLeft.Y || c.Y > infos.DerniereLigneEntiere) FGrille.RendreVisible(c);
    } else {
      TypeEnsemble<Cardinal> lignes;
      // Row selection works with line numbers, not grid rows, hence the conversion.
      lignes.Add(static_cast<Cardinal>(FGrille.LigneDeRow(c.Y)));
      FGrille.SetSelection(lignes);
      FGrille.AfficherSelection();
    }
  }

  if (FGrille.Panneau()) {
    FGrille.Panneau()->SurTerminerEdition();
    FGrille.Panneau()->RafraichirBarres();
  }
  if (FGrille.Geometrie().TopLeft.X != colonneGauche) FGrille.SetLeftCol(colonneGauche);
  FGrille.update();
  FDragArme = 0;
  return resultat;
}

}  // namespace orvane
