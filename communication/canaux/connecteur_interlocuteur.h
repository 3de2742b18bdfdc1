// What an interlocutor holds to use the communication service of its
// connection: whether the service runs, starting and stopping it, and the
// factory of the invokers that its proxies call through.
#pragma once

#include "foundation/base/interface.h"

namespace orvane {

class IConnecteurInterlocuteur : public virtual IInterface {
 public:
  OV_INTERFACE(IConnecteurInterlocuteur, IInterface, "{0481516F-EE93-4486-9FBB-4D8C77DC26AC}")
  virtual bool EstActif() = 0;
  // Starts (waiting until the thread has initialised; raises its failure) or stops.
  virtual void Activer(bool actif) = 0;
  // The invoker factory given at the connector's creation
  // (IFabriqueInvocateursInterlocuteurs).
  virtual IPtr<IInterface> GetFabriqueInvocateurs() = 0;
};

}  // namespace orvane
