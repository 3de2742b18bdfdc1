// TAttenteBloquante: the wait of worker threads and of code without windows.
// It blocks its thread on an event between two tests of the condition, and
// never handles window messages. Created to run the main-loop services, it
// gives them the idle time of the wait and blocks only once they are all done.
//
//   IPtr<IAttente> attente(new TAttenteBloquante(false));
//   IPtr<IReveilThread> reveil = attente;          // handed to the producer
//   attente->Attendre(condition, 0);               // until Reveiller and reached
//
// Reveiller may be called from any thread; the waits themselves belong to one
// thread at a time (waits nest). The reference count is atomic, so that the
// threads that hold it as their wake-up object may share it.
#pragma once

#include "foundation/systeme/attente.h"
#include "platform/systeme/handle_systeme.h"

#include <atomic>
#include <cstdint>

namespace orvane {

class TAttenteBloquante : public IAttente {
 public:
  // Frees itself at its last release. executerServicesOrvane: run the idle
  // main-loop services while waiting (main thread only). Raises
  // "Échec de la création d'un événement de synchronisation ..." when its
  // event cannot be created.
  explicit TAttenteBloquante(bool executerServicesOrvane);

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override;
  int32_t _Release() override;

  // Ends one blocked pass of one waiter.
  void Reveiller(TThread* thread) override;
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override;
  bool AttenteEnCours() override { return FCompteurAttentesEnCours > 0; }
  // Nothing to disable: nullptr.
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  // The event a waiting thread may watch among others of its own before it
  // waits (signalled by Reveiller, left for Attendre to take); -1 when the
  // wait runs the main-loop services.
  int EvenementSondable() const { return FExecuterServicesOrvane ? -1 : FEvenement.Get(); }

 protected:
  virtual ~TAttenteBloquante();

 private:
  std::atomic<int32_t> FCompteurReferences{0};
  bool FExecuterServicesOrvane;
  int32_t FCompteurAttentesEnCours = 0;      // touched by the waiting thread only
  plateforme::TypeHandleSysteme FEvenement;  // auto-reset
};

}  // namespace orvane
