/*
 * Checks that the language dialog can be validated only once a row is chosen, and that validating
 * stores that language under the installation folder.
 */
#include "application/ecrans/fiche_choix_langue.h"

#include "testing/racines_temporaires_essai.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FicheChoixLangue, ValiderActifSeulementAvecUneLigne) {
  test::TRacinesTemporaires racines;
  TypeDefinitionsLangues definitions;
  for (uint16_t langue : {uint16_t{1036}, uint16_t{1033}}) {
    TypeDefinitionLangue l = TypeDefinitionLangue::Create(langue, 0);
    l.Description = QString::number(langue);
    definitions.push_back(l);
  }
  TFicheChoixLangue fiche(definitions, u"AdminServeur"_qs, u"/opt/AdminServeur"_qs);
  EXPECT_EQ(fiche.windowTitle(), u"Choix de la langue de l'application"_qs);
  EXPECT_EQ(fiche.CBLangues()->count(), 2);
  // Nothing is preselected, so the user has to choose.
  EXPECT_EQ(fiche.CBLangues()->currentIndex(), -1);
  EXPECT_FALSE(fiche.BtnValider()->isEnabled());
  // Rows follow the order of the definitions: index 1 is 1033.
  fiche.CBLangues()->setCurrentIndex(1);
  EXPECT_TRUE(fiche.BtnValider()->isEnabled());
  fiche.BtnValider()->click();
  EXPECT_EQ(fiche.result(), QDialog::Accepted);
  // Starts at 0, so 1033 can only come from the stored value.
  uint16_t langue = 0;
  ASSERT_TRUE(LireLangueRegistre(0, u"/opt/AdminServeur"_qs, langue));
  EXPECT_EQ(langue, 1033);
}

}  // namespace
}  // namespace orvane
