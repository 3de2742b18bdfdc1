// The entry through which the program opens its configuration mode
// (folder rights, web reservations, services), relaunching itself with the
// administrator's rights when needed. The program installs the launcher
// (LancerConfigAdminWindowsEleve); until then LancerConfigAdminWindows does
// nothing and answers false.
//
//   TypeParamConfigAdminWindows p;
//   p.Titre = SAttributionDesDroits.Charger();
//   p.DossierConfig = dossier;
//   LancerConfigAdminWindows(p);
//
// Main thread only.
#pragma once

#include "application/config_systeme/param_config_admin_windows.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_systeme/parametres_service.h"
#include "foundation/systeme/attente.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

using TLanceurConfigAdminWindows = std::function<void(const TypeParamConfigAdminWindows&)>;

// Installs the launcher (an empty one removes it); returns the previous one.
TLanceurConfigAdminWindows InstallerLanceurConfigAdminWindows(TLanceurConfigAdminWindows lanceur);
// Runs the installed launcher; false when none is installed.
bool LancerConfigAdminWindows(const TypeParamConfigAdminWindows& parametres);

// The first argument of the configuration mode.
inline constexpr char16_t kArgumentConfigAdminWindows[] = u"CONFIG_ADMIN_WINDOWS";
// The program that runs another with the administrator's rights, found in the PATH.
inline constexpr char16_t kProgrammeElevation[] = u"pkexec";

// The copy of the program that the elevation runs as root: a folder that
// only root can write, filled and refreshed by scripts/lancer.sh, which also
// writes the polkit rule that names it (the build folder, which its user
// can write, is never run as root). OV_PROGRAMME_ELEVATION names another
// copy (tests).
inline constexpr char16_t kProgrammeEleve[] = u"/usr/local/libexec/orvane/AdminServeur";
// The polkit rule through which the elevation shows the mode's window.
inline constexpr char16_t kRegleElevation[] = u"/usr/share/polkit-1/actions/fr.orvane.adminserveur.policy";
QString ProgrammeEleve();

OV_TEXTE_RESSOURCE(SElevationSansPkexec,
                   "L'élévation des droits d'administrateur n'est pas disponible : pkexec n'est pas installé.");
OV_TEXTE_RESSOURCE(SElevationSansProgramme,
                   "L'élévation des droits d'administrateur n'est pas disponible : la copie du programme pour "
                   "l'administrateur (%s) n'est pas installée (scripts/lancer.sh l'installe).");
OV_TEXTE_RESSOURCE(SElevationSansRegle,
                   "L'élévation des droits d'administrateur n'est pas disponible : la règle polkit (%s) n'est pas "
                   "installée (scripts/lancer.sh l'installe).");

// Why this process cannot run the configuration mode elevated, in one
// sentence (no pkexec, no copy of the program for root, no polkit rule);
// empty when it can, or when it runs as root and needs none.
QString ElevationIndisponible();

// The arguments of the elevation program: the program to run as root
// (ProgrammeEleve), the mode's argument and the parameter text, each one
// argument (no shell).
QStringList ArgumentsElevationConfigAdminWindows(const QString& executable,
                                                 const TypeParamConfigAdminWindows& parametres);

// Opens the configuration inside this process (read-only unless it runs as
// root). The windows install it; until then nothing opens.
using TOuvertureLocaleConfigAdminWindows =
    std::function<void(const TypeParamConfigAdminWindows& parametres, IAttente* attente)>;
TOuvertureLocaleConfigAdminWindows InstallerOuvertureLocaleConfigAdminWindows(TOuvertureLocaleConfigAdminWindows o);

// The launcher: not root, the program's copy for root runs through the
// elevation program and the call waits for its end with no time limit (through the
// registered IAttente when there is one: a stop of the application ends it
// and raises EAbort "Arrêt de l'application en cours..."). Root, or the
// elevation missing, refused or failing (exit codes 126 and 127, or no
// start, ElevationIndisponible), or a parameter that cannot travel as an
// argument: the configuration opens in this process.
void LancerConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& parametres);

// The elevation step alone: true when the elevated program ran (its own exit
// code in codeSortie), false when the configuration must open here.
bool LancerProcessusConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                                            uint32_t& codeSortie);

OV_TEXTE_RESSOURCE(SGestionServicesWindows, "Gestion des services Windows");
OV_TEXTE_RESSOURCE(SCheminExecutableServiceNonRenseigne, "Chemin de l'exécutable du service Windows non renseigné");

// The configuration's parameters for one service action, titled "Gestion des
// services Windows", with no tab. Raises "Chemin de l'exécutable du service
// Windows non renseigné" for a creation whose service has no program.
TypeParamConfigAdminWindows ParamGestionServiceWindows(TypeGenreActionServiceWindows action,
                                                       IParametresServicesNT* service, const QString& nomApplication,
                                                       bool silencieux, bool sansMessageReussite);

// Runs the action through LancerConfigAdminWindows (raising as above first).
void GererServiceWindows(TypeGenreActionServiceWindows action, IParametresServicesNT* service,
                         const QString& nomApplication, bool silencieux, bool sansMessageReussite);
// Creates the service, and starts it too when demarrer.
void CreerServiceWindows(IParametresServicesNT* service, const QString& nomApplication, bool silencieux,
                         bool sansMessageReussite, bool demarrer);
// Delete, start, stop the service of that name.
void SupprimerServiceWindows(const QString& identifiant, bool silencieux, bool sansMessageReussite);
void DemarrerServiceWindows(const QString& identifiant, bool silencieux, bool sansMessageReussite);
void ArreterServiceWindows(const QString& identifiant, bool silencieux, bool sansMessageReussite);

}  // namespace orvane
