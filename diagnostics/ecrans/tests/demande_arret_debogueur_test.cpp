/*
 * Checks the assertion dialog by playing its boxes from scripted steps. DemanderArretDebogueur is
 * called directly with fixed texts, then real failed assertions are raised on the main thread and
 * on a worker. A TSuiteBoites must exist before the call that opens the boxes, since that call
 * returns only once they are answered. What each box showed is copied into BoiteVue records and
 * compared afterwards. The debugger is played by two functions that read g_trace, so a test sets
 * that flag before it asks.
 */
#include "diagnostics/ecrans/demande_arret_debogueur.h"

#include "application/parametres/options_orvane.h"
#include "application/services/gestionnaire_assertion.h"
#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "foundation/systeme/thread.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/gestionnaire_assertion_essai.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace orvane {
namespace {

// Filled while the box is open, because the box may no longer exist when the test compares. The
// captions are stored sorted, so the position of a button on the screen is not checked.
struct BoiteVue {
  QString titre;
  QString texte;
  QMessageBox::Icon icone;
  QStringList boutons;
};

// A step picks the button to press in a box (nullptr: the box is closed).
using Etape = std::function<QAbstractButton*(QMessageBox*)>;

// Compares the whole caption, mnemonic included: "Oui" would not find "&Oui". A caption that is
// not there records a failure and returns nullptr, so the box gets Escape and the run goes on
// instead of staying blocked in a modal box.
Etape Bouton(const QString& texte) {
  return [texte](QMessageBox* boite) -> QAbstractButton* {
    for (QAbstractButton* b : boite->buttons()) {
      if (b->text() == texte) return b;
    }
    ADD_FAILURE() << "pas de bouton " << qPrintable(texte);
    return nullptr;
  };
}
// Finds the button by its identifier, so the step does not depend on the caption.
// QMessageBox::button gives null for a button the box lacks, and the step then plays as Escape.
Etape Standard(QMessageBox::StandardButton bouton) {
  return [bouton](QMessageBox* boite) { return boite->button(bouton); };
}
// Escape.
Etape Fermer() {
  return [](QMessageBox*) -> QAbstractButton* { return nullptr; };
}

// Answers the next boxes in order through the dialog driver, one driver
// per box, each made once the previous box is answered; records what each
// box showed.
class TSuiteBoites {
 public:
  // The first driver is made here, ready before the tested call starts. An empty list of steps
  // makes none.
  explicit TSuiteBoites(std::vector<Etape> etapes) : etapes_(std::move(etapes)) { Suivante(); }
  // A box that never came leaves its driver unexecuted and fails here. With three steps and a
  // single box shown, the second driver fails and the third was never made. Tests end the suite's
  // scope early when they want this verdict before their own checks.
  ~TSuiteBoites() {
    for (const auto& p : pilotes_) EXPECT_TRUE(p->Execute());
  }
  const std::vector<BoiteVue>& Vues() const { return vues_; }

 private:
  void Suivante() {
    // The number of drivers already made is the index of the next step, so equal sizes mean that
    // each step has its driver.
    if (pilotes_.size() == etapes_.size()) return;
    const size_t i = pilotes_.size();
    // The index is captured by value because pilotes_ grows later. This callback itself pushes the
    // next driver, and holding drivers by unique_ptr keeps the running one at its address when the
    // vector reallocates.
    pilotes_.push_back(std::make_unique<test::TPiloteDialogue>([this, i](QDialog* d) {
      auto* boite = qobject_cast<QMessageBox*>(d);
      if (!boite) {
        ADD_FAILURE() << "pas une boîte de message";
        // Rejecting lets the blocked caller return. No further driver is made, so the remaining
        // steps are not played.
        d->reject();
        return;
      }
      QStringList boutons;
      for (QAbstractButton* b : boite->buttons()) boutons << b->text();
      boutons.sort();  // the box places them by role
      vues_.push_back({boite->windowTitle(), boite->text(), boite->icon(), boutons});
      // The step runs with the box still open and before the next driver exists, so it may do work
      // of its own, such as raising the nested assertion in AssertionDuThreadPrincipal.
      QAbstractButton* bouton = etapes_[i](boite);
      // Must come before the press: the press may open the next box before click() returns, and a
      // driver has to be waiting for it.
      Suivante();
      if (bouton) {
        bouton->click();
      } else {
        // sendEvent delivers synchronously, so an event on the stack is enough.
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(boite, &echap);
      }
    }));
  }

