#include "diagnostics/ecrans/installation_diagnostics.h"

#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/demande_arret_debogueur.h"
#include "diagnostics/ecrans/fiche_trace.h"
#include "diagnostics/ecrans/menu_orvane.h"

#include <utility>

namespace orvane {

void InstallerDiagnostics() {
  TypeCreationsDiagnostics creations = CreationsDiagnostics();
  creations.MenuOrvane = [] { return IPtr<IMenuOrvane>(Creer<TServiceMenuOrvane>()); };
  creations.AfficheurTrace = [](const QString& titre) {
    return IPtr<IAfficheurTrace>(Creer<TAfficheurTraceFicheTrace>(titre));
  };
  creations.DemanderArretDebogueur = &DemanderArretDebogueur;
  InstallerCreationsDiagnostics(std::move(creations));
}

}  // namespace orvane
