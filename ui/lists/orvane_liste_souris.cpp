// The grid's mouse: a press, a move and a release are examined in a fixed
// order (drawn controls, search bar, sizing and moving, the check column,
// grouped lines, editing, selection, links, title clicks); the context
// menu; the focus, enter and leave events. Nothing a handler raises
// crosses the event: it is reported once the event is over.
#include "ui/lists/orvane_liste_prive.h"

#include "application/ecrans/application_qt.h"
#include "application/parametres/options_orvane.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/objet_glisser.h"
#include "ui/forms/fiches/gestion_hints.h"
#include "ui/html/document_html.h"
#include "ui/html/ouvrir_lien.h"
#include "ui/lists/objet_glisser_lignes.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QTimer>

#include <exception>

namespace orvane {

namespace {

// Turns Qt's mouse, tool-tip, context-menu, focus and hover events into actions of the grid. The
// mouse handlers note the point in FPointSouris, then run AppuiSouris, DeplacementSouris or
// RelachementSouris inside SousGardeSouris. A press leaves its traces in FPointEnfonce, FGridState
// and FDragArme; the move reads them to follow a gesture, extend the selection or start a line
// drag, and the release puts the first two back at rest, {-1, -1} standing for no press. The panel
// FPanneau is optional: it is tested before it is called, and several of its answers decide
// whether an action goes on.
Q_LOGGING_CATEGORY(lcSourisListe, "orvane.ui.listes")

// What a mouse handler lets escape is reported once the event is over.
void SignalerErreurSouris(QObject* contexte, const std::exception_ptr& erreur) {
  // A zero-delay timer runs the report from the event loop, after the current handler has
  // returned. The exception_ptr is captured by value and keeps the exception alive until then;
  // with contexte as the timer's context, nothing is delivered if that object is destroyed in the
  // meantime.
  QTimer::singleShot(0, contexte,
                     [erreur] { DelivrerSousGarde([erreur]() -> bool { std::rethrow_exception(erreur); }); });
}

}  // namespace

// Qt does not support exceptions thrown through its event delivery, so the handlers pass their
// work here as a lambda. A std::exception cuts the lambda short at the throw, but what follows the
// call in the handler, such as MettreAJourCurseur, still runs.
template <class F>
void TOrvaneListe::SousGardeSouris(F&& traitement) {
  try {
    traitement();
  } catch (const std::exception&) {
    SignalerErreurSouris(this, std::current_exception());
  }
}

// --- Press

bool TOrvaneListe::PreparerClic(const QPoint& point) {
  // The result is true when the press may go on to selection and editing. The marks of the former
  // sizing or move are cleared first, because RelachementSouris reads FDeplacementCommence to tell
  // a real column move from a plain title click.
  d->FDimensionnementCommence = false;
  d->FDeplacementCommence = false;
  // While a cell is being edited, the press only brings the focus back to the grid and is spent:
  // FPointEnfonce is not set to this point, so no selection or drag starts from it.
  if (d->FEditionEnCours) {
    setFocus(Qt::MouseFocusReason);
    return false;
  }
  ReinitialiserRecherche();
  d->FPointEnfonce = point;
  setFocus(Qt::MouseFocusReason);
  // A disabled grid, or one whose policy refuses the focus, drops the press here and gives up the
  // mouse grab, so that it does not go on receiving the moves.
  if (isEnabled() && focusPolicy() != Qt::NoFocus) return true;
  releaseMouse();
  return false;
}

// True for a data row that stands for a group: it has an article number other than 0, the source
// knows its grouping, and its level lies above the deepest one. With LevelMax 3, levels 1 and 2
// are groups and level 3 is an ordinary line. Use cumul only when the result is true.
bool TOrvaneListe::LigneCumulDe(const TListCoord& cellule, TypeInfoCumul& cumul) const {
  if (!d->FInterfaceur || cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount) return false;
  const Cardinal numero = NumeroArticleDeLigne(LigneDeRow(cellule.Y));
  return numero != 0 && d->FInterfaceur->GetInfosCumul(numero, cumul) && cumul.Level < cumul.LevelMax;
}

// Compares the press with the action the column asks for. For an aeClick column the first left
// press matches and the second press of a double click does not; for aeDblClick it is the reverse.
// A column that cannot be found is treated like aeDblClick, and a fixed row is asked about with
// article number 0.
bool TOrvaneListe::ActionEditionCorrespond(const TListCoord& cellule, Qt::MouseButton bouton, bool doubleClic) const {
  TAbstractInfoColonne* colonne = GetColonneAffichee(cellule.X);
  if (!colonne) return doubleClic;
  const Cardinal numero = cellule.Y >= d->FGeometrie.FixedRows ? NumeroArticleDeLigne(LigneDeRow(cellule.Y)) : 0;
  switch (colonne->GetActionEdition(numero, LigneDeRow(cellule.Y))) {
    case aeDblClick: return doubleClic;
    case aeClick: return !doubleClic && bouton == Qt::LeftButton;
    case aeAucune: break;
  }
  return false;
}

// Each stage either spends the press and returns or lets the next one look at it, so moving a
// stage changes who wins. The stages that return before FinAppui also keep the panel's MouseDown
// from being raised.
void TOrvaneListe::AppuiSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point,
                               bool doubleClic) {
  // Drawn controls: all told of the press unless the cursor shows a sizing or a move.
  if (d->FEtatCurseur == egNormal) SignalerAppuiAuxDrawControls();
  // The point is kept even though the grid does nothing more with the press: RelachementSouris
  // counts a release without a recorded press as a move, and would then never click the control.
  if (bouton == Qt::LeftButton && PresserDrawControl(point)) {
    d->FPointEnfonce = point;
    return;
  }
  // An open, empty search bar only closes.
  if (d->FPanneau && d->FPanneau->BarreRechercheAffichee() && d->FPanneau->TexteRecherche().isEmpty()) {
    d->FPanneau->FermerRecherche();
    return;
  }
  // Must come before the selection: the panel's handler can switch goCellSelect on or off for this
  // very press, and the selection code that follows depends on that option.
  if (d->FPanneau) d->FPanneau->BeforeMouseDown(bouton, touches, point);
  if (!PreparerClic(point)) return;
  // Disarmed for each press; it is armed again only at the end of AppuiGauche, once a data cell
  // has been selected.
  d->FDragArme = 0;
  if (bouton == Qt::LeftButton)
    AppuiGauche(touches, point, doubleClic);
  else if (bouton == Qt::RightButton && d->FSelectionClicDroit)
    SelectionnerClicDroit(MouseCoord(point.x(), point.y()));
  FinAppui(bouton, touches, point);
}

