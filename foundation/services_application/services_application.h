// Main-loop services: small jobs that the application's main loop runs each
// time round (dsiBouclePrincApp) or when it has nothing else to do (dsiIdle),
// such as delivering results of worker threads or flushing deferred work.
// A service implements IServiceOrvane, usually through
// TServiceOrvaneNonReentrant, and is registered with TServicesApplication
// under a trigger and a priority; the main loop calls Invoquer.
//
//   class TVidangeJournal : public TServiceOrvaneNonReentrant {
//     bool Executer() override { return journal.Vider(); }   // true: nothing more to do
//   };
//   TServicesApplication::Enregistrer(Creer<TVidangeJournal>(true), dsiIdle, psiIndifferent);
//
// Everything here belongs to the main thread: services are registered, run
// and removed there only.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

// When the main loop runs a service.
enum TypeDeclencheurServiceInterne { dsiBouclePrincApp, dsiIdle };
// The order of services within one trigger.
enum TypePrioriteServiceInterne { psiEnPremier, psiIndifferent, psiEnDernier };

// The contract of a main-loop service.
class IServiceOrvane : public virtual IInterface {
 public:
  OV_INTERFACE(IServiceOrvane, IInterface, "{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}")
  // Whether the service is active: an inactive service is not run.
  virtual bool GetActif() = 0;
  virtual void SetActif(bool actif) = 0;
  // One run; true when the service has nothing more to do for now.
  virtual bool Executer() = 0;
  // Takes the service for a run; false while it is already running, so that
  // it is never run from within its own run.
  virtual bool Entrer() = 0;
  // Undoes Entrer.
  virtual void Sortir() = 0;
};

// The base of main-loop services: an active flag (active from creation) and
// an entry counter; subclasses give the run.
class TServiceOrvaneNonReentrant : public TObjetInterfacable, public IServiceOrvane {
 public:
  explicit TServiceOrvaneNonReentrant(bool libererAuDernierRelachement = true);

  bool GetActif() override { return actif_; }
  void SetActif(bool actif) override { actif_ = actif; }
  // True, and the counter taken from 0 to 1, when the counter is 0.
  bool Entrer() override;
  // Takes one off the counter.
  void Sortir() override;

  int EntreesEnCours() const { return entrees_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool actif_ = true;
  int entrees_ = 0;
};

// The registry of main-loop services, one for the process.
class TServicesApplication : public TClasseNonInstanciable {
 public:
  // Registers the service (counted) under the trigger; services of the same
  // priority run in the order of registration. A service registered twice
  // runs twice.
  static void Enregistrer(IServiceOrvane* service, TypeDeclencheurServiceInterne declencheur,
                          TypePrioriteServiceInterne priorite);
  // Removes every registration of the service; false when it had none.
  static bool Retirer(IServiceOrvane* service);

  // Runs, priority by priority, every service registered under the trigger
  // that is active and can be entered, and leaves each one afterwards, also
  // on failure. An exception of a service is caught and does not stop the
  // others. True when every service that ran (and returned) has nothing more
  // to do; a service that failed does not count as having more to do.
  // Services registered or removed during the call take effect at the next one.
  static bool Invoquer(TypeDeclencheurServiceInterne declencheur);
};

}  // namespace orvane
