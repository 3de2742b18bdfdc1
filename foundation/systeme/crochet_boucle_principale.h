// The main loop's own work hung on Qt's event loop of the main thread. Each
// time the event dispatcher is about to block, the idle pass runs (the
// dsiIdle main-loop services, then the calls that worker threads handed to
// the main thread); when it is done and the level in force has a wait
// condition (the main loop's), the condition is asked before blocking. A
// pass that did something (a delivery may leave more due at once) runs once
// more there rather than costing a turn of the loop. When the pass still
// has more to do, or the condition holds, the dispatcher is woken instead
// of sleeping; otherwise the thread sleeps until the next event: nothing
// polls.
//
//   {
//     TCrochetBouclePrincipale niveau(condition);   // the main loop's level
//     QCoreApplication::exec();
//   }
//
// While a level is hung, a worker thread that ends wakes the loop (the
// wake-up of TThread, unless another one is installed).
//
// Levels nest: a wait of the main thread hangs a level without condition
// for its duration, so that the idle pass goes on in nested loops while the
// main loop's condition is asked at its own level only. The wait gives its
// own end test instead, which it asks each time the loop returns: after a
// pass before blocking that did something, that test is asked there when
// the wait turns the loop itself (at the depth where it hung its level),
// and the loop is woken only when it holds. A level's condition
// is asked only by the event loop entered right after the level was hung
// (one exec deeper than where it was hung): a nested exec of any kind (a
// modal dialog, a menu, a message box, a local QEventLoop) runs the idle
// pass and never the condition. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"

#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SCrochetHorsThreadPrincipal,
                   "Erreur interne : la boucle principale n'existe que dans le thread principal.");

class TCrochetBouclePrincipale {
 public:
  // Hangs a level (conditionAvantBlocage may be null) at the current loop
  // depth; the first level connects to the dispatcher of the main thread,
  // unless still connected from an earlier level. Raises
  // "Erreur interne : la boucle principale n'existe que dans le thread
  // principal." off the main thread or without an application object.
  // finAttente: a wait's end test, for a level hung by a wait.
  explicit TCrochetBouclePrincipale(IConditionFinDAttente* conditionAvantBlocage,
                                    std::function<bool()> finAttente = {});
  // Takes the level off. With the last one the idle pass stops: the
  // connection stays, doing nothing until a level is hung again.
  ~TCrochetBouclePrincipale();
  TCrochetBouclePrincipale(const TCrochetBouclePrincipale&) = delete;
  TCrochetBouclePrincipale& operator=(const TCrochetBouclePrincipale&) = delete;

  // One idle pass: the dsiIdle services, then the calls handed to the main
  // thread. True when nothing more is to be done at once. avantBlocage: the
  // pass that runs because the dispatcher is about to block.
  static bool PasseInactivite(bool avantBlocage = false);
  // True during the innermost idle pass when it runs because the dispatcher
  // is about to block: a service may then leave the dispatcher something to
  // watch while it sleeps.
  static bool BlocageImminent();
};

}  // namespace orvane
