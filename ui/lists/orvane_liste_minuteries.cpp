// The grid's timers (the mouse leaving the grid, the scrolling during a
// line drag, the end of the type-ahead search), the press point, the marks
// of a sizing or a move, and the grid's side of line drags: as their
// source (start, end) and as a drop target (drag-over, drop).
#include "ui/lists/orvane_liste.h"

#include "application/description_theme.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/ecrans.h"
#include "ui/drawing/metriques_systeme.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/objet_glisser.h"
#include "ui/lists/objet_glisser_lignes.h"

#include <QCursor>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace orvane {

namespace {

constexpr int32_t kAlphaMarque = 30;
// In milliseconds. TicTimer arms the timer again with the same period for as long as the mouse
// stays inside the grid.
constexpr int32_t kPeriodeSortie = 150;
constexpr int32_t kPeriodeDefilement = 250;

}  // namespace

// --- Timers

void TOrvaneListe::SetMinuterie(int32_t numero, std::unique_ptr<IMinuterie> minuterie) {
  // A number outside the table is ignored, and the timer passed with it is destroyed on return.
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return;
  auto& place = FMinuteries[static_cast<size_t>(numero)];
  // The timer being replaced is stopped first, so it cannot tick for a slot that now belongs to
  // another one.
  if (place) place->Arreter();
  place = std::move(minuterie);
  // The slot number is captured, so every timer ends up in TicTimer whatever its origin. A null
  // timer simply empties the slot, and ArmerTimer fills it again on demand.
  if (place) place->SurExpiration = [this, numero] { TicTimer(numero); };
}

void TOrvaneListe::ArmerTimer(int32_t numero, int32_t millisecondes) {
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return;
  // Timers are created on first use. One installed earlier through SetMinuterie is kept.
  if (!FMinuteries[static_cast<size_t>(numero)]) SetMinuterie(numero, CreerMinuterie(this));
  FMinuteries[static_cast<size_t>(numero)]->Demarrer(millisecondes);
}

void TOrvaneListe::ArreterTimer(int32_t numero) {
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return;
  if (IMinuterie* minuterie = FMinuteries[static_cast<size_t>(numero)].get()) minuterie->Arreter();
}

// A slot that was never armed holds no timer and counts as not armed, like a number out of range.
bool TOrvaneListe::TimerArme(int32_t numero) const {
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return false;
  const IMinuterie* minuterie = FMinuteries[static_cast<size_t>(numero)].get();
  return minuterie && minuterie->Active();
}

void TOrvaneListe::TicTimer(int32_t numero) {
  switch (numero) {
    case kTimerSortie: {
      QPoint souris;
      // The leaving is found by polling: while the mouse is over the grid the watch goes on. A
      // position that cannot be read counts as outside, so the hover state and the marks go away.
      if (Ecrans().PositionSouris(souris) && rect().contains(mapFromGlobal(souris))) {
        ArmerTimer(kTimerSortie, kPeriodeSortie);
        return;
      }
      ReinitialiserSurvol();
      RestaurerEcran();
      return;
    }
    case kTimerDefilement:
      // Without an active drag the timer is not armed again, which ends the cycle.
      if (!FDragActif) return;
      // Armed before the scrolling, so the early returns of DefilerPendantGlisser do not stop the
      // following ticks.
      ArmerTimer(kTimerDefilement, kPeriodeDefilement);
      DefilerPendantGlisser();
      return;
    case kTimerRecherche:
      ReinitialiserRecherche();
      RestaurerEcran();
      return;
    default:
      return;
  }
}

// --- The press point

bool TOrvaneListe::EcartXAtteint(int32_t x) const {
  // The threshold itself counts as reached: with a metric of 4 and a press at x = 100, 103 is
  // still within the gap and 104 is not. The distance is absolute, so both directions count.
  return std::abs(FPointEnfonce.x() - x) >= MetriqueSysteme(SM_CXDOUBLECLK, Resolution());
}

bool TOrvaneListe::EcartYAtteint(int32_t y) const {
  return std::abs(FPointEnfonce.y() - y) >= MetriqueSysteme(SM_CYDOUBLECLK, Resolution());
}

// --- Transient marks

