// The provider of assistance actions that an entity's banner hands to the
// main window's assistance button: the button shows only while it has one.
// The actions themselves come with the assistance subsystem, which
// implements this interface.
//
//   fenetre->SetFournisseurAssistance(fournisseur);   // null: the button hides
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

namespace orvane {

class IFournisseurActionsAssistance : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurActionsAssistance, IInterface, "{373B28FD-6C1C-40D1-9FED-C7E4196BC354}")
};

}  // namespace orvane
