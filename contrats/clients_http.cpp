#include "contrats/clients_http.h"

namespace orvane {

namespace {

bool Atteint(const TypeResultatTestConfigClientsHttp& AResultat) {
  return AResultat.Etat == etcErreurServeur || AResultat.Etat == etcSucces;
}

// Some result of an address of the scheme's prefix reached its server.
bool ProtocoleAtteint(const TypeTabResultatsTestsConfigClientsHttp& ATab, QStringView APrefixe) {
  for (const TypeResultatTestConfigClientsHttp& r : ATab)
    if (r.UrlTest.startsWith(APrefixe, Qt::CaseInsensitive) && Atteint(r)) return true;
  return false;
}

}  // namespace

TypeResultatTestConfigClientsHttp TypeResultatTestConfigClientsHttp::Dupliquer() const {
  TypeResultatTestConfigClientsHttp c = *this;
  c.UrlTest.detach();
  c.InfoCompl.detach();
  c.Proxy.detach();
  c.TracesAutoProxy.detach();
  return c;
}

TypeTabStrEtatsTestsConfigClientsHttp GetTabStrEtatsTestsConfigClientsHttp() {
  return {SEtatTestConfigEchec.Charger(), SEtatTestConfigAuthentificationNecessaire.Charger(),
          SEtatTestConfigAvertissement.Charger(), SEtatTestConfigSucces.Charger()};
}

TypeTabResultatsTestsConfigClientsHttp DupliquerTabResultats(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  TypeTabResultatsTestsConfigClientsHttp copie;
  copie.reserve(ATab.size());
  for (const TypeResultatTestConfigClientsHttp& r : ATab) copie.append(r.Dupliquer());
  return copie;
}

bool TryGetResultatDeUrl(const TypeTabResultatsTestsConfigClientsHttp& ATab, const QString& AUrl,
                         TypeResultatTestConfigClientsHttp& AResultat) {
  for (const TypeResultatTestConfigClientsHttp& r : ATab) {
    if (r.UrlTest.compare(AUrl, Qt::CaseInsensitive) != 0) continue;
    AResultat = r;
    return true;
  }
  return false;
}

bool ResultatsAvecEchec(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  for (const TypeResultatTestConfigClientsHttp& r : ATab)
    if (r.Etat == etcErreurComm || r.Etat == etcAuthProxyNecessaire) return true;
  return false;
}

bool AccesHttpEtHttpsReussi(const TypeTabResultatsTestsConfigClientsHttp& ATab, bool AAvecHttp, bool AAvecHttps) {
  return (!AAvecHttp || ProtocoleAtteint(ATab, u"http://")) && (!AAvecHttps || ProtocoleAtteint(ATab, u"https://"));
}

}  // namespace orvane