// Reached after whatever AppuiGauche did, since its early returns come back to AppuiSouris. The
// panel's exception is caught and logged here instead of travelling to SousGardeSouris.
void TOrvaneListe::FinAppui(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) {
  setFocus(Qt::MouseFocusReason);
  if (!d->FPanneau) return;
  try {
    d->FPanneau->MouseDown(bouton, touches, point);
  } catch (const std::exception& erreur) {
    // The panel's handler does not stop the press.
    qCWarning(lcSourisListe).noquote() << "OnMouseDown :" << QString::fromUtf8(erreur.what());
  }
}

// Works through the possible targets from the most specific to the plain selection. The drawing
// measures are computed once and serve both to find the cell and to start a row or column move; a
// point outside the cells ends the press.
void TOrvaneListe::AppuiGauche(Qt::KeyboardModifiers touches, const QPoint& point, bool doubleClic) {
  // 6.1 Sizing or moving by a border.
  if (DebuterDimensionnement(point)) return;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const TListCoord cellule = CelluleSousPoint(point.x(), point.y(), infos);
  if (cellule.X < 0 || cellule.Y < 0) return;
  // 6.3 The check column.
  if (d->FAvecColonneCoche && cellule.X == 0 && cellule.Y >= d->FGeometrie.FixedRows && EditerCellule(cellule)) return;
  // 6.4 Grouped lines.
  TypeInfoCumul cumul;
  if (LigneCumulDe(cellule, cumul)) {
    TypeBoutonCumul genre = bcPlus;
    const bool dansBoite = EstDansBoiteDeploiement(cumul, point.x());
    // A press on one of the group's buttons is swallowed here; RelachementCumul acts on it at the
    // release.
    if (BoutonCumulSousX(cumul, point.x(), genre) >= 0) return;
    const bool editable = (cumul.OptionsCumul & ocEditable) != 0;
    if (doubleClic && cumul.EstDeployable() && !dansBoite && !editable) {
      BasculerDeploiement(cumul, !cumul.EstDeploye);
      return;
    }
    if (editable && !dansBoite && ActionEditionCorrespond(cellule, Qt::LeftButton, doubleClic)) {
      EditerCellule(cellule);
      return;
    }
    // Past this line a grouped row is selectable and was hit outside its deployment box and
    // buttons. The box is left to the release, which folds or unfolds the group.
    if (!(cumul.OptionsCumul & ocSelectionnable) || dansBoite) return;
  }
  // 6.5 Editing.
  const bool modificateurs = touches & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Shift, Ctrl and Alt keep the press for the selection, so a modified click on an editable cell
  // selects without opening the editor. The cell is selected before it is edited.
  if ((d->FVelmoOptions & AvecModification) && d->FEditable && !modificateurs && cellule.Y >= d->FGeometrie.FixedRows &&
      ActionEditionCorrespond(cellule, Qt::LeftButton, doubleClic)) {
    SelectionnerAuClic(cellule, touches);
    EditerCellule(cellule);
    return;
  }
  // 6.6 Fixed cells: the creation line's entry from a column open to it, else a row or
  // column move; data cells: the selection, and the drag armed.
  if (cellule.Y < d->FGeometrie.FixedRows || cellule.X < d->FGeometrie.FixedCols) {
    if (cellule.Y == RowCreation() && d->FEditable && cellule.X >= d->FGeometrie.FixedCols) {
      SaisirLigneCreation(cellule.X);
      return;
    }
    DebuterDeplacement(cellule, infos);
    return;
  }
  SelectionnerAuClic(cellule, touches);
  // Only arms the drag; DeplacementSouris starts it once the pointer has left the double-click
  // rectangle. kArmeDragDrop is required for moving lines, while a drag for deletion depends on
  // RequeteSuppression alone.
  d->FDragArme = (d->FVelmoOptions & AvecDragDrop) ? kArmeDragDrop : kArmeSuppression;
}