  std::vector<Etape> etapes_;
  std::vector<std::unique_ptr<test::TPiloteDialogue>> pilotes_;
  std::vector<BoiteVue> vues_;
};

std::atomic<bool> g_trace{false};
// Both played functions read the same flag, so in these tests a debugger is present exactly when a
// stop succeeds.
bool DebogueurEssai() { return g_trace.load(); }
bool ArreterEssai() { return g_trace.load(); }

// A played debugger (absent unless a test says so), the dialog installed as
// the program entry does, the handler installed as the graphical
// application does; all put back afterwards.
class DemandeArretDebogueurEssai : public testing::Test {
 protected:
  DemandeArretDebogueurEssai() {
    // The flag is global and outlives a test, so each test starts again without a debugger. The
    // handler member is already built at this point, members being initialised before the
    // constructor's body.
    g_trace = false;
    InstallerDiagnostics();
  }

 private:
  test::TGestionnaireAssertionEssai assertions_{{&DebogueurEssai, &ArreterEssai}};
};

const QString kTitre = u"Assertion non valide : x < y"_qs;
// Written with \r\n while the boxes are expected to show \n, so the conversion of line ends is
// covered too.
const QString kTexte = u"Unite (ligne 12)\r\n\r\nx < y"_qs;
const QString kConfirmation = u"Désactiver ?\r\n\r\n/src/Unite\r\nLigne : 12"_qs;

TEST_F(DemandeArretDebogueurEssai, ReponsesDuDialogue) {
  const QString arreter = u"Arrêter (INT3)"_qs, continuer = u"Continuer"_qs, ignorer = u"Tjs ignorer"_qs;
  struct Cas {
    const char* nom;
    bool trace;
    std::vector<Etape> etapes;
    int reponse;
    QStringList titres;
  };
  // Each row gives the steps, the final answer and the titles in the order shown. In the refused
  // case, "Tjs ignorer" opens the confirmation, No leads back to the dialog, and "Continuer"
  // answers it: three boxes, the first and third with the same title.
  const Cas cas[] = {
      {"continuer", false, {Bouton(continuer)}, kReponseContinuer, {kTitre}},
      {"toujours ignorer, confirmé",
       false,
       {Bouton(ignorer), Standard(QMessageBox::Yes)},
       kReponseToujoursIgnorer,
       {kTitre, u"Confirmation"_qs}},
      {"toujours ignorer, refusé, puis continuer",
       false,
       {Bouton(ignorer), Standard(QMessageBox::No), Bouton(continuer)},
       kReponseContinuer,
       {kTitre, u"Confirmation"_qs, kTitre}},
      {"arrêter sans débogueur, puis continuer",
       false,
       {Bouton(arreter), Standard(QMessageBox::Ok), Bouton(continuer)},
       kReponseContinuer,
       {kTitre, u"Opération impossible"_qs, kTitre}},
      {"arrêter sous débogueur", true, {Bouton(arreter)}, kReponseArreter, {kTitre}},
      {"toujours ignorer, confirmation fermée, puis dialogue fermé",
       false,
       {Bouton(ignorer), Fermer(), Fermer()},
       kReponseContinuer,
       {kTitre, u"Confirmation"_qs, kTitre}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    g_trace = c.trace;
    std::vector<BoiteVue> vues;
    {
      TSuiteBoites suite(c.etapes);
      EXPECT_EQ(DemanderArretDebogueur(kTitre, kTexte, kConfirmation), c.reponse);
      // Copied out before the suite is destroyed at the end of this scope.
      vues = suite.Vues();
    }
    QStringList titres;
    for (const BoiteVue& v : vues) titres << v.titre;
    EXPECT_EQ(titres, c.titres);
    // Guards vues[0] below. Being an ASSERT, it leaves the whole test, so the remaining cases are
    // not run.
    ASSERT_FALSE(vues.empty());
    EXPECT_EQ(vues[0].texte, u"Unite (ligne 12)\n\nx < y"_qs);
    EXPECT_EQ(vues[0].icone, QMessageBox::Critical);
    EXPECT_EQ(vues[0].boutons, (QStringList{arreter, continuer, ignorer}));  // sorted
    // Cases answered in the first box have nothing more to compare.
    if (vues.size() < 2) continue;
    if (vues[1].titre == u"Confirmation"_qs) {
      EXPECT_EQ(vues[1].texte,
                u"Désactiver ?\n\n/src/Unite\nLigne : 12\n\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)"_qs);
      EXPECT_EQ(vues[1].icone, QMessageBox::Question);
      // The house's French captions, whatever translation Qt has loaded.
      EXPECT_EQ(vues[1].boutons, (QStringList{u"&Non"_qs, u"&Oui"_qs}));
    } else {
      EXPECT_EQ(vues[1].texte,
                u"Aucun débugger n'a été détecté.\nVeuiller attacher un debugger au processus actuel.\n\n"_qs +
                    QCoreApplication::applicationFilePath() + u" ("_qs +
                    QString::number(QCoreApplication::applicationPid()) + u")"_qs);
      EXPECT_EQ(vues[1].icone, QMessageBox::Critical);
    }
  }
}

// Holds the line number of EchouerSansMessage, which the expected titles quote. It must stay
// directly above that function; a line put between them would make the number wrong.
const int kLigneSansMessage = __LINE__ + 1;
void EchouerSansMessage() { OV_ASSERTION(false, QString()); }
// A second assertion site, separate from the one above, so that disabling one can be told apart
// from disabling both.
void EchouerAvecMessage() { OV_ASSERTION(false, u"x < y"_qs); }

// A failed assertion on the main thread shows the dialog; one that fails
// while it is open shows none; "Tjs ignorer" silences that site only.
TEST_F(DemandeArretDebogueurEssai, AssertionDuThreadPrincipal) {
  OptionsLibrairies().assertions.OptionAssertThreadPrincipal = TypeOptionAssert::cAssertDialogue;
  const int ligne = kLigneSansMessage;
  std::vector<BoiteVue> vues;
  int profondeur = 0;
  {
    TSuiteBoites suite({[&](QMessageBox* boite) {
                          EchouerAvecMessage();  // nested: no second box, returns at once
                          // Read after the nested assertion has returned and while the first box
                          // is still open, hence the 1 expected below.
                          profondeur = ProfondeurDialoguesAssertion();
                          return Bouton(u"Tjs ignorer"_qs)(boite);
                        },
                        Standard(QMessageBox::Yes)});
    EchouerSansMessage();
    vues = suite.Vues();
  }
  ASSERT_EQ(vues.size(), 2u);
  EXPECT_EQ(profondeur, 1);
  // Without a message, the title falls back on the file name and line, and the text adds "(Aucun
  // message)".
  EXPECT_EQ(vues[0].titre,
            u"Assertion non valide : demande_arret_debogueur_test.cpp (ligne "_qs + QString::number(ligne) + u")"_qs);
  EXPECT_EQ(vues[0].texte,
            u"demande_arret_debogueur_test.cpp (ligne "_qs + QString::number(ligne) + u")\n\n(Aucun message)"_qs);
  EXPECT_TRUE(vues[1].texte.contains(u"demande_arret_debogueur_test.cpp\nLigne : "_qs + QString::number(ligne)));

  // The disabled site asks nothing any more (the driver would answer a box).
  {
    // Rejecting keeps the test from blocking if a box does appear; Execute then returns true and
    // the check fails.
    test::TPiloteDialogue rien([](QDialog* d) { d->reject(); });
    EchouerSansMessage();
    EXPECT_FALSE(rien.Execute());
  }
  // Another site still does.
  TSuiteBoites autre({Bouton(u"Continuer"_qs)});
  // This site has already failed once, nested in the first dialog, and that must not have silenced
  // it.
  EchouerAvecMessage();
  ASSERT_EQ(autre.Vues().size(), 1u);
  EXPECT_EQ(autre.Vues()[0].titre, u"Assertion non valide : x < y"_qs);
}

// An assertion on a worker thread has its dialog shown by the main thread
// and waits there alone for the answer.
TEST_F(DemandeArretDebogueurEssai, AssertionDUnAutreThreadRepondueSurLeThreadPrincipal) {
  OptionsLibrairies().assertions.OptionAssertAutreThread = TypeOptionAssert::cAssertDialogue;
  // Written by the worker and read by the main thread, both in the pumping loop and inside the
  // step.
  std::atomic<bool> fini{false};
  // This and the next flag start at the failing value, so a step that never runs cannot pass the
  // checks.
  bool finiPendantLeDialogue = true;
  bool surLeThreadPrincipal = false;
  std::vector<BoiteVue> vues;
  {
    TSuiteBoites suite({[&](QMessageBox* boite) {
      finiPendantLeDialogue = fini.load();
      surLeThreadPrincipal = TThread::EstThreadPrincipal();
      return Bouton(u"Continuer"_qs)(boite);
    }});
    std::thread thread([&] {
      EchouerAvecMessage();
      fini = true;
    });
    QElapsedTimer duree;
    // The main thread has to process events here, since it is the one that shows the worker's
    // dialog; joining straight away would leave each thread waiting for the other. The loop stops
    // after ten seconds at the latest.
    duree.start();
    while (!fini && duree.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    thread.join();
    vues = suite.Vues();
  }
  EXPECT_TRUE(fini.load());
  EXPECT_FALSE(finiPendantLeDialogue);
  EXPECT_TRUE(surLeThreadPrincipal);
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_EQ(vues[0].titre, u"Assertion non valide : x < y"_qs);
}

}  // namespace
}  // namespace orvane
