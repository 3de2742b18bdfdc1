// The explorer frame against the test server: what it shows of its model
// (the roots, the columns, the boxes) and the gestures it hands over.
#include "pages/ecrans/frame_explorateur_a_distance.h"

#include "testing/serveur_essai/console_systeme_fichiers_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

// Each test gets its own server run in process, holding one folder, Sauv, with a file and a
// subfolder in it, and a frame whose model is wired to that server.
class FrameExplorateurADistanceTest : public ServiceEssai {
 protected:
  void SetUp() override {
    DeclarerMetaInfosServeurEssai();
    console = std::make_unique<TConsoleSystemeFichiersEssai>(attente.get(), TypeLancementServeurEssai::EnProcessus);
    console->Fichier(u"C/Sauv/base.sauv"_qs, "s");
    console->Dossier(u"C/Sauv/Anciennes"_qs);
    QString erreur;
    // A fatal failure here leaves SetUp before the frame exists; the test body is then skipped but
    // TearDown still runs, where resetting an empty pointer does nothing.
    ASSERT_TRUE(console->Demarrer(erreur)) << erreur.toStdString();
    frame = std::make_unique<TFrameExplorateurADistance>();
    frame->Modele().DefinirService(console->Proxy().get(), console->Multicast().get(), QString(), attente.get());
    // An empty mount list keeps this source independent of the machine that runs the test.
    frame->Modele().DefinirSourceMontages([] { return std::vector<plateforme::TypeMontageReseau>{}; });
  }
  void TearDown() override {
    // The frame goes first, while the console whose proxy and multicast its model was given still
    // exists.
    frame.reset();
    console.reset();
  }

  std::unique_ptr<TConsoleSystemeFichiersEssai> console;
  std::unique_ptr<TFrameExplorateurADistance> frame;
};

TEST_F(FrameExplorateurADistanceTest, ShowsTheModelInFileModeAndFolderMode) {
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Sauvegardes"_qs, u".sauv"_qs)}, true);
  // Both initialisations below append to this one list, so the last entry belongs to the latest of
  // them.
  QStringList rappels;
  // Given the path of a file, the frame is expected to split it: the tree stops on the folder Sauv
  // and base.sauv goes into the name box.
  frame->Initialiser(u"C:\\Sauv\\base.sauv"_qs, kOptionModeFichier, filtres,
                     [&](const QString& c, bool) { rappels << c; });
  QTreeWidget* arbre = frame->Arbre();
  ASSERT_EQ(arbre->topLevelItemCount(), 2);
  EXPECT_EQ(arbre->topLevelItem(0)->text(0), u"Disques locaux du poste hébergeant le serveur (SRV-ESSAI)"_qs);
  EXPECT_EQ(arbre->topLevelItem(1)->text(0), u"Autres partages"_qs);
  ASSERT_TRUE(arbre->currentItem());
  EXPECT_EQ(arbre->currentItem()->text(0), u"Sauv"_qs);
  QTreeWidget* liste = frame->Liste();
  EXPECT_EQ(liste->headerItem()->text(1), u"Date de modification"_qs);
  EXPECT_EQ(liste->columnWidth(0), 300);
  ASSERT_EQ(liste->topLevelItemCount(), 2);
  EXPECT_EQ(liste->topLevelItem(0)->text(0), u"Anciennes"_qs);
  EXPECT_EQ(liste->topLevelItem(0)->text(2), u"Dossier de fichiers"_qs);
  EXPECT_EQ(frame->Filtres()->currentText(), u"Sauvegardes (*.sauv)"_qs);
  EXPECT_EQ(frame->EditNomFichier()->text(), u"base.sauv"_qs);
  EXPECT_TRUE(frame->EditNomFichier()->isReadOnly());
  // The frame is never shown in this test, so isVisible() would be false whatever the mode;
  // isHidden() reads the panel's own state.
  EXPECT_FALSE(frame->PanelBas()->isHidden());

  // A click on the sort column flips the order: files first.
  frame->Liste()->header()->sectionClicked(0);
  EXPECT_EQ(liste->topLevelItem(0)->text(0), u"base.sauv"_qs);

  // The same frame is set up again with a folder and no options, which must undo the file mode and
  // report the folder itself.
  frame->Initialiser(u"C:\\Sauv"_qs, 0, TypeDefinitionsFiltre{}, [&](const QString& c, bool) { rappels << c; });
  EXPECT_TRUE(frame->PanelBas()->isHidden());
  EXPECT_EQ(rappels.back(), u"C:\\Sauv"_qs);
}

TEST_F(FrameExplorateurADistanceTest, TreeRowsAreTallerByAFifth) {
  frame->Initialiser(u"C:\\Sauv"_qs, kOptionModeFichier, TypeDefinitionsFiltre{}, [](const QString&, bool) {});
  frame->show();
  QTreeWidgetItem* racine = frame->Arbre()->topLevelItem(0);
  ASSERT_TRUE(racine);
  // The same row in a tree of the same font with the default delegate.
  QTreeWidget reference;
  // Font, text and icon are copied so that the delegate is what remains to make the heights
  // differ.
  reference.setFont(frame->Arbre()->font());
  reference.setHeaderHidden(true);
  auto* item = new QTreeWidgetItem(&reference, QStringList{racine->text(0)});
  item->setIcon(0, racine->icon(0));
  reference.show();
  const int defaut = reference.visualItemRect(item).height();
  // The division below truncates: a height of 4 would give 48 / 10 = 4, no taller at all, while 17
  // gives 204 / 10 = 20.
  ASSERT_GT(defaut, 5);
  EXPECT_EQ(frame->Arbre()->visualItemRect(racine).height(), defaut * 12 / 10);
}

// Placed on a form, by its constructor or later, the tree takes a third of
// the form's client width and keeps it when the frame fills the form.
TEST_F(FrameExplorateurADistanceTest, TreeTakesAThirdOfTheFormsWidth) {
  for (const bool parDeplacement : {false, true}) {
    QWidget fiche;
    fiche.resize(1200, 600);
    auto* disposition = new QVBoxLayout(&fiche);
    // Without margins the frame gets the full 1200 pixels, a third of which is the 400 expected
    // below.
    disposition->setContentsMargins(0, 0, 0, 0);
    TFrameExplorateurADistance* place = nullptr;
    if (parDeplacement) {
      place = new TFrameExplorateurADistance();
      place->setParent(&fiche);
    } else {
      // The form owns the frame in both cases and deletes it at the end of each pass.
      place = new TFrameExplorateurADistance(&fiche);
    }
    disposition->addWidget(place);
    fiche.show();
    EXPECT_NEAR(place->Arbre()->width(), 400, 2) << parDeplacement;
  }
}

}  // namespace
}  // namespace orvane::test
