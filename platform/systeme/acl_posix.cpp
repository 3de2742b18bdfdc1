/*
 * Translates a security descriptor into owner and group permissions, puts these on a filesystem
 * entry, and reads or writes POSIX access lists as raw extended attributes.
 * DescripteurEnDroitsPosix reduces the access list to two classes, and AppliquerDroitsPosix turns
 * the result into a mode and a group, or into an access list when the group cannot be changed. The
 * path and descriptor variants share the same attribute code and differ in whether the name is
 * followed.
 */
#include "platform/systeme/acl_posix.h"

#include "platform/systeme/descripteur_securite.h"
#include "platform/systeme/utilisateur.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane::plateforme {

namespace {

constexpr uint32_t kVersionAcl = 2;
constexpr char kAttributAcces[] = "system.posix_acl_access";
constexpr char kAttributDefaut[] = "system.posix_acl_default";
constexpr uint8_t kAceHeritageSeulement = 0x08;

// Entries whose SID falls under Aucune count for neither class, whether they grant or deny.
enum class Classe { Aucune, Proprietaire, Tous };

Classe ClasseDuSid(const QString& sid) {
  // Everyone, authenticated users, built-in users, interactive users.
  if (sid == u"S-1-1-0" || sid == u"S-1-5-11" || sid == u"S-1-5-32-545" || sid == u"S-1-5-4") return Classe::Tous;
  // Owner rights, creator owner.
  if (sid == u"S-1-3-4" || sid == u"S-1-3-0") return Classe::Proprietaire;
  return Classe::Aucune;
}

// One matching bit is enough for a permission: a mask of 0x21 gives 5 (read and execute), while
// 0x6 gives just 2, since both bits lead to writing.
uint16_t PermissionsDuMasque(uint32_t masque) {
  uint16_t p = 0;
  if (masque & (kDroitGenericAll | kDroitGenericRead | 0x1)) p |= kPermLecture;
  if (masque & (kDroitGenericAll | kDroitGenericWrite | 0x2 | 0x4)) p |= kPermEcriture;
  if (masque & (kDroitGenericAll | kDroitGenericExecute | 0x20)) p |= kPermExecution;
  return p;
}

// The permissions of one class, entries taken in order: the first entry that
// speaks of a permission decides it.
uint16_t EvaluerClasse(const std::vector<TypeEntreeAcces>& entrees, Classe classe) {
  uint16_t accordees = 0, decidees = 0;
  for (const TypeEntreeAcces& e : entrees) {
    // An inherit-only entry is meant for children and says nothing about the object itself.
    if (e.drapeaux & kAceHeritageSeulement) continue;
    const Classe c = ClasseDuSid(e.sid);
    // The owner is also one of everybody, so its evaluation takes the entries of both classes; the
    // Tous evaluation leaves out those of the owner.
    if (c == Classe::Aucune || (classe == Classe::Tous && c != Classe::Tous)) continue;
    // Bits already decided are removed first. If Everyone is denied writing and then granted all,
    // the first entry decides 2 and grants nothing, the second adds 7 without 2, and the result is
    // 5.
    const uint16_t p = PermissionsDuMasque(e.masque) & ~decidees;
    if (e.type == kAceAutorisation) accordees |= p;
    decidees |= p;
  }
  return accordees;
}

}  // namespace

bool DescripteurEnDroitsPosix(const void* descripteur, TypeDroitsPosix& droits) {
  bool presente = false;
  const void* dacl = nullptr;
  if (!LireDaclDescripteur(descripteur, presente, dacl)) return false;
  constexpr uint16_t kTout = kPermLecture | kPermEcriture | kPermExecution;
  // An absent or null list means no restriction, unlike a list without a matching entry, which
  // gives the group 0.
  if (!presente || dacl == nullptr) {
    droits = {kTout, kTout};
    return true;
  }
  std::vector<TypeEntreeAcces> entrees;
  if (!LireEntreesAcl(dacl, entrees)) return false;
  // Reading and writing are added after the evaluation, so a denial cannot take them away: a list
  // that denies everything to Everyone gives owner 6, group 0.
  droits.proprietaire = EvaluerClasse(entrees, Classe::Proprietaire) | kPermLecture | kPermEcriture;
  droits.groupeConsole = EvaluerClasse(entrees, Classe::Tous);
  return true;
}

bool AppliquerDroitsPosix(const QString& chemin, const TypeDroitsPosix& droits) {
  const QByteArray c = QFile::encodeName(chemin);
  struct stat s {};
  if (lstat(c.constData(), &s) != 0) return false;
  // chmod follows links and would change the target, so a link is refused before anything is
  // modified.
  if (S_ISLNK(s.st_mode)) {
    errno = ELOOP;
    return false;
  }
  uint32_t groupe = 0;
  if (!GroupeConsole(groupe)) return false;
  // Rights 7 and 5 give 0750; the bits for others stay 0.
  const mode_t mode = static_cast<mode_t>((droits.proprietaire & 7) << 6 | (droits.groupeConsole & 7) << 3);
  if (chmod(c.constData(), mode) != 0) return false;
  // The uid -1 leaves the owner as it is. An unprivileged owner can only hand the entry to a group
  // it belongs to; otherwise EPERM leads to the access list below.
  if (s.st_gid == groupe || lchown(c.constData(), static_cast<uid_t>(-1), groupe) == 0) return true;
  if (errno != EPERM) return false;
  // The owning group stays; the console's group gets a named entry.
  const std::vector<TypeEntreeAclPosix> entrees = {
      {kAclUtilisateurProprietaire, static_cast<uint16_t>(droits.proprietaire & 7), kAclIdIndefini},
      {kAclGroupeProprietaire, 0, kAclIdIndefini},
      {kAclGroupe, static_cast<uint16_t>(droits.groupeConsole & 7), groupe},
      {kAclMasque, static_cast<uint16_t>(droits.groupeConsole & 7), kAclIdIndefini},
      {kAclAutres, 0, kAclIdIndefini},
  };
  // This list takes back from the owning group the bits that chmod has just given it. The mask
  // equals the named entry's permissions, so it does not reduce them.
  return EcrireAclPosix(chemin, false, entrees);
}

