// URLs, query parameters and proxy lists arrive from settings files, the
// user and servers: any text either splits as a URL that builds back into
// one splitting the same, or is refused; the query parameters read from a
// text are written as a query that reads back as the same list; a proxy
// list is written as a text that reads back as the same list, unless an
// entry without scheme has an address the text form cannot tell apart.
#include "foundation/network/codage_url.h"
#include "foundation/network/proxies_http.h"
#include "foundation/network/url_decomposee.h"

#include <cstddef>
#include <cstdint>

namespace {

void VerifierUrl(const QString& texte) {
  orvane::TypeUrlDecomposee u;
  if (!u.TrySetUrlComplete(texte)) return;
  QString composee;
  if (!u.TryGetUrlComplete(composee)) return;
  orvane::TypeUrlDecomposee relue;
  if (!relue.TrySetUrlComplete(composee)) __builtin_trap();
  if (relue.Https != u.Https || relue.Protocole != u.Protocole || relue.NomServeur != u.NomServeur ||
      relue.PortTcp != u.PortTcp || relue.ParamUrl != u.ParamUrl || relue.ExtraInfo != u.ExtraInfo)
    __builtin_trap();
  u.AuthentificationBasique();
}

void VerifierParametres(const QString& texte) {
  orvane::TypeParametresUrl p;
  const QList<orvane::TypeParametreUrl> liste = p.Ajouter(texte);
  if (liste != p.Liste) __builtin_trap();
  orvane::TypeParametresUrl relus;
  relus.DecoderUrl(p.EnChaine());
  if (relus.Liste != p.Liste) __builtin_trap();
}

// A list reads back as itself unless an entry has no scheme and an address
// that holds "=" or is empty (the text form cannot tell those apart).
void VerifierProxies(const QString& texte) {
  const orvane::TypeProxiesHttp liste = orvane::ChaineEnProxiesHttp(texte);
  bool ambigue = false;
  for (const orvane::TypeProxyHttp& p : liste) {
    const QString ecrit = orvane::ProxyHttpEnChaine(p);
    if (ecrit.contains(u' ') || ecrit.contains(u';')) __builtin_trap();
    ambigue = ambigue || (p.Protocole.isEmpty() && (p.Adresse.isEmpty() || p.Adresse.contains(u'=')));
  }
  if (!ambigue && orvane::ChaineEnProxiesHttp(orvane::ProxiesHttpEnChaine(liste)) != liste) __builtin_trap();
  orvane::ProxyPourProtocole(liste, u"https"_qs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  VerifierUrl(texte);
  VerifierParametres(texte);
  VerifierProxies(texte);
  return 0;
}
