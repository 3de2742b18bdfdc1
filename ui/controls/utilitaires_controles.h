// The routines that controls and forms share: giving the focus only when a
// control can take it, scrolling a control into view, the client size a
// container needs for its children, and re-stacking controls that share an
// alignment. They read the alignment model of ui/drawing (Align, Margins,
// Padding, AlignWithMargins); "visible" is a widget's own visibility
// (not hidden), so that they work on containers not shown yet.
//
//   const QSize taille = TailleNecessaireContenu(panneau, true);
//   const int32_t bas = OrdonnerControlesAlignes({titre, filtre, liste});
//   DonnerFocusSiPossible(saisie);
//
// Main thread only.
#pragma once

#include "foundation/base/guid.h"
#include "ui/drawing/bases/alignement.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace orvane {

// A container that scrolls its own children (a form with scroll bars), for
// RendreVisibleParDefilement. Found on a widget by dynamic_cast.
class IConteneurDefilant {
 public:
  virtual ~IConteneurDefilant() = default;
  // Scrolls so that the child (a descendant of the container) is in view.
  virtual void RendreVisibleDansConteneur(QWidget* enfant) = 0;
};

// Focuses the control when it does not have the focus yet, is not being
// destroyed or designed, is visible, enabled and accepts the focus; true
// when it has the focus afterwards.
bool DonnerFocusSiPossible(QWidget* controle);

// Scrolls every scrolling ancestor (scroll areas, forms) so that the control comes
// into view, from its parent upward while the ancestors are visible.
void RendreVisibleParDefilement(QWidget* controle);

// The client size the container needs to show its visible children: the
// bands of top, bottom, left and right children, the minimums that children
// set across a band, the client child, the extent of free children; with
// recursive, the children that hold children count with their own need.
QSize TailleNecessaireContenu(const QWidget* conteneur, bool recursif);

// TailleNecessaireContenu plus the control's margins (when it aligns with
// them) and its padding.
QSize TailleAvecMarges(const QWidget* controle, bool recursif);

// A control as the content size sees it, widget-free: tests and the
// routines above share the computation.
struct TNoeudTaille {
  TAlign Align = alNone;
  QRect Rect;
  TMarges Marges;  // counted margins (none without AlignWithMargins)
  TMarges Padding;
  bool Visible = true;
  std::optional<QRect> ZoneUtile;  // the usable area of an atypical container
  std::vector<TNoeudTaille> Enfants;
};
TNoeudTaille NoeudTaille(const QWidget* controle);
QSize TailleNecessaireNoeud(const TNoeudTaille& conteneur, bool recursif);
QSize TailleAvecMargesNoeud(const TNoeudTaille& noeud, bool recursif);

// Re-stacks controls of one parent and one alignment (top, bottom, left or
// right) in the list's order, from the parent's padding or usable area,
// and chains their tab order in that order from the first of theirs; the
// coordinate after the last one. Nothing changes (0) when the controls do
// not share parent and alignment, or are not aligned to a side.
int32_t OrdonnerControlesAlignes(const std::vector<QWidget*>& controles);

}  // namespace orvane
