// The grid's timers (the mouse leaving the grid, the scrolling during a
// line drag, the end of the type-ahead search), the press point, the marks
// of a sizing or a move, and the grid's side of line drags: as their
// source (start, end) and as a drop target (drag-over, drop).
#include "ui/lists/grille/orvane_liste_prive.h"

#include "application/skin/description_theme.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/bases/objet_glisser.h"
#include "ui/lists/elements/objet_glisser_lignes.h"

#include <QCursor>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace orvane {

namespace {

// Each timer is created when it is first armed, and its expiry leads to TicTimer, which arms the
// leaving and scrolling timers again while they are needed. Sizing and move marks are overlays
// noted in FMarqueEcran, which lets EffacerMarques wipe the former one before the next. A drag
// begins in DebuterGlisser, which sets FDragActif and starts the scrolling ticks. DragOver then
// works out the cell under the pointer, lets DragInfos judge it and shows the marks. DragDrop
// receives drags from other controls, while TerminerGlisser settles those of this grid and clears
// the shared drag state.
constexpr int32_t kAlphaMarque = 30;
constexpr int32_t kPeriodeSortie = 150;
constexpr int32_t kPeriodeDefilement = 250;

}  // namespace

// --- Timers

void TSurvolListe::SetMinuterie(int32_t numero, std::unique_ptr<IMinuterie> minuterie) {
  // A number outside the table is ignored, and the timer handed over is then destroyed with the
  // parameter.
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return;
  auto& place = FMinuteries[static_cast<size_t>(numero)];
  // The former timer is stopped before it is replaced. A null replacement leaves the slot empty,
  // and ArmerTimer fills it again at the next arming.
  if (place) place->Arreter();
  place = std::move(minuterie);
  // The slot number is captured by value, so one handler serves every slot and can tell which one
  // expired.
  if (place) place->SurExpiration = [this, numero] { TicTimer(numero); };
}

void TSurvolListe::ArmerTimer(int32_t numero, int32_t millisecondes) {
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return;
  // A timer set beforehand through SetMinuterie is kept; CreerMinuterie is the fallback for an
  // empty slot.
  if (!FMinuteries[static_cast<size_t>(numero)]) SetMinuterie(numero, CreerMinuterie(&FGrille));
  FMinuteries[static_cast<size_t>(numero)]->Demarrer(millisecondes);
}

void TSurvolListe::ArreterTimer(int32_t numero) {
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return;
  if (IMinuterie* minuterie = FMinuteries[static_cast<size_t>(numero)].get()) minuterie->Arreter();
}

// False for a bad number and for a slot not created yet, as well as for a stopped timer.
bool TSurvolListe::TimerArme(int32_t numero) const {
  if (numero < 0 || numero >= static_cast<int32_t>(FMinuteries.size())) return false;
  const IMinuterie* minuterie = FMinuteries[static_cast<size_t>(numero)].get();
  return minuterie && minuterie->Active();
}

void TSurvolListe::TicTimer(int32_t numero) {
  switch (numero) {
    case kTimerSortie: {
      QPoint souris;
      // An unreadable mouse position counts as having left: the hover is reset rather than watched
      // for ever. While the pointer is inside, the watch is armed for another period.
      if (Ecrans().PositionSouris(souris) && FGrille.rect().contains(FGrille.mapFromGlobal(souris))) {
        ArmerTimer(kTimerSortie, kPeriodeSortie);
        return;
      }
      ReinitialiserSurvol();
      FGrille.RestaurerEcran();
      return;
    }
    case kTimerDefilement:
      // Returning without arming again is what ends the ticks once FDragActif is null.
      if (!FGrille.DragControl()) return;
      // The next tick is armed whether or not this one scrolls, since a pointer resting in the
      // middle may reach an edge later.
      ArmerTimer(kTimerDefilement, kPeriodeDefilement);
      FGrille.DefilerPendantGlisser();
      return;
    case kTimerRecherche:
      FGrille.ReinitialiserRecherche();
      FGrille.RestaurerEcran();
      return;
    default: return;
  }
}

// --- The press point

void TSurvolListe::OublierPointEnfonce() { FAcces.Souris().OublierPointEnfonce(); }

