/*
 * Drives the dialog that saves the automatic export towards an ENT platform or runs it at once,
 * over an in-memory store. A test fills the store, calls Ouvrir to load it, then clicks the save
 * or the immediate button. Both paths put their questions through the two hooks set by Dialogue
 * before writing anything. The store logs writes in Ecritures: a parameter write as the
 * establishment's number, a trigger write as that number plus 1000. The form's ModalResult tells
 * whether the dialog closed.
 */
#include "timetable/ecrans/frame_export_velmo_vers_ent.h"

#include "testing/application_essai.h"
#include "testing/export_ent_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace orvane {
namespace {

// The hooks capture this, so an instance must stay where it was built. The frame has the form as
// its parent and is not deleted here; the store is declared before the form and outlives both.
struct Dialogue {
  explicit Dialogue(std::vector<uint32_t> numeros) : exportMemoire(Creer<TExportMemoire>(std::move(numeros))) {
    frame = new TFrameExportVelmoVersENT(&fiche);
    frame->ConfirmerEnvoi = [this](bool client) {
      confirmations << client;
      return confirmer;
    };
    // The names are logged whatever the answer, and the answer is no unless a test sets it
    // otherwise.
    frame->AccepterSansDestination = [this](const QStringList& noms) {
      sansDestination << noms;
      return accepterSansDestination;
    };
  }
  // KOSMOS is active with a fixed URL for every establishment together.
  void SocleAvecURL() {
    // Has to run before Ouvrir. URLModifiable is left unset in InfosSocle, which makes the
    // declared URL a fixed one.
    exportMemoire->Socles = {u"KOSMOS"_qs, u"Sopra"_qs};
    exportMemoire->SocleActif = u"KOSMOS"_qs;
    exportMemoire->InfosSocle = {.Autorisation = true, .URLParDefaut = u"https://ent.fr/"_qs};
    for (const uint32_t n : exportMemoire->Numeros)
      exportMemoire->Stock[n] = {
          .Partenaire = u"KOSMOS"_qs, .TousEtabsEnsembles = true, .Destination = TypeExportDestination::URL};
    // The trigger is given to the first establishment alone; the others must get their period from
    // it when saved.
    exportMemoire->Declencheurs[exportMemoire->Numeros.front()] = {.Actif = true, .Intervalle = 60};
  }
  test::TMessagesProgramme messages;
  IPtr<TExportMemoire> exportMemoire;
  TOvSkinForm fiche;
  TFrameExportVelmoVersENT* frame;
  QList<bool> confirmations;
  bool confirmer = true;
  QStringList sansDestination;
  bool accepterSansDestination = false;
};

// "Aucun": no conditions nor warning; the export unticked, saving switches
// every establishment and its trigger off and closes with OK.
TEST(FrameExportVelmoVersENT, AucunSocleEnregistreLExportEteint) {
  Dialogue d({1, 2});
  // Switched on beforehand, so that the check for an inactive trigger proves a write and not a
  // default.
  d.exportMemoire->Declencheurs[1].Actif = true;
  ASSERT_TRUE(d.frame->Ouvrir(d.exportMemoire.get(), true));
  EXPECT_EQ(d.frame->Titre(), u"Export automatisé de l'emploi du temps vers un socle ENT"_qs);
  // The store lists no platform, so "Aucun" is the sole entry.
  EXPECT_EQ(d.frame->ComboBoxSocleENT()->count(), 1);
  EXPECT_EQ(d.frame->ComboBoxSocleENT()->itemText(0), u"Aucun"_qs);
  EXPECT_TRUE(d.frame->PanelConditionsExportAuto()->isHidden());
  EXPECT_TRUE(d.frame->LabelPasLesDroits()->isHidden());
  d.frame->FrameParametres()->CheckBoxActiver()->SetChecked(false);
  EXPECT_FALSE(d.frame->BtnExporterImmediatement()->isEnabled());
  ASSERT_TRUE(d.frame->BtnExporter()->isEnabled());
  d.frame->BtnExporter()->click();
  // All parameters are written before the first trigger: 1 and 2, then 1001 and 1002.
  EXPECT_EQ(d.exportMemoire->Ecritures, (std::vector<uint32_t>{1, 2, 1001, 1002}));
  for (const uint32_t n : {1u, 2u}) {
    EXPECT_FALSE(d.exportMemoire->Stock[n].ExportActif);
    EXPECT_FALSE(d.exportMemoire->Declencheurs[n].Actif);
    EXPECT_EQ(d.exportMemoire->Declencheurs[n].Frequence, TypeFrequenceImportExport::FE_IntervalleRegulier);
  }
  EXPECT_EQ(d.fiche.ModalResult(), kResultatOk);
  // No URL export is at stake here, so the confirmation is not asked.
  EXPECT_TRUE(d.confirmations.isEmpty());
}

// Choosing another platform in the list takes it at once, after a second
// opening too: its conditions show or hide with it; the connection is made
// without a warning.
TEST(FrameExportVelmoVersENT, LeChoixDuSocleSuitLaListe) {
  Dialogue d({1});
  d.SocleAvecURL();
  QStringList avertissements;
  // A Qt message handler is a plain function pointer, so the lambda below cannot capture. It
  // reaches the local list through this static pointer.
  static QStringList* recus = nullptr;
  recus = &avertissements;
  const QtMessageHandler precedent =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg && recus) recus->append(m);
      });
  // Restores the previous handler even when an ASSERT leaves the test early. Being declared after
  // the list, the guard runs before the list is destroyed and leaves no dangling pointer.
  const auto retablir = qScopeGuard([precedent] {
    qInstallMessageHandler(precedent);
    recus = nullptr;
  });
  // The second opening reuses the same frame, which would reveal connections that fail or warn
  // when made again.
  for (int ouverture = 0; ouverture < 2; ++ouverture) {
    SCOPED_TRACE(ouverture);
    ASSERT_TRUE(d.frame->Ouvrir(d.exportMemoire.get(), true));
    QComboBox* liste = d.frame->ComboBoxSocleENT();
    const int aucun = liste->findText(u"Aucun"_qs);
    // The active platform is the one shown at opening, under its display name.
    const int kosmos = liste->currentIndex();
    ASSERT_GE(aucun, 0);
    ASSERT_GE(kosmos, 0);
    // The two indexes must differ: QComboBox signals a change of index only when the index really
    // changes, and the steps below rely on that signal.
    ASSERT_NE(kosmos, aucun);
    EXPECT_EQ(d.frame->Socle(), u"KOSMOS"_qs);
    liste->setCurrentIndex(aucun);
    EXPECT_EQ(d.frame->Socle(), u"Aucun"_qs);
    EXPECT_TRUE(d.frame->PanelConditionsExportAuto()->isHidden());
    liste->setCurrentIndex(kosmos);
    EXPECT_EQ(d.frame->Socle(), u"KOSMOS"_qs);
    EXPECT_FALSE(d.frame->PanelConditionsExportAuto()->isHidden());
  }
  // Other warnings are tolerated; only those naming QObject::connect fail the test.
  EXPECT_TRUE(avertissements.filter(u"QObject::connect"_qs).isEmpty()) << avertissements.join(u'\n').toStdString();
}

