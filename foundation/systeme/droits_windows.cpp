/*
 * Holds a security descriptor built from SDDL text in a counted object, and grants the console's
 * group full control over a folder tree through POSIX access lists. The grant visits each entry by
 * its open descriptor, reads its lists, merges the group's entry into them and writes them back.
 * The two halves report failure differently: building a descriptor raises an exception, while the
 * grant returns an errno value.
 */
#include "foundation/systeme/droits_windows.h"

#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/acl_posix.h"
#include "platform/systeme/descripteur_securite.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/utilisateur.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace orvane {

namespace {

using plateforme::TypeEntreeAclPosix;

constexpr uint16_t kToutesPermissions =
    plateforme::kPermLecture | plateforme::kPermEcriture | plateforme::kPermExecution;

// Full control of the object for the group: everything on a folder; reading
// and writing on a file, executing too when its owner may.
uint16_t ControleTotal(const plateforme::TypeAttributsFichier& a) {
  if (a.type == plateforme::TypeEntree::Dossier) return kToutesPermissions;
  // 0100 is the owner's execute bit: a file of mode 0644 gives the group reading and writing, one
  // of mode 0755 gives execution too.
  return plateforme::kPermLecture | plateforme::kPermEcriture | ((a.mode & 0100) ? plateforme::kPermExecution : 0);
}

// Entries for other groups are ignored. Two entries for this group answer false even when both
// carry the right permissions, so the caller then rewrites the list with a single one.
bool AccordeExactement(const std::vector<TypeEntreeAclPosix>& acl, uint32_t groupe, uint16_t permissions) {
  int nombre = 0;
  bool accorde = false;
  for (const TypeEntreeAclPosix& e : acl) {
    if (e.etiquette != plateforme::kAclGroupe || e.id != groupe) continue;
    ++nombre;
    accorde = e.permissions == permissions;
  }
  return nombre == 1 && accorde;
}

// The list with the group's entry set, and its mask widened to cover every
// entry of the group class.
std::vector<TypeEntreeAclPosix> Fusionner(std::vector<TypeEntreeAclPosix> acl, uint32_t groupe, uint16_t permissions) {
  // The old mask goes out with the group's old entries because both are added again below; keeping
  // them would leave duplicates in the list.
  std::erase_if(acl, [&](const TypeEntreeAclPosix& e) {
    return (e.etiquette == plateforme::kAclGroupe && e.id == groupe) || e.etiquette == plateforme::kAclMasque;
  });
  acl.push_back({plateforme::kAclGroupe, permissions, groupe});
  // In a POSIX list the mask caps named users, named groups and the owning group, so a mask too
  // narrow would cancel the new entry. With an owning group at r-x and the new entry at rw-, the
  // mask becomes rwx. The owner and others are not subject to it and are left out.
  uint16_t masque = 0;
  for (const TypeEntreeAclPosix& e : acl)
    if (e.etiquette == plateforme::kAclGroupeProprietaire || e.etiquette == plateforme::kAclGroupe ||
        e.etiquette == plateforme::kAclUtilisateur)
      masque |= e.permissions;
  acl.push_back({plateforme::kAclMasque, masque, plateforme::kAclIdIndefini});
  return acl;
}

// The access list (or the folder's default list) of the open entry, or one
// made from its mode when it has none.
int32_t LireAcl(int descripteur, bool parDefaut, std::vector<TypeEntreeAclPosix>& acl) {
  if (plateforme::LireAclPosixDescripteur(descripteur, parDefaut, acl)) return 0;
  // ENODATA means that no list is stored, which is normal; any other code is a real failure and
  // goes back to the caller.
  if (errno != ENODATA) return errno;
  return plateforme::AclDuModeDescripteur(descripteur, acl) ? 0 : errno;
}

// Gives the group its entries on the entry met by the walk.
int32_t Donner(const plateforme::TypeEntreeParcourue& entree, uint32_t groupe, bool forcer) {
  const int fd = entree.descripteur;
  const bool dossier = entree.attributs.type == plateforme::TypeEntree::Dossier;
  const uint16_t permissions = ControleTotal(entree.attributs);
  std::vector<TypeEntreeAclPosix> acces, defaut;
  // Both lists are read before either is written, so a failed read leaves the entry as it was.
  if (const int32_t code = LireAcl(fd, false, acces)) return code;
  if (dossier)
    if (const int32_t code = LireAcl(fd, true, defaut)) return code;
  // A folder needs the right entry in both lists to be skipped; forcer bypasses the test and
  // rewrites entries that are already right.
  if (!forcer && AccordeExactement(acces, groupe, permissions) &&
      (!dossier || AccordeExactement(defaut, groupe, permissions)))
    return 0;
  if (!plateforme::EcrireAclPosixDescripteur(fd, false, Fusionner(acces, groupe, permissions))) return errno;
  if (dossier && !plateforme::EcrireAclPosixDescripteur(fd, true, Fusionner(defaut, groupe, permissions))) return errno;
  return 0;
}

}  // namespace