bool TSurvolListe::PointEnfonceDefini() const {
  // A negative coordinate stands for no press point, so both must be zero or more.
  const QPoint point = FAcces.Souris().PointEnfonce();
  return point.x() >= 0 && point.y() >= 0;
}

// The distance counts in both directions and the limit itself is enough: with a metric of 4 and a
// press at x = 100, both 96 and 104 reach it, 97 does not. It has a meaning only while
// PointEnfonceDefini is true.
bool TSurvolListe::EcartXAtteint(int32_t x) const {
  return std::abs(FAcces.Souris().PointEnfonce().x() - x) >= MetriqueSysteme(SM_CXDOUBLECLK, FGrille.Resolution());
}

bool TSurvolListe::EcartYAtteint(int32_t y) const {
  return std::abs(FAcces.Souris().PointEnfonce().y() - y) >= MetriqueSysteme(SM_CYDOUBLECLK, FGrille.Resolution());
}

// --- Transient marks

void TSurvolListe::DemarrerSurveillanceSortie() {
  // The flag is set along with the timer, so EffacerMarques knows that something on the screen has
  // to be restored.
  FMarqueEcran = true;
  ArmerTimer(kTimerSortie, kPeriodeSortie);
}

void TSurvolListe::EffacerMarques() {
  if (FMarqueEcran) FGrille.RestaurerEcran();
}

// The former mark goes first, whatever the state. The flag is set again at the end, so the paths
// that return early leave no new mark noted.
void TOrvaneListe::DessinerMarqueDimensionnement() {
  EffacerMarques();
  const TColor couleur = CouleurSelectionListe();
  if (d->FSouris.Etat() == TypeEtatGrille::egDimLigne) {
    const int32_t epaisseur = MettreAEchelleListe(2);
    // The line is centred on the position: 2 thick at 50, it covers 49 and 50. The overlay's area
    // takes one more pixel above and below.
    const QRect trait(0, d->FSouris.PositionDimensionnement() - epaisseur / 2, width(), epaisseur);
    AjouterSurcouche(u"DimensionLigne"_qs, trait.adjusted(0, -1, 0, 1), [trait, couleur](TCanvas canvas) {
      canvas.SetBrushColor(CouleurQt(couleur));
      canvas.FillRect(trait);
    });
  } else if (d->FSouris.Etat() == TypeEtatGrille::egDimColonne) {
    const QRect colonne = CellRect(d->FSouris.IndiceDimensionnement(), 0, false);
    // Without a visible cell, or with the line dragged to the column's left edge or beyond, there
    // is no width to show.
    if (colonne.isNull() || d->FSouris.PositionDimensionnement() <= colonne.left()) return;
    const QRect zone(colonne.left(), 0, d->FSouris.PositionDimensionnement() - colonne.left(), height());
    const int32_t taille = HauteurTexte();
    // The arrows are centred in a default row, 3 from the top for a height of 20 and a text of 14.
    // The floor of 0 keeps them on the grid when the text is taller than the row.
    const int32_t y = std::max(0, (d->FGeometrie.DefaultRowHeight - taille) / 2);
    const int32_t col = d->FSouris.IndiceDimensionnement();
    // The hook may draw anywhere on the grid: its whole area is the overlay's then.
    const QRect repeinte = d->FSurDessinDimensionnement ? rect() : zone.adjusted(-taille - 2, 0, taille + 2, 0);
    AjouterSurcouche(u"DimensionColonne"_qs, repeinte, [this, zone, couleur, taille, y, col](TCanvas canvas) {
      canvas.RemplirRectAlpha(kAlphaMarque, zone, clNone, couleur);
      // QRect::right() is the last pixel inside, so adding 1 gives back the dragged position: a
      // zone from 100 to 160 has right() = 159 and x = 160.
      const int32_t x = zone.right() + 1;
      DrawArrow(canvas, x - taille - 2, y, taille, kFlecheGauche, clWhite, couleur);
      DrawArrow(canvas, x + 2, y, taille, kFlecheDroite, clWhite, couleur);
      if (d->FSurDessinDimensionnement) d->FSurDessinDimensionnement(canvas, col, zone);
    });
  } else {
    return;
  }
  FMarqueEcran = true;
}

