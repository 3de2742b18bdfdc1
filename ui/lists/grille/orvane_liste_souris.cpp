// The grid's pointer events that are not the mouse's gestures: the hint
// under the pointer, the context menu, the focus, enter and leave events;
// the presses, moves and releases go to its TSourisListe.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "ui/forms/fiches/gestion_hints.h"
#include "ui/html/document_html.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>

namespace orvane {

// --- Cells under the pointer

bool TOrvaneListe::LigneCumulDe(const TListCoord& cellule, TypeInfoCumul& cumul) const {
  // The range test comes first because the title rows and the space below the last row have no
  // line to convert.
  if (!d->FInterfaceur || cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount) return false;
  const Cardinal numero = NumeroArticleDeLigne(LigneDeRow(cellule.Y));
  // Article number 0 means the line carries none. The deepest level is refused too: with LevelMax
  // 3, levels 0 to 2 pass and 3 does not.
  return numero != 0 && d->FInterfaceur->GetInfosCumul(numero, cumul) && cumul.Level < cumul.LevelMax;
}

bool TOrvaneListe::InfosCelluleDonnees(const TListCoord& cellule, TypeInfosCell& infos) {
  if (cellule.X < 0 || cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount) return false;
  TAbstractInfoColonne* colonne = GetColonneAffichee(cellule.X);
  const Cardinal numero = NumeroArticleDeLigne(LigneDeRow(cellule.Y));
  if (!colonne || numero == 0) return false;
  // No draw state is passed, so the column describes the cell as it is when neither selected nor
  // focused.
  TListVelmoDrawState etat = 0;
  return colonne->GetInfosCell(numero, etat, infos);
}

// --- Hints

QString TOrvaneListe::TexteHint(const QPoint& point) {
  // Three sources are tried in order, and the first that gives a non-empty text wins: HTML titles,
  // registered zones, then the cell.
  QString texte;
  // The title of the HTML node under the point, or of its parents.
  for (THtmlDocument* document : FHtmlDocs) {
    const THtmlContent* noeud = nullptr;
    if (!document->HitTest(point, noeud)) continue;
    // Climbs from the innermost node to the nearest titled ancestor. The first document hit ends
    // the search even when no title is found, and the later sources then take over.
    for (; noeud && texte.isEmpty(); noeud = noeud->Parent()) texte = noeud->Title();
    break;
  }
  // The zones the painters registered, the last first: a picture's at once.
  if (texte.isEmpty()) {
    const TypeDrawHint* premiere = nullptr;
    for (auto zone = FDrawHints.rbegin(); zone != FDrawHints.rend(); ++zone) {
      if (!zone->FRect.contains(point)) continue;
      if (zone->FPicto) {
        premiere = &*zone;
        break;
      }
      // Keeps the topmost plain zone while the search for a picture goes on. With a picture
      // registered first and a text zone over it, the text zone is noted here, then the picture
      // replaces it.
      if (!premiere) premiere = &*zone;
    }
    if (premiere) texte = premiere->FTexte;
  }
  // The cell's own hint.
  if (texte.isEmpty()) texte = HintCellule(point);
  // In this mode the names are added on a new line, or stand alone when no source gave a text, so
  // a cell without a hint still shows one.
  if (EspionStructurePeintures()) {
    const TListCoord cellule = MouseCoord(point.x(), point.y());
    ReafficherCelluleEspion(cellule);
    if (!FEspionNoms.isEmpty()) texte += (texte.isEmpty() ? QString() : u"\n"_qs) + FEspionNoms.join(u" > "_qs);
  }
  return texte;
}

bool TOrvaneListe::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ScreenChangeInternal) {
    const bool traite = QWidget::event(evenement);
    d->SuivreResolution(evenement);
    return traite;
  }
  if (evenement->type() != QEvent::ToolTip) return QWidget::event(evenement);
  auto* aide = static_cast<QHelpEvent*>(evenement);
  SousGardeSouris(this, [&] {
    const QString texte = TexteHint(aide->pos());
    if (texte.isEmpty())
      THintManager::CacherHint();
    else
      THintManager::AfficherHint(this, aide->globalPos(), texte);
  });
  // The event counts as handled even when the text is empty, which keeps Qt from offering it to
  // the parent widget.
  return true;
}

