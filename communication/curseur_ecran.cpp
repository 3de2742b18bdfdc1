/*
 * Keeps one replaceable hook for the screen cursor and passes cursor numbers to it; without one,
 * nothing happens.
 */
#include "communication/curseur_ecran.h"

#include <utility>

namespace orvane {

namespace {
TCrochetCurseurEcran& Crochet() {
  static TCrochetCurseurEcran crochet;
  return crochet;
}
}  // namespace

void DefinirCrochetCurseurEcran(TCrochetCurseurEcran crochet) { Crochet() = std::move(crochet); }

void DefinirCurseurEcran(int32_t curseur) {
  if (Crochet()) Crochet()(curseur);
}

}  // namespace orvane
