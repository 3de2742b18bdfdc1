/*
 * Keeps socket addresses as raw bytes laid out like the system's sockaddr, the family number alone
 * being the stored form's own. Accessors copy single fields in and out of those bytes, and the
 * text functions parse and print through them. VersAdresseSysteme and DepuisAdresseSysteme are the
 * crossing points to system calls: they copy the bytes and swap the family number. Port and IPv4
 * address lie in network order; only the port accessors convert to host order.
 */
#include "platform/reseau/sockets.h"

#include "platform/systeme/handle_systeme.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace orvane::plateforme {

namespace {

constexpr size_t kPositionFamille = 0;
constexpr size_t kPositionPort = 2;
constexpr size_t kPositionAdresseIPv4 = 4;
constexpr size_t kPositionAdresseIPv6 = 8;
constexpr size_t kPositionScope = 24;

// The conversions copy whole structures byte for byte, so a platform with another layout must fail
// to build here and not yield wrong addresses.
static_assert(sizeof(sockaddr_in) == kLongueurAdresseIPv4);
static_assert(sizeof(sockaddr_in6) == kLongueurAdresseIPv6);
static_assert(sizeof(sockaddr_storage) == kTailleAdresseSocket);
static_assert(offsetof(sockaddr_in, sin_port) == kPositionPort);
static_assert(offsetof(sockaddr_in, sin_addr) == kPositionAdresseIPv4);
static_assert(offsetof(sockaddr_in6, sin6_addr) == kPositionAdresseIPv6);
static_assert(offsetof(sockaddr_in6, sin6_scope_id) == kPositionScope);

// A field of an address's bytes, read or written by copy: the bytes follow
// the system's layout, whatever the alignment.
template <class T>
T LireChamp(const uint8_t* octets, size_t position) {
  T valeur = 0;
  std::memcpy(&valeur, octets + position, sizeof valeur);
  return valeur;
}

template <class T>
void EcrireChamp(uint8_t* octets, size_t position, T valeur) {
  std::memcpy(octets + position, &valeur, sizeof valeur);
}

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// A decimal number of at most `chiffresMax` digits and at most `maximum`.
bool LireNombre(std::string_view texte, size_t chiffresMax, uint64_t maximum, uint64_t& valeur) {
  // The digit limit also keeps the sum below from overflowing: the callers allow at most 10
  // digits, far under what 64 bits hold. Signs and spaces are refused as non-digits.
  if (texte.empty() || texte.size() > chiffresMax) return false;
  uint64_t v = 0;
  for (char c : texte) {
    if (!EstChiffre(c)) return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > maximum) return false;
  valeur = v;
  return true;
}

bool LirePort(std::string_view texte, uint16_t& port) {
  uint64_t v = 0;
  // "65535" passes; "65536" has five digits but exceeds the maximum; "00080" is 80, while "000080"
  // is one digit too long.
  if (!LireNombre(texte, 5, 0xFFFF, v)) return false;
  port = static_cast<uint16_t>(v);
  return true;
}

// inet_pton reads up to a NUL: a text holding one is refused outright.
bool ConvertirTexte(int familleSysteme, std::string_view texte, void* resultat) {
  if (texte.find('\0') != std::string_view::npos) return false;
  // A string_view need not end in NUL, which inet_pton requires, hence the copy.
  const std::string zTexte(texte);
  return inet_pton(familleSysteme, zTexte.c_str(), resultat) == 1;
}

bool LireIPv4(std::string_view texte, AdresseSocket& adresse) {
  uint16_t port = 0;
  const size_t deuxPoints = texte.find(':');
  if (deuxPoints != std::string_view::npos) {
    if (!LirePort(texte.substr(deuxPoints + 1), port)) return false;
    texte = texte.substr(0, deuxPoints);
  }
  in_addr ip{};
  if (!ConvertirTexte(AF_INET, texte, &ip)) return false;
  // Written only once the whole text has been accepted. inet_pton already gives network order, so
  // the address is stored unswapped.
  adresse.DefinirFamille(kFamilleIPv4);
  adresse.DefinirPort(port);
  adresse.DefinirAdresseIPv4Reseau(ip.s_addr);
  return true;
}

bool LireIPv6(std::string_view texte, AdresseSocket& adresse) {
  uint16_t port = 0;
  // A port needs the brackets, since a bare ":" belongs to the address. "[::1]" keeps port 0,
  // "[::1]:80" gives 80, and "[::1]80" is refused.
  if (!texte.empty() && texte.front() == '[') {
    const size_t fermante = texte.find(']');
    if (fermante == std::string_view::npos) return false;
    const std::string_view apres = texte.substr(fermante + 1);
    if (!apres.empty()) {
      if (apres.front() != ':' || !LirePort(apres.substr(1), port)) return false;
    }
    texte = texte.substr(1, fermante - 1);
  }
  uint32_t scope = 0;
  // Looked for after the brackets are gone, so the scope of "[fe80::1%3]:80" is read as "3". It
  // must be a number: an interface name such as "%eth0" is refused.
  const size_t pourcent = texte.find('%');
  if (pourcent != std::string_view::npos) {
    uint64_t v = 0;
    if (!LireNombre(texte.substr(pourcent + 1), 10, 0xFFFFFFFFu, v)) return false;
    scope = static_cast<uint32_t>(v);
    texte = texte.substr(0, pourcent);
  }
  in6_addr ip{};
  if (!ConvertirTexte(AF_INET6, texte, &ip)) return false;
  adresse.DefinirFamille(kFamilleIPv6);
  adresse.DefinirPort(port);
  adresse.DefinirAdresseIPv6(ip.s6_addr);
  adresse.DefinirScope(scope);
  return true;
}

}  // namespace

