/*
 * Holds the one set of diagnostics makers, which installation swaps for another and readers see by
 * reference.
 */
#include "application/services/services_diagnostics.h"

#include <utility>

namespace orvane {

namespace {

TypeCreationsDiagnostics& Creations() {
  // Built at first use, with every maker empty until an installation.
  static TypeCreationsDiagnostics creations;
  return creations;
}

}  // namespace

TypeCreationsDiagnostics InstallerCreationsDiagnostics(TypeCreationsDiagnostics creations) {
  return std::exchange(Creations(), std::move(creations));
}

// The reference follows later installations; copy a maker before running it if it may be replaced
// meanwhile.
const TypeCreationsDiagnostics& CreationsDiagnostics() { return Creations(); }

IPtr<IAfficheurTrace> CreerAfficheurTrace(const QString& titre) {
  const TypeCreationsDiagnostics& creations = Creations();
  return creations.AfficheurTrace ? creations.AfficheurTrace(titre) : IPtr<IAfficheurTrace>();
}

}  // namespace orvane
