// The grid settings dialog of a new base: its state from the country's
// defaults, the controls driving the grid, validation, and the base-file
// command "Créer une base" against the test server (in process and as the
// program) sending the grid the user set.
#include "timetable/ecrans/fiche_configuration_grille_horaire.h"

#include "application/messages/message_simple.h"
#include "console/creations_services_console.h"
#include "pages/ecrans/frames_a_propos_base.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/export_automatise.h"
#include "pages/bases/gestion_fichier_base.h"
#include "pages/bases/restauration_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/choix_fichier_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/modele_publication_essai.h"
#include "timetable/ecrans/outil_duree.h"
#include "timetable/parametres_grille_nouvelle_base.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit_numerique.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Builds the expected texts with the same duration tool, so the tests check the length computed
// and not its wording. A duration is a fraction of a day: 10.0 / 24 is ten hours, 30.0 / 1440 is
// thirty minutes.
QString HeuresMinutes(TypeDuree duree) {
  return IPtr<IOutilDuree>(Creer<TOutilDuree>())->DureeEnHeuresEtMinutes(duree);
}

class FicheGrille : public testing::Test {
 protected:
  FicheGrille() {
    // The messages are caught from here on, before a test opens the dialog, so that a validation
    // message lands in the list and can be compared.
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IPileGestionMessageSimple::IID},
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages.get())));
  }
  // This body runs before the members are destroyed, so the extension is withdrawn while the
  // message list still exists.
  ~FicheGrille() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }

  // The dialog over France's defaults, as shown.
  void Ouvrir(const std::function<void(TypeParametresGrilleNouvelleBase&)>& modifier = {}) {
    // The country's defaults come first and the test's changes after them, so that the changed
    // values are the ones the dialog loads.
    TypeParametresGrilleNouvelleBase p{};
    InitSelonPays(p, FRANCE, POV_VELMO);
    if (modifier) modifier(p);
    fiche = std::make_unique<TFicheConfigurationGrilleHoraire>();
    fiche->Charger(p);
    // A child widget counts as visible only when its window is shown; without this the isVisible
    // checks would be false whatever the grid.
    fiche->show();
  }
  // Sets the text and calls the change handler directly, as one complete entry. The value is read
  // in the unit currently selected, minutes unless a test has changed it.
  void SaisirDuree(int valeur) {
    fiche->EditDureeSequence()->setText(QString::number(valeur));
    fiche->EditDureeSequenceChange();
  }
  // The centre of the day cell at a position, in the list's coordinates.
  QPoint CentreJour(int position) const {
    const TVueGrille grille = fiche->ListeJoursOuvres()->Vue();
    // The cell's rectangle is relative to the inner grid widget, whereas the mouse handler is
    // given the list's coordinates.
    return grille.Widget()->mapTo(fiche->ListeJoursOuvres(), grille.CellRect(position, 0, false).center());
  }
  // Sums up each step button in one string: its caption, then "-" when disabled, then "*" when
  // checked. "en 3-" is a step not allowed, "Aucun*" the one selected.
  QStringList Pas() const {
    QStringList etats;
    for (TOvRadioButton* b : fiche->BoutonsPas())
      etats << b->Caption() + (b->isEnabled() ? u""_qs : u"-"_qs) + (b->Checked() ? u"*"_qs : u""_qs);
    return etats;
  }

  // Declared before the dialog, hence destroyed after it.
  IPtr<test::TMessagesEnregistres> messages = Creer<test::TMessagesEnregistres>();
  std::unique_ptr<TFicheConfigurationGrilleHoraire> fiche;
};

