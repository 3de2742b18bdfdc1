/*
 * Turns the grid's mouse events into selection, editing, sorting, sizing, moves and drags. Each
 * handler records the mouse point, accepts the event and does its work inside SousGardeSouris. A
 * press leaves its point in FPointEnfonce and, on a border or a fixed cell, a gesture in FEtat;
 * the moves read both to follow the gesture, extend the selection or start a drag of lines. The
 * release applies the gesture or carries out the click, then resets both, so whatever depends on
 * them is worked out before that reset. A double click goes through the same path as a press, with
 * a flag.
 */
#include "ui/lists/grille/souris_liste.h"

#include "application/ecrans/application_qt.h"
#include "application/parametres/options_orvane.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/bases/objet_glisser.h"
#include "ui/html/document_html.h"
#include "ui/html/ouvrir_lien.h"
#include "ui/lists/elements/objet_glisser_lignes.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcSourisListe, "orvane.ui.listes")

}  // namespace

void SignalerErreurSouris(QObject* contexte, const std::exception_ptr& erreur) {
  // The rethrow waits for the event loop, so the error surfaces once the current mouse handler has
  // returned. The captured exception_ptr keeps the exception alive until then, and with contexte
  // as the timer's context nothing runs if that object is destroyed first.
  QTimer::singleShot(0, contexte,
                     [erreur] { DelivrerSousGarde([erreur]() -> bool { std::rethrow_exception(erreur); }); });
}

// Tells whether the press may go on to selection and editing. During an edit it only takes the
// focus and answers false, leaving FPointEnfonce as it was.
bool TSourisListe::PreparerClic(const QPoint& point) {
  FDimensionnementCommence = false;
  FDeplacementCommence = false;
  if (FGrille.EditionEnCours()) {
    FGrille.setFocus(Qt::MouseFocusReason);
    return false;
  }
  FGrille.ReinitialiserRecherche();
  FPointEnfonce = point;
  FGrille.setFocus(Qt::MouseFocusReason);
  // A disabled grid, or one that takes no focus, ends the press here, after the search text was
  // dropped and the point recorded.
  if (FGrille.isEnabled() && FGrille.focusPolicy() != Qt::NoFocus) return true;
  FGrille.releaseMouse();
  return false;
}

// Asks the column which gesture opens its editor; where there is no column, only a double click
// does. Rows above the data pass article number 0. With aeClick the second press of a double click
// answers false, so it does not open the editor again.
bool TSourisListe::ActionEditionCorrespond(const TListCoord& cellule, Qt::MouseButton bouton, bool doubleClic) const {
  const TGeometrieListe& g = FGrille.Geometrie();
  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X);
  if (!colonne) return doubleClic;
  const Cardinal numero = cellule.Y >= g.FixedRows ? FGrille.NumeroArticleDeLigne(FGrille.LigneDeRow(cellule.Y)) : 0;
  switch (colonne->GetActionEdition(numero, FGrille.LigneDeRow(cellule.Y))) {
    case aeDblClick: return doubleClic;
    case aeClick: return !doubleClic && bouton == Qt::LeftButton;
    case aeAucune: break;
  }
  return false;
}

// The filters run in a fixed order: drawn controls, the empty search bar, the panel's
// BeforeMouseDown, then PreparerClic. The first two return before the panel hears of the press,
// and a false from PreparerClic skips FinAppui, hence the panel's MouseDown.
void TSourisListe::AppuiSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point,
                               bool doubleClic) {
  // Drawn controls: all told of the press unless the cursor shows a sizing or a move.
  if (FEtatCurseur == TypeEtatGrille::egNormal) FGrille.SignalerAppuiAuxDrawControls();
  if (bouton == Qt::LeftButton && FGrille.PresserDrawControl(point)) {
    // PreparerClic is skipped on this path, so the point is stored here: the release measures from
    // it whether the mouse stayed in place before it clicks the control.
    FPointEnfonce = point;
    return;
  }
  // An open, empty search bar only closes.
  if (FGrille.Panneau() && FGrille.Panneau()->BarreRechercheAffichee() &&
      FGrille.Panneau()->TexteRecherche().isEmpty()) {
    FGrille.Panneau()->FermerRecherche();
    return;
  }
  if (FGrille.Panneau()) FGrille.Panneau()->BeforeMouseDown(bouton, touches, point);
  if (!PreparerClic(point)) return;
  // Disarmed before each selection; only the end of AppuiGauche arms it again, so a press on a
  // title, a border or with the right button leaves no drag armed.
  FAcces.SetDragArme(0);
  if (bouton == Qt::LeftButton)
    AppuiGauche(touches, point, doubleClic);
  else if (bouton == Qt::RightButton && FGrille.SelectionClicDroit())
    SelectionnerClicDroit(FGrille.MouseCoord(point.x(), point.y()));
  FinAppui(bouton, touches, point);
}

