/*
 * Checks the rights editor on SDDL text by reading a descriptor, changing entries through entry
 * and right positions, and comparing the text written back. A read replaces the content only when
 * it succeeds, and the positions given to the edits refer to the entry list, not to the written
 * text.
 */
#include "application/config_systeme/droits_sddl_editables.h"

#include "platform/systeme/descripteur_securite.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Position 0 is generic execute (GX) and position 1 generic write (GW) in both tests.
TDroitsSddlEditables Droits() {
  return TDroitsSddlEditables(
      {{plateforme::kDroitGenericExecute, u"Écouter"_qs}, {plateforme::kDroitGenericWrite, u"Déléguer"_qs}});
}

TEST(DroitsSddlEditables, LectureEtEcritureInchangee) {
  const std::vector<QString> textes = {
      u"D:(A;;GXGW;;;BU)"_qs,
      u"O:BAG:SYD:AI(A;CI;GX;;;BU)(D;;GW;;;WD)(A;;0x1F01FF;;;S-1-5-32-544)"_qs,
      u"D:"_qs,
      u"D:P(A;;GRGX;;;AU)"_qs,
  };
  for (const QString& t : textes) {
    TDroitsSddlEditables d = Droits();
    ASSERT_TRUE(d.Lire(t)) << t.toStdString();
    EXPECT_EQ(d.Ecrire(), t);
  }
  TDroitsSddlEditables d = Droits();
  ASSERT_TRUE(d.Lire(u"D:(A;;GX;;;BU)"_qs));
  for (const QString& refuse : {u"D:(A;;GX;;;BU"_qs, u"D:(Z;;GX;;;BU)"_qs, u"O:BA"_qs, u"texte"_qs}) {
    // Missing closing bracket, unknown entry type, no D: part, no SDDL at all.
    EXPECT_FALSE(d.Lire(refuse)) << refuse.toStdString();
  }
  EXPECT_EQ(d.Ecrire(), u"D:(A;;GX;;;BU)"_qs);
}

TEST(DroitsSddlEditables, EditionDesDroitsOfferts) {
  TDroitsSddlEditables d = Droits();
  ASSERT_TRUE(d.Lire(u"D:AR(A;;GWGR;;;BU)(A;;GX;;;SY)"_qs));
  ASSERT_EQ(d.Entrees().size(), 2u);
  EXPECT_EQ(d.Entrees()[0].NomCompte, u"BUILTIN\\Utilisateurs"_qs);
  EXPECT_FALSE(d.Accorde(0, 0));
  EXPECT_TRUE(d.Accorde(0, 1));
  // Listen and delegate together read GXGW, the others kept after them.
  d.Accorder(0, 0, true);
  EXPECT_EQ(d.Ecrire(), u"D:AR(A;;GXGWGR;;;BU)(A;;GX;;;SY)"_qs);
  // An entry left with nothing goes.
  d.Accorder(1, 0, false);
  EXPECT_EQ(d.Ecrire(), u"D:AR(A;;GXGWGR;;;BU)"_qs);
  d.DefinirRefus(0, true);
  EXPECT_FALSE(d.AjouterCompte(u"XX"_qs));
  EXPECT_FALSE(d.AjouterCompte(u"BU)(A;;GA;;;WD"_qs));
  ASSERT_TRUE(d.AjouterCompte(u" BA "_qs));
  EXPECT_EQ(d.Entrees().back().Compte, u"BA"_qs);
  // The emptied SY entry is left out of the text but still holds position 1, so BA is at 2 until
  // SupprimerEntree(1).
  d.Accorder(2, 1, true);
  d.SupprimerEntree(1);
  EXPECT_EQ(d.Ecrire(), u"D:AR(D;;GXGWGR;;;BU)(A;;GW;;;BA)"_qs);

  // Rights written as a number stay one.
  ASSERT_TRUE(d.Lire(u"D:(A;;0x20000001;;;BU)"_qs));
  EXPECT_TRUE(d.Accorde(0, 0));
  d.Accorder(0, 1, true);
  d.Accorder(0, 0, false);
  // 0x20000001 gains 0x40000000 and loses 0x20000000; the low bit, which no offered right covers,
  // stays.
  EXPECT_EQ(d.Ecrire(), u"D:(A;;0x40000001;;;BU)"_qs);
  EXPECT_TRUE(d.Lire(d.Ecrire()));
}

}  // namespace
}  // namespace orvane
