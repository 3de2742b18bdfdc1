#include "application/boucle/proc_initialisation.h"

namespace orvane {

namespace {

TProcInitialisation& Crochet() {
  static TProcInitialisation crochet = nullptr;
  return crochet;
}

}  // namespace

TProcInitialisation InstallerProcInitialisation(TProcInitialisation procedure) {
  const TProcInitialisation precedente = Crochet();
  Crochet() = procedure;
  return precedente;
}

TProcInitialisation ProcInitialisation() { return Crochet(); }

void ExecuterProcInitialisation() {
  if (const TProcInitialisation crochet = Crochet()) crochet();
}

}  // namespace orvane
