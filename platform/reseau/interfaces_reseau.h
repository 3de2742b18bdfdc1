// This computer on the network: its host name, its DNS domain and the IPv4
// addresses of its network interfaces. Read from the system at each call,
// without any name lookup on the network.
//
//   std::string hote, domaine;
//   if (ParametresReseau(hote, domaine) == 0) ...       // "poste", "ecole.example"
//
// Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::plateforme {

// The host name (up to its first ".") and the DNS domain: the rest of a
// dotted host name, else the resolver's configured domain ("domain", else the
// first "search" entry of /etc/resolv.conf), else empty. 0, or an errno code.
int ParametresReseau(std::string& hote, std::string& domaine);

// The IPv4 addresses (network order) of the interfaces that are up, loopback
// interfaces excepted, in the system's order, each once. False (errno set)
// when the system cannot list its interfaces.
bool AdressesIPv4Interfaces(std::vector<uint32_t>& adressesReseau);

}  // namespace orvane::plateforme
