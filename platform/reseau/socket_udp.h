// UDP sockets for addresses in the stored form (sockets.h): an IPv4
// datagram socket, non-blocking, that sends to any address (broadcast
// allowed on request) and receives whole datagrams with their sender. A
// datagram longer than the buffer is never handed over cut: the read fails
// with EMSGSIZE and the datagram is gone.
//
//   SocketUDP s;
//   if (!s.Ouvrir() || !s.LierQuelconque() || !s.ActiverDiffusion()) ... errno
//   s.EnvoyerVers(demande.data(), demande.size(), groupe);
//   while ((n = s.RecevoirDe(tampon, sizeof tampon, expediteur)) >= 0) ...   // until EAGAIN
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. One thread at a time.
#pragma once

#include "platform/reseau/sockets.h"

#include <cstddef>
#include <sys/types.h>

namespace orvane::plateforme {

class SocketUDP {
 public:
  SocketUDP() = default;
  ~SocketUDP();
  SocketUDP(const SocketUDP&) = delete;
  SocketUDP& operator=(const SocketUDP&) = delete;

  // An IPv4 datagram socket, non-blocking and close-on-exec.
  bool Ouvrir();
  // Binds to 0.0.0.0, any port (or the given address).
  bool LierQuelconque();
  bool Lier(const AdresseSocket& adresse);
  // SO_BROADCAST on.
  bool ActiverDiffusion();
  // The bound address (its port once bound).
  bool AdresseLocale(AdresseSocket& adresse) const;
  // The number of bytes sent, or -1.
  ssize_t EnvoyerVers(const void* octets, size_t taille, const AdresseSocket& destination);
  // The next datagram's size, its bytes in the buffer and its sender; -1 with
  // EAGAIN when none waits, EMSGSIZE when it was longer than the buffer.
  ssize_t RecevoirDe(void* tampon, size_t capacite, AdresseSocket& expediteur);
  bool Fermer();

  int Descripteur() const { return FDescripteur; }
  bool EstOuvert() const { return FDescripteur >= 0; }

 private:
  int FDescripteur = -1;
};

}  // namespace orvane::plateforme
