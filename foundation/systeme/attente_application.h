// The application's wait: how the main thread waits for a condition while
// its event loop keeps running (posted calls, timers, the calls that worker
// threads hand to the main thread). The graphical application registers its
// own under IAttente, which also disables its windows for modal waits; the
// one here serves programs without windows.
//
//   IPtr<IAttente> attente = Creer<TAttenteApplicationSansFenetre>();
//   attente->Attendre(condition, 1000);   // the loop wakes at least every second
//
// While it waits, the main loop's idle pass runs each time the loop would
// block (TCrochetBouclePrincipale), so that main-loop services keep running
// in nested waits, and also before each wait for events, the condition
// being asked after it. A wait ends once its condition is reached; once the
// application frame says that the application stops
// (SignalerArretApplication, or the program-wide terminated flag below) the
// condition is asked with arretDemande true, so it ends at the next test.
// Attendre belongs to the main thread and needs the application object;
// Reveiller and the stop may come from any thread.
//
// The application's terminated flag is program-wide: false while the
// application runs, true for good once the application object was asked to
// end (Terminer) or the top-level loop returned (ExecuterBouclePrincipale).
//
//   if (ApplicationTerminee()) return etdAbandon;
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"

#include <atomic>
#include <cstdint>
#include <memory>

class QTimer;

namespace orvane {

// The terminated flag; any thread may read it.
bool ApplicationTerminee();
// Sets the terminated flag, for good, and wakes the main thread.
void SignalerApplicationTerminee();
// Clears the terminated flag: for test programs, which run several
// application objects one after the other in one process.
void RearmerApplicationTerminee();

class TAttenteApplicationSansFenetre : public TObjetInterfacable, public IAttente {
 public:
  // Frees itself at its last release. Created on the main thread.
  TAttenteApplicationSansFenetre();
  ~TAttenteApplicationSansFenetre() override;

  // Posts an empty call to the main thread, which ends its wait for events.
  void Reveiller(TThread* thread) override;
  // Handles the main thread's events one batch at a time until the condition
  // is reached, asking it with ArretApplicationDemande(). A positive interval
  // makes the loop wake at least that often: nested waits keep the shortest
  // interval asked for, and each puts back what it found. Raises when called
  // off the main thread.
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override;
  bool AttenteEnCours() override { return FCompteurAttentesEnCours > 0; }
  // No windows: nullptr, and nothing to enable again.
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  // Marks the application as stopping for this wait, for good, and wakes
  // the main thread.
  void SignalerArretApplication();
  // True once SignalerArretApplication was called or the application is
  // terminated (ApplicationTerminee).
  bool ArretApplicationDemande() const {
    return FArretApplication.load(std::memory_order_acquire) || ApplicationTerminee();
  }

  // The interval of the wake-up timer; 0 when it does not run for a wait.
  int64_t IntervalleReveil() const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void ArreterTimer();

  std::atomic<bool> FArretApplication{false};
  int32_t FCompteurAttentesEnCours = 0;
  std::unique_ptr<QTimer> FTimer;
  // The timer still runs after the waits that armed it: it stops at its next
  // timeout unless a wait takes it back.
  bool FTimerGare = false;
};

}  // namespace orvane
