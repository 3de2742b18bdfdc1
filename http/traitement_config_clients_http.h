// Configuration treatments: work about the HTTP configuration that takes
// time (an auto-proxy evaluation, a WPAD discovery, a test request) and may
// change the master configuration with what it finds. The work runs on a
// worker thread of its own (TThreadTraitementConfigClientsHttp); the
// watcher (TThreadConfigClientsHttp) steps the treatment under its lock, and
// the step collects the worker's outputs, changes the master where needed
// and marks the treatment achieved, which wakes the party waiting for it.
//
//   IPtr<ITraitementAutoProxy> t = Creer...(attente, watcher, ...);  // starts its worker
//   watcher->AjouterTraitement(t.get());
//   AttendreTraitementConfigClientsHttp(attente, watcher, t.get());  // raises the watcher's end
//   use(t->GetProxy());
//
// A treatment's reference count is atomic: the caller, the watcher's list
// and a parent treatment hold it from their own threads. Traiter runs on
// the watcher thread only; GetAcheve may be read from any thread.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/thread.h"
#include "http/config_clients_http.h"

#include <atomic>
#include <cstdint>

namespace orvane {

class TThreadConfigClientsHttp;

class ITraitementConfigClientsHttp : public virtual IInterface {
 public:
  OV_INTERFACE(ITraitementConfigClientsHttp, IInterface, "{C6E2A0F1-5B7D-4E39-9A84-2D1F0B6C7E53}")
  // One step on the master configuration, on the watcher thread under its
  // lock (or in a parent treatment's step), until the treatment is achieved.
  virtual void Traiter(TypeConfigClientsHttp& config) = 0;
  // The treatment is achieved: its results may be read.
  virtual bool GetAcheve() = 0;
};

// The base of the treatments: achieved once, the waiter then woken. A
// kind of treatment adds an interface derived virtually from
// ITraitementConfigClientsHttp and answers it in GetInterface.
class TTraitementConfigClientsHttp : public virtual ITraitementConfigClientsHttp {
 public:
  // reveilThread: the waiting party's wake-up object (may be null: nobody
  // waits). Frees itself at its last release.
  explicit TTraitementConfigClientsHttp(IReveilThread* reveilThread);

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override;
  int32_t _Release() override;

  bool GetAcheve() override { return FAcheve.load(std::memory_order_acquire); }

 protected:
  virtual ~TTraitementConfigClientsHttp();
  // The interfaces of the treatment beyond ITraitementConfigClientsHttp;
  // overrides answer their own, then call this one.
  virtual bool GetInterface(const TGUID& iid, void** objet);
  // Marks the treatment achieved (once), then wakes the waiter.
  void SignalerAcheve();

 private:
  std::atomic<int32_t> FCompteurReferences{0};
  std::atomic<bool> FAcheve{false};
  IPtr<IReveilThread> FReveilThread;
};

// The base of the treatments' workers: created suspended; its end signals
// the watcher, so that a worker's end always leads to one more step of
// every pending treatment. Its Execute catches its own failures.
class TThreadTraitementConfigClientsHttp : public TThread {
 public:
  explicit TThreadTraitementConfigClientsHttp(TThreadConfigClientsHttp* threadConfig);

  // Signals the watcher (on the ending thread, once Finished is true).
  void ReveillerFinThread() override;

 protected:
  TThreadConfigClientsHttp* FThreadConfig;  // not owned; outlives the worker
};

// The end of a wait for a treatment: its achievement, or the end of the
// watcher, whose exception (or "Aucun message" for a plain end) is raised
// then instead of a wait without end.
class TConditionFinDAttenteTraitementConfigClientsHttp : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionFinDAttenteTraitementConfigClientsHttp(TThreadConfigClientsHttp* threadConfig,
                                                   ITraitementConfigClientsHttp* traitement);
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TThreadConfigClientsHttp* FThreadConfig;
  IPtr<ITraitementConfigClientsHttp> FTraitement;
};

// Adds the treatment to the watcher and waits for it through the wait,
// without time-out (the condition is asked again every second, for the
// watcher's end); raises the watcher's end as the condition does.
void AttendreTraitementConfigClientsHttp(IAttente* attente, TThreadConfigClientsHttp* threadConfig,
                                         ITraitementConfigClientsHttp* traitement);

}  // namespace orvane
