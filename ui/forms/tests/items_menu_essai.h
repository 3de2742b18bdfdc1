// The visible items of a menu as text, for the menu tests: "-" for a
// separator, a sub-menu's items in brackets after its own.
#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace orvane::test {

inline QStringList ItemsVisibles(const QMenu* menu) {
  QStringList texte;
  for (const QAction* a : menu->actions()) {
    if (!a->isVisible()) continue;
    texte << (a->isSeparator() ? QStringLiteral("-") : a->text());
    if (a->menu()) texte << QStringLiteral("[") + ItemsVisibles(a->menu()).join(u' ') + QStringLiteral("]");
  }
  return texte;
}

}  // namespace orvane::test
