/*
 * Checks the behaviour shared by main windows: ending on a stop message, moving without a frame,
 * periodic work, and shortcuts that give way to typing. The stop messages are broadcast by a
 * helper process, and the window reacts only to the one named after its own program's path. Small
 * derived windows count endings and periodic runs instead of acting on them, while one test keeps
 * the real ending and runs a full application loop under a modal dialog. Keyboard tests build a
 * fresh window around a single widget and count how often its shortcuts fire.
 */
#include "ui/forms/fiches/fenetre_principale_commune.h"

#include "application/application_orvane_vcl.h"
#include "platform/systeme/lancement_processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/controls/gestion_saisies.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Counts its endings and its periodic runs.
class TFenetreEssai : public TOvFenetrePrincipaleCommune {
 public:
  // There is no application object, which is enough because the ending is overridden below and
  // never reaches one.
  TFenetreEssai() : TOvFenetrePrincipaleCommune(nullptr, 0) {}
  int32_t Terminaisons = 0;
  int32_t Traitements = 0;
  // Every key is a shortcut first.
  bool ToutRaccourci = false;

 protected:
  bool TraiterRaccourciAvant(const QKeyEvent&) override { return ToutRaccourci; }
  // Only counts, so a stop request does not end the test process.
  void TerminerApplication() override { ++Terminaisons; }
  bool TraitementPeriodique() override {
    ++Traitements;
    return true;
  }
  QSize TailleMinimale() const override { return {300, 200}; }
};

