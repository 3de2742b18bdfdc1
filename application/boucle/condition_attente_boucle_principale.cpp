/*
 * Runs Qt's event loop with a condition hooked on it that gives the main-loop services a turn
 * before each block. The same condition is called once more by hand after the loop, when the
 * terminated flag is already set.
 */
#include "application/boucle/condition_attente_boucle_principale.h"

#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/crochet_boucle_principale.h"
#include "foundation/services_application/services_application.h"

#include <QCoreApplication>

namespace orvane {

TConditionAttenteBouclePrincipale::TConditionAttenteBouclePrincipale() : TObjetInterfacable(true) {}

bool TConditionAttenteBouclePrincipale::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TConditionAttenteBouclePrincipale::EstAtteinte(bool /*arretDemande*/, bool avantBlocage) {
  if (!avantBlocage) return false;
  // Invoquer answers true when no service has more to do; the negation turns that into permission
  // to block.
  return !TServicesApplication::Invoquer(dsiBouclePrincApp);
}

int ExecuterBouclePrincipale() {
  const IPtr<IConditionFinDAttente> condition = Creer<TConditionAttenteBouclePrincipale>();
  int code = 0;
  {
    // The loop is over, also when a service let an exception out of it.
    struct TFinBoucle {
      ~TFinBoucle() { SignalerApplicationTerminee(); }
    } fin;
    // Declared after fin, so it is destroyed first: the hook is off the loop before the terminated
    // flag is set, on a normal end and on an exception alike.
    TCrochetBouclePrincipale niveau(condition.get());
    code = QCoreApplication::exec();
  }
  condition->EstAtteinte(true, true);
  return code;
}

}  // namespace orvane
