// The auto-proxy evaluation as a configuration treatment: on a worker of
// its own, the automatic discovery (TMoteurAutoProxy) gives the proxy that
// an auto-configuration script sets for one address; the step adds every
// proxy found to the master's known proxies. Failures are results
// (GetSucces false, the reason in the traces), never exceptions. Two
// groups run one evaluation per (script, test address) for a search, on
// the bounded pool of threads; an evaluation that a request waits for has
// a thread of its own, so that it never waits for a slot of that pool.
//
//   IPtr<ITraitementAutoProxy> t(TTraitementAutoProxy::CreateCompUrl(attente, watcher, &moteur, pac,
//                                                                    u"www.exemple.fr"_qs, 443, true));
//   AttendreTraitementConfigClientsHttp(attente, watcher, t.get());
//   if (t->GetSucces()) use(t->GetProxy());              // "" : direct
//
// The engine (the "session") outlives the evaluations given it.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "http/moteur_auto_proxy.h"
#include "http/reserve_threads_config_clients_http.h"
#include "http/traitement_config_clients_http.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SAppelAutoProxyAdresse,
                   "Appel au service AutoProxy en utilisant l'adresse de configuration automatique %s");
OV_TEXTE_RESSOURCE(SAppelAutoProxyAutomatique, "Appel au service AutoProxy en mode automatique");
OV_TEXTE_RESSOURCE(SAdresseEvaluee, "Adresse évaluée : %s");
OV_TEXTE_RESSOURCE(SServeursProxyObtenus, "Serveurs proxy obtenus : %s");

class ITraitementAutoProxy : public virtual ITraitementConfigClientsHttp {
 public:
  OV_INTERFACE(ITraitementAutoProxy, ITraitementConfigClientsHttp, "{4F1C8A27-93D6-4B0E-A5F2-6C7D8E9B0A31}")
  // The evaluated address.
  virtual QString GetUrl() = 0;
  virtual bool GetSucces() = 0;
  // The first proxy found, "" for a direct connection.
  virtual QString GetProxy() = 0;
  // The evaluation's trace lines, each ended by CR LF.
  virtual QString GetTraces() = 0;
};

// What an evaluation found, filled by its worker and read by the step once
// the worker has finished.
struct TypeEvaluationAutoProxy {
  bool FSucces = false;
  // The proxies separated by ";".
  QString FProxies;
  QString FTraces;

  // Asks the engine for url through the script at urlConfig, tracing each step.
  void Evaluer(TMoteurAutoProxy* handleSession, const QString& urlConfig, const QString& url);

 private:
  void Tracer(const QString& ligne);
};

// The evaluation's worker on a thread of its own.
class TThreadAutoProxy : public TThreadTraitementConfigClientsHttp, public TypeEvaluationAutoProxy {
 public:
  TThreadAutoProxy(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession, const QString& urlConfig,
                   const QString& url);
  ~TThreadAutoProxy() override;

 protected:
  void Execute() override;

 private:
  TMoteurAutoProxy* FHandleSession;  // not owned
  const QString FUrl;
  const QString FUrlConfig;
};

// The evaluation's work on the pool.
class TTravailAutoProxy : public TTravailConfigClientsHttp, public TypeEvaluationAutoProxy {
 public:
  TTravailAutoProxy(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession, const QString& urlConfig,
                    const QString& url);

 protected:
  void Execute() override;

 private:
  TMoteurAutoProxy* FHandleSession;  // not owned
  const QString FUrl;
  const QString FUrlConfig;
};

class TTraitementAutoProxy : public TTraitementConfigClientsHttp, public ITraitementAutoProxy {
 public:
  // Starts the evaluation of url by the script at urlConfig (empty:
  // found by WPAD), on the pool reserve, or on a thread of its own
  // without one.
  TTraitementAutoProxy(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig,
                       TMoteurAutoProxy* handleSession, const QString& urlConfig, const QString& url,
                       TReserveThreadsConfigClientsHttp* reserve = nullptr);
  // The same for the address of the scheme, host and port (no path);
  // raises EExceptionWinhttp "WinHttpCreateUrl", nothing started, when it
  // cannot be composed.
  static TTraitementAutoProxy* CreateCompUrl(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig,
                                             TMoteurAutoProxy* handleSession, const QString& urlConfig,
                                             const QString& nomServeur, uint16_t portTcp, bool https);

  // Once the worker has finished: its results taken, its proxies known to
  // the master, achieved.
  void Traiter(TypeConfigClientsHttp& config) override;
  QString GetUrl() override { return FUrl; }
  bool GetSucces() override { return FSucces; }
  QString GetProxy() override { return FProxy; }
  QString GetTraces() override { return FTraces; }

 protected:
  // Waits for the worker and frees it.
  ~TTraitementAutoProxy() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // One of the two.
  TThreadAutoProxy* FThread = nullptr;
  std::unique_ptr<TTravailAutoProxy> FTravail;
  TReserveThreadsConfigClientsHttp* FReserve = nullptr;
  const QString FUrl;
  bool FSucces = false;
  QString FProxy;
  QString FTraces;
};

// The evaluations of one script for test addresses, stepped by the search
// that owns it (not given to the watcher), on the pool reserve (null: the
// program's).
class TTraitementsAutoProxyUrlConfigClientsHttp {
 public:
  TTraitementsAutoProxyUrlConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession,
                                            const QString& urlConfig,
                                            TReserveThreadsConfigClientsHttp* reserve = nullptr);
  // Starts the evaluations of the addresses not yet evaluated (compared
  // without case), steps the pending ones; true once all are achieved.
  bool EffectuerTraitements(TypeConfigClientsHttp& config, const QStringList& tabUrlTest);
  // The proxy found for each address, in order; empty as soon as one has no
  // evaluation or failed.
  QStringList GetProxiesTrouves(const QStringList& tabUrlTest) const;
  const QString& UrlConfig() const { return FUrlConfig; }

 private:
  IPtr<ITraitementAutoProxy> Trouver(const QString& url) const;

  TThreadConfigClientsHttp* FThreadConfig;
  TMoteurAutoProxy* FHandleSession;
  const QString FUrlConfig;
  TReserveThreadsConfigClientsHttp* FReserve;
  QList<IPtr<ITraitementAutoProxy>> FTraitements;
};

// The evaluations of several scripts, one group per script.
class TTraitementsAutoProxyTabUrlConfigClientsHttp {
 public:
  TTraitementsAutoProxyTabUrlConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession,
                                               TReserveThreadsConfigClientsHttp* reserve = nullptr);
  // Makes the groups missing (scripts compared without case), steps them
  // all; true once every group is done.
  bool EffectuerTraitements(const QStringList& tabUrlConfig, const QStringList& tabUrlTest,
                            TypeConfigClientsHttp& config);
  // From the script's group; empty without one.
  QStringList GetProxiesTrouves(const QString& urlConfig, const QStringList& tabUrlTest) const;

 private:
  TTraitementsAutoProxyUrlConfigClientsHttp* Trouver(const QString& urlConfig) const;

  TThreadConfigClientsHttp* FThreadConfig;
  TMoteurAutoProxy* FHandleSession;
  TReserveThreadsConfigClientsHttp* FReserve;
  std::vector<std::unique_ptr<TTraitementsAutoProxyUrlConfigClientsHttp>> FTraitements;
};

}  // namespace orvane
