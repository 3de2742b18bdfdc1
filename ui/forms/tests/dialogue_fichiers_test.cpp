#include "ui/forms/dialogue_fichiers.h"

#include "application/gui_choix_fichier.h"
#include "testing/ecrans/pilote_dialogue_essai.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

struct CasOptions {
  const char* nom;
  uint32_t options;
  bool sauvegarde;
  TypeReglagesDialogueFichier attendu;
};

class OptionsDialogueFichier : public testing::TestWithParam<CasOptions> {};

// The bits the callers pass, as the dialog receives them.
TEST_P(OptionsDialogueFichier, ReglagesDuDialogue) {
  const CasOptions& c = GetParam();
  const TypeReglagesDialogueFichier r = ReglagesDialogueFichier(c.options, c.sauvegarde);
  EXPECT_EQ(r, c.attendu);
  QFileDialog dialogue;
  AppliquerReglagesDialogueFichier(dialogue, r);
  EXPECT_EQ(dialogue.fileMode(), c.attendu.Mode);
  EXPECT_EQ(dialogue.acceptMode(), c.attendu.Acceptation);
  EXPECT_EQ(dialogue.testOption(QFileDialog::DontConfirmOverwrite), !c.attendu.ConfirmerEcrasement);
  EXPECT_EQ(dialogue.filter().testFlag(QDir::Hidden), c.attendu.FichiersCaches);
}

constexpr auto kExistant = QFileDialog::ExistingFile;
constexpr auto kQuelconque = QFileDialog::AnyFile;
constexpr auto kOuvrir = QFileDialog::AcceptOpen;
constexpr auto kEnregistrer = QFileDialog::AcceptSave;

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsDialogueFichier,
    testing::Values(
        // Mode, acceptation, path must exist, file must exist, overwrite question, hidden files.
        CasOptions{"OuvrirBase_0x30C", 0x30C, false, {kExistant, kOuvrir, true, true, false, false}},
        CasOptions{"EnregistrerSous_0x50E", 0x50E, true, {kQuelconque, kEnregistrer, true, false, true, false}},
        CasOptions{"Chemin_0x10C", 0x10C, false, {kQuelconque, kOuvrir, true, false, false, false}},
        CasOptions{"SansValidation_0x32C", 0x32C, false, {kExistant, kOuvrir, true, true, false, false}},
        CasOptions{"Archive_0x80006", 0x80006, true, {kQuelconque, kEnregistrer, false, false, true, false}},
        // The overwrite question belongs to save dialogs only.
        CasOptions{"EcrasementEnOuverture", 0x80006, false, {kQuelconque, kOuvrir, false, false, false, false}},
        CasOptions{"FichiersCaches", kOptionDialogueFichiersCaches, false,
                   {kQuelconque, kOuvrir, false, false, false, true}},
        CasOptions{"Aucune", 0, true, {kQuelconque, kEnregistrer, false, false, false, false}}),
    [](const testing::TestParamInfo<CasOptions>& info) { return std::string(info.param.nom); });

TEST(FiltresNomsDialogue, ChaqueEntreeAvecSesMasquesSepareesParDesBlancs) {
  EXPECT_EQ(FiltresNomsDialogue(u"Tous les fichiers (*.sauv;*.zip)|*.sauv;*.zip|Sauvegardes (*.sauv)|*.sauv|"
                                u"Archives (*.zip)|*.zip"_qs),
            (QStringList{u"Tous les fichiers (*.sauv *.zip)"_qs, u"Sauvegardes (*.sauv)"_qs,
                         u"Archives (*.zip)"_qs}));
  EXPECT_EQ(FiltresNomsDialogue(u"Bases|*.ovb"_qs), QStringList{u"Bases (*.ovb)"_qs});
  EXPECT_TRUE(FiltresNomsDialogue(QString()).isEmpty());
}

TEST(VerifierChoixDialogueFichier, CheminEtFichierExistants) {
  QTemporaryDir dossier;
  QFile(dossier.filePath(u"a.sauv"_qs)).open(QIODevice::WriteOnly);
  const TypeReglagesDialogueFichier ouvrir = ReglagesDialogueFichier(0x30C, false);
  const TypeReglagesDialogueFichier enregistrer = ReglagesDialogueFichier(0x50E, true);
  EXPECT_TRUE(VerifierChoixDialogueFichier(dossier.filePath(u"a.sauv"_qs), ouvrir).isEmpty());
  EXPECT_EQ(VerifierChoixDialogueFichier(dossier.filePath(u"b.sauv"_qs), ouvrir),
            u"Le fichier « %1 » n'existe pas."_qs.arg(dossier.filePath(u"b.sauv"_qs)));
  EXPECT_TRUE(VerifierChoixDialogueFichier(dossier.filePath(u"b.sauv"_qs), enregistrer).isEmpty());
  EXPECT_EQ(VerifierChoixDialogueFichier(dossier.filePath(u"absent/b.sauv"_qs), enregistrer),
            u"Le dossier « %1 » n'existe pas."_qs.arg(dossier.filePath(u"absent"_qs)));
  EXPECT_TRUE(VerifierChoixDialogueFichier(dossier.filePath(u"absent/b.sauv"_qs), {}).isEmpty());
}

// The save dialog with check boxes: their captions and states go in, the
// user's ticks come out; cancelled, they stay as they were.
TEST(DialogueFichiers, SauvegardeAvecBoitesACocher) {
  QTemporaryDir dossier;
  QStringList vues;
  QString titreGroupe;
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* groupe = d->findChild<QGroupBox*>(u"GroupeBoitesACocher"_qs);
    ASSERT_TRUE(groupe);
    titreGroupe = groupe->title();
    const QList<QCheckBox*> boites = groupe->findChildren<QCheckBox*>();
    for (QCheckBox* b : boites) vues << b->text() + (b->isChecked() ? u"=1"_qs : u"=0"_qs);
    for (QCheckBox* b : boites) b->setChecked(!b->isChecked());
    auto* fichiers = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(fichiers);
    fichiers->selectFile(dossier.filePath(u"archive"_qs));
    d->accept();
  });
  QString nom;
  std::vector<bool> etats = {true, false};
  EXPECT_TRUE(TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
      nom, u"Archives (*.zip)|*.zip"_qs, u"zip"_qs, u"Fichiers joints"_qs,
      {u"Photos"_qs, u"Lettres types"_qs}, etats, dossier.path(), u"Sauvegarder votre archive sous..."_qs, 0x80006,
      nullptr));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titreGroupe, u"Fichiers joints"_qs);
  EXPECT_EQ(vues, (QStringList{u"Photos=1"_qs, u"Lettres types=0"_qs}));
  EXPECT_EQ(etats, (std::vector<bool>{false, true}));
  EXPECT_EQ(nom, dossier.filePath(u"archive.zip"_qs));

  TPiloteDialogue annule([](QDialog* d) { d->reject(); });
  EXPECT_FALSE(TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
      nom, QString(), QString(), QString(), {u"Photos"_qs, u"Lettres types"_qs}, etats, dossier.path(), QString(), 0,
      nullptr));
  EXPECT_TRUE(annule.Execute());
  EXPECT_EQ(etats, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace orvane
