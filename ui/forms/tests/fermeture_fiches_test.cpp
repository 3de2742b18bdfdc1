#include "ui/forms/fermeture_fiches.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

class FermetureFiches : public ::testing::Test {
 protected:
  void SetUp() override {
    principale_.show();
    DefinirFichePrincipale(&principale_);
  }
  void TearDown() override {
    DefinirFichePrincipale(nullptr);
    TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(nullptr);
  }
  QWidget principale_;
};

TEST_F(FermetureFiches, SeuleLaFichePrincipaleOuverteRienAFermer) {
  EXPECT_FALSE(FermerToutesLesFiches(nullptr));
  EXPECT_TRUE(principale_.isVisible());
  EXPECT_FALSE(SortirSiEnSaisieEtFermerFiches(&principale_));
}

TEST_F(FermetureFiches, FichesMenusEtDialogueModalFermesSaufLaFicheEpargnee) {
  QWidget autre;
  QWidget epargnee;
  QMenu menu;
  autre.show();
  epargnee.show();
  menu.popup(QPoint(0, 0));
  QDialog dialogue(&principale_);
  bool resultat = false;
  TPiloteDialogue pilote([&](QDialog*) { resultat = FermerToutesLesFiches(&epargnee); });
  EXPECT_EQ(dialogue.exec(), QDialog::Rejected);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_TRUE(resultat);
  EXPECT_FALSE(autre.isVisible());
  EXPECT_FALSE(menu.isVisible());
  EXPECT_TRUE(epargnee.isVisible());
  EXPECT_TRUE(principale_.isVisible());
}

TEST_F(FermetureFiches, LaSaisieEnCoursCompteAussi) {
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie([] { return true; });
  EXPECT_TRUE(SortirSiEnSaisieEtFermerFiches(&principale_));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
}

}  // namespace
}  // namespace orvane
