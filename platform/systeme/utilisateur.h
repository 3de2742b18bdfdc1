// The account the process runs as: its names, its login session, whether it
// has the administrator's rights, and the group that the console and the
// servers share (the group that rights "for every user" are given to, so
// that nothing is ever opened to the whole machine).
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <QString>

#include <cstdint>

namespace orvane::plateforme {

// The environment variable naming the console's group (a name or a number);
// without it, the group "orvane" when it exists, else the process's group.
inline constexpr char kVariableGroupeConsole[] = "OV_GROUPE_CONSOLE";

// The login name of the effective user.
bool NomConnexion(QString& nom);
// The full name of the account (the first field of its comment); ENODATA when it has none.
bool NomCompletUtilisateur(QString& nom);
// The host's name.
bool NomMachine(QString& nom);
// The login session of the process; 0 when the process belongs to none
// (started by the system, or the kernel keeps no sessions).
bool SessionConnexion(uint32_t& session);
// True when the process runs with the administrator's rights (effective user 0).
bool EstSuperUtilisateur();
// The effective user's numeric identifier.
uint32_t UtilisateurEffectif();
// The group of the console and the servers.
bool GroupeConsole(uint32_t& groupe);

}  // namespace orvane::plateforme
