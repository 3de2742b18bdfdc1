#include "platform/systeme/fichiers_systeme.h"

#include "platform/systeme/aleatoire.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/utilisateur.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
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

uint64_t FileTimeDe(const timespec& t) {
  const int64_t secondes = static_cast<int64_t>(t.tv_sec) + kSecondes1601A1970;
  if (secondes < 0) return 0;
  return static_cast<uint64_t>(secondes) * kUnitesParSeconde + static_cast<uint64_t>(t.tv_nsec) / 100;
}

TypeAttributsFichier AttributsDe(const struct stat& s) {
  TypeAttributsFichier a;
  a.type = TypeDuMode(s.st_mode);
  a.taille = static_cast<uint64_t>(s.st_size);
  a.fileTimeEcriture = FileTimeDe(s.st_mtim);
  a.mode = static_cast<uint32_t>(s.st_mode & 07777);
  a.proprietaire = s.st_uid;
  a.groupe = s.st_gid;
  a.nanosecondesEcriture = static_cast<int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec;
  a.peripherique = static_cast<uint64_t>(s.st_dev);
  a.inode = static_cast<uint64_t>(s.st_ino);
  return a;
}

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

// Gives the owner of the open folder the rights to list and empty it.
bool OuvrirAuProprietaire(int dossier) {
  struct stat s {};
  if (fstat(dossier, &s) != 0) return false;
  if ((s.st_mode & S_IRWXU) == S_IRWXU) return true;
  return fchmod(dossier, (s.st_mode & 07777) | S_IRWXU) == 0;
}

