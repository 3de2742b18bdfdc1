/*
 * Makes a working folder under a given parent and removes it with its contents on destruction or
 * when Creer is called again. Creer keeps the parent's descriptor, the new name and the folder's
 * device and inode numbers, with which Supprimer checks that the name still leads to that folder.
 * CreerDossierUnique works inside it, through FContenu, once Creer has succeeded.
 */
#include "platform/systeme/dossier_travail.h"

#include "platform/systeme/aleatoire.h"
#include "platform/systeme/fichiers_systeme.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orvane::plateforme {

namespace {

constexpr char kChiffres[] = "0123456789abcdefghijklmnopqrstuvwxyz";

QByteArray Local(const QString& nom) { return QFile::encodeName(nom); }

// Six random characters of a name.
bool Suffixe(QByteArray& suffixe) {
  uint8_t alea[6] = {};
  if (!OctetsAleatoires(alea, sizeof alea)) return false;
  suffixe.clear();
  // sizeof counts the closing NUL, so the divisor is 36: a byte of 37 gives index 1, the character
  // "1".
  for (const uint8_t octet : alea) suffixe += kChiffres[octet % (sizeof kChiffres - 1)];
  return true;
}

}  // namespace

TDossierTravail::~TDossierTravail() { Supprimer(); }

bool TDossierTravail::Creer(const QString& parent, const QString& prefixe) {
  Supprimer();
  if (prefixe.contains(u'/') || prefixe.contains(QChar(0))) {
    errno = EINVAL;
    return false;
  }
  TypeHandleSysteme dossierParent(open(Local(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dossierParent) return false;
  // mkdtemp in the folder just opened, whatever its path leads to meanwhile.
  QByteArray modele = "/proc/self/fd/" + QByteArray::number(dossierParent.Get()) + '/' + Local(prefixe) + "XXXXXX";
  if (!mkdtemp(modele.data())) return false;
  const QByteArray nom = modele.mid(modele.lastIndexOf('/') + 1);
  TypeHandleSysteme dossier(
      openat(dossierParent.Get(), nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat s {};
  // fchmod comes before fstat because the umask may have narrowed the mode of the new folder, and
  // the check below wants exactly 0700.
  const bool ouvert = dossier && fchmod(dossier.Get(), 0700) == 0 && fstat(dossier.Get(), &s) == 0;
  // Made by this very call: anything else there is no folder of ours.
  if (!ouvert || s.st_uid != geteuid() || (s.st_mode & 07777) != 0700) {
    const int erreur = ouvert ? EACCES : errno;
    if (dossier) unlinkat(dossierParent.Get(), nom.constData(), AT_REMOVEDIR);
    errno = erreur;
    return false;
  }
  FParent = std::move(dossierParent);
  FContenu.Adopter(std::move(dossier));
  FNom = nom;
  FPeripherique = static_cast<uint64_t>(s.st_dev);
  FInode = static_cast<uint64_t>(s.st_ino);
  // Trailing slashes go first: "/tmp//" ends as "/tmp/" plus the name, while "/" alone is kept.
  QString chemin = parent;
  while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
  FChemin = (chemin == u"/"_qs ? chemin : chemin + u'/') + QFile::decodeName(nom);
  return true;
}

// Another suffix is drawn only when the name is taken, at most 100 times; other failures end the
// call at once.
bool TDossierTravail::CreerDossierUnique(const QString& prefixe, QString& nom) const {
  for (int essai = 0; essai < 100; ++essai) {
    QByteArray suffixe;
    if (!Suffixe(suffixe)) return false;
    const QString candidat = prefixe + QString::fromLatin1(suffixe);
    if (FContenu.CreerDossier({candidat})) {
      nom = candidat;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TDossierTravail::Supprimer() {
  if (!FContenu.EstOuvert()) return true;
  // Emptying comes first, since AT_REMOVEDIR takes only an empty folder. If it fails, the removal
  // is still tried, but the first error is reported.
  bool ok = ViderDescripteurDossier(FContenu.Descripteur());
  int erreur = errno;
  // Only the folder made here goes: its name may have been given to another meanwhile.
  struct stat s {};
  const bool memeDossier = fstatat(FParent.Get(), FNom.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISDIR(s.st_mode) && static_cast<uint64_t>(s.st_dev) == FPeripherique &&
                           static_cast<uint64_t>(s.st_ino) == FInode;
  FContenu.Fermer();
  if (memeDossier && unlinkat(FParent.Get(), FNom.constData(), AT_REMOVEDIR) != 0 && ok) {
    ok = false;
    erreur = errno;
  }
  // The state is dropped even after a failure, so a second call returns true without trying again.
  FParent.Reinitialiser();
  FNom.clear();
  FChemin.clear();
  errno = erreur;
  return ok;
}

}  // namespace orvane::plateforme
