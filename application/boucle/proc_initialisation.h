// The chain of initialisation hooks of the graphical application: a library
// that must act once the application exists installs its hook, keeping the
// one installed before it and running that one first. The application's
// initialisation runs the last installed hook, once.
//
//   static TProcInitialisation precedente = InstallerProcInitialisation(&MonChargement);
//   void MonChargement() { if (precedente) precedente(); ... }
//
// Main thread only.
#pragma once

namespace orvane {

using TProcInitialisation = void (*)();

// Makes the procedure the hook; answers the one installed before (null: none).
TProcInitialisation InstallerProcInitialisation(TProcInitialisation procedure);
// The hook in place (null: none).
TProcInitialisation ProcInitialisation();
// Runs the hook in place, when there is one.
void ExecuterProcInitialisation();

}  // namespace orvane
