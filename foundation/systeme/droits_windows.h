// Security attributes built from SDDL text, handed to the platform layer
// when the program creates objects that other processes open (sockets
// standing for named pipes, files, keys, the settings files), and the
// grant of full control on a folder tree to the users who share the
// console's work.
//
// The descriptor is the one of platform/systeme/descripteur_securite.h; the calls
// that create objects turn it into Linux rights (platform/systeme/acl_posix.h):
// what it grants to everybody goes to the console's group only, so no
// object ever becomes readable or writable by every user of the machine.
//
//   IPtr<IDroitsWindows> droits = CreerDroitsWindows(u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs, false);
//   ... droits->GetDescripteurSecurite() ...
//
// The Windows access-control editor (a system dialog that
// edits an SDDL text) has no counterpart in the core: it belongs with the
// windows, which build it on these descriptors.
//
// Built attributes may be used from any thread.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SDescripteurSecuriteImpossible, "Le descripteur de sécurité n'a pas pu être créé [0x%0:.8x] : %1:s");

// The security attributes record: its length (24), the descriptor and the
// inheritable-handle flag (TRUE as all bits set, or FALSE).
struct TypeAttributsSecurite {
  uint32_t nLength = sizeof(TypeAttributsSecurite);
  void* lpSecurityDescriptor = nullptr;
  int32_t bInheritHandle = 0;
};
static_assert(sizeof(TypeAttributsSecurite) == 24);

// The size of an absolute descriptor, the form of "D:NO_ACCESS_CONTROL".
inline constexpr uint32_t kTailleDescripteurAbsolu = 40;

class IDroitsWindows : public virtual IInterface {
 public:
  OV_INTERFACE(IDroitsWindows, IInterface, "{9BAC2093-84CC-42D6-861C-0E9B8FE9867B}")
  // The record, valid as long as the object lives.
  virtual TypeAttributsSecurite* GetAttributsSecurite() = 0;
  virtual void* GetDescripteurSecurite() = 0;
  virtual uint32_t GetTailleDescripteur() = 0;
};

// Owns its descriptor.
class TDroitsWindows : public TObjetInterfacable, public IDroitsWindows {
 public:
  // Builds the descriptor (see CreerDroitsWindows); frees itself at its last release.
  TDroitsWindows(const QString& sddl, bool heritable);
  ~TDroitsWindows() override;

  TypeAttributsSecurite* GetAttributsSecurite() override { return &FAttributs; }
  void* GetDescripteurSecurite() override { return FAttributs.lpSecurityDescriptor; }
  uint32_t GetTailleDescripteur() override { return FTaille; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeAttributsSecurite FAttributs;
  uint32_t FTaille = 0;
};

// Security attributes from SDDL text. "D:NO_ACCESS_CONTROL" (exactly, case
// included) gives an absolute descriptor of 40 bytes with a present but
// null access list (everybody may do everything); any other text is
// converted (SDDL revision 1). A failure raises the system-error exception
// "Le descripteur de sécurité n'a pas pu être créé [0x%0:.8x] : %1:s".
IPtr<IDroitsWindows> CreerDroitsWindows(const QString& sddl, bool heritable);

// Called with each entry's path before the grant changes its rights.
using TSurEntreeDroits = std::function<void(const QString& chemin)>;

// Gives full control on a file or folder to the users of the console's
// group, inherited below it (a default entry on folders, applied to the
// files and folders they already hold too). The tree is walked from
// descriptors (plateforme::ParcourirArborescence): a link is never
// followed, not even one swapped in while the grant runs, and another file
// system mounted below the folder is never entered. The machine's system
// folder (platform/dossiers/dossier_systeme.h) is never granted: a folder that is
// it, lies in it or holds it answers EACCES. Unless forcer, an
// object whose access list already holds exactly one entry for that group,
// granting everything (and, on a folder, passing it on), is left
// untouched. Answers 0 or the system's error code; never raises.
int32_t DonnerDroitsUtilisateursSurObjet(const QString& chemin, bool forcer, const TSurEntreeDroits& surEntree = {});

}  // namespace orvane
