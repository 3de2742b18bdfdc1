/*
 * Carries out file and folder operations on paths through POSIX calls, and translates between Unix
 * times and 100-nanosecond counts from 1601. Paths are encoded to the system's bytes just before a
 * call, and names that come back are decoded. Failure is false with the code in errno, which is
 * why errno is saved around a close on the error paths: the close could overwrite the code that
 * the caller needs.
 */
#include "platform/fichiers_systeme.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <memory>

namespace orvane::plateforme {

namespace {

constexpr uint64_t kUnitesParSeconde = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kSecondes1601A1970 = 11'644'473'600;

QByteArray Encoder(const QString& chemin) { return QFile::encodeName(chemin); }

TypeEntree TypeDuMode(mode_t mode) {
  if (S_ISREG(mode)) return TypeEntree::Fichier;
  if (S_ISDIR(mode)) return TypeEntree::Dossier;
  if (S_ISLNK(mode)) return TypeEntree::Lien;
  return TypeEntree::Autre;
}

// Units of 100 ns since 1601. 1970-01-01 gives 11,644,473,600 s x 10,000,000 =
// 116,444,736,000,000,000; a time before 1601 gives 0 rather than wrapping around.
uint64_t FileTimeDe(const timespec& t) {
  const int64_t secondes = static_cast<int64_t>(t.tv_sec) + kSecondes1601A1970;
  if (secondes < 0) return 0;
  return static_cast<uint64_t>(secondes) * kUnitesParSeconde + static_cast<uint64_t>(t.tv_nsec) / 100;
}

// write may take fewer bytes than asked, so the rest is sent again from where it stopped; an
// interrupted call is simply repeated.
bool EcrireTout(int fd, const char* octets, size_t taille) {
  while (taille > 0) {
    const ssize_t ecrits = write(fd, octets, taille);
    if (ecrits < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    octets += ecrits;
    taille -= static_cast<size_t>(ecrits);
  }
  return true;
}

// A successful close leaves errno as it was before; a failed one leaves its own code there.
bool Fermer(int fd) {
  const int erreur = errno;
  const bool ok = close(fd) == 0;
  if (ok) errno = erreur;
  return ok;
}

}  // namespace

bool LireAttributs(const QString& chemin, bool suivreLiens, TypeAttributsFichier& attributs) {
  if (chemin.isEmpty()) {
    errno = ENOENT;
    return false;
  }
  struct stat s {};
  const QByteArray c = Encoder(chemin);
  // Without suivreLiens a link is described itself, so its type is Lien and a dangling link still
  // succeeds.
  if ((suivreLiens ? stat(c.constData(), &s) : lstat(c.constData(), &s)) != 0) return false;
  attributs.type = TypeDuMode(s.st_mode);
  attributs.taille = static_cast<uint64_t>(s.st_size);
  attributs.fileTimeEcriture = FileTimeDe(s.st_mtim);
  // Keeps the permission, setuid, setgid and sticky bits, and drops the file type, already stored
  // in type.
  attributs.mode = s.st_mode & 07777;
  attributs.proprietaire = s.st_uid;
  attributs.groupe = s.st_gid;
  return true;
}

bool CreerFichierExclusif(const QString& chemin, uint32_t mode) {
  // O_EXCL makes an existing entry at the path, even a dangling link, fail with EEXIST instead of
  // being opened.
  const int fd = open(Encoder(chemin).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      static_cast<mode_t>(mode));
  if (fd < 0) return false;
  // The mode is the one asked for, whatever the umask.
  if (fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    const int erreur = errno;
    close(fd);
    errno = erreur;
    return false;
  }
  return close(fd) == 0;
}

bool SupprimerFichier(const QString& chemin) { return unlink(Encoder(chemin).constData()) == 0; }

bool SupprimerDossier(const QString& chemin) { return rmdir(Encoder(chemin).constData()) == 0; }

bool CreerDossier(const QString& chemin, uint32_t mode) {
  return mkdir(Encoder(chemin).constData(), static_cast<mode_t>(mode)) == 0;
}

bool ListerDossier(const QString& chemin, std::vector<TypeEntreeDossier>& entrees) {
  entrees.clear();
  const QByteArray c = Encoder(chemin);
  const int fd = open(c.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // From here the stream owns fd, and closedir closes it; when fdopendir fails, fd is still ours
  // to close.
  std::unique_ptr<DIR, int (*)(DIR*)> dossier(fdopendir(fd), &closedir);
  if (!dossier) {
    const int erreur = errno;
    close(fd);
    errno = erreur;
    return false;
  }
  // readdir returns null both at the end and on an error, and errno alone tells them apart. It is
  // cleared again after each listed entry, since fstatat may have set it.
  errno = 0;
  while (const dirent* e = readdir(dossier.get())) {
    const QByteArray nom(e->d_name);
    if (nom == "." || nom == "..") continue;
    TypeEntreeDossier entree;
    entree.nom = QFile::decodeName(nom);
    struct stat s {};
    // An entry whose attributes can't be read, such as one removed meanwhile, is still listed with
    // its default type.
    if (fstatat(fd, e->d_name, &s, AT_SYMLINK_NOFOLLOW) == 0) entree.type = TypeDuMode(s.st_mode);
    entrees.push_back(std::move(entree));
    errno = 0;
  }
  return errno == 0;
}

bool RendreModifiable(const QString& chemin) {
  struct stat s {};
  const QByteArray c = Encoder(chemin);
  if (lstat(c.constData(), &s) != 0) return false;
  // chmod would follow a link and change its target, so links are left alone and reported as
  // success. Otherwise 0444 becomes 0644.
  if (S_ISLNK(s.st_mode) || (s.st_mode & S_IWUSR)) return true;
  return chmod(c.constData(), (s.st_mode & 07777) | S_IWUSR) == 0;
}

bool ModifierDateEcriture(const QString& chemin, uint64_t fileTime) {
  const uint64_t secondes1601 = fileTime / kUnitesParSeconde;
  if (secondes1601 > static_cast<uint64_t>(LLONG_MAX)) {
    errno = EINVAL;
    return false;
  }
  timespec temps[2];
  temps[0].tv_sec = 0;
  // The access time stays as it is; just the write time changes.
  temps[0].tv_nsec = UTIME_OMIT;
  temps[1].tv_sec = static_cast<time_t>(static_cast<int64_t>(secondes1601) - kSecondes1601A1970);
  // The remainder becomes nanoseconds: 15,000,000 units are 1 s and 5,000,000 units, hence
  // 500,000,000 ns.
  temps[1].tv_nsec = static_cast<long>(fileTime % kUnitesParSeconde) * 100;
  return utimensat(AT_FDCWD, Encoder(chemin).constData(), temps, 0) == 0;
}

bool AjouterAuFichier(const QString& chemin, const QByteArray& octets) {
  const int fd = open(Encoder(chemin).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // One write: appends of other writers land before or after it, never inside.
  if (!EcrireTout(fd, octets.constData(), static_cast<size_t>(octets.size()))) {
    const int erreur = errno;
    close(fd);
    errno = erreur;
    return false;
  }
  return Fermer(fd);
}

bool OuvrirFichierEcritureExclusive(const QString& chemin, bool creer, int& descripteur) {
  const int fd = open(Encoder(chemin).constData(), O_RDWR | O_CLOEXEC | (creer ? O_CREAT : 0), 0600);
  if (fd < 0) return false;
  // A lock held through another open of the file fails at once with EWOULDBLOCK. Once taken, it
  // lasts until the descriptor handed to the caller is closed.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int erreur = errno;
    close(fd);
    errno = erreur;
    return false;
  }
  descripteur = fd;
  return true;
}

bool DossierCourant(QString& chemin) {
  // Given no buffer, getcwd allocates one of the needed size with malloc, hence the release with
  // free.
  std::unique_ptr<char, void (*)(void*)> c(getcwd(nullptr, 0), &free);
  if (!c) return false;
  chemin = QFile::decodeName(c.get());
  return true;
}

}  // namespace orvane::plateforme
