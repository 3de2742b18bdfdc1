// The makers of the diagnostics services, installed by the program entry
// before the console runs (application/services/services_diagnostics.h): the
// developer menu (TServiceMenuOrvane), the trace viewers
// (TAfficheurTraceFicheTrace) and the assertion handler's break-point
// dialog (DemanderArretDebogueur); the console's options editor
// (TEditeurOptionsDynamiquesFiche); and, in the registry, the factory of the
// HTML viewers' render-tree debugger (TInstanciateurTVDebugger).
//
//   InstallerDiagnostics();
//
// Main thread only.
#pragma once

namespace orvane {

void InstallerDiagnostics();

}  // namespace orvane
