/*
 * Converts proxy lists to and from text, finds the address that serves a scheme, and copies or
 * merges lists of authentication requests. The list functions work entry by entry through the
 * single-entry ones. Texts are neither checked nor normalised, and no state is kept between calls.
 */
#include "foundation/network/proxies_http.h"

namespace orvane {

QString ProxyHttpEnChaine(const TypeProxyHttp& proxy) {
  if (proxy.Protocole.isEmpty()) return proxy.Adresse;
  return proxy.Protocole + u'=' + proxy.Adresse;
}

TypeProxyHttp ChaineEnProxyHttp(const QString& texte) {
  const qsizetype egal = texte.indexOf(u'=');
  if (egal < 0) return {QString(), texte};
  return {texte.left(egal), texte.mid(egal + 1)};
}

QString ProxiesHttpEnChaine(const TypeProxiesHttp& proxies) {
  QString texte;
  for (const TypeProxyHttp& p : proxies) {
    if (!texte.isEmpty()) texte += u';';
    texte += ProxyHttpEnChaine(p);
  }
  return texte;
}

TypeProxiesHttp ChaineEnProxiesHttp(const QString& texte) {
  TypeProxiesHttp liste;
  qsizetype debut = 0;
  const qsizetype n = texte.size();
  // i goes one past the last character so that the end of the text closes the last entry as a
  // separator would. With "a;;b", "a" is cut at i = 1, nothing at i = 2, and "b" at i = 4.
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && texte[i] != u' ' && texte[i] != u';') continue;
    if (i > debut) liste.append(ChaineEnProxyHttp(texte.mid(debut, i - debut)));
    debut = i + 1;
  }
  return liste;
}

QString ProxyPourProtocole(const TypeProxiesHttp& proxies, const QString& protocole) {
  // The first match wins: in "p:1;https=p2:2" the entry without scheme hides the second one, even
  // for https.
  for (const TypeProxyHttp& p : proxies)
    if (p.Protocole.isEmpty() || p.Protocole.compare(protocole, Qt::CaseInsensitive) == 0) return p.Adresse;
  return QString();
}

TypeProxiesHttp ConstruireProxiesHttp(const QString& proxyHttp, const QString& proxyHttps) {
  if (proxyHttp.isEmpty() && proxyHttps.isEmpty()) return {};
  if (proxyHttps.isEmpty()) return {TypeProxyHttp::Create(u"http"_qs, proxyHttp)};
  if (proxyHttp.isEmpty()) return {TypeProxyHttp::Create(u"https"_qs, proxyHttps)};
  if (proxyHttp == proxyHttps) return {TypeProxyHttp::Create(QString(), proxyHttp)};
  return {TypeProxyHttp::Create(u"http"_qs, proxyHttp), TypeProxyHttp::Create(u"https"_qs, proxyHttps)};
}

TypeDemandeAuthProxy TypeDemandeAuthProxy::Dupliquer() const {
  TypeDemandeAuthProxy copie{Proxy, SchemaRetenu};
  // A plain QString copy shares its buffer; detaching gives the copy its own.
  copie.Proxy.detach();
  return copie;
}

TypeTabDemandesAuthProxy DupliquerTabDemandesAuthProxy(const TypeTabDemandesAuthProxy& tab) {
  TypeTabDemandesAuthProxy copie;
  copie.reserve(tab.size());
  for (const TypeDemandeAuthProxy& d : tab) copie.append(d.Dupliquer());
  return copie;
}

void FusionnerTabDemandesAuthProxy(TypeTabDemandesAuthProxy& tab, const TypeTabDemandesAuthProxy& ajout) {
  if (tab.isEmpty()) {
    tab = ajout;
    return;
  }
  // Fixed before anything is appended, so two added requests for the same new proxy are both kept.
  const qsizetype avant = tab.size();
  for (const TypeDemandeAuthProxy& d : ajout) {
    bool present = false;
    for (qsizetype i = 0; i < avant && !present; ++i) present = tab[i].Proxy.compare(d.Proxy, Qt::CaseInsensitive) == 0;
    if (!present) tab.append(d);
  }
}

}  // namespace orvane
