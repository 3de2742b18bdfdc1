// The file search dialog over a generated tree: texts, a search and its
// status, a stop by selection, sorting, opening through the action, the
// deletion (and a failed one keeping its row), the lock's watch suspended
// while it is open; the found-file job on a server's base-file manager.
#include "pages/ecrans/fiche_recherche_fichiers.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/attente_application.h"
#include "pages/ecrans/ouverture_fichier_trouve.h"
#include "pages/bases/gestion_fichier_base.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/verrouillage_admin_essai.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace orvane {
namespace {

// The order matters to the tests: the first entry becomes the dialog's initial "*.velmo" text, and
// the seven entries make eight choices in the combo, the last of which, index 7, finds the files
// of all these extensions.
const QStringList kExtensions = {u".velmo"_qs,    u".archs"_qs, u".sauvs"_qs, u".arch.zip"_qs,
                                 u".sauv.zip"_qs, u".sauv"_qs,  u".bak"_qs};

// Stands in for the application's opening of a found file: it notes the path and gives the answer
// the test has set, so both outcomes can be played without a real base.
class TActionEssai : public TObjetInterfacable, public IActionFichierTrouve {
 public:
  TActionEssai() : TObjetInterfacable(true) {}
  bool OuvrirFichierTrouve(const QString& chemin) override {
    // Noted before answering, so a refused path is kept as well as an accepted one.
    Chemins << chemin;
    return Reponse;
  }
  QStringList Chemins;
  // Refuses until a test sets it to true.
  bool Reponse = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // The action interface is tried first, then the base class answers for its own; without this
    // override a request for IActionFichierTrouve would reach the base alone.
    return RepondreInterfaces<IActionFichierTrouve>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Keeps the on/off orders given to the lock's activity watch, in order, so that a test can check
// both their values and their sequence.
class TVerrouillageSuivi : public test::TVerrouillageAdminEssai {
 public:
  void ActiverControleActivite(bool actif) override { Etats << actif; }
  QList<bool> Etats;
};

// Each test gets its own fixture, hence a fresh tree: files added or deleted by one test are not
// seen by the next.
class RechercheFichiers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(racine.isValid());
    // Sizes 30, 10 and 20 are all different, so a sort by size has a single right order. The
    // upper-case .SAUV.ZIP checks that extensions match whatever their case; the .txt file, the
    // hidden folder and the recycle bin hold what a search must leave out.
    Fichier(u"A.velmo"_qs, 30);
    Fichier(u"sous/b.SAUV.ZIP"_qs, 10);
    Fichier(u"sous/c.bak"_qs, 20);
    Fichier(u"sous/texte.txt"_qs, 1);
    Fichier(u".cache/d.velmo"_qs, 1);
    Fichier(u"$RECYCLE.BIN/e.velmo"_qs, 1);
  }
  // Creates missing parent folders, and truncates a file already there, so a test can call it
  // again to put back a deleted file. A failed ASSERT leaves only this helper: the calling test is
  // marked as failed but goes on.
  void Fichier(const QString& relatif, qsizetype taille) {
    const QString chemin = racine.filePath(relatif);
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(taille, 'x'));
  }
  // The dialog on the tree, with the product's extensions.
  std::unique_ptr<TRechercheFichiers> Fiche() {
    auto fiche = std::make_unique<TRechercheFichiers>();
    // The dialog gets plain pointers here while the fixture keeps the references; the tests hold
    // the dialog in a local variable, so it is destroyed before them.
    fiche->SetAttente(attente.get());
    fiche->SetExtensions(kExtensions);
    fiche->SetAction(action.get());
    fiche->ComboPath()->setEditText(racine.path());
    fiche->ComboPathChange();
    return fiche;
  }
  // First-column texts in the order shown, which is what the sort checks compare.
  QStringList Noms(QTreeWidget* liste) const {
    QStringList r;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) r << liste->topLevelItem(i)->text(0);
    return r;
  }

  // Declared first, so destroyed last; its destructor removes the whole tree from the disk.
  QTemporaryDir racine;
  IPtr<IAttente> attente = Creer<TAttenteApplicationSansFenetre>();
  IPtr<TActionEssai> action = Creer<TActionEssai>();
};