// Opens the entry of the open folder as a folder, never through a link. A
// folder that its owner may not read gets that right back through a handle
// on the folder itself (the system's name of that handle, which no link
// can replace).
int OuvrirSousDossier(int parent, const char* nom) {
  const int fd = openat(parent, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  const TypeHandleSysteme repere(openat(parent, nom, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!repere) return -1;
  char lien[32];
  std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", repere.Get());
  struct stat s {};
  if (fstat(repere.Get(), &s) != 0 || chmod(lien, (s.st_mode & 07777) | S_IRWXU) != 0) return -1;
  return open(lien, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Removes the entry of the open folder; a folder that refuses for want of
// its owner's rights gets them back and is asked again.
bool RetirerEntree(int parent, const char* nom, int drapeaux) {
  if (unlinkat(parent, nom, drapeaux) == 0) return true;
  if (errno != EACCES || !OuvrirAuProprietaire(parent)) return false;
  return unlinkat(parent, nom, drapeaux) == 0;
}

bool ViderDescripteur(int dossier, const std::function<bool(const QString&)>* filtre);

// Removes the entry of the open folder, a folder with its content.
bool SupprimerEntree(int parent, const char* nom) {
  struct stat s {};
  if (fstatat(parent, nom, &s, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISDIR(s.st_mode)) {
    TypeHandleSysteme fd(OuvrirSousDossier(parent, nom));
    if (fd) {
      const bool contenu = OuvrirAuProprietaire(fd.Get()) && ViderDescripteur(fd.Get(), nullptr);
      fd.Reinitialiser();  // closed before the folder itself goes
      const bool dossier = RetirerEntree(parent, nom, AT_REMOVEDIR);
      return contenu && dossier;
    }
    // Swapped for something else since it was seen: removed as it is now.
    if (errno != ELOOP && errno != ENOTDIR) return false;
  }
  return RetirerEntree(parent, nom, 0);
}

// The names in the open folder, "." and ".." left out, read through a copy
// of its descriptor (the folder's own stays open and unmoved).
bool NomsDuDossier(int dossier, std::vector<QByteArray>& noms) {
  noms.clear();
  TypeHandleSysteme copie(fcntl(dossier, F_DUPFD_CLOEXEC, 0));
  if (!copie) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> liste(fdopendir(copie.Get()), &closedir);
  if (!liste) return false;
  // The listing closes the copy from now on.
  (void)copie.Abandonner();
  errno = 0;
  while (const dirent* e = readdir(liste.get())) {
    const QByteArray nom(e->d_name);
    if (nom != "." && nom != "..") noms.push_back(nom);
    errno = 0;
  }
  return errno == 0;
}

// Removes the entries of the open folder that the filter accepts (all
// without filter); the names are read first, then removed one by one.
bool ViderDescripteur(int dossier, const std::function<bool(const QString&)>* filtre) {
  std::vector<QByteArray> noms;
  if (!NomsDuDossier(dossier, noms)) return false;
  for (const QByteArray& nom : noms) {
    if (filtre && !(*filtre)(QFile::decodeName(nom))) continue;
    if (!SupprimerEntree(dossier, nom.constData())) return false;
  }
  return true;
}

// The temporary files of a save: the file's name, ".tmp", 16 hexadecimal digits.
constexpr char kSuffixeTemporaire[] = ".tmp";
constexpr qsizetype kChiffresTemporaire = 16;

bool EstTemporaireDe(const QByteArray& entree, const QByteArray& nom) {
  const QByteArray prefixe = nom + kSuffixeTemporaire;
  if (entree.size() != prefixe.size() + kChiffresTemporaire || !entree.startsWith(prefixe)) return false;
  for (qsizetype i = prefixe.size(); i < entree.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(entree[i]))) return false;
  return true;
}

// Removes the temporary files that saves of the file left in the open
// folder: those of this user that no living save holds locked.
void RetirerTemporairesAbandonnes(int dossier, const QByteArray& nom) {
  TypeHandleSysteme copie(fcntl(dossier, F_DUPFD_CLOEXEC, 0));
  if (!copie) return;
  std::unique_ptr<DIR, int (*)(DIR*)> liste(fdopendir(copie.Get()), &closedir);
  if (!liste) return;
  // The listing closes the copy from now on.
  (void)copie.Abandonner();
  std::vector<QByteArray> abandonnes;
  while (const dirent* e = readdir(liste.get())) {
    const QByteArray entree(e->d_name);
    if (EstTemporaireDe(entree, nom)) abandonnes.push_back(entree);
  }
  liste.reset();
  for (const QByteArray& entree : abandonnes) {
    const TypeHandleSysteme fd(openat(dossier, entree.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) continue;
    struct stat s {};
    if (fstat(fd.Get(), &s) == 0 && S_ISREG(s.st_mode) && s.st_uid == geteuid() &&
        flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
      unlinkat(dossier, entree.constData(), 0);
  }
}

}  // namespace

bool LireAttributs(const QString& chemin, bool suivreLiens, TypeAttributsFichier& attributs) {
  if (chemin.isEmpty()) {
    errno = ENOENT;
    return false;
  }
  struct stat s {};
  const QByteArray c = Encoder(chemin);
  if ((suivreLiens ? stat(c.constData(), &s) : lstat(c.constData(), &s)) != 0) return false;
  attributs = AttributsDe(s);
  return true;
}

bool LireAttributsDescripteur(int descripteur, TypeAttributsFichier& attributs) {
  struct stat s {};
  if (fstat(descripteur, &s) != 0) return false;
  attributs = AttributsDe(s);
  return true;
}

bool CreerFichierExclusif(const QString& chemin, uint32_t mode) {
  TypeHandleSysteme fd(open(Encoder(chemin).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            static_cast<mode_t>(mode)));
  if (!fd) return false;
  // The mode is the one asked for, whatever the umask.
  if (fchmod(fd.Get(), static_cast<mode_t>(mode)) != 0) return false;
  return fd.Fermer();
}

bool SupprimerFichier(const QString& chemin) { return unlink(Encoder(chemin).constData()) == 0; }

bool SupprimerDossier(const QString& chemin) { return rmdir(Encoder(chemin).constData()) == 0; }

bool CreerDossier(const QString& chemin, uint32_t mode) {
  return mkdir(Encoder(chemin).constData(), static_cast<mode_t>(mode)) == 0;
}

bool ListerDossier(const QString& chemin, std::vector<TypeEntreeDossier>& entrees) {
  entrees.clear();
  const QByteArray c = Encoder(chemin);
  TypeHandleSysteme descripteur(open(c.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!descripteur) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dossier(fdopendir(descripteur.Get()), &closedir);
  if (!dossier) return false;
  // The folder's stream closes the descriptor from now on.
  const int fd = descripteur.Abandonner();
  errno = 0;
  while (const dirent* e = readdir(dossier.get())) {
    const QByteArray nom(e->d_name);
    if (nom == "." || nom == "..") continue;
    TypeEntreeDossier entree;
    entree.nom = QFile::decodeName(nom);
    struct stat s {};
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
  if (S_ISLNK(s.st_mode) || (s.st_mode & S_IWUSR)) return true;
  return chmod(c.constData(), (s.st_mode & 07777) | S_IWUSR) == 0;
}

bool ViderDossier(const QString& chemin, const std::function<bool(const QString& nom)>& filtre) {
  QString sansSeparateur = chemin;
  while (sansSeparateur.size() > 1 && sansSeparateur.endsWith(u'/')) sansSeparateur.chop(1);
  const TypeHandleSysteme dossier(
      open(Encoder(sansSeparateur).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dossier) return false;
  return ViderDescripteur(dossier.Get(), &filtre);
}

bool ViderDescripteurDossier(int descripteur) {
  // A new open of the folder itself, listed from its start.
  const TypeHandleSysteme dossier(openat(descripteur, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dossier && ViderDescripteur(dossier.Get(), nullptr);
}

namespace {

// Visits the entry opened (O_PATH) as repere, then, for a folder of the same
// file system, what it holds.
int Parcourir(int repere, const QString& chemin, dev_t volume,
              const std::function<int(const TypeEntreeParcourue&)>& visiter) {
  struct stat s {};
  if (fstat(repere, &s) != 0) return errno;
  if (s.st_dev != volume || !(S_ISREG(s.st_mode) || S_ISDIR(s.st_mode))) return 0;
  if (const int code = visiter({chemin, AttributsDe(s), repere})) return code;
  if (!S_ISDIR(s.st_mode)) return 0;
  // Listed through a descriptor of the very folder visited.
  const TypeHandleSysteme dossier(openat(repere, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::vector<QByteArray> noms;
  if (!dossier || !NomsDuDossier(dossier.Get(), noms)) return errno;
  const int fd = dossier.Get();
  const QString prefixe = chemin.endsWith(u'/') ? chemin : chemin + u'/';
  for (const QByteArray& nom : noms) {
    const TypeHandleSysteme entree(openat(fd, nom.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entree) {
      if (errno == ENOENT) continue;  // gone meanwhile
      return errno;
    }
    if (const int code = Parcourir(entree.Get(), prefixe + QFile::decodeName(nom), volume, visiter)) return code;
  }
  return 0;
}

}  // namespace

int ParcourirArborescence(const QString& chemin, const std::function<int(const TypeEntreeParcourue&)>& visiter) {
  const TypeHandleSysteme depart(open(Encoder(chemin).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!depart) return errno;
  struct stat s {};
  if (fstat(depart.Get(), &s) != 0) return errno;
  return Parcourir(depart.Get(), chemin, s.st_dev, visiter);
}

bool ModifierDateEcriture(const QString& chemin, uint64_t fileTime) {
  const uint64_t secondes1601 = fileTime / kUnitesParSeconde;
  if (secondes1601 > static_cast<uint64_t>(LLONG_MAX)) {
    errno = EINVAL;
    return false;
  }
  timespec temps[2];
  temps[0].tv_sec = 0;
  temps[0].tv_nsec = UTIME_OMIT;
  temps[1].tv_sec = static_cast<time_t>(static_cast<int64_t>(secondes1601) - kSecondes1601A1970);
  temps[1].tv_nsec = static_cast<long>(fileTime % kUnitesParSeconde) * 100;
  return utimensat(AT_FDCWD, Encoder(chemin).constData(), temps, 0) == 0;
}

namespace {

// groupe < 0: the file keeps the process's group.
bool Remplacer(const QString& chemin, const QByteArray& octets, uint32_t mode, int64_t groupe) {
  const QByteArray complet = Encoder(chemin);
  const qsizetype separateur = complet.lastIndexOf('/');
  const QByteArray nomDossier = separateur < 0    ? QByteArray(".")
                                : separateur == 0 ? QByteArray("/")
                                                  : complet.left(separateur);
  const QByteArray nom = complet.mid(separateur + 1);
  if (nom.isEmpty()) {
    errno = EISDIR;
    return false;
  }
  const TypeHandleSysteme dossier(open(nomDossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dossier) return false;
  RetirerTemporairesAbandonnes(dossier.Get(), nom);

  uint8_t alea[kChiffresTemporaire / 2] = {};
  if (!OctetsAleatoires(alea, sizeof alea)) return false;
  const QByteArray temporaire =
      nom + kSuffixeTemporaire + QByteArray(reinterpret_cast<const char*>(alea), sizeof alea).toHex();
  TypeHandleSysteme fd(openat(dossier.Get(), temporaire.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode)));
  if (!fd) return false;
  // Locked until renamed: a save that finds it then knows it is in use.
  bool ok = flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
  // A group that cannot be given leaves the file to its owner alone.
  if (ok && groupe >= 0 && fchown(fd.Get(), static_cast<uid_t>(-1), static_cast<gid_t>(groupe)) != 0) mode &= 0700;
  ok = ok && fchmod(fd.Get(), static_cast<mode_t>(mode)) == 0 &&
       EcrireTout(fd.Get(), octets.constData(), static_cast<size_t>(octets.size())) && fsync(fd.Get()) == 0;
  // A file closed in error may not hold what was written.
  ok = fd.Fermer() && ok;
  ok = ok && renameat(dossier.Get(), temporaire.constData(), dossier.Get(), nom.constData()) == 0;
  if (!ok) {
    const int erreur = errno != 0 ? errno : EIO;
    unlinkat(dossier.Get(), temporaire.constData(), 0);
    errno = erreur;
    return false;
  }
  // The rename itself lasts once the folder is synced.
  fsync(dossier.Get());
  return true;
}

}  // namespace

bool RemplacerFichier(const QString& chemin, const QByteArray& octets, uint32_t mode) {
  return Remplacer(chemin, octets, mode, -1);
}

bool RemplacerFichierPartage(const QString& chemin, const QByteArray& octets) {
  uint32_t groupe = 0;
  return Remplacer(chemin, octets, 0660, GroupeConsole(groupe) ? int64_t{groupe} : int64_t{-1});
}

namespace {

// Whether no other account may add or replace an entry of the open folder:
// a link found there was put by root or by this account.
bool DossierSur(int dossier) {
  struct stat s {};
  if (fstat(dossier, &s) != 0) return false;
  return (s.st_uid == 0 || s.st_uid == geteuid()) && (s.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder that holds the path's last name, opened from the root (or the
// current folder) one level at a time, each missing level made (mode 0755
// less the umask). A level is reached through a link only from a folder
// that no other account may write; from any other, and for a level made
// here, a link is refused (ELOOP or ENOTDIR).
bool OuvrirDossierParent(const QByteArray& complet, TypeHandleSysteme& dossier, QByteArray& nom) {
  const qsizetype separateur = complet.lastIndexOf('/');
  nom = complet.mid(separateur + 1);
  if (nom.isEmpty() || nom == "." || nom == "..") {
    errno = EISDIR;
    return false;
  }
  TypeHandleSysteme courant(open(complet.startsWith('/') ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!courant) return false;
  for (const QByteArray& niveau : complet.left(std::max<qsizetype>(separateur, 0)).split('/')) {
    if (niveau.isEmpty() || niveau == ".") continue;
    const int drapeaux = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (DossierSur(courant.Get()) ? 0 : O_NOFOLLOW);
    TypeHandleSysteme suivant(openat(courant.Get(), niveau.constData(), drapeaux));
    if (!suivant && errno == ENOENT) {
      if (mkdirat(courant.Get(), niveau.constData(), 0755) != 0 && errno != EEXIST) return false;
      suivant = TypeHandleSysteme(openat(courant.Get(), niveau.constData(), drapeaux | O_NOFOLLOW));
    }
    if (!suivant) return false;
    courant = std::move(suivant);
  }
  dossier = std::move(courant);
  return true;
}

}  // namespace

bool AjouterAuFichier(const QString& chemin, const QByteArray& octets) {
  TypeHandleSysteme dossier;
  QByteArray nom;
  if (!OuvrirDossierParent(Encoder(chemin), dossier, nom)) return false;
  TypeHandleSysteme fd(openat(dossier.Get(), nom.constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  if (!fd) return false;
  struct stat s {};
  if (fstat(fd.Get(), &s) != 0) return false;
  if (!S_ISREG(s.st_mode)) {
    errno = S_ISDIR(s.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // Another account's file, or one that a second name also reaches.
  if (s.st_uid != geteuid() || s.st_nlink != 1) {
    errno = EACCES;
    return false;
  }
  // One write: appends of other writers land before or after it, never inside.
  if (!EcrireTout(fd.Get(), octets.constData(), static_cast<size_t>(octets.size()))) return false;
  return fd.Fermer();
}

namespace {

// Takes the lock on the open file at once, or fails with the lock's errno.
bool Verrouiller(TypeHandleSysteme& fd, int verrou, int& descripteur) {
  if (!fd || flock(fd.Get(), verrou | LOCK_NB) != 0) return false;
  descripteur = fd.Abandonner();
  return true;
}

}  // namespace

bool OuvrirFichierRegulier(const QString& chemin, bool suivreLien, int& descripteur) {
  TypeHandleSysteme fd(
      open(Encoder(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (suivreLien ? 0 : O_NOFOLLOW)));
  if (!fd) return false;
  struct stat s {};
  if (fstat(fd.Get(), &s) != 0) return false;
  if (!S_ISREG(s.st_mode)) {
    errno = S_ISDIR(s.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  descripteur = fd.Abandonner();
  return true;
}

bool LireDescripteurBorne(int descripteur, uint64_t tailleMax, QByteArray& octets) {
  octets.clear();
  struct stat s {};
  if (fstat(descripteur, &s) != 0) return false;
  if (tailleMax > static_cast<uint64_t>(INT_MAX) - 1) tailleMax = static_cast<uint64_t>(INT_MAX) - 1;
  if (s.st_size < 0 || static_cast<uint64_t>(s.st_size) > tailleMax) {
    errno = EFBIG;
    return false;
  }
  // One byte more than the cap tells a file that grew past it.
  const auto limite = static_cast<qsizetype>(tailleMax) + 1;
  octets.resize(std::min<qsizetype>(static_cast<qsizetype>(s.st_size) + 1, limite));
  qsizetype lus = 0;
  for (;;) {
    if (lus == octets.size()) {
      if (octets.size() == limite) break;
      octets.resize(std::min<qsizetype>(octets.size() * 2, limite));
    }
    const ssize_t n = read(descripteur, octets.data() + lus, static_cast<size_t>(octets.size() - lus));
    if (n < 0) {
      if (errno == EINTR) continue;
      octets.clear();
      return false;
    }
    if (n == 0) break;
    lus += n;
  }
  octets.resize(lus);
  if (lus == limite) {
    octets.clear();
    errno = EFBIG;
    return false;
  }
  return true;
}

bool LireFichierRegulier(const QString& chemin, uint64_t tailleMax, bool suivreLien, QByteArray& octets) {
  octets.clear();
  int brut = -1;
  if (!OuvrirFichierRegulier(chemin, suivreLien, brut)) return false;
  const TypeHandleSysteme fd(brut);
  return LireDescripteurBorne(fd.Get(), tailleMax, octets);
}

bool OuvrirFichierEcritureExclusive(const QString& chemin, bool creer, int& descripteur) {
  TypeHandleSysteme fd(open(Encoder(chemin).constData(), O_RDWR | O_CLOEXEC | (creer ? O_CREAT : 0), 0600));
  return Verrouiller(fd, LOCK_EX, descripteur);
}

bool OuvrirFichierLectureSansEcriture(const QString& chemin, int& descripteur) {
  int brut = -1;
  if (!OuvrirFichierRegulier(chemin, false, brut)) return false;
  TypeHandleSysteme fd(brut);
  return Verrouiller(fd, LOCK_SH, descripteur);
}

bool DossierCourant(QString& chemin) {
  std::unique_ptr<char, void (*)(void*)> c(getcwd(nullptr, 0), &free);
  if (!c) return false;
  chemin = QFile::decodeName(c.get());
  return true;
}

}  // namespace orvane::plateforme
