// The watcher of the exchanges that wait for an answer: the service invoker
// tells it when each exchange begins and ends, and it decides when waiting
// has lasted too long, interrupting every exchange in progress.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <cstdint>

namespace orvane {

class IInterlocuteur;

class IGestionAttenteMaxInterlocuteur : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionAttenteMaxInterlocuteur, IInterface, "{60D12B3A-2F24-4351-99B0-8F4A5354A189}")
  // An exchange (the call numero from source to cible) starts waiting.
  virtual void DebutEchange(IInterlocuteur* interlocuteur, const TGUID& source, const TGUID& cible, int32_t numero,
                            int32_t autorisations) = 0;
  // It no longer waits; an exchange not in progress changes nothing.
  virtual void FinEchange(IInterlocuteur* interlocuteur, int32_t numero) = 0;
};

}  // namespace orvane