// --- Move

void TOrvaneListe::DeplacementSouris(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, const QPoint& point) {
  // A sizing or moving gesture under way takes the move first; otherwise a held left button
  // extends the selection. With goRangeSelect off the same slide may become a line drag, which
  // then ends the handling. What remains settles the link under the pointer and the cursor.
  if (GlisserEnCours()) return;
  if (d->FGridState != egNormal) {
    SuivreGeste(point);
  } else if ((boutons & Qt::LeftButton) && d->FPointEnfonce.x() >= 0 && HorsRectangleDoubleClic(point, true, true)) {
    EtendreAuGlissement(MouseCoord(point.x(), point.y()));
    if (!(d->FGeometrie.Options & goRangeSelect) && DebuterGlisserLignes()) return;
  }
  const TListCoord cellule = MouseCoord(point.x(), point.y());
  TypeInfosCell infos;
  bool main = InfosCelluleDonnees(cellule, infos) &&
              (infos.FDrawCell == TypeInfosCell::dwMail || infos.FDrawCell == TypeInfosCell::dwLink);
  // The HTML documents of the last paint: a link shows the hand and ends the move.
  for (THtmlDocument* document : d->FHtmlDocs) {
    const THtmlContent* noeud = nullptr;
    const THtmlInLine* lien = document->HitTest(point, noeud) ? THtmlDocument::GetAHrefParent(noeud) : nullptr;
    if (lien && !lien->URL.isEmpty()) {
      // The address is remembered because the release opens it without searching the documents
      // again. The return skips the panel's MouseMove while a link is hovered; once the pointer
      // leaves it, the value is reset so that a later release does not open it.
      d->FHrefSurvol = lien->URL;
      d->FCurseurMain = true;
      MettreAJourCurseur();
      return;
    }
    if (DetecterHtmlSousPoint(*document, point, false)) break;
  }
  if (d->FHrefSurvol) d->FHrefSurvol.reset();
  d->FCurseurMain = main;
  MettreAJourCurseur();
  if (d->FPanneau) d->FPanneau->MouseMove(touches, point);
}

