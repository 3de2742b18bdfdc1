/*
 * Connects the diagnostics screens to the rest of the program by registering functions and a
 * factory that create them on request. The menu, trace viewer, debugger stop request and structure
 * spy go in as one set; the tree debugger, options editor and memo debugger are each registered
 * separately.
 */
#include "diagnostics/ecrans/installation_diagnostics.h"

#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/debogueur_arbre_html.h"
#include "diagnostics/ecrans/demande_arret_debogueur.h"
#include "diagnostics/ecrans/espion_structure.h"
#include "diagnostics/ecrans/fiche_parametrage_orvane.h"
#include "diagnostics/ecrans/fiche_trace.h"
#include "diagnostics/ecrans/memo_source_html.h"
#include "diagnostics/ecrans/menu_orvane.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QScopeGuard>

#include <utility>

namespace orvane {

void InstallerDiagnostics() {
  // The set is changed in a local variable and handed back whole, so an entry not assigned below
  // keeps the value it came with.
  TypeCreationsDiagnostics creations = CreationsDiagnostics();
  creations.MenuOrvane = [] { return IPtr<IMenuOrvane>(Creer<TServiceMenuOrvane>()); };
  // The viewer looks for its comparison tool when constructed, so a changed setting counts from
  // the next viewer created.
  creations.AfficheurTrace = [](const QString& titre) {
    return IPtr<IAfficheurTrace>(Creer<TAfficheurTraceFicheTrace>(titre));
  };
  creations.DemanderArretDebogueur = &DemanderArretDebogueur;
  creations.EspionStructure = [](TypeParametresF11& parametres) {
    TInstanciateurF11 espion(parametres);
    // The choices go back even when the spy fails.
    const auto rendre = qScopeGuard([&] { parametres = espion.FParams; });
    espion.ShowInfos();
  };
  InstallerCreationsDiagnostics(std::move(creations));
  // Installed again, the factory replaces the one before.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurTVDebugger::IID);
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      IInstanciateurTVDebugger::IID, IPtr<IInstanciateurTVDebugger>(Creer<TInstanciateurTVDebugger>()));
  InstallerCreationEditeurOptionsDynamiques(
      [] { return IPtr<IEditeurOptionsDynamiques>(Creer<TEditeurOptionsDynamiquesFiche>()); });
  InstallerInstanciateurMemoDebugger();
}

}  // namespace orvane
