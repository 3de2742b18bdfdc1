/*
 * Keeps one replaceable hook and asks it again at every call, so no modifier state is stored
 * between calls.
 */
#include "application/boucle/modificateurs_clavier.h"

#include <utility>

namespace orvane {

namespace {
TCrochetModificateursClavier& Crochet() {
  static TCrochetModificateursClavier crochet;
  return crochet;
}
}  // namespace

void DefinirCrochetModificateursClavier(TCrochetModificateursClavier crochet) { Crochet() = std::move(crochet); }

uint32_t ModificateursClavier() { return Crochet() ? Crochet()() : 0; }

}  // namespace orvane
