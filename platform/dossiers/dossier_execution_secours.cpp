#include "platform/dossiers/dossier_execution_secours.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"

#include <QDebug>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace orvane::plateforme {

namespace {

constexpr mode_t kModePrive = 0700;
// The random part of a replacement's name, as mkdtemp draws it.
constexpr qsizetype kTailleSuffixe = 6;
// A record holds one path.
constexpr uint64_t kTailleMaxEnregistrement = 4096;

QString NomSecours() {
  return DossierTemporaire() + QString::fromUtf16(kDossierFabricant) + u'-' + QString::number(geteuid());
}

// A folder of this account, not a link, that nobody else may enter.
bool EstPrive(const QString& chemin) {
  struct stat s {};
  if (lstat(QFile::encodeName(chemin).constData(), &s) != 0) return false;
  return S_ISDIR(s.st_mode) && s.st_uid == geteuid() && (s.st_mode & 07777) == kModePrive;
}

// Gives a folder just made its mode exactly, whatever the umask.
bool Restreindre(const QByteArray& chemin) {
  TypeHandleSysteme fd(open(chemin.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return fd && fchmod(fd.Get(), kModePrive) == 0;
}

// Whether the name is the account's: made now, or found as a private
// folder of the account. A failure to look (the temporary folder
// missing...) leaves the name to PreparerDossierExecutionPrive, which
// reports it.
bool NomDuCompte(const QString& nom) {
  const QByteArray n = QFile::encodeName(nom);
  if (mkdir(n.constData(), kModePrive) == 0) return Restreindre(n);
  if (errno != EEXIST) return true;
  return EstPrive(nom);
}

// A replacement of the name: the form mkdtemp gives, still the account's.
bool RemplacantValide(const QString& nom, const QString& remplacant) {
  const QString prefixe = nom + u'-';
  return remplacant.size() == prefixe.size() + kTailleSuffixe && remplacant.startsWith(prefixe) &&
         !remplacant.mid(prefixe.size()).contains(u'/') && EstPrive(remplacant);
}

QString NouveauRemplacant(const QString& nom) {
  QByteArray modele = QFile::encodeName(nom + u"-XXXXXX"_qs);
  if (!mkdtemp(modele.data()) || !Restreindre(modele)) return QString();
  return QFile::decodeName(modele);
}

// A folder that only the account may write: its own, not writable by
// group or others, not a link.
bool DossierDuCompte(const QString& dossier) {
  TypeAttributsFichier a;
  return LireAttributs(dossier, false, a) && a.type == TypeEntree::Dossier && a.proprietaire == geteuid() &&
         (a.mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The record opened and locked, created (mode 0600) when missing; none
// unless it is a regular file of the account, in a settings folder that
// only the account may write.
TypeHandleSysteme OuvrirEnregistrement() {
  const QString fichier = FichierDossierExecutionRemplacant();
  const QString dossier = fichier.left(fichier.lastIndexOf(u'/'));
  QString courant;
  for (const QString& partie : dossier.split(u'/', Qt::SkipEmptyParts)) {
    courant += u'/' + partie;
    if (mkdir(QFile::encodeName(courant).constData(), kModePrive) != 0 && errno != EEXIST) return {};
  }
  if (!DossierDuCompte(dossier)) return {};
  TypeHandleSysteme fd(open(QFile::encodeName(fichier).constData(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  struct stat s {};
  if (!fd || fstat(fd.Get(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != geteuid() ||
      (s.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return {};
  int resultat;
  do {
    resultat = flock(fd.Get(), LOCK_EX);
  } while (resultat != 0 && errno == EINTR);
  if (resultat != 0) return {};
  return fd;
}

// The recorded replacement when still valid, else a new one, recorded.
// Without a record it can trust, a new one for this process alone.
QString Remplacant(const QString& nom) {
  const TypeHandleSysteme fd = OuvrirEnregistrement();
  if (!fd) return NouveauRemplacant(nom);
  QByteArray octets;
  if (LireDescripteurBorne(fd.Get(), kTailleMaxEnregistrement, octets)) {
    const QString enregistre = QFile::decodeName(octets.trimmed());
    if (RemplacantValide(nom, enregistre)) return enregistre;
  }
  const QString nouveau = NouveauRemplacant(nom);
  if (nouveau.isEmpty()) return nouveau;
  // Written in place under the lock, which every reader takes first; a
  // record cut short by a crash names no valid folder.
  const QByteArray contenu = QFile::encodeName(nouveau) + '\n';
  if (ftruncate(fd.Get(), 0) == 0 && pwrite(fd.Get(), contenu.constData(), static_cast<size_t>(contenu.size()), 0) ==
                                         static_cast<ssize_t>(contenu.size()))
    fsync(fd.Get());
  return nouveau;
}

// The replacement this process uses, for the name and record it was found for.
struct Memoire {
  QString nom;
  QString enregistrement;
  QString remplacant;
};

std::mutex& VerrouMemoire() {
  static std::mutex verrou;
  return verrou;
}

Memoire& MemoireProcessus() {
  static Memoire memoire;
  return memoire;
}

}  // namespace

QString FichierDossierExecutionRemplacant() {
  return DossierConfigurationUtilisateur() + u'/' + QString::fromUtf16(kDossierFabricant) + u"/dossier_execution"_qs;
}

QString DossierExecutionSecours() {
  const QString nom = NomSecours();
  if (NomDuCompte(nom)) return nom;
  const QString enregistrement = FichierDossierExecutionRemplacant();
  std::lock_guard verrou(VerrouMemoire());
  Memoire& memoire = MemoireProcessus();
  if (memoire.nom == nom && memoire.enregistrement == enregistrement && RemplacantValide(nom, memoire.remplacant))
    return memoire.remplacant;
  const QString remplacant = Remplacant(nom);
  if (remplacant.isEmpty()) return nom;
  if (remplacant != memoire.remplacant)
    qWarning().noquote() << QString::fromUtf16(kAvisDossierExecutionRemplace).arg(nom, remplacant);
  memoire = {nom, enregistrement, remplacant};
  return remplacant;
}

}  // namespace orvane::plateforme