// Starts from the cell that was pressed, not from the one now under the pointer. A grouped line is
// never offered for deletion, only for a move. The pending flag, the cell and the drag object are
// set before the panel is consulted, and all three are undone if it refuses.
bool TOrvaneListe::DebuterGlisserLignes() {
  const TListCoord cellule = MouseCoord(d->FPointEnfonce.x(), d->FPointEnfonce.y());
  if (cellule.X < 0 || cellule.Y < 0) return false;
  TypeInfoCumul cumul;
  const bool groupe = LigneCumulDe(cellule, cumul);
  const bool suppression = !groupe && RequeteSuppression(cellule);
  if (!suppression && !(d->FDragArme == kArmeDragDrop && RequeteDeplacement(cellule))) return false;
  d->FDragEnAttente = true;
  d->FCelluleDrag = cellule;
  d->FDragControl = std::make_unique<TDragControlOrvane>(this, suppression ? dlaSuppression : dlaAucun);
  QString titre;
  if (d->FPanneau) d->FPanneau->DragTitle(cellule, titre);
  // The title comes from the panel, else from a draggable group's text, else from the cell's text.
  // If it is still empty the drag is refused.
  if (titre.isEmpty() && groupe && (cumul.OptionsCumul & ocDraggable)) {
    titre = cumul.Texte;
  } else if (titre.isEmpty()) {
    TypeInfosCell infos;
    if (InfosCelluleDonnees(cellule, infos)) titre = infos.FTexte;
  }
  if ((!d->FPanneau || d->FPanneau->DragCreate(cellule, d->FDragControl.get())) && !titre.isEmpty()) {
    d->FDragControl->Title = titre;
    if (CommencerGlisser(this)) return true;
  }
  // Refused: the press goes on as a move.
  d->FDragControl.reset();
  d->FDragEnAttente = false;
  d->FCelluleDrag = {-1, -1};
  return false;
}

// True as soon as a block or an inline of the document lies under the point, even without a panel
// to tell; callers stop at the first document that answers true.
bool TOrvaneListe::DetecterHtmlSousPoint(const THtmlDocument& document, const QPoint& point, bool relachement) {
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  document.GetContentsAt(point, blocs, inlines);
  if (blocs.empty() && inlines.empty()) return false;
  if (!d->FPanneau) return true;
  const TListCoord cellule = MouseCoord(point.x(), point.y());
  TAbstractInfoColonne* colonne = GetColonneAffichee(cellule.X);
  if (relachement)
    d->FPanneau->HtmlNodeMouseUp(cellule.X, cellule.Y, colonne, blocs, inlines);
  else
    d->FPanneau->HtmlNodeMouseMove(cellule.X, cellule.Y, colonne, blocs, inlines);
  return true;
}

// False for fixed rows, rows beyond the count, unknown columns and lines without an article; infos
// is then left as the caller built it.
bool TOrvaneListe::InfosCelluleDonnees(const TListCoord& cellule, TypeInfosCell& infos) {
  if (cellule.X < 0 || cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount) return false;
  TAbstractInfoColonne* colonne = GetColonneAffichee(cellule.X);
  const Cardinal numero = NumeroArticleDeLigne(LigneDeRow(cellule.Y));
  if (!colonne || numero == 0) return false;
  TListVelmoDrawState etat = 0;
  return colonne->GetInfosCell(numero, etat, infos);
}

// --- Release