uint16_t AdresseSocket::Famille() const { return LireChamp<uint16_t>(octets, kPositionFamille); }

void AdresseSocket::DefinirFamille(uint16_t famille) { EcrireChamp(octets, kPositionFamille, famille); }

uint16_t AdresseSocket::Port() const { return ntohs(LireChamp<uint16_t>(octets, kPositionPort)); }

void AdresseSocket::DefinirPort(uint16_t port) { EcrireChamp<uint16_t>(octets, kPositionPort, htons(port)); }

uint32_t AdresseSocket::AdresseIPv4Reseau() const { return LireChamp<uint32_t>(octets, kPositionAdresseIPv4); }

void AdresseSocket::DefinirAdresseIPv4Reseau(uint32_t adresse) { EcrireChamp(octets, kPositionAdresseIPv4, adresse); }

void AdresseSocket::DefinirAdresseIPv6(const uint8_t adresse[16]) {
  std::memcpy(octets + kPositionAdresseIPv6, adresse, 16);
}

// The scope is kept in the machine's own byte order, as sin6_scope_id is, so it is not swapped
// like the port.
uint32_t AdresseSocket::Scope() const { return LireChamp<uint32_t>(octets, kPositionScope); }

void AdresseSocket::DefinirScope(uint32_t scope) { EcrireChamp(octets, kPositionScope, scope); }

void AdresseSocket::Effacer() { std::memset(octets, 0, sizeof octets); }

// Nothing needs starting or stopping on this platform: both calls just report success, and the
// argument is ignored.
int DemarrerSockets(uint16_t) { return 0; }

bool ArreterSockets() { return true; }

bool TexteEnAdresseSocket(std::string_view texte, uint16_t famille, AdresseSocket& adresse) {
  // The former value is lost even when the text or the family is then refused: on failure the
  // caller is left with all zeros.
  adresse.Effacer();
  bool lu = false;
  switch (famille) {
    case kFamilleIPv4: lu = LireIPv4(texte, adresse); break;
    case kFamilleIPv6: lu = LireIPv6(texte, adresse); break;
    default: return EchecErrno(EAFNOSUPPORT);
  }
  if (lu) return true;
  adresse.Effacer();
  return EchecErrno(EINVAL);
}

