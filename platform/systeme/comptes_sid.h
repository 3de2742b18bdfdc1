// The accounts that security identifiers (SIDs) stand for, in place of the
// Windows account lookup: the well-known SIDs of the SDDL texts
// that the system reads (the built-in groups, the authorities' accounts,
// everyone) answer the domain and name that Windows shows for
// them, and the SIDs of local accounts ("S-1-22-1-<uid>" for a user,
// "S-1-22-2-<gid>" for a group) answer the machine's name and the account's
// name.
//
//   QString domaine, nom;
//   NomCompteSid(u"S-1-5-32-545"_qs, domaine, nom);   // "BUILTIN", "Utilisateurs"
//
// Like every call of the platform layer it reports failure as a system call
// does: false, with the code left in errno (ENOENT: no account known for the
// SID). Thread-safe.
#pragma once

#include <QString>

namespace orvane::plateforme {

// The domain (empty for an account without one, such as everyone) and the
// name of the account.
bool NomCompteSid(const QString& sid, QString& domaine, QString& nom);

}  // namespace orvane::plateforme
