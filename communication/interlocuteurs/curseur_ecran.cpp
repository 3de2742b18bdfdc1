/*
 * Keeps the hook and the last cursor in function-local statics, built at first use. A change is
 * remembered before the hook runs, so the hook already reads the new value.
 */
#include "communication/interlocuteurs/curseur_ecran.h"

#include <utility>

namespace orvane {

namespace {
TCrochetCurseurEcran& Crochet() {
  static TCrochetCurseurEcran crochet;
  return crochet;
}
int32_t& Courant() {
  static int32_t courant = kCurseurDefaut;
  return courant;
}
}  // namespace

void DefinirCrochetCurseurEcran(TCrochetCurseurEcran crochet) { Crochet() = std::move(crochet); }

void DefinirCurseurEcran(int32_t curseur) {
  Courant() = curseur;
  if (Crochet()) Crochet()(curseur);
}

int32_t CurseurEcran() { return Courant(); }

}  // namespace orvane
