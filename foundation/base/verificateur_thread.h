// TVerificateurThread: the thread affinity of an object that is not
// thread-safe, checked in debug and sanitizer builds (OV_VERIFIER_THREADS);
// in other builds it holds nothing and checks nothing.
//
// A checker is bound to the thread that creates it. Verifier stops the
// program with a message naming the class when another thread calls it,
// so that a race on state that is not atomic (reference counts) shows
// where it starts instead of corrupting memory later.
//
//   class TCache : public TObject {
//     void Ajouter(...) { FVerificateur.Verifier(this); ... }
//     TVerificateurThread FVerificateur;
//   };
//
// An object handed over to another thread is detached first (Detacher): the
// next thread that uses it becomes its thread. An object that guards its
// own state for several threads opts out (AutoriserTousThreads).
#pragma once

#include "foundation/base/objet.h"

#include <atomic>
#include <thread>

namespace orvane {

class TVerificateurThread {
 public:
#ifdef OV_VERIFIER_THREADS
  TVerificateurThread() noexcept : thread_(std::this_thread::get_id()) {}

  // Stops the program when the caller's thread is not the object's. A
  // detached checker binds to the caller.
  void Verifier(const TObject* objet) const noexcept {
    if (!SurSonThread()) Arreter(objet);
  }
  // True on the object's thread (a detached checker binds to the caller).
  bool SurSonThread() const noexcept;
  // The next thread that uses the object becomes its thread.
  void Detacher() noexcept { thread_.store(std::thread::id(), std::memory_order_relaxed); }
  // No check any more: the object guards itself for every thread.
  void AutoriserTousThreads() noexcept { tousThreads_.store(true, std::memory_order_relaxed); }

 private:
  [[noreturn]] static void Arreter(const TObject* objet) noexcept;

  mutable std::atomic<std::thread::id> thread_;
  std::atomic<bool> tousThreads_{false};
#else
  void Verifier(const TObject*) const noexcept {}
  bool SurSonThread() const noexcept { return true; }
  void Detacher() noexcept {}
  void AutoriserTousThreads() noexcept {}
#endif
};

}  // namespace orvane
