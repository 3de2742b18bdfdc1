// The WPAD discovery as a configuration treatment: on a worker of its own,
// the automatic discovery (TMoteurAutoProxy) looks for the address of the
// auto-configuration script, by DHCP (kDetectionWpadDhcp) or by DNS
// (kDetectionWpadDns). The step puts what it found into the master
// configuration: as the script's address when none is set, otherwise among
// the known script addresses only; the kind of configuration never changes.
//
//   IPtr<ITraitementConfigClientsHttp> t(new TTraitementWpad(nullptr, watcher, &moteur, kDetectionWpadDns));
//   watcher->AjouterTraitement(t.get());                  // nobody waits
#pragma once

#include "http/moteur_auto_proxy.h"
#include "http/traitement_config_clients_http.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TThreadWpad : public TThreadTraitementConfigClientsHttp {
 public:
  TThreadWpad(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession, uint32_t cible);
  ~TThreadWpad() override;

  // The address found, "" when none.
  QString FUrl;

 protected:
  void Execute() override;

 private:
  TMoteurAutoProxy* FHandleSession;  // not owned
  const uint32_t FCible;
};

class TTraitementWpad : public TTraitementConfigClientsHttp {
 public:
  TTraitementWpad(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession,
                  uint32_t cible);
  void Traiter(TypeConfigClientsHttp& config) override;

 protected:
  ~TTraitementWpad() override;

 private:
  TThreadWpad* FThread;
};

}  // namespace orvane
