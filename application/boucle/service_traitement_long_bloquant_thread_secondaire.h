// Long blocking work (an HTTP request, the sending of an error report) run
// on a worker thread while the main loop keeps serving. The service owns one
// worker thread at a time: the descendant creates it, fills it with the
// work's inputs, starts it and registers the service; at the first idle pass
// after the thread has ended, the service takes itself out of the main-loop
// services and hands the finished thread to TraiterFinThread, on the main
// thread.
//
//   class TEnvoiRapport : public TServiceTraitementLongBloquantThreadSecondaire {
//     void Envoyer() {
//       SetThreadSecondaire(new TThreadEnvoi(rapport));   // started here
//       AjouterAuxServicesApplication();
//     }
//     void TraiterFinThread() override { ... static_cast<TThreadEnvoi*>(ThreadSecondaire())->Reponse ... }
//   };
//
// The worker thread only fills its own fields; the service reads them once
// the thread has ended. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/thread.h"

namespace orvane {

class TServiceTraitementLongBloquantThreadSecondaire : public TObjetInterfacable, public IServiceOrvane {
 public:
  // Frees itself at its last release.
  TServiceTraitementLongBloquantThreadSecondaire();
  // Frees the thread still held (which waits for its end).
  ~TServiceTraitementLongBloquantThreadSecondaire() override;

  // Registers the service under dsiIdle, psiIndifferent, activated.
  void AjouterAuxServicesApplication();

  // True while a worker thread is held.
  bool GetActif() override;
  // false: waits for the thread still held to end and frees it, without
  // TraiterFinThread. true: nothing.
  void SetActif(bool actif) override;
  // Once the thread held has ended: takes the service out of the main-loop
  // services, waits for the thread, calls TraiterFinThread, frees the thread
  // (also when TraiterFinThread raises), then calls ApresTraitement. Always
  // true: a running thread does not keep the loop awake.
  bool Traiter() override;
  bool Entrer() override { return FCompteurEntrees.Entrer(); }
  void Sortir() override { FCompteurEntrees.Sortir(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  // Called on the main thread once the thread has ended, while it still exists.
  virtual void TraiterFinThread() = 0;
  // Called after the thread has been freed; nothing here.
  virtual void ApresTraitement() {}

  // The thread held, nullptr when none.
  TThread* ThreadSecondaire() const { return FThread; }
  // Takes the thread over (started or to be started by the caller). A
  // thread still held is freed first, which waits for its end.
  void SetThreadSecondaire(TThread* thread);

 private:
  void LibererThread();

  TThread* FThread = nullptr;
  TCompteurEntrees FCompteurEntrees;
};

}  // namespace orvane
