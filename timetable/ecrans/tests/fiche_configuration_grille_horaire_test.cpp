#include "timetable/ecrans/fiche_configuration_grille_horaire.h"

#include "console/creations_services_console.h"
#include "pages/ecrans/frames_a_propos_base.h"
#include "pages/export_automatise.h"
#include "pages/restauration_base.h"
#include "timetable/ecrans/outil_duree.h"
#include "timetable/parametres_grille_nouvelle_base.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace orvane {
namespace {

TEST(FicheConfigurationGrilleHoraire, LesSaisiesRendentLeParametrage) {
  TypeParametresGrilleNouvelleBase p{};
  InitSelonPays(p, FRANCE, POV_VELMO);
  TFicheConfigurationGrilleHoraire fiche(p);
  EXPECT_EQ(fiche.windowTitle(), u"Paramétrage de la grille horaire"_qs);
  // Monday first: the first box is Monday's, Sunday's the last.
  EXPECT_EQ(fiche.CasesJours()[0]->text(), u"lundi"_qs);
  EXPECT_FALSE(fiche.CasesJours()[6]->isChecked());
  EXPECT_EQ(fiche.SequencesParJour()->value(), 10);
  EXPECT_EQ(fiche.PlacesParSequence()->currentText(), u"2"_qs);
  fiche.CasesJours()[5]->setChecked(false);
  fiche.SequencesParJour()->setValue(8);
  fiche.PlacesParSequence()->setCurrentIndex(fiche.PlacesParSequence()->findText(u"4"_qs));
  const TypeParametresGrilleNouvelleBase r = fiche.Parametres();
  EXPECT_EQ(r.JoursOuvres.Jours, (std::array<bool, 7>{true, true, true, true, true, false, false}));
  EXPECT_EQ(r.NbJoursOuvresParcycle, 5u);
  EXPECT_EQ(r.SequencesParJour, 8u);
  EXPECT_EQ(r.PlacesParSequence, 4u);
  EXPECT_EQ(r.PremierJourSemaine, 2u);
  EXPECT_DOUBLE_EQ(r.DureeSequence, 1.0 / 24);
}

TEST(FicheConfigurationGrilleHoraire, OutilsDuProduitPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationsTimetable(creations);
  ASSERT_EQ(creations.OutilsProduit.size(), 5u);
  EXPECT_EQ(creations.OutilsProduit[0].Interface, IOutilDuree::IID);
  EXPECT_TRUE(Interroger<IOutilDuree>(creations.OutilsProduit[0].Creer().get()));
  EXPECT_EQ(creations.OutilsProduit[1].Interface, IParametrageGrilleNouvelleBase::IID);
  const IPtr<IParametrageGrilleNouvelleBase> grille =
      Interroger<IParametrageGrilleNouvelleBase>(creations.OutilsProduit[1].Creer().get());
  ASSERT_TRUE(grille);
  TypeParametresGrilleNouvelleBase p{};
  grille->InitSelonPays(p, ALLEMAGNE, POV_VELMO);
  EXPECT_EQ(p.PlacesParSequence, 4u);
  EXPECT_EQ(creations.OutilsProduit[2].Interface, IFabriqueFramesAProposBase::IID);
  EXPECT_TRUE(Interroger<IFabriqueFramesAProposBase>(creations.OutilsProduit[2].Creer().get()));
  EXPECT_EQ(creations.OutilsProduit[3].Interface, IRestaurationBase::IID);
  EXPECT_TRUE(Interroger<IRestaurationBase>(creations.OutilsProduit[3].Creer().get()));
  EXPECT_EQ(creations.OutilsProduit[4].Interface, IExportAutomatiseAS::IID);
  EXPECT_TRUE(Interroger<IExportAutomatiseAS>(creations.OutilsProduit[4].Creer().get()));
}

}  // namespace
}  // namespace orvane
