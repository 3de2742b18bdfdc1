/*
 * Checks the file dialogs at two levels. The helpers that turn option bits into settings, split
 * filter strings, build save parameters and check a chosen path are called directly and compared
 * with fixed values. The functions that open a dialog block until it closes, so each such test
 * first sets up a TPiloteDialogue whose lambda receives the open dialog, copies what it shows into
 * captured locals, and accepts or rejects it. After the call, the test compares those locals and
 * the by-reference arguments, and Execute() tells whether a dialog was handled at all.
 */
#include "ui/forms/choix/dialogue_fichiers.h"

#include "application/services/gui_choix_fichier.h"
#include "testing/ecrans/pilote_dialogue_essai.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::ChoisirFichier;
using test::TPiloteDialogue;

// One row of the table below: options and sauvegarde go in, attendu is the complete expected
// result. nom becomes the end of the generated test name, so it must be unique and hold only
// letters, digits and underscores.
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
  // The settings are checked twice: first as a value, then by their effect on a real QFileDialog.
  // The two "must exist" fields are covered by the comparison alone, since no property of the
  // dialog is read back for them.
  const TypeReglagesDialogueFichier r = ReglagesDialogueFichier(c.options, c.sauvegarde);
  EXPECT_EQ(r, c.attendu);
  QFileDialog dialogue;
  AppliquerReglagesDialogueFichier(dialogue, r);
  EXPECT_EQ(dialogue.fileMode(), c.attendu.Mode);
  EXPECT_EQ(dialogue.acceptMode(), c.attendu.Acceptation);
  // Qt words this option the other way round, hence the negation: for 0x50E in a save dialog
  // ConfirmerEcrasement is true, so DontConfirmOverwrite has to be off.
  EXPECT_EQ(dialogue.testOption(QFileDialog::DontConfirmOverwrite), !c.attendu.ConfirmerEcrasement);
  EXPECT_EQ(dialogue.filter().testFlag(QDir::Hidden), c.attendu.FichiersCaches);
  EXPECT_EQ(dialogue.testOption(QFileDialog::DontResolveSymlinks), c.attendu.LiensNonSuivis);
}

constexpr auto kExistant = QFileDialog::ExistingFile;
constexpr auto kPlusieurs = QFileDialog::ExistingFiles;
constexpr auto kQuelconque = QFileDialog::AnyFile;
constexpr auto kOuvrir = QFileDialog::AcceptOpen;
constexpr auto kEnregistrer = QFileDialog::AcceptSave;

// Rows are best read in pairs. 0x30C and 0x10C differ by 0x200 alone, and with it the mode goes
// from AnyFile to ExistingFile and the file must exist; 0x32C adds 0x20 to 0x30C and changes
// nothing. 0x80006 appears twice, once for saving and once for opening, to show that the same bits
// give different settings. Rows with six values leave the last two fields, several files and links
// not followed, at their defaults.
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
        CasOptions{
            "FichiersCaches", kOptionDialogueFichiersCaches, false, {kQuelconque, kOuvrir, false, false, false, true}},
        CasOptions{"Aucune", 0, true, {kQuelconque, kEnregistrer, false, false, false, false}},
        // Several files, for an open dialog only; links shown as they are.
        CasOptions{"PlusieursFichiers",
                   kOptionDialoguePlusieursFichiers | 0x300,
                   false,
                   {kPlusieurs, kOuvrir, true, true, false, false, true, false}},
        CasOptions{"PlusieursEnSauvegarde",
                   kOptionDialoguePlusieursFichiers,
                   true,
                   {kQuelconque, kEnregistrer, false, false, false, false, false, false}},
        CasOptions{"LiensNonSuivis",
                   kOptionDialogueLiensNonSuivis,
                   false,
                   {kQuelconque, kOuvrir, false, false, false, false, false, true}},
        // Bits without counterpart here ask nothing.
        CasOptions{"SansEffet",
                   0x1 | 0x10 | 0x4000 | 0x8000 | 0x10000 | 0x40000 | 0x800 | 0x1000,
                   false,
                   {kQuelconque, kOuvrir, false, false, false, false}}),
    [](const testing::TestParamInfo<CasOptions>& info) { return std::string(info.param.nom); });

