// The pending message boxes: a box that is queued rather than shown at once
// waits here until no box shown through the stack is on screen, so that
// messages raised while another one is open, or by code that must not
// block, come up one after the other, oldest first. Information boxes are
// queued by default, questions are shown at once; SetNonModal of a box
// (IGestionEmpilable) says otherwise. The stack also runs as a main-loop
// service, first when the loop falls idle, and shows what waits once no
// box of its own is open.
//
//   TPileMessagesEnAttente& pile = PileMessagesEnAttente();
//   pile.EmpilerMessage(boite);          // shown later, by the stack
//   pile.AfficherMaintenant(question);   // modally now, then
//   pile.AfficherMessagesEnAttente();    // what waited, in order
//
// Main thread only.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/services_application/services_application.h"

#include <QPointer>

#include <deque>
#include <vector>

namespace orvane {

class TOvCustomMessage;

// A box that may go through the stack: SetNonModal(true) queues it,
// SetNonModal(false) shows it at once. Set after construction, before the
// box is shown. Counts no reference on the box.
class IGestionEmpilable {
 public:
  virtual void SetNonModal(bool nonModal) = 0;

 protected:
  ~IGestionEmpilable() = default;
};

class TPileMessagesEnAttente : public TServiceOrvaneNonReentrant {
 public:
  TPileMessagesEnAttente();

  // Queues the box (not owned).
  void EmpilerMessage(TOvCustomMessage* boite);
  // The oldest queued box still alive; null when none.
  TOvCustomMessage* DepilerMessage();
  bool AMessagesEnAttente();
  // The most recently shown box of the stack that is still visible.
  bool MessageAfficheVisible(TOvCustomMessage*& boite);
  // Shows the box modally now. A box that frees itself when closed is
  // freed once its show has returned (its caller reads its result first).
  void AfficherMaintenant(TOvCustomMessage* boite);
  // Shows the queued boxes one after the other until none is left.
  void AfficherMessagesEnAttente();
  // Returns once no box shown by the stack is visible (or the application
  // ends): the main loop waits for events meanwhile, through the registered
  // wait (IAttente) or the plain one, and is woken when such a box closes.
  // A visible box that already has its answer is hidden first.
  void AttendreFinMessagesAffiches();

  // The idle pass: what waits comes up once no box of the stack is open.
  bool Traiter() override;

 private:
  std::deque<QPointer<TOvCustomMessage>> FEnAttente;
  std::vector<QPointer<TOvCustomMessage>> FAffiches;
};

// The process-wide stack, made on first use and registered then as an idle
// main-loop service (first of its trigger); freed at the early finalisation.
TPileMessagesEnAttente& PileMessagesEnAttente();

class TSingletonPileMessagesEnAttente : public TClasseFinalisable {
 public:
  static void Finaliser();
};

}  // namespace orvane