void TOrvaneListe::DemarrerSurveillanceSortie() {
  // The flag makes the next EffacerMarques restore the screen, and the timer does the same once
  // the mouse has left.
  FMarqueEcran = true;
  ArmerTimer(kTimerSortie, kPeriodeSortie);
}

void TOrvaneListe::EffacerMarques() {
  if (FMarqueEcran) RestaurerEcran();
}

void TOrvaneListe::DessinerMarqueDimensionnement() {
  // The mark of the previous position goes first, otherwise the overlays of successive mouse moves
  // would pile up.
  EffacerMarques();
  const TColor couleur = CouleurSelectionListe();
  if (FGridState == egDimLigne) {
    const int32_t epaisseur = MettreAEchelleListe(2);
    // The line is centred on the sizing position: a thickness of 2 at position 100 covers the
    // pixel rows 99 and 100.
    const QRect trait(0, FSizingPos - epaisseur / 2, width(), epaisseur);
    AjouterSurcouche(u"DimensionLigne"_qs, trait.adjusted(0, -1, 0, 1), [trait, couleur](TCanvas canvas) {
      canvas.SetBrushColor(CouleurQt(couleur));
      canvas.FillRect(trait);
    });
  } else if (FGridState == egDimColonne) {
    const QRect colonne = CellRect(FSizingIndex, 0, false);
    // A column without a rectangle, or an edge dragged to or past the column's left side, gets no
    // mark.
    if (colonne.isNull() || FSizingPos <= colonne.left()) return;
    // The band shows the future width: a column starting at 50 with the edge at 130 covers the
    // pixels 50 to 129.
    const QRect zone(colonne.left(), 0, FSizingPos - colonne.left(), height());
    const int32_t taille = HauteurTexte();
    // Centres the arrows in a row of default height, for example at y = 3 for a text height of 14
    // in a row of 20. Text taller than the row starts at 0.
    const int32_t y = std::max(0, (FGeometrie.DefaultRowHeight - taille) / 2);
    // Copied so that the overlay keeps drawing for this column even if the sizing index changes
    // before the painting.
    const int32_t col = FSizingIndex;
    // The hook may draw anywhere on the grid: its whole area is the overlay's then.
    const QRect repeinte = FSurDessinDimensionnement ? rect() : zone.adjusted(-taille - 2, 0, taille + 2, 0);
    AjouterSurcouche(u"DimensionColonne"_qs, repeinte,
                     [this, zone, couleur, taille, y, col](TCanvas canvas) {
                       canvas.RemplirRectAlpha(kAlphaMarque, zone, clNone, couleur);
                       // QRect::right() is the last pixel inside the band, so one more gives the
                       // edge itself. The two arrows stand on either side of it, 2 pixels away,
                       // which is why the overlay's area is wider than the band.
                       const int32_t x = zone.right() + 1;
                       DrawArrow(canvas, x - taille - 2, y, taille, kFlecheGauche, clWhite, couleur);
                       DrawArrow(canvas, x + 2, y, taille, kFlecheDroite, clWhite, couleur);
                       // Called last, so the hook draws over the band and the arrows.
                       if (FSurDessinDimensionnement) FSurDessinDimensionnement(canvas, col, zone);
                     });
  } else {
    return;
  }
  FMarqueEcran = true;
}

void TOrvaneListe::DessinerMarqueDeplacement() {
  EffacerMarques();
  if ((FGridState != egDeplLigne && FGridState != egDeplColonne) || FRectIndicateur.isNull()) return;
  const TColor couleur = CouleurSelectionListe();
  // The rectangle and the image are captured by value: the overlay is painted later and must not
  // depend on what the fields hold by then. Copying a QImage shares its pixels.
  const QRect cible = FRectIndicateur;
  const QImage image = FImageDeplacement;
  AjouterSurcouche(u"Deplacement"_qs, cible, [cible, couleur, image](TCanvas canvas) {
    // The image goes first so that the tint lies over it.
    if (!image.isNull()) canvas.Peintre().drawImage(cible.topLeft(), image);
    canvas.RemplirRectAlpha(kAlphaMarque, cible, clNone, couleur);
  });
  FMarqueEcran = true;
}

// --- Line drags: the source

