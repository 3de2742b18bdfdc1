/*
 * Opens, binds, connects and queries TCP sockets for addresses in the stored form. An address on
 * its way to bind or connect goes through VersAdresseSysteme, which gives the system's family
 * number and the length to pass; what the kernel reports comes back through Lire. No state is kept
 * here, and a returned descriptor belongs to the caller.
 */
#include "platform/reseau/sockets_tcp.h"

#include "platform/systeme/handle_systeme.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace orvane::plateforme {

namespace {

// The system's number of a stored family; -1 (EAFNOSUPPORT) for another.
int FamilleSystemeSocketsTcp(uint16_t famille) {
  if (famille == kFamilleIPv4) return AF_INET;
  if (famille == kFamilleIPv6) return AF_INET6;
  errno = EAFNOSUPPORT;
  return -1;
}

// Serves getsockname and getpeername, which share this signature. longueur goes in as the 128
// bytes of room and comes back as the size written, 16 for IPv4.
bool Lire(int (*appel)(int, sockaddr*, socklen_t*), int socket, AdresseSocket& adresse) {
  AdresseSocket systeme;
  socklen_t longueur = sizeof systeme.octets;
  if (appel(socket, reinterpret_cast<sockaddr*>(systeme.octets), &longueur) != 0) return false;
  return DepuisAdresseSysteme(systeme.octets, longueur, adresse);
}

}  // namespace

int CreerSocketTcp(uint16_t famille) {
  const int systeme = FamilleSystemeSocketsTcp(famille);
  if (systeme < 0) return -1;
  return ::socket(systeme, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
}

bool LierAdresseQuelconque(int socket, uint16_t famille) {
  // The storage starts zeroed, so setting the family alone leaves address 0 and port 0, which bind
  // takes as any address and a port of its choice.
  AdresseSocket quelconque;
  quelconque.DefinirFamille(famille);
  AdresseSocket systeme;
  const int longueur = VersAdresseSysteme(quelconque, systeme);
  if (longueur < 0) return false;
  return ::bind(socket, reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(longueur)) == 0;
}

bool ConnecterTcp(int socket, const AdresseSocket& adresse) {
  AdresseSocket systeme;
  const int longueur = VersAdresseSysteme(adresse, systeme);
  if (longueur < 0) return false;
  if (::connect(socket, reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(longueur)) == 0)
    return true;
  // An interrupted connect goes on by itself.
  if (errno == EINTR) errno = EINPROGRESS;
  return false;
}

bool FermerSocketTcp(int socket) { return FermerHandle(socket); }

int EcouterTcp(const AdresseSocket& adresse, int attente) {
  const int famille = FamilleSystemeSocketsTcp(adresse.Famille());
  if (famille < 0) return -1;
  AdresseSocket systeme;
  const int longueur = VersAdresseSysteme(adresse, systeme);
  if (longueur < 0) return -1;
  TypeHandleSysteme s(::socket(famille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
  if (!s) return -1;
  const int un = 1;
  // SO_REUSEADDR must be set before bind, which would otherwise refuse the port while old
  // connections linger in TIME_WAIT.
  if (::setsockopt(s.Get(), SOL_SOCKET, SO_REUSEADDR, &un, sizeof un) != 0 ||
      ::bind(s.Get(), reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(longueur)) != 0 ||
      ::listen(s.Get(), attente) != 0) {
    return -1;
  }
  return s.Abandonner();
}

bool AdresseLocaleSocketTcp(int socket, AdresseSocket& locale) { return Lire(&::getsockname, socket, locale); }

bool AdressesSocketTcp(int socket, AdresseSocket& locale, AdresseSocket& distante) {
  // When only the second call fails, locale is already filled.
  return AdresseLocaleSocketTcp(socket, locale) && Lire(&::getpeername, socket, distante);
}

}  // namespace orvane::plateforme
