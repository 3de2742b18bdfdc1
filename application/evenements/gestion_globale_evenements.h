// The program-wide event bus: one shared multicast invoker per subscriber
// interface, so that components that do not know each other announce events
// (the application closing, a setting changed) to whoever subscribed. The
// application object registers it under IGestionGlobaleEvenements.
//
//   IPtr<IInvocateurMultiple> inv = bus->Gestionnaire()->GetInvocateur<TNotifFermetureApplication>();
//   inv->Abonner(abonne, false);
//   InvocateurDe<TNotifFermetureApplication>(inv)->SurFermetureApplication();
//
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class IGestionGlobaleEvenements : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionGlobaleEvenements, IInterface, "{B687BBC8-AF2D-44AE-BD9F-EB8D62C33AF0}")
  // The bus's manager, owned by the bus: valid while the bus lives.
  virtual TGestionnaireInvocateursMultiples* Gestionnaire() = 0;
};

// Frees itself at its last release; its manager uses geiAbandonner.
class TGestionGlobaleEvenements : public TObjetInterfacable, public IGestionGlobaleEvenements {
 public:
  TGestionGlobaleEvenements();
  TGestionnaireInvocateursMultiples* Gestionnaire() override { return &FGestionnaire; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionnaireInvocateursMultiples FGestionnaire;
};

// Calls every subscriber of TNotifFermetureApplication of the bus, in
// subscription order; the first subscriber's exception stops the others and
// is raised. Nothing without a bus.
void NotifierFermetureApplication(IGestionGlobaleEvenements* bus);

}  // namespace orvane