std::unique_ptr<TDragControlObjectEx> TOrvaneListe::DebuterGlisser() {
  FDragEnAttente = false;
  // Without a valid cell or a prepared drag object no drag starts: the object is released and the
  // caller gets null.
  if (FCelluleDrag.X < 0 || FCelluleDrag.Y < 0 || !FDragControl) {
    FDragControl.reset();
    return nullptr;
  }
  // A plain pointer to an object whose ownership goes to the caller below. It stays set until
  // TerminerGlisser clears it.
  FDragActif = FDragControl.get();
  ArmerTimer(kTimerDefilement, kPeriodeDefilement);
  if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
    // Outside already: the leaving feedback at once, once the drag runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The call is queued, so the drag may already have ended when it runs.
          if (!FDragActif) return;
          FDebutDragEnCours = true;
          bool accepter = false;
          DragOver(FDragActif, QPoint(0, 0), dsDragLeave, accepter);
          FDebutDragEnCours = false;
        },
        Qt::QueuedConnection);
  }
  // FDragControl is empty from here on, and only FDragActif still designates the object.
  return std::move(FDragControl);
}

void TOrvaneListe::TerminerGlisser(TDragControlObjectEx* objet, QWidget* cible, const QPoint& /*point*/) {
  FDragEnAttente = false;
  auto* drag = dynamic_cast<TDragControlOrvane*>(objet);
  // Another widget may still show marks of the drag, so it is repainted.
  if (cible && cible != this) cible->update();
  // Only the drag started by this grid leads to an action. The cleaning up further down runs in
  // every case, a cancelled or foreign drag included.
  if (drag && drag == FDragActif) {
    const QPoint souris = mapFromGlobal(drag->DragPos());
    if (drag->DefaultAction() == dlaSuppression) {
      // A deletion needs a real drop with the mouse outside the grid; released over the grid, the
      // lines stay.
      if (drag->Dropped() && !rect().contains(souris)) Suppression();
    } else if (cible && drag->AcceptDrag()) {
      if (cible == this) {
        // Inside the same grid only these two actions have an effect on the drop.
        const TDragAction action = drag->LookDragAction();
        if (action == dlaChangerPosition || action == dlaInsererDedans) DropInfos(drag, dtiExchangePos);
      } else {
        // The source's half of a drop elsewhere. A receiving grid handles its own half in DragDrop
        // with dtiReceiveDrop.
        DropInfos(drag, dtiOuterDrop);
      }
    }
  }
  // The cleaning up comes after the DropInfos calls, which still work with the drag's state.
  ArreterTimer(kTimerDefilement);
  ReinitialiserDrag();
  RelacherDrawControls();
  FDragActif = nullptr;
  FDragControl.reset();
  FDragArme = 0;
  FPointEnfonce = {-1, -1};
  RestaurerEcran();
}

// --- Line drags: the target