// Runs whichever way AppuiGauche returned, even after it opened an editor or began a gesture. Only
// exceptions derived from std::exception are logged here; others go up to the caller's guard.
void TSourisListe::FinAppui(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) {
  FGrille.setFocus(Qt::MouseFocusReason);
  if (!FGrille.Panneau()) return;
  try {
    FGrille.Panneau()->MouseDown(bouton, touches, point);
  } catch (const std::exception& erreur) {
    // The panel's handler does not stop the press.
    qCWarning(lcSourisListe).noquote() << "OnMouseDown :" << QString::fromUtf8(erreur.what());
  }
}

// A chain where the first match takes the press: border, check column, grouped line, editor, fixed
// cell, data cell. The order matters, since a border lies over cells that would otherwise be
// selected or sorted.
void TSourisListe::AppuiGauche(Qt::KeyboardModifiers touches, const QPoint& point, bool doubleClic) {
  const TGeometrieListe& g = FGrille.Geometrie();
  // Sizing or moving by a border.
  if (DebuterDimensionnement(point)) return;
  TypeInfosDessinGrille infos;
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  const TListCoord cellule = FGrille.CelluleSousPoint(point.x(), point.y(), infos);
  if (cellule.X < 0 || cellule.Y < 0) return;
  // The check column.
  if (FGrille.AvecColonneCoche() && cellule.X == 0 && cellule.Y >= g.FixedRows && FGrille.EditerCellule(cellule))
    return;
  // Grouped lines.
  TypeInfoCumul cumul;
  // On a grouped line, a press on a button or in the expand box does nothing yet: RelachementCumul
  // acts on the release. A double click elsewhere toggles a line that can expand, unless it is
  // editable. Only a line with ocSelectionnable, pressed outside the box, falls through to the
  // steps below like a data line.
  if (FAcces.LigneCumulDe(cellule, cumul)) {
    TypeBoutonCumul genre = bcPlus;
    const bool dansBoite = FGrille.EstDansBoiteDeploiement(cumul, point.x());
    if (FGrille.BoutonCumulSousX(cumul, point.x(), genre) >= 0) return;
    const bool editable = (cumul.OptionsCumul & ocEditable) != 0;
    if (doubleClic && cumul.EstDeployable() && !dansBoite && !editable) {
      FGrille.BasculerDeploiement(cumul, !cumul.EstDeploye);
      return;
    }
    if (editable && !dansBoite && ActionEditionCorrespond(cellule, Qt::LeftButton, doubleClic)) {
      FGrille.EditerCellule(cellule);
      return;
    }
    if (!(cumul.OptionsCumul & ocSelectionnable) || dansBoite) return;
  }
  // Editing.
  const bool modificateurs = touches & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Shift, Ctrl or Alt keeps the press for the selection. The cell is selected before its editor
  // opens, so the current cell is already the edited one.
  if ((FGrille.VelmoOptions() & AvecModification) && FGrille.Editable() && !modificateurs && cellule.Y >= g.FixedRows &&
      ActionEditionCorrespond(cellule, Qt::LeftButton, doubleClic)) {
    SelectionnerAuClic(cellule, touches);
    FGrille.EditerCellule(cellule);
    return;
  }
  // Fixed cells: the creation line's entry from a column open to it, else a row or
  // column move; data cells: the selection, and the drag armed.
  if (cellule.Y < g.FixedRows || cellule.X < g.FixedCols) {
    // Only a creation line lying within the fixed rows gets here, because the enclosing test
    // already needs a fixed row or a fixed column and this one excludes the fixed columns.
    if (cellule.Y == FGrille.RowCreation() && FGrille.Editable() && cellule.X >= g.FixedCols) {
      FGrille.SaisirLigneCreation(cellule.X);
      return;
    }
    DebuterDeplacement(cellule, infos);
    return;
  }
  SelectionnerAuClic(cellule, touches);
  // Read later by DebuterGlisserLignes: without kArmeDragDrop a drag can only be one of
  // suppression.
  FAcces.SetDragArme((FGrille.VelmoOptions() & AvecDragDrop) ? TOrvaneListe::kArmeDragDrop
                                                             : TOrvaneListe::kArmeSuppression);
}

