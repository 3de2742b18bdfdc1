// The skinned flow panel: its children placed one after the other in the
// order of creation, wrapping to a new line (or column) when the next one
// does not fit, in one of eight directions. Configuration forms use it for
// runs of fields and buttons. It has the skin holder of the skinned
// containers and no background of its own.
//
//   auto* flux = new TOvFlowPanel(fiche);
//   new TOvButton(flux);  new TOvButton(flux);    // side by side
//
// Margins count with AlignWithMargins. Main thread only.
#pragma once

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/skinnable.h"

#include <QFrame>

#include <cstdint>
#include <vector>

namespace orvane {

enum TFlowStyle : uint8_t {
  fsLeftRightTopBottom,
  fsRightLeftTopBottom,
  fsLeftRightBottomTop,
  fsRightLeftBottomTop,
  fsTopBottomLeftRight,
  fsBottomTopLeftRight,
  fsTopBottomRightLeft,
  fsBottomTopRightLeft
};

// The rectangles of the children (in their order) flowing in a client area
// of that size with that padding; hidden ones keep theirs.
std::vector<QRect> CalculerFlux(QSize client, const TMarges& padding, const std::vector<TElementAlignement>& elements,
                                TFlowStyle style);

class TOvCustomFlowPanel : public QFrame, public TDelegationSkinnable {
 public:
  explicit TOvCustomFlowPanel(QWidget* proprietaire = nullptr);
  ~TOvCustomFlowPanel() override;

  TFlowStyle FlowStyle() const { return FFlowStyle; }
  void SetFlowStyle(TFlowStyle style);
  // Lays the children out now.
  void Disposer();

  // Bound to the holder's notice at construction; empty here.
  virtual void DoPostInitSkinData(QObject* sender);

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TFlowStyle FFlowStyle = fsLeftRightTopBottom;
};

class TOvFlowPanel : public TOvCustomFlowPanel {
 public:
  using TOvCustomFlowPanel::TOvCustomFlowPanel;
};

}  // namespace orvane
