// Running as a service: what a server program of the maker keeps of it.
// It knows whether it runs as a service, reports its states to the service
// table while the supervisor that started it watches (a pending state is
// reported again every second with a growing checkpoint, so that whoever
// waits for it sees progress), hands the supervisor's stop request to the
// program, and at its end reports the stopped state with the
// service-specific exit code of the reason it stops for.
//
//   TSingletonServiceNTOrvane::Demarrer([] { DemanderArretApplication(); });
//   TSingletonServiceNTOrvane::SignalerEtat(plateforme::kServiceDemarre);
//   ...
//   TSingletonServiceNTOrvane::SetRaisonArret(RA_MiseAJour);
//   TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);   // reports stopped, exit code 1000
//
// The state is shared by the program's threads, the pending-status thread
// and the thread that waits for the stop request, under one lock.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/values/instants.h"
#include "foundation/services_systeme/parametres_service.h"
#include "foundation/systeme/thread.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/dossiers/table_services.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

namespace orvane {

// The status record that a service reports, shared between the threads that report it.
struct TypeStatusServicePartage {
  std::mutex Verrou;
  plateforme::TypeStatusService Status;
};

// Reports the shared status again every 1000 ms, one checkpoint further
// each time, until it is stopped, the tick count passes FTickcountMax, or a
// report fails.
class TThreadSignalementStatusEnCours : public TThread {
 public:
  // Created suspended. serviceStatus outlives the thread.
  TThreadSignalementStatusEnCours(const QString& hServiceStatus, TypeStatusServicePartage* serviceStatus,
                                  TypeInstantCompteur tickcountMax);
  ~TThreadSignalementStatusEnCours() override;

  // Sets the event and waits for the thread's end.
  void Arreter();

 protected:
  void Execute() override;

 private:
  plateforme::TypeHandleSysteme FEvenementFinSignalementStatusEnCours;
  QString FHServiceStatus;
  TypeStatusServicePartage* FServiceStatus;
  TypeInstantCompteur FTickcountMax;
};

class TSingletonServiceNTOrvane : public TClasseFinalisable {
 public:
  // True when the program runs as a service: the service object's flag
  // once Demarrer succeeded, otherwise whether the command line holds the
  // switch "svc" ("-" or "/", case ignored).
  static bool EstLance();

  // Runs the program as the service the supervisor started it for: reports
  // start pending (wait hint 2000 ms) and starts the thread that waits for
  // the stop request; on that request it reports stop pending (reported
  // again every second up to dureeMaxArretMs) and calls surArretDemande on
  // that thread. Registers the class for the early finalisation. False, and
  // nothing started, when the program was not started as a service or
  // Demarrer already ran.
  static bool Demarrer(std::function<void()> surArretDemande, int64_t dureeMaxArretMs = 30'000);

  // Reports a state. A pending state (2, 3, 5, 6) is reported again every
  // second with a growing checkpoint for at most dureeMaxEnCoursMs (0: once
  // only). The running state accepts the stop control. Nothing without a
  // service object.
  static void SignalerEtat(uint32_t etatParam, uint32_t attenteIndicativeParam = 0, int64_t dureeMaxEnCoursMs = 0);

  static void SetRaisonArret(TypeRaisonArretServiceNT raison);
  static TypeRaisonArretServiceNT RaisonArret();

  // The status last reported (a cleared one without a service object).
  static plateforme::TypeStatusService StatusCourant();

  // The end of a program that runs as a service: sleeps the library option
  // TempsRalentissementArretServiceWindows (seconds) when above 0, stops
  // the pending-status thread, reports stopped with the reason's exit code
  // (the Win32 code 1066 when the reason is not 0), waits up to 5000 ms for
  // the stop-request thread, and frees the service object.
  static void Finaliser();
};

}  // namespace orvane