void TSourisListe::DeplacementSouris(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, const QPoint& point) {
  const TGeometrieListe& g = FGrille.Geometrie();
  // While a drag runs, the moves belong to it: no gesture, selection or cursor change.
  if (GlisserEnCours()) return;
  if (FEtat != TypeEtatGrille::egNormal) {
    SuivreGeste(point);
  } else if ((boutons & Qt::LeftButton) && FPointEnfonce.x() >= 0 && HorsRectangleDoubleClic(point, true, true)) {
    EtendreAuGlissement(FGrille.MouseCoord(point.x(), point.y()));
    // Range selection and the drag of lines exclude each other: with goRangeSelect the same
    // movement extends the selection instead.
    if (!(g.Options & goRangeSelect) && DebuterGlisserLignes()) return;
  }
  const TListCoord cellule = FGrille.MouseCoord(point.x(), point.y());
  TypeInfosCell infos;
  bool main = FAcces.InfosCelluleDonnees(cellule, infos) &&
              (infos.FDrawCell == TypeInfosCell::dwMail || infos.FDrawCell == TypeInfosCell::dwLink);
  // The HTML documents of the last paint: a link shows the hand and ends the move.
  for (THtmlDocument* document : FGrille.HtmlDocs()) {
    const THtmlContent* noeud = nullptr;
    const THtmlInLine* lien = document->HitTest(point, noeud) ? THtmlDocument::GetAHrefParent(noeud) : nullptr;
    if (lien && !lien->URL.isEmpty()) {
      FHrefSurvol = lien->URL;
      FCurseurMain = true;
      MettreAJourCurseur();
      return;
    }
    // Plain content of a document stops the search without a return, so the cursor and the panel's
    // MouseMove below still follow.
    if (DetecterHtmlSousPoint(*document, point, false)) break;
  }
  // The release opens whatever FHrefSurvol holds, so it must be emptied as soon as the mouse is
  // off the link.
  if (FHrefSurvol) FHrefSurvol.reset();
  FCurseurMain = main;
  MettreAJourCurseur();
  if (FGrille.Panneau()) FGrille.Panneau()->MouseMove(touches, point);
}

// Tries to drag the line that was pressed, not the one now under the mouse. Suppression is asked
// first and never for a grouped line; a move needs both the armed state and RequeteDeplacement.
// True only when the drag has started.
bool TSourisListe::DebuterGlisserLignes() {
  const TListCoord cellule = FGrille.MouseCoord(FPointEnfonce.x(), FPointEnfonce.y());
  if (cellule.X < 0 || cellule.Y < 0) return false;
  TypeInfoCumul cumul;
  const bool groupe = FAcces.LigneCumulDe(cellule, cumul);
  const bool suppression = !groupe && FGrille.RequeteSuppression(cellule);
  if (!suppression && !(FGrille.DragArme() == TOrvaneListe::kArmeDragDrop && FGrille.RequeteDeplacement(cellule)))
    return false;
  // Flag, cell and control are set before the panel and CommencerGlisser are called; each refusal
  // below must undo all three, or the next release would be taken for the end of a drag.
  FDragEnAttente = true;
  FAcces.SetCelluleDrag(cellule);
  FDragControl = std::make_unique<TDragControlOrvane>(&FGrille, suppression ? dlaSuppression : dlaAucun);
  QString titre;
  if (FGrille.Panneau()) FGrille.Panneau()->DragTitle(cellule, titre);
  // The title comes from the panel, else from the text of a grouped line with ocDraggable, else
  // from the cell. With none the drag is refused, though DragCreate has been asked by then.
  if (titre.isEmpty() && groupe && (cumul.OptionsCumul & ocDraggable)) {
    titre = cumul.Texte;
  } else if (titre.isEmpty()) {
    TypeInfosCell infos;
    if (FAcces.InfosCelluleDonnees(cellule, infos)) titre = infos.FTexte;
  }
  if ((!FGrille.Panneau() || FGrille.Panneau()->DragCreate(cellule, FDragControl.get())) && !titre.isEmpty()) {
    FDragControl->Title = titre;
    if (CommencerGlisser(&FGrille)) return true;
  }
  // Refused: the press goes on as a move.
  FDragControl.reset();
  FDragEnAttente = false;
  FAcces.SetCelluleDrag({-1, -1});
  return false;
}

// True when the point lies on some content of the document, even without a panel to tell, so that
// the callers stop at the first document hit.
bool TSourisListe::DetecterHtmlSousPoint(const THtmlDocument& document, const QPoint& point, bool relachement) {
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  document.GetContentsAt(point, blocs, inlines);
  if (blocs.empty() && inlines.empty()) return false;
  if (!FGrille.Panneau()) return true;
  const TListCoord cellule = FGrille.MouseCoord(point.x(), point.y());
  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X);
  if (relachement)
    FGrille.Panneau()->HtmlNodeMouseUp(cellule.X, cellule.Y, colonne, blocs, inlines);
  else
    FGrille.Panneau()->HtmlNodeMouseMove(cellule.X, cellule.Y, colonne, blocs, inlines);
  return true;
}

