/*
 * Gives the focus, scrolls controls into view, measures the room a container's children need and
 * re-stacks siblings docked to one side. Measuring has two stages: NoeudTaille copies a widget
 * tree into plain nodes, then TailleNecessaireNoeud and TailleAvecMargesNoeud, which call each
 * other when recursive, work on the nodes alone. Re-stacking acts on the live widgets and changes
 * tab order, sibling order and positions, in that sequence. Nothing is kept between calls:
 * alignment, margins and padding are read afresh from the widgets.
 */
#include "ui/controls/utilitaires_controles.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/skinnable.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace orvane {

namespace {

// Margins answers even for a control that does not align with them, so they are zeroed here to
// stay out of the sums.
TMarges MargesComptees(const QWidget* w) { return AlignWithMargins(w) ? Margins(w) : TMarges{}; }

}  // namespace

bool DonnerFocusSiPossible(QWidget* controle) {
  if (!controle) return false;
  if (controle->hasFocus()) return true;
  // isVisible also needs the ancestors to be shown, unlike the isHidden tests further down: a
  // control on a hidden page is refused.
  const bool possible = !EstEnConception(controle) && controle->isVisible() && controle->isEnabled() &&
                        controle->focusPolicy() != Qt::NoFocus;
  if (!possible) return false;
  // A control that refuses at this moment keeps things as they are; other
  // errors are not ours to hide.
  try {
    controle->setFocus(Qt::OtherFocusReason);
  } catch (const std::logic_error&) {
  }
  // setFocus returns nothing and a focus handler may pass the focus on at once, so the answer is
  // read back from the control.
  return controle->hasFocus();
}

void RendreVisibleParDefilement(QWidget* controle) {
  if (!controle) return;
  // What the next scrolling ancestor has to show: the control at first, then the area just
  // scrolled, so that with nested areas the outer one brings the inner one into view.
  QWidget* courant = controle;
  for (QWidget* ancetre = controle->parentWidget(); ancetre && ancetre->isVisible();
       ancetre = ancetre->parentWidget()) {
    // A scroll area's viewport is the parent of its content: the area is one level up.
    if (auto* zone = qobject_cast<QScrollArea*>(ancetre)) {
      zone->ensureWidgetVisible(courant, 0, 0);
      courant = zone;
    } else if (auto* conteneur = dynamic_cast<IConteneurDefilant*>(ancetre)) {
      conteneur->RendreVisibleDansConteneur(courant);
      courant = ancetre;
    }
  }
}