// The input alternates name and mask between "|" signs, while QFileDialog wants one string per
// entry with the masks in parentheses, separated by spaces.
TEST(FiltresNomsDialogue, ChaqueEntreeAvecSesMasquesSepareesParDesBlancs) {
  // A name that already ends with its masks in parentheses doesn't get them twice:
  // "(*.sauv;*.zip)" comes out once, as "(*.sauv *.zip)".
  EXPECT_EQ(FiltresNomsDialogue(u"Tous les fichiers (*.sauv;*.zip)|*.sauv;*.zip|Sauvegardes (*.sauv)|*.sauv|"
                                u"Archives (*.zip)|*.zip"_qs),
            (QStringList{u"Tous les fichiers (*.sauv *.zip)"_qs, u"Sauvegardes (*.sauv)"_qs, u"Archives (*.zip)"_qs}));
  // Here the name carries no masks, so they are added to it: "Bases" and "*.ovb" give "Bases
  // (*.ovb)".
  EXPECT_EQ(FiltresNomsDialogue(u"Bases|*.ovb"_qs), QStringList{u"Bases (*.ovb)"_qs});
  EXPECT_TRUE(FiltresNomsDialogue(QString()).isEmpty());
  // A name without its mask is dropped.
  EXPECT_EQ(FiltresNomsDialogue(u"Bases|*.ovb|Seul"_qs), QStringList{u"Bases (*.ovb)"_qs});
  EXPECT_TRUE(FiltresNomsDialogue(u"Seul"_qs).isEmpty());
}

// What the save dialog of the PDF target is given.
TEST(ParametresEnregistrerLeFichierSous, TitreFiltreEtOptions) {
  // The first argument only decides whether the overwrite question is among the options. The
  // second, in capitals, names the file type; the third, after a "*", makes the mask.
  const TypeParametresEnregistrerSous avec = ParametresEnregistrerLeFichierSous(true, u"pdf"_qs, u".pdf"_qs);
  EXPECT_EQ(avec.Filtre, u"Fichiers PDF|*.pdf"_qs);
  EXPECT_EQ(avec.Titre, u"Enregistrer les fichiers *.pdf sous :"_qs);
  EXPECT_EQ(avec.Options,
            kOptionDialogueMasquerLectureSeule | kOptionDialogueRedimensionnable | kOptionDialogueConfirmerEcrasement);
  // The extension may be more than a dot and a type: "_liste.csv" gives the mask "*_liste.csv",
  // while the label still comes from "csv" alone.
  const TypeParametresEnregistrerSous sans = ParametresEnregistrerLeFichierSous(false, u"csv"_qs, u"_liste.csv"_qs);
  EXPECT_EQ(sans.Filtre, u"Fichiers CSV|*_liste.csv"_qs);
  EXPECT_EQ(sans.Titre, u"Enregistrer les fichiers *_liste.csv sous :"_qs);
  EXPECT_EQ(sans.Options, kOptionDialogueMasquerLectureSeule | kOptionDialogueRedimensionnable);
  // The filter built here must also be readable by FiltresNomsDialogue, which turns it into the
  // dialog's form.
  EXPECT_EQ(FiltresNomsDialogue(avec.Filtre), QStringList{u"Fichiers PDF (*.pdf)"_qs});
}

// An empty answer means that the choice is accepted; otherwise the answer is the message for the
// user. Which checks apply depends on the settings passed with the path.
TEST(VerifierChoixDialogueFichier, CheminEtFichierExistants) {
  QTemporaryDir dossier;
  // Opening for writing creates an empty file, and the temporary QFile closes it at the end of the
  // statement. b.sauv is deliberately absent from the folder.
  QFile(dossier.filePath(u"a.sauv"_qs)).open(QIODevice::WriteOnly);
  const TypeReglagesDialogueFichier ouvrir = ReglagesDialogueFichier(0x30C, false);
  const TypeReglagesDialogueFichier enregistrer = ReglagesDialogueFichier(0x50E, true);
  EXPECT_TRUE(VerifierChoixDialogueFichier(dossier.filePath(u"a.sauv"_qs), ouvrir).isEmpty());
  EXPECT_EQ(VerifierChoixDialogueFichier(dossier.filePath(u"b.sauv"_qs), ouvrir),
            u"Le fichier « %1 » n'existe pas."_qs.arg(dossier.filePath(u"b.sauv"_qs)));
  // The same missing file is fine for saving: 0x50E asks only that the path exist, not the file.
  EXPECT_TRUE(VerifierChoixDialogueFichier(dossier.filePath(u"b.sauv"_qs), enregistrer).isEmpty());
  // The message names the missing folder, "absent", and not the file chosen in it.
  EXPECT_EQ(VerifierChoixDialogueFichier(dossier.filePath(u"absent/b.sauv"_qs), enregistrer),
            u"Le dossier « %1 » n'existe pas."_qs.arg(dossier.filePath(u"absent"_qs)));
  // Default settings require nothing to exist, so even a path in a missing folder passes.
  EXPECT_TRUE(VerifierChoixDialogueFichier(dossier.filePath(u"absent/b.sauv"_qs), {}).isEmpty());
}

