/*
 * Keeps one process-wide launcher in a function-local static. Installing swaps it and hands back
 * the old one, and launching tests it first because calling an empty std::function throws.
 */
#include "application/lancement_config_admin_windows.h"

#include <utility>

namespace orvane {

namespace {

TLanceurConfigAdminWindows& Lanceur() {
  static TLanceurConfigAdminWindows lanceur;
  return lanceur;
}

}  // namespace

TLanceurConfigAdminWindows InstallerLanceurConfigAdminWindows(TLanceurConfigAdminWindows lanceur) {
  return std::exchange(Lanceur(), std::move(lanceur));
}

bool LancerConfigAdminWindows(const TypeParamConfigAdminWindows& parametres) {
  if (!Lanceur()) return false;
  Lanceur()(parametres);
  return true;
}

}  // namespace orvane
