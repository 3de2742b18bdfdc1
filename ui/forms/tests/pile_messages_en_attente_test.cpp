/*
 * Tests the one stack of waiting message boxes returned by PileMessagesEnAttente(). Boxes enter it
 * through Afficher and come up one after the other, from the idle pass or once an open question
 * closes. Timers answer them, because a modal box holds the test in its own event loop. The tests
 * share the stack and the application's termination state, so a test must leave the first empty
 * and the second rearmed for the next.
 */
#include "ui/forms/dialogues/pile_messages_en_attente.h"

#include "foundation/systeme/attente_application.h"
#include "ui/forms/dialogues/boites_message.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"
#include "ui/forms/dialogues/messages_avec_delai.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// Each modal box that comes up is recorded by its text, then closed by its
// first button.
class TFermeurBoites {
 public:
  // Polls every 10 ms from inside whichever modal loop is running, since the test's own code is
  // blocked there.
  TFermeurBoites() {
    minuterie_.setInterval(10);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      auto* boite = dynamic_cast<TOvCustomBoiteDeDialogue*>(QApplication::activeModalWidget());
      // A box may still be the active one at the next tick, yet must be recorded and clicked once.
      // As a QPointer, derniere_ turns null when the box is deleted, so a new box at the same
      // address is not taken for it.
      if (!boite || boite == derniere_) return;
      derniere_ = boite;
      vues.append(dynamic_cast<INCheckBoxable*>(boite)->GetTexteMessage());
      boite->Bouton(OvBFermer)->click();
    });
    minuterie_.start();
  }
  QStringList vues;

 private:
  QTimer minuterie_;
  QPointer<QWidget> derniere_;
};

TOvCustomMessage* Information(const QString& texte) {
  return dynamic_cast<TOvCustomMessage*>(
      TGestionMessageSimpleSkin::CreerBoite(texte, QString(), tmsInformation, kBoutonMessageOk, 0, 0, false));
}