void TOrvaneListe::RelachementSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) {
  // Read before TerminerGeste and before the state is reset below. A sizing rules out the title
  // click; a row or column move rules it out only if it really began, so pressing a movable title
  // and letting go on the spot still sorts.
  const bool clicTitrePossible =
      !(d->FGridState == egDimLigne || d->FGridState == egDimColonne ||
        ((d->FGridState == egDeplLigne || d->FGridState == egDeplColonne) && d->FDeplacementCommence));
  const bool bouge = d->FPointEnfonce.x() < 0 || HorsRectangleDoubleClic(point, true, true);
  if (d->FGridState != egNormal) {
    if (bouton == Qt::LeftButton) TerminerGeste();
  } else {
    const TListCoord cellule = MouseCoord(point.x(), point.y());
    // A line drag made but not started ends here.
    const bool dragEnAttente = std::exchange(d->FDragEnAttente, false);
    d->FDragControl.reset();
    // A release that ends a pending drag neither selects nor opens anything. Otherwise, for the
    // left button, the order is: group box or button, hovered HTML link, HTML node, then a mail or
    // link cell. The other buttons only reach the HTML nodes.
    if (!dragEnAttente && !bouge && bouton == Qt::LeftButton) SelectionnerAuRelachement(cellule, touches);
    if (!dragEnAttente && !(bouton == Qt::LeftButton && RelachementCumul(cellule, point))) {
      if (bouton != Qt::LeftButton) {
        for (THtmlDocument* document : d->FHtmlDocs)
          if (DetecterHtmlSousPoint(*document, point, true)) break;
      } else if (d->FHrefSurvol) {
        // Copied before the panel is asked, so the address that is opened stays the one it
        // approved even if its handler changes the hover state.
        const QString lien = *d->FHrefSurvol;
        if (!d->FPanneau || d->FPanneau->HtmlBeforeBrowse(cellule.X, cellule.Y, lien)) OuvrirLien(lien);
      } else {
        bool html = false;
        for (THtmlDocument* document : d->FHtmlDocs)
          if ((html = DetecterHtmlSousPoint(*document, point, true))) break;
        TypeInfosCell infos;
        if (!html && InfosCelluleDonnees(cellule, infos)) {
          if (infos.FDrawCell == TypeInfosCell::dwMail)
            OuvrirLien(u"mailto:"_qs + infos.FTexte);
          else if (infos.FDrawCell == TypeInfosCell::dwLink)
            OuvrirLien(infos.FTexte);
        }
      }
    }
  }
  // A double click on a column border sets FSupprimerMouseUp; it silences the panel's MouseUp for
  // one release and is then cleared.
  if (!d->FSupprimerMouseUp && d->FPanneau) d->FPanneau->MouseUp(bouton, touches, point);
  d->FSupprimerMouseUp = false;
  d->FGridState = egNormal;
  d->FPointEnfonce = {-1, -1};
  if (bouton != Qt::LeftButton) return;
  // The click is tried before RelacherDrawControls ends the pressed state, which happens for every
  // left release, moved or not. A control that took the click also prevents the sort by title.
  const bool clicControle = !bouge && CliquerDrawControl(point);
  RelacherDrawControls();
  if (clicControle || !clicTitrePossible || bouge || !d->FPanneau || d->FPanneau->NombreTris() <= 0) return;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  if (point.y() >= BasTitres(infos)) return;
  const TListCoord cellule = CelluleSousPoint(point.x(), point.y(), infos);
  if (TAbstractInfoColonne* colonne = GetColonneAffichee(cellule.X))
    TrierSurClicTitre(colonne->Nom, point.x(), point.y());
}

// True when the release was spent on the group: its box was toggled, or the panel handled one of
// its buttons. Without a handler for the button the result is false and the release goes on to the
// links.
bool TOrvaneListe::RelachementCumul(const TListCoord& cellule, const QPoint& point) {
  TypeInfoCumul cumul;
  if (!LigneCumulDe(cellule, cumul)) return false;
  if (cumul.EstDeployable() && EstDansBoiteDeploiement(cumul, point.x())) {
    BasculerDeploiement(cumul, !cumul.EstDeploye);
    return true;
  }
  TypeBoutonCumul genre = bcPlus;
  if (BoutonCumulSousX(cumul, point.x(), genre) < 0 || !d->FPanneau) return false;
  const QRect rectangle = CellRect(cellule.X, cellule.Y, true);
  const int32_t x = XBoutonCumul(cumul, genre);
  return d->FPanneau->BoutonCumulClick(cumul.NumeroArticle, genre,
                                       QRect(x, rectangle.top(), TailleBoutonCumul(), rectangle.height()));
}

