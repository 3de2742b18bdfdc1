/*
 * Drives the settings dialog of the automatic transfer from clicks and typed text down to the
 * write calls recorded by a test server. A test starts the server model with Demarrer, may switch
 * the transfer on with Allumer, then opens the frame through Ouvrir or AfficherExportAuto. The
 * test and the frame share etat, so values stored beforehand shape how the frame opens, and what
 * it saves can be read back. The index debut separates setup writes from the dialog's own. Their
 * order matters too: establishment records go first and the trigger last.
 */
#include "timetable/ecrans/frame_export_brelcam.h"

#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/export_ent_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <memory>

namespace orvane {
namespace {

// The served base's export state, with the folder chooser of the tests.
class TEtatAvecChoix : public TInfosExportVelmoVersENTAS {
 public:
  TEtatAvecChoix(TGestionServeurAdministre* serveur, TypeExportGenre genre, IGUIChoixRepertoire* choix)
      : TInfosExportVelmoVersENTAS(serveur, genre), FChoix(choix) {}
  // Replaces the folder chooser the frame obtains from its state, so a click on "Parcourir" is
  // answered by the test object, which also records the request.
  IPtr<IGUIChoixRepertoire> GetChoixRepertoire() override { return FChoix; }

 private:
  IPtr<IGUIChoixRepertoire> FChoix;
};

// Establishments are numbered from 1 in list order, so "Lycée A" is number 2, the main
// establishment set in Demarrer.
const QJsonArray kTroisEtablissements{u"Collège B"_qs, u"Lycée A"_qs, u"École C"_qs};

// The transfer's settings on the test server, the dialog's frame in a form.
class ExportBrelcam : public testing::Test {
 protected:
  // Must run first, since Allumer and Ouvrir dereference etat. Its ASSERT only leaves this helper,
  // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well. The names in refus are
  // the server methods that will be refused, and activation is the server's answer on whether the
  // export may be switched on.
  void Demarrer(TypeExportGenre genre, const QJsonArray& etablissements, const QJsonArray& refus = {},
                const QJsonObject& activation = {{u"possible"_qs, true}}) {
    essai = std::make_unique<test::TModelePublicationEssai>(test::TypeLancementServeurEssai::EnProcessus, QString());
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec({u"parametres_tache_auto"_qs},
                                    {{u"parametres_tache_auto"_qs, QJsonObject{{u"principal"_qs, 2},
                                                                               {u"rne"_qs, u"0750001A"_qs},
                                                                               {u"etablissements"_qs, etablissements},
                                                                               {u"refus"_qs, refus},
                                                                               {u"activation"_qs, activation}}}},
                                    erreur))
        << erreur.toStdString();
    etat = Creer<TEtatAvecChoix>(essai->Modele(), genre, choix.get());
    // The model's start has its own messages; the dialog's are recorded from here.
    messages = std::make_unique<test::TMessagesProgramme>();
  }
  // The transfer switched on at 60 minutes, with those conditions.
  void Allumer(TypeFiltresImportExport filtres) {
    // The record is read, changed and written back, so that only its conditions differ from what
    // the server held.
    TypeExportationNewPourENT e = etat->LireExportationClientServeur(2);
    e.GenreFiltres = filtres;
    ASSERT_TRUE(etat->ModifierExportationClientServeur(2, e));
    ASSERT_TRUE(etat->ModifierDeclencheurClientServeur(2, {.Actif = true, .Intervalle = 60}));
  }
  TFrame_ExportBrelcam* Ouvrir(TypeExportGenre genre) {
    // Taken before the frame is built, so a write made by merely opening it would also show up in
    // Ecritures.
    debut = essai->Appels(kEcritures).size();
    // The form is the frame's parent and a fixture member, so the frame stays usable after a
    // button has set the modal result.
    auto* frame = new TFrame_ExportBrelcam(&fiche);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(frame->Ouvrir(etat.get(), genre, true));
    return frame;
  }
  // The writes since the frame opened, as "method:establishment/genre".
  QStringList Ecritures() const {
    QStringList r;
    const std::vector<QJsonObject> appels = essai->Appels(kEcritures);
    // Starts at debut to skip setup calls. A trigger write for establishment 2 with genre 10 reads
    // "ModifierDeclencheurAuto:2/10".
    for (size_t i = debut; i < appels.size(); ++i)
      r << appels[i].value(u"methode"_qs).toString() + u':' +
               QString::number(appels[i].value(u"etablissement"_qs).toInt()) + u'/' +
               QString::number(appels[i].value(u"genre"_qs).toInt());
    return r;
  }
  // The last record written for the establishment.
  QJsonObject DernierEnregistrement(int etablissement) const {
    // Each match overwrites the previous one, so the latest stays. The search covers the whole
    // run, setup writes included, and the object is empty if there was no write for that
    // establishment.
    QJsonObject dernier;
    for (const QJsonObject& a : essai->Appels({u"ModifierInfosEtablissementBaseNumero"_qs}))
      if (a.value(u"etablissement"_qs).toInt() == etablissement) dernier = a;
    return dernier;
  }

