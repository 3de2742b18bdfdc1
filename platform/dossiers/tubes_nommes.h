// Named pipes as Unix-domain sockets: a pipe name ("\\.\pipe\Orvane\x\y")
// is a socket file in the machine's pipe folder (DossierTubes), stream
// sockets for byte pipes and sequenced packets for message pipes. The name
// is kept whole in one file name, each of its components made safe (no
// separator, never "." or ".."), and one too long for a socket address
// becomes a hash of the name. A socket whose path is still too long for the
// address (a deep folder) is reached through a descriptor of its folder, so
// that the pipes work wherever the machine's runtime root lies. The pipe
// folder is shared by the console and the data servers through the
// console's group and is never writable by others; a listener checks who
// connects (UtilisateurPair) against the accounts it allows.
//
//   QByteArray chemin;
//   CheminTube(u"\\\\.\\pipe\\Orvane\\Declaration"_qs, chemin);
//   const int e = EcouterTube(chemin, false, 0770, 16);   // a live listener: EADDRINUSE
//   const int c = ConnecterTube(chemin, false);           // no listener: ENOENT or ECONNREFUSED
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. Thread-safe.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {

// The environment variable naming the data servers' account (a name or a
// number); without it, the account "orvane" when it exists.
inline constexpr char kVariableCompteServeurs[] = "OV_COMPTE_SERVEURS";

// The folder of the pipes' sockets, below the machine's runtime root.
QString DossierTubes();

// The socket path of a pipe name. The prefix "\\.\pipe\" (case ignored) is
// dropped; in what is left, "%", "/", "#" and NUL are written %25, %2F, %23
// and %00, and a component "." or ".." has its dots written %2E. A path too
// long for a socket address, or a file name too long for the system, ends
// with "#" and 32 hexadecimal digits of the name's SHA-256 instead. EINVAL
// for an empty name.
bool CheminTube(const QString& nom, QByteArray& chemin);

// Creates the pipe folder when missing (the maker's folder mode 0755, the
// pipe folder the console's group and mode 03770) and checks every level
// from the maker's folder down: not a link (ELOOP), not writable by others,
// and the pipe folder sticky when its group may write (EACCES). A pipe
// folder of its own that lacks the sticky bit gets it.
bool PreparerDossierTubes();
// The same checks, creating nothing (ENOENT when a level is missing).
bool VerifierDossierTubes();

// message: sequenced packets (a message pipe), else a stream (a byte pipe).
// A path longer than a socket address is reached through a descriptor of
// its folder; ENAMETOOLONG when its file name does not fit even so, EINVAL
// for an empty path or one holding NUL.

// A listening socket (non-blocking) on the path, of the kind given. A
// socket file that nobody listens on any more is removed first; a live
// listener gives EADDRINUSE. The file gets the mode given (owner and
// console's group bits only) and the console's group before anybody may
// connect.
int EcouterTube(const QByteArray& chemin, bool message, uint32_t mode, int attente);
// Removes the socket file of a listener that is closing.
bool SupprimerTube(const QByteArray& chemin);

// A socket of the kind connected to the path, non-blocking. ENOENT or
// ECONNREFUSED when nobody listens; EAGAIN when the listener's queue is
// full; EPROTOTYPE when the listener is of the other kind.
int ConnecterTube(const QByteArray& chemin, bool message);
// A local socket of the kind, connected to nothing: what stands for a
// server's instance until a client comes.
int CreerInstanceTube(bool message);
// Closes a socket of a pipe.
bool FermerSocketTube(int socket);

// Takes the lock of a pipe name without waiting: a lock file beside the
// pipes' sockets, at the path CheminTube gives the name (mode 0660: the
// console's group through the pipe folder), held until the handle is closed
// (LibererVerrouNomme) and freed by the system when its holder ends,
// however it ends. EWOULDBLOCK when another holder has it.
int PrendreVerrouTube(const QString& nom);

// The user of the process at the other end of a local socket.
bool UtilisateurPair(int socket, uint32_t& utilisateur);
// The groups of the account of the process at the other end of a local
// socket: the group the system gives with the peer's credentials, then the
// groups the account belongs to (none more when its account is unknown).
// Nothing the peer sends counts.
bool GroupesPair(int socket, std::vector<uint32_t>& groupes);

// The accounts a pipe listener allows by default: root, the data servers'
// account (when there is one) and the effective user.
std::vector<uint32_t> ComptesAutorisesParDefaut();

}  // namespace orvane::plateforme
