// The HTTP clients of the program as the application frame sees them: the
// pool of HTTP sessions that the console registers, and the holder of the
// HTTP client settings. Their operations come with the HTTP client; the
// frame only finds them in the interface registry by these GUIDs.
#pragma once

#include "foundation/base/interface.h"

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

}  // namespace orvane