TEST_F(RechercheFichiers, TextesEtEtatInitial) {
  TRechercheFichiers fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Rechercher une base"_qs);
  EXPECT_EQ(fiche.GBFichierExtension()->title(), u" Rechercher "_qs);
  EXPECT_EQ(fiche.BtnRechercher()->text(), u"Rec&hercher"_qs);
  EXPECT_EQ(fiche.BtnArreter()->text(), u"Arr&êter"_qs);
  EXPECT_EQ(fiche.BtnOuvrirFichier()->text(), u"Ouvrir le fichier sélectionné"_qs);
  EXPECT_EQ(fiche.BtnAnnuler()->text(), u"&Annuler"_qs);
  QStringList colonnes;
  for (int i = 0; i < 4; ++i) colonnes << fiche.ListeRecherche()->headerItem()->text(i);
  EXPECT_EQ(colonnes, (QStringList{u"Nom :"_qs, u"Dans le dossier"_qs, u"Taille"_qs, u"Modifié"_qs}));
  EXPECT_FALSE(fiche.BtnArreter()->isEnabled());
  EXPECT_FALSE(fiche.BtnOuvrirFichier()->isEnabled());
  // The search starts from the user's home.
  EXPECT_EQ(fiche.RepertoireCourant(), QDir::cleanPath(QDir::homePath()));
  fiche.SetExtensions(kExtensions);
  // The seven extensions plus one more choice.
  EXPECT_EQ(fiche.ComboRech()->count(), 8);
  EXPECT_EQ(fiche.ComboRech()->currentText(), u"*.velmo"_qs);
  // Enabled only with an extension text and an existing folder.
  fiche.ComboPath()->setEditText(racine.filePath(u"absent"_qs));
  EXPECT_FALSE(fiche.BtnRechercher()->isEnabled());
  fiche.ComboPath()->setEditText(racine.path());
  EXPECT_TRUE(fiche.BtnRechercher()->isEnabled());
  // Spaces alone count as no extension text.
  fiche.ComboRech()->setEditText(u"  "_qs);
  EXPECT_FALSE(fiche.BtnRechercher()->isEnabled());
}

