// The interface that one of the update service's errors (erreurs_maj.contrat)
// answers besides its class's.
#pragma once

#include "foundation/base/interface.h"

#include <QString>

namespace orvane {

// Answered by the error of an invalid MIME type only.
class IErreurTypeMimeNonValide : public virtual IInterface {
 public:
  OV_INTERFACE(IErreurTypeMimeNonValide, IInterface, "{78D86EC1-8609-4030-9B20-338C6A8262D1}")
  // The content of the response that the service received.
  virtual QString ContenuReponse() = 0;
};

}  // namespace orvane
