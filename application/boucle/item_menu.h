// A menu item as the code without widgets sees it: its component name, its
// enabled state, its click handler (called with a sender) and its sub-items.
// The deferred-job queue registers items by name and clicks them later; the
// screens implement it over their menus (QAction in ui/forms).
//
//   IPtr<IItemMenu> item = ...;
//   if (item->GetActif() && item->AGestionnaireClic()) item->Cliquer(item->GetComposant());
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>

class QObject;

namespace orvane {

class IItemMenu : public virtual IInterface {
 public:
  OV_INTERFACE(IItemMenu, IInterface, "{FC81A8DA-B62A-4615-B421-67A992E1739F}")
  // The item's component name (empty when it has none).
  virtual QString GetNom() = 0;
  // True when the item is enabled.
  virtual bool GetActif() = 0;
  // True when a click handler is set (false once the item's component went).
  virtual bool AGestionnaireClic() = 0;
  // Calls the click handler with the sender; what it raises comes out.
  // Does nothing without a handler.
  virtual void Cliquer(QObject* emetteur) = 0;
  // The object that stands for the item as a sender; null when none.
  virtual QObject* GetComposant() = 0;
  // The sub-items, in menu order.
  virtual int32_t GetNombreItems() = 0;
  virtual IPtr<IItemMenu> GetItem(int32_t index) = 0;
};

}  // namespace orvane
