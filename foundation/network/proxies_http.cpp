#include "foundation/network/proxies_http.h"

namespace orvane {

QString ProxyHttpEnChaine(const TypeProxyHttp& AProxy) {
  if (AProxy.Protocole.isEmpty()) return AProxy.Adresse;
  return AProxy.Protocole + u'=' + AProxy.Adresse;
}

TypeProxyHttp ChaineEnProxyHttp(const QString& ATexte) {
  const qsizetype egal = ATexte.indexOf(u'=');
  if (egal < 0) return {QString(), ATexte};
  return {ATexte.left(egal), ATexte.mid(egal + 1)};
}

QString ProxiesHttpEnChaine(const TypeProxiesHttp& AProxies) {
  QString texte;
  for (const TypeProxyHttp& p : AProxies) {
    if (!texte.isEmpty()) texte += u';';
    texte += ProxyHttpEnChaine(p);
  }
  return texte;
}

TypeProxiesHttp ChaineEnProxiesHttp(const QString& ATexte) {
  TypeProxiesHttp liste;
  qsizetype debut = 0;
  const qsizetype n = ATexte.size();
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && ATexte[i] != u' ' && ATexte[i] != u';') continue;
    if (i > debut) liste.append(ChaineEnProxyHttp(ATexte.mid(debut, i - debut)));
    debut = i + 1;
  }
  return liste;
}

QString ProxyPourProtocole(const TypeProxiesHttp& AProxies, const QString& AProtocole) {
  for (const TypeProxyHttp& p : AProxies)
    if (p.Protocole.isEmpty() || p.Protocole.compare(AProtocole, Qt::CaseInsensitive) == 0) return p.Adresse;
  return QString();
}

TypeProxiesHttp ConstruireProxiesHttp(const QString& AProxyHttp, const QString& AProxyHttps) {
  if (AProxyHttp.isEmpty() && AProxyHttps.isEmpty()) return {};
  if (AProxyHttps.isEmpty()) return {TypeProxyHttp::Create(u"http"_qs, AProxyHttp)};
  if (AProxyHttp.isEmpty()) return {TypeProxyHttp::Create(u"https"_qs, AProxyHttps)};
  if (AProxyHttp == AProxyHttps) return {TypeProxyHttp::Create(QString(), AProxyHttp)};
  return {TypeProxyHttp::Create(u"http"_qs, AProxyHttp), TypeProxyHttp::Create(u"https"_qs, AProxyHttps)};
}

TypeDemandeAuthProxy TypeDemandeAuthProxy::Dupliquer() const {
  TypeDemandeAuthProxy copie{Proxy, SchemaRetenu};
  copie.Proxy.detach();
  return copie;
}

TypeTabDemandesAuthProxy DupliquerTabDemandesAuthProxy(const TypeTabDemandesAuthProxy& ATab) {
  TypeTabDemandesAuthProxy copie;
  copie.reserve(ATab.size());
  for (const TypeDemandeAuthProxy& d : ATab) copie.append(d.Dupliquer());
  return copie;
}

void FusionnerTabDemandesAuthProxy(TypeTabDemandesAuthProxy& ATab, const TypeTabDemandesAuthProxy& AAjout) {
  if (ATab.isEmpty()) {
    ATab = AAjout;
    return;
  }
  const qsizetype avant = ATab.size();
  for (const TypeDemandeAuthProxy& d : AAjout) {
    bool present = false;
    for (qsizetype i = 0; i < avant && !present; ++i)
      present = ATab[i].Proxy.compare(d.Proxy, Qt::CaseInsensitive) == 0;
    if (!present) ATab.append(d);
  }
}

}  // namespace orvane
