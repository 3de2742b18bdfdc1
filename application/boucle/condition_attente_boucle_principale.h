// The main loop of the main thread: Qt's event loop, with the idle pass and
// the wait condition of the main loop hung on it (TCrochetBouclePrincipale).
// When the loop has no event left it runs the dsiIdle services and the calls
// handed by worker threads, then asks TConditionAttenteBouclePrincipale,
// which runs the dsiBouclePrincApp services; while any of them has more to
// do the loop goes on at once, otherwise it sleeps until the next event.
//
//   const int code = ExecuterBouclePrincipale();   // until QCoreApplication::exit
//   TServicesApplication::Arreter();
//
// Main thread only; needs the application object (QCoreApplication or QApplication).
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"

namespace orvane {

// The wait condition of the main loop. Frees itself at its last release.
class TConditionAttenteBouclePrincipale : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionAttenteBouclePrincipale();

  // Asked before blocking (avantBlocage): runs the dsiBouclePrincApp
  // services and answers true, the loop must not block, when one of them
  // has more to do. Asked otherwise: false.
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Runs the main loop with a new TConditionAttenteBouclePrincipale until the
// application quits (QCoreApplication::exit), sets the application's
// terminated flag (ApplicationTerminee), then asks the condition once more
// with both flags true, so that the dsiBouclePrincApp services run a last
// time and see the flag. Answers the code given to exit. What a service lets
// out leaves the loop and comes out here (the flag set), without the last
// pass.
int ExecuterBouclePrincipale();

}  // namespace orvane