TEST(PileMessagesEnAttente, LesBoitesSansAttenteSortentEnOrdreAuRepos) {
  // These boxes delete themselves; a QPointer turns null when they do.
  QPointer<TOvCustomMessage> a = Information(u"A"_qs);
  QPointer<TOvCustomMessage> b = Information(u"B"_qs);
  ASSERT_TRUE(a->EnFile());
  // Afficher(false) does not wait: it queues the box and returns 0, nothing having been answered.
  EXPECT_EQ(a->Afficher(false), 0);
  EXPECT_EQ(b->Afficher(false), 0);
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(PileMessagesEnAttente().AMessagesEnAttente());
  TFermeurBoites fermeur;
  // The idle pass of the main loop brings them up, oldest first.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(fermeur.vues, (QStringList{u"A"_qs, u"B"_qs}));
  EXPECT_FALSE(PileMessagesEnAttente().AMessagesEnAttente());
  // Once closed they free themselves.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST(PileMessagesEnAttente, UneInformationAttendQueLaQuestionOuverteSeFerme) {
  std::unique_ptr<TOvCustomMessage> question(dynamic_cast<TOvCustomMessage*>(TGestionMessageSimpleSkin::CreerBoite(
      u"Q"_qs, QString(), tmsConfirmation, kBoutonMessageOui | kBoutonMessageNon, 0, 0, false)));
  ASSERT_FALSE(question->EnFile());
  std::unique_ptr<TOvCustomMessage> information(dynamic_cast<TOvCustomMessage*>(
      TGestionMessageSimpleSkin::CreerBoite(u"I"_qs, QString(), tmsInformation, kBoutonMessageOk, 0, 0, true)));
  dynamic_cast<IDelai*>(information.get())->SetDelai(50);
  QStringList ordre;
  // Starts at -1, because 0 is the result expected when the delay, not a button, closes the box.
  int32_t resultatInformation = -1;
  // While the question is open: the information is asked for and waits.
  QTimer::singleShot(20, [&] {
    ordre.append(u"information demandée"_qs);
    // Blocks inside this timer's callback, in a nested loop, until the question has closed and the
    // information has come and gone. The 80 ms timer fires from that loop.
    information->Afficher(true);
    resultatInformation = information->ResultatModalBouton();
    ordre.append(u"information close"_qs);
  });
  QTimer::singleShot(80, [&] {
    EXPECT_FALSE(information->isVisible());
    ordre.append(u"question close"_qs);
    question->Bouton(OvBNo)->click();
  });
  question->Afficher(true);
  EXPECT_EQ(question->ResultatModalBouton(), kResultatNon);
  // No click ends the information, only its delay, and it closes after the question: the delay
  // does not end it while it waits.
  EXPECT_EQ(ordre, (QStringList{u"information demandée"_qs, u"question close"_qs, u"information close"_qs}));
  // Closed by its delay.
  EXPECT_EQ(resultatInformation, 0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TOvCustomMessage* Question(const QString& texte) {
  return dynamic_cast<TOvCustomMessage*>(TGestionMessageSimpleSkin::CreerBoite(
      texte, QString(), tmsConfirmation, kBoutonMessageOui | kBoutonMessageNon, 0, 0, false));
}

TEST(PileMessagesEnAttente, UneQuestionVientAussitotEtLesBoitesEnAttenteSuiventAvantSonRetour) {
  QPointer<TOvCustomMessage> a = Information(u"A"_qs);
  QPointer<TOvCustomMessage> b = Information(u"B"_qs);
  a->Afficher(false);
  b->Afficher(false);
  std::unique_ptr<TOvCustomMessage> question(Question(u"Q"_qs));
  QStringList vues;
  QPointer<QWidget> derniere;
  QTimer minuterie;
  minuterie.setInterval(10);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    auto* boite = dynamic_cast<TOvCustomBoiteDeDialogue*>(QApplication::activeModalWidget());
    if (!boite || boite == derniere) return;
    derniere = boite;
    vues.append(dynamic_cast<INCheckBoxable*>(boite)->GetTexteMessage());
    // Bouton gives null for a button the box lacks: the question is answered with No, the
    // information boxes with their close button.
    boite->Bouton(boite->Bouton(OvBNo) ? OvBNo : OvBFermer)->click();
  });
  minuterie.start();
  question->Afficher(true);
  // The question first, then what waited, all before its Afficher returned.
  EXPECT_EQ(vues, (QStringList{u"Q"_qs, u"A"_qs, u"B"_qs}));
  // The boxes shown before Afficher returns must not replace the question's own result.
  EXPECT_EQ(question->ResultatModalBouton(), kResultatNon);
  EXPECT_FALSE(PileMessagesEnAttente().AMessagesEnAttente());
}

TEST(PileMessagesEnAttente, UnDialogueMontreAutrementNeRetientPasLaFile) {
  // A plain QDialog, not one of the message boxes: being modal is not enough to make the stack
  // wait.
  QDialog autre;
  QStringList ordre;
  QTimer::singleShot(20, &autre, [&] {
    std::unique_ptr<TOvCustomMessage> information(Information(u"I"_qs));
    // Set before Afficher(true), which blocks until this timer clicks. With the box as context,
    // the timer is dropped if the box is destroyed.
    QTimer::singleShot(20, information.get(), [&] {
      // The information came up over the other dialog, which stays open.
      EXPECT_TRUE(autre.isVisible());
      ordre.append(u"information montrée"_qs);
      information->Bouton(OvBFermer)->click();
    });
    information->Afficher(true);
    ordre.append(u"information close"_qs);
    autre.reject();
  });
  autre.exec();
  EXPECT_EQ(ordre, (QStringList{u"information montrée"_qs, u"information close"_qs}));
}

TEST(PileMessagesEnAttente, UneBoiteDontLeProprietaireDisparaitEstSautee) {
  auto* proprietaire = new TOvSkinForm(nullptr, 1);
  auto* orpheline = new TOvInformationNCheckBox(proprietaire);
  orpheline->SetTexteMessage(u"orpheline"_qs);
  orpheline->Afficher(false);
  Information(u"suivante"_qs)->Afficher(false);
  // Destroys the first box while it is still queued; the stack must notice and move on to the
  // next.
  delete proprietaire;
  TFermeurBoites fermeur;
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(fermeur.vues, QStringList{u"suivante"_qs});
  EXPECT_FALSE(PileMessagesEnAttente().AMessagesEnAttente());
}

