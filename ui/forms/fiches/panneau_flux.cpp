/*
 * Places the child widgets of a panel one after the other, wrapping into lines or columns, with
 * one computation for all eight directions. Disposer gathers the direct children, passes their
 * sizes and margins to CalculerFlux, which touches no widget, and applies the rectangles by index.
 * The panel registers Disposer as its own layout routine at construction and unregisters it at
 * destruction. Skin data is initialised as soon as there is a parent, else at the first paint.
 */
#include "ui/forms/fiches/panneau_flux.h"

#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QEvent>

#include <algorithm>

namespace orvane {

// The vertical test relies on the order of TFlowStyle: the four horizontal styles come first. Each
// result keeps the index of its element, hidden ones included, because Disposer pairs them by
// index.
std::vector<QRect> CalculerFlux(QSize client, const TMarges& padding, const std::vector<TElementAlignement>& elements,
                                TFlowStyle style) {
  std::vector<QRect> rects;
  rects.reserve(elements.size());
  for (const TElementAlignement& e : elements) rects.push_back(e.Rect);
  // Laid out along a main axis (x for the horizontal styles) from the
  // start, lines stacked along the other; mirrored afterwards.
  const bool vertical = style >= fsTopBottomLeftRight;
  const bool inverseDirection = style == fsRightLeftTopBottom || style == fsRightLeftBottomTop ||
                                style == fsBottomTopLeftRight || style == fsBottomTopRightLeft;
  const bool inverseLignes = style == fsLeftRightBottomTop || style == fsRightLeftBottomTop ||
                             style == fsTopBottomRightLeft || style == fsBottomTopRightLeft;
  const int32_t longueur =
      vertical ? client.height() - padding.Top - padding.Bottom : client.width() - padding.Left - padding.Right;
  const int32_t epaisseurZone =
      vertical ? client.width() - padding.Left - padding.Right : client.height() - padding.Top - padding.Bottom;
  int32_t position = 0;
  int32_t ligne = 0;
  int32_t epaisseurLigne = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TElementAlignement& e = elements[i];
    if (!e.Visible) continue;
    const TMarges m = e.AvecMarges ? e.Marges : TMarges{};
    const int32_t a = vertical ? e.Rect.height() + m.Top + m.Bottom : e.Rect.width() + m.Left + m.Right;
    const int32_t b = vertical ? e.Rect.width() + m.Left + m.Right : e.Rect.height() + m.Top + m.Bottom;
    // With a length of 100, sizes 60, 30 and 20 give positions 0 and 60, then 90 + 20 passes 100
    // and the third opens a new line. An element longer than the whole line is still placed, at
    // the start of a line.
    if (position > 0 && position + a > longueur) {
      ligne += epaisseurLigne;
      position = 0;
      epaisseurLigne = 0;
    }
    // Mirroring uses the element's own size: with a length of 100, a first element of 30 starts at
    // 70. Across, elements of unequal thickness on a mirrored line align on the far edge.
    int32_t debut = inverseDirection ? longueur - position - a : position;
    int32_t cote = inverseLignes ? epaisseurZone - ligne - b : ligne;
    QRect r;
    if (vertical)
      r = QRect(padding.Left + cote + m.Left, padding.Top + debut + m.Top, e.Rect.width(), e.Rect.height());
    else
      r = QRect(padding.Left + debut + m.Left, padding.Top + cote + m.Top, e.Rect.width(), e.Rect.height());
    rects[i] = r;
    position += a;
    epaisseurLigne = std::max(epaisseurLigne, b);
  }
  return rects;
}

TOvCustomFlowPanel::TOvCustomFlowPanel(QWidget* proprietaire) : QFrame(proprietaire), TDelegationSkinnable(this) {
  Skinnable().OnInitialiseSkinData = [this](TOvSkinData*) { DoPostInitSkinData(this); };
  AppliquerStyleStandard(this, kStyleElementsAucun);
  AppliquerPoliceParDefaut(this);
  setFrameShape(QFrame::NoFrame);
  // ParentColor: the parent paints the background.
  setAutoFillBackground(false);
  SetDispositionPropre(this, [this](QWidget*) { Disposer(); });
  if (parentWidget()) Skinnable().InitSiNecessaire();
}

TOvCustomFlowPanel::~TOvCustomFlowPanel() {
  MarquerDestruction();
  // The layout function holds this, so it is unbound before the base class goes.
  SetDispositionPropre(this, nullptr);
}

void TOvCustomFlowPanel::SetFlowStyle(TFlowStyle style) {
  FFlowStyle = style;
  Disposer();
}

void TOvCustomFlowPanel::DoPostInitSkinData(QObject*) {}

void TOvCustomFlowPanel::Disposer() {
  std::vector<QWidget*> enfants;
  std::vector<TElementAlignement> elements;
  for (QObject* objet : children()) {
    auto* enfant = qobject_cast<QWidget*>(objet);
    if (!enfant || enfant->isWindow()) continue;
    enfants.push_back(enfant);
    elements.push_back({alNone, QRect(enfant->pos(), TailleExplicite(enfant)), Margins(enfant),
                        AlignWithMargins(enfant), !enfant->isHidden()});
  }
  const std::vector<QRect> rects = CalculerFlux(size(), Padding(this), elements, FFlowStyle);
  for (size_t i = 0; i < enfants.size(); ++i)
    if (rects[i] != enfants[i]->geometry()) PlacerEnfant(enfants[i], rects[i]);
}

bool TOvCustomFlowPanel::event(QEvent* evenement) {
  // Covers a panel built without a parent, whose constructor skipped this step.
  if (evenement->type() == QEvent::ParentChange && !Skinnable().EnDestruction) Skinnable().InitSiNecessaire();
  return QFrame::event(evenement);
}

void TOvCustomFlowPanel::paintEvent(QPaintEvent* evenement) {
  if (!Skinnable().IsInitialized()) Skinnable().Init();
  QFrame::paintEvent(evenement);
}

}  // namespace orvane
