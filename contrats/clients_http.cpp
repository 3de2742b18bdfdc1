/*
 * Copies, searches and sums up the results of HTTP configuration tests. The functions keep no
 * state: each takes a list of results, and the two summaries classify them by Etat.
 */
#include "contrats/clients_http.h"

namespace orvane {

namespace {

// A server that answers with an error status still counts as reached; a proxy asking for
// credentials does not.
bool Atteint(const TypeResultatTestConfigClientsHttp& resultat) {
  return resultat.Etat == etcErreurServeur || resultat.Etat == etcSucces;
}

// Some result of an address of the scheme's prefix reached its server.
bool ProtocoleAtteint(const TypeTabResultatsTestsConfigClientsHttp& tab, QStringView prefixe) {
  for (const TypeResultatTestConfigClientsHttp& r : tab)
    if (r.UrlTest.startsWith(prefixe, Qt::CaseInsensitive) && Atteint(r)) return true;
  return false;
}

}  // namespace

TypeResultatTestConfigClientsHttp TypeResultatTestConfigClientsHttp::Dupliquer() const {
  TypeResultatTestConfigClientsHttp c = *this;
  // The copied strings still share their data with the source until each is detached.
  c.UrlTest.detach();
  c.InfoCompl.detach();
  c.Proxy.detach();
  c.TracesAutoProxy.detach();
  return c;
}

TypeTabStrEtatsTestsConfigClientsHttp GetTabStrEtatsTestsConfigClientsHttp() {
  // Must follow the values of TypeEtatTestConfigClientsHttp: index 2, etcErreurServeur, gives the
  // warning text.
  return {SEtatTestConfigEchec.Charger(), SEtatTestConfigAuthentificationNecessaire.Charger(),
          SEtatTestConfigAvertissement.Charger(), SEtatTestConfigSucces.Charger()};
}

TypeTabResultatsTestsConfigClientsHttp DupliquerTabResultats(const TypeTabResultatsTestsConfigClientsHttp& tab) {
  TypeTabResultatsTestsConfigClientsHttp copie;
  copie.reserve(tab.size());
  for (const TypeResultatTestConfigClientsHttp& r : tab) copie.append(r.Dupliquer());
  return copie;
}

bool TryGetResultatDeUrl(const TypeTabResultatsTestsConfigClientsHttp& tab, const QString& url,
                         TypeResultatTestConfigClientsHttp& resultat) {
  for (const TypeResultatTestConfigClientsHttp& r : tab) {
    if (r.UrlTest.compare(url, Qt::CaseInsensitive) != 0) continue;
    resultat = r;
    return true;
  }
  // Without a match, resultat keeps its former content.
  return false;
}

// A server's error status is not a failure here, and an empty list gives false.
bool ResultatsAvecEchec(const TypeTabResultatsTestsConfigClientsHttp& tab) {
  for (const TypeResultatTestConfigClientsHttp& r : tab)
    if (r.Etat == etcErreurComm || r.Etat == etcAuthProxyNecessaire) return true;
  return false;
}

bool AccesHttpEtHttpsReussi(const TypeTabResultatsTestsConfigClientsHttp& tab, bool avecHttp, bool avecHttps) {
  // With an empty list the answer is true only if neither protocol is asked.
  return (!avecHttp || ProtocoleAtteint(tab, u"http://")) && (!avecHttps || ProtocoleAtteint(tab, u"https://"));
}

}  // namespace orvane
