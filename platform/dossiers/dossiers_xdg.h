// The roots under which the system keeps its files: the user's settings,
// data and runtime folders (XDG), the machine-wide data folder, the user's
// documents and the temporary folder. Each root is read from its environment
// variable at the call, so that tests point every store at a temporary
// folder and never touch real ones:
//
//   XDG_CONFIG_HOME    settings of the user        default $HOME/.config
//   XDG_DATA_HOME      data of the user            default $HOME/.local/share
//   XDG_RUNTIME_DIR    sockets and locks           default $TMPDIR/Orvane-<user id>, or its
//                                                  replacement (dossier_execution_secours.h)
//   XDG_DOCUMENTS_DIR  documents                   default user-dirs.dirs, then $HOME/Documents
//   OV_DONNEES_MACHINE machine-wide data           default /var/lib
//   OV_EXECUTION_MACHINE machine-wide sockets      default /run
//   TMPDIR             temporary files             default /tmp
//
// OV_DONNEES_MACHINE and OV_EXECUTION_MACHINE serve tests only: a process
// running as root ignores them (its environment could come from a user it
// must not trust), and so do the servers that the supervisor starts (their
// environment is its own). A test process sets the machine-wide roots for
// itself instead (FixerRacineDonneesMachine, FixerRacineExecutionMachine),
// which every process honours.
//
// The maker's folder (kDossierFabricant) goes under these roots. Paths come
// without a trailing separator, except the temporary folder's, which keeps
// one. Thread-safe as long as nobody changes the environment meanwhile.
#pragma once

#include <QString>

namespace orvane::plateforme {

// The maker's folder under each root.
inline constexpr char16_t kDossierFabricant[] = u"Orvane";

// The environment variable that moves the machine-wide data root.
inline constexpr char kVariableDonneesMachine[] = "OV_DONNEES_MACHINE";

QString DossierConfigurationUtilisateur();
QString DossierDonneesUtilisateur();
QString DossierExecutionUtilisateur();
QString DossierDocumentsUtilisateur();
// The root of machine-wide data (the common application-data folder).
QString DossierDonneesMachine();
// The machine-wide root that the process sets for itself (tests): it wins
// over the environment. Empty: none (the default).
void FixerRacineDonneesMachine(const QString& chemin);
QString RacineDonneesMachineFixee();
// The environment variable that moves the machine-wide runtime root.
inline constexpr char kVariableExecutionMachine[] = "OV_EXECUTION_MACHINE";

// The root of the machine's runtime files shared between accounts (the
// sockets that stand for named pipes).
QString DossierExecutionMachine();
// The machine-wide runtime root that the process sets for itself (tests):
// it wins over the environment. Empty: none (the default).
void FixerRacineExecutionMachine(const QString& chemin);
QString RacineExecutionMachineFixee();

// The temporary folder, with its trailing separator.
QString DossierTemporaire();
// The user's home folder: $HOME, else the account's own.
QString DossierPersonnel();

// Creates a folder of the maker's folder in the user's runtime folder (the
// missing levels above them mode 0700) and checks every level from the
// maker's folder down: a folder, not a link (ELOOP or ENOTDIR), of this
// user, of mode 0700 — else EACCES. Without XDG_RUNTIME_DIR the runtime
// folder is a folder of the shared temporary folder named after the user
// id, checked as the levels below it: another account cannot take that
// name before the user (what it held would reach that account), nor lock
// the user out of its sockets and locks by creating a common name first,
// nor by taking the user's own name: a folder of the user's replaces it
// (dossier_execution_secours.h).
bool PreparerDossierExecutionPrive(const QString& dossier);

// Creates a machine-wide folder of the maker's folder: the levels below the
// machine-wide data root (the maker's folder first) get the console's group
// and mode 0755, the folder itself that group and the mode given, exactly,
// whatever the umask and whichever store creates them first. Existing
// levels are left as they are. When the console's group cannot be given, a
// mode that opens the folder to a group is narrowed to its owner.
bool CreerDossierMachine(const QString& dossier, uint32_t mode);

}  // namespace orvane::plateforme

namespace orvane::plateforme {

// Creates a data folder with its missing parents: below the machine-wide
// root as CreerDossierMachine does (shared with the console's group, mode
// 02770; the maker's folder itself 03770, sticky), elsewhere with the
// default rights (0777 less the umask). The
// system folder (dossier_systeme.h), what it holds and what holds it are
// refused (EACCES).
bool CreerDossierDonnees(const QString& dossier);

}  // namespace orvane::plateforme