void TOrvaneListe::DragOver(TDragControlObjectEx* objet, const QPoint& point, TDragState etat, bool& accepter) {
  auto* drag = dynamic_cast<TDragControlOrvane*>(objet);
  if (!drag) return;
  QWidget* source = drag->Control();
  if (source != this) {
    // Lines from elsewhere need AvecDragDrop on this grid, and on the source too when it is such a
    // grid. Otherwise the caller's value of accepter is left untouched.
    if (!(FVelmoOptions & AvecDragDrop)) return;
    if (auto* grille = dynamic_cast<TOrvaneListe*>(source); grille && !(grille->VelmoOptions() & AvecDragDrop)) return;
  }
  // A leave caused by a cancellation only removes the marks; the destination and the action are
  // not worked out again.
  if (etat == dsDragLeave && drag->Cancelling()) {
    accepter = drag->AcceptDrag();
    RestaurerEcran();
    if (QWidget* autre = drag->DragTarget(); autre && autre != this) autre->update();
    return;
  }
  TListCoord destination{-1, -1};
  // When the drag's target is another widget, the destination stays at -1, -1.
  if (drag->DragTarget() == this) {
    TypeInfosDessinGrille infos;
    RemplirInfosDessin(infos, width(), height(), true);
    destination = CelluleSousPoint(point.x(), point.y(), infos);
    // A point beyond the cells is brought back to the nearest usable one: past the right limit the
    // last visible column, over the fixed columns or on no cell the first scrolling column. Rows
    // follow the same scheme, but stop at the last row that is entirely visible.
    if (point.x() >= infos.LimiteGrilleH)
      destination.X = infos.DerniereColonneVisible;
    else if (point.x() <= infos.LimiteFixeH || destination.X < 0)
      destination.X = FGeometrie.FixedCols;
    if (point.y() >= infos.LimiteGrilleV)
      destination.Y = infos.DerniereLigneEntiere;
    else if (point.y() <= infos.LimiteFixeV || destination.Y < 0)
      destination.Y = FGeometrie.FixedRows;
  }
  // A plain move within the same cell reuses the last answer, which spares DragInfos and the
  // redrawing. The two flags force a new evaluation.
  if (destination == FDragDestination && etat == dsDragMove && !FDebutDragEnCours && !FReevaluerDrag) {
    accepter = drag->AcceptDrag();
    return;
  }
  FDragDestination = destination;
  // The action, overlay and acceptance are reset before DragInfos, so nothing from the previous
  // cell survives. Acceptance starts from a refusal.
  drag->SetLookDragAction(drag->OnOrigin() ? dlaAucun : drag->DefaultAction());
  drag->OverlayRect = {};
  drag->OverlayLine = TDragControlOrvane::dlpNone;
  drag->SetAcceptDrag(false);
  DragInfos(drag, etat);
  accepter = drag->AcceptDrag();
  RestaurerEcran();
  if (etat != dsDragLeave) DessinerMarquesDrop(drag, accepter);
  drag->RecreateImgDrag(this, etat);
}

void TOrvaneListe::DessinerMarquesDrop(TDragControlOrvane* drag, bool accepte) {
  const TDragAction action = drag->LookDragAction();
  // A change of position is marked even when refused, in red; a move or an insertion only when
  // accepted.
  if (!(action == dlaChangerPosition || (accepte && (action == dlaDeplacement || action == dlaInsererDedans))))
    return;
  QRect zone = drag->OverlayRect;
  // Without a zone set on the drag, the mark needs a destination cell. A move does without one,
  // since it covers the whole grid.
  if (zone.isEmpty() && action != dlaDeplacement && FDragDestination.X < 0) return;
  if (zone.isEmpty()) {
    if (action == dlaDeplacement) {
      zone = rect();
    } else {
      const QRect cellule = CellRect(FDragDestination.X, FDragDestination.Y, true);
      // With cell selection the mark covers the cell, otherwise the whole width of its row.
      zone = (FGeometrie.Options & goCellSelect) ? cellule : QRect(0, cellule.top(), width(), cellule.height());
    }
  }
  if (zone.isEmpty()) return;
  const TDragControlOrvane::TDropLinePosition ligne = drag->OverlayLine;
  const int32_t marge = MettreAEchelleListe(3);
  const int32_t fleche = MettreAEchelleListe(7);
  AjouterSurcouche(u"VoileDrop"_qs, zone, [zone, accepte](TCanvas canvas) { canvas.VoilerRect(zone, accepte ? 1 : 0); });
  if (ligne == TDragControlOrvane::dlpNone) return;
  const TColor couleur = accepte ? TColor(clGreen) : TColor(clRed);
  const QString nom = ligne == TDragControlOrvane::dlpInside ? u"FlecheDrop"_qs
                      : ligne == TDragControlOrvane::dlpTop  ? u"LigneDropHaut"_qs
                                                             : u"LigneDropBas"_qs;
  AjouterSurcouche(nom, zone.adjusted(0, -fleche, 0, fleche), [zone, ligne, marge, fleche, couleur](TCanvas canvas) {
    if (ligne == TDragControlOrvane::dlpInside) {
      // The arrow fills the height less both margins, 14 for a row of 20 with margins of 3, and
      // never falls below 1 pixel.
      const int32_t taille = std::max(zone.height() - 2 * marge, 1);
      DrawArrow(canvas, zone.left() + marge, zone.top() + marge, taille, kFlecheDroite, couleur, couleur);
      return;
    }
    // The line is 2 pixels thick and stays inside the zone: for a zone from 40 to 59 the bottom
    // line starts at 58 and covers 58 and 59.
    const int32_t y = ligne == TDragControlOrvane::dlpTop ? zone.top() : zone.bottom() - 1;
    canvas.SetBrushColor(CouleurQt(couleur));
    canvas.FillRect(QRect(zone.left(), y, zone.width(), 2));
    DrawArrow(canvas, zone.right() - fleche, y - fleche / 2, fleche, kFlecheGauche, couleur, couleur);
  });
}

