// TOvThread: the base of the long-lived worker threads (the communication
// thread of each service connection, the file-change notification thread,
// the SMTP client's thread, the HTTP-configuration watcher). It is told at
// creation whom to wake when it ends (or whenever it has news for its owner)
// and may have an end-of-initialisation event, which lets the owner wait
// until the thread is ready or learn why it could not become so.
//
//   auto* t = new TThreadCommunication(attente, /*avecInitialisation=*/true);
//   t->Start();
//   t->AttendreFinInitialisation();   // raises what stopped Execute before it was ready
//
// The constructor, Start, AttendreFinInitialisation and destruction belong to
// the owner's thread; SignalerFinInitialisation and ReveillerFinThread run on
// the worker thread.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/thread.h"
#include "platform/systeme/handle_systeme.h"

namespace orvane {

class TOvThread : public TThread {
 public:
  // Created suspended; holds a reference to reveilThreadControle (may be
  // null) for its whole life. avecInitialisation: with the
  // end-of-initialisation event, not signalled.
  TOvThread(IReveilThread* reveilThreadControle, bool avecInitialisation);
  // Stops and waits for the thread, then releases the event.
  ~TOvThread() override;

  // Called by the thread (from Execute) once it is ready; the event stays signalled.
  void SignalerFinInitialisation();
  // Called by the owner: returns once the thread is ready. When the thread
  // ended before it signalled, raises the exception that ended it, taken
  // over, or an Exception "Aucun message" when it ended normally. Only for a
  // thread created with avecInitialisation, once it is started.
  void AttendreFinInitialisation();

  // Wakes the control object when there is one, else as TThread does.
  void ReveillerFinThread() override;

  IReveilThread* ReveilThreadControle() const { return FReveilThreadControle.get(); }

 private:
  IPtr<IReveilThread> FReveilThreadControle;
  plateforme::TypeHandleSysteme FEvtFinInitialisation;
};

}  // namespace orvane