  // Only these two methods count as writes. The same list must serve for setting debut and for
  // reading from it, as debut is an index into the filtered calls.
  static inline const QStringList kEcritures{u"ModifierInfosEtablissementBaseNumero"_qs, u"ModifierDeclencheurAuto"_qs};
  std::unique_ptr<test::TMessagesProgramme> messages;
  IPtr<TChoixEssai> choix{Creer<TChoixEssai>()};
  std::unique_ptr<test::TModelePublicationEssai> essai;
  IPtr<TInfosExportVelmoVersENTAS> etat;
  // Members are destroyed in reverse order, so the form goes before etat, and etat before the
  // server model it was built on. Moving these declarations would change that.
  TOvSkinForm fiche{nullptr, QString(), 1};
  size_t debut = 0;
};

// The key is an establishment number when there is a row per establishment, or kCleLigneUnique or
// kCleLigneTousEnsemble for a shared row.
TOvEdit* Champ(TFrameOptionsDBFPourExportENT* frame, int32_t cle) { return frame->Lignes().at(cle).REdit; }

// The banner's command for the transfer opens the dialog: a main
// establishment with a hosting number opens hosted; the changed number is
// written, then the trigger, and the dialog closes with OK.
TEST_F(ExportBrelcam, HebergeParLeDialogue) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(TypeExportGenre::Brelcam, {u"Collège B"_qs, u"Lycée A"_qs}));
  ASSERT_TRUE(etat->ModifierHebergementOuChemin(2, TypeExportGenre::BrelcamHeberge, u"H42"_qs));
  ASSERT_NO_FATAL_FAILURE(Allumer({TypeFiltreImportExport::Modif_Velmo}));
  // AfficherExportAuto does not pass through Ouvrir, so the setup writes are skipped by hand here.
  debut = essai->Appels(kEcritures).size();
  QString titre;
  QString texteInitial;
  // The pilot is set up before the dialog opens, because AfficherExportAuto returns only once the
  // dialog is closed. Title and initial text are copied out to be compared after that.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    titre = d->windowTitle();
    auto* frame = d->findChild<TFrame_ExportBrelcam*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FrameParametres()->CheckBoxActiver()->Caption(),
              u"Activer l'enregistrement automatique pour Brelcam"_qs);
    EXPECT_EQ(frame->RBHeberge()->Caption(), u"Je suis hébergé, je renseigne mon n° hébergement"_qs);
    EXPECT_EQ(frame->RBPath()->Caption(), u"Je ne suis pas hébergé, je désigne un répertoire"_qs);
    EXPECT_TRUE(frame->RBHeberge()->Checked());
    EXPECT_FALSE(frame->RBPath()->Checked());
    EXPECT_TRUE(frame->CheckBoxVelmo()->Checked());
    // A single row for a current Brelcam, even with two establishments.
    EXPECT_EQ(frame->FrameHeberge()->Lignes().size(), 1u);
    EXPECT_EQ(frame->FrameHeberge()->RBUnSeulJeu(), nullptr);
    texteInitial = Champ(frame->FrameHeberge(), kCleLigneUnique)->text();
    Champ(frame->FrameHeberge(), kCleLigneUnique)->setText(u"H43"_qs);
    ASSERT_TRUE(frame->BtnExporter()->isEnabled());
    EXPECT_EQ(frame->BtnExporter()->text(), u"&Valider"_qs);
    frame->BtnExporter()->click();
  });
  EXPECT_TRUE(AfficherExportAuto(etat.get(), TypeExportGenre::Brelcam));
  // Confirms that the pilot's steps really ran; otherwise the expectations inside the lambda would
  // be skipped unnoticed.
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Transfert automatisé vers Brelcam"_qs);
  EXPECT_EQ(texteInitial, u"H42"_qs);
  // The whole list is compared, so a missing, extra or reordered write fails: two record writes
  // for establishment 2, then its trigger.
  EXPECT_EQ(Ecritures(),
            (QStringList{u"ModifierInfosEtablissementBaseNumero:2/10"_qs,
                         u"ModifierInfosEtablissementBaseNumero:2/10"_qs, u"ModifierDeclencheurAuto:2/10"_qs}));
  EXPECT_EQ(etat->LireHebergementOuChemin(2, TypeExportGenre::BrelcamHeberge), u"H43"_qs);
  EXPECT_TRUE(etat->LireDeclencheurClientServeur(2).Actif);
  EXPECT_TRUE((*messages)->Messages.isEmpty());
}

