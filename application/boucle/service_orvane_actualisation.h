// The refresh service: a main-loop service that refreshes registered
// objects (pages, lists) at a fixed period. Objects of the periodic list are
// refreshed by the period; those of the plain list at every refresh,
// periodic or forced (deferred jobs call Actualiser directly).
//
//   auto* actualisation = Creer<TServiceOrvaneActualisation>(10);   // registered, inactive
//   actualisation->AjouterActualisable(page, true);
//   actualisation->SetActif(true);        // refreshes at the next idle pass, then every 10 s
//   ...
//   actualisation->Liberer();
//
// The tick source is given at creation, the machine's tick counter by
// default. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/source_compteur.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

// An object that the refresh service refreshes.
class IActualisable : public virtual IInterface {
 public:
  OV_INTERFACE(IActualisable, IInterface, "{60C39CF2-2F2D-450D-BC5D-74EA63F5D2DE}")
  // Raising EAbort stops the rest of the list for this refresh.
  virtual void Actualiser() = 0;
};

// The graphical level's test: true while the focused control is a
// drop-down list whose list is dropped down (a refresh would close it).
using TTestListeDerouleeOuverte = bool (*)();

class TServiceOrvaneActualisation : public TObjetInterfacable, public IServiceOrvane {
 public:
  // Registers the new service (dsiIdle, psiIndifferent) inactive. Frees
  // itself at its last release.
  explicit TServiceOrvaneActualisation(int32_t periodeSecondes, TSourceCompteur source = SourceCompteurSysteme());
  // As Liberer, without the release.
  ~TServiceOrvaneActualisation() override;

  bool GetActif() override { return FActif; }
  // A change of the flag restarts the period: the first pass after
  // activation refreshes at once.
  void SetActif(bool actif) override;
  // Refreshes the periodic objects when the period has run out since the
  // last refresh (or none is planned). Always true.
  bool Traiter() override;
  bool Entrer() override { return FCompteurEntrees.Entrer(); }
  void Sortir() override { FCompteurEntrees.Sortir(); }

  // Appends the object to the periodic or the plain list, unless it is
  // already there.
  void AjouterActualisable(IActualisable* objet, bool periodique);
  void EnleverActualisable(IActualisable* objet, bool periodique);
  // One refresh: nothing while a dropped-down list has the focus; otherwise
  // the periodic list (when periodique and PeriodiquesPermis allows it),
  // then the plain list, each in order. Objects are called while the
  // service is active only. EAbort stops the list being walked; another
  // exception of the system's family is dropped, and traced unless it has
  // the same class and text as the last one traced (until a refresh ends
  // without exception).
  void Actualiser(bool periodique);

  // While this answers false the periodic list waits: refreshes walk the
  // plain list only. Null: the periodic list is always walked. A server's
  // model keeps there the objects that read from the server, which need a
  // login.
  std::function<bool()> PeriodiquesPermis;

  // Empties both lists, deactivates the service, takes it out of the
  // main-loop services and releases it (TObjetInterfacable::Liberer).
  void Liberer();

  // Installs the graphical level's test (nullptr: none); answers the previous one.
  static TTestListeDerouleeOuverte DefinirTestListeDerouleeOuverte(TTestListeDerouleeOuverte test);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Nettoyer();
  void ActualiserListe(const std::vector<IPtr<IActualisable>>& liste);

  bool FActif = false;
  TCompteurEntrees FCompteurEntrees;
  int32_t FPeriode;
  // The tick of the next refresh; 0: none planned.
  TypeInstantCompteur FProchaineActualisation = 0;
  // The last exception traced ("class: text") and whether the refresh under
  // way met one.
  QString FDerniereTrace;
  bool FExceptionPendantActualisation = false;
  std::vector<IPtr<IActualisable>> FPeriodiques;
  std::vector<IPtr<IActualisable>> FSimples;
  TSourceCompteur FSource;
};

}  // namespace orvane
