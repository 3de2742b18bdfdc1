// Name resolution: host names and service names into socket addresses, and
// service names into TCP port numbers. Hints and results use the numbers of
// the stored form (families 2 and 23, see sockets.h, and the flag values
// below); the system's own numbers are used only inside.
//
//   std::vector<AdresseSocket> adresses;
//   const int code = ResoudreAdresses("127.0.0.1", "8080", {kResolutionHoteNumerique, 0, 1, 6}, adresses);
//   if (code != 0) ... TexteErreurResolution(code) ...
//
// Thread-safe; a resolution may wait for the system's resolver.
#pragma once

#include "platform/reseau/sockets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::plateforme {

// Flags of the hints, in the stored form's values.
inline constexpr int kResolutionPassive = 0x01;
inline constexpr int kResolutionNomCanonique = 0x02;
inline constexpr int kResolutionHoteNumerique = 0x04;
inline constexpr int kResolutionServiceNumerique = 0x08;
inline constexpr int kResolutionToutes = 0x100;
inline constexpr int kResolutionSelonConfiguration = 0x400;
inline constexpr int kResolutionIPv4EnIPv6 = 0x800;

// The hints of a resolution: flags above, family (0, 2 or 23), socket type
// (1 stream, 2 datagram, 0 any) and protocol (6 TCP, 17 UDP, 0 any).
struct IndicationsResolution {
  int drapeaux = 0;
  int famille = 0;
  int typeSocket = 0;
  int protocole = 0;
};

// Resolves a host (nullptr: this computer's loopback, or the wildcard address
// with kResolutionPassive) and a service (a port number or a service name;
// nullptr: port 0). Answers 0 and one address per result, in the system's
// order; or an error code for TexteErreurResolution, `adresses` then empty.
int ResoudreAdresses(const char* hote, const char* service, const IndicationsResolution& indications,
                     std::vector<AdresseSocket>& adresses);

// The system's text (UTF-8) for an error code of ResoudreAdresses: the
// resolver's own codes in French; a system error code's, in the locale's
// language (foundation's TexteSysteme gives it in French).
std::string TexteErreurResolution(int code);

// The port (host order) of a service name for a protocol name (such as "tcp");
// false (errno ENOENT) when the system knows no such service.
bool PortDeService(const char* nom, const char* protocole, uint16_t& port);

}  // namespace orvane::plateforme
