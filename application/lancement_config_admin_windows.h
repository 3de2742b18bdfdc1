// The entry through which the program opens its configuration mode
// (folder rights, web reservations, services), relaunching itself with the
// administrator's rights when needed. The configuration mode installs the
// launcher; until then LancerConfigAdminWindows does nothing and answers false.
//
//   TypeParamConfigAdminWindows p;
//   p.Titre = SAttributionDesDroits.Charger();
//   p.DossierConfig = dossier;
//   LancerConfigAdminWindows(p);
//
// Main thread only.
#pragma once

#include <QString>

#include <functional>

namespace orvane {

// What the configuration mode is asked to set.
struct TypeParamConfigAdminWindows {
  QString Titre;
  // A folder whose rights are to be given to the console's users.
  QString DossierConfig;
};

using TLanceurConfigAdminWindows = std::function<void(const TypeParamConfigAdminWindows&)>;

// Installs the launcher (an empty one removes it); returns the previous one.
TLanceurConfigAdminWindows InstallerLanceurConfigAdminWindows(TLanceurConfigAdminWindows lanceur);
// Runs the installed launcher; false when none is installed.
bool LancerConfigAdminWindows(const TypeParamConfigAdminWindows& parametres);

}  // namespace orvane
