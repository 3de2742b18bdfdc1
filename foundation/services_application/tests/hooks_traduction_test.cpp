/*
 * Checks that a resource text is looked up each time it is loaded, through the translation
 * function installed at that moment, and falls back to its French text. The fixture applies the
 * hooks before each test; the tests then swap translation functions and compare what the same
 * constants give.
 */
#include "foundation/services_application/hooks_traduction.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/erreurs_systeme.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

OV_TEXTE_RESSOURCE(SBonjour, "Bonjour");
OV_TEXTE_RESSOURCE(SSansTraduction, "Sans traduction");

// Looks a text up by its identifier; an empty answer means no translation, and the French text is
// used.
QString Anglais(const TexteRessource& texte) {
  const QString id = QString::fromUtf8(texte.identifiant);
  if (id == u"SBonjour") return u"Hello"_qs;
  // Numbered arguments let the translation put the name first: 99999 with "%0:.8x" becomes
  // 0001869F.
  if (id == u"SErreurInterneSysteme") return u"Internal error (%2:s, 0x%0:.8x): %1:s"_qs;
  return QString();
}

QString Italien(const TexteRessource& texte) {
  return QString::fromUtf8(texte.identifiant) == u"SBonjour" ? u"Buongiorno"_qs : QString();
}

class HooksTraduction : public testing::Test {
 protected:
  void SetUp() override { THooksTraduction::Appliquer(); }
  void TearDown() override {
    // Retirer alone keeps the installed function, so it is cleared too, or it would reach the next
    // test.
    THooksTraduction::InstallerTraduction(nullptr);
    THooksTraduction::Retirer();
  }
};

TEST_F(HooksTraduction, FrancaisSansTraduction) {
  EXPECT_EQ(SBonjour.Charger(), u"Bonjour"_qs);
  THooksTraduction::Appliquer();  // idempotent
  EXPECT_EQ(SBonjour.Charger(), u"Bonjour"_qs);
}

TEST_F(HooksTraduction, TexteChargeDansLaLangueDuMoment) {
  EXPECT_EQ(THooksTraduction::InstallerTraduction(&Anglais), nullptr);
  EXPECT_EQ(SBonjour.Charger(), u"Hello"_qs);
  EXPECT_EQ(SSansTraduction.Charger(), u"Sans traduction"_qs);
  EXPECT_EQ(SBonjour.Francais(), u"Bonjour"_qs);
  // The standard system-error pattern is translated when the message is built.
  EXPECT_EQ(TexteErreurSysteme(SErreurInterneSysteme, 99999, u"OpenService"),
            u"Internal error (OpenService, 0x0001869F): "_qs);
  EXPECT_EQ(Exception(SBonjour).Message(), u"Hello"_qs);

  EXPECT_EQ(THooksTraduction::InstallerTraduction(&Italien), &Anglais);
  EXPECT_EQ(SBonjour.Charger(), u"Buongiorno"_qs);
  THooksTraduction::InstallerTraduction(nullptr);
  EXPECT_EQ(SBonjour.Charger(), u"Bonjour"_qs);
}

TEST_F(HooksTraduction, RetirerRemetLesTextesFrancais) {
  THooksTraduction::InstallerTraduction(&Anglais);
  // Anglais stays installed meanwhile: Appliquer alone brings "Hello" back.
  THooksTraduction::Retirer();
  EXPECT_EQ(SBonjour.Charger(), u"Bonjour"_qs);
  THooksTraduction::Appliquer();
  EXPECT_EQ(SBonjour.Charger(), u"Hello"_qs);
}

}  // namespace
}  // namespace orvane