// The save dialog with check boxes: their captions and states go in, the
// user's ticks come out; cancelled, they stay as they were.
TEST(DialogueFichiers, SauvegardeAvecBoitesACocher) {
  QTemporaryDir dossier;
  QStringList vues;
  QString titreGroupe;
  // The pilot has to be in place before the call that opens the dialog, because that call returns
  // only once the dialog is closed. An ASSERT inside the lambda leaves the lambda alone, not the
  // test, so the checks after the call still run.
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* groupe = d->findChild<QGroupBox*>(u"GroupeBoitesACocher"_qs);
    ASSERT_TRUE(groupe);
    titreGroupe = groupe->title();
    const QList<QCheckBox*> boites = groupe->findChildren<QCheckBox*>();
    // Captions and states are recorded before the next line flips them; vues therefore shows what
    // the caller passed in, and etats later shows what the user changed.
    for (QCheckBox* b : boites) vues << b->text() + (b->isChecked() ? u"=1"_qs : u"=0"_qs);
    for (QCheckBox* b : boites) b->setChecked(!b->isChecked());
    auto* fichiers = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(fichiers);
    ChoisirFichier(fichiers, dossier.filePath(u"archive"_qs));
    d->accept();
  });
  QString nom;
  // Both input and output, matched to the captions by position: Photos starts ticked and Lettres
  // types unticked, and flipping both must bring back {false, true}.
  std::vector<bool> etats = {true, false};
  EXPECT_TRUE(TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
      nom, u"Archives (*.zip)|*.zip"_qs, u"zip"_qs, u"Fichiers joints"_qs, {u"Photos"_qs, u"Lettres types"_qs}, etats,
      dossier.path(), u"Sauvegarder votre archive sous..."_qs, 0x80006, nullptr));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titreGroupe, u"Fichiers joints"_qs);
  EXPECT_EQ(vues, (QStringList{u"Photos=1"_qs, u"Lettres types=0"_qs}));
  EXPECT_EQ(etats, (std::vector<bool>{false, true}));
  // The file was chosen as "archive", without an extension; the suffix "zip" completes it.
  EXPECT_EQ(nom, dossier.filePath(u"archive.zip"_qs));

  // Cancelled after unticking a box: false, the caller's states as they were.
  TPiloteDialogue annule([](QDialog* d) {
    for (QCheckBox* b : d->findChildren<QCheckBox*>()) b->setChecked(!b->isChecked());
    d->reject();
  });
  EXPECT_FALSE(TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
      nom, QString(), QString(), QString(), {u"Photos"_qs, u"Lettres types"_qs}, etats, dossier.path(), QString(), 0,
      nullptr));
  EXPECT_TRUE(annule.Execute());
  EXPECT_EQ(etats, (std::vector<bool>{false, true}));

  // Captions and states of different counts: false, nothing shown.
  TPiloteDialogue rien([](QDialog* d) { d->reject(); });
  // One caption against the two states still held in etats.
  EXPECT_FALSE(TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
      nom, QString(), QString(), QString(), {u"Photos"_qs}, etats, dossier.path(), QString(), 0, nullptr));
  // Pending events are run first, so that a dialog left waiting would still reach the pilot before
  // Execute() is expected to be false.
  QCoreApplication::processEvents();
  EXPECT_FALSE(rien.Execute());
}

