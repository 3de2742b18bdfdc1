// The skin manager: the colour sets and skin data of the skinned forms. For
// now it keeps the program-wide multicast manager through which it tells
// forms of a change of skin; forms keep the platform's own style.
//
//   IPtr<IGestionSkin> skin = Creer<TGestionSkin>(bus->Gestionnaire());
//
// Main thread only.
#pragma once

#include "application/gestion_skin.h"
#include "application/invocateur_multiple.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class TGestionSkin : public TObjetInterfacable, public IGestionSkin {
 public:
  // Frees itself at its last release; the manager, when given, must outlive it.
  explicit TGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire);
  TGestionnaireInvocateursMultiples* Gestionnaire() const { return FGestionnaire; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionnaireInvocateursMultiples* FGestionnaire;
};

}  // namespace orvane