TEST(PileMessagesEnAttente, DepilerEtMessageVisibleQuandRienNAttend) {
  TPileMessagesEnAttente& pile = PileMessagesEnAttente();
  EXPECT_FALSE(pile.AMessagesEnAttente());
  EXPECT_EQ(pile.DepilerMessage(), nullptr);
  const std::unique_ptr<TOvCustomMessage> boite(Information(u"x"_qs));
  TOvCustomMessage* visible = boite.get();
  // The pointer is passed by reference: with no box on screen the answer is false and it is set to
  // null. boite still owns the object.
  EXPECT_FALSE(pile.MessageAfficheVisible(visible));
  EXPECT_EQ(visible, nullptr);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Counts the idle passes of the main loop.
class TCompteurRepos : public TServiceOrvaneNonReentrant {
 public:
  TCompteurRepos() : TServiceOrvaneNonReentrant(true) {}
  bool Traiter() override {
    ++Passes;
    return true;
  }
  int Passes = 0;
};

TEST(PileMessagesEnAttente, UneBoiteQuiAttendNeFaitPasTournerLaBoucleAVide) {
  const IPtr<TCompteurRepos> compteur = Creer<TCompteurRepos>();
  TServicesApplication::Ajouter(compteur.get(), dsiIdle, psiIndifferent, true);
  // Unregisters the counter on leaving the test, before compteur, declared earlier, releases it.
  struct Retrait {
    TCompteurRepos* service;
    ~Retrait() { TServicesApplication::Enlever(service); }
  } retrait{compteur.get()};
  std::unique_ptr<TOvCustomMessage> question(Question(u"Q"_qs));
  std::unique_ptr<TOvCustomMessage> information(Information(u"I"_qs));
  int debut = 0;
  int fin = 0;
  // The inner timers count from 20 ms and must be set before information->Afficher(true), which
  // blocks this callback. debut is read at about 50 ms and fin at about 250, while the information
  // waits; the click at 320 comes once the question has gone.
  QTimer::singleShot(20, question.get(), [&] {
    QTimer::singleShot(30, question.get(), [&] { debut = compteur->Passes; });
    QTimer::singleShot(230, question.get(), [&] {
      fin = compteur->Passes;
      question->Bouton(OvBNo)->click();
    });
    QTimer::singleShot(300, information.get(), [&] { information->Bouton(OvBFermer)->click(); });
    information->Afficher(true);
  });
  question->Afficher(true);
  // Two tenths of a second of waiting for the question: a few turns of the
  // loop, woken by the timers, not a loop turning on its own.
  EXPECT_GT(fin, debut);
  // The limit amounts to one pass every 2 ms over the 200 ms measured.
  EXPECT_LT(fin - debut, 100) << debut << " " << fin;
  EXPECT_EQ(information->ResultatModalBouton(), kResultatOk);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(PileMessagesEnAttente, UneApplicationQuiSeTermineNeMontrePlusCeQuiAttend) {
  QPointer<TOvCustomMessage> attente = Information(u"A"_qs);
  attente->Afficher(false);
  std::unique_ptr<TOvCustomMessage> information(Information(u"B"_qs));
  SignalerApplicationTerminee();
  // The signal outlives the test; without this guard the later ones would show no box.
  struct Rearmement {
    ~Rearmement() { RearmerApplicationTerminee(); }
  } rearmement;
  TFermeurBoites fermeur;
  // Must return even though it is asked to wait: no box appears, so nothing could close it, and
  // its result stays 0.
  information->Afficher(true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(fermeur.vues.isEmpty());
  EXPECT_EQ(information->ResultatModalBouton(), 0);
  // What waited is dropped with the stack; here, by hand.
  information.reset();
  while (TOvCustomMessage* boite = PileMessagesEnAttente().DepilerMessage()) boite->deleteLater();
  // deleteLater only posts the deletion; with no event loop running here, it has to be delivered
  // by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(attente);
}

}  // namespace
}  // namespace orvane