void TSourisListe::RelachementSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) {
  // Worked out before TerminerGeste puts FEtat back to normal. A sizing never sorts; a column move
  // that was begun by the press but never left its place still counts as a click on the title.
  const bool clicTitrePossible =
      !(FEtat == TypeEtatGrille::egDimLigne || FEtat == TypeEtatGrille::egDimColonne ||
        ((FEtat == TypeEtatGrille::egDeplLigne || FEtat == TypeEtatGrille::egDeplColonne) && FDeplacementCommence));
  // Must precede the reset of FPointEnfonce below. A release without a recorded press counts as
  // moved, so it neither reselects, clicks a control nor sorts.
  const bool bouge = FPointEnfonce.x() < 0 || HorsRectangleDoubleClic(point, true, true);
  if (FEtat != TypeEtatGrille::egNormal) {
    if (bouton == Qt::LeftButton) TerminerGeste();
  } else {
    const TListCoord cellule = FGrille.MouseCoord(point.x(), point.y());
    // A line drag made but not started ends here.
    const bool dragEnAttente = std::exchange(FDragEnAttente, false);
    FDragControl.reset();
    if (!dragEnAttente && !bouge && bouton == Qt::LeftButton) SelectionnerAuRelachement(cellule, touches);
    if (!dragEnAttente && !(bouton == Qt::LeftButton && RelachementCumul(cellule, point))) {
      // Buttons other than the left one only report the HTML content under the mouse; links are
      // opened by the left button alone.
      if (bouton != Qt::LeftButton) {
        for (THtmlDocument* document : FGrille.HtmlDocs())
          if (DetecterHtmlSousPoint(*document, point, true)) break;
      } else if (FHrefSurvol) {
        // The copy stays valid whatever the panel's handler does to FHrefSurvol.
        const QString lien = *FHrefSurvol;
        if (!FGrille.Panneau() || FGrille.Panneau()->HtmlBeforeBrowse(cellule.X, cellule.Y, lien)) OuvrirLien(lien);
      } else {
        bool html = false;
        for (THtmlDocument* document : FGrille.HtmlDocs())
          if ((html = DetecterHtmlSousPoint(*document, point, true))) break;
        TypeInfosCell infos;
        // A mail or link cell opens only when no HTML content took the release.
        if (!html && FAcces.InfosCelluleDonnees(cellule, infos)) {
          if (infos.FDrawCell == TypeInfosCell::dwMail)
            OuvrirLien(u"mailto:"_qs + infos.FTexte);
          else if (infos.FDrawCell == TypeInfosCell::dwLink)
            OuvrirLien(infos.FTexte);
        }
      }
    }
  }
  // DoubleCliquer sets the flag on a column border, to hold back the panel's MouseUp for that one
  // release.
  if (!FSupprimerMouseUp && FGrille.Panneau()) FGrille.Panneau()->MouseUp(bouton, touches, point);
  FSupprimerMouseUp = false;
  FEtat = TypeEtatGrille::egNormal;
  FPointEnfonce = {-1, -1};
  if (bouton != Qt::LeftButton) return;
  // The click is tested before RelacherDrawControls lets go of the controls, and a clicked control
  // prevents the sort below.
  const bool clicControle = !bouge && FGrille.CliquerDrawControl(point);
  FGrille.RelacherDrawControls();
  if (clicControle || !clicTitrePossible || bouge || !FGrille.Panneau() || FGrille.Panneau()->NombreTris() <= 0) return;
  TypeInfosDessinGrille infos;
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  if (point.y() >= FGrille.BasTitres(infos)) return;
  const TListCoord cellule = FGrille.CelluleSousPoint(point.x(), point.y(), infos);
  if (TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X))
    FGrille.TrierSurClicTitre(colonne->Nom, point.x(), point.y());
}

// True when the release is used up, which keeps the caller from opening a link. The expand box
// toggles the line; a button leaves the answer to the panel, which receives the button's
// rectangle: its own x and width, with the top and height of the cell.
bool TSourisListe::RelachementCumul(const TListCoord& cellule, const QPoint& point) {
  TypeInfoCumul cumul;
  if (!FAcces.LigneCumulDe(cellule, cumul)) return false;
  if (cumul.EstDeployable() && FGrille.EstDansBoiteDeploiement(cumul, point.x())) {
    FGrille.BasculerDeploiement(cumul, !cumul.EstDeploye);
    return true;
  }
  TypeBoutonCumul genre = bcPlus;
  if (FGrille.BoutonCumulSousX(cumul, point.x(), genre) < 0 || !FGrille.Panneau()) return false;
  const QRect rectangle = FGrille.CellRect(cellule.X, cellule.Y, true);
  const int32_t x = FGrille.XBoutonCumul(cumul, genre);
  return FGrille.Panneau()->BoutonCumulClick(
      cumul.NumeroArticle, genre, QRect(x, rectangle.top(), FGrille.TailleBoutonCumul(), rectangle.height()));
}

void TSourisListe::Presser(QMouseEvent* evenement) {
  FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] { AppuiSouris(evenement->button(), evenement->modifiers(), FPointSouris, false); });
  MettreAJourCurseur();
}

