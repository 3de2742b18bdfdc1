/*
 * Checks that a failed assertion goes to the installed procedure, that the standard one raises
 * EAssertionFailed with the place in its message, and that sites keep stable identifiers.
 * Enregistrer replaces the standard procedure and stores its calls in g_vues for the test to read.
 * The installed procedure outlives a test, so a test that changes it must put it back.
 */
#include "foundation/base/assertion.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace orvane {
namespace {

struct AssertionVue {
  QString message;
  QString fichier;
  int ligne;
  uint64_t site;
};
std::vector<AssertionVue> g_vues;

void Enregistrer(const QString& message, const char* fichier, int ligne, uint64_t site) {
  g_vues.push_back({message, QString::fromUtf8(fichier), ligne, site});
}

// Installs the recording procedure for one test and puts the previous one back.
class AssertionEnregistree : public testing::Test {
 protected:
  AssertionEnregistree() : precedente_(ChangerProcedureAssertion(&Enregistrer)) { g_vues.clear(); }
  ~AssertionEnregistree() override { ChangerProcedureAssertion(precedente_); }

 private:
  TypeProcedureAssertion precedente_;
};

TEST(Assertion, LaProcedureStandardLeveEAssertionFailed) {
  ASSERT_EQ(ProcedureAssertion(), &ProcedureAssertionStandard);
  struct Cas {
    const char* nom;
    QString message;
    QString attendu;
  };
  // A message of blanks counts as none: two spaces give the same default text as an empty QString.
  const Cas cas[] = {
      {"avec message", u"index hors limites"_qs, u"index hors limites (unite.cpp, ligne 12)"_qs},
      {"sans message", QString(), u"Echec de l'assertion (unite.cpp, ligne 12)"_qs},
      {"message blanc", u"  "_qs, u"Echec de l'assertion (unite.cpp, ligne 12)"_qs},
  };
  for (const Cas& c : cas) {
    try {
      EchecAssertion(c.message, "unite.cpp", 12, 1);
      ADD_FAILURE() << c.nom;
    } catch (const EAssertionFailed& e) {
      EXPECT_EQ(e.Message(), c.attendu) << c.nom;
      EXPECT_STREQ(e.ClassName(), "EAssertionFailed");
    }
  }
  bool levee = false;
  try {
    OV_ASSERTION(1 + 1 == 3, u"arithmétique"_qs);
  } catch (const EAssertionFailed& e) {
    // The file name is looked for inside the message, since the macro may give it with its
    // directories.
    levee = e.Message().startsWith(u"arithmétique ("_qs) && e.Message().contains(u"assertion_test.cpp, ligne "_qs);
  }
  EXPECT_TRUE(levee);
  OV_ASSERTION(1 + 1 == 2, u"jamais"_qs);
}

// Each use of the macro is one site, the same on every pass; the
// installed procedure receives the place; a true condition calls nothing.
TEST_F(AssertionEnregistree, ChaqueSiteAUnIdentifiantPropre) {
  for (int i = 0; i < 3; ++i) {
    OV_ASSERTION(i == 1, u"premier"_qs);
    OV_ASSERTION(i != 1, u"second"_qs);
  }
  // Passes 0 and 2 fail the first condition and pass 1 fails the second, hence three records in
  // the order first, second, first.
  ASSERT_EQ(g_vues.size(), 3u);
  EXPECT_EQ(g_vues[0].message, u"premier"_qs);
  EXPECT_EQ(g_vues[1].message, u"second"_qs);
  EXPECT_EQ(g_vues[2].message, u"premier"_qs);
  EXPECT_EQ(g_vues[0].site, g_vues[2].site);
  EXPECT_NE(g_vues[0].site, g_vues[1].site);
  EXPECT_NE(g_vues[0].site, 0u);
  EXPECT_TRUE(g_vues[0].fichier.endsWith(u"assertion_test.cpp"_qs));
  // The two macros must stay on neighbouring lines for this difference of 1.
  EXPECT_EQ(g_vues[1].ligne, g_vues[0].ligne + 1);
}

TEST(Assertion, ChangerProcedureRendLaPrecedente) {
  const TypeProcedureAssertion standard = ChangerProcedureAssertion(&Enregistrer);
  EXPECT_EQ(standard, &ProcedureAssertionStandard);
  EXPECT_EQ(ProcedureAssertion(), &Enregistrer);
  // nullptr puts the standard procedure back, which also leaves things as the test found them.
  EXPECT_EQ(ChangerProcedureAssertion(nullptr), &Enregistrer);
  EXPECT_EQ(ProcedureAssertion(), &ProcedureAssertionStandard);
}

}  // namespace
}  // namespace orvane
