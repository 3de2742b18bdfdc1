/*
 * Holds one descriptor, -1 while closed, on which every method works; Ouvrir must succeed before
 * the others are of use. Addresses are translated at each call, by VersAdresseSysteme on the way
 * out and DepuisAdresseSysteme on the way in, so the stored family number never reaches the
 * system.
 */
#include "platform/reseau/socket_udp.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::plateforme {

SocketUDP::~SocketUDP() { Fermer(); }

bool SocketUDP::Ouvrir() {
  if (EstOuvert()) {
    // Opening twice is refused, since overwriting the descriptor would leak the first socket.
    errno = EISCONN;
    return false;
  }
  FDescripteur = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
  return FDescripteur >= 0;
}

bool SocketUDP::LierQuelconque() {
  AdresseSocket adresse;
  adresse.DefinirFamille(kFamilleIPv4);
  return Lier(adresse);
}

bool SocketUDP::Lier(const AdresseSocket& adresse) {
  AdresseSocket systeme;
  const int longueur = VersAdresseSysteme(adresse, systeme);
  if (longueur < 0) return false;
  return ::bind(FDescripteur, reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(longueur)) == 0;
}

bool SocketUDP::ActiverDiffusion() {
  const int un = 1;
  return ::setsockopt(FDescripteur, SOL_SOCKET, SO_BROADCAST, &un, sizeof un) == 0;
}

bool SocketUDP::AdresseLocale(AdresseSocket& adresse) const {
  sockaddr_storage systeme{};
  socklen_t longueur = sizeof systeme;
  if (::getsockname(FDescripteur, reinterpret_cast<sockaddr*>(&systeme), &longueur) != 0) return false;
  return DepuisAdresseSysteme(&systeme, longueur, adresse);
}

ssize_t SocketUDP::EnvoyerVers(const void* octets, size_t taille, const AdresseSocket& destination) {
  AdresseSocket systeme;
  const int longueur = VersAdresseSysteme(destination, systeme);
  if (longueur < 0) return -1;
  return ::sendto(FDescripteur, octets, taille, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(systeme.octets),
                  static_cast<socklen_t>(longueur));
}

ssize_t SocketUDP::RecevoirDe(void* tampon, size_t capacite, AdresseSocket& expediteur) {
  sockaddr_storage systeme{};
  socklen_t longueur = sizeof systeme;
  // MSG_TRUNC answers the datagram's real size, so that a cut one is seen.
  const ssize_t n =
      ::recvfrom(FDescripteur, tampon, capacite, MSG_TRUNC, reinterpret_cast<sockaddr*>(&systeme), &longueur);
  if (n < 0) return -1;
  // With a 1000-byte buffer, a 1500-byte datagram gives n = 1500 and ends here.
  if (static_cast<size_t>(n) > capacite) {
    errno = EMSGSIZE;
    return -1;
  }
  if (!DepuisAdresseSysteme(&systeme, longueur, expediteur)) return -1;
  return n;
}

bool SocketUDP::Fermer() {
  if (!EstOuvert()) return true;
  const int d = FDescripteur;
  // Forgotten before the close, so that even a failed close leaves the object closed and the
  // number, which the system may reuse, is not closed twice.
  FDescripteur = -1;
  return ::close(d) == 0;
}

}  // namespace orvane::plateforme