TEST_F(FicheGrille, OuvreSurLesValeursDuPays) {
  Ouvrir();
  EXPECT_EQ(fiche->windowTitle(), u"Paramétrage de la grille horaire"_qs);
  EXPECT_EQ(fiche->CBPremierJour()->currentIndex(), 0);
  EXPECT_EQ(fiche->CBPremierJour()->count(), 7);
  EXPECT_EQ(fiche->CBPremierJour()->currentText(), fiche->Modele().NomJour(0, true));
  // The array is in displayed order, starting from the first day of the week: six open days, then
  // a closed one.
  EXPECT_EQ(fiche->Parametres().JoursOuvres.Jours, (std::array<bool, 7>{true, true, true, true, true, true, false}));
  EXPECT_TRUE(fiche->RBCycleDUneSemaine()->Checked());
  // The caption runs from the first to the last open day, here positions 0 and 5.
  EXPECT_EQ(
      fiche->RBCycleDUneSemaine()->Caption(),
      u"Cycle d'une semaine (du %1 au %2)"_qs.arg(fiche->Modele().NomJour(0, true), fiche->Modele().NomJour(5, true)));
  EXPECT_FALSE(fiche->ComboNBJoursCycles()->isEnabled());
  EXPECT_FALSE(fiche->CBMasquerFeries()->isEnabled());
  EXPECT_EQ(fiche->ComboNBJoursCycles()->count(), 19);
  EXPECT_EQ(fiche->CBSequences()->currentText(), u"10 séquences"_qs);
  // The counts start at two, so index i stands for i + 2 sequences; counts below ten are padded
  // with a blank.
  EXPECT_EQ(fiche->CBSequences()->itemText(0), u" 2 séquences"_qs);
  EXPECT_EQ(fiche->ComboUniteDuree()->currentText(), u"Minutes"_qs);
  EXPECT_EQ(fiche->EditDureeSequence()->text(), u"60"_qs);
  // Every step is allowed for 60 minutes, which 2, 3, 4, 6 and 12 all divide into whole minutes.
  EXPECT_EQ(Pas(), (QStringList{u"en 2*"_qs, u"en 3"_qs, u"en 4"_qs, u"en 6"_qs, u"en 12"_qs, u"Aucun"_qs}));
  // Ten sequences of 60 minutes make ten hours; below, the hour cut in two gives a step of 30
  // minutes.
  EXPECT_EQ(fiche->LabelCalculDureeTotale()->Caption(), HeuresMinutes(10.0 / 24));
  EXPECT_EQ(fiche->LabelCalculDureePasHoraire()->Caption(), HeuresMinutes(30.0 / 1440));
  EXPECT_FALSE(fiche->LabelPasHoraireInfo2()->isVisible());
  EXPECT_FALSE(fiche->GridPanelSequencesDebutFin()->isVisible());
}

// A length typed in minutes: the counts offered, the steps allowed and
// the step falling back to "Aucun" when no longer allowed.
TEST_F(FicheGrille, LaDureeDecideDesSequencesEtDesPas) {
  Ouvrir([](TypeParametresGrilleNouvelleBase& p) { p.PlacesParSequence = 4; });
  EXPECT_EQ(Pas()[2], u"en 4*"_qs);
  EXPECT_TRUE(fiche->LabelPasHoraireInfo2()->isVisible());
  // Both numbers in the notice come from the grid: a cut in 4, and 60 / 4 = 15 minutes.
  EXPECT_EQ(fiche->LabelPasHoraireInfo2()->Caption(),
            u"Le découpage en 4 complexifie le calcul de l'emploi du temps, ne l'utilisez que si vous devez gérer "
            u"des cours en 15 minutes"_qs);
  // The highest count offered is what fits in 24 hours, at most 24: 1440 / 90 = 16 and 1440 / 720
  // = 2, while 1440 / 50 gives 28 and is held to 24. The steps left enabled divide the length into
  // whole minutes: 45 / 3 = 15 is kept, 45 / 2 = 22.5 is not.
  struct Cas {
    int minutes;
    int dernierNombre;
    QStringList pas;
  };
  const std::vector<Cas> table = {
      {50, 24, {u"en 2"_qs, u"en 3-"_qs, u"en 4-"_qs, u"en 6-"_qs, u"en 12-"_qs, u"Aucun*"_qs}},
      {45, 24, {u"en 2-"_qs, u"en 3"_qs, u"en 4-"_qs, u"en 6-"_qs, u"en 12-"_qs, u"Aucun*"_qs}},
      {90, 16, {u"en 2"_qs, u"en 3"_qs, u"en 4-"_qs, u"en 6"_qs, u"en 12-"_qs, u"Aucun*"_qs}},
      {720, 2, {u"en 2"_qs, u"en 3"_qs, u"en 4"_qs, u"en 6"_qs, u"en 12"_qs, u"Aucun*"_qs}},
  };
  // The cases share one dialog and their order counts. The 50 minutes make "en 4" fall back to
  // "Aucun"; the later lengths show that "Aucun" then stays selected, even at 720 where "en 4" is
  // allowed again.
  for (const Cas& c : table) {
    SaisirDuree(c.minutes);
    // One entry fewer than the highest count, since the list starts at two.
    EXPECT_EQ(fiche->CBSequences()->count(), c.dernierNombre - 1) << c.minutes;
    EXPECT_EQ(Pas(), c.pas) << c.minutes;
  }
  // 720 minutes leave two sequences: the total follows the count kept.
  EXPECT_EQ(fiche->CBSequences()->currentText(), u" 2 séquences"_qs);
  // Two sequences of 720 minutes fill exactly one day, hence 1.0.
  EXPECT_EQ(fiche->LabelCalculDureeTotale()->Caption(), HeuresMinutes(1.0));
  // Out of range while typing: nothing follows until the edit is left.
  SaisirDuree(10);
  // Still the single entry left by the 720 minutes: the 10 just typed has not been applied.
  EXPECT_EQ(fiche->CBSequences()->count(), 1);
  fiche->EditDureeSequenceExit();
  EXPECT_EQ(fiche->EditDureeSequence()->text(), u"30"_qs);
  // Leaving the field raised 10 to the minimum of 30. As 1440 / 30 = 48 exceeds the limit, the
  // counts run from 2 to 24, which is 23 entries.
  EXPECT_EQ(fiche->CBSequences()->count(), 23);
}