// The check-box dialog itself: boxes added before it runs, read after it.
TEST(DialogueFichiers, CheckBoxSaveDialog) {
  TCheckBoxSaveDialog dialogue(nullptr, u"Titre"_qs);
  dialogue.AjouterCaseACocher(u"Un"_qs, true);
  dialogue.AjouterCaseACocher(u"Deux"_qs, false);
  EXPECT_EQ(dialogue.acceptMode(), QFileDialog::AcceptSave);
  // Boxes are numbered from 0 in the order they were added. An index outside that range, here 2 or
  // -1, answers false instead of failing.
  EXPECT_TRUE(dialogue.EstCochee(0));
  EXPECT_FALSE(dialogue.EstCochee(1));
  EXPECT_FALSE(dialogue.EstCochee(2));
  EXPECT_FALSE(dialogue.EstCochee(-1));
  TPiloteDialogue pilote([](QDialog* d) {
    // No group title: the boxes stand without a frame.
    EXPECT_EQ(d->findChild<QGroupBox*>(), nullptr);
    for (QCheckBox* b : d->findChildren<QCheckBox*>()) b->setChecked(!b->isChecked());
    d->reject();
  });
  dialogue.exec();
  EXPECT_TRUE(pilote.Execute());
  // The dialog was rejected, yet its boxes keep the user's last ticks. Leaving the caller's states
  // alone on a cancel is thus the work of the function that wraps the dialog, not of the dialog.
  EXPECT_FALSE(dialogue.EstCochee(0));
  EXPECT_TRUE(dialogue.EstCochee(1));
}

// A chosen folder comes back with its trailing "/", and becomes the
// current folder when asked.
TEST(DialogueFichiers, ChoisirRepertoire) {
  QTemporaryDir dossier;
  ASSERT_TRUE(QDir(dossier.path()).mkdir(u"Sous"_qs));
  // The current folder belongs to the whole process, and the second turn moves it into the
  // temporary folder. It is put back at the end, before that folder is deleted, so that later
  // tests don't start in a folder that is gone.
  const QString courant = QDir::currentPath();
  // The order matters: false must come first, while the current folder is still outside "Sous".
  // After a turn with true, the check that the folder was left alone could no longer succeed.
  for (const bool actualiser : {false, true}) {
    QString titre;
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* f = qobject_cast<QFileDialog*>(d);
      ASSERT_TRUE(f);
      titre = f->windowTitle();
      EXPECT_EQ(f->fileMode(), QFileDialog::Directory);
      EXPECT_EQ(f->labelText(QFileDialog::Accept), u"Prendre"_qs);
      ChoisirFichier(f, dossier.filePath(u"Sous"_qs));
      d->accept();
    });
    QString repertoire = dossier.path();
    EXPECT_TRUE(
        TOvDialogueFichiers::ChoisirRepertoire(repertoire, u"Un dossier"_qs, u"Prendre"_qs, nullptr, actualiser));
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Un dossier"_qs);
    EXPECT_EQ(repertoire, dossier.filePath(u"Sous"_qs) + u'/');
    // Both outcomes in one check: the current folder is "Sous" exactly when actualiser is true.
    // The canonical path is used because the system may report the current folder with symbolic
    // links resolved.
    EXPECT_EQ(QDir::currentPath() == QDir(dossier.filePath(u"Sous"_qs)).canonicalPath(), actualiser);
  }
  QDir::setCurrent(courant);
}