TEST_F(RechercheFichiers, RechercheTriEtOuverture) {
  const auto fiche = Fiche();
  fiche->ComboRech()->setCurrentIndex(7);
  fiche->BtnRechercher()->click();
  QStringList noms = Noms(fiche->ListeRecherche());
  // The order in which folders are listed depends on the file system, so the names are sorted
  // before they are compared.
  noms.sort(Qt::CaseInsensitive);
  EXPECT_EQ(noms, (QStringList{u"A.velmo"_qs, u"b.SAUV.ZIP"_qs, u"c.bak"_qs}));
  // The two folders are the root and "sous": .cache and $RECYCLE.BIN are neither searched nor
  // counted.
  EXPECT_EQ(fiche->PanelTrouve()->text(), u"3 fichier(s) trouvé(s) sur 2 dossiers parcourus."_qs);
  EXPECT_TRUE(fiche->BtnRechercher()->isEnabled());
  EXPECT_TRUE(fiche->BtnAnnuler()->isEnabled());
  EXPECT_TRUE(fiche->ComboPath()->isEnabled());
  EXPECT_FALSE(fiche->BtnArreter()->isEnabled());

  // By size, then by folder, refilled from the table.
  fiche->TrierSurColonne(2);
  // Sizes 10, 20, 30.
  EXPECT_EQ(Noms(fiche->ListeRecherche()), (QStringList{u"b.SAUV.ZIP"_qs, u"c.bak"_qs, u"A.velmo"_qs}));
  fiche->TrierSurColonne(1);
  // The root's path is shorter than that of "sous", which begins with it, so A.velmo comes first.
  // The two others share a folder, so their relative order is not checked.
  EXPECT_EQ(Noms(fiche->ListeRecherche()).first(), u"A.velmo"_qs);

  // Opening: a refusal is told and the dialog stays; an acceptance closes it.
  fiche->ListeRecherche()->setCurrentItem(fiche->ListeRecherche()->topLevelItem(0));
  ASSERT_TRUE(fiche->BtnOuvrirFichier()->isEnabled());
  {
    test::TMessagesProgramme messages;
    fiche->BtnOuvrirFichier()->click();
    EXPECT_EQ(messages->Messages,
              QStringList{u"0||Ouverture impossible : aucune base trouvée dans cette archive !"_qs});
    EXPECT_EQ(fiche->ModalResult(), 0);
  }
  action->Reponse = true;
  fiche->BtnOuvrirFichier()->click();
  // The path appears twice, once for the refused click and once for the accepted one.
  EXPECT_EQ(action->Chemins, (QStringList{racine.filePath(u"A.velmo"_qs), racine.filePath(u"A.velmo"_qs)}));
  EXPECT_EQ(fiche->ModalResult(), kResultatOk);
  // Another extension text keeps the button off.
  fiche->ComboRech()->setEditText(u"*.bak"_qs);
  EXPECT_FALSE(fiche->BtnOuvrirFichier()->isEnabled());
}

TEST_F(RechercheFichiers, SelectionPendantLaRechercheLArrete) {
  // Many small folders give the search enough steps for the selection to come in while it is still
  // running.
  for (int i = 0; i < 200; ++i) Fichier(u"n/%1/f.velmo"_qs.arg(i), 1);
  const auto fiche = Fiche();
  QTimer selection;
  // With a zero interval the timer fires whenever events are processed. The click below returns
  // only once the search is over, so the selection can happen only if the search lets events
  // through as it runs.
  selection.setInterval(0);
  QObject::connect(&selection, &QTimer::timeout, [&] {
    // Nothing to select until the first row is in; the timer simply tries again at the next turn.
    if (fiche->ListeRecherche()->topLevelItemCount() == 0) return;
    fiche->ListeRecherche()->setCurrentItem(fiche->ListeRecherche()->topLevelItem(0));
    selection.stop();
  });
  selection.start();
  fiche->BtnRechercher()->click();
  EXPECT_TRUE(fiche->PanelTrouve()->text().endsWith(u"dossiers parcourus (recherche stoppée...)"_qs))
      << fiche->PanelTrouve()->text().toStdString();
  EXPECT_LT(fiche->ListeRecherche()->topLevelItemCount(), 203);
}

