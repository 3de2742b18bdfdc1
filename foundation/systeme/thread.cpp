#include "foundation/systeme/thread.h"

#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SThreadDejaDemarre, "Impossible de démarrer un thread déjà démarré");
OV_TEXTE_RESSOURCE(SAttenteThreadAutoLibere, "Impossible d'attendre la fin d'un thread qui se libère lui-même");

namespace {

// Static initialisation runs on the main thread.
const std::thread::id g_threadPrincipal = std::this_thread::get_id();

std::atomic<TReveilThreadPrincipal> g_reveilThreadPrincipal{nullptr};

// Posts the call to the main thread's event loop, when there is an application object.
void PosterAuThreadPrincipal(void (*appel)()) {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(application, appel, Qt::QueuedConnection);
  }
}

// A call handed to the main thread, owned by the thread that waits for it.
struct TAppelSynchronise {
  const std::function<void()>* methode;
  std::exception_ptr erreur;
  bool fait = false;
};

// The calls waiting for the main thread, and the event that says there are some.
class TFileSynchronisation {
 public:
  TFileSynchronisation() : evenement_(plateforme::CreerEvenement(false)) {
    if (evenement_ < 0) throw ExceptionDerniereErreurSysteme(SEchecCreationEvenement, u"CreateEvent");
  }

  int Evenement() const { return evenement_; }

  // Hands the call over and waits until the main thread has run it.
  void Executer(TAppelSynchronise& appel) {
    std::unique_lock verrou(verrou_);
    appels_.push_back(&appel);
    attente_.store(true, std::memory_order_release);
    plateforme::SignalerEvenement(evenement_);
    verrou.unlock();
    PosterAuThreadPrincipal([] { TThread::CheckSynchronize(); });
    verrou.lock();
    fin_.wait(verrou, [&] { return appel.fait; });
  }

  // Runs the calls waiting now; true when there were some.
  bool Traiter() {
    // Written under the lock with the queue: while no call waits, neither
    // the lock nor a queue is taken. A call handed over meanwhile is run by
    // the pass its posting brings.
    if (!attente_.load(std::memory_order_acquire)) return false;
    std::unique_lock verrou(verrou_);
    // The event is set exactly while calls wait: an empty queue costs no system call.
    if (appels_.empty()) return false;
    plateforme::ReinitialiserEvenement(evenement_);
    std::deque<TAppelSynchronise*> appels;
    appels.swap(appels_);
    attente_.store(false, std::memory_order_relaxed);
    verrou.unlock();
    for (TAppelSynchronise* appel : appels) {
      try {
        (*appel->methode)();
      } catch (...) {
        appel->erreur = std::current_exception();
      }
      std::lock_guard verrou(verrou_);
      appel->fait = true;
      fin_.notify_all();
    }
    return !appels.empty();
  }

 private:
  std::mutex verrou_;
  std::condition_variable fin_;
  std::deque<TAppelSynchronise*> appels_;
  std::atomic<bool> attente_{false};
  int evenement_;
};

TFileSynchronisation& FileSynchronisation() {
  static TFileSynchronisation file;
  return file;
}

// The Exception that an escaping exception becomes: itself when it is one.
std::exception_ptr CapturerException(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const Exception&) {
    return exception;
  } catch (const std::exception& e) {
    return std::make_exception_ptr(Exception(QString::fromLocal8Bit(e.what())));
  } catch (...) {
    return std::make_exception_ptr(Exception(SAucunMessage));
  }
}

}  // namespace

TExceptionNonGeree::TExceptionNonGeree(std::exception_ptr exception) : exception_(std::move(exception)) {
  if (!exception_) return;
  // rethrow_exception raises the object held, not a copy: objet_ points into it.
  try {
    std::rethrow_exception(exception_);
  } catch (Exception& e) {
    objet_ = &e;
  } catch (...) {
    exception_ = nullptr;
  }
}

void TExceptionNonGeree::Relever() const { std::rethrow_exception(exception_); }

TThread::TThread() : FEvenementFin(plateforme::CreerEvenement(false)) {
  if (!FEvenementFin) throw ExceptionDerniereErreurSysteme(SEchecCreationEvenement, u"CreateEvent");
}

TThread::~TThread() {
  try {
    ArreterEtAttendre();
  } catch (...) {
    // A destructor does not raise; the thread is joined below in any case.
  }
  Rejoindre();
}

void TThread::Free() {
  ArreterEtAttendre();
  delete this;
}

void TThread::Start() {
  std::lock_guard verrou(FVerrouDemarrage);
  if (FDemarre.load(std::memory_order_acquire)) throw Exception(SThreadDejaDemarre);
  try {
    FThread = std::thread([this] { ProcedureThread(); });
  } catch (const std::system_error& e) {
    throw ExceptionErreurSysteme(SErreurInterneSysteme, e.code().value(), u"CreateThread");
  }
  FDemarre.store(true, std::memory_order_release);
}

