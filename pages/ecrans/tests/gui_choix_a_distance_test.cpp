// The remote choosers end to end: their dialog over the test server's file
// system (in process and as the program), driven as the user would, in
// open, save and folder modes, and as the file explorer.
#include "pages/ecrans/gui_choix_a_distance.h"

#include "pages/ecrans/fiche_choix_repertoire_ou_fichier_a_distance.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/serveur_essai/console_systeme_fichiers_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <utility>
#include <vector>

namespace orvane::test {
namespace {

using TFiche = TFicheChoixRepertoireOuFichierADistance;

// The action runs on the chooser's dialog once its frame is set up.
std::function<void(QDialog*)> QuandPret(std::function<void(TFiche*)> action) {
  // The action is captured by copy, so the returned function stays valid after QuandPret's own
  // parameter is gone.
  return [action](QDialog* d) {
    auto* fiche = dynamic_cast<TFiche*>(d);
    // On a dialog of another class the assertion records a failure and leaves this lambda alone:
    // no timer starts and the action never runs.
    ASSERT_TRUE(fiche);
    // A timer of the dialog, gone with it.
    auto* minuterie = new QTimer(fiche);
    // The frame is polled every 10 ms from the dialog's own event loop, so the action runs while
    // the chooser's call is still waiting for an answer.
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, fiche, [fiche, minuterie, action] {
      if (!fiche->EstPret()) return;
      // Stopped before the action: an action that runs an event loop of its own would otherwise
      // let the timer fire again and start the action a second time.
      minuterie->stop();
      action(fiche);
    });
    minuterie->start();
  };
}

// Index of the first line of the frame's model whose label is exactly this text, case included, or
// -1 when there is none. It is looked up at each call, since the position depends on how the model
// orders its lines.
int LigneDe(TFiche* fiche, const QString& libelle) {
  const auto& lignes = fiche->Frame()->Modele().Lignes();
  for (size_t i = 0; i < lignes.size(); ++i)
    if (lignes[i].Libelle == libelle) return static_cast<int>(i);
  return -1;
}

// Each test runs once per way of launching the server. Both choosers work on the same console,
// through its proxy and multicast, and share the fixture's wait object.
class GUIChoixADistanceTest : public ServiceEssai, public testing::WithParamInterface<TypeLancementServeurEssai> {
 protected:
  // The files are laid down before the server starts, and the choosers are made from the started
  // console. If the start fails, gtest skips the test body but still runs TearDown, which then
  // finds both choosers null.
  void SetUp() override {
    DeclarerMetaInfosServeurEssai();
    console =
        std::make_unique<TConsoleSystemeFichiersEssai>(attente.get(), GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    console->Fichier(u"C/Sauv/base.sauv"_qs, "sauvegarde");
    console->Fichier(u"C/Sauv/notes.txt"_qs, "notes");
    console->Dossier(u"C/Sauv/Anciennes"_qs);
    QString erreur;
    ASSERT_TRUE(console->Demarrer(erreur)) << erreur.toStdString();
    fichier = Creer<TGUIChoixFichierADistance>(console->Proxy().get(), console->Multicast().get(), attente.get());
    repertoire = Creer<TGUIChoixRepertoireADistance>(console->Proxy().get(), console->Multicast().get(), attente.get());
  }
  // The choosers were given raw pointers from the console, so they are released before it is
  // destroyed.
  void TearDown() override {
    fichier = nullptr;
    repertoire = nullptr;
    console.reset();
  }

  // One filter, on .sauv: of the two files laid down, base.sauv matches it and notes.txt does not.
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Sauvegardes"_qs, u".sauv"_qs)}, false);
  std::unique_ptr<TConsoleSystemeFichiersEssai> console;
  IPtr<TGUIChoixFichierADistance> fichier;
  IPtr<TGUIChoixRepertoireADistance> repertoire;
};

TEST_P(GUIChoixADistanceTest, OuvrirUnFichierExistant) {
  QString titre;
  QString bouton;
  // Starts at the value that the test rejects, so that an action that never ran cannot pass for a
  // dialog kept open.
  bool fermeApresAbsent = true;
  TPiloteDialogue pilote(QuandPret([&](TFiche* f) {
    titre = f->windowTitle();
    bouton = f->BtnValider()->text();
    // A missing file keeps the dialog open (its message shown).
    f->Rappel(u"C:\\Sauv\\absente.sauv"_qs, true);
    fermeApresAbsent = !f->isVisible();
    // The double click on an existing file accepts the dialog by itself, without the validation
    // button, and lets ChoisirFichier return.
    f->Frame()->Modele().DoubleCliquerLigne(LigneDe(f, u"base.sauv"_qs));
  }));
  // Read and written by the chooser: it goes in as a bare name and comes back as the full path,
  // C:\Sauv\base.sauv.
  QString nom = u"base.sauv"_qs;
  // The title is left empty and the button's text given, so the checks below see the default title
  // beside the caller's own button text.
  EXPECT_TRUE(fichier->ChoisirFichier(nom, true, QString(), u"Ouvrir"_qs, u"C:\\Sauv"_qs, u"sauv"_qs, filtres, false));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(nom, u"C:\\Sauv\\base.sauv"_qs);
  EXPECT_EQ(titre, u"Veuillez sélectionner un fichier"_qs);
  EXPECT_EQ(bouton, u"Ouvrir"_qs);
  EXPECT_FALSE(fermeApresAbsent);
}

// A cancel returns false, yet the name given is still changed: base.sauv joined to the folder
// C:\Sauv comes back as C:\Sauv\base.sauv, while the dialog's edit showed the bare name. Callers
// must therefore go by the result and not by an unchanged name.
TEST_P(GUIChoixADistanceTest, AnnulerGardeLeCheminJoint) {
  QString initial;
  TPiloteDialogue pilote(QuandPret([&](TFiche* f) {
    initial = f->Frame()->EditNomFichier()->text();
    f->BtnAnnuler()->click();
  }));
  QString nom = u"base.sauv"_qs;
  EXPECT_FALSE(
      fichier->ChoisirFichier(nom, false, u"Choisir"_qs, QString(), u"C:\\Sauv"_qs, QString(), filtres, false));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(nom, u"C:\\Sauv\\base.sauv"_qs);
  EXPECT_EQ(initial, u"base.sauv"_qs);
}

// Escape cancels the folder chooser (the backup page's "...") wherever the
// focus stands, typed as a user types it: pressed, then released.
TEST_P(GUIChoixADistanceTest, EchapAnnuleOuQueSoitLeFocus) {
  // Functions rather than widgets, because each round opens a new dialog and its widgets exist
  // only then.
  const std::vector<std::pair<const char*, std::function<QWidget*(TFiche*)>>> focus = {
      {"arbre", [](TFiche* f) { return static_cast<QWidget*>(f->Frame()->Arbre()); }},
      {"liste", [](TFiche* f) { return static_cast<QWidget*>(f->Frame()->Liste()); }},
      {"nom", [](TFiche* f) { return static_cast<QWidget*>(f->Frame()->EditNomFichier()); }},
      {"valider", [](TFiche* f) { return static_cast<QWidget*>(f->BtnValider()); }},
  };
  for (const auto& [nom, cible] : focus) {
    SCOPED_TRACE(nom);
    // The target is copied by an init-capture, since a lambda could not capture a structured
    // binding directly before C++20.
    TPiloteDialogue pilote(QuandPret([&, cible = cible](TFiche* f) {
      QWidget* w = cible(f);
      w->setFocus();
      // A widget hidden in folder mode cannot receive a user's key, so the dialog itself gets it
      // in that case.
      QWidget* recepteur = w->isVisible() ? w : f;
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent echap(type, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(recepteur, &echap);
      }
    }));
    QString dossier = u"C:\\Sauv"_qs;
    EXPECT_FALSE(repertoire->ChoisirRepertoire(dossier, false, u"Rechercher un dossier"_qs, QString()));
    EXPECT_TRUE(pilote.Execute());
  }
}

// The typed name has no extension and the chooser adds the default one: nouvelle becomes
// C:\Sauv\nouvelle.sauv. The extension is passed with its dot here and without it in the opening
// test.
TEST_P(GUIChoixADistanceTest, EnregistrerSousUnNouveauNomRecoitLExtension) {
  uint8_t options = 0;
  TPiloteDialogue pilote(QuandPret([&](TFiche* f) {
    // Read while the dialog lives, then compared for equality below: a further flag would fail the
    // test as much as a missing one.
    options = f->Options();
    f->Frame()->Modele().ValiderNomFichier(u"nouvelle"_qs);
    f->BtnValider()->click();
  }));
  QString nom;
  EXPECT_TRUE(fichier->ChoisirFichierPourSauvegarde(nom, false, u"Enregistrer sous"_qs, QString(), u"C:\\Sauv"_qs,
                                                    u".sauv"_qs, filtres));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(nom, u"C:\\Sauv\\nouvelle.sauv"_qs);
  EXPECT_EQ(options, kOptionModeFichier | kOptionModeEnregistrement);
  // Then written and read back through the same chooser.
  EXPECT_TRUE(fichier->EcrireFichier(nom, "contenu neuf"));
  QByteArray lu;
  EXPECT_TRUE(fichier->LireFichier(nom, lu));
  EXPECT_EQ(lu, "contenu neuf");
  EXPECT_TRUE(console->DehorsIntact());
}

TEST_P(GUIChoixADistanceTest, ChoisirUnRepertoire) {
  QString titre;
  TPiloteDialogue pilote(QuandPret([&](TFiche* f) {
    titre = f->windowTitle();
    // Checked inside the action because the frame and its model belong to the dialog, which the
    // test body cannot reach once the call has returned.
    EXPECT_FALSE(f->Frame()->Modele().ModeFichier());
    f->BtnValider()->click();
  }));
  QString dossier = u"C:\\Sauv"_qs;
  EXPECT_TRUE(repertoire->ChoisirRepertoire(dossier, false, QString(), QString()));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Veuillez sélectionner un répertoire"_qs);
  EXPECT_EQ(dossier, u"C:\\Sauv"_qs);
  EXPECT_TRUE(repertoire->RepertoireAccessible(dossier, true));
}

// The explorer returns no result, so whatever is checked has to be read from the dialog while it
// is open. The cancel button serves as the close button, under another text.
TEST_P(GUIChoixADistanceTest, ExplorateurListeLesFichiersAvecFermerSeul) {
  QString titre;
  QString fermer;
  bool valideVisible = true;
  int lignes = 0;
  TPiloteDialogue pilote(QuandPret([&](TFiche* f) {
    titre = f->windowTitle();
    fermer = f->BtnAnnuler()->text();
    valideVisible = f->BtnValider()->isVisible();
    lignes = f->Frame()->Liste()->topLevelItemCount();
    // This click ends the dialog; without it OuvrirExplorateur would go on waiting.
    f->BtnAnnuler()->click();
  }));
  repertoire->OuvrirExplorateur(u"C:\\Sauv"_qs);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Explorateur de fichiers"_qs);
  EXPECT_EQ(fermer, u"Fermer"_qs);
  EXPECT_FALSE(valideVisible);
  // The folder and both files, whatever their extension.
  EXPECT_EQ(lignes, 3);
}

INSTANTIATE_TEST_SUITE_P(Lancements, GUIChoixADistanceTest, testing::ValuesIn(kLancementsServeurEssai),
                         [](const testing::TestParamInfo<TypeLancementServeurEssai>& info) {
                           // Names each instance after its launch, so that a failure report tells
                           // which one broke.
                           return NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane::test
