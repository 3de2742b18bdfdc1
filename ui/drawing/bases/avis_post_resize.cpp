/*
 * Runs one stored action through a single-shot timer, when it expires or earlier on demand, once
 * per start.
 */
#include "ui/drawing/bases/avis_post_resize.h"

namespace orvane {

TAvisPostResize::TAvisPostResize(std::function<void()> action) : FAction(std::move(action)) {
  FMinuterie.setSingleShot(true);
  FMinuterie.setInterval(1);
  QObject::connect(&FMinuterie, &QTimer::timeout, [this] { FAction(); });
}

void TAvisPostResize::ExecuterSiEnAttente() {
  if (!FMinuterie.isActive()) return;
  // Stopped before the call, so that the action may start a new notice.
  FMinuterie.stop();
  FAction();
}

}  // namespace orvane
