// The skin manager: the colour sets and skin data that every skinned form,
// frame and control takes when it is created. The graphical application
// creates it over the program-wide multicast manager and registers it under
// IGestionSkin; forms find it there. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

namespace orvane {

class IGestionSkin : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionSkin, IInterface, "{963E875E-9014-4F46-8E76-BC030FBE1F9A}")
};

}  // namespace orvane