// Broadcasts the message of that name from another process, and waits for it to end.
void Diffuser(const QString& nom) {
  plateforme::TypeLancement l;
  l.programme = test::ProgrammeAuxiliaire().toStdString();
  // The first argument is the program itself, following the argv convention; the helper's own
  // options start after it.
  l.arguments = {l.programme, "-diffuser", nom.toStdString()};
  int h = -1;
  // An ASSERT here leaves only this function: the caller goes on, and its own checks then fail as
  // well.
  ASSERT_TRUE(plateforme::LancerProgramme(l, &h));
  // Waits up to ten seconds for the helper to end, so the message has been sent by the time this
  // returns.
  ASSERT_EQ(plateforme::AttendreProcessus(h, 10'000), 1);
}

TEST(FenetrePrincipaleCommune, SeTermineSurLArretDeSonCheminPasDUnAutre) {
  // Declared before the window, so the temporary roots are still there while the window is
  // destroyed.
  test::TRacinesTemporaires racines;
  TFenetreEssai fenetre;
  ASSERT_NE(fenetre.MessageArretDemande(), 0u);
  // Another program's stop request is not let through.
  Diffuser(u"/usr/bin/autre_programme#OIP_ArretDemande"_qs);
  // Reads the messages explicitly, so that the count of 0 means the message was turned away and
  // not that it was never looked at.
  fenetre.RecevoirMessages();
  EXPECT_EQ(fenetre.Terminaisons, 0);
  // The name is the running program's path in lower case followed by the suffix. Nothing calls
  // RecevoirMessages this time: the window must pick the message up by itself while the test
  // waits.
  Diffuser(QCoreApplication::applicationFilePath().toLower() + u"#OIP_ArretDemande"_qs);
  EXPECT_TRUE(test::AttendreQue([&] { return fenetre.Terminaisons == 1; }));
}

// A main loop whose start-up runs the test's script.
class TApplicationBoucle : public TApplicationOrvaneVcl {
 public:
  explicit TApplicationBoucle(TDictionnaireExtensions* d) : TApplicationOrvaneVcl(nullptr, nullptr, false, d) {}
  std::function<void()> SurDemarrer;

 protected:
  void Demarrer() override {
    TApplicationOrvaneVcl::Demarrer();
    // Runs once the base has started. It must be set before Execute, since calling an empty
    // std::function throws.
    SurDemarrer();
  }
};

// A window of that application, with the base's own ending.
class TFenetreApplication : public TOvFenetrePrincipaleCommune {
 public:
  explicit TFenetreApplication(TApplicationOrvaneVcl* application) : TOvFenetrePrincipaleCommune(application, 0) {}

 protected:
  bool TraitementPeriodique() override { return true; }
};

TEST(FenetrePrincipaleCommune, LArretDemandeTermineLApplicationMemeSousUnDialogueModal) {
  test::TRacinesTemporaires racines;
  TDictionnaireExtensions dictionnaire;
  TApplicationBoucle application(&dictionnaire);
  std::unique_ptr<TFenetreApplication> fenetre;
  // Neither Rejected (0) nor Accepted (1), so a dialog that never returned would be noticed at the
  // end.
  int32_t resultat = -1;
  bool arretRecu = false;
  application.SurDemarrer = [&] {
    fenetre = std::make_unique<TFenetreApplication>(&application);
    fenetre->show();
    // Puts the dialog off until the main loop turns, so that its own loop is nested in the main
    // one, which is the case under test.
    QTimer::singleShot(0, fenetre.get(), [&] {
      // Another process of the same program asks for the stop while the dialog runs.
      test::TPiloteDialogue pilote([&](QDialog*) {
        Diffuser(QCoreApplication::applicationFilePath().toLower() + u"#OIP_ArretDemande"_qs);
        arretRecu = true;
      });
      QDialog dialogue(fenetre.get());
      resultat = dialogue.exec();
    });
  };
  // A fault must not hang the tests.
  QTimer garde;
  garde.setSingleShot(true);
  QObject::connect(&garde, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the stop request did not end the loop";
    application.Terminer();
  });
  garde.start(30'000);
  application.Execute();
  // Still active after Execute means the loop ended through the stop request and not through the
  // 30-second guard.
  EXPECT_TRUE(garde.isActive());
  EXPECT_TRUE(arretRecu);
  // The dialog's loop ended first, then the main loop.
  EXPECT_EQ(resultat, QDialog::Rejected);
  // Destroys the window while the application it was given still exists.
  fenetre.reset();
}

TEST(FenetrePrincipaleCommune, DeplacementALaSourisSansCadre) {
  test::TRacinesTemporaires racines;
  TFenetreEssai fenetre;
  // Mouse events are sent to this child and not to the window, as happens when the user drags by a
  // strip inside it.
  auto* bande = new QWidget(&fenetre);
  bande->setGeometry(0, 0, 200, 24);
  fenetre.setGeometry(100, 100, 400, 300);
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  // The local position stays at (5, 5) throughout, so only the global one can drive the move.
  auto bouger = [&](QPointF globale, Qt::MouseButtons boutons) {
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), globale, Qt::NoButton, boutons, Qt::NoModifier);
    QApplication::sendEvent(bande, &e);
  };
  // A window with its frame moves by the system's frame only.
  fenetre.DeplacerFenetreAvecSouris(Qt::LeftButton, QPointF(110, 110));
  EXPECT_FALSE(fenetre.DeplacementManuelEnCours());
  // Changing a window flag hides the window in Qt, so it has to be shown and waited for again
  // before its position is read.
  fenetre.setWindowFlag(Qt::FramelessWindowHint);
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  const QPoint sansCadre = fenetre.pos();
  fenetre.DeplacerFenetreAvecSouris(Qt::RightButton, QPointF(110, 110));
  EXPECT_FALSE(fenetre.DeplacementManuelEnCours());
  // The offscreen platform refuses the system's move: the window follows the mouse.
  fenetre.DeplacerFenetreAvecSouris(Qt::LeftButton, QPointF(110, 110));
  ASSERT_TRUE(fenetre.DeplacementManuelEnCours());
  bouger(QPointF(140, 125), Qt::LeftButton);
  EXPECT_EQ(fenetre.pos(), sansCadre + QPoint(30, 15));
  // Offsets are measured from the starting point (110, 110), not from the previous move: (100,
  // 100) gives -10, -10 whatever came between.
  bouger(QPointF(100, 100), Qt::LeftButton);
  EXPECT_EQ(fenetre.pos(), sansCadre + QPoint(-10, -10));
  QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(100, 100), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(bande, &relache);
  EXPECT_FALSE(fenetre.DeplacementManuelEnCours());
  bouger(QPointF(300, 300), Qt::NoButton);
  EXPECT_EQ(fenetre.pos(), sansCadre + QPoint(-10, -10));
  // A move whose release was lost ends at the next move without the button.
  fenetre.DeplacerFenetreAvecSouris(Qt::LeftButton, QPointF(110, 110));
  bouger(QPointF(300, 300), Qt::NoButton);
  EXPECT_FALSE(fenetre.DeplacementManuelEnCours());
  // The move that reveals the lost release ends the drag without shifting the window, although the
  // mouse is 190 pixels away from the start.
  EXPECT_EQ(fenetre.pos(), sansCadre + QPoint(-10, -10));
}

