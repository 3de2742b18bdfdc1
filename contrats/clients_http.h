// The HTTP clients of the program as the application frame sees them: the
// pool of HTTP sessions that the console registers, and the holder of the
// HTTP client settings. Their operations come with the HTTP client; the
// frame only finds them in the interface registry by these GUIDs.
#pragma once

#include "foundation/base/interface.h"

#include <cstdint>

class QObject;

namespace orvane {

// The program's pool of HTTP sessions.
class ISessionsClientsHttp : public virtual IInterface {
 public:
  OV_INTERFACE(ISessionsClientsHttp, IInterface, "{255F20E6-E094-4A8D-B478-A51CA8AD7C0E}")
};

// The holder of the HTTP client settings.
class IConfigClientsHttp : public virtual IInterface {
 public:
  OV_INTERFACE(IConfigClientsHttp, IInterface, "{E1993ADE-2865-413F-8E11-B32B56974792}")
};

// The pool of the graphical programs, which also shows the HTTP
// configuration (the Configuration menu's entry).
class ISessionsClientsHttpAppGraphique : public virtual IInterface {
 public:
  OV_INTERFACE(ISessionsClientsHttpAppGraphique, IInterface, "{112C7F90-F6DB-4A5B-B7B4-E38926F86DEF}")
  // Shows the configuration of those settings, owned by that window.
  virtual void ConfigurerClientsHttp(QObject* proprietaire, IConfigClientsHttp* configuration, int32_t options) = 0;
};

}  // namespace orvane
