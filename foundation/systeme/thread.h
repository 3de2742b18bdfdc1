// TThread: the base of every worker thread of the system. A thread object is
// created suspended, started with Start once its fields are set, runs Execute
// on its own thread and is destroyed by its owner (Free), or by itself at its
// end with FreeOnTerminate. A stop request (Terminate) only raises the flag
// Terminated, which Execute tests.
//
// What ends a thread is never lost: an exception that escapes Execute is kept
// by the thread object and handed to its owner (GetExceptionNonGeree,
// AttendreArret); once the thread has finished, ReveillerFinThread wakes
// whoever waits for it. Calls that a thread hands to the main thread
// (Synchronize) run on the main thread's event loop, or inside WaitFor when
// the main thread waits for a thread.
//
//   class TCalcul : public TThread {
//     void Execute() override { while (!Terminated()) ... }
//   };
//   auto* t = new TCalcul();
//   t->Start();
//   ...
//   t->AttendreArret();   // raises what ended Execute, if anything
//   t->Free();
//
// Start, WaitFor, AttendreArret, GetExceptionNonGeree and destruction belong
// to the owner's thread; Terminate, Terminated and Finished may be used from
// any thread.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "platform/systeme/handle_systeme.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace orvane {

class TThread;

// The exception that ended a thread, as its owner receives it. It shares the
// exception object with the thread while the thread keeps it: the object
// lives as long as either holds it. Relever raises that very object again.
class TExceptionNonGeree {
 public:
  TExceptionNonGeree() = default;
  explicit TExceptionNonGeree(std::exception_ptr exception);

  Exception* get() const { return objet_; }
  Exception* operator->() const { return objet_; }
  Exception& operator*() const { return *objet_; }
  explicit operator bool() const { return objet_ != nullptr; }

  // Raises the exception object itself, with its most derived type.
  [[noreturn]] void Relever() const;

 private:
  std::exception_ptr exception_;
  Exception* objet_ = nullptr;
};

// The handler that the application installs so that its main loop wakes up
// (and runs the calls handed to the main thread); called from any thread with
// the thread that asks.
using TReveilThreadPrincipal = void (*)(TThread* thread);

class TThread : public TObject {
 public:
  // Created suspended: Start runs it.
  TThread();
  // A thread that still runs is asked to stop, started when it never was (so
  // that its end handling runs, without Execute) and waited for. A subclass
  // whose Execute uses its own fields calls ArreterEtAttendre in its own
  // destructor, or is destroyed through Free.
  ~TThread() override;
  // Stops and waits as the destructor does, then destroys the object.
  void Free() override;

  // Runs Execute on a new thread. Raises when the thread was already started.
  void Start();
  // Sets Terminated, then calls TerminatedSet.
  void Terminate();
  bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }
  // True once Execute has returned and the end handling has run.
  bool Finished() const { return FFinished.load(std::memory_order_acquire); }
  bool Started() const { return FDemarre.load(std::memory_order_acquire); }

  // Waits for the end of a started thread and answers the exit code. On the
  // main thread the calls that threads hand to it keep running meanwhile, so
  // that a thread blocked in one can still end. Raises for a thread that
  // frees itself.
  uint32_t WaitFor();

  // Set before Start: the thread frees its object itself once it has ended.
  void SetFreeOnTerminate(bool valeur) { FFreeOnTerminate.store(valeur, std::memory_order_release); }
  bool FreeOnTerminate() const { return FFreeOnTerminate.load(std::memory_order_acquire); }
  // Set before Start: called on the main thread when the thread ends.
  void SetOnTerminate(std::function<void(TThread*)> gestionnaire) { FOnTerminate = std::move(gestionnaire); }

  // A handle that is signalled once the thread has ended (after its wake-up),
  // for the multiple waits. Owned by the thread object.
  int HandleFin() const { return FEvenementFin.Get(); }

  // Called on the ending thread once Finished is true; a thread may call it
  // itself to wake its waiter early. By default it calls the main-thread
  // wake-up handler, when one is installed, with the thread.
  virtual void ReveillerFinThread();

  // Null while the thread has not finished. Otherwise the exception that
  // ended Execute: with devenirProprietaire the thread forgets it, the caller
  // alone holding it then; with creerSiNecessaire and none held, a new
  // Exception "Aucun message", held by the caller only.
  TExceptionNonGeree GetExceptionNonGeree(bool devenirProprietaire, bool creerSiNecessaire);

  // WaitFor, then takes the thread's exception over and raises it, if any.
  void AttendreArret();

  // Runs the method on the main thread and returns once it has run there;
  // what the method raises is raised again here. On the main thread it just
  // runs the method.
  static void Synchronize(TThread* thread, const std::function<void()>& methode);
  // On the main thread: runs the calls handed to it, after waiting at most
  // delaiMillisecondes for one (0: no wait). True when one ran.
  static bool CheckSynchronize(int64_t delaiMillisecondes = 0);
  // A handle signalled while calls wait for the main thread, for the
  // multiple waits of the main thread.
  static int HandleSynchronisation();
  static bool EstThreadPrincipal();

  // Installs the main-thread wake-up handler (nullptr: none); returns the previous one.
  static TReveilThreadPrincipal DefinirReveilThreadPrincipal(TReveilThreadPrincipal reveil);
  // Wakes the main thread's event loop (posts an empty call to it); a ready-made handler.
  static void ReveillerBouclePrincipale(TThread* thread);

 protected:
  // The work of the thread, run on the new thread.
  virtual void Execute() = 0;
  // Called by Terminate once Terminated is set, on the calling thread.
  virtual void TerminatedSet() {}
  // The termination handling: OnTerminate through the main thread when set.
  virtual void DoTerminate();

  void Synchronize(const std::function<void()>& methode) { Synchronize(this, methode); }
  void SetReturnValue(int32_t valeur) { FReturnValue = valeur; }
  int32_t ReturnValue() const { return FReturnValue; }

  // Asks a running thread to stop, starts it when it never was, waits for
  // its end and releases the system thread. Nothing when already done.
  void ArreterEtAttendre();

 private:
  void ProcedureThread();
  void AttendreFin();
  void Rejoindre();

  std::thread FThread;
  std::mutex FVerrouDemarrage;  // Start holds it until FThread is set
  std::atomic<bool> FDemarre{false};
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FFreeOnTerminate{false};
  bool FLibereParSonThread = false;  // touched by the ending thread only
  int32_t FReturnValue = 0;
  std::function<void(TThread*)> FOnTerminate;
  // Written by the thread before Finished, read by the owner after it.
  std::exception_ptr FFatalException;
  plateforme::TypeHandleSysteme FEvenementFin;
};

// The text of an exception made for a thread that ended without one.
OV_TEXTE_RESSOURCE(SAucunMessage, "Aucun message");
// The failure to create a synchronisation event (an error code and its text).
OV_TEXTE_RESSOURCE(SEchecCreationEvenement,
                   "Échec de la création d'un événement de synchronisation (CreateEvent, 0x%0:.8x) : %1:s");

}  // namespace orvane
