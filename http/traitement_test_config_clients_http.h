// The tests of HTTP configurations: one GET per test address through a
// configuration (not the current one), each answer classified
// (contrats/clients_http.h: success, warning, credentials needed, failure)
// with its complement, and the proxies that asked for credentials listed
// with the scheme retained. An element test (one address, one
// configuration) runs on the bounded pool of threads with a session whose
// proxy and credentials follow the configuration under test; the groups
// run the element tests of a configuration over the test addresses, and of
// several configurations that differ only by their proxy; the
// whole-configuration test is the treatment the session pool gives the
// watcher.
//
//   IPtr<ITraitementTestConfigClientsHttp> t(new TTraitementTestConfigClientsHttp(attente, watcher, copie));
//   AttendreTraitementConfigClientsHttp(attente, watcher, t.get());
//   for (const auto& r : t->GetTabResultats()) show(r.UrlTest, r.Etat, r.InfoCompl);
//
// Every failure of a test is its result, never an exception. The groups
// are plain objects stepped by the treatment that owns them, on the
// watcher thread.
#pragma once

#include "contrats/clients_http.h"
#include "foundation/network/proxies_http.h"
#include "foundation/network/requete_http.h"
#include "http/moteur_auto_proxy.h"
#include "http/reserve_threads_config_clients_http.h"
#include "http/traitement_config_clients_http.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SCodeHttpTestConfig, "Code HTTP %0:s (%1:s)");

// The extra headers of a test request.
inline constexpr char16_t kEntetesTestConfigClientsHttp[] = u"Accept: text/html\r\nAccept-Language: fr-FR";
// The longest test page read (only its status counts).
inline constexpr qsizetype kTailleMaxPageTestConfigClientsHttp = qsizetype{16} << 20;

class ITraitementTestElemConfigClientsHttp : public virtual ITraitementConfigClientsHttp {
 public:
  OV_INTERFACE(ITraitementTestElemConfigClientsHttp, ITraitementConfigClientsHttp,
               "{D79F657F-241E-475B-AA80-107CABDDD4B0}")
  virtual QString GetUrlTest() = 0;
  // A copy, read once achieved.
  virtual TypeResultatTestConfigClientsHttp GetResultat() = 0;
  // The proxies that asked for credentials not stored, with the scheme retained.
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

// The work of an element test, on the pool: its fields are read by the
// step once it has finished.
class TThreadTestElemConfigClientsHttp : public TTravailConfigClientsHttp {
 public:
  // config is copied without credentials; handleSession evaluates the
  // auto-proxy scripts and outlives the work.
  TThreadTestElemConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession,
                                   const TypeConfigClientsHttp& config, const QString& urlTest);

  const TypeConfigClientsHttp FConfig;
  const QString FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;

 protected:
  void Execute() override;

 private:
  friend class TSessionClientsHttpTest;
  TMoteurAutoProxy* const FHandleSession;
};

// The session of an element test: the proxy of the configuration under
// test (through an auto-proxy evaluation when it says so, its traces kept),
// the credentials stored in the master configuration.
class TSessionClientsHttpTest : public TSessionClientsHttp {
 public:
  TSessionClientsHttpTest(const TypeInfoCreationSessionClientsHttp& infoCreation,
                          TThreadTestElemConfigClientsHttp* threadTest);

  // Always true: the proxy chosen (empty: direct) is given to the request
  // explicitly, so that a host the configuration excepts goes direct.
  bool TryGetProxyPourServeur(const QString& nomServeur, uint16_t portTcp, bool https, IAttente* attente,
                              QString& proxy) override;
  // The master's stored credentials; none (or only those already given)
  // for a retained scheme makes the test a credentials request.
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemasSupportes, uint32_t premierSchema,
                           TypeInfoAuthHttp& info) override;

 private:
  TThreadTestElemConfigClientsHttp* FThreadTest;  // not owned
  // The credentials given last, so that a refusal of them is not answered twice.
  QString FProxyAuthDonnee;
  TypeInfoAuthHttp FInfoAuthDonnee;
};

