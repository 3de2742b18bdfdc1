// This computer on the network: its host and domain names and its IPv4
// addresses, as the console shows them and as it checks that an address
// typed by the user is one of this computer's own. The addresses are those
// of the network interfaces that are up, loopback interfaces excepted.
//
//   if (EstAdresseIPLocale(saisie, true)) ...   // this computer, loopback included
//   AdressesIPv4PosteEnChaine();                // "192.0.2.10, 198.51.100.4"
//
// Stateless and thread-safe.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SParametresReseauInaccessibles, "Impossible d'accéder aux paramètres réseau (0x%.8x) : %s");

// The host name and the DNS domain name of this computer; raises Exception
// (SParametresReseauInaccessibles) when the system cannot tell them.
void ParametresReseauPoste(QString& nomHote, QString& nomDomaine);
// The host name, followed by "." and the domain name when there is one.
QString NomDnsCompletPoste();

// Fills either the dotted texts (enTexte) or the addresses in network order
// of this computer's IPv4 addresses, in the system's order; both are left
// empty when the system cannot list them.
void AdressesIPv4Poste(bool enTexte, QStringList& textes, std::vector<uint32_t>& nombres);
QStringList ListeAdressesIPv4Poste();
// The texts joined by ", ".
QString AdressesIPv4PosteEnChaine();

// Whether the text is one of this computer's IPv4 addresses, or, when
// accepterBoucleLocale, any 127.x.x.x address. A text that is no address,
// an IPv6 address, or a failure to list the addresses gives false.
bool EstAdresseIPLocale(QStringView chaine, bool accepterBoucleLocale);

}  // namespace orvane
