/*
 * Checks the conversion of SDDL text into a binary security descriptor and the reading of its
 * parts. Accepted texts go through SddlEnDescripteur, then LireDaclDescripteur, then
 * LireEntreesAcl, and the entries are compared in order, followed by the owner. The other tests
 * cover the size in bytes, a descriptor built without text, a null list as opposed to an empty
 * one, and texts refused with EINVAL.
 */
#include "platform/systeme/descripteur_securite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace orvane::plateforme {
namespace {

// Owns the buffer filled in by SddlEnDescripteur and releases it at the end of the scope, even
// when an ASSERT leaves the test early. It must not be copied, since both copies would release the
// same pointer.
struct Descripteur {
  void* p = nullptr;
  uint32_t taille = 0;
  ~Descripteur() { LibererDescripteur(p); }
};

struct CasSddl {
  const char* nom;
  QString sddl;
  std::vector<TypeEntreeAcces> entrees;
  // Empty when the text has no O: part.
  QString proprietaire;
};

TEST(DescripteurSecurite, EntreesDuSousEnsembleUtilise) {
  // GXGW puts two rights into one mask. In the inheritance case OICI becomes the two heritage
  // flags, the number 0x1F01FF has to equal kDroitFileAllAccess, and O:BA reads back as
  // S-1-5-32-544.
  const std::vector<CasSddl> cas = {
      {"ecoute des utilisateurs",
       u"D:(A;;GX;;;BU)"_qs,
       {{kAceAutorisation, 0, kDroitGenericExecute, u"S-1-5-32-545"_qs}},
       {}},
      {"tubes d'annonce",
       u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs,
       {{kAceRefus, 0, kDroitGenericAll, u"S-1-5-2"_qs}, {kAceAutorisation, 0, kDroitGenericAll, u"S-1-1-0"_qs}},
       {}},
      {"ecoute et delegation",
       u"D:AR(A;;GXGW;;;BU)"_qs,
       {{kAceAutorisation, 0, kDroitGenericExecute | kDroitGenericWrite, u"S-1-5-32-545"_qs}},
       {}},
      {"proprietaire, masque numerique et heritage",
       u"O:BAG:SYD:P(A;OICI;0x1F01FF;;;S-1-5-21-10-20-30-1001)"_qs,
       {{kAceAutorisation, kAceHeritageObjets | kAceHeritageConteneurs, kDroitFileAllAccess,
         u"S-1-5-21-10-20-30-1001"_qs}},
       u"S-1-5-32-544"_qs},
      {"liste vide", u"D:"_qs, {}, {}},
  };
  for (const CasSddl& c : cas) {
    Descripteur d;
    ASSERT_TRUE(SddlEnDescripteur(c.sddl, 1, d.p, d.taille)) << c.nom;
    bool presente = false;
    const void* dacl = nullptr;
    ASSERT_TRUE(LireDaclDescripteur(d.p, presente, dacl)) << c.nom;
    EXPECT_TRUE(presente) << c.nom;
    // Even "D:" alone must give a list, one without entries: an empty DACL grants access to
    // nobody, while a null one grants it to everybody.
    ASSERT_NE(dacl, nullptr) << c.nom;
    std::vector<TypeEntreeAcces> entrees;
    ASSERT_TRUE(LireEntreesAcl(dacl, entrees)) << c.nom;
    // Stops here on a mismatch, because the loop uses the same index in both vectors.
    ASSERT_EQ(entrees.size(), c.entrees.size()) << c.nom;
    for (size_t i = 0; i < entrees.size(); ++i) {
      EXPECT_EQ(entrees[i].type, c.entrees[i].type) << c.nom;
      EXPECT_EQ(entrees[i].drapeaux, c.entrees[i].drapeaux) << c.nom;
      EXPECT_EQ(entrees[i].masque, c.entrees[i].masque) << c.nom;
      EXPECT_EQ(entrees[i].sid, c.entrees[i].sid) << c.nom;
    }
    QString proprietaire;
    ASSERT_TRUE(LireProprietaireDescripteur(d.p, proprietaire)) << c.nom;
    EXPECT_EQ(proprietaire, c.proprietaire) << c.nom;
  }
}

TEST(DescripteurSecurite, TaillesDesFormes) {
  // Header 20, access list header 8, one entry 8 + SID of two sub-authorities 16.
  Descripteur d;
  ASSERT_TRUE(SddlEnDescripteur(u"D:(A;;GX;;;BU)"_qs, 1, d.p, d.taille));
  // BU is S-1-5-32-545, so its SID takes 8 + 2 × 4 = 16 bytes and the total is 52.
  EXPECT_EQ(d.taille, 20u + 8u + 8u + 16u);

  // A plain pointer, so it is released by hand at the end of the test.
  void* absolu = nullptr;
  ASSERT_TRUE(CreerDescripteurAbsolu(absolu));
  ASSERT_TRUE(DefinirDaclDescripteur(absolu, true, nullptr));
  bool presente = false;
  // Starts at a non-null address, so the null expected below must have been written by the call.
  const void* dacl = &presente;
  ASSERT_TRUE(LireDaclDescripteur(absolu, presente, dacl));
  EXPECT_TRUE(presente);
  EXPECT_EQ(dacl, nullptr);
  LibererDescripteur(absolu);
}

TEST(DescripteurSecurite, ListeNulle) {
  Descripteur d;
  ASSERT_TRUE(SddlEnDescripteur(u"D:NO_ACCESS_CONTROL"_qs, 1, d.p, d.taille));
  bool presente = false;
  const void* dacl = &presente;
  ASSERT_TRUE(LireDaclDescripteur(d.p, presente, dacl));
  EXPECT_TRUE(presente);
  EXPECT_EQ(dacl, nullptr);
}

TEST(DescripteurSecurite, TextesRefuses) {
  const std::vector<std::pair<const char*, QString>> cas = {
      {"minuscules", u"d:no_access_control"_qs},
      {"sans parenthese fermante", u"D:(A;;GA;;;WD"_qs},
      {"type inconnu", u"D:(X;;GA;;;WD)"_qs},
      {"droit inconnu", u"D:(A;;ZZ;;;WD)"_qs},
      {"sid inconnu", u"D:(A;;GA;;;QQ)"_qs},
      {"entree d'objet", u"D:(OA;;GA;;;WD)"_qs},
      {"guid d'objet", u"D:(A;;GA;00000000-0000-0000-0000-000000000000;;WD)"_qs},
      {"liste systeme", u"S:(AU;SA;GA;;;WD)"_qs},
      {"liste nulle avec entrees", u"D:NO_ACCESS_CONTROL(A;;GA;;;WD)"_qs},
      {"texte libre", u"tout le monde"_qs},
  };
  for (const auto& [nom, sddl] : cas) {
    Descripteur d;
    // Cleared for each text, so that EINVAL cannot be left over from the one before.
    errno = 0;
    EXPECT_FALSE(SddlEnDescripteur(sddl, 1, d.p, d.taille)) << nom;
    EXPECT_EQ(errno, EINVAL) << nom;
  }
  Descripteur d;
  // The text is well formed, so the refusal comes from the 2 passed as SDDL revision in place of
  // 1.
  EXPECT_FALSE(SddlEnDescripteur(u"D:(A;;GA;;;WD)"_qs, 2, d.p, d.taille));
}

}  // namespace
}  // namespace orvane::plateforme