void TOrvaneListe::DessinerMarqueDeplacement() {
  EffacerMarques();
  if ((d->FSouris.Etat() != TypeEtatGrille::egDeplLigne && d->FSouris.Etat() != TypeEtatGrille::egDeplColonne) ||
      d->FSouris.RectIndicateur().isNull())
    return;
  const TColor couleur = CouleurSelectionListe();
  const QRect cible = d->FSouris.RectIndicateur();
  const QImage image = d->FSouris.ImageDeplacement();
  // The rectangle, colour and image are captured by value, so a later repaint does not depend on
  // the mouse part's current state.
  AjouterSurcouche(u"Deplacement"_qs, cible, [cible, couleur, image](TCanvas canvas) {
    if (!image.isNull()) canvas.Peintre().drawImage(cible.topLeft(), image);
    canvas.RemplirRectAlpha(kAlphaMarque, cible, clNone, couleur);
  });
  FMarqueEcran = true;
}

// --- Line drags: the source

std::unique_ptr<TDragControlObjectEx> TOrvaneListe::DebuterGlisser() {
  // Ownership leaves the mouse part here, even when there is no valid drag cell; the drag is then
  // destroyed on return.
  std::unique_ptr<TDragControlOrvane> drag = d->FSouris.RemettreDrag();
  if (d->FCelluleDrag.X < 0 || d->FCelluleDrag.Y < 0 || !drag) return nullptr;
  // This pointer only observes, as the caller receives the ownership. The drag has to live until
  // TerminerGlisser sets the pointer back to null.
  d->FDragActif = drag.get();
  ArmerTimer(kTimerDefilement, kPeriodeDefilement);
  if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
    // Outside already: the leaving feedback at once, once the drag runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The call comes from the event queue, and the drag may have ended in the meantime.
          if (!d->FDragActif) return;
          d->FDebutDragEnCours = true;
          bool accepter = false;
          DragOver(d->FDragActif, QPoint(0, 0), dsDragLeave, accepter);
          d->FDebutDragEnCours = false;
        },
        Qt::QueuedConnection);
  }
  return drag;
}

// The outcome is settled first, while the action and destination still stand; the cleanup after it
// runs for every ending, cancelled and refused drags included.
void TOrvaneListe::TerminerGlisser(TDragControlObjectEx* objet, QWidget* cible, const QPoint& /*point*/) {
  d->FSouris.AbandonnerDrag();
  auto* drag = dynamic_cast<TDragControlOrvane*>(objet);
  if (cible && cible != this) cible->update();
  if (drag && drag == d->FDragActif) {
    const QPoint souris = mapFromGlobal(drag->DragPos());
    if (drag->DefaultAction() == dlaSuppression) {
      // A deletion needs a real drop outside this grid's rectangle; released inside, the lines
      // stay.
      if (drag->Dropped() && !rect().contains(souris)) Suppression();
    } else if (cible && drag->AcceptDrag()) {
      if (cible == this) {
        // Within the same grid only a change of position or an insertion inside is carried out
        // here.
        const TDragAction action = drag->LookDragAction();
        if (action == dlaChangerPosition || action == dlaInsererDedans) DropInfos(drag, dtiExchangePos);
      } else {
        // This is the source's side of a drop elsewhere; a receiving grid does its own part in
        // DragDrop with dtiReceiveDrop.
        DropInfos(drag, dtiOuterDrop);
      }
    }
  }
  ArreterTimer(kTimerDefilement);
  ReinitialiserDrag();
  RelacherDrawControls();
  d->FDragActif = nullptr;
  d->FSouris.AbandonnerDrag();
  FDragArme = 0;
  d->FSouris.OublierPointEnfonce();
  RestaurerEcran();
}

// --- Line drags: the target

