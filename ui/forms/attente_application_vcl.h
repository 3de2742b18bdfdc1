// The graphical application's wait (IAttente): the main thread keeps
// handling its events until the condition is reached, its wake-up timer set
// to the period asked when that period is shorter than the running one (none
// while the application stops), and put back afterwards. For modal waits it
// disables the visible windows and enables them again.
//
//   IPtr<IAttente> attente = Creer<TAttenteApplicationVcl>();
//   void* fenetres = attente->DesactiverFenetres();
//   attente->Attendre(condition, 100);
//   attente->ReactiverFenetres(fenetres);
//
// Main thread only, like the wait it extends.
#pragma once

#include "foundation/systeme/attente_application.h"

namespace orvane {

class TAttenteApplicationVcl : public TAttenteApplicationSansFenetre {
 public:
  // Frees itself at its last release.
  TAttenteApplicationVcl() = default;

  // Disables every visible, enabled top-level window; the list of those it
  // disabled, for ReactiverFenetres (null when none).
  void* DesactiverFenetres() override;
  // Enables again the windows of the list that still exist, and frees it.
  void ReactiverFenetres(void* liste) override;
};

}  // namespace orvane
