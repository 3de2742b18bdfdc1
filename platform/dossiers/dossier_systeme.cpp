#include "platform/dossiers/dossier_systeme.h"

#include "platform/systeme/acl_posix.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace orvane::plateforme {

namespace {

// The stores that earlier installations kept in the data tree, with the
// files SQLite keeps beside a base. The lock files are not moved: they hold
// nothing.
constexpr const char* kStores[] = {
    "registre.sqlite", "registre.sqlite-journal", "registre.sqlite-wal", "registre.sqlite-shm",
    "services.sqlite", "services.sqlite-journal", "services.sqlite-wal", "services.sqlite-shm",
    "http.sqlite",     "http.sqlite-journal",     "http.sqlite-wal",     "http.sqlite-shm",
    "Certificats",
};

constexpr mode_t kModeCle = 0600;

QString Nettoye(const QString& chemin) { return QDir::cleanPath(chemin); }

// The name of an open descriptor, which no link can replace.
QByteArray NomDescripteur(int descripteur) { return "/proc/self/fd/" + QByteArray::number(descripteur); }

// Brings an entry moved in to the system folder's rights: no access list,
// owned by this process's account, nothing writable by group or others,
// no special bit, a private key readable by its owner alone. Best effort:
// what cannot be changed is left as it is.
int Normaliser(const TypeEntreeParcourue& entree) {
  const QByteArray nom = NomDescripteur(entree.descripteur);
  mode_t mode = static_cast<mode_t>(entree.attributs.mode);
  // With an access list, the mode's group bits are its mask: the owning
  // group's own rights come back from the list's entry.
  std::vector<TypeEntreeAclPosix> acl;
  if (LireAclPosixDescripteur(entree.descripteur, false, acl))
    for (const TypeEntreeAclPosix& e : acl)
      if (e.etiquette == kAclGroupeProprietaire)
        mode = (mode & ~mode_t{070}) | static_cast<mode_t>((e.permissions & 7) << 3);
  removexattr(nom.constData(), "system.posix_acl_access");
  const bool dossier = entree.attributs.type == TypeEntree::Dossier;
  if (dossier) removexattr(nom.constData(), "system.posix_acl_default");
  if (entree.attributs.proprietaire != geteuid())
    fchownat(entree.descripteur, "", geteuid(), static_cast<gid_t>(-1), AT_EMPTY_PATH);
  mode &= 0755;
  if (!dossier && entree.chemin.endsWith(u".key")) mode = kModeCle;
  chmod(nom.constData(), mode);
  return 0;
}

// Moves the data tree's stores into the open system folder, each one only
// when the system folder does not hold it yet.
void MigrerStores(int systeme) {
  const QString arborescence = DossierDonneesMachine() + u'/' + QString::fromUtf16(kDossierFabricant);
  const TypeHandleSysteme ancien(
      open(QFile::encodeName(arborescence).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!ancien) return;
  for (const char* store : kStores) {
    struct stat s {};
    if (fstatat(ancien.Get(), store, &s, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(s.st_mode) && !S_ISDIR(s.st_mode)) continue;
    if (renameat2(ancien.Get(), store, systeme, store, RENAME_NOREPLACE) != 0) continue;
    ParcourirArborescence(DossierSystemeMachine() + u'/' + QString::fromLatin1(store), Normaliser);
  }
}

// The roots whose stores this process has already moved.
bool PremiereFois(const QString& racine) {
  static std::mutex verrou;
  static QStringList faites;
  std::lock_guard garde(verrou);
  if (faites.contains(racine)) return false;
  faites.append(racine);
  return true;
}

}  // namespace

QString DossierSystemeMachine() { return DossierDonneesMachine() + u'/' + QString::fromUtf16(kDossierSysteme); }

bool ToucheDossierSysteme(const QString& chemin) {
  const QString systeme = Nettoye(DossierSystemeMachine());
  const QString c = Nettoye(chemin);
  const auto sous = [](const QString& haut, const QString& bas) {
    return bas == haut || bas.startsWith(haut.endsWith(u'/') ? haut : haut + u'/');
  };
  return sous(systeme, c) || sous(c, systeme);
}

bool PreparerDossierSysteme(bool creer) {
  const QString dossier = DossierSystemeMachine();
  if (creer && !CreerDossierMachine(dossier, 0755)) return false;
  const TypeHandleSysteme fd(
      open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return false;
  struct stat s {};
  if (fstat(fd.Get(), &s) != 0) return false;
  if ((s.st_uid != 0 && s.st_uid != geteuid()) || (s.st_mode & (S_IWGRP | S_IWOTH))) {
    errno = EACCES;
    return false;
  }
  if (s.st_uid == geteuid() && PremiereFois(DossierDonneesMachine())) MigrerStores(fd.Get());
  return true;
}

}  // namespace orvane::plateforme