bool AdresseSocketEnTexte(const AdresseSocket& adresse, std::string& texte) {
  char tampon[INET6_ADDRSTRLEN] = {};
  const uint16_t port = adresse.Port();
  std::string resultat;
  if (adresse.Famille() == kFamilleIPv4) {
    const uint32_t ip = adresse.AdresseIPv4Reseau();
    if (inet_ntop(AF_INET, &ip, tampon, sizeof tampon) == nullptr) return false;
    resultat = tampon;
    if (port != 0) resultat += ':' + std::to_string(port);
  } else if (adresse.Famille() == kFamilleIPv6) {
    if (inet_ntop(AF_INET6, adresse.AdresseIPv6(), tampon, sizeof tampon) == nullptr) return false;
    resultat = tampon;
    // The scope is added before the brackets go round, giving "[fe80::1%3]:80", the form that
    // LireIPv6 takes apart.
    if (adresse.Scope() != 0) resultat += '%' + std::to_string(adresse.Scope());
    if (port != 0) resultat = '[' + resultat + "]:" + std::to_string(port);
  } else {
    return EchecErrno(EINVAL);
  }
  // Assigned last, so that a failure leaves the caller's text as it was.
  texte = std::move(resultat);
  return true;
}

bool TexteEnAdresseIPv4(std::string_view texte, uint32_t& adresseReseau) {
  in_addr ip{};
  if (!ConvertirTexte(AF_INET, texte, &ip)) return EchecErrno(EINVAL);
  adresseReseau = ip.s_addr;
  return true;
}

std::string AdresseIPv4EnTexte(uint32_t adresseReseau) {
  char tampon[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &adresseReseau, tampon, sizeof tampon);
  return tampon;
}

// Answers the length to pass with the copy, which differs from the original in its family number
// only. On -1 the copy has still been overwritten.
int VersAdresseSysteme(const AdresseSocket& adresse, AdresseSocket& systeme) {
  systeme = adresse;
  switch (adresse.Famille()) {
    case kFamilleIPv4: systeme.DefinirFamille(AF_INET); return static_cast<int>(kLongueurAdresseIPv4);
    case kFamilleIPv6: systeme.DefinirFamille(AF_INET6); return static_cast<int>(kLongueurAdresseIPv6);
    default: EchecErrno(EAFNOSUPPORT); return -1;
  }
}

bool DepuisAdresseSysteme(const void* sockaddrSysteme, size_t longueur, AdresseSocket& adresse) {
  // At least the family must be there before it is read.
  if (longueur < sizeof(sa_family_t) || longueur > kTailleAdresseSocket) return EchecErrno(EINVAL);
  sa_family_t familleSysteme = 0;
  std::memcpy(&familleSysteme, sockaddrSysteme, sizeof familleSysteme);
  size_t attendue = 0;
  uint16_t famille = 0;
  if (familleSysteme == AF_INET) {
    attendue = kLongueurAdresseIPv4;
    famille = kFamilleIPv4;
  } else if (familleSysteme == AF_INET6) {
    attendue = kLongueurAdresseIPv6;
    famille = kFamilleIPv6;
  } else {
    return EchecErrno(EAFNOSUPPORT);
  }
  // A longer length is accepted, but just the family's own structure is copied; a shorter one
  // would leave fields unread.
  if (longueur < attendue) return EchecErrno(EINVAL);
  // Clearing first zeroes the bytes past the copied structure. The source must therefore not
  // overlap adresse, or it would be wiped before the copy.
  adresse.Effacer();
  std::memcpy(adresse.octets, sockaddrSysteme, attendue);
  // Replaces the system's family number that the copy has just brought in.
  adresse.DefinirFamille(famille);
  return true;
}

}  // namespace orvane::plateforme