// A dialog opens in the name's own folder of this machine, else in the
// initial folder, else in the user's home, with the name alone selected:
// a server's path in another system's form never opens at "/" with that
// path typed in. Its type column speaks French.
TEST(DialogueFichiers, OuvertureSurUnDossierDuPoste) {
  QTemporaryDir dossier;
  ASSERT_TRUE(QDir(dossier.path()).mkdir(u"Sous"_qs));
  const QString sous = dossier.filePath(u"Sous"_qs);
  struct Cas {
    QString nom, initial, dossierAttendu, nomAttendu;
  };
  // The rows follow the fallbacks. "C:\Bases\Lycee.velmo" isn't a folder of this machine, so the
  // initial folder is used, or the home folder when there is none, and only "Lycee.velmo" is kept
  // as the name. An existing folder in the name wins over the initial one; a missing one, or a
  // bare name, falls back to it.
  const Cas fichiers[] = {
      {u"C:\\Bases\\Lycee.velmo"_qs, dossier.path(), dossier.path(), u"Lycee.velmo"_qs},
      {u"C:\\Bases\\Lycee.velmo"_qs, QString(), QDir::homePath(), u"Lycee.velmo"_qs},
      {sous + u"/base.velmo"_qs, dossier.path(), sous, u"base.velmo"_qs},
      {u"/inexistant-ov/base.velmo"_qs, sous, sous, u"base.velmo"_qs},
      {u"base.velmo"_qs, sous, sous, u"base.velmo"_qs},
  };
  for (const Cas& c : fichiers) {
    SCOPED_TRACE(c.nom.toStdString());
    QString dossierVu, nomVu, typeDossier, typeFichier;
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* f = qobject_cast<QFileDialog*>(d);
      ASSERT_TRUE(f);
      dossierVu = f->directory().absolutePath();
      // Finds the name field by the object name it has in Qt's own dialog. Without that field
      // nomVu stays empty and the comparison below fails, as each row expects a name.
      if (auto* champ = f->findChild<QLineEdit*>(u"fileNameEdit"_qs)) nomVu = champ->text();
      typeDossier = f->iconProvider()->type(QFileInfo(sous));
      // The type text comes from the extension in capitals, "velmo" giving "Fichier VELMO"; the
      // test creates no such file.
      typeFichier = f->iconProvider()->type(QFileInfo(u"/x/base.velmo"_qs));
      d->reject();
    });
    QString nom = c.nom;
    EXPECT_FALSE(TOvDialogueFichiers::ChoisirFichier(nom, u"Bases|*.velmo"_qs, u".velmo"_qs, c.initial, QString(),
                                                     QString(), 0, nullptr));
    EXPECT_TRUE(pilote.Execute());
    // The dialog was cancelled, so the caller's name must come back unchanged, even though the
    // dialog showed only its last part.
    EXPECT_EQ(nom, c.nom);
    EXPECT_EQ(dossierVu, QDir(c.dossierAttendu).absolutePath());
    EXPECT_EQ(nomVu, c.nomAttendu);
    EXPECT_EQ(typeDossier, u"Dossier"_qs);
    EXPECT_EQ(typeFichier, u"Fichier VELMO"_qs);
  }
  // Folder choices take no initial folder, so only nom and dossierAttendu count here. A missing
  // folder opens its existing parent: "Sous/inexistant" opens "Sous".
  const Cas dossiers[] = {
      {u"C:\\Sauvegardes"_qs, QString(), QDir::homePath(), QString()},
      {sous, QString(), sous, QString()},
      {sous + u"/inexistant"_qs, QString(), sous, QString()},
  };
  for (const Cas& c : dossiers) {
    SCOPED_TRACE(c.nom.toStdString());
    QString dossierVu;
    TPiloteDialogue pilote([&](QDialog* d) {
      dossierVu = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
      d->reject();
    });
    QString repertoire = c.nom;
    EXPECT_FALSE(TOvDialogueFichiers::ChoisirRepertoire(repertoire, QString(), QString(), nullptr, false));
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(repertoire, c.nom);
    EXPECT_EQ(dossierVu, QDir(c.dossierAttendu).absolutePath());
  }
}

