// Proxies as the HTTP configuration keeps them: a list of proxies per
// scheme (TypeProxiesHttp) with its text form, the named-proxy list of the
// HTTP client ("http=p1:3128;https=p2:8080", or an address alone that
// serves every scheme), and the proxies that asked for authentication
// during a test with the scheme chosen for each (TypeTabDemandesAuthProxy).
//
//   TypeProxiesHttp l = ChaineEnProxiesHttp(u"http=p1:3128;https=p2:8080"_qs);
//   ProxyPourProtocole(l, u"HTTPS"_qs);                  // "p2:8080"
//   ProxiesHttpEnChaine(ConstruireProxiesHttp(u"p:1"_qs, u"p:1"_qs));   // "p:1"
//
// Plain values and functions of texts: reentrant.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace orvane {

struct TypeProxyHttp {
  // The scheme served ("http", "https"...); empty: every scheme.
  QString Protocole;
  // The host, optionally followed by ":" and the port.
  QString Adresse;

  static TypeProxyHttp Create(const QString& protocole, const QString& adresse) { return {protocole, adresse}; }
  bool operator==(const TypeProxyHttp&) const = default;
};
using TypeProxiesHttp = QList<TypeProxyHttp>;

// "scheme=address", or the address alone for an entry without scheme.
QString ProxyHttpEnChaine(const TypeProxyHttp& proxy);
// Split at the first "=": scheme before, address after; without "=" the
// whole text is the address.
TypeProxyHttp ChaineEnProxyHttp(const QString& texte);
// The entries' texts separated by ";".
QString ProxiesHttpEnChaine(const TypeProxiesHttp& proxies);
// The list of a text: blanks and ";" separate the entries, any run of them
// ending one; empty entries are skipped.
TypeProxiesHttp ChaineEnProxiesHttp(const QString& texte);
// The address of the first entry without scheme or of the scheme (compared
// without regard to case); "" when none serves it.
QString ProxyPourProtocole(const TypeProxiesHttp& proxies, const QString& protocole);
// The list of a pair of proxies: none, one per scheme given, or one entry
// without scheme when both are the same (compared with case).
TypeProxiesHttp ConstruireProxiesHttp(const QString& proxyHttp, const QString& proxyHttps);

// A proxy that asked for authentication, with the scheme chosen for it (the
// HTTP client's scheme flags: Basic 1, NTLM 2, Passport 4, Digest 8,
// Negotiate 16).
struct TypeDemandeAuthProxy {
  QString Proxy;
  uint32_t SchemaRetenu = 0;

  static TypeDemandeAuthProxy Create(const QString& proxy, uint32_t schema) { return {proxy, schema}; }
  // A copy holding a text of its own.
  TypeDemandeAuthProxy Dupliquer() const;
  bool operator==(const TypeDemandeAuthProxy&) const = default;
};
using TypeTabDemandesAuthProxy = QList<TypeDemandeAuthProxy>;

// Duplicates of every request, in order.
TypeTabDemandesAuthProxy DupliquerTabDemandesAuthProxy(const TypeTabDemandesAuthProxy& tab);
// An empty array becomes the added one; otherwise each added request whose
// proxy (compared without regard to case) is not among the proxies the
// array held before the merge is appended, in order.
void FusionnerTabDemandesAuthProxy(TypeTabDemandesAuthProxy& tab, const TypeTabDemandesAuthProxy& ajout);

}  // namespace orvane
