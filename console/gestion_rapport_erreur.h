// The error-report manager of the graphical programs, made by the
// assistance folder above the console and registered by the console under
// IGestionRapportErreur, where the screens that offer to send a report
// find it.
#pragma once

#include "foundation/base/interface.h"

namespace orvane {

class IGestionRapportErreur : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionRapportErreur, IInterface, "{7910B3FD-17AA-4BCD-8508-0893E635466F}")
};

}  // namespace orvane