namespace {
const QString kCibleFichier = u"CibleFichier"_qs;
}  // namespace

void TOrvaneListe::DessinerCibleFichier(const QRect& zone, bool accepte) {
  // At most one file target is shown at a time. An empty zone therefore amounts to erasing it.
  EffacerCibleFichier();
  if (zone.isEmpty()) return;
  AjouterSurcouche(kCibleFichier, zone, [zone, accepte](TCanvas canvas) { canvas.VoilerRect(zone, accepte ? 1 : 0); });
}

void TOrvaneListe::EffacerCibleFichier() {
  std::erase_if(FSurcouches, [this](const TSurcoucheNommee& surcouche) {
    if (surcouche.Nom != kCibleFichier) return false;
    // The zone is handed over for updating while the entry still exists, since it is lost with the
    // removal.
    MettreAJourSurcouche(surcouche.Zone);
    return true;
  });
}

void TOrvaneListe::DragDrop(TDragControlObjectEx* objet, const QPoint& /*point*/) {
  auto* drag = dynamic_cast<TDragControlOrvane*>(objet);
  // A drop on the source grid itself is left to TerminerGlisser, which also carries out deletions.
  if (!drag || drag->Control() == this || !drag->DragTarget() || !drag->AcceptDrag()) return;
  if (drag->LookDragAction() == dlaSuppression) return;
  DropInfos(drag, dtiReceiveDrop);
}

void TOrvaneListe::DefilerPendantGlisser() {
  if (!FDragActif) return;
  const TDragAction action = FDragActif->LookDragAction();
  if (action == dlaSuppression || action == dlaAucun) return;
  QPoint souris;
  if (!Ecrans().PositionSouris(souris)) return;
  const QPoint point = mapFromGlobal(souris);
  const int32_t dpi = Resolution();
  // The area is widened by the size of a scroll bar on each side, so the grid still scrolls when
  // the mouse is slightly outside it.
  const QRect zone = rect().adjusted(-MetriqueSysteme(SM_CXVSCROLL, dpi), -MetriqueSysteme(SM_CYHSCROLL, dpi),
                                     MetriqueSysteme(SM_CXVSCROLL, dpi), MetriqueSysteme(SM_CYHSCROLL, dpi));
  if (!zone.contains(point)) return;
  TypeInfosDessinGrille infos;
  CalculerInfosDessin(infos);
  const bool gauche = point.x() < infos.LimiteFixeH;
  const bool droite = point.x() >= infos.LimiteGrilleH;
  const bool haut = point.y() < infos.LimiteFixeV;
  const bool bas = point.y() >= infos.LimiteGrilleV;
  if (!gauche && !droite && !haut && !bas) return;
  TListCoord nouveau = FGeometrie.TopLeft;
  // When every column already fits and the view is at its first scrolling column, the sides cause
  // no horizontal scrolling.
  const bool toutesColonnes = infos.DerniereColonneEntiere >= FGeometrie.ColCount - 1 && FGeometrie.TopLeft.X == FGeometrie.FixedCols;
  if (!toutesColonnes) {
    if (gauche) --nouveau.X;
    if (droite) ++nouveau.X;
  }
  // Both axes are handled independently, so a corner scrolls diagonally, by one column and one row
  // per tick.
  if (haut) --nouveau.Y;
  if (bas) ++nouveau.Y;
  const TListCoord maximum = CalcMaxTopLeft({FGeometrie.ColCount - 1, FGeometrie.RowCount - 1}, infos);
  // Keeps the new corner between the first scrolling cell and the furthest one allowed. At either
  // end it equals the current corner and nothing moves.
  BornerCoordonnee(nouveau, FGeometrie.FixedCols, FGeometrie.FixedRows, maximum.X, maximum.Y);
  if (nouveau != FGeometrie.TopLeft) MoveTopLeft(nouveau.X, nouveau.Y);
}

}  // namespace orvane
