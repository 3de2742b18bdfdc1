// The post-resize notice of frames, panels, forms and scroll boxes: each
// size change restarts a 1 ms single-shot timer, so a run of size changes
// ends in one call once the layout has settled; a container shown with a
// notice pending gets it at once.
//
//   FAvis.Redemarrer();                 // in resizeEvent, outside building
//   FAvis.ExecuterSiEnAttente();        // in showEvent
//
// Main thread only.
#pragma once

#include <QTimer>

#include <functional>

namespace orvane {

class TAvisPostResize {
 public:
  // action: what the notice runs (the container's DoPostResize).
  explicit TAvisPostResize(std::function<void()> action);

  // Stops a pending notice and starts a new one.
  void Redemarrer() { FMinuterie.start(); }
  void Arreter() { FMinuterie.stop(); }
  bool EnAttente() const { return FMinuterie.isActive(); }
  // A pending notice stops and runs now; nothing otherwise.
  void ExecuterSiEnAttente();

 private:
  QTimer FMinuterie;
  std::function<void()> FAction;
};

}  // namespace orvane
