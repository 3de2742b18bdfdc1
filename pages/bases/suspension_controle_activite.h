// Suspends the console lock's activity watch while it lives, so that a long
// command or a modal dialog of the pages does not count as inactivity; the
// watch resumes at the end of the scope, whatever happens.
//
//   const TSuspensionControleActivite suspension(entite->VerrouillageAdmin());
//
// Main thread only.
#pragma once

#include "console/serveurs/verrouillage_administration_authentification.h"

namespace orvane {

class TSuspensionControleActivite {
 public:
  // verrouillage may be null: nothing is suspended.
  explicit TSuspensionControleActivite(IVerrouillageAdministrationAuthentification* verrouillage)
      : FVerrouillage(verrouillage) {
    if (FVerrouillage) FVerrouillage->ActiverControleActivite(false);
  }
  ~TSuspensionControleActivite() {
    if (FVerrouillage) FVerrouillage->ActiverControleActivite(true);
  }
  TSuspensionControleActivite(const TSuspensionControleActivite&) = delete;
  TSuspensionControleActivite& operator=(const TSuspensionControleActivite&) = delete;

 private:
  IVerrouillageAdministrationAuthentification* FVerrouillage;
};

}  // namespace orvane