namespace {

// The system's name of an open descriptor, which no link can replace.
QByteArray NomDescripteur(int descripteur) { return "/proc/self/fd/" + QByteArray::number(descripteur); }

// The list in the attribute of the entry; suivre for a descriptor's name.
bool LireAttributAcl(const QByteArray& c, bool suivre, bool parDefaut, std::vector<TypeEntreeAclPosix>& entrees) {
  // Cleared first, so the caller has an empty list after any failure.
  entrees.clear();
  const char* nom = parDefaut ? kAttributDefaut : kAttributAcces;
  // Room for the version and 512 entries; a longer list makes the call fail with ERANGE.
  char tampon[4 + 8 * 512];
  const ssize_t taille = suivre ? getxattr(c.constData(), nom, tampon, sizeof tampon)
                                : lgetxattr(c.constData(), nom, tampon, sizeof tampon);
  if (taille < 0) return false;
  // A 4-byte version, then 8 bytes per entry: 28 bytes hold three entries, 30 are refused.
  if (taille < 4 || (taille - 4) % 8 != 0) {
    errno = EINVAL;
    return false;
  }
  uint32_t version = 0;
  std::memcpy(&version, tampon, 4);
  if (version != kVersionAcl) {
    errno = EINVAL;
    return false;
  }
  for (ssize_t pos = 4; pos < taille; pos += 8) {
    TypeEntreeAclPosix e;
    std::memcpy(&e.etiquette, tampon + pos, 2);
    std::memcpy(&e.permissions, tampon + pos + 2, 2);
    std::memcpy(&e.id, tampon + pos + 4, 4);
    entrees.push_back(e);
  }
  // A version without entries is reported like a missing attribute, so callers have one case to
  // handle.
  if (entrees.empty()) {
    errno = ENODATA;
    return false;
  }
  return true;
}

// Taken by value because it is sorted in place. The tag values ascend from the owner (0x01) to
// others (0x20), the order without which the kernel answers EINVAL.
bool EcrireAttributAcl(const QByteArray& c, bool suivre, bool parDefaut, std::vector<TypeEntreeAclPosix> entrees) {
  std::sort(entrees.begin(), entrees.end(), [](const TypeEntreeAclPosix& a, const TypeEntreeAclPosix& b) {
    return a.etiquette != b.etiquette ? a.etiquette < b.etiquette : a.id < b.id;
  });
  QByteArray octets(4, '\0');
  std::memcpy(octets.data(), &kVersionAcl, 4);
  for (const TypeEntreeAclPosix& e : entrees) {
    char entree[8];
    std::memcpy(entree, &e.etiquette, 2);
    std::memcpy(entree + 2, &e.permissions, 2);
    std::memcpy(entree + 4, &e.id, 4);
    octets.append(entree, 8);
  }
  const char* nom = parDefaut ? kAttributDefaut : kAttributAcces;
  const auto taille = static_cast<size_t>(octets.size());
  return (suivre ? setxattr(c.constData(), nom, octets.constData(), taille, 0)
                 : lsetxattr(c.constData(), nom, octets.constData(), taille, 0)) == 0;
}

// No mask is needed, as there are no named entries; 0750 gives 7, 5 and 0.
std::vector<TypeEntreeAclPosix> AclDeMode(mode_t mode) {
  return {
      {kAclUtilisateurProprietaire, static_cast<uint16_t>((mode >> 6) & 7), kAclIdIndefini},
      {kAclGroupeProprietaire, static_cast<uint16_t>((mode >> 3) & 7), kAclIdIndefini},
      {kAclAutres, static_cast<uint16_t>(mode & 7), kAclIdIndefini},
  };
}

}  // namespace

bool LireAclPosix(const QString& chemin, bool parDefaut, std::vector<TypeEntreeAclPosix>& entrees) {
  return LireAttributAcl(QFile::encodeName(chemin), false, parDefaut, entrees);
}

bool EcrireAclPosix(const QString& chemin, bool parDefaut, std::vector<TypeEntreeAclPosix> entrees) {
  return EcrireAttributAcl(QFile::encodeName(chemin), false, parDefaut, std::move(entrees));
}

bool AclDuMode(const QString& chemin, std::vector<TypeEntreeAclPosix>& entrees) {
  struct stat s {};
  if (lstat(QFile::encodeName(chemin).constData(), &s) != 0) return false;
  entrees = AclDeMode(s.st_mode);
  return true;
}

// The name under /proc/self/fd is itself a link, so it has to be followed to reach the opened
// entry. The descriptor-based attribute calls would refuse an O_PATH descriptor.
bool LireAclPosixDescripteur(int descripteur, bool parDefaut, std::vector<TypeEntreeAclPosix>& entrees) {
  return LireAttributAcl(NomDescripteur(descripteur), true, parDefaut, entrees);
}

bool EcrireAclPosixDescripteur(int descripteur, bool parDefaut, std::vector<TypeEntreeAclPosix> entrees) {
  return EcrireAttributAcl(NomDescripteur(descripteur), true, parDefaut, std::move(entrees));
}

bool AclDuModeDescripteur(int descripteur, std::vector<TypeEntreeAclPosix>& entrees) {
  struct stat s {};
  if (fstat(descripteur, &s) != 0) return false;
  entrees = AclDeMode(s.st_mode);
  return true;
}

}  // namespace orvane::plateforme