TEST(FenetrePrincipaleCommune, ServicePeriodiqueEtTailleMinimale) {
  test::TRacinesTemporaires racines;
  TFenetreEssai fenetre;
  int64_t maintenant = 10'000;
  // The clock reads a local variable, so the test moves time forward by hand and does not depend
  // on real delays.
  fenetre.SetHorloge([&] { return maintenant; });
  IServiceOrvane* service = fenetre.Service();
  ASSERT_TRUE(service->Entrer());
  // Entrer works as a lock: a second entry is refused until Sortir gives it back.
  EXPECT_FALSE(service->Entrer());
  service->Sortir();
  EXPECT_TRUE(service->Entrer());
  service->Sortir();
  // Runs 100 ms apart: the work once per 500 ms.
  const std::pair<int64_t, int32_t> pas[] = {{0, 1}, {100, 1}, {399, 1}, {1, 2}, {100, 2}, {400, 3}};
  for (const auto& [avance, traitements] : pas) {
    maintenant += avance;
    // The answer is true even on the calls that skip the work because it is too early.
    EXPECT_TRUE(service->Traiter());
    EXPECT_EQ(fenetre.Traitements, traitements) << "at " << maintenant;
  }
  fenetre.show();
  EXPECT_EQ(fenetre.minimumSize(), QSize(300, 200));
}

// A window with a plain-letter menu shortcut and one focusable widget.
struct TFenetreRaccourci {
  // The layout makes the window the parent of the widget, so the caller hands over a new widget
  // and does not delete it. The actions capture this, so the object must stay where it was built.
  explicit TFenetreRaccourci(QWidget* champ) : Champ(champ) {
    auto* disposition = new QVBoxLayout(&Fenetre);
    disposition->addWidget(champ);
    auto* action = new QAction(&Fenetre);
    action->setShortcut(QKeySequence(Qt::Key_F));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, [this] { ++Declenchements; });
    Fenetre.addAction(action);
    auto* mnemonique = new QAction(&Fenetre);
    mnemonique->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    QObject::connect(mnemonique, &QAction::triggered, [this] { ++DeclenchementsAlt; });
    Fenetre.addAction(mnemonique);
    Fenetre.show();
    Fenetre.activateWindow();
    // An EXPECT, since ASSERT cannot return from a constructor. The window must be active before
    // the focus is set, or the key would have no target.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Fenetre));
    champ->setFocus();
  }
  // Types F into whichever widget has the focus and returns the total since construction, not the
  // count for this key alone.
  int32_t Taper() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F);
    return Declenchements;
  }
  test::TRacinesTemporaires Racines;
  TFenetreEssai Fenetre;
  QWidget* Champ;
  int32_t Declenchements = 0;
  int32_t DeclenchementsAlt = 0;
};

