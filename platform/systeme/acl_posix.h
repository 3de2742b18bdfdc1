// Linux rights for security descriptors: the owner's and the console group's
// permissions that a descriptor grants, put on a file, folder or socket as
// its mode, its owning group and, where the group cannot be changed, a
// POSIX access-list entry. Nothing is ever given to other users: whatever a
// descriptor grants to everybody (Everyone, Users, Authenticated users,
// interactive users, or a null access list) goes to the console's group
// only (utilisateur.h). Administrators and the system account are root,
// which needs no entry; network and anonymous logons have no local meaning.
// The owner always keeps reading and writing its own objects.
//
//   TypeDroitsPosix droits;
//   DescripteurEnDroitsPosix(descripteur, droits);   // "D:(A;;GA;;;WD)": owner rwx, group rwx
//   AppliquerDroitsPosix(chemin, droits);             // mode 0770, group of the console
//
// Access lists are read and written in the kernel's extended-attribute
// form. Like every call of the platform layer these report failure as a
// system call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {

// Permission bits of an access-list entry or of a mode class.
inline constexpr uint16_t kPermLecture = 4;
inline constexpr uint16_t kPermEcriture = 2;
inline constexpr uint16_t kPermExecution = 1;

// Tags of access-list entries.
inline constexpr uint16_t kAclUtilisateurProprietaire = 0x01;
inline constexpr uint16_t kAclUtilisateur = 0x02;
inline constexpr uint16_t kAclGroupeProprietaire = 0x04;
inline constexpr uint16_t kAclGroupe = 0x08;
inline constexpr uint16_t kAclMasque = 0x10;
inline constexpr uint16_t kAclAutres = 0x20;
inline constexpr uint32_t kAclIdIndefini = 0xFFFFFFFF;

struct TypeDroitsPosix {
  uint16_t proprietaire = 0;
  uint16_t groupeConsole = 0;
};

struct TypeEntreeAclPosix {
  uint16_t etiquette = 0;
  uint16_t permissions = 0;
  uint32_t id = kAclIdIndefini;

  friend bool operator==(const TypeEntreeAclPosix&, const TypeEntreeAclPosix&) = default;
};

// The rights that a descriptor (either form, descripteur_securite.h) grants.
bool DescripteurEnDroitsPosix(const void* descripteur, TypeDroitsPosix& droits);
// Puts the rights on the entry (not through a link): mode, then the console's
// group as owning group, or as a named entry of the access list when the
// owning group cannot be changed.
bool AppliquerDroitsPosix(const QString& chemin, const TypeDroitsPosix& droits);

// The access list (or, parDefaut, the default list of a folder); ENODATA
// when the entry has none.
bool LireAclPosix(const QString& chemin, bool parDefaut, std::vector<TypeEntreeAclPosix>& entrees);
// Writes the list, sorted as the kernel wants it.
bool EcrireAclPosix(const QString& chemin, bool parDefaut, std::vector<TypeEntreeAclPosix> entrees);
// The access list made from the entry's mode alone (owner, group, others).
bool AclDuMode(const QString& chemin, std::vector<TypeEntreeAclPosix>& entrees);

// The same three calls on an open descriptor (one opened with O_PATH
// included), reached through the system's name of the descriptor: the
// entry is the one opened, whatever its path has become since.
bool LireAclPosixDescripteur(int descripteur, bool parDefaut, std::vector<TypeEntreeAclPosix>& entrees);
bool EcrireAclPosixDescripteur(int descripteur, bool parDefaut, std::vector<TypeEntreeAclPosix> entrees);
bool AclDuModeDescripteur(int descripteur, std::vector<TypeEntreeAclPosix>& entrees);

}  // namespace orvane::plateforme
