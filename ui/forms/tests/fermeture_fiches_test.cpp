#include "ui/forms/fiches/fermeture_fiches.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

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

namespace orvane {
namespace {

// A job over a fake closing: each call answers the next scripted value
// (whether forms or an input had to end) and records the control spared.
class TTraitementEssai : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
 public:
  TTraitementEssai(QWidget* epargne, std::vector<bool>* reponses, std::vector<QWidget*>* appels)
      : TTraitementDiffereApresSortieSaisieEtFermetureFiches(epargne, u"IdEssai"_qs, [reponses, appels](QWidget* w) {
          appels->push_back(w);
          const bool r = !reponses->empty() && reponses->front();
          if (!reponses->empty()) reponses->erase(reponses->begin());
          return r;
        }) {}
  bool Executer() override { return true; }
};

TEST(TraitementApresFermetureFiches, FermeALaCreationPuisAttendTantQuIlResteAFermer) {
  QWidget principale;
  std::vector<bool> reponses{true, true, false};
  std::vector<QWidget*> appels;
  const IPtr<ITraitementDiffere> job = Creer<TTraitementEssai>(&principale, &reponses, &appels);
  // Created: the closing was asked once, for the main form.
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0], &principale);
  EXPECT_EQ(job->GetIdentifiant(), u"IdEssai"_qs);
  // Something still had to close: wait; nothing left: ready.
  EXPECT_EQ(job->GetEtatExecution(false), etdEnAttente);
  EXPECT_EQ(job->GetEtatExecution(false), etdPret);
  // The application ending: given up, without asking again.
  EXPECT_EQ(job->GetEtatExecution(true), etdAbandon);
  EXPECT_EQ(appels.size(), 3u);
}

// Without a control to keep nothing is closed and the job runs at the first
// pass; a kept control destroyed since still has the other forms closed.
TEST(TraitementApresFermetureFiches, SansControleAConserverPretAuPremierPassage) {
  std::vector<bool> reponses{true, true, true};
  std::vector<QWidget*> appels;
  const IPtr<ITraitementDiffere> sans = Creer<TTraitementEssai>(nullptr, &reponses, &appels);
  EXPECT_EQ(sans->GetEtatExecution(false), etdPret);
  EXPECT_TRUE(appels.empty());

  auto* principale = new QWidget;
  const IPtr<ITraitementDiffere> job = Creer<TTraitementEssai>(principale, &reponses, &appels);
  delete principale;
  EXPECT_EQ(job->GetEtatExecution(false), etdEnAttente);
  ASSERT_EQ(appels.size(), 2u);
  EXPECT_EQ(appels[1], nullptr);
}

TEST(TraitementApresFermetureFiches, LaFermetureParDefautFermeLesFichesEtLaSaisie) {
  QWidget principale;
  principale.show();
  DefinirFichePrincipale(&principale);
  QWidget autre;
  autre.show();
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie([] { return true; });
  struct TJob : TTraitementDiffereApresSortieSaisieEtFermetureFiches {
    using TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches;
    bool Executer() override { return true; }
  };
  const IPtr<ITraitementDiffere> job = Creer<TJob>(&principale);
  EXPECT_FALSE(autre.isVisible());
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
  // The input still reported: wait.
  EXPECT_EQ(job->GetEtatExecution(false), etdEnAttente);
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(nullptr);
  EXPECT_EQ(job->GetEtatExecution(false), etdPret);
  DefinirFichePrincipale(nullptr);
}

}  // namespace
}  // namespace orvane
