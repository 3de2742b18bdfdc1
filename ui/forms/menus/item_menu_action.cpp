/*
 * Presents a QAction, or the widget at the root of a menu, as a node of a tree that can be walked
 * and clicked. The items hold only guarded pointers: the click handler lives in a child object of
 * the action, so several items over one action share it.
 */
#include "ui/forms/menus/item_menu_action.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace orvane {

namespace {

// The click handler kept by its action, as a child: it goes with the action.
class TClicItemMenu : public QObject {
 public:
  // With this object as context, deleting it also ends the connection.
  TClicItemMenu(QAction* action, std::function<void(QObject*)> clic) : QObject(action), Clic(std::move(clic)) {
    QObject::connect(action, &QAction::triggered, this, [this, action] { Clic(action); });
  }

  std::function<void(QObject*)> Clic;
};

// The class has no Q_OBJECT macro, hence dynamic_cast. The first match is enough, since
// DefinirClicItemMenu keeps at most one.
TClicItemMenu* ClicDe(const QAction* action) {
  if (!action) return nullptr;
  for (QObject* enfant : action->children()) {
    if (auto* clic = dynamic_cast<TClicItemMenu*>(enfant)) return clic;
  }
  return nullptr;
}

}  // namespace

void DefinirClicItemMenu(QAction* action, std::function<void(QObject* emetteur)> clic) {
  if (!action) return;
  // The old handler goes first, otherwise one click would run both.
  delete ClicDe(action);
  if (clic) new TClicItemMenu(action, std::move(clic));
}

TItemMenuAction::TItemMenuAction(QAction* action) : TObjetInterfacable(true), FAction(action) {}

TItemMenuAction::TItemMenuAction(QWidget* menu) : TObjetInterfacable(true), FMenu(menu) {}

bool TItemMenuAction::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IItemMenu>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

QObject* TItemMenuAction::GetComposant() {
  if (FAction) return FAction.data();
  return FMenu.data();
}

QString TItemMenuAction::GetNom() {
  const QObject* composant = GetComposant();
  return composant ? composant->objectName() : QString();
}

bool TItemMenuAction::GetActif() {
  if (FAction) return FAction->isEnabled();
  return FMenu && FMenu->isEnabled();
}

bool TItemMenuAction::AGestionnaireClic() { return ClicDe(FAction.data()) != nullptr; }

void TItemMenuAction::Cliquer(QObject* emetteur) {
  // Held by copy: the handler may replace itself or free its action.
  if (const TClicItemMenu* clic = ClicDe(FAction.data())) {
    const std::function<void(QObject*)> appel = clic->Clic;
    appel(emetteur);
  }
}

QList<QAction*> TItemMenuAction::SousActions() const {
  if (FAction) {
    const auto* sousMenu = FAction->menu<QMenu*>();
    return sousMenu ? sousMenu->actions() : QList<QAction*>();
  }
  return FMenu ? FMenu->actions() : QList<QAction*>();
}

int32_t TItemMenuAction::GetNombreItems() { return static_cast<int32_t>(SousActions().size()); }

// Separators count as items, since they are actions too. With 3 actions, indexes 0 to 2 give a new
// item at each call, and -1 or 3 gives null.
IPtr<IItemMenu> TItemMenuAction::GetItem(int32_t index) {
  const QList<QAction*> actions = SousActions();
  if (index < 0 || index >= actions.size()) return nullptr;
  return Creer<TItemMenuAction>(actions.at(index));
}

}  // namespace orvane