TEST(FenetrePrincipaleCommune, UneLettreTapeeDansUnChampNeDeclenchePasLeRaccourci) {
  using TFabrique = std::function<QWidget*()>;
  // Factories rather than widgets: each one is created in its own turn and then belongs to that
  // turn's window. "foxtrot" gives the letter F something to find in the combo and the list.
  const std::pair<const char*, TFabrique> champs[] = {
      {"edit", [] { return new QLineEdit(); }},
      {"combo",
       [] {
         auto* c = new QComboBox();
         c->addItems({u"alpha"_qs, u"foxtrot"_qs});
         return c;
       }},
      {"list",
       [] {
         auto* l = new QListWidget();
         l->addItems({u"alpha"_qs, u"foxtrot"_qs});
         return l;
       }},
      {"tree", [] { return new QTreeWidget(); }},
      {"viewer", [] { return new QTextBrowser(); }},
  };
  for (const auto& [nom, fabrique] : champs) {
    TFenetreRaccourci f(fabrique());
    EXPECT_EQ(f.Taper(), 0) << nom;
  }
  // A button is no input control: the key is the shortcut.
  TFenetreRaccourci bouton(new QPushButton(u"OK"_qs));
  // The same window and key as above with only the widget changed, which shows that the focused
  // control decides.
  EXPECT_EQ(bouton.Taper(), 1);
}

// In an open menu Home and End reach the first and last item that can be
// chosen (hidden items and separators passed over), and Enter chooses it.
TEST(FenetrePrincipaleCommune, DebutEtFinDansUnMenuOuvert) {
  TFenetreEssai fenetre;
  QMenu menu;
  // Greyed and placed first, so Home has to pass over it as well to reach the next item.
  menu.addAction(u"Grisé"_qs)->setEnabled(false);
  QAction* premier = menu.addAction(u"Ajouter un serveur ..."_qs);
  menu.addSeparator();
  menu.addAction(u"Caché"_qs)->setVisible(false);
  QAction* quitter = menu.addAction(u"Quitter"_qs);
  // A hidden last entry, so End has to step back from the true end of the menu to reach the item
  // before it.
  menu.addSeparator()->setVisible(false);
  int choisi = 0;
  QObject::connect(quitter, &QAction::triggered, [&] { ++choisi; });
  menu.popup(QPoint(10, 10));
  QApplication::processEvents();
  struct Etape {
    Qt::Key touche;
    QAction* actif;
  };
  // The sequence finishes on End, which leaves "Quitter" active for the Enter key that follows.
  for (const Etape& e : {Etape{Qt::Key_End, quitter}, Etape{Qt::Key_Home, premier}, Etape{Qt::Key_End, quitter}}) {
    QTest::keyClick(&menu, e.touche);
    EXPECT_EQ(menu.activeAction(), e.actif) << e.touche;
  }
  QTest::keyClick(&menu, Qt::Key_Return);
  EXPECT_EQ(choisi, 1);
}

TEST(FenetrePrincipaleCommune, RaccourciPrisAvantOuRefuseEnSaisie) {
  {
    TFenetreRaccourci f(new QLineEdit());
    f.Fenetre.ToutRaccourci = true;
    // The window claims the key before the field sees it, so the shortcut fires from a line edit
    // and no letter is typed.
    EXPECT_EQ(f.Taper(), 1);
    EXPECT_TRUE(static_cast<QLineEdit*>(f.Champ)->text().isEmpty());
  }
  {
    // Alt and a letter stays the menu bar's, even from a field.
    TFenetreRaccourci f(new QLineEdit());
    QTest::keyClick(f.Champ, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(f.DeclenchementsAlt, 1);
  }
  // Makes every moment count as input, so even a button holds the shortcut back. The function is
  // shared by the whole process.
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie([] { return true; });
  {
    TFenetreRaccourci f(new QPushButton(u"OK"_qs));
    EXPECT_EQ(f.Taper(), 0);
  }
  // Restores the normal test for whatever runs next. Only EXPECT is used in between, so a failed
  // check does not skip this line.
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(nullptr);
}

}  // namespace
}  // namespace orvane
