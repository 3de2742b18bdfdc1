/*
 * Tests the local file and folder choosers on a real temporary folder, then the factory that
 * creates them. A dialog test sets up a scripted pilot before it calls the chooser, because the
 * call opens the dialog and returns with the answer; the pilot is asked afterwards whether it ran.
 * The access, read and write tests use no dialog and compare the answers with what is on disk. The
 * test of write rights forks, since a root account would pass every permission check. The factory
 * test looks at the concrete objects behind the returned interfaces.
 */
#include "ui/forms/choix/gui_choix_local.h"

#include "foundation/base/exceptions.h"
#include "platform/systeme/fichiers_systeme.h"
#include "testing/ecrans/pilote_dialogue_essai.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// Keeps the twelve permission bits and drops the file type, so a regular file of mode 0100644
// gives 0644. A path whose attributes cannot be read gives 0, which differs from both modes
// expected below, so a failed read cannot pass for a right mode.
uint32_t Mode(const QString& chemin) {
  plateforme::TypeAttributsFichier a;
  return plateforme::LireAttributs(chemin, true, a) ? (a.mode & 07777) : 0;
}

// Write-only opening creates the file or empties an existing one. Comparing the sizes turns a
// short write into false, yet empty content still succeeds because 0 bytes written equal a size of
// 0; the empty file made in SetUp relies on that.
bool Ecrire(const QString& chemin, const QByteArray& contenu) {
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// gtest builds a new fixture for each test, so a test may change or replace these files freely.
// The folder is deleted with the fixture.
class GUIChoixLocal : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs on a half-filled folder.
  void SetUp() override {
    ASSERT_TRUE(dossier.isValid());
    ASSERT_TRUE(Ecrire(Chemin(u"base.sauv"_qs), "sauvegarde"));
    ASSERT_TRUE(Ecrire(Chemin(u"vide.sauv"_qs), ""));
    ASSERT_TRUE(QDir(dossier.path()).mkdir(u"Anciennes"_qs));
  }
  // Joins the name to the folder without looking at the disk, so it serves for absent files too. A
  // trailing slash in the name is kept, which the folder choice below needs for its comparison.
  QString Chemin(const QString& nom) const { return dossier.filePath(nom); }

  QTemporaryDir dossier;
  // For these two filters the dialog is expected to list three entries, the first one joining both
  // extensions.
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Sauvegardes"_qs, u".sauv"_qs),
                                     TypeDefinitionFiltre::Create(u"Archives"_qs, u".zip"_qs)},
                                    true);
};

// The open dialog of a chooser: the caller's options and filters, the
// initial folder and name; the user's choice comes back.
TEST_F(GUIChoixLocal, OuvrirAvecUnDialogueScripte) {
  const IPtr<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(0x30C);
  // Starts from a value other than the expected one, so the check fails if the script never
  // reaches the dialog.
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QStringList filtresVus;
  QString titre;
  QString dossierVu;
  // The script copies what the dialog shows into locals and the test compares them after the call.
  // An ASSERT in the lambda leaves the lambda alone, not the test, and the dialog is then not
  // accepted.
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(f);
    mode = f->fileMode();
    filtresVus = f->nameFilters();
    titre = f->windowTitle();
    dossierVu = f->directory().absolutePath();
    test::ChoisirFichier(f, Chemin(u"base.sauv"_qs));
    d->accept();
  });
  // The name goes both ways: the bare "base" is passed in and the full path of the chosen file
  // comes back in the same variable.
  QString nom = u"base"_qs;
  EXPECT_TRUE(
      choix->ChoisirFichier(nom, true, u"Choix de la base"_qs, QString(), dossier.path(), u"sauv"_qs, filtres, false));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(nom, Chemin(u"base.sauv"_qs));
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(titre, u"Choix de la base"_qs);
  EXPECT_EQ(dossierVu, QDir(dossier.path()).absolutePath());
  EXPECT_EQ(filtresVus,
            (QStringList{u"Tous les fichiers (*.sauv *.zip)"_qs, u"Sauvegardes (*.sauv)"_qs, u"Archives (*.zip)"_qs}));

  // Cancelled: false, the folder and the name joined kept.
  TPiloteDialogue annule([](QDialog* d) { d->reject(); });
  nom = u"base.sauv"_qs;
  EXPECT_FALSE(choix->ChoisirFichier(nom, false, QString(), QString(), dossier.path(), QString(), filtres, false));
  EXPECT_TRUE(annule.Execute());
  // The variable is rewritten on cancel too: "base.sauv" became a full path. A caller must
  // therefore rely on the return value, not on a changed name, to know whether something was
  // chosen.
  EXPECT_EQ(nom, Chemin(u"base.sauv"_qs));
}

