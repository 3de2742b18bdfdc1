/*
 * Finds the proxy for an address on a worker, either a dedicated thread or a job on the pool, and
 * hands the outcome to the master configuration. The worker fills a TypeEvaluationAutoProxy, which
 * Traiter copies into the treatment once the worker has finished, so the two sides share it
 * without a lock. Groups keyed by script address hold one treatment per test address. They are
 * stepped repeatedly until EffectuerTraitements returns true, after which GetProxiesTrouves has
 * its final answer.
 */
#include "http/traitement_auto_proxy.h"

#include "foundation/base/format.h"
#include "foundation/network/exception_winhttp.h"
#include "foundation/network/url_decomposee.h"
#include "http/thread_config_clients_http.h"

namespace orvane {

namespace {

// Serves as the key comparison for test addresses and script addresses alike: spellings that
// differ only in case share one entry, and the first one met is the one evaluated.
bool MemeAdresse(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- TypeEvaluationAutoProxy

void TypeEvaluationAutoProxy::Tracer(const QString& ligne) { FTraces += ligne + u"\r\n"_qs; }

// Runs on the worker. A refusal by the engine and a thrown Exception both become trace lines, with
// FSucces left false. An empty urlConfig changes only the first trace line here and is passed on
// as it is.
void TypeEvaluationAutoProxy::Evaluer(TMoteurAutoProxy* handleSession, const QString& urlConfig, const QString& url) {
  try {
    if (!urlConfig.isEmpty())
      Tracer(Format(SAppelAutoProxyAdresse.Charger(), {urlConfig}));
    else
      Tracer(SAppelAutoProxyAutomatique.Charger());
    Tracer(Format(SAdresseEvaluee.Charger(), {url}));
    QString proxies;
    uint32_t code = 0;
    QString detail;
    if (handleSession->GetProxyPourUrl(url, urlConfig, proxies, code, detail)) {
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

TThreadAutoProxy::TThreadAutoProxy(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession,
                                   const QString& urlConfig, const QString& url)
    : TThreadTraitementConfigClientsHttp(threadConfig),
      FHandleSession(handleSession),
      FUrl(url),
      FUrlConfig(urlConfig) {}

// Waits here rather than in a base destructor: Execute reads FUrl and FUrlConfig, which are
// destroyed as soon as this body ends.
TThreadAutoProxy::~TThreadAutoProxy() { ArreterEtAttendre(); }

void TThreadAutoProxy::Execute() { Evaluer(FHandleSession, FUrlConfig, FUrl); }

// ---- TTravailAutoProxy

TTravailAutoProxy::TTravailAutoProxy(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession,
                                     const QString& urlConfig, const QString& url)
    : TTravailConfigClientsHttp(threadConfig), FHandleSession(handleSession), FUrl(url), FUrlConfig(urlConfig) {}

void TTravailAutoProxy::Execute() { Evaluer(FHandleSession, FUrlConfig, FUrl); }

// ---- TTraitementAutoProxy

TTraitementAutoProxy::TTraitementAutoProxy(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig,
                                           TMoteurAutoProxy* handleSession, const QString& urlConfig,
                                           const QString& url, TReserveThreadsConfigClientsHttp* reserve)
    : TTraitementConfigClientsHttp(reveilThread), FReserve(reserve), FUrl(url) {
  if (FReserve) {
    FTravail = std::make_unique<TTravailAutoProxy>(threadConfig, handleSession, urlConfig, url);
    FReserve->Soumettre(FTravail.get());
  } else {
    FThread = new TThreadAutoProxy(threadConfig, handleSession, urlConfig, url);
    // Started only once fully built, since Execute is virtual and reads members that the
    // constructor sets.
    FThread->Start();
  }
}

TTraitementAutoProxy* TTraitementAutoProxy::CreateCompUrl(IReveilThread* reveilThread,
                                                          TThreadConfigClientsHttp* threadConfig,
                                                          TMoteurAutoProxy* handleSession, const QString& urlConfig,
                                                          const QString& nomServeur, uint16_t portTcp, bool https) {
  TypeUrlDecomposee u;
  u.Https = https;
  u.Protocole = https ? u"https"_qs : u"http"_qs;
  u.NomServeur = nomServeur;
  u.PortTcp = portTcp;
  const QString url = u.Composer();
  return new TTraitementAutoProxy(reveilThread, threadConfig, handleSession, urlConfig, url);
}

TTraitementAutoProxy::~TTraitementAutoProxy() {
  if (FThread) FThread->Free();
  // The pool was given a plain pointer, so the work is withdrawn before FTravail destroys it, just
  // after this body.
  if (FTravail) FReserve->Retirer(FTravail.get());
}

bool TTraitementAutoProxy::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementAutoProxy>(static_cast<ITraitementAutoProxy*>(this), iid, objet) ||
         TTraitementConfigClientsHttp::GetInterface(iid, objet);
}

void TTraitementAutoProxy::Traiter(TypeConfigClientsHttp& config) {
  // Results are taken once, and only from a finished worker; otherwise a later step tries again.
  // The constructor sets either FThread or FTravail, so one test is enough.
  if (GetAcheve() || !(FThread ? FThread->Finished() : FTravail->Finished())) return;
  const TypeEvaluationAutoProxy& evaluation =
      FThread ? static_cast<const TypeEvaluationAutoProxy&>(*FThread) : *FTravail;
  FSucces = evaluation.FSucces;
  if (!evaluation.FProxies.isEmpty()) {
    // From "a:8080;b:3128" both entries become known proxies and FProxy is "a:8080". With no
    // proxies FProxy stays empty, for a direct connection as for a failure, so GetSucces must be
    // read to tell them apart.
    const QStringList proxies = evaluation.FProxies.split(u';');
    for (const QString& p : proxies) config.AjouterProxyConnu(p);
    FProxy = proxies.first();
  }
  FTraces = evaluation.FTraces;
  // Comes last, because other threads may read the fields above as soon as GetAcheve turns true.
  SignalerAcheve();
}

// ---- TTraitementsAutoProxyUrlConfigClientsHttp

TTraitementsAutoProxyUrlConfigClientsHttp::TTraitementsAutoProxyUrlConfigClientsHttp(
    TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession, const QString& urlConfig,
    TReserveThreadsConfigClientsHttp* reserve)
    : FThreadConfig(threadConfig),
      FHandleSession(handleSession),
      FUrlConfig(urlConfig),
      FReserve(TReserveThreadsConfigClientsHttp::OuDefaut(reserve)) {}

IPtr<ITraitementAutoProxy> TTraitementsAutoProxyUrlConfigClientsHttp::Trouver(const QString& url) const {
  for (const IPtr<ITraitementAutoProxy>& t : FTraitements)
    if (MemeAdresse(t->GetUrl(), url)) return t;
  return nullptr;
}

// An address repeated in tabUrlTest is found the second time, having just been appended.
// Treatments are not removed, so those of earlier calls still count towards the return value.
bool TTraitementsAutoProxyUrlConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& config,
                                                                     const QStringList& tabUrlTest) {
  for (const QString& url : tabUrlTest) {
    if (Trouver(url)) continue;
    // No wake-up object is given: the loop below steps these treatments, and nobody waits on a
    // single one.
    FTraitements.append(IPtr<ITraitementAutoProxy>(
        new TTraitementAutoProxy(nullptr, FThreadConfig, FHandleSession, FUrlConfig, url, FReserve)));
  }
  bool toutAcheve = true;
  for (const IPtr<ITraitementAutoProxy>& t : FTraitements) {
    if (!t->GetAcheve()) t->Traiter(config);
    // Asked again after the step, which may just have achieved it. A pending treatment does not
    // stop the loop, so finished ones are still collected.
    toutAcheve = toutAcheve && t->GetAcheve();
  }
  return toutAcheve;
}

// Entry i answers tabUrlTest[i]. Two direct addresses give a list of two empty strings, which
// differs from the empty list returned when an address is missing, pending or failed.
QStringList TTraitementsAutoProxyUrlConfigClientsHttp::GetProxiesTrouves(const QStringList& tabUrlTest) const {
  QStringList proxies;
  for (const QString& url : tabUrlTest) {
    const IPtr<ITraitementAutoProxy> t = Trouver(url);
    if (!t || !t->GetAcheve() || !t->GetSucces()) return {};
    proxies.append(t->GetProxy());
  }
  return proxies;
}

// ---- TTraitementsAutoProxyTabUrlConfigClientsHttp

TTraitementsAutoProxyTabUrlConfigClientsHttp::TTraitementsAutoProxyTabUrlConfigClientsHttp(
    TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession, TReserveThreadsConfigClientsHttp* reserve)
    : FThreadConfig(threadConfig), FHandleSession(handleSession), FReserve(reserve) {}

TTraitementsAutoProxyUrlConfigClientsHttp* TTraitementsAutoProxyTabUrlConfigClientsHttp::Trouver(
    const QString& urlConfig) const {
  for (const auto& g : FTraitements)
    if (MemeAdresse(g->UrlConfig(), urlConfig)) return g.get();
  return nullptr;
}

bool TTraitementsAutoProxyTabUrlConfigClientsHttp::EffectuerTraitements(const QStringList& tabUrlConfig,
                                                                        const QStringList& tabUrlTest,
                                                                        TypeConfigClientsHttp& config) {
  for (const QString& urlConfig : tabUrlConfig)
    if (!Trouver(urlConfig))
      FTraitements.push_back(std::make_unique<TTraitementsAutoProxyUrlConfigClientsHttp>(FThreadConfig, FHandleSession,
                                                                                         urlConfig, FReserve));
  bool tousFaits = true;
  for (const auto& g : FTraitements) {
    // Kept in a variable so that && cannot skip the call: with a first group still pending, the
    // second must start its evaluations all the same.
    const bool fait = g->EffectuerTraitements(config, tabUrlTest);
    tousFaits = tousFaits && fait;
  }
  return tousFaits;
}

QStringList TTraitementsAutoProxyTabUrlConfigClientsHttp::GetProxiesTrouves(const QString& urlConfig,
                                                                            const QStringList& tabUrlTest) const {
  const TTraitementsAutoProxyUrlConfigClientsHttp* g = Trouver(urlConfig);
  return g ? g->GetProxiesTrouves(tabUrlTest) : QStringList();
}

}  // namespace orvane
