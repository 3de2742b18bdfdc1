// Files and folders as the system sees them: attributes, exclusive creation,
// removal, listing, appending and the current folder. Paths are local POSIX
// paths, passed to the system in its encoding. Links are never followed
// unless a call says so: a link is an entry of its own.
//
//   TypeAttributsFichier a;
//   if (!LireAttributs(chemin, true, a)) ... errno == ENOENT: nothing there
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane::plateforme {

enum class TypeEntree { Fichier, Dossier, Lien, Autre };

struct TypeAttributsFichier {
  TypeEntree type = TypeEntree::Autre;
  uint64_t taille = 0;
  // The last write as a file time (hundreds of nanoseconds since 1601-01-01 UTC).
  uint64_t fileTimeEcriture = 0;
  // Permission bits (07777).
  uint32_t mode = 0;
  uint32_t proprietaire = 0;
  uint32_t groupe = 0;
  // The last write in nanoseconds since 1970-01-01 UTC, the device and the
  // inode: with the size, what tells a file rewritten or replaced (a rename
  // gives a new inode) even within one tick of a coarse clock.
  int64_t nanosecondesEcriture = 0;
  uint64_t peripherique = 0;
  uint64_t inode = 0;
};

struct TypeEntreeDossier {
  QString nom;
  TypeEntree type = TypeEntree::Autre;
};

// The attributes of the entry; with suivreLiens a link answers for its target.
bool LireAttributs(const QString& chemin, bool suivreLiens, TypeAttributsFichier& attributs);
// The attributes of the entry open as descripteur.
bool LireAttributsDescripteur(int descripteur, TypeAttributsFichier& attributs);
// Creates an empty file in one step, failing (EEXIST) when anything is there.
bool CreerFichierExclusif(const QString& chemin, uint32_t mode);
// Removes a file, a link (not its target) or any other non-folder entry.
bool SupprimerFichier(const QString& chemin);
// Removes an empty folder.
bool SupprimerDossier(const QString& chemin);
// Creates one folder (its parent must exist).
bool CreerDossier(const QString& chemin, uint32_t mode);
// The entries of a folder, "." and ".." left out, in the system's order.
bool ListerDossier(const QString& chemin, std::vector<TypeEntreeDossier>& entrees);
// Gives the owner the write right on the entry (not through a link), as
// clearing a read-only attribute does.
bool RendreModifiable(const QString& chemin);
// Removes the entries of a folder that filtre accepts (asked with each
// name), each folder among them with all its content. The folder itself is
// never reached through a link (ELOOP or ENOTDIR), and every step works
// from a handle on the folder that holds the entry: an entry swapped for a
// link meanwhile is removed as a link, its target left alone. The owner's
// rights that emptying a folder needs are given back to it: a read-only
// folder does not keep its entries from being removed. The first
// failure stops; the removal of a sub-folder is still tried after emptying
// it failed.
bool ViderDossier(const QString& chemin, const std::function<bool(const QString& nom)>& filtre);
// The same for every entry of the folder open as descripteur (a folder
// reached once, by whatever means the caller trusts).
bool ViderDescripteurDossier(int descripteur);
// An entry met by ParcourirArborescence: the path it had when the walk
// reached it (for messages), its attributes, and a descriptor on it opened
// without following a link (O_PATH: for the calls that take a descriptor,
// acl_posix.h), valid during the visit.
struct TypeEntreeParcourue {
  QString chemin;
  TypeAttributsFichier attributs;
  int descripteur = -1;
};
// Walks the file or folder and everything below it from descriptors: each
// entry is opened from the descriptor of the folder that holds it, never
// through a link, and its attributes are read through its own descriptor.
// Links and entries that are neither files nor folders are left out, and so
// is whatever lies on another file system than the start (a mount point is
// never crossed): an entry swapped while the walk runs is met as what it
// is when opened, and a folder moved away meanwhile is walked where it now
// is, never the place its old path leads to. visiter sees a folder before
// its content and answers 0 to go on, or an error code that stops the
// walk. Returns 0 or the first error (visiter's, or a step's errno); a
// start that is a link is left out (0).
int ParcourirArborescence(const QString& chemin, const std::function<int(const TypeEntreeParcourue&)>& visiter);
// Sets the last-write time (a file time) of the entry, links followed.
bool ModifierDateEcriture(const QString& chemin, uint64_t fileTime);
// Replaces the file's content in one step: the bytes go to a new file of
// the same folder ("<name>.tmp" and 16 hexadecimal digits, created with the
// mode exactly, whatever the umask, and locked while it is written), which
// is synced once every byte has reached it and only then renamed over the
// file. On any failure the file stays as it was, the new one is removed and
// errno tells why (ENOSPC, EFBIG, EIO...). A temporary file that an earlier
// save of the same file left behind, its process killed, is removed first.
bool RemplacerFichier(const QString& chemin, const QByteArray& octets, uint32_t mode);
// The same for a file the console's programs share, which may hold
// secrets: mode 0660, the console's group (GroupeConsole); a group that
// cannot be given leaves it 0600, never readable by others.
bool RemplacerFichierPartage(const QString& chemin, const QByteArray& octets);
// Appends the bytes in one write to the file, created (mode 0600) when
// missing, with its missing folders (mode 0755 less the umask): concurrent
// appenders never mix or lose lines. Only a regular file of the writing
// account that no other name reaches is written (EACCES for another's or a
// hard link, ELOOP for a final link, anything else refused); a
// level of the path is reached through a link only from a folder that no
// other account may write (a group-writable tree, the shared temporary
// folder: ELOOP), never for a folder made here.
bool AjouterAuFichier(const QString& chemin, const QByteArray& octets);
// Opens a file for reading as the program reads one from a shared place:
// a final link is refused (ELOOP) unless suivreLien (a link that the caller
// itself named), the open never waits (a FIFO, a device), and only a
// regular file is accepted (EISDIR for a folder, EINVAL for anything
// else). The descriptor goes to the caller.
bool OuvrirFichierRegulier(const QString& chemin, bool suivreLien, int& descripteur);
// The whole content of an open regular file: refused (EFBIG) when its size
// passes tailleMax, checked before anything is read, and reading stops past
// tailleMax whatever the file does meanwhile.
bool LireDescripteurBorne(int descripteur, uint64_t tailleMax, QByteArray& octets);
// Both: the content of a regular file of at most tailleMax bytes.
bool LireFichierRegulier(const QString& chemin, uint64_t tailleMax, bool suivreLien, QByteArray& octets);
// Opens the file for reading and writing with writes denied to other
// openers (an exclusive lock, EWOULDBLOCK when another holder has it),
// created (mode 0600) when creer and missing. The descriptor goes to the caller.
bool OuvrirFichierEcritureExclusive(const QString& chemin, bool creer, int& descripteur);
// Opens the file for reading with writes denied to other openers (a shared
// lock, EWOULDBLOCK when a writer holds an exclusive one), as
// OuvrirFichierRegulier opens it (no final link, a regular file only). The
// descriptor goes to the caller.
bool OuvrirFichierLectureSansEcriture(const QString& chemin, int& descripteur);
// The current folder of the process.
bool DossierCourant(QString& chemin);

}  // namespace orvane::plateforme