// Installed by the school: the folder is checked as it is typed, chosen
// with "Parcourir", and saving writes it in place of the hosting number.
TEST_F(ExportBrelcam, InstalleDansUnRepertoire) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(TypeExportGenre::Brelcam, {u"Collège B"_qs, u"Lycée A"_qs}));
  ASSERT_NO_FATAL_FAILURE(Allumer({TypeFiltreImportExport::Modif_Abs}));
  TFrame_ExportBrelcam* frame = Ouvrir(TypeExportGenre::Brelcam);
  // No hosting number was stored, so the frame opens on the folder choice and the hosting part is
  // inactive.
  EXPECT_TRUE(frame->RBPath()->Checked());
  EXPECT_FALSE(frame->FrameHeberge()->Actif());
  TOvEdit* champ = Champ(frame->FramePath(), kCleLigneUnique);
  // The tooltip carries the row's error, and an empty one means the row is valid. The text goes
  // from empty to "/tmp/x" to "/srv/export", and only the last enables the button.
  EXPECT_EQ(champ->toolTip(), u"Choix du répertoire obligatoire pour activer l'export"_qs);
  EXPECT_FALSE(frame->BtnExporter()->isEnabled());
  champ->setText(u"/tmp/x"_qs);
  EXPECT_EQ(champ->toolTip(), u"Le répertoire /tmp/x n'existe pas ou n'est pas accessible en écriture"_qs);
  EXPECT_FALSE(frame->BtnExporter()->isEnabled());
  frame->FramePath()->Lignes().at(kCleLigneUnique).RBtnParcourir->click();
  // The chooser received the text already typed as its starting folder, followed by its title.
  EXPECT_EQ(choix->Choix, QStringList{u"/tmp/x | Exporter dans :"_qs});
  EXPECT_EQ(champ->text(), u"/srv/export"_qs);
  EXPECT_TRUE(champ->toolTip().isEmpty());
  ASSERT_TRUE(frame->BtnExporter()->isEnabled());
  frame->BtnExporter()->click();
  EXPECT_EQ(Ecritures().last(), u"ModifierDeclencheurAuto:2/10"_qs);
  EXPECT_EQ(etat->LireHebergementOuChemin(2, TypeExportGenre::Brelcam), u"/srv/export"_qs);
  EXPECT_EQ(etat->LireHebergementOuChemin(2, TypeExportGenre::BrelcamHeberge), QString());
  EXPECT_EQ(fiche.ModalResult(), kResultatOk);
}

