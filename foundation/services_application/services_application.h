// Main-loop services: work that must run on the main thread without a window
// of its own (collecting the results of worker threads, reconnecting,
// watching files, deferred jobs, refreshes). A service implements
// IServiceOrvane, usually through TServiceOrvaneNonReentrant, and is
// registered with TServicesApplication under a trigger and a priority; the
// main loop calls Invoquer when it has nothing else to do (dsiIdle) and just
// before it would block (dsiBouclePrincApp).
//
//   class TVidangeJournal : public TServiceOrvaneNonReentrant {
//     bool Traiter() override { return journal.Vider(); }   // true: nothing more to do
//   };
//   TServicesApplication::Ajouter(Creer<TVidangeJournal>(), dsiIdle, psiIndifferent, true);
//
// A service that answers false from Traiter keeps the loop from sleeping;
// one that answers true lets it sleep until the next event. Everything here
// belongs to the main thread: no lock is taken.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/objet_interfacable.h"

#include <cstdint>

namespace orvane {

// When the main loop calls a service.
enum TypeDeclenchementServiceOrvane : uint8_t {
  // From the loop's wait condition, just before the loop would block.
  dsiBouclePrincApp = 0,
  // From the loop's idle pass.
  dsiIdle = 1,
};

// The order of the services of one trigger: a lower value is called first.
enum TypePrioriteServiceOrvane : uint8_t { psiEnPremier = 0, psiIndifferent = 1, psiEnDernier = 2 };

// The contract of a main-loop service.
class IServiceOrvane : public virtual IInterface {
 public:
  OV_INTERFACE(IServiceOrvane, IInterface, "{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}")
  // An inactive service is neither entered nor called.
  virtual bool GetActif() = 0;
  virtual void SetActif(bool actif) = 0;
  // One pass of the service's work: false when it has more to do at once
  // (the loop must not block), true when nothing is pending.
  virtual bool Traiter() = 0;
  // Enters the service; false when it already runs on the current call stack.
  virtual bool Entrer() = 0;
  // Leaves it.
  virtual void Sortir() = 0;
};

// The re-entry guard of main-loop services: a 32-bit counter that Entrer
// takes from 0 to 1 (false when it is not 0) and Sortir decrements.
struct TCompteurEntrees {
  bool Entrer() {
    if (Valeur != 0) return false;
    Valeur = 1;
    return true;
  }
  void Sortir() { --Valeur; }

  int32_t Valeur = 0;
};

// The usual base of main-loop services: an active flag (inactive at
// creation: registering with activation, or SetActif, switches it on) and
// an entry counter that refuses a nested call, so that a Traiter that runs
// the event loop is not called again before it has returned. Subclasses
// give Traiter.
class TServiceOrvaneNonReentrant : public TObjetInterfacable, public IServiceOrvane {
 public:
  explicit TServiceOrvaneNonReentrant(bool libererAuDernierRelachement = true);

  bool GetActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  bool Entrer() override { return FCompteurEntrees.Entrer(); }
  void Sortir() override { FCompteurEntrees.Sortir(); }

  int32_t EntreesEnCours() const { return FCompteurEntrees.Valeur; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool FActif = false;
  TCompteurEntrees FCompteurEntrees;
};

// The process-wide set of main-loop services: six lists, one per pair
// (trigger, priority), numbered trigger × 3 + priority. A service sits in
// one list at most, and each list holds a counted reference to it. The
// lists are created on first use; the class then registers itself for the
// early finalisation phase, which frees them.
class TServicesApplication : public TClasseFinalisable {
 public:
  // Moves the service to the end of the list of (trigger, priority), taking
  // it out of any list it was in; with activer, calls SetActif(true). True
  // when the service was not registered before.
  static bool Ajouter(IServiceOrvane* service, TypeDeclenchementServiceOrvane declenchement,
                      TypePrioriteServiceOrvane priorite, bool activer);
  // Takes the service out of its list; false when it was in none.
  static bool Enlever(IServiceOrvane* service);
  // Calls the services of the trigger, priority after priority. Each
  // priority's list is copied when its turn comes: a service added or
  // removed during the pass counts from the next pass (one removed may
  // still be called in this one). A service is called when it is active
  // and can be entered, and is left afterwards whatever happens. An
  // exception of the system's family (Exception) raised by Traiter is traced
  // and dropped; any other leaves Invoquer. True when every service called
  // answered true (an exception dropped counts as true).
  static bool Invoquer(TypeDeclenchementServiceOrvane declenchement);
  // For each list in the order of their numbers: deactivates every service
  // of the list, then empties it. Called when the main loop stops.
  static void Arreter();

  // The early finalisation: frees the lists and the references they hold.
  static void Finaliser();
};

}  // namespace orvane
