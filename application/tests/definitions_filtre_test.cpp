/*
 * Checks how a list of file-filter definitions becomes the filter string of a file dialog. One
 * parameterised test takes a list and compares two results: the entry gathering all the masks,
 * when there is one, and the complete string of title and mask pairs joined by "|". The two must
 * agree, since the gathering entry also opens the string. A separate test covers the refilling of
 * a single definition.
 */
#include "application/services/definitions_filtre.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Leaving out the group gives an empty group title, which means the definition stands alone in the
// string.
TypeDefinitionFiltre Def(const char16_t* titre, const char16_t* extension, const char16_t* groupe = u"") {
  return TypeDefinitionFiltre::Create(QString::fromUtf16(titre), QString::fromUtf16(extension),
                                      QString::fromUtf16(groupe));
}

struct CasFiltre {
  const char* nom;
  TypeDefinitionsFiltre filtres;
  // The all-files entry's title and masks; empty when none is made.
  QString titreTous;
  QString masquesTous;
  QString chaine;
};

class ChaineFiltre : public testing::TestWithParam<CasFiltre> {};

TEST_P(ChaineFiltre, EntreeTousEtChaineDuDialogue) {
  const CasFiltre& c = GetParam();
  TypeDefinitionFiltre tous;
  // An empty expected title means the call must return false. The checks that follow still run
  // then, and require the output definition to have been left empty.
  EXPECT_EQ(c.filtres.TryContruireFiltreTous(tous), !c.titreTous.isEmpty());
  EXPECT_EQ(tous.Titre, c.titreTous);
  EXPECT_EQ(tous.Extension, c.masquesTous);
  EXPECT_TRUE(tous.TitreRegroupement.isEmpty());
  EXPECT_EQ(c.filtres.ConstruireChaineFiltre(), c.chaine);
}

// In GroupesAlternes, G1 is written at A with the masks of A and C, then A itself; G2 and B
// follow, and C comes last without its group being repeated. UneSeuleDefinitionSansEntreeTous asks
// for the all-files entry but gets none, as it would only repeat the single definition. The case
// names become test names, so they keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Definitions, ChaineFiltre,
    testing::Values(
        // Two groups interleaved: each group once, where it first comes, with
        // the masks of its later definitions; the last entry has no "|".
        CasFiltre{"Regroupements",
                  TypeDefinitionsFiltre::Create({Def(u"Sauvegardes", u".sauv", u"Sauvegardes"),
                                                 Def(u"Anciennes", u".bak", u"Sauvegardes"), Def(u"Archives", u".zip")},
                                                true),
                  u"Tous les fichiers (*.sauv;*.bak;*.zip)"_qs, u"*.sauv;*.bak;*.zip"_qs,
                  u"Tous les fichiers (*.sauv;*.bak;*.zip)|*.sauv;*.bak;*.zip|"
                  u"Sauvegardes (*.sauv;*.bak)|*.sauv;*.bak|"
                  u"Sauvegardes (*.sauv)|*.sauv|Anciennes (*.bak)|*.bak|Archives (*.zip)|*.zip"_qs},
        CasFiltre{
            "GroupesAlternes",
            TypeDefinitionsFiltre::Create({Def(u"A", u".a", u"G1"), Def(u"B", u".b", u"G2"), Def(u"C", u".c", u"G1")},
                                          false),
            QString(), QString(), u"G1 (*.a;*.c)|*.a;*.c|A (*.a)|*.a|G2 (*.b)|*.b|B (*.b)|*.b|C (*.c)|*.c"_qs},
        CasFiltre{"UneSeuleDefinitionSansEntreeTous", TypeDefinitionsFiltre::Create({Def(u"Bases", u".ovb")}, true),
                  QString(), QString(), u"Bases (*.ovb)|*.ovb"_qs},
        CasFiltre{"DeuxDefinitionsEntreeTousNonVoulue",
                  TypeDefinitionsFiltre::Create({Def(u"Bases", u".ovb"), Def(u"Textes", u".txt")}, false), QString(),
                  QString(), u"Bases (*.ovb)|*.ovb|Textes (*.txt)|*.txt"_qs},
        CasFiltre{"Aucune", TypeDefinitionsFiltre::Create({}, true), QString(), QString(), QString()}),
    [](const testing::TestParamInfo<CasFiltre>& info) { return std::string(info.param.nom); });

TEST(DefinitionFiltre, InitRemplitLesTroisChamps) {
  TypeDefinitionFiltre d = Def(u"x", u".x", u"g");
  // The definition starts with group "g"; calling Init without a group must clear it, not keep the
  // old one.
  d.Init(u"Bases"_qs, u".ovb"_qs);
  EXPECT_EQ(d.Titre, u"Bases"_qs);
  EXPECT_EQ(d.Extension, u".ovb"_qs);
  EXPECT_TRUE(d.TitreRegroupement.isEmpty());
  EXPECT_EQ(d.Masque(), u"*.ovb"_qs);
}

}  // namespace
}  // namespace orvane
