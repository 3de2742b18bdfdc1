#include "diagnostics/ecrans/menu_orvane.h"

#include "foundation/crypto/poste_interne.h"

#include <QAction>
#include <QMenu>

namespace orvane {

bool TMenuOrvane::EstVisible() { return EstPosteInterne(kEntreePosteInterneConsole); }

bool TMenuOrvane::Configurer(QMenu* menu, const std::vector<QAction*>& actions) {
  if (!EstVisible()) {
    for (QAction* action : actions) delete action;
    return false;
  }
  if (!menu) return true;
  // From the top: a separator when actions are given, the actions, a
  // separator when the menu had items, its own items.
  QAction* premier = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
  if (premier) premier = menu->insertSeparator(premier);
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
    (*action)->setParent(menu);
    menu->insertAction(premier, *action);
    premier = *action;
  }
  if (!actions.empty()) menu->insertSeparator(premier);
  return true;
}

bool TServiceMenuOrvane::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMenuOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
