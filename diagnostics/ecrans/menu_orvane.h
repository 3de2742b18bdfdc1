// The maker's developer menu: shown only on the maker's internal
// workstations (EstPosteInterne with the console's entry). Configurer
// answers that visibility and, when visible, puts the given actions above
// the menu's own items, a separator between them.
//
//   FMenuOrvane->menuAction()->setVisible(TMenuOrvane::Configurer(FMenuOrvane));
//
// The console reaches it through IMenuOrvane (TServiceMenuOrvane), found in
// the registry. Main thread only.
#pragma once

#include "application/services/services_diagnostics.h"
#include "foundation/base/objet_interfacable.h"

#include <vector>

class QAction;
class QMenu;

namespace orvane {

class TMenuOrvane {
 public:
  TMenuOrvane() = delete;
  static bool EstVisible();
  // The actions go to the menu, which takes them over.
  static bool Configurer(QMenu* menu, const std::vector<QAction*>& actions = {});
};

class TServiceMenuOrvane : public TObjetInterfacable, public IMenuOrvane {
 public:
  TServiceMenuOrvane() : TObjetInterfacable(true) {}
  bool Configurer(QMenu* menu) override { return TMenuOrvane::Configurer(menu); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