void TOrvaneListe::DragOver(TDragControlObjectEx* objet, const QPoint& point, TDragState etat, bool& accepter) {
  auto* drag = dynamic_cast<TDragControlOrvane*>(objet);
  // For another kind of drag, accepter keeps the caller's value.
  if (!drag) return;
  QWidget* source = drag->Control();
  if (source != this) {
    // Lines from elsewhere need the drag option here, and on the source too when it is a grid of
    // this type.
    if (!(d->FVelmoOptions & AvecDragDrop)) return;
    if (auto* grille = dynamic_cast<TOrvaneListe*>(source); grille && !(grille->VelmoOptions() & AvecDragDrop)) return;
  }
  // A cancelled drag keeps its last answer: the marks are wiped without judging the destination
  // again.
  if (etat == dsDragLeave && drag->Cancelling()) {
    accepter = drag->AcceptDrag();
    RestaurerEcran();
    if (QWidget* autre = drag->DragTarget(); autre && autre != this) autre->update();
    return;
  }
  TListCoord destination{-1, -1};
  // When this grid is not the target, the destination stays at -1, -1, which also makes the next
  // entry count as a change.
  if (drag->DragTarget() == this) {
    TypeInfosDessinGrille infos;
    RemplirInfosDessin(infos, width(), height(), true);
    destination = CelluleSousPoint(point.x(), point.y(), infos);
    // A point beyond the cells is brought to the nearest scrolling one. Past the right edge that
    // is the last visible column, even a cut one; past the bottom it is the last whole row.
    if (point.x() >= infos.LimiteGrilleH)
      destination.X = infos.DerniereColonneVisible;
    else if (point.x() <= infos.LimiteFixeH || destination.X < 0)
      destination.X = d->FGeometrie.FixedCols;
    if (point.y() >= infos.LimiteGrilleV)
      destination.Y = infos.DerniereLigneEntiere;
    else if (point.y() <= infos.LimiteFixeV || destination.Y < 0)
      destination.Y = d->FGeometrie.FixedRows;
  }
  // Moves within one cell reuse the last answer, unless the drag is just starting or
  // FReevaluerDrag asks for a fresh one.
  if (destination == d->FDragDestination && etat == dsDragMove && !d->FDebutDragEnCours && !d->FReevaluerDrag) {
    accepter = drag->AcceptDrag();
    return;
  }
  d->FDragDestination = destination;
  // The action, the overlay and the acceptance are reset before DragInfos, so nothing of the
  // former cell survives when it leaves them alone.
  drag->SetLookDragAction(drag->OnOrigin() ? dlaAucun : drag->DefaultAction());
  drag->OverlayRect = {};
  drag->OverlayLine = TDragControlOrvane::dlpNone;
  drag->SetAcceptDrag(false);
  DragInfos(drag, etat);
  accepter = drag->AcceptDrag();
  RestaurerEcran();
  if (etat != dsDragLeave) d->DessinerMarquesDrop(drag, accepter);
  drag->RecreateImgDrag(this, etat);
}

void TOrvaneListe::Prive::DessinerMarquesDrop(TDragControlOrvane* drag, bool accepte) {
  const TDragAction action = drag->LookDragAction();
  // A change of position is marked even when refused, in red; a move or an insertion inside is
  // marked only once accepted.
  if (!(action == dlaChangerPosition || (accepte && (action == dlaDeplacement || action == dlaInsererDedans)))) return;
  QRect zone = drag->OverlayRect;
  if (zone.isEmpty() && action != dlaDeplacement && FDragDestination.X < 0) return;
  if (zone.isEmpty()) {
    if (action == dlaDeplacement) {
      zone = FGrille.rect();
    } else {
      const QRect cellule = FGrille.CellRect(FDragDestination.X, FDragDestination.Y, true);
      // With cell selection the mark covers the cell, otherwise the whole width of its row.
      zone = (FGeometrie.Options & goCellSelect) ? cellule : QRect(0, cellule.top(), FGrille.width(), cellule.height());
    }
  }
  if (zone.isEmpty()) return;
  const TDragControlOrvane::TDropLinePosition ligne = drag->OverlayLine;
  const int32_t marge = FGrille.MettreAEchelleListe(3);
  const int32_t fleche = FGrille.MettreAEchelleListe(7);
  FGrille.AjouterSurcouche(u"VoileDrop"_qs, zone,
                           [zone, accepte](TCanvas canvas) { canvas.VoilerRect(zone, accepte ? 1 : 0); });
  if (ligne == TDragControlOrvane::dlpNone) return;
  const TColor couleur = accepte ? TColor(clGreen) : TColor(clRed);
  const QString nom = ligne == TDragControlOrvane::dlpInside ? u"FlecheDrop"_qs
                      : ligne == TDragControlOrvane::dlpTop  ? u"LigneDropHaut"_qs
                                                             : u"LigneDropBas"_qs;
  // The arrow straddles the insertion line, so the overlay's area goes past the zone by one arrow
  // size above and below.
  FGrille.AjouterSurcouche(
      nom, zone.adjusted(0, -fleche, 0, fleche), [zone, ligne, marge, fleche, couleur](TCanvas canvas) {
        if (ligne == TDragControlOrvane::dlpInside) {
          const int32_t taille = std::max(zone.height() - 2 * marge, 1);
          DrawArrow(canvas, zone.left() + marge, zone.top() + marge, taille, kFlecheDroite, couleur, couleur);
          return;
        }
        // The line is 2 thick and must stay inside: a zone from 40, 20 high, has bottom() = 59, so
        // the line starts at 58 and covers 58 and 59.
        const int32_t y = ligne == TDragControlOrvane::dlpTop ? zone.top() : zone.bottom() - 1;
        canvas.SetBrushColor(CouleurQt(couleur));
        canvas.FillRect(QRect(zone.left(), y, zone.width(), 2));
        DrawArrow(canvas, zone.right() - fleche, y - fleche / 2, fleche, kFlecheGauche, couleur, couleur);
      });
}