void TSourisListe::Deplacer(QMouseEvent* evenement) {
  FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] {
    if (OptionsLibrairies().EspionStructureOrvane && (evenement->modifiers() & Qt::AltModifier) &&
        evenement->buttons() == Qt::NoButton)
      FAcces.AfficherInfosCellule(FPointSouris);
    DeplacementSouris(evenement->buttons(), evenement->modifiers(), FPointSouris);
    // Asked after the move, since DeplacementSouris may itself have started a drag.
    if (!GlisserEnCours())
      FGrille.GererSurvol(evenement->modifiers(), evenement->buttons(), FPointSouris.x(), FPointSouris.y());
  });
}

void TSourisListe::Relacher(QMouseEvent* evenement) {
  FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] {
    const bool gauche = evenement->button() == Qt::LeftButton;
    RelachementSouris(evenement->button(), evenement->modifiers(), FPointSouris);
    // Click follows the panel's MouseUp, and is dropped when the mouse was released outside the
    // grid.
    if (gauche && FGrille.rect().contains(FPointSouris) && FGrille.Panneau()) FGrille.Panneau()->Click();
  });
  MettreAJourCurseur();
}

void TSourisListe::DoubleCliquer(QMouseEvent* evenement) {
  FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] {
    // Qt sends a double click in place of the second press, so the whole press is played here with
    // the flag set. On a column border it leaves FEtat at egDimColonne, which the next test relies
    // on.
    AppuiSouris(evenement->button(), evenement->modifiers(), FPointSouris, true);
    if (evenement->button() == Qt::LeftButton && FEtat == TypeEtatGrille::egDimColonne) {
      FSupprimerMouseUp = true;
      // Copied because FIndiceDimensionnement may change before the queued call runs. As the grid
      // is the call's context, the call is dropped if the grid is destroyed.
      const int32_t col = FIndiceDimensionnement;
      // Once the press is over: the column's width to its content.
      QMetaObject::invokeMethod(
          &FGrille, [grille = &FGrille, col] { grille->CalculerLargeurOptimale(col, true); }, Qt::QueuedConnection);
    }
    if (FGrille.Panneau()) FGrille.Panneau()->DblClick();
  });
  MettreAJourCurseur();
}

// Measures from the pressed point, on each side, and only on the axes asked for. The limit itself
// is still inside: with a metric of 4, a shift of 4 pixels answers false and 5 answers true.
// Without a recorded press the answer is true.
bool TSourisListe::HorsRectangleDoubleClic(const QPoint& point, bool axeX, bool axeY) const {
  if (FPointEnfonce.x() < 0) return true;
  const int32_t dpi = FGrille.Resolution();
  return (axeX && std::abs(point.x() - FPointEnfonce.x()) > MetriqueSysteme(SM_CXDOUBLECLK, dpi)) ||
         (axeY && std::abs(point.y() - FPointEnfonce.y()) > MetriqueSysteme(SM_CYDOUBLECLK, dpi));
}

// Drops the gesture without applying its size or move. The release that follows finds a normal
// state and no pressed point, so it neither reselects nor sorts.
void TSourisListe::AbandonnerGeste() {
  FEtat = TypeEtatGrille::egNormal;
  FPointEnfonce = {-1, -1};
}

// Ownership passes to the caller and FDragControl is left null; with the flag cleared, a later
// release is no longer held back as a pending drag.
std::unique_ptr<TDragControlOrvane> TSourisListe::RemettreDrag() {
  FDragEnAttente = false;
  return std::move(FDragControl);
}

void TSourisListe::AbandonnerDrag() {
  FDragEnAttente = false;
  FDragControl.reset();
}

// New place of an index once the item at depuis has moved to vers; those in between shift by one
// to fill the gap. Moving 2 to 5: 2 gives 5, 3 gives 2, 5 gives 4, 6 stays. Moving 5 to 2: 2 gives
// 3, 4 gives 5.
int32_t TSourisListe::IndiceApresDeplacement(int32_t indice, int32_t depuis, int32_t vers) {
  if (indice == depuis) return vers;
  if (depuis < vers && indice > depuis && indice <= vers) return indice - 1;
  if (depuis > vers && indice >= vers && indice < depuis) return indice + 1;
  return indice;
}

// A moved row is marked across the grid, a moved column only over the fixed rows. The mark is
// empty when CellRect gives no rectangle for the target.
void TSourisListe::PlacerIndicateur(const TypeInfosDessinGrille& infos) {
  if (FEtat == TypeEtatGrille::egDeplLigne) {
    const QRect ligne = FGrille.CellRect(0, FPositionDeplacement, false);
    FRectIndicateur = ligne.isNull() ? QRect() : QRect(0, ligne.top(), infos.LimiteGrilleH, ligne.height());
  } else {
    const QRect colonne = FGrille.CellRect(FPositionDeplacement, 0, false);
    FRectIndicateur = colonne.isNull() ? QRect() : QRect(colonne.left(), 0, colonne.width(), infos.LimiteFixeV);
  }
}