TEST_F(GUIChoixLocal, EnregistrerEtChoisirUnRepertoire) {
  const IPtr<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(0x50E);
  // The opposite of the expected mode, for the same reason as in the opening test.
  QFileDialog::AcceptMode acceptation = QFileDialog::AcceptOpen;
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(f);
    acceptation = f->acceptMode();
    test::ChoisirFichier(f, Chemin(u"nouvelle"_qs));
    d->accept();
  });
  QString nom;
  EXPECT_TRUE(choix->ChoisirFichierPourSauvegarde(nom, false, u"Enregistrer sous"_qs, QString(), dossier.path(),
                                                  u"sauv"_qs, filtres));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(acceptation, QFileDialog::AcceptSave);
  // The script picks "nouvelle", which has no extension and does not exist; the extension passed
  // to the call completes it to "nouvelle.sauv".
  EXPECT_EQ(nom, Chemin(u"nouvelle.sauv"_qs));

  const IPtr<IGUIChoixRepertoire> repertoire = Creer<TGUIChoixRepertoireLocal>(false);
  TPiloteDialogue piloteRepertoire([&](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fileMode(), QFileDialog::Directory);
    test::ChoisirFichier(f, Chemin(u"Anciennes"_qs));
    d->accept();
  });
  // Gives the starting folder and receives the chosen one. The result ends with a slash, so a
  // caller can append a file name directly.
  QString choisi = dossier.path();
  EXPECT_TRUE(repertoire->ChoisirRepertoire(choisi, false, u"Dossier"_qs, QString()));
  EXPECT_TRUE(piloteRepertoire.Execute());
  EXPECT_EQ(choisi, Chemin(u"Anciennes/"_qs));
}