TDroitsWindows::TDroitsWindows(const QString& sddl, bool heritable) : TObjetInterfacable(true) {
  FAttributs.bInheritHandle = heritable ? -1 : 0;
  void* descripteur = nullptr;
  if (sddl == u"D:NO_ACCESS_CONTROL") {
    if (!plateforme::CreerDescripteurAbsolu(descripteur))
      throw ExceptionDerniereErreurSysteme(SDescripteurSecuriteImpossible, u"InitializeSecurityDescriptor");
    if (!plateforme::DefinirDaclDescripteur(descripteur, true, nullptr)) {
      // errno is saved first because freeing the descriptor may change it. The descriptor must be
      // freed here, since the destructor does not run when the constructor throws.
      const int erreur = errno;
      plateforme::LibererDescripteur(descripteur);
      throw ExceptionErreurSysteme(SDescripteurSecuriteImpossible, erreur, u"SetSecurityDescriptorDacl");
    }
    // The conversion in the other branch fills FTaille itself; this branch has to set it.
    FTaille = kTailleDescripteurAbsolu;
  } else if (!plateforme::SddlEnDescripteur(sddl, 1, descripteur, FTaille)) {
    throw ExceptionDerniereErreurSysteme(SDescripteurSecuriteImpossible,
                                         u"ConvertStringSecurityDescriptorToSecurityDescriptor");
  }
  // From here on the destructor frees the descriptor.
  FAttributs.lpSecurityDescriptor = descripteur;
}

TDroitsWindows::~TDroitsWindows() { plateforme::LibererDescripteur(FAttributs.lpSecurityDescriptor); }

bool TDroitsWindows::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDroitsWindows>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IDroitsWindows> CreerDroitsWindows(const QString& sddl, bool heritable) {
  return Creer<TDroitsWindows>(sddl, heritable);
}

int32_t DonnerDroitsUtilisateursSurObjet(const QString& chemin, bool forcer, const TSurEntreeDroits& surEntree) {
  // The machine's system folder is root's alone: never reached by a grant.
  const QFileInfo cible(chemin);
  // The path is tested as written and again with its links resolved, so a link leading to the
  // system folder is refused too. canonicalFilePath is empty for a path that does not exist, hence
  // the exists test.
  if (plateforme::ToucheDossierSysteme(chemin) ||
      (cible.exists() && plateforme::ToucheDossierSysteme(cible.canonicalFilePath())))
    return EACCES;
  uint32_t groupe = 0;
  if (!plateforme::GroupeConsole(groupe)) return errno;
  // The callback runs before the lists are examined, so it also reports entries that are then left
  // untouched.
  return plateforme::ParcourirArborescence(chemin, [&](const plateforme::TypeEntreeParcourue& entree) {
    if (surEntree) surEntree(entree.chemin);
    return Donner(entree, groupe, forcer);
  });
}

}  // namespace orvane