// The older versions with three establishments, one set per establishment
// and one of them unticked: that one is written switched off with an
// empty folder, the others with theirs.
TEST_F(ExportBrelcam, AnciennesVersionsUnJeuParEtablissement) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(TypeExportGenre::Brelcam2012, kTroisEtablissements));
  for (const uint32_t n : {1u, 2u, 3u})
    ASSERT_TRUE(etat->ModifierHebergementOuChemin(n, TypeExportGenre::Brelcam2012, u"/srv/export"_qs));
  ASSERT_NO_FATAL_FAILURE(Allumer({TypeFiltreImportExport::Modif_Gaev}));
  TFrame_ExportBrelcam* frame = Ouvrir(TypeExportGenre::Brelcam2012);
  EXPECT_EQ(frame->FrameParametres()->CheckBoxActiver()->Caption(),
            u"Activer l'automatisation de l'export vers Brelcam (anciennes versions)"_qs);
  TFrameOptionsDBFPourExportENT* options = frame->FramePath();
  ASSERT_NE(options->RBUnSeulJeu(), nullptr);
  EXPECT_EQ(options->RBUnSeulJeu()->Caption(), u"1 seul jeu de fichiers pour les 3 établissements"_qs);
  EXPECT_EQ(options->RBUnJeuParEtablissement()->Caption(), u"1 jeu de fichiers par établissement"_qs);
  EXPECT_TRUE(options->UnJeuParEtablissement());
  EXPECT_EQ(options->EtablissementsAExporter(), (std::vector<uint32_t>{1, 2, 3}));
  // Unticking establishment 2 disables its field and takes it out of the export, leaving 1 and 3.
  options->Lignes().at(2).RCB->click();
  EXPECT_FALSE(Champ(options, 2)->isEnabled());
  EXPECT_EQ(options->EtablissementsAExporter(), (std::vector<uint32_t>{1, 3}));
  frame->BtnExporter()->click();
  EXPECT_EQ(fiche.ModalResult(), kResultatOk);
  const QJsonObject deux = DernierEnregistrement(2);
  EXPECT_FALSE(deux.value(u"export_actif"_qs).toBool());
  EXPECT_EQ(deux.value(u"chemin"_qs).toString(), QString());
  for (const int n : {1, 3}) {
    SCOPED_TRACE(n);
    const QJsonObject e = DernierEnregistrement(n);
    EXPECT_TRUE(e.value(u"export_actif"_qs).toBool());
    EXPECT_FALSE(e.value(u"tous_ensemble"_qs).toBool());
    EXPECT_EQ(e.value(u"chemin"_qs).toString(), u"/srv/export"_qs);
  }
  // The older versions are written under genre 11, where the current Brelcam uses 10.
  EXPECT_EQ(Ecritures().last(), u"ModifierDeclencheurAuto:2/11"_qs);
  // One set for all: only the main establishment's row is open.
  options->RBUnSeulJeu()->click();
  EXPECT_TRUE(options->UnSeulJeu());
  EXPECT_TRUE(Champ(options, kCleLigneTousEnsemble)->isEnabled());
  EXPECT_FALSE(options->Lignes().at(1).RCB->isEnabled());
  // A single set covers all three establishments, including number 2, whose box was unticked
  // earlier.
  EXPECT_EQ(options->EtablissementsAExporter(), (std::vector<uint32_t>{1, 2, 3}));
}

