// The copy of the console's own proxies to the machine's default proxy
// configuration, which the configuration mode runs as root when the
// administrator asks for it from the HTTP configuration. The proxy and
// exception texts come from the shared configuration file, which the
// console's users write: each is checked before it reaches the machine
// store, and none ever goes into a command line.
//
//   InstallerCopieConfigProxySysteme();   // the program entry, before the configuration mode runs
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "http/config_clients_http.h"

#include <QString>

namespace orvane {

class IDossierSpecial;

OV_TEXTE_RESSOURCE(SProxyMalForme, "Le serveur proxy \"%s\" n'est pas de la forme serveur:port.");
OV_TEXTE_RESSOURCE(SExceptionProxyMalFormee, "\"%s\" n'est pas un nom de serveur en accès direct valide.");

// host:port: a host name or IPv4 address (letters, digits, ".", "-", "_")
// or an IPv6 address between brackets, and a port of 1 to 65535.
bool ProxyBienForme(const QString& proxy);
// A host pattern (letters, digits, ".", "-", "_", "*", an optional
// ":port"), or "<local>".
bool ExceptionProxyBienFormee(const QString& exception);

// Checks the own proxies and exceptions of the configuration (an empty
// proxy: none), then writes them as the machine's default; raises
// Exception naming the first text refused, the store untouched.
void CopierConfigOrvaneVersConfigSystemeVerifiee(const TypeConfigClientsHttp& config);
// The same with the configuration of the shared file.
void CopierConfigOrvaneVersConfigSystemeVerifiee(IDossierSpecial* dossiers);

// Makes the configuration mode copy the shared file's own proxies with the
// registered data folders.
void InstallerCopieConfigProxySysteme();

}  // namespace orvane
