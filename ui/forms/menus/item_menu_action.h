// Menus as the deferred-job queue sees them (IItemMenu): an item over a
// QAction, named by its objectName, enabled as the action is, whose
// sub-items are the actions of its sub-menu; the root of a menu over the
// QMenu or QMenuBar that holds the top actions. The click handler that
// takes a sender is set on the action with DefinirClicItemMenu: a click of
// the user calls it with the action as sender, the queue with the sender it
// was given.
//
//   DefinirClicItemMenu(actionOuvrir, [this](QObject* emetteur) { Ouvrir(emetteur); });
//   queue->EnregistrerMenu(IPtr<IItemMenu>(Creer<TItemMenuAction>(barreMenus)).get());
//   queue->ExecuterItemMenu(u"ActionOuvrir"_qs, nullptr, false, true);
//
// The items watch their widgets: an action destroyed leaves an item without
// click handler. Main thread only.
#pragma once

#include "application/boucle/item_menu.h"
#include "foundation/base/objet_interfacable.h"

#include <QList>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

namespace orvane {

// Sets (or, with an empty function, removes) the action's click handler.
void DefinirClicItemMenu(QAction* action, std::function<void(QObject* emetteur)> clic);

class TItemMenuAction : public TObjetInterfacable, public IItemMenu {
 public:
  // An item over the action. Frees itself at its last release.
  explicit TItemMenuAction(QAction* action);
  // The root of a menu (a QMenu or a QMenuBar): its sub-items are the
  // widget's actions; it has no click handler.
  explicit TItemMenuAction(QWidget* menu);

  QString GetNom() override;
  bool GetActif() override;
  bool AGestionnaireClic() override;
  void Cliquer(QObject* emetteur) override;
  QObject* GetComposant() override;
  int32_t GetNombreItems() override;
  IPtr<IItemMenu> GetItem(int32_t index) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The actions of the sub-items.
  QList<QAction*> SousActions() const;

  QPointer<QAction> FAction;
  QPointer<QWidget> FMenu;
};

}  // namespace orvane
