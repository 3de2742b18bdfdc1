// Socket addresses: reading and writing their texts, their family and port,
// and resolving host names into them. The TCP client end point, the SMTP
// client and the HTTP server configuration convert and resolve their
// addresses here. A socket address is the 128-byte storage of the platform
// layer (family 2 for IPv4, 23 for IPv6, port in network order).
//
//   TypeAdresseWinsock adresse;
//   ChaineEnAdresseWinsock(adresse, kFamilleIPv4, u"192.168.001.010:8080");
//   PortIPv4(adresse);                          // 8080
//   AdresseWinsockEnChaine(adresse);            // "192.168.1.10:8080"
//
// Conversions and resolution raise Exception; stateless and thread-safe.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "platform/reseau/sockets.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace orvane {

using TypeAdresseWinsock = plateforme::AdresseSocket;
using TypeTableauAdressesWinsock = std::vector<TypeAdresseWinsock>;

inline constexpr uint16_t kFamilleIPv4 = plateforme::kFamilleIPv4;
inline constexpr uint16_t kFamilleIPv6 = plateforme::kFamilleIPv6;

OV_TEXTE_RESSOURCE(SAdresseInvalideConversion, "Adresse invalide (WSAStringToAddress, %0:d) : %1:s");
OV_TEXTE_RESSOURCE(SAdresseInvalideEcriture, "Adresse invalide (WSAAddressToString, %0:d) : %1:s");
OV_TEXTE_RESSOURCE(SAdresseInvalidePourProtocole, "L'adresse n'est pas une adresse valide pour ce protocole.");
OV_TEXTE_RESSOURCE(SEchecResolutionDns,
                   "Échec de la résolution DNS du nom \"%0:s\" (GetAddrInfoW, %1:d) : %2:s.\r\n"
                   "Veuillez vérifier que l'adresse saisie \"%0:s\" est correcte.");

// The IPv4 text with every part read as decimal: the leading zeros of each
// part are dropped, and a part left empty (or made only of zeros) becomes
// "0". "192.168.001.010" gives "192.168.1.10", "10..1" gives "10.0.1".
QString NormaliserAdresseIPv4(QStringView texte);

// The address that the text gives for the family (kFamilleIPv4: normalised
// first, see above; an optional ":port" follows; kFamilleIPv6: brackets,
// port and "%scope" allowed). Raises Exception (SAdresseInvalideConversion)
// when the text is not such an address.
void ChaineEnAdresseWinsock(TypeAdresseWinsock& adresse, uint16_t famille, QStringView chaine);
// As above without raising: false, and the storage cleared, on failure.
bool EssayerChaineEnAdresseWinsock(TypeAdresseWinsock& adresse, uint16_t famille, QStringView chaine);

// The text of an address, the port included when it is not 0 ("1.2.3.4:80",
// "[::1]:80"). Raises Exception (SAdresseInvalideEcriture) for an address
// of another family.
QString AdresseWinsockEnChaine(const TypeAdresseWinsock& adresse);

// The address itself when its family is IPv4 (IPv6); otherwise raises
// Exception (SAdresseInvalidePourProtocole). The port routines check the
// same way.
const TypeAdresseWinsock& ControlerAdresseIPv4(const TypeAdresseWinsock& adresse);
const TypeAdresseWinsock& ControlerAdresseIPv6(const TypeAdresseWinsock& adresse);
// The port in host order.
uint16_t PortIPv4(const TypeAdresseWinsock& adresse);
uint16_t PortIPv6(const TypeAdresseWinsock& adresse);
void AffecterPortIPv4(TypeAdresseWinsock& adresse, uint16_t port);
void AffecterPortIPv6(TypeAdresseWinsock& adresse, uint16_t port);

// The addresses of a host and service (an empty text stands for none), with
// the hints' flags (plateforme::kResolution...), family (0, 2 or 23), socket
// type and protocol; one entry per address, in the system's order, never
// empty. Raises Exception (SEchecResolutionDns with the host, the code and
// the system's text) on failure.
TypeTableauAdressesWinsock ResoudreAdressesDns(const QString& hoteParam, const QString& serviceParam, int drapeaux,
                                               int famille, int typeSocket, int protocole);

// The first IPv4 entry; when there is none, the first entry. An empty array
// raises ERangeError.
const TypeAdresseWinsock& PremiereAdresseIPv4(const TypeTableauAdressesWinsock& adresses);

}  // namespace orvane