TEST_F(FicheGrille, LUniteConvertitLaDuree) {
  Ouvrir([](TypeParametresGrilleNouvelleBase& p) { p.DureeSequence = 90.0 / 1440; });
  // Unit 0 is hours and 1 is minutes; a negative avant types nothing and converts what the
  // previous case left.
  struct Cas {
    int unite;
    int avant;
    QString apres;
  };
  // minutes to hours rounds to the nearest hour, at least one; hours to minutes.
  const std::vector<Cas> table = {{0, 90, u"2"_qs}, {1, -1, u"120"_qs}, {0, 30, u"1"_qs}};
  // Each case starts from the unit left by the one before: 90 minutes is 1.5 hours and rounds to
  // 2, those 2 hours become 120 minutes, then 30 typed in minutes is half an hour and gives 1.
  for (const Cas& c : table) {
    if (c.avant >= 0) SaisirDuree(c.avant);
    fiche->ComboUniteDuree()->setCurrentIndex(c.unite);
    EXPECT_EQ(fiche->EditDureeSequence()->text(), c.apres) << c.unite << ' ' << c.avant;
  }
  // The last case ended in hours, so the field's limits are now in hours too; 12 hours are the 720
  // minutes accepted elsewhere.
  EXPECT_EQ(fiche->EditDureeSequence()->MinValue(), 1);
  EXPECT_EQ(fiche->EditDureeSequence()->MaxValue(), 12);
}

