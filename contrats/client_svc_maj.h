// The clients of the local update service as the application frame sees
// them: the mode registers them, the frame only finds them in the interface
// registry by these GUIDs. A remote server's model raises the version that
// the client targets when it meets a newer server, and asks the update.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/values/versions.h"

namespace orvane {

class IClientSvcMaj : public virtual IInterface {
 public:
  OV_INTERFACE(IClientSvcMaj, IInterface, "{45FB3236-FE93-466B-B2ED-AB68CE7D4F47}")
  // The version the console is to be updated to (empty: none yet).
  virtual TypeVersion GetVersionCiblee() = 0;
  virtual void SetVersionCiblee(const TypeVersion& version) = 0;
  // Asks the update service to update the console to that version;
  // memesVersions: the console and the server are equal on 3 numbers.
  virtual void DemanderMiseAJour(const TypeVersion& version, bool memesVersions, bool interactive) = 0;
};

// The secondary client, over the low-level one of the graphical program.
class IClientSvcMajSecondaire : public IClientSvcMaj {
 public:
  OV_INTERFACE(IClientSvcMajSecondaire, IClientSvcMaj, "{6CCA3FB4-A257-4299-B48E-3631182D9A6A}")
};

}  // namespace orvane