bool TSourisListe::DebuterDimensionnement(const QPoint& point) {
  int32_t numero = 0;
  int32_t position = 0;
  const TypeEtatGrille etat = FAcces.BordSousPoint(point, numero, position);
  if (etat == TypeEtatGrille::egNormal) return false;
  FEtat = etat;
  FIndiceDimensionnement = numero;
  FPositionDimensionnement = position;
  return true;
}

// A row moves by its fixed cells, unless these serve to select; a column moves by its title, never
// by the creation line. Source and target start equal, so a press without movement changes nothing
// in TerminerGeste. When neither applies, FEtat stays normal.
void TSourisListe::DebuterDeplacement(const TListCoord& cellule, const TypeInfosDessinGrille& infos) {
  const TGeometrieListe& g = FGrille.Geometrie();
  if (cellule.X < 0) return;
  if (cellule.Y >= g.FixedRows && cellule.X < g.FixedCols && (g.Options & goRowMoving) &&
      !(FGrille.VelmoOptions() & AvecSelectionFixedCol)) {
    FEtat = TypeEtatGrille::egDeplLigne;
    FIndiceDeplacement = FPositionDeplacement = cellule.Y;
  } else if (cellule.Y < g.FixedRows && cellule.Y != FGrille.RowCreation() && cellule.X >= g.FixedCols &&
             (g.Options & goColMoving) && FGrille.AutoriserDeplacementColonne(cellule.X, cellule.X)) {
    FEtat = TypeEtatGrille::egDeplColonne;
    FIndiceDeplacement = FPositionDeplacement = cellule.X;
  } else {
    return;
  }
  PlacerIndicateur(infos);
}

void TSourisListe::SuivreGeste(QPoint point) {
  const TGeometrieListe& g = FGrille.Geometrie();
  std::vector<TListCoord>& cellules = FAcces.CellulesModifiables();
  if (FEtat == TypeEtatGrille::egDimLigne || FEtat == TypeEtatGrille::egDimColonne) {
    const bool colonne = FEtat == TypeEtatGrille::egDimColonne;
    // Only the sized axis counts for the threshold. Once passed, it is not tested again, so the
    // border can come back near its starting point.
    if (!FDimensionnementCommence && !HorsRectangleDoubleClic(point, colonne, !colonne)) return;
    FDimensionnementCommence = true;
    FPositionDimensionnement = colonne ? point.x() : point.y();
    FGrille.DessinerMarqueDimensionnement();
    return;
  }
  // A mouse outside the grid aims at the cell on the nearest edge. The inner max keeps the upper
  // bound at 0 or more for an empty grid, as std::clamp needs ordered bounds.
  point = {std::clamp(point.x(), 0, std::max(FGrille.width() - 1, 0)),
           std::clamp(point.y(), 0, std::max(FGrille.height() - 1, 0))};
  TypeInfosDessinGrille infos;
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  const TListCoord cellule = FGrille.CelluleSousPoint(point.x(), point.y(), infos);
  const bool ligne = FEtat == TypeEtatGrille::egDeplLigne;
  const int32_t cible = ligne ? cellule.Y : cellule.X;
  if (cible < 0 || !FGrille.AutoriserDeplacementColonne(FIndiceDeplacement, cible)) return;
  if (cible < (ligne ? g.FixedRows : g.FixedCols)) return;
  // Staying on the same target needs no redraw once the move has begun; before that, the mouse
  // must first leave the double-click rectangle.
  if (cible == FPositionDeplacement && (FDeplacementCommence || !HorsRectangleDoubleClic(point, true, true))) return;
  // A move drops the selected cells.
  if (!cellules.empty()) {
    cellules.clear();
    if (FGrille.Panneau()) FGrille.Panneau()->SelectionChangee();
  }
  if (!FDeplacementCommence) {
    // The moved row or column's picture, as the bitmap shows it now.
    PlacerIndicateur(infos);
    const qreal ratio = FAcces.BitmapPeint().devicePixelRatio();
    const QRect source = FRectIndicateur;
    // The bitmap is cut in device pixels: with a ratio of 2, a rectangle at (10, 0) of 100 x 20 is
    // read at (20, 0) over 200 x 40. Setting the ratio on the copy brings it back to 100 x 20 when
    // drawn.
    FImageDeplacement =
        FAcces.BitmapPeint().copy(QRect(source.topLeft() * ratio, (QSizeF(source.size()) * ratio).toSize()));
    FImageDeplacement.setDevicePixelRatio(ratio);
  }
  FDeplacementCommence = true;
  FPositionDeplacement = cible;
  PlacerIndicateur(infos);
  FGrille.DessinerMarqueDeplacement();
}