// --- Context menu

bool TOrvaneListe::AfficherMenuContextuel(QPoint point, QMenu* menu) {
  if (!menu) return false;
  const QPoint local = mapFromGlobal(point);
  // A point outside the grid is treated like the keyboard's (-1, -1): the menu is then anchored to
  // the selection instead of the pointer.
  const bool clavier = point == QPoint(-1, -1) || !rect().contains(local);
  if (clavier) {
    TListCoord ancre{-1, -1};
    if (d->FGeometrie.Options & goCellSelect) {
      if (!d->FCellulesSelectionnees.empty()) ancre = d->FCellulesSelectionnees.front();
    } else if (!d->FNumerosSelectionnes.IsEmpty()) {
      ancre = {0, RowDeLigne(static_cast<int32_t>(d->FNumerosSelectionnes.GetValue(0)))};
    }
    // Y is still -1 when nothing is selected, and there is then no place to open the menu.
    if (ancre.Y < 0) return false;
    point = mapToGlobal(CellRect(ancre.X, ancre.Y, false).bottomRight());
  } else {
    const TListCoord cellule = MouseCoord(local.x(), local.y());
    const bool selectionnee = (d->FGeometrie.Options & goCellSelect)
                                  ? std::find(d->FCellulesSelectionnees.begin(), d->FCellulesSelectionnees.end(),
                                              cellule) != d->FCellulesSelectionnees.end()
                                  : cellule.Y >= d->FGeometrie.FixedRows && EstLigneSelectionnee(LigneDeRow(cellule.Y));
    // With the mouse, the menu opens only over a selected cell or line; elsewhere, titles included
    // in line mode, nothing is shown.
    if (!selectionnee) return false;
  }
  bool traite = false;
  if (d->FPanneau) d->FPanneau->ContextPopup(point, traite);
  // The panel has dealt with the request itself. The result is false because this menu was not
  // opened.
  if (traite) return false;
  // The press that opened the menu is over.
  d->FSouris.AbandonnerGeste();
  RelacherDrawControls();
  // popup() returns at once, so true means that the menu is shown, not that an entry was chosen.
  menu->popup(point);
  return true;
}

void TOrvaneListe::contextMenuEvent(QContextMenuEvent* evenement) {
  if (!FMenuContextuel) {
    QWidget::contextMenuEvent(evenement);
    return;
  }
  evenement->accept();
  // A keyboard request also carries a position; it is replaced by (-1, -1) so that
  // AfficherMenuContextuel starts from the selection.
  const QPoint point = evenement->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : evenement->globalPos();
  SousGardeSouris(this, [&] { AfficherMenuContextuel(point, FMenuContextuel); });
}

// --- Events

void TOrvaneListe::mousePressEvent(QMouseEvent* evenement) { d->FSouris.Presser(evenement); }

void TOrvaneListe::mouseMoveEvent(QMouseEvent* evenement) { d->FSouris.Deplacer(evenement); }

void TOrvaneListe::mouseReleaseEvent(QMouseEvent* evenement) { d->FSouris.Relacher(evenement); }

void TOrvaneListe::mouseDoubleClickEvent(QMouseEvent* evenement) { d->FSouris.DoubleCliquer(evenement); }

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
  SousGardeSouris(this, [&] {
    if (d->FPanneau) d->FPanneau->MouseEnter();
  });
}

void TOrvaneListe::leaveEvent(QEvent* evenement) {
  QWidget::leaveEvent(evenement);
  SousGardeSouris(this, [&] {
    if (d->FPanneau) d->FPanneau->MouseLeave();
  });
}

}  // namespace orvane
