#include "application/boucle/gestion_traitement_differe.h"

#include "application/boucle/condition_attente_boucle_principale.h"
#include "foundation/systeme/attente_application.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>
#include <QThread>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::TPiloteDialogue;
using Journal = std::vector<std::string>;

// The queue on the top-level loop, with a watchdog that ends a loop that
// would never end (exit code 99). The dialogs are the only windows: closing
// one must not quit the application.
class TraitementsEtDialogues : public testing::Test {
 protected:
  TraitementsEtDialogues() {
    QApplication::setQuitOnLastWindowClosed(false);
    garde_.setSingleShot(true);
    QObject::connect(&garde_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    garde_.start(10'000);
  }

  ~TraitementsEtDialogues() override { QApplication::setQuitOnLastWindowClosed(true); }

  // A job that writes its name, and whether it runs in a loop nested in the
  // top-level one (a dialog's or a menu's).
  void Noter(const std::string& nom, bool bouclePrincipale) {
    queue_->AjouterMethode(TMethodeDifferee{TCibleGardee(),
                                            [this, nom] {
                                              journal_.push_back(QThread::currentThread()->loopLevel() > 1
                                                                     ? nom + " (dialogue ouvert)"
                                                                     : nom);
                                            }},
                           bouclePrincipale);
  }
  void Quitter() {
    queue_->AjouterMethode(TMethodeDifferee{TCibleGardee(), [] { QCoreApplication::exit(0); }}, true);
  }
  // Runs the action from the top-level loop, then the loop until a job quits it.
  void Executer(std::function<void()> action) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
    EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  }

  // Leaves the dialog open a while, so that a job would have time to run in it.
  static void FermerPlusTard(QDialog* dialogue) {
    QTimer::singleShot(100, dialogue, [dialogue] { dialogue->reject(); });
  }

  QTimer garde_;
  IPtr<TGestionTraitementDiffere> queue_ = Creer<TGestionTraitementDiffere>();
  Journal journal_;
};

TEST_F(TraitementsEtDialogues, LaListeDeLaBouclePrincipaleAttendLaFermetureDuDialogue) {
  struct Cas {
    const char* nom;
    std::function<void()> ouvrir;
  };
  const std::vector<Cas> cas = {
      {"fiche",
       [] {
         TPiloteDialogue pilote(&FermerPlusTard);
         TOvSkinForm(nullptr, 1).ExecuterModal();
         EXPECT_TRUE(pilote.Execute());
       }},
      {"boîte de message",
       [] {
         TPiloteDialogue pilote(&FermerPlusTard);
         QMessageBox boite(QMessageBox::Information, u"Titre"_qs, u"Texte"_qs, QMessageBox::Ok);
         boite.exec();
         EXPECT_TRUE(pilote.Execute());
       }},
      // Qt's own nested loop, not a dialog: the rule holds for any exec.
      {"menu surgissant",
       [] {
         QMenu menu;
         menu.addAction(u"Ouvrir"_qs);
         QTimer::singleShot(100, &menu, [&menu] { menu.close(); });
         menu.exec(QPoint(10, 10));
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    journal_.clear();
    Executer([&] {
      Noter("boucle", true);
      Noter("idle", false);
      c.ouvrir();
      journal_.push_back("dialogue fermé");
      Quitter();
    });
    EXPECT_EQ(journal_, (Journal{"idle (dialogue ouvert)", "dialogue fermé", "boucle"}));
    RearmerApplicationTerminee();
  }
}

TEST_F(TraitementsEtDialogues, UnTraitementQuiOuvreUnDialogueRetientSaListeSeulement) {
  Executer([&] {
    queue_->AjouterMethode(TMethodeDifferee{TCibleGardee(),
                                            [this] {
                                              journal_.push_back("premier");
                                              Noter("second", true);
                                              Noter("idle", false);
                                              TPiloteDialogue pilote(&FermerPlusTard);
                                              TOvSkinForm(nullptr, 1).ExecuterModal();
                                              journal_.push_back("fin du premier");
                                              Quitter();
                                            }},
                           true);
  });
  EXPECT_EQ(journal_, (Journal{"premier", "idle (dialogue ouvert)", "fin du premier", "second"}));
}

}  // namespace
}  // namespace orvane
