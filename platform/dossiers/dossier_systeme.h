// The machine folder of the system facilities' stand-ins: the machine's
// registry store, the service table, the HTTP server configuration, the
// machine's certificate stores and the global locks. It lies beside the
// application's data tree, never inside it:
//
//   <DossierDonneesMachine()>/Orvane           data tree: shared with the console's group
//   <DossierDonneesMachine()>/Orvane-systeme   system folder: written by root alone
//
// What the supervisor runs as root and the keys of the machine's
// certificates come from the system folder, so no rights grant, no
// data-folder creation and no configuration action ever opens it to the
// group: it is owned by root (by the process's own account when a test
// moved the machine-wide root), not writable by group or others, and a
// store refuses it otherwise. Only its lock folder is shared with the
// group (sticky: nobody removes another's lock files), and holds nothing
// but empty lock files.
//
//   if (!PreparerDossierSysteme(true)) ... errno
//   const QString fichier = DossierSystemeMachine() + u"/services.sqlite"_qs;
//
// An installation whose stores still lie in the data tree has them moved
// here by the first store opened by root (the account that owns the
// system folder): each store once, its access lists removed, owned by
// root, not writable by group or others, private keys 0600; a store that
// already exists here stays, and the old one stays where it was; a link
// or anything but a file or folder at a store's old name is left alone.
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <QString>

namespace orvane::plateforme {

// The system folder's name under the machine-wide data root.
inline constexpr char16_t kDossierSysteme[] = u"Orvane-systeme";

// The system folder, without trailing separator.
QString DossierSystemeMachine();

// Whether the path (an absolute path, compared once cleaned) is the system
// folder, lies in it or holds it: what a grant or a data folder must
// never reach.
bool ToucheDossierSysteme(const QString& chemin);

// Makes the system folder ready for a store: created (when creer and
// missing) with mode 0755, checked to be a folder that is not a link
// (ELOOP, ENOTDIR), owned by root or by this process's account and not
// writable by group or others (EACCES), ENOENT when it is missing; the
// stores of the data tree are moved into it the first time a process
// that owns it prepares it.
bool PreparerDossierSysteme(bool creer);

}  // namespace orvane::plateforme
