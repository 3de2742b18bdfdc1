// The configuration of the data servers' HTTP listeners, in place of the
// Windows HTTP Server API configuration: the URL prefixes
// reserved for the accounts that may listen on them (with their rights in
// SDDL text) and the certificates bound to the HTTPS ports (for an address
// and port, or for a host name and port). The data servers read it before
// they listen.
//
// The store is an SQLite file of the machine's system folder,
// <system folder>/http.sqlite (dossier_systeme.h), readable by everyone
// (mode 0644: it holds no secret, only prefixes, rights and certificate
// thumbprints) and
// written only by its owner, the elevated configuration mode (root).
// Opening it for writing as anybody else answers EACCES; for reading, a
// store that does not exist yet is empty.
//
//   TypeStoreHttp* store = nullptr;
//   if (OuvrirStoreHttp(true, store)) {
//     AjouterReservationUrl(store, u"http://+:80/Orvane/"_qs, u"D:(A;;GX;;;BU)"_qs);   // EEXIST: taken
//     FermerStoreHttp(store);
//   }
//
// Reservations conflict as those of Windows do: two prefixes of the same
// host, port and path (case and a final "/" aside) cannot both be reserved,
// whatever their schemes, since a port serves either HTTP or HTTPS.
// Bindings conflict on their address and port, or host name and port.
// Error codes, as errno: EEXIST taken, ENOENT not found, EACCES not
// writable by this process, EINVAL refused input. A store handle is used by
// one thread at a time; every write is one transaction.
#pragma once

#include "platform/systeme/handle_possede.h"
#include "platform/reseau/sockets.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {

// Kinds of bindings.
inline constexpr uint32_t kLiaisonAdresse = 1;
inline constexpr uint32_t kLiaisonHote = 5;

struct TypeReservationUrlStockee {
  QString prefixe;
  QString sddl;
};

struct TypeLiaisonStockee {
  uint32_t genre = kLiaisonAdresse;
  // The address and port (address bindings: 0.0.0.0 or :: for every
  // address of the family); host-name bindings use its port only.
  AdresseSocket adresse;
  // The host name of a host-name binding; empty for an address binding.
  QString hote;
  // The certificate's SHA-1 thumbprint (20 bytes).
  QByteArray empreinte;
  // The application identifier (16 bytes).
  QByteArray appId;
  // The certificate store's name; empty means "MY".
  QString magasin;
};

// The address families that the machine's network layer offers to the
// listeners (an IPv4 and an IPv6 socket can be made).
void FamillesDisponibles(bool& ipv4, bool& ipv6);

// An open store.
struct TypeStoreHttp;

QString FichierStoreHttp();

bool OuvrirStoreHttp(bool ecriture, TypeStoreHttp*& store);
bool FermerStoreHttp(TypeStoreHttp* store);

struct RegleStoreHttp {
  using Valeur = TypeStoreHttp*;
  static constexpr TypeStoreHttp* kAucun = nullptr;
  static bool Liberer(TypeStoreHttp* store) { return FermerStoreHttp(store); }
};
// An open store that its holder closes.
using TypeStoreHttpPossede = TypeHandlePossede<RegleStoreHttp>;
bool StoreHttpEnEcriture(const TypeStoreHttp* store);

// Reserves the prefix: "http://" or "https://", a host (a name, an address,
// "+" or "*"), an optional ":port" and an optional path. EINVAL for another
// text or an SDDL text that is not valid; EEXIST when it conflicts.
bool AjouterReservationUrl(TypeStoreHttp* store, const QString& prefixe, const QString& sddl);
// The reservation of exactly that prefix (case ignored); ENOENT when none.
bool LireReservationUrl(TypeStoreHttp* store, const QString& prefixe, TypeReservationUrlStockee& reservation);
bool SupprimerReservationUrl(TypeStoreHttp* store, const QString& prefixe);
// Every reservation, in the order they were made.
bool ListerReservationsUrl(TypeStoreHttp* store, std::vector<TypeReservationUrlStockee>& reservations);

// Binds the certificate. EINVAL for a kind other than the two, an address of
// another family, a port 0, an empty or missing host name, a thumbprint
// that is not 20 bytes or an identifier that is not 16; EEXIST when bound.
bool AjouterLiaisonCertificat(TypeStoreHttp* store, const TypeLiaisonStockee& liaison);
// Removes the binding of that kind, address or host name and port.
bool SupprimerLiaisonCertificat(TypeStoreHttp* store, const TypeLiaisonStockee& liaison);
// The bindings of one kind, in the order they were made.
bool ListerLiaisonsCertificats(TypeStoreHttp* store, uint32_t genre, std::vector<TypeLiaisonStockee>& liaisons);

}  // namespace orvane::plateforme