// --- Hints

QString TOrvaneListe::TexteHint(const QPoint& point) {
  QString texte;
  // The title of the HTML node under the point, or of its parents.
  for (THtmlDocument* document : d->FHtmlDocs) {
    const THtmlContent* noeud = nullptr;
    if (!document->HitTest(point, noeud)) continue;
    for (; noeud && texte.isEmpty(); noeud = noeud->Parent()) texte = noeud->Title();
    break;
  }
  // The zones the painters registered, the last first: a picture's at once.
  if (texte.isEmpty()) {
    // Walked from the last zone to the first. If a text A, a picture B and a text C all cover the
    // point, C is noted, then B replaces it and ends the search; without B, C is the answer.
    const TypeDrawHint* premiere = nullptr;
    for (auto zone = d->FDrawHints.rbegin(); zone != d->FDrawHints.rend(); ++zone) {
      if (!zone->FRect.contains(point)) continue;
      if (zone->FPicto) {
        premiere = &*zone;
        break;
      }
      if (!premiere) premiere = &*zone;
    }
    if (premiere) texte = premiere->FTexte;
  }
  // The cell's own hint.
  if (texte.isEmpty()) texte = HintCellule(point);
  if (EspionStructurePeintures()) {
    const TListCoord cellule = MouseCoord(point.x(), point.y());
    ReafficherCelluleEspion(cellule);
    if (!d->FEspionNoms.isEmpty()) texte += (texte.isEmpty() ? QString() : u"\n"_qs) + d->FEspionNoms.join(u" > "_qs);
  }
  return texte;
}

bool TOrvaneListe::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ScreenChangeInternal) {
    const bool traite = QWidget::event(evenement);
    SuivreResolution(evenement);
    return traite;
  }
  if (evenement->type() != QEvent::ToolTip) return QWidget::event(evenement);
  auto* aide = static_cast<QHelpEvent*>(evenement);
  SousGardeSouris([&] {
    const QString texte = TexteHint(aide->pos());
    if (texte.isEmpty())
      THintManager::CacherHint();
    else
      THintManager::AfficherHint(this, aide->globalPos(), texte);
  });
  // Returned even when there is no text, so that QWidget does not look for a tool tip of its own.
  return true;
}

// --- Context menu

bool TOrvaneListe::AfficherMenuContextuel(QPoint point, QMenu* menu) {
  if (!menu) return false;
  const QPoint local = mapFromGlobal(point);
  // A keyboard request arrives as (-1, -1), and a point outside the grid is handled alike. Both
  // anchor the menu to the first selected cell, or to the row of the first selected line; with
  // nothing selected no menu opens. A point inside the grid must lie on a selected cell or line.
  const bool clavier = point == QPoint(-1, -1) || !rect().contains(local);
  if (clavier) {
    TListCoord ancre{-1, -1};
    if (d->FGeometrie.Options & goCellSelect) {
      if (!d->FCellulesSelectionnees.empty()) ancre = d->FCellulesSelectionnees.front();
    } else if (!d->FNumerosSelectionnes.IsEmpty()) {
      ancre = {0, RowDeLigne(static_cast<int32_t>(d->FNumerosSelectionnes.GetValue(0)))};
    }
    if (ancre.Y < 0) return false;
    point = mapToGlobal(CellRect(ancre.X, ancre.Y, false).bottomRight());
  } else {
    const TListCoord cellule = MouseCoord(local.x(), local.y());
    const bool selectionnee = (d->FGeometrie.Options & goCellSelect)
                                  ? std::find(d->FCellulesSelectionnees.begin(), d->FCellulesSelectionnees.end(),
                                              cellule) != d->FCellulesSelectionnees.end()
                                  : cellule.Y >= d->FGeometrie.FixedRows && EstLigneSelectionnee(LigneDeRow(cellule.Y));
    if (!selectionnee) return false;
  }
  bool traite = false;
  if (d->FPanneau) d->FPanneau->ContextPopup(point, traite);
  if (traite) return false;
  // The press that opened the menu is over.
  d->FGridState = egNormal;
  d->FPointEnfonce = {-1, -1};
  RelacherDrawControls();
  // popup returns at once, and the menu may then receive the release, which is why the press was
  // closed by hand just before.
  menu->popup(point);
  return true;
}