TEST_F(GUIChoixLocal, AccesLectureEtEcriture) {
  const IPtr<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(0);
  const IPtr<IGUIChoixRepertoire> repertoire = Creer<TGUIChoixRepertoireLocal>(false);
  ASSERT_TRUE(Ecrire(Chemin(u"lecture_seule.sauv"_qs), "figee"));
  // Leaves no write bit at all, so reading must still be granted below while writing is refused.
  ASSERT_TRUE(QFile::setPermissions(Chemin(u"lecture_seule.sauv"_qs), QFile::ReadOwner | QFile::ReadGroup));
  struct Cas {
    QString chemin;
    bool ecriture, attendu;
  };
  // Reading needs an existing file, so a folder or a missing name is refused. Writing accepts a
  // missing file when its folder exists: "absent.sauv" passes, "absent/a.sauv" does not. An empty
  // path is refused both ways.
  for (const Cas& c :
       {Cas{Chemin(u"base.sauv"_qs), false, true}, Cas{Chemin(u"absent.sauv"_qs), false, false},
        Cas{Chemin(u"Anciennes"_qs), false, false}, Cas{Chemin(u"absent.sauv"_qs), true, true},
        Cas{Chemin(u"base.sauv"_qs), true, true}, Cas{Chemin(u"absent/a.sauv"_qs), true, false},
        // A read-only file, even in a folder that can be written.
        Cas{Chemin(u"lecture_seule.sauv"_qs), true, false}, Cas{Chemin(u"lecture_seule.sauv"_qs), false, true},
        Cas{QString(), false, false}, Cas{QString(), true, false}})
    EXPECT_EQ(choix->FichierAccessible(c.chemin, c.ecriture), c.attendu) << c.chemin.toStdString() << c.ecriture;
  EXPECT_TRUE(repertoire->RepertoireAccessible(Chemin(u"Anciennes"_qs), true));
  EXPECT_TRUE(repertoire->RepertoireAccessible(Chemin(u"Anciennes"_qs), false));
  // An existing path is not enough for the folder chooser: a plain file is refused.
  EXPECT_FALSE(repertoire->RepertoireAccessible(Chemin(u"base.sauv"_qs), false));
  EXPECT_FALSE(repertoire->RepertoireAccessible(Chemin(u"absent"_qs), false));
  EXPECT_FALSE(repertoire->RepertoireAccessible(QString(), false));
  // The write right is tried, not guessed: nothing is left behind.
  EXPECT_EQ(QDir(Chemin(u"Anciennes"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());

  // Filled beforehand so that reading the empty file shows the old text being replaced. That read
  // returns true with nothing in the buffer, so the return value is what separates an empty file
  // from a failed read.
  QByteArray contenu = "ancien";
  EXPECT_TRUE(choix->LireFichier(Chemin(u"vide.sauv"_qs), contenu));
  EXPECT_TRUE(contenu.isEmpty());
  EXPECT_FALSE(choix->LireFichier(Chemin(u"absent.sauv"_qs), contenu));
  EXPECT_FALSE(choix->LireFichier(Chemin(u"Anciennes"_qs), contenu));
  EXPECT_FALSE(choix->LireFichier(QString(), contenu));
  EXPECT_TRUE(choix->LireFichier(Chemin(u"base.sauv"_qs), contenu));
  EXPECT_EQ(contenu, "sauvegarde");
}

// A folder that the user may not write in is refused for writing, by the
// file chooser as by the folder chooser (as root the check runs in a child
// under an ordinary account).
TEST_F(GUIChoixLocal, DossierSansDroitDEcriture) {
  const QString ferme = Chemin(u"Ferme"_qs);
  ASSERT_TRUE(QDir().mkdir(ferme));
  // Read and search rights for everyone but no write right, not even for the owner: the folder can
  // be listed and entered, and nothing can be created in it.
  ASSERT_TRUE(QFile::setPermissions(ferme, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther));
  // QTemporaryDir makes its folder for the owner alone. The child may run under another account
  // and has to pass through this folder, so others get read and search rights.
  ASSERT_TRUE(QFile::setPermissions(
      dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  // The child reports through its exit code: 3 when the account could not be changed, 4 to 7 for
  // the check that failed, 0 when all held. A gtest failure recorded in the child would be lost to
  // the parent.
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  // Each way out of this block is _exit, so the child runs no destructors: the fixture's copy
  // would otherwise delete the folder the parent still uses.
  if (enfant == 0) {
    constexpr uid_t kJetable = 65533;
    // The order is required: once setuid has given up root, the groups can no longer be changed.
    // Dropping the extra groups also matters, because a member of the folder's group would be
    // judged by the group rights, and the outer folder grants none.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kJetable) != 0 || ::setuid(kJetable) != 0))
      ::_exit(3);
    const IPtr<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(0);
    const IPtr<IGUIChoixRepertoire> repertoire = Creer<TGUIChoixRepertoireLocal>(false);
    if (choix->FichierAccessible(ferme + u"/a.sauv"_qs, true)) ::_exit(4);
    if (!choix->FichierAccessible(Chemin(u"base.sauv"_qs), false)) ::_exit(5);
    if (repertoire->RepertoireAccessible(ferme, true)) ::_exit(6);
    if (!repertoire->RepertoireAccessible(ferme, false)) ::_exit(7);
    ::_exit(0);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
  // The exit code has a meaning only when the child ended by itself; a child killed by a signal
  // fails here.
  EXPECT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
}

// A file written replaces the old one whole, with its mode; a new one is
// readable by its owner alone; a failure says why.
TEST_F(GUIChoixLocal, EcrireRemplaceEnGardantLeMode) {
  const IPtr<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(0);
  // 0644 is wider than the 0600 given to new files, so the later comparison tells a kept mode from
  // a default one.
  ASSERT_TRUE(QFile::setPermissions(Chemin(u"base.sauv"_qs),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  EXPECT_TRUE(choix->EcrireFichier(Chemin(u"base.sauv"_qs), "nouveau contenu"));
  QByteArray contenu;
  EXPECT_TRUE(choix->LireFichier(Chemin(u"base.sauv"_qs), contenu));
  EXPECT_EQ(contenu, "nouveau contenu");
  EXPECT_EQ(Mode(Chemin(u"base.sauv"_qs)), 0644u);

  EXPECT_TRUE(choix->EcrireFichier(Chemin(u"neuf.sauv"_qs), "neuf"));
  EXPECT_EQ(Mode(Chemin(u"neuf.sauv"_qs)), 0600u);
  // Nothing left beside them.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{u"base.sauv"_qs, u"neuf.sauv"_qs, u"vide.sauv"_qs}));

  // The missing folders are made.
  EXPECT_TRUE(choix->EcrireFichier(Chemin(u"absent/sous/a.sauv"_qs), "x"));
  // Reading back through the same chooser shows that both missing levels, "absent" and "sous",
  // were created.
  EXPECT_TRUE(choix->LireFichier(Chemin(u"absent/sous/a.sauv"_qs), contenu));
  EXPECT_EQ(contenu, "x");
  EXPECT_FALSE(choix->EcrireFichier(QString(), "x"));
  // A folder that cannot be made: false; a file that cannot be written raises why.
  EXPECT_FALSE(choix->EcrireFichier(Chemin(u"base.sauv/a.sauv"_qs), "x"));
  // The parent folder exists here, so nothing has to be made and the failure comes from the write
  // itself: the target name is taken by a folder.
  EXPECT_THROW(choix->EcrireFichier(Chemin(u"Anciennes"_qs), "x"), Exception);
  // The failed write must leave the folder in its place.
  EXPECT_TRUE(QFileInfo(Chemin(u"Anciennes"_qs)).isDir());
}

TEST(FabriqueGUIChoix, LocauxEtDistantsSelonSesCreations) {
  // Without creators for the remote choosers the factory still makes the local ones, and the two
  // remote requests raise an exception instead of returning null.
  const IPtr<IFabriqueGUIChoix> sans = Creer<TFabriqueGUIChoix>(nullptr, nullptr);
  const IPtr<IGUIChoixFichier> local = sans->CreerChoixFichierLocal(0x30C);
  ASSERT_TRUE(local);
  // The interface does not show the options, so the test casts to the concrete class to see that
  // they were passed on unchanged.
  EXPECT_EQ(dynamic_cast<TGUIChoixFichierLocal*>(local.get())->Options(), 0x30Cu);
  // The current folder follows the chosen one unless the options keep it.
  const IPtr<IGUIChoixRepertoire> suit = sans->CreerChoixRepertoireLocal(0);
  ASSERT_TRUE(suit);
  EXPECT_TRUE(dynamic_cast<TGUIChoixRepertoireLocal*>(suit.get())->ActualiserDossierCourant());
  const IPtr<IGUIChoixRepertoire> garde = sans->CreerChoixRepertoireLocal(kOptionDialogueGarderDossierCourant);
  EXPECT_FALSE(dynamic_cast<TGUIChoixRepertoireLocal*>(garde.get())->ActualiserDossierCourant());
  EXPECT_THROW(sans->CreerChoixFichierADistance(nullptr, nullptr), Exception);
  EXPECT_THROW(sans->CreerChoixRepertoireADistance(nullptr, nullptr), Exception);

  int appels = 0;
  // The creators capture the counter by reference, so it is declared before the factory and
  // outlives it.
  const IPtr<IFabriqueGUIChoix> avec = Creer<TFabriqueGUIChoix>(
      [&](IServiceNotifSystemeFichierADistance*, IInvocateurMultiple*) {
        ++appels;
        return IPtr<IGUIChoixFichier>(Creer<TGUIChoixFichierLocal>(0));
      },
      [&](IServiceNotifSystemeFichierADistance*, IInvocateurMultiple*) {
        ++appels;
        return IPtr<IGUIChoixRepertoire>(Creer<TGUIChoixRepertoireLocal>(false));
      });
  EXPECT_TRUE(avec->CreerChoixFichierADistance(nullptr, nullptr));
  EXPECT_TRUE(avec->CreerChoixRepertoireADistance(nullptr, nullptr));
  // One call for each request: each creator is used once, and only when asked.
  EXPECT_EQ(appels, 2);
}

}  // namespace
}  // namespace orvane
