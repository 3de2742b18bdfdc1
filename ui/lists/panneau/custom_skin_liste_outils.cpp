// The list panel's tool buttons, menus, keyboard shortcuts, wheel, files
// dragged over it and debug description.
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/panneau/skin_liste_prive.h"

#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/info_colonne.h"

#include <QCoreApplication>
#include <QWheelEvent>

#include <algorithm>

namespace orvane {

namespace {

// Letters are their capital's code (touches_virtuelles.h): 67 and 70.
constexpr uint16_t kToucheC = 'C';
constexpr uint16_t kToucheF = 'F';

// The button exists, is shown and takes clicks.
bool BoutonActif(const TOvFlatBoutonImage* bouton) { return bouton && !bouton->isHidden() && bouton->isEnabled(); }

}  // namespace

// --- Tool buttons

TOvFlatBoutonImage* TOvCustomSkinListe::GetBouton(TypeBoutonInterne genre) {
  // The internal buttons live on the vertical bar, so a list without one has none to give.
  return d->FAscenseurV ? d->FAscenseurV->GetBouton(genre) : nullptr;
}

// Adds a button to one of the two bars and returns it, or null when that bar does not exist. With
// three extra buttons, position 1 places it between the first and the second; a negative position,
// or 3 and above, puts it at the end.
TOvSkinListeBoutonImage* TOvCustomSkinListe::AjouterBoutonImage(bool dansAscenseurV, int32_t position) {
  TOvAscenseurListe* barre = dansAscenseurV ? static_cast<TOvAscenseurListe*>(d->FAscenseurV)
                                            : static_cast<TOvAscenseurListe*>(d->FAscenseurH);
  if (!barre) return nullptr;
  auto* bouton = new TOvSkinListeBoutonImage(this, barre, true);
  bouton->SetTabStop(false);
  // The bar's own list, changed in place. Its QPointer entries become null when a button is
  // destroyed.
  std::vector<QPointer<TOvFlatBoutonImage>>& boutons = barre->BoutonsSupplementaires();
  if (position < 0 || position >= static_cast<int32_t>(boutons.size()))
    boutons.emplace_back(bouton);
  else
    boutons.emplace(boutons.begin() + position, bouton);
  // Runs after the insertion, so the bar lays out its controls with the new button among them.
  barre->DisposerControles();
  return bouton;
}

// --- Menus

TOvPopupMenu* TOvCustomSkinListe::GetMenuPopup() {
  // Created at the first request and then kept, with the panel as its parent. Creating it also
  // makes it the panel's popup menu.
  if (!d->FMenuPopup) {
    d->FMenuPopup = new TOvPopupMenu(this);
    SetPopupMenu(d->FMenuPopup);
  }
  return d->FMenuPopup;
}

TMenuContextuel* TOvCustomSkinListe::GetMenuContextuel() {
  // Built on GetMenuPopup, so a first request here installs the popup menu as well.
  if (!d->FMenuContextuel) d->FMenuContextuel = std::make_unique<TMenuContextuel>(GetMenuPopup());
  return d->FMenuContextuel.get();
}

// --- Keyboard and wheel

bool TOvCustomSkinListe::ToucheControle(uint16_t touche, Qt::KeyboardModifiers shift) {
  // Returns true only when the shortcut was used, so that the key can otherwise follow its normal
  // course. Ctrl+C clicks the export button and Ctrl+F opens the search; both need their button
  // present, shown and enabled.
  if (!(shift & Qt::ControlModifier) || !d->FAscenseurV) return false;
  if (touche == kToucheC && d->FAscenseurV->ExisteBouton(bExport)) {
    TOvFlatBoutonImage* bouton = d->FAscenseurV->GetBouton(bExport);
    if (!BoutonActif(bouton)) return false;
    bouton->click();
    return true;
  }
  if (touche == kToucheF && d->FAscenseurV->ExisteBouton(bRecherche)) {
    // A search already open is not opened again, which would empty what the user typed.
    if (!BoutonActif(d->FAscenseurV->GetBouton(bRecherche)) || RechercheOuverte()) return false;
    // False when the list has nothing to search, and the key then counts as unused.
    return OuvrirRecherche();
  }
  return false;
}

void TOvCustomSkinListe::wheelEvent(QWheelEvent* evenement) {
  const QPointF point = FListe->mapFrom(this, evenement->position());
  // A wheel over the grid reaches the panel only when the grid left it.
  if (FListe->isVisible() && FListe->rect().contains(point.toPoint())) {
    // Sending it to the grid again would only bring back the event it has just left.
    evenement->ignore();
    return;
  }
  // Wheel events carry a position relative to their receiver, so the copy holds the point in the
  // grid's coordinates and keeps the rest unchanged.
  QWheelEvent copie(point, evenement->globalPosition(), evenement->pixelDelta(), evenement->angleDelta(),
                    evenement->buttons(), evenement->modifiers(), evenement->phase(), evenement->inverted(),
                    evenement->source());
  copie.setAccepted(false);
  QCoreApplication::sendEvent(FListe, &copie);
  // sendEvent returns once the grid has handled the copy, and its answer becomes the panel's. A
  // wheel the grid did not use can then go on to the parent.
  evenement->setAccepted(copie.isAccepted());
}

// --- Files dragged over the list

QRect TOvCustomSkinListe::CibleFichierSous(const QPoint& point, TListCoord& cellule) const {
  // The point is in the grid's coordinates. An empty rectangle means no target here: outside the
  // cells or over a fixed row.
  cellule = FListe->MouseCoord(point.x(), point.y());
  if (cellule.X < 0 || cellule.Y < 0) return {};
  // Tested before the fixed rows, so the creation row stays a target even when it is one of them.
  // Its target is the whole row, not one cell.
  if (cellule.Y == FListe->RowCreation()) {
    QRect ligne = FListe->BoxRect(0, cellule.Y, FListe->ColCount() - 1, cellule.Y, true);
    if (!ligne.isEmpty()) ligne.setLeft(0);
    return ligne;
  }
  if (cellule.Y < FListe->FixedRows()) return {};
  return FListe->CellRect(cellule.X, cellule.Y, true);
}

// Erases the mark on the grid and forgets its rectangle; the two go together, since DoFileDragOver
// compares against what was last drawn.
void TOvCustomSkinListe::EffacerCibleFichier() {
  FListe->EffacerCibleFichier();
  d->FRectCibleFichier = {};
}

bool TOvCustomSkinListe::DoFileDragEnter(TShiftState etat, QPoint point, TDragCursor& curseur) {
  const bool accepte = TOvCustomSkinPanel::DoFileDragEnter(etat, point, curseur);
  // Forgetting the previous target makes the first move over a cell count as a change and draw it.
  d->FRectCibleFichier = {};
  return accepte;
}

bool TOvCustomSkinListe::DoFileDragOver(TShiftState etat, QPoint point, TDragCursor& curseur, bool& retourDefaut) {
  const bool accepte = TOvCustomSkinPanel::DoFileDragOver(etat, point, curseur, retourDefaut);
  // The grid shows the target; the panel's own veil stays off.
  retourDefaut = false;
  // The drag point is relative to the panel, while the grid looks up its cells in its own
  // coordinates.
  const QPoint pointListe = FListe->mapFrom(this, point);
  TListCoord cellule;
  QRect cible = CibleFichierSous(pointListe, cellule);
  if (OnFileCustomDrag) OnFileCustomDrag(this, pointListe, cellule.X, cellule.Y, cible);
  // A change of acceptance alone paints the target again in its new colour.
  if (cible != d->FRectCibleFichier || cible.isEmpty() || accepte != d->FCibleFichierAcceptee) {
    // The old mark goes before the new one is drawn. Moving within the same cell with the same
    // answer skips both, so the grid is not repainted at each move.
    FListe->EffacerCibleFichier();
    if (!cible.isEmpty()) FListe->DessinerCibleFichier(cible, accepte);
  }
  d->FRectCibleFichier = cible;
  d->FCibleFichierAcceptee = accepte;
  return accepte;
}

bool TOvCustomSkinListe::DoFileDragLeave() {
  const bool accepte = TOvCustomSkinPanel::DoFileDragLeave();
  EffacerCibleFichier();
  return accepte;
}

bool TOvCustomSkinListe::DoFileDrop(TShiftState etat, QPoint point, TDragCursor& curseur) {
  const bool accepte = TOvCustomSkinPanel::DoFileDrop(etat, point, curseur);
  // The mark is removed whether or not the drop was accepted.
  EffacerCibleFichier();
  return accepte;
}

// --- Debug description

std::unique_ptr<TypeDicoDebug> TOvCustomSkinListe::GetInfosDebug() {
  // Starts from the base panel's description, or an empty one if it has none, then merges the
  // grid's and adds the fixed rows, the right-hand columns and the menu.
  std::unique_ptr<TypeDicoDebug> dico = TOvCustomSkinPanel::GetInfosDebug();
  if (!dico) dico = std::make_unique<TypeDicoDebug>();
  std::unique_ptr<TypeDicoDebug> grille = FListe->GetInfosDebug();
  dico->MergeAndFreeDico(grille);
  if (!d->FLignesFixesBas.empty())
    dico->AppendOrSetValueDbg(dgInfos, u"<div>%1 FixedBottomRows</div>"_qs.arg(d->FLignesFixesBas.size()));
  if (!d->FColonnesFixesDroite.empty()) {
    QString table =
        u"<table border=\"1\"><tr><th>Rang</th><th>Nom</th><th>Titre</th><th>Largeur</th><th>Rect</th></tr>"_qs;
    int32_t rang = 0;
    for (const std::unique_ptr<TypeFixedRightCol>& colonne : d->FColonnesFixesDroite) {
      // A right-hand column may have no description; its name, title and rectangle are then left
      // empty, but it keeps its rank and width.
      const TAbstractInfoColonne* info = colonne->InfoColonne();
      const auto cellule = [](const QString& texte) { return u"<td>"_qs + texte + u"</td>"_qs; };
      table += u"<tr>"_qs + cellule(QString::number(++rang)) + cellule(info ? info->Nom : QString()) +
               cellule(info ? info->TitreLong : QString()) + cellule(QString::number(colonne->ColWidth())) +
               cellule(RectToStringDbg(info ? info->DisplayRect() : QRect())) + u"</tr>"_qs;
    }
    dico->AppendOrSetValueDbg(dgInfosColonnes, table + u"</table>"_qs);
  }
  // The assigned menu comes first; without one, GetMenuPopup creates the default.
  QMenu* menu = d->FPopupMenu ? d->FPopupMenu.data() : GetMenuPopup();
  // The handler that runs before a popup is called by hand, so the entries are described as it
  // prepares them.
  if (auto* popup = dynamic_cast<TOvPopupMenu*>(menu); popup && popup->OnInitBeforePopup)
    popup->OnInitBeforePopup(popup);
  dico->AppendOrSetValueDbg(dgInfosMenu, TOvPopupMenu::MenuEnTableHTML(menu));
  return dico;
}

std::unique_ptr<TDbgCommandList> TOvCustomSkinListe::GetCommandesDebug() { return FListe->GetCommandesDebug(); }

}  // namespace orvane
