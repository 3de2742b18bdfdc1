// Waiting for a condition while the waiting thread keeps doing what it must
// do meanwhile. A condition (IConditionFinDAttente) says when a wait is over;
// a wait (IAttente) asks it again at each wake-up and at least once per
// interval. The graphical application registers a wait that keeps its event
// loop running; worker threads use the blocking wait (TAttenteBloquante).
// Whoever changes what a condition looks at wakes the waiter with Reveiller.
//
//   AttendreDelai(attente, 2000);                       // a pause of 2 s
//   attente->Attendre(condition, 0);                    // until woken and reached
//   if (stopping) throw ExceptionArretApplication();
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/values/instants.h"
#include "foundation/systeme/source_compteur.h"

#include <cstdint>

namespace orvane {

class TThread;

// Wakes whoever waits on the object. Reveiller may be called from any thread.
class IReveilThread : public virtual IInterface {
 public:
  OV_INTERFACE(IReveilThread, IInterface, "{7A54F219-AD74-47D7-8DFD-568CED38C47A}")
  // thread: the calling thread (nullptr when unknown); implementations may ignore it.
  virtual void Reveiller(TThread* thread) = 0;
};

// The end of a wait. A condition remembers that it was reached and keeps
// answering true.
class IConditionFinDAttente : public virtual IInterface {
 public:
  OV_INTERFACE(IConditionFinDAttente, IInterface, "{3A396640-40FE-44EA-BF9E-1BBC07562A9B}")
  // True when the wait is over. Asked with arretDemande true when the
  // application is stopping: the condition must then answer true and may
  // abandon what it waited for. avantBlocage is true when the main loop
  // asks just before it would block (an answer true then keeps it from
  // blocking); waits ask with false.
  virtual bool EstAtteinte(bool arretDemande, bool avantBlocage) = 0;
};

// A way of waiting. One thread waits on an object at a time; waits nest.
class IAttente : public IReveilThread {
 public:
  OV_INTERFACE(IAttente, IReveilThread, "{6D833844-7B19-415A-8A8E-41181CDF1B18}")
  // Returns once the condition is reached; what the condition raises comes
  // out. intervalle: the longest time in milliseconds between two tests of
  // the condition when nothing wakes the waiter; 0 or less: tested again
  // only after a wake-up.
  virtual void Attendre(IConditionFinDAttente* condition, int64_t intervalle) = 0;
  // True while at least one Attendre runs on the object.
  virtual bool AttenteEnCours() = 0;
  // Disables the application's windows for a modal wait; the opaque list
  // returned goes to ReactiverFenetres, which enables them again.
  virtual void* DesactiverFenetres() = 0;
  virtual void ReactiverFenetres(void* liste) = 0;
};

// Reached once the tick count is past the deadline (creation + delay), or
// when the application stops.
class TConditionAttenteDelai : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  // Frees itself at its last release.
  explicit TConditionAttenteDelai(int64_t delaiMillisecondes, TSourceCompteur source = SourceCompteurSysteme());

  // True when arretDemande, when already reached, or when the tick count is
  // strictly past the deadline; the answer is kept.
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

  TypeInstantCompteur Echeance() const { return FEcheance; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TSourceCompteur FSource;
  TypeInstantCompteur FEcheance;
  bool FAtteinte = false;
};

// Waits through the wait for the delay (milliseconds), the delay being also
// the interval; 0 returns at once, a negative delay after one test.
void AttendreDelai(IAttente* attente, int64_t delaiMillisecondes, TSourceCompteur source = SourceCompteurSysteme());

// The text of a wait ended by the application's stop.
OV_TEXTE_RESSOURCE(SArretApplicationEnCours, "Arrêt de l'application en cours...");

// A new silent abort (EAbort) "Arrêt de l'application en cours...", raised by
// code whose wait ended because the application stops.
EAbort ExceptionArretApplication();

}  // namespace orvane
