#include "http/traitement_auto_proxy.h"

#include "foundation/base/format.h"
#include "foundation/network/exception_winhttp.h"
#include "foundation/network/url_decomposee.h"
#include "http/thread_config_clients_http.h"

namespace orvane {

namespace {

bool MemeAdresse(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- TypeEvaluationAutoProxy

void TypeEvaluationAutoProxy::Tracer(const QString& ALigne) { FTraces += ALigne + u"\r\n"_qs; }

void TypeEvaluationAutoProxy::Evaluer(TMoteurAutoProxy* AHandleSession, const QString& AUrlConfig,
                                      const QString& AUrl) {
  try {
    if (!AUrlConfig.isEmpty())
      Tracer(Format(SAppelAutoProxyAdresse.Charger(), {AUrlConfig}));
    else
      Tracer(SAppelAutoProxyAutomatique.Charger());
    Tracer(Format(SAdresseEvaluee.Charger(), {AUrl}));
    QString proxies;
    uint32_t code = 0;
    QString detail;
    if (AHandleSession->GetProxyPourUrl(AUrl, AUrlConfig, proxies, code, detail)) {
      FProxies = proxies;
      Tracer(Format(SServeursProxyObtenus.Charger(), {FProxies}));
      FSucces = true;
    } else {
      Tracer(TexteErreurWinhttp(code, u"WinHttpGetProxyForUrl"_qs));
      if (!detail.isEmpty()) Tracer(detail);
    }
  } catch (const Exception& e) {
    Tracer(e.Message());
  }
}

// ---- TThreadAutoProxy

TThreadAutoProxy::TThreadAutoProxy(TThreadConfigClientsHttp* AThreadConfig, TMoteurAutoProxy* AHandleSession,
                                   const QString& AUrlConfig, const QString& AUrl)
    : TThreadTraitementConfigClientsHttp(AThreadConfig),
      FHandleSession(AHandleSession),
      FUrl(AUrl),
      FUrlConfig(AUrlConfig) {}

TThreadAutoProxy::~TThreadAutoProxy() { ArreterEtAttendre(); }

void TThreadAutoProxy::Execute() { Evaluer(FHandleSession, FUrlConfig, FUrl); }

// ---- TTravailAutoProxy

TTravailAutoProxy::TTravailAutoProxy(TThreadConfigClientsHttp* AThreadConfig, TMoteurAutoProxy* AHandleSession,
                                     const QString& AUrlConfig, const QString& AUrl)
    : TTravailConfigClientsHttp(AThreadConfig), FHandleSession(AHandleSession), FUrl(AUrl), FUrlConfig(AUrlConfig) {}

void TTravailAutoProxy::Execute() { Evaluer(FHandleSession, FUrlConfig, FUrl); }

// ---- TTraitementAutoProxy

TTraitementAutoProxy::TTraitementAutoProxy(IReveilThread* AReveilThread, TThreadConfigClientsHttp* AThreadConfig,
                                           TMoteurAutoProxy* AHandleSession, const QString& AUrlConfig,
                                           const QString& AUrl, TReserveThreadsConfigClientsHttp* AReserve)
    : TTraitementConfigClientsHttp(AReveilThread), FReserve(AReserve), FUrl(AUrl) {
  if (FReserve) {
    FTravail = std::make_unique<TTravailAutoProxy>(AThreadConfig, AHandleSession, AUrlConfig, AUrl);
    FReserve->Soumettre(FTravail.get());
  } else {
    FThread = new TThreadAutoProxy(AThreadConfig, AHandleSession, AUrlConfig, AUrl);
    FThread->Start();
  }
}

TTraitementAutoProxy* TTraitementAutoProxy::CreateCompUrl(IReveilThread* AReveilThread,
                                                          TThreadConfigClientsHttp* AThreadConfig,
                                                          TMoteurAutoProxy* AHandleSession, const QString& AUrlConfig,
                                                          const QString& ANomServeur, uint16_t APortTcp, bool AHttps) {
  TypeUrlDecomposee u;
  u.Https = AHttps;
  u.Protocole = AHttps ? u"https"_qs : u"http"_qs;
  u.NomServeur = ANomServeur;
  u.PortTcp = APortTcp;
  const QString url = u.Composer();
  return new TTraitementAutoProxy(AReveilThread, AThreadConfig, AHandleSession, AUrlConfig, url);
}

TTraitementAutoProxy::~TTraitementAutoProxy() {
  if (FThread) FThread->Free();
  if (FTravail) FReserve->Retirer(FTravail.get());
}

bool TTraitementAutoProxy::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementAutoProxy>(static_cast<ITraitementAutoProxy*>(this), iid, objet) ||
         TTraitementConfigClientsHttp::GetInterface(iid, objet);
}

void TTraitementAutoProxy::Traiter(TypeConfigClientsHttp& AConfig) {
  if (GetAcheve() || !(FThread ? FThread->Finished() : FTravail->Finished())) return;
  const TypeEvaluationAutoProxy& evaluation =
      FThread ? static_cast<const TypeEvaluationAutoProxy&>(*FThread) : *FTravail;
  FSucces = evaluation.FSucces;
  if (!evaluation.FProxies.isEmpty()) {
    const QStringList proxies = evaluation.FProxies.split(u';');
    for (const QString& p : proxies) AConfig.AjouterProxyConnu(p);
    FProxy = proxies.first();
  }
  FTraces = evaluation.FTraces;
  SignalerAcheve();
}

// ---- TTraitementsAutoProxyUrlConfigClientsHttp

TTraitementsAutoProxyUrlConfigClientsHttp::TTraitementsAutoProxyUrlConfigClientsHttp(
    TThreadConfigClientsHttp* AThreadConfig, TMoteurAutoProxy* AHandleSession, const QString& AUrlConfig,
    TReserveThreadsConfigClientsHttp* AReserve)
    : FThreadConfig(AThreadConfig),
      FHandleSession(AHandleSession),
      FUrlConfig(AUrlConfig),
      FReserve(TReserveThreadsConfigClientsHttp::OuDefaut(AReserve)) {}

IPtr<ITraitementAutoProxy> TTraitementsAutoProxyUrlConfigClientsHttp::Trouver(const QString& AUrl) const {
  for (const IPtr<ITraitementAutoProxy>& t : FTraitements)
    if (MemeAdresse(t->GetUrl(), AUrl)) return t;
  return nullptr;
}

bool TTraitementsAutoProxyUrlConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& AConfig,
                                                                     const QStringList& ATabUrlTest) {
  for (const QString& url : ATabUrlTest) {
    if (Trouver(url)) continue;
    FTraitements.append(IPtr<ITraitementAutoProxy>(
        new TTraitementAutoProxy(nullptr, FThreadConfig, FHandleSession, FUrlConfig, url, FReserve)));
  }
  bool toutAcheve = true;
  for (const IPtr<ITraitementAutoProxy>& t : FTraitements) {
    if (!t->GetAcheve()) t->Traiter(AConfig);
    toutAcheve = toutAcheve && t->GetAcheve();
  }
  return toutAcheve;
}

QStringList TTraitementsAutoProxyUrlConfigClientsHttp::GetProxiesTrouves(const QStringList& ATabUrlTest) const {
  QStringList proxies;
  for (const QString& url : ATabUrlTest) {
    const IPtr<ITraitementAutoProxy> t = Trouver(url);
    if (!t || !t->GetAcheve() || !t->GetSucces()) return {};
    proxies.append(t->GetProxy());
  }
  return proxies;
}

// ---- TTraitementsAutoProxyTabUrlConfigClientsHttp

TTraitementsAutoProxyTabUrlConfigClientsHttp::TTraitementsAutoProxyTabUrlConfigClientsHttp(
    TThreadConfigClientsHttp* AThreadConfig, TMoteurAutoProxy* AHandleSession,
    TReserveThreadsConfigClientsHttp* AReserve)
    : FThreadConfig(AThreadConfig), FHandleSession(AHandleSession), FReserve(AReserve) {}

TTraitementsAutoProxyUrlConfigClientsHttp* TTraitementsAutoProxyTabUrlConfigClientsHttp::Trouver(
    const QString& AUrlConfig) const {
  for (const auto& g : FTraitements)
    if (MemeAdresse(g->UrlConfig(), AUrlConfig)) return g.get();
  return nullptr;
}

bool TTraitementsAutoProxyTabUrlConfigClientsHttp::EffectuerTraitements(const QStringList& ATabUrlConfig,
                                                                        const QStringList& ATabUrlTest,
                                                                        TypeConfigClientsHttp& AConfig) {
  for (const QString& urlConfig : ATabUrlConfig)
    if (!Trouver(urlConfig))
      FTraitements.push_back(std::make_unique<TTraitementsAutoProxyUrlConfigClientsHttp>(FThreadConfig, FHandleSession,
                                                                                         urlConfig, FReserve));
  bool tousFaits = true;
  for (const auto& g : FTraitements) {
    const bool fait = g->EffectuerTraitements(AConfig, ATabUrlTest);
    tousFaits = tousFaits && fait;
  }
  return tousFaits;
}

QStringList TTraitementsAutoProxyTabUrlConfigClientsHttp::GetProxiesTrouves(const QString& AUrlConfig,
                                                                            const QStringList& ATabUrlTest) const {
  const TTraitementsAutoProxyUrlConfigClientsHttp* g = Trouver(AUrlConfig);
  return g ? g->GetProxiesTrouves(ATabUrlTest) : QStringList();
}

}  // namespace orvane