namespace {
const QString kCibleFichier = u"CibleFichier"_qs;
}  // namespace

// Erasing first keeps a single file target at a time, and makes an empty zone a plain removal.
void TOrvaneListe::DessinerCibleFichier(const QRect& zone, bool accepte) {
  EffacerCibleFichier();
  if (zone.isEmpty()) return;
  AjouterSurcouche(kCibleFichier, zone, [zone, accepte](TCanvas canvas) { canvas.VoilerRect(zone, accepte ? 1 : 0); });
}

void TOrvaneListe::EffacerCibleFichier() {
  std::erase_if(d->FSurcouches, [this](const Prive::TSurcoucheNommee& surcouche) {
    if (surcouche.Nom != kCibleFichier) return false;
    // The zone is handed over for repainting while the entry still exists.
    MettreAJourSurcouche(surcouche.Zone);
    return true;
  });
}

void TOrvaneListe::DragDrop(TDragControlObjectEx* objet, const QPoint& /*point*/) {
  auto* drag = dynamic_cast<TDragControlOrvane*>(objet);
  // A drop coming from this very grid is left to TerminerGlisser, which would otherwise apply it a
  // second time.
  if (!drag || drag->Control() == this || !drag->DragTarget() || !drag->AcceptDrag()) return;
  if (drag->LookDragAction() == dlaSuppression) return;
  DropInfos(drag, dtiReceiveDrop);
}

void TOrvaneListe::DefilerPendantGlisser() {
  if (!d->FDragActif) return;
  const TDragAction action = d->FDragActif->LookDragAction();
  if (action == dlaSuppression || action == dlaAucun) return;
  QPoint souris;
  if (!Ecrans().PositionSouris(souris)) return;
  const QPoint point = mapFromGlobal(souris);
  const int32_t dpi = Resolution();
  // Scrolling goes on within one scroll bar's thickness around the grid: with a metric of 17, x
  // may go down to -17. Further out, the tick does nothing.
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
  TListCoord nouveau = d->FGeometrie.TopLeft;
  // When the columns already fit whole from the first scrolling one, a pointer at the side must
  // not shift them.
  const bool toutesColonnes =
      infos.DerniereColonneEntiere >= d->FGeometrie.ColCount - 1 && d->FGeometrie.TopLeft.X == d->FGeometrie.FixedCols;
  if (!toutesColonnes) {
    if (gauche) --nouveau.X;
    if (droite) ++nouveau.X;
  }
  if (haut) --nouveau.Y;
  if (bas) ++nouveau.Y;
  const TListCoord maximum = CalcMaxTopLeft({d->FGeometrie.ColCount - 1, d->FGeometrie.RowCount - 1}, infos);
  // Clamping turns a step past either end into no move: at the first scrolling row, going up gives
  // FixedRows - 1, brought back to FixedRows, and MoveTopLeft is not called.
  BornerCoordonnee(nouveau, d->FGeometrie.FixedCols, d->FGeometrie.FixedRows, maximum.X, maximum.Y);
  if (nouveau != d->FGeometrie.TopLeft) MoveTopLeft(nouveau.X, nouveau.Y);
}

}  // namespace orvane
