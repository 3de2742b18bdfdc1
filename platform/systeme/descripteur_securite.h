// Security descriptors: who owns an object and who may do what with it, in
// the binary layout that Windows hands to its system calls
// (a header, the owner's and the group's identifiers (SIDs) and an access
// list of allow and deny entries), built from the SDDL text that describes
// them. Only the SDDL subset that the system uses is understood:
//
//   "O:" and "G:" with a SID;  "D:" with the flags P, AI, AR or
//   NO_ACCESS_CONTROL, then entries "(A|D;flags;rights;;;SID)" where flags
//   are CI, OI, NP, IO, ID; rights are GA GR GW GX RC SD WD WO RP WP CC DC
//   LC SW LO DT CR FA FR FW FX KA KR KW KX or a number ("0x1F01FF");
//   SIDs are WD AN AU BA BG BU CO CG IU LS NS NU OW PU SY or "S-1-...".
//
// Anything else (system access lists "S:", object entries, conditions) is
// refused as an invalid parameter. How such a descriptor becomes Linux
// rights is the business of acl_posix.h.
//
//   void* descripteur = nullptr; uint32_t taille = 0;
//   if (!SddlEnDescripteur(u"D:(A;;GX;;;BU)"_qs, 1, descripteur, taille)) ... errno
//   LibererDescripteur(descripteur);
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::plateforme {

// Access rights of an entry.
inline constexpr uint32_t kDroitGenericAll = 0x10000000;
inline constexpr uint32_t kDroitGenericExecute = 0x20000000;
inline constexpr uint32_t kDroitGenericWrite = 0x40000000;
inline constexpr uint32_t kDroitGenericRead = 0x80000000;
// Full control of a file.
inline constexpr uint32_t kDroitFileAllAccess = 0x001F01FF;

// Kinds and inheritance flags of an entry.
inline constexpr uint8_t kAceAutorisation = 0;
inline constexpr uint8_t kAceRefus = 1;
inline constexpr uint8_t kAceHeritageObjets = 0x01;
inline constexpr uint8_t kAceHeritageConteneurs = 0x02;

// Control flags of a descriptor.
inline constexpr uint16_t kSeDaclPresente = 0x0004;
inline constexpr uint16_t kSeAutoRelatif = 0x8000;

// Well-known SIDs.
inline constexpr char16_t kSidTout[] = u"S-1-1-0";
inline constexpr char16_t kSidUtilisateurs[] = u"S-1-5-32-545";
inline constexpr char16_t kSidAdministrateurs[] = u"S-1-5-32-544";

// The absolute form: the parts are pointers (40 bytes).
struct TypeDescripteurAbsolu {
  uint8_t Revision = 0;
  uint8_t Sbz1 = 0;
  uint16_t Control = 0;
  const void* Owner = nullptr;
  const void* Group = nullptr;
  const void* Sacl = nullptr;
  const void* Dacl = nullptr;
};
static_assert(sizeof(TypeDescripteurAbsolu) == 40);

// One entry of an access list, its SID in text form ("S-1-5-32-545").
struct TypeEntreeAcces {
  uint8_t type = kAceAutorisation;
  uint8_t drapeaux = 0;
  uint32_t masque = 0;
  QString sid;
};

// A new absolute descriptor of revision 1, with nothing in it; freed with LibererDescripteur.
bool CreerDescripteurAbsolu(void*& descripteur);
// Sets the access list of an absolute descriptor: present or not, null for
// a present list means that everybody may do everything.
bool DefinirDaclDescripteur(void* descripteur, bool presente, const void* dacl);
// A self-relative descriptor from SDDL text (revision 1 only); freed with LibererDescripteur.
bool SddlEnDescripteur(const QString& sddl, uint32_t revision, void*& descripteur, uint32_t& taille);
void LibererDescripteur(void* descripteur);

// The access list of a descriptor of either form: whether it is present,
// and the list (nullptr for a null list).
bool LireDaclDescripteur(const void* descripteur, bool& presente, const void*& dacl);
// The owner's SID as text; empty when the descriptor names none.
bool LireProprietaireDescripteur(const void* descripteur, QString& sid);
// The entries of an access list, in order.
bool LireEntreesAcl(const void* acl, std::vector<TypeEntreeAcces>& entrees);

}  // namespace orvane::plateforme
