#include "platform/volumes.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/statfs.h>

#include <cstring>

namespace orvane::plateforme {

namespace {

// File-system kinds by their magic numbers (statfs f_type).
TypeVolume TypeDuSystemeDeFichiers(unsigned long magique) {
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
    default:
      return TypeVolume::Inconnu;
  }
}

}  // namespace

bool InformationsVolume(const QString& chemin, TypeVolume& type, uint32_t& numeroSerie) {
  const QByteArray c = QFile::encodeName(chemin);
  struct statfs fs {};
  if (statfs(c.constData(), &fs) != 0) return false;
  int identifiant[2] = {};
  static_assert(sizeof identifiant == sizeof fs.f_fsid);
  std::memcpy(identifiant, &fs.f_fsid, sizeof identifiant);
  numeroSerie = static_cast<uint32_t>(identifiant[0]) ^ static_cast<uint32_t>(identifiant[1]);
  if (numeroSerie == 0) {
    // Some file systems give no identifier: the device number stands for it.
    struct stat s {};
    if (stat(c.constData(), &s) != 0) return false;
    numeroSerie = static_cast<uint32_t>(s.st_dev) ^ static_cast<uint32_t>(static_cast<uint64_t>(s.st_dev) >> 32);
  }
  type = TypeDuSystemeDeFichiers(static_cast<unsigned long>(fs.f_type));
  return true;
}

}  // namespace orvane::plateforme
