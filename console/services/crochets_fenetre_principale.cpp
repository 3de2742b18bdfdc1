/*
 * Holds two process-wide replaceable callbacks and runs them on request, falling back to a
 * built-in answer or action when none is set.
 */
#include "console/services/crochets_fenetre_principale.h"

#include "application/application_orvane_vcl.h"

#include <utility>

namespace orvane {

namespace {

// A local static is built on first use, so a hook can be set even during static initialisation.
TCrochetApplicationMinimisee& CrochetMinimisee() {
  static TCrochetApplicationMinimisee crochet;
  return crochet;
}

TCrochetTerminerApplication& CrochetTerminer() {
  static TCrochetTerminerApplication crochet;
  return crochet;
}

}  // namespace

void DefinirCrochetApplicationMinimisee(TCrochetApplicationMinimisee crochet) {
  CrochetMinimisee() = std::move(crochet);
}

bool ApplicationMinimisee() { return CrochetMinimisee() ? CrochetMinimisee()() : false; }

void DefinirCrochetTerminerApplication(TCrochetTerminerApplication crochet) { CrochetTerminer() = std::move(crochet); }

void TerminerApplication() {
  // An empty std::function would throw std::bad_function_call if invoked, hence the test before
  // the call.
  if (CrochetTerminer()) {
    CrochetTerminer()();
  } else {
    DemanderFinApplication();
  }
}

}  // namespace orvane