// The PDF target's save dialog: in a folder it makes; the folder stays
// only when the file is chosen there.
TEST(DialogueFichiers, EnregistrerLeFichierSous) {
  QTemporaryDir racine;
  // Only the path is prepared; the folder isn't created here, so that the function under test has
  // to make it.
  const QString cree = racine.filePath(u"Exports"_qs);
  QString titre;
  QString suffixe;
  QStringList filtres;
  QString dossierVu;
  QString nomVu;
  TPiloteDialogue annule([&](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(f);
    titre = f->windowTitle();
    suffixe = f->defaultSuffix();
    filtres = f->nameFilters();
    dossierVu = f->directory().absolutePath();
    EXPECT_EQ(f->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(f->testOption(QFileDialog::DontConfirmOverwrite));
    d->reject();
  });
  QString repertoire = cree;
  // The "é" and the colon are both dropped while the space stays, which gives "Relev 1er". The
  // cleaned name comes back even though the dialog is cancelled.
  QString nom = u"Relevé: 1er"_qs;
  EXPECT_FALSE(TOvDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, true, u"pdf"_qs, u".pdf"_qs));
  EXPECT_TRUE(annule.Execute());
  EXPECT_EQ(titre, u"Enregistrer les fichiers *.pdf sous :"_qs);
  EXPECT_EQ(suffixe, u"pdf"_qs);
  EXPECT_EQ(filtres, QStringList{u"Fichiers PDF (*.pdf)"_qs});
  // Seen while the dialog was open, this shows that the folder existed then; the checks below show
  // that it is gone afterwards.
  EXPECT_EQ(dossierVu, cree);
  // The name made plain, the folder emptied, the folder it made removed.
  EXPECT_EQ(nom, u"Relev 1er"_qs);
  EXPECT_TRUE(repertoire.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(cree));

  // Chosen elsewhere: the made folder goes too.
  TPiloteDialogue ailleurs([&](QDialog* d) {
    ChoisirFichier(qobject_cast<QFileDialog*>(d), racine.filePath(u"liste"_qs));
    d->accept();
  });
  // Both arguments are set again before each call, since the call writes to them: the cancel above
  // left repertoire empty.
  repertoire = cree;
  nom = u"liste"_qs;
  EXPECT_TRUE(TOvDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, false, u"pdf"_qs, u".pdf"_qs));
  EXPECT_TRUE(ailleurs.Execute());
  // The folder returned is that of the chosen file, not the one asked for, and it has no trailing
  // "/", unlike the result of ChoisirRepertoire.
  EXPECT_EQ(repertoire, racine.path());
  EXPECT_EQ(nom, u"liste"_qs);
  EXPECT_FALSE(QFileInfo::exists(cree));

  // Chosen in it: it stays; the name comes back without its extension.
  TPiloteDialogue dedans([&](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    nomVu = f->selectedFiles().value(0);
    // Two dots in the name, to show that only the final ".pdf" is taken off: "rapport.final" must
    // come back whole.
    ChoisirFichier(f, cree + u"/rapport.final.pdf"_qs);
    d->accept();
  });
  // A trailing "/" is accepted on the way in and is absent from the folder that comes back.
  repertoire = cree + u'/';
  nom = u"rapport"_qs;
  EXPECT_TRUE(TOvDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, false, u"pdf"_qs, u".pdf"_qs));
  EXPECT_TRUE(dedans.Execute());
  // Compared without path or last extension, so the check holds whether the dialog proposes
  // "rapport" or "rapport.pdf".
  EXPECT_EQ(QFileInfo(nomVu).completeBaseName(), u"rapport"_qs);
  EXPECT_EQ(repertoire, cree);
  EXPECT_EQ(nom, u"rapport.final"_qs);
  EXPECT_TRUE(QFileInfo(cree).isDir());

  // An existing folder is never removed, even when cancelled.
  TPiloteDialogue existant([](QDialog* d) { d->reject(); });
  // The folder is there because the previous step kept it. This time the call doesn't create it,
  // and so a cancel must not remove it.
  repertoire = cree;
  nom = u"x"_qs;
  EXPECT_FALSE(TOvDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, false, u"pdf"_qs, u".pdf"_qs));
  EXPECT_TRUE(existant.Execute());
  EXPECT_TRUE(QFileInfo(cree).isDir());

  // A name with nothing plain left: false, no dialog.
  TPiloteDialogue aucun([](QDialog* d) { d->reject(); });
  repertoire = cree;
  // No character of this name survives the cleaning, which leaves nothing to propose.
  nom = u"???"_qs;
  EXPECT_FALSE(TOvDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, false, u"pdf"_qs, u".pdf"_qs));
  QCoreApplication::processEvents();
  EXPECT_FALSE(aucun.Execute());
}

// True is expected only when a file was really removed: the second call with the same path answers
// false, and so does an empty path.
TEST(DialogueFichiers, SupprimerFichierExistant) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"a.pdf"_qs);
  QFile(fichier).open(QIODevice::WriteOnly);
  EXPECT_TRUE(TOvDialogueFichiers::SupprimerFichierExistant(fichier));
  EXPECT_FALSE(QFileInfo::exists(fichier));
  EXPECT_FALSE(TOvDialogueFichiers::SupprimerFichierExistant(fichier));
  EXPECT_FALSE(TOvDialogueFichiers::SupprimerFichierExistant(QString()));
  // A folder is no file.
  EXPECT_FALSE(TOvDialogueFichiers::SupprimerFichierExistant(dossier.path()));
  EXPECT_TRUE(QFileInfo(dossier.path()).isDir());
}

}  // namespace
}  // namespace orvane