// Piles up the bands of each side, finds the minimums across them, then combines. Without margins,
// a top child of 100x20, a left one of 50x80 and a client one of 200x60 give a width of max(100,
// 50 + 200) = 250 and a height of 20 + max(80, 60) = 100. The container's own padding is left to
// TailleAvecMargesNoeud.
QSize TailleNecessaireNoeud(const TNoeudTaille& conteneur, bool recursif) {
  std::vector<const TNoeudTaille*> enfants;
  for (const TNoeudTaille& e : conteneur.Enfants)
    if (e.Visible) enfants.push_back(&e);
  const auto largeurAvecMarges = [](const TNoeudTaille* e) {
    return e->Rect.width() + e->Marges.Left + e->Marges.Right;
  };
  const auto hauteurAvecMarges = [](const TNoeudTaille* e) {
    return e->Rect.height() + e->Marges.Top + e->Marges.Bottom;
  };
  int32_t haut = 0, bas = 0, gauche = 0, droite = 0;
  for (const TNoeudTaille* e : enfants) {
    switch (e->Align) {
      case alTop: haut += hauteurAvecMarges(e); break;
      case alBottom: bas += hauteurAvecMarges(e); break;
      case alLeft: gauche += largeurAvecMarges(e); break;
      case alRight: droite += largeurAvecMarges(e); break;
      default: break;
    }
  }
  // Each child overwrites what the previous one set: no maximum here.
  int32_t largeurMin = 0, hauteurMin = 0, largeurClient = 0, hauteurClient = 0;
  for (const TNoeudTaille* e : enfants) {
    switch (e->Align) {
      case alTop:
      case alBottom: largeurMin = largeurAvecMarges(e); break;
      case alLeft:
      case alRight: hauteurMin = hauteurAvecMarges(e); break;
      case alClient:
        largeurClient = largeurAvecMarges(e);
        hauteurClient = hauteurAvecMarges(e);
        break;
      default: break;
    }
  }
  // The nested need can raise the figures above but not lower them. It already holds the child's
  // margins and padding, so it compares with sizes that count margins. The thickness of a band
  // stays the child's present one.
  if (recursif) {
    for (const TNoeudTaille* e : enfants) {
      if (e->Enfants.empty()) continue;
      const TAlign a = e->Align;
      if (a != alTop && a != alBottom && a != alLeft && a != alRight && a != alClient) continue;
      const QSize besoin = TailleAvecMargesNoeud(*e, true);
      if (a == alTop || a == alBottom) largeurMin = std::max(largeurMin, besoin.width());
      if (a == alLeft || a == alRight) hauteurMin = std::max(hauteurMin, besoin.height());
      if (a == alClient) {
        largeurClient = std::max(largeurClient, besoin.width());
        hauteurClient = std::max(hauteurClient, besoin.height());
      }
    }
  }
  // Free children count by their far edges, without margins; starting from 0 leaves out those that
  // lie wholly left of or above the corner.
  int32_t droiteLibre = 0, basLibre = 0;
  for (const TNoeudTaille* e : enfants) {
    if (e->Align != alNone) continue;
    droiteLibre = std::max(droiteLibre, e->Rect.left() + e->Rect.width());
    basLibre = std::max(basLibre, e->Rect.top() + e->Rect.height());
  }
  int32_t largeur = std::max(largeurMin, gauche + largeurClient + droite);
  // Left and right children stand between the top and bottom bands, so with bands on both axes
  // their height adds to those bands instead of competing with them.
  int32_t hauteur = (gauche > 0 || droite > 0) && (haut > 0 || bas > 0)
                        ? haut + std::max(hauteurMin, hauteurClient) + bas
                        : std::max(hauteurMin, haut + hauteurClient + bas);
  if (droiteLibre != 0 || basLibre != 0) {
    // Free children are placed in the container's coordinates while the result is the size of the
    // usable area: a right edge at 130 with an area starting at 10 needs 120.
    const QPoint origine = conteneur.ZoneUtile ? conteneur.ZoneUtile->topLeft() : QPoint();
    largeur = std::max(largeur, std::max(largeurMin, droiteLibre - origine.x()));
    hauteur = std::max(hauteur, std::max(hauteurMin, basLibre - origine.y()));
  }
  return {largeur, hauteur};
}

QSize TailleAvecMargesNoeud(const TNoeudTaille& noeud, bool recursif) {
  const QSize taille = TailleNecessaireNoeud(noeud, recursif);
  const TMarges& m = noeud.Marges;
  const TMarges& p = noeud.Padding;
  return {taille.width() + m.Left + m.Right + p.Left + p.Right, taille.height() + m.Top + m.Bottom + p.Top + p.Bottom};
}

TNoeudTaille NoeudTaille(const QWidget* controle) {
  TNoeudTaille noeud;
  noeud.Align = Align(controle);
  noeud.Rect = controle->geometry();
  noeud.Marges = MargesComptees(controle);
  noeud.Padding = Padding(controle);
  noeud.Visible = !controle->isHidden();
  if (const auto* atypique = dynamic_cast<const IClientRectAtypique*>(controle))
    noeud.ZoneUtile = atypique->RectangleClientUtile();
  // The whole subtree is copied, hidden children included with their flag, whatever the later
  // computation does with it.
  for (QObject* o : controle->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // A child that is a window, such as a dialog, takes no room inside its parent.
    if (w && !w->isWindow()) noeud.Enfants.push_back(NoeudTaille(w));
  }
  return noeud;
}

QSize TailleNecessaireContenu(const QWidget* conteneur, bool recursif) {
  if (!conteneur) return {};
  return TailleNecessaireNoeud(NoeudTaille(conteneur), recursif);
}

