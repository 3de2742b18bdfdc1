// The graphical application's wait (IAttente): the main thread keeps
// handling its events until the condition is reached, its wake-up timer set
// to the period asked when that period is shorter than the running one (none
// while the application stops), and put back afterwards, also when the
// condition raises; a worker thread wakes the wait at once with Reveiller.
// For modal waits it blocks the input of the visible windows (they keep
// painting) and gives it back, with the window that was active.
//
//   IPtr<IAttente> attente = Creer<TAttenteApplicationVcl>();
//   void* fenetres = attente->DesactiverFenetres();
//   attente->Attendre(condition, 100);
//   attente->ReactiverFenetres(fenetres);
//
// Main thread only, like the wait it extends; Reveiller from any thread.
#pragma once

#include "foundation/systeme/attente_application.h"

namespace orvane {

class TAttenteApplicationVcl : public TAttenteApplicationSansFenetre {
 public:
  // Frees itself at its last release.
  TAttenteApplicationVcl() = default;

  // Blocks every visible window that takes input (a window disabler,
  // desactivateur_fenetres.h); the disabler, for ReactiverFenetres (null
  // when it blocked nothing).
  void* DesactiverFenetres() override;
  // Gives back the windows of the disabler that still exist, and frees it.
  void ReactiverFenetres(void* liste) override;
};

}  // namespace orvane
