#include "ui/forms/menu_contextuel.h"

namespace orvane {

TOvPopupMenu::TOvPopupMenu(QWidget* parent) : QMenu(parent) {
  // A menu shown by other means (a button's menu) is rebuilt too.
  connect(this, &QMenu::aboutToShow, this, [this] {
    if (SurPopup) SurPopup();
  });
}

void TOvPopupMenu::Popup(const QPoint& pointEcran) { popup(pointEcran); }

}  // namespace orvane