// The Delete key asks, then deletes the file and drops its row; a file
// that cannot be deleted is told and keeps its row.
TEST_F(RechercheFichiers, Suppression) {
  const auto fiche = Fiche();
  fiche->ComboRech()->setEditText(u"*.bak"_qs);
  fiche->BtnRechercher()->click();
  ASSERT_EQ(fiche->ListeRecherche()->topLevelItemCount(), 1);
  fiche->ListeRecherche()->setCurrentItem(fiche->ListeRecherche()->topLevelItem(0));
  const QString chemin = racine.filePath(u"sous/c.bak"_qs);
  // One event on the stack serves the three attempts: sendEvent delivers it at once and does not
  // take ownership.
  QKeyEvent suppr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  {
    test::TMessagesProgramme messages;
    // With this answer nothing is deleted: the file and its row both stay.
    messages->Reponses = {7};
    QCoreApplication::sendEvent(fiche->ListeRecherche(), &suppr);
    EXPECT_EQ(messages->Messages, QStringList{u"1||Voulez-vous vraiment supprimer le fichier ?\r\n"_qs + chemin});
    EXPECT_TRUE(QFile::exists(chemin));
    EXPECT_EQ(fiche->ListeRecherche()->topLevelItemCount(), 1);
  }
  // Removed behind the dialog's back, so its row remains but the confirmed deletion has to fail.
  ASSERT_TRUE(QFile::remove(chemin));
  {
    test::TMessagesProgramme messages;
    messages->Reponses = {kResultatOui};
    QCoreApplication::sendEvent(fiche->ListeRecherche(), &suppr);
    // The question, then the failure message.
    EXPECT_EQ(messages->Messages.size(), 2);
    EXPECT_EQ(fiche->ListeRecherche()->topLevelItemCount(), 1);
  }
  // Put back under the same path, so the row kept from the first search can be deleted without
  // searching again.
  Fichier(u"sous/c.bak"_qs, 20);
  {
    test::TMessagesProgramme messages;
    messages->Reponses = {kResultatOui};
    QCoreApplication::sendEvent(fiche->ListeRecherche(), &suppr);
    // The question alone: a successful deletion says nothing more.
    EXPECT_EQ(messages->Messages.size(), 1);
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_EQ(fiche->ListeRecherche()->topLevelItemCount(), 0);
  }
  // The row left the table too: a sort does not bring it back.
  fiche->TrierSurColonne(0);
  EXPECT_EQ(fiche->ListeRecherche()->topLevelItemCount(), 0);
}

TEST_F(RechercheFichiers, VeilleDuVerrouSuspendueLeTempsDuDialogue) {
  const IPtr<TVerrouillageSuivi> verrouillage = Creer<TVerrouillageSuivi>();
  // Must be in place before the dialog opens, since the opening call returns only after the dialog
  // is closed. The callback sees the state in the middle: the watch turned off and not yet back
  // on.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    EXPECT_EQ(verrouillage->Etats, QList<bool>{false});
    EXPECT_EQ(d->windowTitle(), u"Rechercher des bases"_qs);
    d->reject();
  });
  OuvrirRechercheFichiers(kExtensions, action.get(), verrouillage.get(), nullptr, u"Rechercher des bases"_qs);
  // Confirms that the callback ran; otherwise its checks would have been skipped unnoticed.
  EXPECT_TRUE(pilote.Execute());
  // The watch is turned on again even though the dialog was cancelled.
  EXPECT_EQ(verrouillage->Etats, (QList<bool>{false, true}));
}

// The found file is opened by the job on the server's base-file manager:
// a base as a base (not an example); nothing without a manager.
TEST(OuvertureFichierTrouve, TraitementSurLeGestionnaireDeFichierBase) {
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::EnProcessus, QString());
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec({u"fichier_base"_qs}, {}, erreur)) << erreur.toStdString();
  TEntiteAdministrable* modele = essai.Modele();
  ASSERT_NE(GestionASFichierBaseDe(modele), nullptr);
  test::TMessagesProgramme messages;
  const IPtr<TTraitementOuvertureBase> job(Creer<TTraitementOuvertureBase>(nullptr, u"/bases/Lycee.velmo"_qs, modele));
  // Building the job starts nothing: it waits, ready, for Executer.
  EXPECT_EQ(job->GetEtatExecution(false), etdPret);
  job->Executer();
  const std::vector<QJsonObject> appels = essai.Appels({u"ChargerBase"_qs});
  // Fatal on failure, because the next lines read the first element.
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].value(u"fichier"_qs).toString(), u"/bases/Lycee.velmo"_qs);
  EXPECT_FALSE(appels[0].value(u"exemple"_qs).toBool());

  // Without an entity there is no manager to reach, and the job reports it by returning false.
  const IPtr<TTraitementOuvertureBase> sans(Creer<TTraitementOuvertureBase>(nullptr, u"/b/X.velmo"_qs, nullptr));
  EXPECT_FALSE(sans->Executer());
}

}  // namespace
}  // namespace orvane