// Saving and the immediate run both ask the confirmation before a URL
// export; a refusal writes nothing; the run writes a forced trigger and
// says so.
TEST(FrameExportVelmoVersENT, ConfirmationPuisDeclenchement) {
  Dialogue d({1, 2});
  d.SocleAvecURL();
  // This flag is what the confirmation hook receives, hence the two true values expected below.
  d.exportMemoire->BaseClient = true;
  ASSERT_TRUE(d.frame->Ouvrir(d.exportMemoire.get(), true));
  EXPECT_EQ(d.frame->Socle(), u"KOSMOS"_qs);
  EXPECT_FALSE(d.frame->PanelConditionsExportAuto()->isHidden());
  ASSERT_TRUE(d.frame->BtnExporterImmediatement()->isEnabled());
  d.confirmer = false;
  d.frame->BtnExporter()->click();
  d.frame->BtnExporterImmediatement()->click();
  // One question per button, and both refused: neither parameters nor triggers reach the store.
  EXPECT_EQ(d.confirmations, (QList<bool>{true, true}));
  EXPECT_TRUE(d.exportMemoire->Ecritures.empty());

  d.confirmer = true;
  d.frame->BtnExporterImmediatement()->click();
  EXPECT_EQ(d.exportMemoire->Ecritures, (std::vector<uint32_t>{1, 2, 1001, 1002}));
  EXPECT_TRUE(d.exportMemoire->Declencheurs[2].DeclenchementForce);
  EXPECT_TRUE(d.exportMemoire->Declencheurs[2].Actif);
  // Establishment 2 had no trigger of its own; the 60 minutes come from the main one.
  EXPECT_EQ(d.exportMemoire->Declencheurs[2].Intervalle, 60);
  // Stock held no URL for it; the declared one is filled in on saving.
  EXPECT_EQ(d.exportMemoire->Stock[1].URL, u"https://ent.fr/"_qs);
  EXPECT_EQ(d.exportMemoire->Stock[2].Destination, TypeExportDestination::VoirEtabPrincipal);
  EXPECT_EQ(d.messages->Messages.size(), 1);
  // endsWith is used because a logged message carries more before its text.
  EXPECT_TRUE(d.messages->Messages.value(0).endsWith(u"Déclenchement manuel de l'export automatique effectué."_qs));
  // The immediate run leaves the dialog open, unlike a successful save.
  EXPECT_EQ(d.fiche.ModalResult(), 0);
}