TEST_F(FicheGrille, JoursPremierJourEtCycle) {
  Ouvrir();
  // The first column changes nothing; another toggles its day.
  const auto avant = fiche->Parametres().JoursOuvres.Jours;
  // Position 0 is the first day of the week, which a click must leave open.
  const QPoint premier = CentreJour(0);
  fiche->ListeJoursOuvresMouseDown(premier.x(), premier.y());
  EXPECT_EQ(fiche->Parametres().JoursOuvres.Jours, avant);
  const QPoint samedi = CentreJour(5);
  fiche->ListeJoursOuvresMouseDown(samedi.x(), samedi.y());
  // With the week starting on Monday, position 5 is Saturday. Closing it also shortens the cycle's
  // caption, which now ends at position 4.
  EXPECT_FALSE(fiche->Parametres().JoursOuvres.Jours[5]);
  EXPECT_EQ(
      fiche->RBCycleDUneSemaine()->Caption(),
      u"Cycle d'une semaine (du %1 au %2)"_qs.arg(fiche->Modele().NomJour(0, true), fiche->Modele().NomJour(4, true)));
  // A second click opens Saturday again, so that the rotation below starts from the initial days.
  fiche->ListeJoursOuvresMouseDown(samedi.x(), samedi.y());
  // Wednesday first: the days turn with it.
  fiche->CBPremierJour()->setCurrentIndex(2);
  // Days are numbered from Sunday = 1, so Monday is 2 and Wednesday, two entries further in the
  // list, is 4.
  EXPECT_EQ(fiche->Parametres().PremierJourSemaine, 4u);
  // The same days read from Wednesday: Sunday, the closed one, moves from position 6 to position
  // 4.
  EXPECT_EQ(fiche->Parametres().JoursOuvres.Jours, (std::array<bool, 7>{true, true, true, true, false, true, true}));
  // The list of first days has turned as well, so the chosen day is back at index 0.
  EXPECT_EQ(fiche->CBPremierJour()->currentIndex(), 0);
  EXPECT_EQ(fiche->CBPremierJour()->currentText(), fiche->Modele().NomJour(0, true));

  // The custom cycle, with and without the holidays.
  fiche->RBCyclePersonnalise()->click();
  EXPECT_TRUE(fiche->ComboNBJoursCycles()->isEnabled());
  // Index 7 is the entry for ten days, as the parameters show after validation.
  fiche->ComboNBJoursCycles()->setCurrentIndex(7);
  fiche->CBMasquerFeries()->click();
  // The dialog was shown without a modal loop, so OK can be clicked again below on the same object
  // to compare both states of the holidays box.
  fiche->OKBtn()->click();
  EXPECT_EQ(fiche->ModalResult(), kResultatOk);
  EXPECT_EQ(fiche->Parametres().GrillesVelmoEnCycle, TypeModeGrillesVelmo::TMG_CycleAvecferies);
  EXPECT_EQ(fiche->Parametres().NbJoursOuvresParcycle, 10u);
  // Clicking the box again must change only how holidays count, from TMG_CycleAvecferies to
  // TMG_CycleSansFeries.
  fiche->CBMasquerFeries()->click();
  fiche->OKBtn()->click();
  EXPECT_EQ(fiche->Parametres().GrillesVelmoEnCycle, TypeModeGrillesVelmo::TMG_CycleSansFeries);
  EXPECT_TRUE(messages->Messages.isEmpty());
}

TEST_F(FicheGrille, SansJourOuvreLaFicheResteOuverte) {
  Ouvrir([](TypeParametresGrilleNouvelleBase& p) { p.JoursOuvres.Jours.fill(false); });
  fiche->OKBtn()->click();
  // Zero means that no result was set: the click on OK was turned down.
  EXPECT_EQ(fiche->ModalResult(), 0);
  // Fatal on purpose, because the next check reads the first message.
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(messages->Messages[0].endsWith(u"|Il faut au moins un jour ouvré."_qs))
      << messages->Messages[0].toStdString();
}

// "Créer une base" on the base-file page opens the dialog; what the user
// sets there reaches the server's CreerBaseVide, and "Annuler" creates none.
class CreationBaseAvecGrille : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    DeclarerMetaInfosGestionFichierADistance();
    ASSERT_TRUE(arbre.isValid());
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IParametrageGrilleNouvelleBase::IID},
        IPtr<IParametrageGrilleNouvelleBase>(Creer<TParametrageGrilleNouvelleBase>()));
    // The parameter decides how the test server is launched; every test of this fixture runs once
    // per launch mode.
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    // Drive C of the server is the temporary folder and no base is loaded, which is the state from
    // which one is created.
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"systeme_fichiers"_qs, u"fichier_base"_qs},
        {{u"systeme_fichiers"_qs,
          QJsonObject{{u"racine"_qs, arbre.path()},
                      {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
         {u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, false}}}},
        erreur))
        << erreur.toStdString();
    gestion = GestionASFichierBaseDe(essai->Modele());
    ASSERT_NE(gestion, nullptr);
    // Brings the manager up to date with the server just started, before a test gives it a
    // command.
    gestion->Actualiser();
  }
  void TearDown() override {
    // The model goes first, while the extensions registered in SetUp are still there; gestion must
    // not be used after this.
    essai.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IParametrageGrilleNouvelleBase::IID);
  }

  QTemporaryDir arbre;
  IPtr<test::TFabriqueChoixScripte> choix = Creer<test::TFabriqueChoixScripte>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
  // Not owned: it is obtained from the model held by essai.
  TGestionASFichierBase* gestion = nullptr;
};

