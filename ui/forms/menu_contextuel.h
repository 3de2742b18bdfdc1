// The skinned pop-up menu: rebuilt by its pop-up event just before each
// display, and shown at a point of the screen. Item captions are plain text.
//
//   TOvPopupMenu menu;
//   menu.SurPopup = [&menu] { menu.clear(); menu.addAction(...); };
//   menu.Popup(QCursor::pos());
//
// Main thread only.
#pragma once

#include <QMenu>
#include <QPoint>

#include <functional>

namespace orvane {

class TOvPopupMenu : public QMenu {
 public:
  explicit TOvPopupMenu(QWidget* parent = nullptr);
  // Fires before each display; the handler rebuilds the items.
  std::function<void()> SurPopup;
  // Rebuilds the menu, then shows it at that point of the screen (not waiting).
  void Popup(const QPoint& pointEcran);
};

}  // namespace orvane
