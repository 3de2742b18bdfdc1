/*
 * Keeps a single function pointer; the chain exists only if whoever installs a hook keeps the
 * answer and calls it.
 */
#include "application/boucle/proc_initialisation.h"

namespace orvane {

namespace {

TProcInitialisation& CrochetProcInitialisation() {
  static TProcInitialisation crochet = nullptr;
  return crochet;
}

}  // namespace

TProcInitialisation InstallerProcInitialisation(TProcInitialisation procedure) {
  // Read before the overwrite: with A in place, installing B answers A.
  const TProcInitialisation precedente = CrochetProcInitialisation();
  CrochetProcInitialisation() = procedure;
  return precedente;
}

TProcInitialisation ProcInitialisation() { return CrochetProcInitialisation(); }

void ExecuterProcInitialisation() {
  if (const TProcInitialisation crochet = CrochetProcInitialisation()) crochet();
}

}  // namespace orvane