// A refused write names its establishment, triggers nothing and keeps the
// dialog open.
TEST(FrameExportVelmoVersENT, EcritureRefuseeNeDeclenchePas) {
  Dialogue d({1, 2, 3});
  d.SocleAvecURL();
  d.exportMemoire->Refus = {2};
  ASSERT_TRUE(d.frame->Ouvrir(d.exportMemoire.get(), true));
  d.frame->BtnExporterImmediatement()->click();
  // The refusal of 2 does not stop the write of 3, but no number above 1000 follows: triggers are
  // written only once all parameters are accepted.
  EXPECT_EQ(d.exportMemoire->Ecritures, (std::vector<uint32_t>{1, 2, 3}));
  ASSERT_EQ(d.messages->Messages.size(), 1);
  EXPECT_TRUE(d.messages->Messages[0].contains(u"Lycée 2"_qs));
  EXPECT_FALSE(d.messages->Messages[0].contains(u"Déclenchement manuel"_qs));
  // Saving meets the same refusal, so this button does not close the dialog either.
  d.frame->BtnExporter()->click();
  EXPECT_EQ(d.fiche.ModalResult(), 0);
}

// Rows that would be saved empty are named first; declining writes nothing.
TEST(FrameExportVelmoVersENT, LignesVidesNommeesAvantEnregistrement) {
  Dialogue d({1, 2});
  d.SocleAvecURL();
  // Set after SocleAvecURL, which replaces InfosSocle as a whole, and before Ouvrir reads it.
  d.exportMemoire->InfosSocle.URLModifiable = true;
  d.exportMemoire->Stock[1] = {
      .Partenaire = u"KOSMOS"_qs, .Destination = TypeExportDestination::URL, .URL = u"https://a/1"_qs};
  // A URL made of a single space counts as empty: the row is named in the question and later
  // stored as an empty string.
  d.exportMemoire->Stock[2] = {.Partenaire = u"KOSMOS"_qs, .URL = u" "_qs};
  ASSERT_TRUE(d.frame->Ouvrir(d.exportMemoire.get(), true));
  ASSERT_TRUE(d.frame->BtnExporter()->isEnabled());
  d.frame->BtnExporter()->click();
  EXPECT_EQ(d.sansDestination, QStringList{u"Lycée 2"_qs});
  EXPECT_TRUE(d.exportMemoire->Ecritures.empty());
  // The second click asks again and now goes through, writing the empty row and closing with OK.
  d.accepterSansDestination = true;
  d.frame->BtnExporter()->click();
  EXPECT_EQ(d.exportMemoire->Stock[2].URL, QString());
  EXPECT_EQ(d.fiche.ModalResult(), kResultatOk);
}

// Without the main establishment's RNE the dialog is not shown.
TEST(FrameExportVelmoVersENT, SansRNE) {
  // Must exist before the call below, since it collects the messages shown meanwhile. Dialogue is
  // not used because AfficherExportVersENT makes its own window.
  test::TMessagesProgramme messages;
  const IPtr<TExportMemoire> e(Creer<TExportMemoire>(std::vector<uint32_t>{1}));
  e->RNE = false;
  EXPECT_FALSE(AfficherExportVersENT(e.get()));
  // A logged entry joins three parts with bars: a number for the kind, the title, then the text.
  EXPECT_EQ(messages->Messages, QStringList{u"3|Paramètres d'export incomplets|Vous devez préalablement remplir le "
                                            u"numéro de votre établissement"_qs});
}

}  // namespace
}  // namespace orvane
