// The factory of the invokers through which the proxies of an interlocutor's
// services send their calls; each connector gives one out.
#pragma once

#include "contrats/invocateur_service.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <cstdint>

namespace orvane {

class IInterlocuteur;

class IFabriqueInvocateursInterlocuteurs : public virtual IInterface {
 public:
  OV_INTERFACE(IFabriqueInvocateursInterlocuteurs, IInterface, "{9C933AF7-278B-43B5-A416-36B5B41BD051}")
  // A callback invoker when numeroEchange is not 0 (calls go back on that
  // exchange), otherwise a service invoker toward the target.
  virtual IPtr<IInvocateurService> CreerInvocateur(IInterlocuteur* interlocuteur, const TGUID& idCible,
                                                   int32_t numeroEchange, int32_t autorisations) = 0;
};

}  // namespace orvane