class TTraitementTestElemConfigClientsHttp : public TTraitementConfigClientsHttp,
                                             public ITraitementTestElemConfigClientsHttp {
 public:
  // Submits the test of urlTest through config to the pool (null: the
  // program's); handleSession null: the program's auto-proxy engine.
  TTraitementTestElemConfigClientsHttp(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig,
                                       const TypeConfigClientsHttp& config, const QString& urlTest,
                                       TMoteurAutoProxy* handleSession = nullptr,
                                       TReserveThreadsConfigClientsHttp* reserve = nullptr);

  // Once the work has finished: its result and requests taken, achieved.
  void Traiter(TypeConfigClientsHttp& config) override;
  QString GetUrlTest() override { return FUrlTest; }
  TypeResultatTestConfigClientsHttp GetResultat() override { return FResultat.Dupliquer(); }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override {
    return DupliquerTabDemandesAuthProxy(FTabDemandesAuthProxy);
  }

 protected:
  // Withdraws the work from the pool (waiting for it when it runs).
  ~TTraitementTestElemConfigClientsHttp() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::unique_ptr<TThreadTestElemConfigClientsHttp> FThread;
  TReserveThreadsConfigClientsHttp* FReserve;
  const QString FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

// The element tests of one configuration, one per test address.
class TTraitementsTestsElemConfigClientsHttp {
 public:
  TTraitementsTestsElemConfigClientsHttp(TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& config,
                                         TMoteurAutoProxy* handleSession = nullptr,
                                         TReserveThreadsConfigClientsHttp* reserve = nullptr);
  virtual ~TTraitementsTestsElemConfigClientsHttp();

  // Starts the tests of the addresses not yet tested (compared without
  // case), steps the pending ones; true once all are achieved.
  bool EffectuerTraitements(TypeConfigClientsHttp& config, const QStringList& tabUrlTest);
  // In the order the tests were made.
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() const;
  // Merged without repeating a proxy.
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;

 protected:
  TThreadConfigClientsHttp* const FThreadConfig;
  TypeConfigClientsHttp FConfig;

 private:
  TMoteurAutoProxy* const FHandleSession;
  TReserveThreadsConfigClientsHttp* const FReserve;
  QList<IPtr<ITraitementTestElemConfigClientsHttp>> FTraitements;
};

// The element tests of configInit with both own proxies set to one proxy
// (empty: the direct connection), its own exceptions kept.
class TTraitementsTestProxyClientsHttp : public TTraitementsTestsElemConfigClientsHttp {
 public:
  TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& configInit,
                                   const QString& proxy, TReserveThreadsConfigClientsHttp* reserve = nullptr);
  const QString& Proxy() const { return FProxy; }

 private:
  const QString FProxy;
};

// The element tests of several proxies, one group per proxy.
class TTraitementsTestTabProxiesClientsHttp {
 public:
  TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp* threadConfig, const TypeConfigClientsHttp& configInit,
                                        TReserveThreadsConfigClientsHttp* reserve = nullptr);

  // Makes the groups missing (proxies compared without case), steps them
  // all; true once every group is done.
  bool EffectuerTraitements(const QStringList& tabProxies, const QStringList& tabUrlTest,
                            TypeConfigClientsHttp& config);
  // The results of the proxy's group; empty without one.
  TypeTabResultatsTestsConfigClientsHttp GetTabResultatsDeProxy(const QString& proxy) const;
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;

 private:
  const TTraitementsTestProxyClientsHttp* Trouver(const QString& proxy) const;

  TThreadConfigClientsHttp* const FThreadConfig;
  const TypeConfigClientsHttp FConfigInit;
  TReserveThreadsConfigClientsHttp* const FReserve;
  std::vector<std::unique_ptr<TTraitementsTestProxyClientsHttp>> FTraitements;
};

class ITraitementTestConfigClientsHttp : public virtual ITraitementConfigClientsHttp {
 public:
  OV_INTERFACE(ITraitementTestConfigClientsHttp, ITraitementConfigClientsHttp, "{B42CD48D-21FA-4F96-AA55-62FD434467F8}")
  // Copies, read once achieved.
  virtual TypeTabResultatsTestsConfigClientsHttp GetTabResultats() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

// The test of a whole configuration over the master's test addresses
// (taken again at each step).
class TTraitementTestConfigClientsHttp : public TTraitementConfigClientsHttp, public ITraitementTestConfigClientsHttp {
 public:
  TTraitementTestConfigClientsHttp(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig,
                                   const TypeConfigClientsHttp& config, TMoteurAutoProxy* handleSession = nullptr,
                                   TReserveThreadsConfigClientsHttp* reserve = nullptr);

  void Traiter(TypeConfigClientsHttp& config) override;
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() override { return DupliquerTabResultats(FTabResultats); }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override {
    return DupliquerTabDemandesAuthProxy(FTabDemandesAuthProxy);
  }

 protected:
  ~TTraitementTestConfigClientsHttp() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TTraitementsTestsElemConfigClientsHttp FTraitements;
  TypeTabResultatsTestsConfigClientsHttp FTabResultats;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

}  // namespace orvane
