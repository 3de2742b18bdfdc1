// TCP sockets for addresses in the stored form (sockets.h): the steps of an
// outgoing connection that a completion loop then follows, a listener whose
// connections a completion loop accepts, and the addresses of a socket.
//
//   const int s = CreerSocketTcp(adresse.Famille());
//   boucle.Associer(s);                         // non-blocking from now on
//   LierAdresseQuelconque(s, adresse.Famille());
//   if (!ConnecterTcp(s, adresse) && errno == EINPROGRESS) boucle.DemarrerConnexion(s, &bloc, 21000);
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. Thread-safe.
#pragma once

#include "platform/reseau/sockets.h"

#include <cstdint>

namespace orvane::plateforme {

// A TCP socket of the family (kFamilleIPv4 or kFamilleIPv6), close-on-exec.
int CreerSocketTcp(uint16_t famille);
// Binds the socket to any local address of the family, any port.
bool LierAdresseQuelconque(int socket, uint16_t famille);
// Connects the socket; on a non-blocking socket false with EINPROGRESS
// while the connection goes on.
bool ConnecterTcp(int socket, const AdresseSocket& adresse);
bool FermerSocketTcp(int socket);
// A listening socket bound to the address (port 0: a free port, which
// AdresseLocaleSocketTcp then gives), non-blocking and close-on-exec; the
// address is taken again at once after an earlier listener has gone.
int EcouterTcp(const AdresseSocket& adresse, int attente);
// The local address of a bound socket.
bool AdresseLocaleSocketTcp(int socket, AdresseSocket& locale);
// The local and remote addresses of a connected socket; ENOTCONN once the
// peer has gone.
bool AdressesSocketTcp(int socket, AdresseSocket& locale, AdresseSocket& distante);

}  // namespace orvane::plateforme