// Applies the gesture left in FEtat. The marks are removed first and, for a move, the sizes are
// shifted before the current cell, and the listeners are told last.
void TSourisListe::TerminerGeste() {
  TGeometrieListe& g = FAcces.GeometrieModifiable();
  // The grid is back to normal whatever the change raises.
  const TypeEtatGrille etat = std::exchange(FEtat, TypeEtatGrille::egNormal);
  FRectIndicateur = {};
  FImageDeplacement = {};
  FGrille.EffacerMarques();
  TypeInfosDessinGrille infos;
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  switch (etat) {
    case TypeEtatGrille::egDimColonne: {
      if (!FDimensionnementCommence) break;
      // The left edge is summed from the first column shown, or from column 0 for a column before
      // it. With LimiteFixeH at 50, two columns of 100 and 80 before the sized one and the border
      // dropped at 300, the width is 300 - 230 = 70. A result of 1 or less is ignored and the old
      // width stays.
      const bool defilante = FIndiceDimensionnement >= g.TopLeft.X;
      int64_t gauche = defilante ? infos.LimiteFixeH : 0;
      for (int32_t col = defilante ? g.TopLeft.X : 0; col < FIndiceDimensionnement; ++col)
        gauche += g.PasColonne(col, infos);
      const int64_t largeur = FPositionDimensionnement - gauche;
      if (largeur > 1) FGrille.SetColWidths(FIndiceDimensionnement, static_cast<int32_t>(largeur));
      break;
    }
    case TypeEtatGrille::egDimLigne: {
      if (!FDimensionnementCommence) break;
      const int64_t haut = infos.LimiteFixeV + g.HauteurLignes(g.TopLeft.Y, FIndiceDimensionnement, infos);
      const int64_t hauteur = FPositionDimensionnement - haut;
      if (hauteur > 1) FGrille.SetRowHeights(FIndiceDimensionnement, static_cast<int32_t>(hauteur));
      break;
    }
    case TypeEtatGrille::egDeplColonne:
      if (FIndiceDeplacement == FPositionDeplacement) break;
      DeplacerDimension(g.Largeurs, FIndiceDeplacement, FPositionDeplacement);
      // The current cell follows its column: with column 2 moved to 5, a current column 4 becomes
      // 3.
      FGrille.MoveCurrent(IndiceApresDeplacement(FGrille.Current().X, FIndiceDeplacement, FPositionDeplacement),
                          FGrille.Current().Y, true);
      FGrille.ColonneDeplacee(FIndiceDeplacement, FPositionDeplacement);
      break;
    case TypeEtatGrille::egDeplLigne:
      if (FIndiceDeplacement == FPositionDeplacement) break;
      g.Hauteurs.Deplacer(FIndiceDeplacement, FPositionDeplacement);
      FAcces.HauteursChangees();
      FGrille.MoveCurrent(FGrille.Current().X,
                          IndiceApresDeplacement(FGrille.Current().Y, FIndiceDeplacement, FPositionDeplacement), true);
      if (FGrille.Panneau()) FGrille.Panneau()->RowMoved(FIndiceDeplacement, FPositionDeplacement);
      break;
    case TypeEtatGrille::egNormal: break;
  }
  FGrille.update();
}

// During a gesture the cursor keeps the gesture's shape wherever the mouse goes; otherwise the
// border under the mouse decides, and the hand shows only away from borders. AppuiSouris also
// reads FEtatCurseur, so it must stay in step with the cursor shown.
void TSourisListe::MettreAJourCurseur() {
  TypeEtatGrille etat = FEtat;
  if (etat == TypeEtatGrille::egNormal && FGrille.rect().contains(FPointSouris)) {
    int32_t numero = 0;
    int32_t position = 0;
    etat = FAcces.BordSousPoint(FPointSouris, numero, position);
  }
  const bool main = etat == TypeEtatGrille::egNormal && FCurseurMain;
  if (etat == FEtatCurseur && main == FCurseurMainAffiche) return;
  FEtatCurseur = etat;
  FCurseurMainAffiche = main;
  if (etat == TypeEtatGrille::egDimLigne)
    FGrille.setCursor(Qt::SplitVCursor);
  else if (etat == TypeEtatGrille::egDimColonne)
    FGrille.setCursor(Qt::SplitHCursor);
  else if (main)
    FGrille.setCursor(Qt::PointingHandCursor);
  else
    FGrille.unsetCursor();
}