void TThread::Terminate() {
  FTerminated.store(true, std::memory_order_release);
  TerminatedSet();
}

void TThread::ProcedureThread() {
  // Start has set FThread once this lock is free.
  { std::lock_guard verrou(FVerrouDemarrage); }
  if (!Terminated()) {
    try {
      Execute();
    } catch (...) {
      FFatalException = CapturerException(std::current_exception());
    }
  }
  const bool liberer = FreeOnTerminate();
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = CapturerException(std::current_exception());
  }
  FFinished.store(true, std::memory_order_release);
  try {
    ReveillerFinThread();
  } catch (...) {
    // The thread has ended; a failing wake-up has no one to report to.
  }
  if (liberer) {
    plateforme::SignalerEvenement(FEvenementFin.Get());
    FLibereParSonThread = true;
    delete this;
    return;
  }
  // The owner may destroy the object as soon as this is signalled.
  plateforme::SignalerEvenement(FEvenementFin.Get());
}

void TThread::DoTerminate() {
  if (FOnTerminate) Synchronize([this] { FOnTerminate(this); });
}

void TThread::ReveillerFinThread() {
  if (TReveilThreadPrincipal reveil = g_reveilThreadPrincipal.load(std::memory_order_acquire)) reveil(this);
}

void TThread::AttendreFin() {
  if (!EstThreadPrincipal()) {
    if (plateforme::AttendreEvenement(FEvenementFin.Get(), false, plateforme::kDelaiInfini) < 0) {
      throw ExceptionDerniereErreurSysteme(u"WaitForSingleObject");
    }
    return;
  }
  const int handles[] = {FEvenementFin.Get(), HandleSynchronisation()};
  for (;;) {
    const int resultat = plateforme::AttendreUnParmi(handles, 2, plateforme::kDelaiInfini);
    if (resultat == 0) return;
    if (resultat == 1) {
      CheckSynchronize();
      continue;
    }
    throw ExceptionDerniereErreurSysteme(u"MsgWaitForMultipleObjects");
  }
}

void TThread::Rejoindre() {
  if (!FThread.joinable()) return;
  if (FThread.get_id() == std::this_thread::get_id()) {
    FThread.detach();
  } else {
    FThread.join();
  }
}

uint32_t TThread::WaitFor() {
  if (FreeOnTerminate()) throw Exception(SAttenteThreadAutoLibere);
  AttendreFin();
  Rejoindre();
  return static_cast<uint32_t>(FReturnValue);
}

void TThread::ArreterEtAttendre() {
  if (FLibereParSonThread) return;
  if (!Started()) {
    // Its owner is destroying it: the object must not free itself as well.
    FFreeOnTerminate.store(false, std::memory_order_release);
    Terminate();
    Start();
  } else if (!Finished()) {
    Terminate();
  }
  AttendreFin();
  Rejoindre();
}

TExceptionNonGeree TThread::GetExceptionNonGeree(bool devenirProprietaire, bool creerSiNecessaire) {
  if (!Finished()) return TExceptionNonGeree();
  if (FFatalException) {
    if (devenirProprietaire) return TExceptionNonGeree(std::exchange(FFatalException, nullptr));
    return TExceptionNonGeree(FFatalException);
  }
  if (creerSiNecessaire) return TExceptionNonGeree(std::make_exception_ptr(Exception(SAucunMessage)));
  return TExceptionNonGeree();
}

void TThread::AttendreArret() {
  WaitFor();
  if (TExceptionNonGeree exception = GetExceptionNonGeree(true, false)) exception.Relever();
}

void TThread::Synchronize(TThread* /*thread*/, const std::function<void()>& methode) {
  if (EstThreadPrincipal()) {
    methode();
    return;
  }
  TAppelSynchronise appel{&methode, nullptr};
  FileSynchronisation().Executer(appel);
  if (appel.erreur) std::rethrow_exception(appel.erreur);
}

bool TThread::CheckSynchronize(int64_t delaiMillisecondes) {
  if (!EstThreadPrincipal()) return false;
  TFileSynchronisation& file = FileSynchronisation();
  if (delaiMillisecondes > 0) plateforme::AttendreEvenement(file.Evenement(), false, delaiMillisecondes);
  return file.Traiter();
}

int TThread::HandleSynchronisation() { return FileSynchronisation().Evenement(); }

bool TThread::EstThreadPrincipal() { return std::this_thread::get_id() == g_threadPrincipal; }

TReveilThreadPrincipal TThread::DefinirReveilThreadPrincipal(TReveilThreadPrincipal reveil) {
  return g_reveilThreadPrincipal.exchange(reveil, std::memory_order_acq_rel);
}

void TThread::ReveillerBouclePrincipale(TThread* /*thread*/) {
  PosterAuThreadPrincipal([] {});
}

}  // namespace orvane
