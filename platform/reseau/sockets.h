// Socket addresses in the stored form of the system: a 128-byte storage
// holding an IPv4 address (family 2) or an IPv6 address (family 23) in the
// published layouts, the family first in host order, the port in network
// order. The family numbers of that form are kept wherever an address is
// stored or sent; the operating system's own numbers (IPv6 is 10 here) are
// used only inside this layer, at the boundary with the socket calls.
//
//   AdresseSocket adresse;
//   if (TexteEnAdresseSocket("[::1]:8080", kFamilleIPv6, adresse)) ...   // port 8080
//   std::string texte;
//   AdresseSocketEnTexte(adresse, texte);                                 // "[::1]:8080"
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. Stateless and
// thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::plateforme {

// The family numbers of the stored form.
inline constexpr uint16_t kFamilleNonPrecisee = 0;
inline constexpr uint16_t kFamilleIPv4 = 2;
inline constexpr uint16_t kFamilleIPv6 = 23;

// The size of the storage and the lengths of the two layouts within it.
inline constexpr size_t kTailleAdresseSocket = 128;
inline constexpr size_t kLongueurAdresseIPv4 = 16;
inline constexpr size_t kLongueurAdresseIPv6 = 28;

// The storage. Layout (byte offsets): family 0-1; port 2-3; IPv4: address
// 4-7 (network order), 8 zero bytes; IPv6: flow information 4-7, address
// 8-23, scope 24-27. A plain value: copy it freely.
struct AdresseSocket {
  alignas(8) uint8_t octets[kTailleAdresseSocket] = {};

  uint16_t Famille() const;
  void DefinirFamille(uint16_t famille);
  // The port in host order.
  uint16_t Port() const;
  void DefinirPort(uint16_t port);
  // The IPv4 address as the four bytes in network order, read as one word.
  uint32_t AdresseIPv4Reseau() const;
  void DefinirAdresseIPv4Reseau(uint32_t adresse);
  // The 16 bytes of the IPv6 address.
  const uint8_t* AdresseIPv6() const { return octets + 8; }
  void DefinirAdresseIPv6(const uint8_t adresse[16]);
  uint32_t Scope() const;
  void DefinirScope(uint32_t scope);
  // Clears the whole storage.
  void Effacer();
};

// Starts the socket library for the process. Nothing to do here: kept so that
// callers keep the start-up contract. 0, or an error code.
int DemarrerSockets(uint16_t versionDemandee);
// Ends what DemarrerSockets started; false (errno set) on failure.
bool ArreterSockets();

// Reads the text of an address of the family into a cleared storage.
// IPv4: four decimal parts, then optionally ":" and a decimal port.
// IPv6: the standard text (compressed forms and an IPv4 tail allowed),
// optionally followed by "%" and a decimal scope; optionally within brackets,
// which may be followed by ":" and a decimal port. Nothing else is accepted,
// blanks included. False, errno EINVAL (EAFNOSUPPORT for another family).
bool TexteEnAdresseSocket(std::string_view texte, uint16_t famille, AdresseSocket& adresse);

// The text of an address: dotted decimal for IPv4, the compressed lower-case
// form for IPv6 followed by "%" and the scope when it is not 0; a port other
// than 0 follows a ":" (the IPv6 address is then put within brackets).
// False, errno EINVAL, for a family other than 2 and 23.
bool AdresseSocketEnTexte(const AdresseSocket& adresse, std::string& texte);

// Four decimal parts into the IPv4 address in network order, nothing else
// accepted; false (errno EINVAL) otherwise.
bool TexteEnAdresseIPv4(std::string_view texte, uint32_t& adresseReseau);
// The dotted decimal text of an IPv4 address in network order.
std::string AdresseIPv4EnTexte(uint32_t adresseReseau);

// The boundary with the operating system's calls. VersAdresseSysteme gives
// the same address with the system's family number, to be handed to a socket
// call as a sockaddr of the returned length; DepuisAdresseSysteme reads back
// what a socket call wrote (a sockaddr of the given length) into the stored
// form. -1 / false, errno EAFNOSUPPORT, for another family; EINVAL for a
// length that does not fit the family's layout.
int VersAdresseSysteme(const AdresseSocket& adresse, AdresseSocket& systeme);
bool DepuisAdresseSysteme(const void* sockaddrSysteme, size_t longueur, AdresseSocket& adresse);

}  // namespace orvane::plateforme