// Moves the current cell, then changes the selection by lines, or by cells with goCellSelect.
// Shift comes before Ctrl, and both need AvecMultiSelec to build a multiple selection; without it,
// Ctrl can only deselect.
void TSourisListe::SelectionnerAuClic(const TListCoord& cellule, Qt::KeyboardModifiers touches) {
  const TGeometrieListe& g = FGrille.Geometrie();
  std::vector<TListCoord>& cellules = FAcces.CellulesModifiables();
  FGrille.MoveCurrent(cellule.X, cellule.Y, false);
  const bool shift = touches & Qt::ShiftModifier;
  const bool ctrl = touches & Qt::ControlModifier;
  const bool multi = FGrille.VelmoOptions() & AvecMultiSelec;
  const bool dragMulti = FGrille.VelmoOptions() & AvecDragMulti;
  if (!(g.Options & goCellSelect)) {
    const int32_t ligne = FGrille.LigneDeRow(cellule.Y);
    if (shift && multi) {
      FGrille.EtendreSelectionLignes(cellule);
    } else if (ctrl && (multi || FGrille.EstLigneSelectionnee(ligne))) {
      // Toggled in place: the other lines are neither copied nor compared.
      if (!FGrille.NumerosSelectionnes().Remove(static_cast<Cardinal>(ligne)) &&
          FGrille.RequeteSelection(cellule, true)) {
        FGrille.NumerosSelectionnes().Add(static_cast<Cardinal>(ligne));
        FAcces.SetAncreSelection(ligne);
      }
      FGrille.SelectionAffectee();
    } else if (!dragMulti || !FGrille.EstLigneSelectionnee(ligne)) {
      FGrille.SelectionnerLigneSeule(cellule);
    }
    return;
  }
  const auto listee = [&] { return std::find(cellules.begin(), cellules.end(), cellule) != cellules.end(); };
  if (!multi) {
    if (!ctrl) {
      FGrille.SelectionnerCellule(cellule);
      return;
    }
    cellules.clear();
    FGrille.update();
    if (FGrille.Panneau()) FGrille.Panneau()->SelectionChangee();
  } else if (shift) {
    if (cellules.empty())
      FGrille.SelectionnerCellule(cellule);
    else
      FGrille.SelectionnerBlocCellules(cellules.front(), cellule);
  } else if (ctrl) {
    if (const auto it = std::find(cellules.begin(), cellules.end(), cellule); it != cellules.end())
      cellules.erase(it);
    else if (FGrille.RequeteSelection(cellule, true))
      cellules.push_back(cellule);
    FGrille.update();
    if (FGrille.Panneau()) FGrille.Panneau()->SelectionChangee();
  } else if (!dragMulti || !listee()) {
    FGrille.SelectionnerCellule(cellule);
  }
}

// Completes the press that kept a multiple selection for a possible drag: a left release in place,
// without Shift or Ctrl, leaves the cell or line alone. Nothing is done if it already is the only
// one selected.
void TSourisListe::SelectionnerAuRelachement(const TListCoord& cellule, Qt::KeyboardModifiers touches) {
  const TGeometrieListe& g = FGrille.Geometrie();
  const std::vector<TListCoord>& cellules = FGrille.CellulesSelectionnees();
  if (touches & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  if (!(FGrille.VelmoOptions() & AvecMultiSelec) || !(FGrille.VelmoOptions() & AvecDragMulti) ||
      (g.Options & goRangeSelect))
    return;
  if (cellule.X < 0 || cellule.Y < 0) return;
  if (g.Options & goCellSelect) {
    if (cellules.size() != 1 || cellules.front() != cellule) FGrille.SelectionnerCellule(cellule);
  } else if (FGrille.NumerosSelectionnes().Count() != 1 ||
             !FGrille.EstLigneSelectionnee(FGrille.LigneDeRow(cellule.Y))) {
    FGrille.SelectionnerLigneSeule(cellule);
  }
}

// Extends only over data rows; a mouse above or below them leaves the selection as it is. Cells
// stretch from the first selected one, and lines are not extended when the grid allows suppression
// or drag and drop.
void TSourisListe::EtendreAuGlissement(const TListCoord& cellule) {
  const TGeometrieListe& g = FGrille.Geometrie();
  const std::vector<TListCoord>& cellules = FGrille.CellulesSelectionnees();
  if (!(g.Options & goRangeSelect) || !(FGrille.VelmoOptions() & AvecMultiSelec)) return;
  if (cellule.X < 0 || cellule.Y < g.FixedRows || cellule.Y >= g.RowCount) return;
  if (g.Options & goCellSelect) {
    if (!cellules.empty()) FGrille.SelectionnerBlocCellules(cellules.front(), cellule);
  } else if (!(FGrille.VelmoOptions() & (AvecSuppression | AvecDragDrop))) {
    FGrille.EtendreSelectionLignes(cellule);
  }
}

// A right click inside the selection keeps it, so that an action on several lines or cells still
// has them all; elsewhere it selects what was clicked alone. In line mode, fixed rows are ignored.
void TSourisListe::SelectionnerClicDroit(const TListCoord& cellule) {
  const TGeometrieListe& g = FGrille.Geometrie();
  const std::vector<TListCoord>& cellules = FGrille.CellulesSelectionnees();
  if (cellule.X < 0 || cellule.Y < 0) return;
  if (g.Options & goCellSelect) {
    if (std::find(cellules.begin(), cellules.end(), cellule) == cellules.end()) FGrille.SelectionnerCellule(cellule);
  } else if (cellule.Y >= g.FixedRows && cellule.Y < g.RowCount &&
             !FGrille.EstLigneSelectionnee(FGrille.LigneDeRow(cellule.Y))) {
    FGrille.SelectionnerLigneSeule(cellule);
  }
}

}  // namespace orvane