// "&Valider" while the transfer is on needs a condition and an
// establishment to export; switched off, it saves the trigger off.
TEST_F(ExportBrelcam, ValiderSelonInterrupteurEtConditions) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(TypeExportGenre::Brelcam, {u"Collège B"_qs, u"Lycée A"_qs}));
  ASSERT_TRUE(etat->ModifierHebergementOuChemin(2, TypeExportGenre::BrelcamHeberge, u"H42"_qs));
  // The transfer is on but its set of conditions is empty, which alone keeps the button disabled
  // despite a valid hosting number.
  ASSERT_NO_FATAL_FAILURE(Allumer({}));
  TFrame_ExportBrelcam* frame = Ouvrir(TypeExportGenre::Brelcam);
  EXPECT_FALSE(frame->BtnExporter()->isEnabled()) << "no condition";
  frame->CheckBoxAbsences()->click();
  EXPECT_TRUE(frame->BtnExporter()->isEnabled());
  Champ(frame->FrameHeberge(), kCleLigneUnique)->clear();
  EXPECT_FALSE(frame->BtnExporter()->isEnabled()) << "no establishment";
  // The hosting number is still empty here. Switching off lifts that requirement, so the button
  // becomes available again.
  frame->FrameParametres()->CheckBoxActiver()->click();
  EXPECT_FALSE(frame->FrameHeberge()->Actif());
  EXPECT_FALSE(frame->CheckBoxAbsences()->isEnabled());
  ASSERT_TRUE(frame->BtnExporter()->isEnabled());
  frame->BtnExporter()->click();
  // Only the trigger is written, so the cleared hosting number is not saved.
  EXPECT_EQ(Ecritures(), QStringList{u"ModifierDeclencheurAuto:2/10"_qs});
  EXPECT_FALSE(etat->LireDeclencheurClientServeur(2).Actif);
  EXPECT_EQ(fiche.ModalResult(), kResultatOk);
}

// Nothing is written while an active row is invalid, and the trigger is
// never written after a refused write, which names the establishment; the
// dialog stays open.
TEST_F(ExportBrelcam, EnregistrementArreteOuRefuse) {
  // Record writes are refused here, so the transfer is switched on by clicks instead of Allumer,
  // which requires its own writes to succeed.
  ASSERT_NO_FATAL_FAILURE(Demarrer(TypeExportGenre::Brelcam, {u"Collège B"_qs, u"Lycée A"_qs},
                                   {u"ModifierInfosEtablissementBaseNumero"_qs}));
  TFrame_ExportBrelcam* frame = Ouvrir(TypeExportGenre::Brelcam);
  frame->FrameParametres()->CheckBoxActiver()->click();
  frame->CheckBoxVelmo()->click();
  frame->RBHeberge()->click();
  EXPECT_FALSE(frame->RBPath()->Checked());
  EXPECT_TRUE(frame->FrameHeberge()->Actif());
  EXPECT_EQ(frame->FrameHeberge()->EtablissementsEnErreur(), std::vector<uint32_t>{2});
  // The handler is called directly because a click on a disabled button does nothing in Qt. This
  // checks that the handler itself stops on the invalid row of establishment 2.
  frame->BtnExporterClick();
  EXPECT_TRUE(Ecritures().isEmpty());
  EXPECT_TRUE((*messages)->Messages.isEmpty());

  Champ(frame->FrameHeberge(), kCleLigneUnique)->setText(u"H7"_qs);
  frame->BtnExporter()->click();
  EXPECT_FALSE(Ecritures().contains(u"ModifierDeclencheurAuto:2/10"_qs));
  EXPECT_EQ((*messages)->Messages,
            QStringList{u"3|Export impossible|Les paramètres de ces établissements n'ont pas pu être enregistrés :"
                        u"\r\nLycée A"_qs});
  EXPECT_NE(fiche.ModalResult(), kResultatOk);
  frame->BtnAnnuler()->click();
  EXPECT_EQ(fiche.ModalResult(), kResultatAnnuler);
}

// Without the right to export, the switch stays off and the server's
// reason is shown under its title.
TEST_F(ExportBrelcam, ActivationRefusee) {
  ASSERT_NO_FATAL_FAILURE(
      Demarrer(TypeExportGenre::Brelcam, {u"Lycée A"_qs}, {},
               {{u"possible"_qs, false}, {u"titre"_qs, u"Export"_qs}, {u"message"_qs, u"Pas de licence"_qs}}));
  TFrame_ExportBrelcam* frame = Ouvrir(TypeExportGenre::Brelcam);
  // The click asks for activation, the server answers no, and the switch falls back to off, so the
  // controls that depend on it stay disabled.
  frame->FrameParametres()->CheckBoxActiver()->click();
  EXPECT_FALSE(frame->FrameParametres()->Actif());
  EXPECT_FALSE(frame->RBPath()->isEnabled());
  EXPECT_EQ((*messages)->Messages, QStringList{u"3|Export|Pas de licence"_qs});
}

}  // namespace
}  // namespace orvane
