// The search for a better HTTP configuration: every known proxy and the
// direct connection tested against every test address, every known
// auto-configuration script and the automatic discovery evaluated for
// every test address, then the configurations under which the test
// addresses are reached proposed: the system configuration when it is
// fine, own proxies (one, or a pair: one per protocol) with the exceptions
// of the hosts reached directly, and the scripts that give working proxies.
//
//   IPtr<ITraitementRechercheAutresConfigClientsHttp> t(new TTraitementRechercheAutresConfigClientsHttp(
//       attente, watcher, &moteur, copie.Dupliquer()));
//   AttendreTraitementConfigClientsHttp(attente, watcher, t.get());
//   for (const auto& p : t->GetTabPropositions()) offer(p);
//
// The tests and evaluations run on the bounded pool of threads; the search
// sees the master configuration at each step, so that proxies and scripts
// found meanwhile (by its own evaluations too) are tested before it is
// achieved. The decision runs in the last step, on the watcher thread.
#pragma once

#include "contrats/clients_http.h"
#include "http/traitement_auto_proxy.h"
#include "http/traitement_test_config_clients_http.h"

namespace orvane {

class ITraitementRechercheAutresConfigClientsHttp : public virtual ITraitementConfigClientsHttp {
 public:
  OV_INTERFACE(ITraitementRechercheAutresConfigClientsHttp, ITraitementConfigClientsHttp,
               "{22E482AD-9E6F-4654-9463-D23B2F0FAE76}")
  // Copies, read once achieved: the proposals in order (the system
  // configuration, the own-proxy pairs, the scripts, the automatic
  // discovery), and the credentials the proxies asked for.
  virtual TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

class TTraitementRechercheAutresConfigClientsHttp : public TTraitementConfigClientsHttp,
                                                    public ITraitementRechercheAutresConfigClientsHttp {
 public:
  // handleSession evaluates the scripts; configInit is the configuration
  // each proxy's tests start from; reserve null: the program's pool.
  TTraitementRechercheAutresConfigClientsHttp(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig,
                                              TMoteurAutoProxy* handleSession, const TypeConfigClientsHttp& configInit,
                                              TReserveThreadsConfigClientsHttp* reserve = nullptr);

  // Steps the evaluations and the tests (starting those of new scripts,
  // proxies and addresses); once all are done, decides and is achieved.
  void Traiter(TypeConfigClientsHttp& config) override;
  TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() override;
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override {
    return DupliquerTabDemandesAuthProxy(FTabDemandesAuthProxy);
  }

 protected:
  ~TTraitementRechercheAutresConfigClientsHttp() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Decider(const TypeConfigClientsHttp& config, const QStringList& tabProxies, const QStringList& tabUrlConfig,
               const QStringList& tabUrlTest);

  TTraitementsAutoProxyTabUrlConfigClientsHttp FTraitementsAutoProxy;
  TTraitementsTestTabProxiesClientsHttp FTraitementsTest;
  TypeTabPropositionsModifConfigClientsHttp FTabPropositions;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

}  // namespace orvane
