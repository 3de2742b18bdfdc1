/*
 * Lists, reads, writes, creates and renames entries below a root folder held open in FRacine.
 * OuvrirDossier walks a list of names one descriptor at a time; OuvrirParent stops one name
 * earlier and hands back the last one, so that the final system call works from an open folder and
 * not from a full path. Ouvrir or Adopter must come first: without a root the walk fails with
 * EBADF.
 */
#include "platform/systeme/dossier_confine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orvane::plateforme {

namespace {

constexpr int kDrapeauxDossier = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QByteArray LocalConfine(const QString& nom) { return nom.toUtf8(); }

// Fills everything but the name, which is left as it was. Only regular files get a size. The time
// joins both parts: 1500 s and 250000000 ns give 1500.25.
bool Entree(int dossier, const QByteArray& nom, TypeEntreeConfinee& entree) {
  struct stat s {};
  if (fstatat(dossier, nom.constData(), &s, AT_SYMLINK_NOFOLLOW) != 0) return false;
  entree.dossier = S_ISDIR(s.st_mode);
  entree.lien = S_ISLNK(s.st_mode);
  entree.taille = S_ISREG(s.st_mode) ? static_cast<uint64_t>(s.st_size) : 0;
  entree.secondesEcriture = static_cast<double>(s.st_mtim.tv_sec) + static_cast<double>(s.st_mtim.tv_nsec) / 1e9;
  return true;
}

}  // namespace

// A "/" would make openat walk several components at once, with O_NOFOLLOW guarding only the last;
// a NUL would cut the C string short and so name another entry.
bool NomConfineValide(const QString& nom) {
  return !nom.isEmpty() && nom != u"."_qs && nom != u".."_qs && !nom.contains(u'/') && !nom.contains(QChar(0));
}

