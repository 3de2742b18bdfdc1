// The clients of the local update service as the application frame sees
// them: the mode registers them, the frame only finds them in the interface
// registry by these GUIDs. Their operations come with the update client.
#pragma once

#include "foundation/base/interface.h"

namespace orvane {

class IClientSvcMaj : public virtual IInterface {
 public:
  OV_INTERFACE(IClientSvcMaj, IInterface, "{45FB3236-FE93-466B-B2ED-AB68CE7D4F47}")
};

// The secondary client, over the low-level one of the graphical program.
class IClientSvcMajSecondaire : public IClientSvcMaj {
 public:
  OV_INTERFACE(IClientSvcMajSecondaire, IClientSvcMaj, "{6CCA3FB4-A257-4299-B48E-3631182D9A6A}")
};

}  // namespace orvane
