/*
 * Keeps one service object per process behind a global pointer and turns state changes into status
 * reports. Demarrer creates the object, reports start pending and starts a thread that waits for
 * the stop request; on that request the thread reports stop pending, then runs the program's
 * callback. SignalerEtat ends the previous repeating thread before each new report, so an old
 * state cannot follow a newer one. VerrouSignalement is taken before Status.Verrou; the repeating
 * thread takes only the latter, so it can be joined while the former is held. Finaliser withdraws
 * the pointer and reports stopped.
 */
#include "foundation/services_systeme/mode_service.h"

#include "foundation/services_application/options_fondation.h"
#include "foundation/values/ligne_de_commande.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/dossiers/superviseur_services.h"

#include <QThread>

#include <atomic>
#include <utility>

namespace orvane {

namespace {

// The wait hint of the start and stop pending states that this mode reports.
constexpr uint32_t kAttenteIndicativeMs = 2000;
// The pause of the pending reports.
constexpr int64_t kIntervalleSignalementMs = 1000;
// How long the end waits for the stop-request thread.
constexpr int64_t kAttenteDispatcheurMs = 5000;

bool EstEnCoursModeService(uint32_t etat) {
  return etat == plateforme::kServiceDemarrageEnCours || etat == plateforme::kServiceArretEnCours ||
         etat == plateforme::kServiceRedemarrageEnCours || etat == plateforme::kServiceSuspensionEnCours;
}

// Held outside the service object, so a reason can be set before Demarrer and still be read after
// Finaliser.
std::atomic<uint32_t> g_raisonArret{RA_NonSpecifiee};

// Waits for the supervisor's stop request (or the end of the service) and
// hands the request to the program.
class TThreadDispatcheurService : public TThread {
 public:
  TThreadDispatcheurService(std::function<void()> surArret, int64_t dureeMaxArret)
      : FEvenementFin(plateforme::CreerEvenement(false)),
        FSurArret(std::move(surArret)),
        FDureeMaxArret(dureeMaxArret) {
    if (!FEvenementFin) throw ExceptionDerniereErreurSysteme(SEchecCreationEvenement, u"CreateEvent");
  }
  ~TThreadDispatcheurService() override {
    // The end event has to be set before the join, because Execute waits without a time limit.
    Terminer();
    ArreterEtAttendre();
  }

  void Terminer() { plateforme::SignalerEvenement(FEvenementFin.Get()); }

 protected:
  void Execute() override {
    // The order matters: result 0 stands for the stop request, and any other result, the end event
    // included, leaves without calling the program.
    const int handles[] = {plateforme::EvenementArretService(), FEvenementFin.Get()};
    if (handles[0] < 0) return;
    if (plateforme::AttendreUnParmi(handles, 2, plateforme::kDelaiInfini) != 0) return;
    // Reported before the callback, so that checkpoints keep growing while a slow shutdown runs on
    // this thread.
    TSingletonServiceNTOrvane::SignalerEtat(plateforme::kServiceArretEnCours, kAttenteIndicativeMs, FDureeMaxArret);
    if (FSurArret) FSurArret();
  }

 private:
  plateforme::TypeHandleSysteme FEvenementFin;
  std::function<void()> FSurArret;
  int64_t FDureeMaxArret;
};

// The service object: the status handle (the service's name), the status
// reported, and the two threads.
struct TServiceNTOrvane {
  QString Nom;
  TypeStatusServicePartage Status;
  // Guards the pending-status thread and the end flag.
  std::mutex VerrouSignalement;
  TThreadSignalementStatusEnCours* ThreadEnCours = nullptr;
  TThreadDispatcheurService* Dispatcheur = nullptr;
  // Once the stopped state is reported, nothing else is.
  bool Arrete = false;

  // Under VerrouSignalement.
  void ArreterThreadEnCours() {
    if (!ThreadEnCours) return;
    // The thread is joined before it is freed and before the caller reports, so no late checkpoint
    // of the old state can follow the new one.
    ThreadEnCours->Arreter();
    ThreadEnCours->Free();
    ThreadEnCours = nullptr;
  }