// Without a menu of its own the grid hands the event to QWidget, which ignores it, and Qt passes
// it on to the parent.
void TOrvaneListe::contextMenuEvent(QContextMenuEvent* evenement) {
  if (!d->FMenuContextuel) {
    QWidget::contextMenuEvent(evenement);
    return;
  }
  evenement->accept();
  const QPoint point = evenement->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : evenement->globalPos();
  SousGardeSouris([&] { AfficherMenuContextuel(point, d->FMenuContextuel); });
}

// --- Events

void TOrvaneListe::mousePressEvent(QMouseEvent* evenement) {
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris([&] { AppuiSouris(evenement->button(), evenement->modifiers(), d->FPointSouris, false); });
  MettreAJourCurseur();
}

void TOrvaneListe::mouseMoveEvent(QMouseEvent* evenement) {
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris([&] {
    if (OptionsLibrairies().EspionStructureOrvane && (evenement->modifiers() & Qt::AltModifier) &&
        evenement->buttons() == Qt::NoButton)
      AfficherInfosCellule(d->FPointSouris);
    DeplacementSouris(evenement->buttons(), evenement->modifiers(), d->FPointSouris);
    if (!GlisserEnCours())
      GererSurvol(evenement->modifiers(), evenement->buttons(), d->FPointSouris.x(), d->FPointSouris.y());
  });
}

void TOrvaneListe::mouseReleaseEvent(QMouseEvent* evenement) {
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris([&] {
    const bool gauche = evenement->button() == Qt::LeftButton;
    RelachementSouris(evenement->button(), evenement->modifiers(), d->FPointSouris);
    // Comes after the release has been handled, and only for a left release inside the grid; a
    // button let go outside raises MouseUp but no Click.
    if (gauche && rect().contains(d->FPointSouris) && d->FPanneau) d->FPanneau->Click();
  });
  MettreAJourCurseur();
}

void TOrvaneListe::mouseDoubleClickEvent(QMouseEvent* evenement) {
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris([&] {
    // Qt sends the second press of a double click as this event and not as a press, so the whole
    // press path runs here with doubleClic true. If it started a column sizing, the pointer was on
    // a border.
    AppuiSouris(evenement->button(), evenement->modifiers(), d->FPointSouris, true);
    if (evenement->button() == Qt::LeftButton && d->FGridState == egDimColonne) {
      d->FSupprimerMouseUp = true;
      // Copied because the queued call runs later, when FSizingIndex may belong to another
      // gesture.
      const int32_t col = d->FSizingIndex;
      // Once the press is over: the column's width to its content.
      QMetaObject::invokeMethod(
          this, [this, col] { CalculerLargeurOptimale(col, true); }, Qt::QueuedConnection);
    }
    if (d->FPanneau) d->FPanneau->DblClick();
  });
  MettreAJourCurseur();
}

void TOrvaneListe::focusInEvent(QFocusEvent* evenement) {
  QWidget::focusInEvent(evenement);
  update();
}

void TOrvaneListe::focusOutEvent(QFocusEvent* evenement) {
  QWidget::focusOutEvent(evenement);
  update();
}

void TOrvaneListe::enterEvent(QEnterEvent* evenement) {
  QWidget::enterEvent(evenement);
  SousGardeSouris([&] {
    if (d->FPanneau) d->FPanneau->MouseEnter();
  });
}

void TOrvaneListe::leaveEvent(QEvent* evenement) {
  QWidget::leaveEvent(evenement);
  SousGardeSouris([&] {
    if (d->FPanneau) d->FPanneau->MouseLeave();
  });
}

}  // namespace orvane