TEST_P(CreationBaseAvecGrille, LaGrilleSaisieArriveAuServeur) {
  // The file name is scripted in advance, since the command asks for it through the registered
  // chooser.
  choix->Reponses = {u"C:\\Neuve.velmo"_qs};
  // The driver must exist before the command, which blocks on the dialog until it is closed;
  // Execute then tells whether the driver ran.
  test::TPiloteDialogue pilote([](QDialog* d) {
    auto* f = dynamic_cast<TFicheConfigurationGrilleHoraire*>(d);
    ASSERT_NE(f, nullptr);
    // Index 6 is eight sequences. The 55 minutes typed next still allow up to 24, so this choice
    // survives the change of length.
    f->CBSequences()->setCurrentIndex(6);
    f->EditDureeSequence()->setText(u"55"_qs);
    f->EditDureeSequenceChange();
    // The last button is "Aucun": the sequence is not cut, which reaches the server as one place
    // per sequence.
    f->BoutonsPas()[5]->click();
    f->OKBtn()->click();
  });
  gestion->CreerUneBase();
  EXPECT_TRUE(pilote.Execute());
  const std::vector<QJsonObject> appels = essai->Appels({u"CreerBaseVide"_qs});
  // One call exactly, and a fatal check because the first is read next.
  ASSERT_EQ(appels.size(), 1u);
  const QJsonObject& a = appels[0];
  EXPECT_EQ(a.value(u"fichier"_qs).toString(), u"C:\\Neuve.velmo"_qs);
  EXPECT_EQ(a.value(u"sequences_par_jour"_qs).toInt(), 8);
  EXPECT_EQ(a.value(u"places_par_sequence"_qs).toInt(), 1);
  EXPECT_EQ(a.value(u"minutes_sequence"_qs).toInt(), 55);
  // First day, open days and cycle were not touched in the dialog: they show that the defaults are
  // sent along with what the user changed.
  EXPECT_EQ(a.value(u"premier_jour"_qs).toInt(), 2);
  EXPECT_EQ(a.value(u"jours_ouvres"_qs).toString(), u"1111110"_qs);
  EXPECT_EQ(a.value(u"cycle"_qs).toInt(), static_cast<int>(TypeModeGrillesVelmo::TMG_CycleHebdomadaire));
}

TEST_P(CreationBaseAvecGrille, AnnulerNeCreeRien) {
  choix->Reponses = {u"C:\\Neuve.velmo"_qs};
  test::TPiloteDialogue pilote(
      [](QDialog* d) { dynamic_cast<TFicheConfigurationGrilleHoraire*>(d)->CancelBtn()->click(); });
  gestion->CreerUneBase();
  EXPECT_TRUE(pilote.Execute());
  EXPECT_TRUE(essai->Appels({u"CreerBaseVide"_qs}).empty());
  // A name was ready but nobody asked for it: the file is chosen after the grid, so cancelling the
  // grid ends the command before that.
  EXPECT_TRUE(choix->Requetes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lancements, CreationBaseAvecGrille, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

TEST(FicheConfigurationGrilleHoraire, OutilsDuProduitPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationsTimetable(creations);
  // The tools are checked by position, so adding or moving one means updating this test; a wrong
  // count stops here, before the indexes below.
  ASSERT_EQ(creations.OutilsProduit.size(), 5u);
  EXPECT_EQ(creations.OutilsProduit[0].Interface, IOutilDuree::IID);
  // An entry pairs an interface with a factory; creating the object and querying it proves that
  // the two agree.
  EXPECT_TRUE(Interroger<IOutilDuree>(creations.OutilsProduit[0].Creer().get()));
  EXPECT_EQ(creations.OutilsProduit[1].Interface, IParametrageGrilleNouvelleBase::IID);
  const IPtr<IParametrageGrilleNouvelleBase> grille =
      Interroger<IParametrageGrilleNouvelleBase>(creations.OutilsProduit[1].Creer().get());
  ASSERT_TRUE(grille);
  TypeParametresGrilleNouvelleBase p{};
  grille->InitSelonPays(p, ALLEMAGNE, POV_VELMO);
  // Germany's defaults cut a sequence in 4 where France's cut it in 2, which shows that the
  // country given is taken into account.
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
