/*
 * Describes the volume under a path and translates local paths into their network form. The first
 * part asks statfs about one path. The second parses mountinfo text into a list of network mounts,
 * then looks for the deepest mount point that holds a path. Parsing and lookup take their input as
 * arguments, so both work without the machine's real mounts.
 */
#include "platform/systeme/volumes.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/statfs.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane::plateforme {

namespace {

// File-system kinds by their magic numbers (statfs f_type).
TypeVolume TypeDuSystemeDeFichiers(unsigned long magique) {
  // The kind follows from the file system alone, not from the device: a vfat partition on an
  // internal disk is still Amovible.
  switch (magique) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0x2FC12FC1:  // zfs
    case 0x794C7630:  // overlay (the root of a container)
    case 0x5346544E:  // ntfs
      return TypeVolume::DisqueFixe;
    case 0x6969:      // nfs
    case 0x517B:      // smb
    case 0xFF534D42:  // cifs
    case 0xFE534D42:  // smb2
    case 0x01021997:  // 9p
    case 0x00C36400:  // ceph
    case 0x65735546:  // fuse (sshfs and the like)
      return TypeVolume::Distant;
    case 0x4D44:      // vfat
    case 0x2011BAB0:  // exfat
      return TypeVolume::Amovible;
    case 0x9660:      // iso9660
    case 0x15013346:  // udf
      return TypeVolume::Optique;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
      return TypeVolume::Memoire;
    default: return TypeVolume::Inconnu;
  }
}

}  // namespace

bool InformationsVolume(const QString& chemin, TypeVolume& type, uint32_t& numeroSerie) {
  const QByteArray c = QFile::encodeName(chemin);
  struct statfs fs {};
  if (statfs(c.constData(), &fs) != 0) return false;
  int identifiant[2] = {};
  static_assert(sizeof identifiant == sizeof fs.f_fsid);
  // The members of fsid_t have no portable name, so its bytes are copied; the assertion above
  // guards the size.
  std::memcpy(identifiant, &fs.f_fsid, sizeof identifiant);
  numeroSerie = static_cast<uint32_t>(identifiant[0]) ^ static_cast<uint32_t>(identifiant[1]);
  if (numeroSerie == 0) {
    // Some file systems give no identifier: the device number stands for it.
    struct stat s {};
    if (stat(c.constData(), &s) != 0) return false;
    // Both halves of the 64-bit device number count, as with the identifier: 0x0000000100000802
    // folds to 0x802 ^ 0x1 = 0x803.
    numeroSerie = static_cast<uint32_t>(s.st_dev) ^ static_cast<uint32_t>(static_cast<uint64_t>(s.st_dev) >> 32);
  }
  type = TypeDuSystemeDeFichiers(static_cast<unsigned long>(fs.f_type));
  return true;
}

namespace {

// A mountinfo field with its octal escapes ("\040" for a space) undone.
QString Champ(const QByteArray& brut) {
  QByteArray r;
  for (qsizetype i = 0; i < brut.size(); ++i) {
    // Needs three characters after the backslash. For "\040", octal 040 is 32, a space, and i
    // skips the digits. A sequence that is not octal or exceeds one byte, such as "\777" (511),
    // stays as written.
    if (brut[i] == '\\' && i + 3 < brut.size()) {
      bool ok = false;
      const int code = brut.mid(i + 1, 3).toInt(&ok, 8);
      if (ok && code < 256) {
        r.append(static_cast<char>(code));
        i += 3;
        continue;
      }
    }
    r.append(brut[i]);
  }
  // Decoded only once all bytes are back, since a character of several bytes may have been escaped
  // byte by byte.
  return QString::fromUtf8(r);
}

// These are type names as mountinfo writes them, a narrower set than the kinds reported as Distant
// above: a fuse mount is not listed here.
bool EstTypeReseau(const QByteArray& type) {
  static const char* const kTypes[] = {"cifs", "smb3", "smbfs", "nfs", "nfs4", "ncpfs", "afs"};
  for (const char* t : kTypes)
    if (type == t) return true;
  return false;
}

}  // namespace

std::vector<TypeMontageReseau> AnalyserMontagesReseau(const QByteArray& contenu) {
  std::vector<TypeMontageReseau> lus;
  for (const QByteArray& ligne : contenu.split('\n')) {
    const QList<QByteArray> champs = ligne.split(' ');
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const qsizetype tiret = champs.indexOf("-");
    // Six fields come before the optional ones, so the dash stands at index 6 or later; the type
    // and the source must follow it.
    if (tiret < 6 || tiret + 2 >= champs.size() || !EstTypeReseau(champs[tiret + 1])) continue;
    QString source = Champ(champs[tiret + 2]);
    if (source.startsWith(u"//"_qs)) {
      source = source.mid(2);
    } else if (const qsizetype deuxPoints = source.indexOf(u':'); deuxPoints > 0) {
      // Dropping the colon turns "serveur:/export" into "serveur/export", the same shape as the
      // other branch leaves.
      source = source.left(deuxPoints) + source.mid(deuxPoints + 1);
    } else {
      continue;
    }
    while (source.endsWith(u'/')) source.chop(1);
    source.replace(u'/', u'\\');
    // Doubled separators are merged before the leading pair is added below; the other way round,
    // that pair would be merged too.
    source.replace(u"\\\\"_qs, u"\\"_qs);
    lus.push_back({u"\\\\"_qs + source, Champ(champs[4])});
  }
  return lus;
}

bool ListerMontagesReseau(std::vector<TypeMontageReseau>& montages, const QString& fichierMontages) {
  QFile f(fichierMontages);
  if (!f.open(QIODevice::ReadOnly)) {
    // The open may fail without a system code, yet callers expect one in errno after false.
    if (errno == 0) errno = EIO;
    return false;
  }
  montages = AnalyserMontagesReseau(f.readAll());
  return true;
}

QString CheminReseau(const QString& chemin, const std::vector<TypeMontageReseau>& montages) {
  const TypeMontageReseau* retenu = nullptr;
  qsizetype longueur = -1;
  for (const TypeMontageReseau& m : montages) {
    QString point = m.pointMontage;
    while (point.size() > 1 && point.endsWith(u'/')) point.chop(1);
    if (point.isEmpty() || m.unc.isEmpty()) continue;
    // The character after the mount point must be a slash, so that "/mnt/nas" does not claim
    // "/mnt/nas2/f". The equality test comes first, which keeps at() within the path. Only the
    // root still ends with a slash here, and it holds every absolute path.
    const bool dedans =
        chemin == point || (chemin.startsWith(point) && (point.endsWith(u'/') || chemin.at(point.size()) == u'/'));
    // The innermost mount holding the path answers.
    if (dedans && point.size() > longueur) {
      retenu = &m;
      longueur = point.size();
    }
  }
  if (!retenu) return chemin;
  QString reste = chemin.mid(longueur);
  // Under a mount at "/", cutting one character from "/a/b" leaves "a/b", which needs its slash
  // back.
  if (!reste.isEmpty() && !reste.startsWith(u'/')) reste.prepend(u'/');
  QString partage = retenu->unc;
  partage.replace(u'\\', u'/');
  // With "\\serveur\partage" on "/mnt/nas", the path "/mnt/nas/doc/a.txt" becomes
  // "//serveur/partage/doc/a.txt".
  return partage + reste;
}

QString CheminReseau(const QString& chemin) {
  std::vector<TypeMontageReseau> montages;
  if (chemin.isEmpty() || !ListerMontagesReseau(montages)) return chemin;
  return CheminReseau(chemin, montages);
}

}  // namespace orvane::plateforme
