#include "http/traitement_recherche_autres_config_clients_http.h"

#include "foundation/network/url_decomposee.h"

#include <array>
#include <vector>

namespace orvane {

namespace {

bool MemeTexte(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The index of the proxy among the candidates (without case); -1 when absent.
qsizetype IndexProxy(const QStringList& tabProxies, const QString& proxy) {
  for (qsizetype i = 0; i < tabProxies.size(); ++i)
    if (MemeTexte(tabProxies[i], proxy)) return i;
  return -1;
}

// A test address as the decision sees it.
struct TypeAdresse {
  QString url;
  QString hote;
  bool https = false;
};

}  // namespace

TTraitementRechercheAutresConfigClientsHttp::TTraitementRechercheAutresConfigClientsHttp(
    IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession,
    const TypeConfigClientsHttp& configInit, TReserveThreadsConfigClientsHttp* reserve)
    : TTraitementConfigClientsHttp(reveilThread),
      FTraitementsAutoProxy(threadConfig, handleSession, reserve),
      FTraitementsTest(threadConfig, configInit, reserve) {}

TTraitementRechercheAutresConfigClientsHttp::~TTraitementRechercheAutresConfigClientsHttp() = default;

bool TTraitementRechercheAutresConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementRechercheAutresConfigClientsHttp>(
             static_cast<ITraitementRechercheAutresConfigClientsHttp*>(this), iid, objet) ||
         TTraitementConfigClientsHttp::GetInterface(iid, objet);
}

TypeTabPropositionsModifConfigClientsHttp TTraitementRechercheAutresConfigClientsHttp::GetTabPropositions() {
  TypeTabPropositionsModifConfigClientsHttp copie;
  copie.reserve(FTabPropositions.size());
  for (const TypePropositionModifConfigClientsHttp& p : std::as_const(FTabPropositions)) copie.append(p.Dupliquer());
  return copie;
}

void TTraitementRechercheAutresConfigClientsHttp::Traiter(TypeConfigClientsHttp& config) {
  if (GetAcheve()) return;
  const QStringList urlsConfig = config.FTabUrlConfigProxiesConnues + QStringList{QString()};
  const QStringList urlsTest = config.GetTabUrlTestPlusBuiltIn();
  // Both groups stepped at every step; the proxies the evaluations just
  // found are among those tested.
  const bool evaluationsFaites = FTraitementsAutoProxy.EffectuerTraitements(urlsConfig, urlsTest, config);
  const QStringList proxies = QStringList{QString()} + config.FTabProxiesConnus;
  const bool testsFaits = FTraitementsTest.EffectuerTraitements(proxies, urlsTest, config);
  if (!evaluationsFaites || !testsFaits) return;
  Decider(config, proxies, urlsConfig, urlsTest);
  SignalerAcheve();
}

void TTraitementRechercheAutresConfigClientsHttp::Decider(const TypeConfigClientsHttp& config,
                                                          const QStringList& tabProxies,
                                                          const QStringList& tabUrlConfig,
                                                          const QStringList& tabUrlTest) {
  std::vector<TypeAdresse> adresses;
  for (const QString& url : tabUrlTest) {
    TypeAdresse a{url, {}, false};
    try {
      const TypeUrlDecomposee u = TypeUrlDecomposee::Create(url);
      a.hote = u.NomServeur;
      a.https = u.Https;
    } catch (const Exception&) {
      // An address that does not decompose was reached by no one.
    }
    adresses.push_back(a);
  }
  const qsizetype nbProxies = tabProxies.size();
  const size_t nbAdresses = adresses.size();

  // Atteint[p][u]: the test of proxy p on address u reached its server.
  std::vector<std::vector<bool>> atteint(size_t(nbProxies), std::vector<bool>(nbAdresses, false));
  for (qsizetype p = 0; p < nbProxies; ++p) {
    const TypeTabResultatsTestsConfigClientsHttp resultats = FTraitementsTest.GetTabResultatsDeProxy(tabProxies[p]);
    for (size_t u = 0; u < nbAdresses; ++u) {
      TypeResultatTestConfigClientsHttp r;
      atteint[size_t(p)][u] =
          TryGetResultatDeUrl(resultats, adresses[u].url, r) && (r.Etat == etcErreurServeur || r.Etat == etcSucces);
    }
  }
  const std::vector<bool>& direct = atteint[0];  // the empty proxy comes first

  // The system configuration is fine when each address is reached through
  // the system's proxy for it (a proxy not among the candidates does not count).
  bool systemeBon = true;
  for (size_t u = 0; u < nbAdresses && systemeBon; ++u) {
    const qsizetype p =
        IndexProxy(tabProxies, config.GetProxyEffectifConfigSysteme(adresses[u].hote, adresses[u].https));
    systemeBon = p < 0 || atteint[size_t(p)][u];
  }
  FTabPropositions.clear();
  if (systemeBon) FTabPropositions.append(TypePropositionModifConfigClientsHttp());

  // Apte[p][h]: p reaches every address of protocol h that the direct
  // connection does not, or, when the direct connection reaches them all,
  // at least one of them.
  std::vector<std::array<bool, 2>> apte(size_t(nbProxies), {false, false});
  for (int h = 0; h < 2; ++h) {
    bool toutesDirectes = true;
    for (size_t u = 0; u < nbAdresses; ++u)
      if (adresses[u].https == (h == 1) && !direct[u]) toutesDirectes = false;
    for (qsizetype p = 0; p < nbProxies; ++p) {
      bool aucunManque = true;
      bool auMoinsUne = false;
      for (size_t u = 0; u < nbAdresses; ++u) {
        if (adresses[u].https != (h == 1)) continue;
        if (!direct[u] && !atteint[size_t(p)][u]) aucunManque = false;
        if (atteint[size_t(p)][u]) auMoinsUne = true;
      }
      apte[size_t(p)][size_t(h)] = toutesDirectes ? auMoinsUne : aucunManque;
    }
  }

  // Own proxies: ph for http, ps for https, the same one or two that each
  // serve one protocol only.
  for (qsizetype ph = 0; ph < nbProxies; ++ph) {
    if (!apte[size_t(ph)][0]) continue;
    for (qsizetype ps = 0; ps < nbProxies; ++ps) {
      if (!apte[size_t(ps)][1]) continue;
      if (ps != ph && (apte[size_t(ph)][1] || apte[size_t(ps)][0])) continue;
      if (systemeBon && MemeTexte(tabProxies[ph], config.FProxyHttpSysteme) &&
          MemeTexte(tabProxies[ps], config.FProxyHttpsSysteme))
        continue;  // the system proposal covers it
      TypePropositionModifConfigClientsHttp proposition;
      proposition.GenreConfigProxy = gcpConfigOrvane;
      proposition.ProxyHttpOrvane = tabProxies[ph];
      proposition.ProxyHttpsOrvane = tabProxies[ps];
      for (size_t u = 0; u < nbAdresses; ++u) {
        const qsizetype p = adresses[u].https ? ps : ph;
        if (direct[u] && !atteint[size_t(p)][u])
          InsererDansTabExceptions(adresses[u].hote, proposition.TabExceptionsProxiesOrvane);
      }
      FTabPropositions.append(proposition);
    }
  }

  // Scripts whose proxies reach every address.
  for (const QString& urlConfig : tabUrlConfig) {
    const QStringList trouves = FTraitementsAutoProxy.GetProxiesTrouves(urlConfig, tabUrlTest);
    if (trouves.isEmpty()) continue;
    bool tousAtteints = true;
    for (size_t u = 0; u < nbAdresses && tousAtteints; ++u) {
      const qsizetype p = IndexProxy(tabProxies, trouves.value(qsizetype(u)));
      tousAtteints = p >= 0 && atteint[size_t(p)][u];
    }
    if (!tousAtteints) continue;
    TypePropositionModifConfigClientsHttp proposition;
    proposition.GenreConfigProxy = urlConfig.isEmpty() ? gcpWpad : gcpUrlConfig;
    proposition.UrlConfigProxies = urlConfig;
    FTabPropositions.append(proposition);
  }

  FTabDemandesAuthProxy = FTraitementsTest.GetTabDemandesAuthProxy();
}

}  // namespace orvane