  // Applies the change and copies the record under one lock; callers then report the copy without
  // holding Status.Verrou.
  plateforme::TypeStatusService Changer(const std::function<void(plateforme::TypeStatusService&)>& modifier) {
    std::lock_guard verrou(Status.Verrou);
    modifier(Status.Status);
    return Status.Status;
  }
};

std::mutex g_verrouService;
TServiceNTOrvane* g_service = nullptr;

}  // namespace

TThreadSignalementStatusEnCours::TThreadSignalementStatusEnCours(const QString& hServiceStatus,
                                                                 TypeStatusServicePartage* serviceStatus,
                                                                 TypeInstantCompteur tickcountMax)
    : FEvenementFinSignalementStatusEnCours(plateforme::CreerEvenement(false)),
      FHServiceStatus(hServiceStatus),
      FServiceStatus(serviceStatus),
      FTickcountMax(tickcountMax) {
  if (!FEvenementFinSignalementStatusEnCours)
    throw ExceptionDerniereErreurSysteme(SEchecCreationEvenement, u"CreateEvent");
}

TThreadSignalementStatusEnCours::~TThreadSignalementStatusEnCours() {
  plateforme::SignalerEvenement(FEvenementFinSignalementStatusEnCours.Get());
  ArreterEtAttendre();
}

void TThreadSignalementStatusEnCours::Arreter() {
  plateforme::SignalerEvenement(FEvenementFinSignalementStatusEnCours.Get());
  // The thread is created suspended, and one that was never started has no end to wait for.
  if (Started()) WaitFor();
}

void TThreadSignalementStatusEnCours::Execute() {
  for (;;) {
    // This wait is also the pause between reports: 0 means the second went by, while the event
    // ends the loop without sitting out the rest of it.
    if (plateforme::AttendreEvenement(FEvenementFinSignalementStatusEnCours.Get(), false, kIntervalleSignalementMs) !=
        0)
      return;
    // With a limit of 30,000 ms the checkpoints run 1, 2, 3 and so on, about one per second, until
    // the first wake-up past the limit.
    if (CompteurCourant() > FTickcountMax) return;
    plateforme::TypeStatusService copie;
    {
      std::lock_guard verrou(FServiceStatus->Verrou);
      ++FServiceStatus->Status.pointControle;
      copie = FServiceStatus->Status;
    }
    if (!plateforme::RapporterStatusService(FHServiceStatus, copie)) return;
  }
}

bool TSingletonServiceNTOrvane::EstLance() {
  {
    std::lock_guard verrou(g_verrouService);
    // An existing object settles the answer; the command line decides only before Demarrer or
    // after Finaliser.
    if (g_service) return true;
  }
  const QString commutateur = QString::fromUtf16(kCommutateurService);
  for (int32_t i = 1; i <= TLigneDeCommande::ParamCount(); ++i) {
    const QString p = TLigneDeCommande::ParamStr(i);
    // Only one leading character is dropped: "-svc" and "/SVC" match, "--svc" does not.
    if ((p.startsWith(u'-') || p.startsWith(u'/')) && p.mid(1).compare(commutateur, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

bool TSingletonServiceNTOrvane::Demarrer(std::function<void()> surArretDemande, int64_t dureeMaxArretMs) {
  QString nom;
  if (!plateforme::NomServiceCourant(nom) || plateforme::EvenementArretService() < 0) return false;
  auto* service = new TServiceNTOrvane;
  service->Nom = nom;
  {
    std::lock_guard verrou(g_verrouService);
    // A second call discards its own new object and leaves the running one untouched.
    if (g_service) {
      delete service;
      return false;
    }
    g_service = service;
  }
  Recenser<TSingletonServiceNTOrvane>(cfFinalisationPrecoce);
  // Reported before the stop-request thread starts; otherwise start pending could overwrite the
  // stop pending which that thread reports. Without a duration it is reported once and not
  // repeated.
  SignalerEtat(plateforme::kServiceDemarrageEnCours, kAttenteIndicativeMs);
  service->Dispatcheur = new TThreadDispatcheurService(std::move(surArretDemande), dureeMaxArretMs);
  service->Dispatcheur->Start();
  return true;
}

void TSingletonServiceNTOrvane::SignalerEtat(uint32_t etatParam, uint32_t attenteIndicativeParam,
                                             int64_t dureeMaxEnCoursMs) {
  TServiceNTOrvane* service;
  {
    std::lock_guard verrou(g_verrouService);
    service = g_service;
  }
  if (!service) return;
  std::lock_guard verrou(service->VerrouSignalement);
  if (service->Arrete) return;
  service->ArreterThreadEnCours();
  const plateforme::TypeStatusService status = service->Changer([&](plateforme::TypeStatusService& s) {
    s.etat = etatParam;
    s.controlesAcceptes = etatParam == plateforme::kServiceDemarre ? plateforme::kControleArret : 0;
    s.attenteIndicative = attenteIndicativeParam;
    // Each state begins again at checkpoint 0, from which the repeating thread counts up.
    s.pointControle = 0;
    s.codeSortieWin32 = 0;
    s.codeSortieSpecifique = 0;
  });
  plateforme::RapporterStatusService(service->Nom, status);
  // The limit is an absolute tick count taken now. The thread gets a pointer into the service
  // object, so it must be joined before that object is deleted.
  if (EstEnCoursModeService(etatParam) && dureeMaxEnCoursMs > 0) {
    service->ThreadEnCours =
        new TThreadSignalementStatusEnCours(service->Nom, &service->Status, CompteurCourant() + dureeMaxEnCoursMs);
    service->ThreadEnCours->Start();
  }
}

void TSingletonServiceNTOrvane::SetRaisonArret(TypeRaisonArretServiceNT raison) { g_raisonArret = raison; }

TypeRaisonArretServiceNT TSingletonServiceNTOrvane::RaisonArret() {
  return static_cast<TypeRaisonArretServiceNT>(g_raisonArret.load());
}

plateforme::TypeStatusService TSingletonServiceNTOrvane::StatusCourant() {
  std::lock_guard verrou(g_verrouService);
  if (!g_service) return plateforme::TypeStatusService();
  // The empty change is just a way to get a copy made under the status lock.
  return g_service->Changer([](plateforme::TypeStatusService&) {});
}

void TSingletonServiceNTOrvane::Finaliser() {
  TServiceNTOrvane* service;
  {
    std::lock_guard verrou(g_verrouService);
    // Taking the pointer out first makes a second call return at once, and SignalerEtat calls that
    // begin during the sleep below do nothing.
    service = std::exchange(g_service, nullptr);
  }
  if (!service) return;
  const int32_t ralentissement = OptionsFondation().TempsRalentissementArretServiceWindows;
  // A repeating thread that is still active goes on reporting its pending state during this sleep,
  // since it is stopped only afterwards.
  if (ralentissement > 0) QThread::sleep(static_cast<unsigned long>(ralentissement));
  {
    std::lock_guard verrou(service->VerrouSignalement);
    service->ArreterThreadEnCours();
    service->Arrete = true;
    const uint32_t raison = g_raisonArret.load();
    const plateforme::TypeStatusService status = service->Changer([&](plateforme::TypeStatusService& s) {
      s.etat = plateforme::kServiceArrete;
      s.controlesAcceptes = 0;
      s.attenteIndicative = 0;
      s.pointControle = 0;
      // RA_MiseAJour gives the Win32 code that refers to the specific code, which is then 1000;
      // RA_NonSpecifiee leaves the Win32 code at 0, a normal stop.
      s.codeSortieWin32 = raison != RA_NonSpecifiee ? plateforme::kSortieErreurSpecifique : 0;
      s.codeSortieSpecifique = raison;
    });
    plateforme::RapporterStatusService(service->Nom, status);
  }
  if (service->Dispatcheur) {
    // Releases a thread that is still waiting for a stop request, which would otherwise not end.
    service->Dispatcheur->Terminer();
    plateforme::AttendreEvenement(service->Dispatcheur->HandleFin(), false, kAttenteDispatcheurMs);
    service->Dispatcheur->Free();
  }
  delete service;
}

}  // namespace orvane