QSize TailleAvecMarges(const QWidget* controle, bool recursif) {
  if (!controle) return {};
  return TailleAvecMargesNoeud(NoeudTaille(controle), recursif);
}

int32_t OrdonnerControlesAlignes(const std::vector<QWidget*>& controles) {
  std::vector<QWidget*> retenus;
  // Null entries and controls without parent are dropped; the first one left sets the parent and
  // alignment the others must share.
  for (QWidget* c : controles)
    if (c && c->parentWidget()) retenus.push_back(c);
  if (retenus.empty()) return 0;
  QWidget* parent = retenus.front()->parentWidget();
  const TAlign align = Align(retenus.front());
  if (align != alTop && align != alBottom && align != alLeft && align != alRight) return 0;
  // Checked before the first change, so that a mixed list leaves no control half moved.
  for (const QWidget* c : retenus)
    if (c->parentWidget() != parent || Align(c) != align) return 0;

  int32_t position = 0;
  if (const auto* atypique = dynamic_cast<const IClientRectAtypique*>(parent)) {
    // The far edges are exclusive, hence top + height: for a top of 10 and a height of 90 the edge
    // is 100, where QRect::bottom() would say 99.
    const QRect utile = atypique->RectangleClientUtile();
    position = align == alTop      ? utile.top()
               : align == alBottom ? utile.top() + utile.height()
               : align == alLeft   ? utile.left()
                                   : utile.left() + utile.width();
  } else {
    const TMarges p = Padding(parent);
    position = align == alTop      ? p.Top
               : align == alBottom ? parent->height() - p.Bottom
               : align == alLeft   ? p.Left
                                   : parent->width() - p.Right;
  }

  std::vector<QWidget*> visibles;
  for (QWidget* c : retenus)
    if (!c->isHidden()) visibles.push_back(c);
  // The tab order: the visible controls take, in the list's order, the
  // places that start at the first of theirs in the window's focus chain.
  if (visibles.size() > 1) {
    QWidget* fenetre = parent->window();
    QWidget* premier = nullptr;
    // The focus chain is a ring: the walk ends when it is back at the window.
    for (QWidget* w = fenetre->nextInFocusChain(); w && w != fenetre && !premier; w = w->nextInFocusChain())
      if (std::find(visibles.begin(), visibles.end(), w) != visibles.end()) premier = w;
    // The two calls put the list's first control in the place of premier. With focusable controls
    // chained X, C, B, A, Y and the list A, B, C, they give X, C, A, B, Y, then X, A, C, B, Y; the
    // loop below ends with X, A, B, C, Y.
    if (premier && premier != visibles.front()) {
      QWidget::setTabOrder(premier, visibles.front());
      QWidget::setTabOrder(visibles.front(), premier);
    }
    for (size_t i = 1; i < visibles.size(); ++i) QWidget::setTabOrder(visibles[i - 1], visibles[i]);
  }
  // The alignment places one alignment's children in their order among
  // the parent's children: that order becomes the list's.
  for (QWidget* c : visibles) c->raise();

  // position is the edge of the room still free. From 5, top children 20 and 30 high with margins
  // of 3 land at 8 and 34, and position ends at 67.
  for (QWidget* c : visibles) {
    const TMarges m = MargesComptees(c);
    switch (align) {
      case alTop: {
        const int32_t top = position + m.Top;
        c->move(c->x(), top);
        position = top + c->height() + m.Bottom;
        break;
      }
      // Works back from the far edge, so the list's first control lies nearest to it: from 100, a
      // height of 20 and margins of 3 give a top of 77 and leave position at 74.
      case alBottom: {
        const int32_t top = position - c->height() - m.Bottom;
        c->move(c->x(), top);
        position = top - m.Top;
        break;
      }
      case alLeft: {
        const int32_t left = position + m.Left;
        c->move(left, c->y());
        position = left + c->width() + m.Right;
        break;
      }
      // Just alRight comes here: the other alignments were turned away above.
      default: {
        const int32_t left = position - c->width() - m.Right;
        c->move(left, c->y());
        position = left - m.Left;
        break;
      }
    }
  }
  return position;
}

}  // namespace orvane