bool TDossierConfine::Ouvrir(const QString& racine) {
  TypeHandleSysteme d(open(LocalConfine(racine).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!d) return false;
  FRacine = std::move(d);
  return true;
}

// For {"C", "Data"} this opens the root, then C from it, then Data from C. No names give a fresh
// descriptor of the root. The result is set only on success.
bool TDossierConfine::OuvrirDossier(const QStringList& noms, TypeHandleSysteme& dossier) const {
  if (!FRacine) {
    errno = EBADF;
    return false;
  }
  // A new open of the root itself: a copy of its descriptor would share its place in a listing.
  TypeHandleSysteme courant(openat(FRacine.Get(), ".", kDrapeauxDossier));
  if (!courant) return false;
  for (const QString& nom : noms) {
    if (!NomConfineValide(nom)) {
      errno = EINVAL;
      return false;
    }
    TypeHandleSysteme suivant(openat(courant.Get(), LocalConfine(nom).constData(), kDrapeauxDossier));
    if (!suivant) return false;
    courant = std::move(suivant);
  }
  dossier = std::move(courant);
  return true;
}

// For {"C", "Data", "f"} this opens C/Data and gives back "f". The last name is checked but not
// opened, so it may be absent or a link: the caller has to handle both.
bool TDossierConfine::OuvrirParent(const QStringList& noms, TypeHandleSysteme& dossier, QByteArray& dernier) const {
  if (noms.isEmpty()) {
    errno = EINVAL;
    return false;
  }
  if (!OuvrirDossier(noms.mid(0, noms.size() - 1), dossier)) return false;
  if (!NomConfineValide(noms.back())) {
    errno = EINVAL;
    return false;
  }
  dernier = LocalConfine(noms.back());
  return true;
}

bool TDossierConfine::Lister(const QStringList& noms, std::vector<TypeEntreeConfinee>& entrees) const {
  TypeHandleSysteme dossier;
  if (!OuvrirDossier(noms, dossier)) return false;
  // fdopendir takes the descriptor: hand it a copy, the original stays for fstatat.
  const int copie = dup(dossier.Get());
  if (copie < 0) return false;
  DIR* flux = fdopendir(copie);
  if (!flux) {
    const int e = errno;
    close(copie);
    errno = e;
    return false;
  }
  std::vector<TypeEntreeConfinee> lues;
  errno = 0;
  while (const dirent* d = readdir(flux)) {
    const QByteArray nom(d->d_name);
    if (nom == "." || nom == "..") continue;
    TypeEntreeConfinee e;
    e.nom = QString::fromUtf8(nom);
    if (!Entree(dossier.Get(), nom, e)) continue;  // gone meanwhile
    lues.push_back(std::move(e));
    errno = 0;
  }
  const int erreur = errno;
  closedir(flux);
  if (erreur != 0) {
    errno = erreur;
    return false;
  }
  entrees = std::move(lues);
  return true;
}

bool TDossierConfine::Attributs(const QStringList& noms, TypeEntreeConfinee& entree) const {
  if (noms.isEmpty()) {
    TypeHandleSysteme racine;
    if (!OuvrirDossier({}, racine)) return false;
    return Entree(racine.Get(), ".", entree);
  }
  TypeHandleSysteme dossier;
  QByteArray dernier;
  if (!OuvrirParent(noms, dossier, dernier)) return false;
  entree.nom = noms.back();
  return Entree(dossier.Get(), dernier, entree);
}

bool TDossierConfine::Lire(const QStringList& noms, uint64_t tailleMax, QByteArray& octets) const {
  TypeHandleSysteme dossier;
  QByteArray dernier;
  if (!OuvrirParent(noms, dossier, dernier)) return false;
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO. The type is then
  // tested on the open descriptor, so the file tested is the one read.
  TypeHandleSysteme f(openat(dossier.Get(), dernier.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!f) return false;
  struct stat s {};
  if (fstat(f.Get(), &s) != 0) return false;
  if (!S_ISREG(s.st_mode)) {
    errno = S_ISDIR(s.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (static_cast<uint64_t>(s.st_size) > tailleMax) {
    errno = EFBIG;
    return false;
  }
  QByteArray lus;
  char tampon[65536];
  for (;;) {
    const ssize_t n = read(f.Get(), tampon, sizeof tampon);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    // The file may grow after fstat, so the limit is tested again before each append: with
    // tailleMax 100 and 90 bytes held, a read of 20 more fails.
    if (static_cast<uint64_t>(lus.size()) + static_cast<uint64_t>(n) > tailleMax) {
      errno = EFBIG;
      return false;
    }
    lus.append(tampon, n);
  }
  octets = std::move(lus);
  return true;
}

bool TDossierConfine::Ecrire(const QStringList& noms, const QByteArray& octets) const {
  TypeHandleSysteme dossier;
  QByteArray dernier;
  if (!OuvrirParent(noms, dossier, dernier)) return false;
  // An existing entry must be a regular file, never a link or a folder.
  struct stat s {};
  if (fstatat(dossier.Get(), dernier.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(s.st_mode)) {
    errno = S_ISDIR(s.st_mode) ? EISDIR : ELOOP;
    return false;
  }
  QByteArray temporaire;
  TypeHandleSysteme f;
  // O_EXCL accepts only a name still free: for "f" in process 42, ".f.ecriture-42-0", then "-1" at
  // the end. Only EEXIST leads to another try, up to 100 in all.
  for (int essai = 0; essai < 100 && !f; ++essai) {
    temporaire = "." + dernier + ".ecriture-" + QByteArray::number(getpid()) + "-" + QByteArray::number(essai);
    f = TypeHandleSysteme(
        openat(dossier.Get(), temporaire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!f && errno != EEXIST) return false;
  }
  if (!f) return false;
  bool ok = true;
  for (qsizetype ecrits = 0; ok && ecrits < octets.size();) {
    const ssize_t n = write(f.Get(), octets.constData() + ecrits, static_cast<size_t>(octets.size() - ecrits));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      ecrits += n;
  }
  // The data are flushed before the rename, so that the name does not come to stand for bytes not
  // yet written out. Fermer comes first in its condition so that it runs even when ok is already
  // false.
  ok = ok && fsync(f.Get()) == 0;
  ok = f.Fermer() && ok;
  ok = ok && renameat(dossier.Get(), temporaire.constData(), dossier.Get(), dernier.constData()) == 0;
  if (!ok) {
    const int e = errno;
    unlinkat(dossier.Get(), temporaire.constData(), 0);
    errno = e;
  }
  return ok;
}

bool TDossierConfine::CreerDossier(const QStringList& noms) const {
  TypeHandleSysteme dossier;
  QByteArray dernier;
  if (!OuvrirParent(noms, dossier, dernier)) return false;
  return mkdirat(dossier.Get(), dernier.constData(), 0700) == 0;
}

bool TDossierConfine::Renommer(const QStringList& dossier, const QString& ancien, const QString& nouveau) const {
  TypeHandleSysteme d;
  QByteArray a;
  if (!OuvrirParent(dossier + QStringList{ancien}, d, a)) return false;
  if (!NomConfineValide(nouveau)) {
    errno = EINVAL;
    return false;
  }
  const QByteArray n = LocalConfine(nouveau);
  struct stat s {};
  if (fstatat(d.Get(), a.constData(), &s, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(s.st_mode)) {
    errno = ELOOP;
    return false;
  }
  // RENAME_NOREPLACE makes the kernel refuse a taken name in the same step as the rename, with no
  // gap between a test and the move.
  return renameat2(d.Get(), a.constData(), d.Get(), n.constData(), RENAME_NOREPLACE) == 0;
}

bool TDossierConfine::PeutEcrire(const QStringList& noms) const {
  TypeHandleSysteme dossier;
  if (!OuvrirDossier(noms, dossier)) return false;
  // AT_EACCESS asks for the effective user and group, which decide real writes; without it the
  // real ones would be tested.
  return faccessat(dossier.Get(), ".", W_OK, AT_EACCESS) == 0;
}

}  // namespace orvane::plateforme
