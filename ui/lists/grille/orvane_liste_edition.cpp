// The cell edit sequence of TOrvaneListe: a column's edit procedure after
// another, each ended by a key that says where the next edit goes.
#include "ui/lists/grille/orvane_liste_prive.h"

#include <QPointer>

#include <cstdlib>
#include <utility>

namespace orvane {

void TOrvaneListe::ContinuerEditionParDefaut(const TListCoord&, TypeToucheDeValidation touche,
                                             TListCoord& offset) const {
  offset = {0, 0};
  if (d->FSaisieCreationEnCours || d->FDragArme == kArmeCreation) {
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

void TOrvaneListe::DebuterEdition(const TListCoord& cellule) {
  d->FEditionEnCours = true;
  d->FCelluleEdition = cellule;
  d->FRectEdition = RectangleEditeur(cellule.X, cellule.Y, 0);
  if (d->FPanneau) d->FPanneau->EditCustomRect(cellule, d->FRectEdition);
  d->FRectEditionEcran = d->FRectEdition.translated(mapToGlobal(QPoint(0, 0)));
  update();
}

QRect TOrvaneListe::RectangleCellule(int32_t colonne, int32_t ligne) {
  if (d->FEditionEnCours && d->FCelluleEdition == TListCoord{colonne, ligne}) return d->FRectEdition;
  return CellRect(colonne, ligne, true);
}

QRect TOrvaneListe::AjusterRectSurCellule(const QRect& rectangle) {
  QRect resultat = rectangle;
  return AjusterRectSurCellule(resultat, 0) ? resultat : rectangle;
}

namespace {

// The row |pas| shown rows away from row (hidden rows not counted), -1 when
// the walk leaves rows premiere .. derniere first.
int32_t LigneAPas(const THauteursLignes& hauteurs, int32_t hauteurDefaut, int32_t row, int32_t pas, int32_t premiere,
                  int32_t derniere) {
  for (int32_t compte = std::abs(pas); compte > 0; --compte) {
    row = pas > 0 ? hauteurs.VisibleDepuis(row + 1, hauteurDefaut) : hauteurs.VisibleAvant(row, hauteurDefaut);
    if (row < premiere || row > derniere) return -1;
  }
  return row;
}

}  // namespace

bool TOrvaneListe::EditerCellule(const TListCoord& cellule) {
  if (!RequeteModification(cellule)) return false;
  setFocus(Qt::OtherFocusReason);
  const int32_t colonneGauche = d->FGeometrie.TopLeft.X;
  if (cellule.X != d->FGeometrie.ColCount - 1 && (d->FGeometrie.Options & goColSizing)) {
    RendreVisible(cellule);
    if (d->FPanneau) d->FPanneau->Redisposer();
  }
  Modification();
  d->FDragArme = kArmeEdition;
  // A column's edit runs a nested loop in which the grid may go.
  const QPointer<TOrvaneListe> garde(this);
  // A raised edit leaves no sequence armed.
  struct TFinSequence {
    QPointer<TOrvaneListe> liste;
    ~TFinSequence() {
      if (liste) liste->d->FDragArme = 0;
    }
  } finSequence{garde};

  TListCoord c = cellule;
  TAbstractInfoColonne* colonne = GetColonneAffichee(c.X);
  bool continuer = colonne && colonne->EditableAvecProcedureEdition();
  TypeToucheDeValidation touche = tvRetour;
  bool resultat = false;
  while (continuer && isVisible()) {
    MoveCurrent(c.X, c.Y, true);
    DebuterEdition(c);
    {
      // Whatever the edit does, the cell is no longer edited afterwards.
      struct TFinEdition {
        QPointer<TOrvaneListe> liste;
        QPointer<QMenu> menu;
        ~TFinEdition() {
          if (!liste) return;
          liste->d->FMenuContextuel = menu;
          liste->d->FCelluleEdition = {-1, -1};
          liste->d->FEditionEnCours = false;
        }
      } finEdition{garde, std::exchange(d->FMenuContextuel, nullptr)};
      d->FSouris.OublierPointEnfonce();
      OublierDocumentsHtml();
      continuer = false;
      colonne->AppliquerProcedureEdition(c.X, c.Y, touche, continuer);
      if (!garde) return false;
      resultat = touche == tvRetour;
      update();
    }
    if (d->FPanneau) d->FPanneau->RafraichirZonesFixes();
    if (!continuer || !isVisible()) break;

    TListCoord offset{0, 0};
    if (!d->FPanneau || !d->FPanneau->SurContinuerEdition(c, touche, offset))
      ContinuerEditionParDefaut(c, touche, offset);
    if (d->FPanneau) d->FPanneau->RafraichirBarres();

    if (c.X + offset.X >= d->FGeometrie.ColCount) break;
    int32_t row = c.Y;
    if (offset.Y == 0) {
      continuer = offset.X != 0;
    } else {
      row = LigneAPas(d->FGeometrie.Hauteurs, d->FGeometrie.DefaultRowHeight, c.Y, offset.Y, d->FGeometrie.FixedRows,
                      d->FGeometrie.RowCount - 1);
      if (row < 0) break;
    }
    int32_t col = -1;
    if (std::abs(offset.X) == 1) {
      for (int32_t x = c.X + offset.X; TAbstractInfoColonne* suivante = GetColonneAffichee(x); x += offset.X) {
        if (suivante->EditableAvecProcedureEdition()) {
          col = x;
          break;
        }
      }
    } else if (TAbstractInfoColonne* cible = GetColonneAffichee(c.X + offset.X);
               cible && cible->EditableAvecProcedureEdition()) {
      col = c.X + offset.X;
    }
    if (col < 0) break;

    c = {col, row};
    colonne = GetColonneAffichee(col);
    MoveCurrent(c.X, c.Y, true);
    if (d->FGeometrie.Options & goCellSelect) {
      d->FCellulesSelectionnees = {c};
      if (d->FPanneau) d->FPanneau->SelectionChangee();
      TypeInfosDessinGrille infos;
      RemplirInfosDessin(infos, width(), height(), false);
      if (c.Y < d->FGeometrie.TopLeft.Y || c.Y > infos.DerniereLigneEntiere) RendreVisible(c);
    } else {
      TypeEnsemble<Cardinal> lignes;
      lignes.Add(static_cast<Cardinal>(LigneDeRow(c.Y)));
      SetSelection(lignes);
      AfficherSelection();
    }
  }

  if (d->FPanneau) {
    d->FPanneau->SurTerminerEdition();
    d->FPanneau->RafraichirBarres();
  }
  if (d->FGeometrie.TopLeft.X != colonneGauche) SetLeftCol(colonneGauche);
  update();
  d->FDragArme = 0;
  return resultat;
}

}  // namespace orvane
