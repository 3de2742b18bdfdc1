#include "ui/forms/pile_messages_en_attente.h"

#include "ui/forms/boites_message.h"
#include "ui/forms/gestion_message_simple_skin.h"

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
  TFermeurBoites() {
    minuterie_.setInterval(10);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      auto* boite = dynamic_cast<TOvSkinBoiteDeDialogueNCheckBox*>(QApplication::activeModalWidget());
      if (!boite || boite == derniere_) return;
      derniere_ = boite;
      vues.append(boite->TexteMessage());
      boite->Bouton(OvBFermer)->click();
    });
    minuterie_.start();
  }
  QStringList vues;

 private:
  QTimer minuterie_;
  QPointer<QWidget> derniere_;
};

TOvSkinBoiteDeDialogueNCheckBox* Information(const QString& texte) {
  return TGestionMessageSimpleSkin::CreerBoite(texte, QString(), tmsInformation, kBoutonMessageOk, 0, false);
}

TEST(PileMessagesEnAttente, LesBoitesSansAttenteSortentEnOrdreAuRepos) {
  QPointer<TOvSkinBoiteDeDialogueNCheckBox> a = Information(u"A"_qs);
  QPointer<TOvSkinBoiteDeDialogueNCheckBox> b = Information(u"B"_qs);
  ASSERT_TRUE(a->EnFile());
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
  std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> question(TGestionMessageSimpleSkin::CreerBoite(
      u"Q"_qs, QString(), tmsConfirmation, kBoutonMessageOui | kBoutonMessageNon, 0, false));
  ASSERT_FALSE(question->EnFile());
  std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> information(Information(u"I"_qs));
  information->SetDelai(50);
  QStringList ordre;
  int32_t resultatInformation = -1;
  // While the question is open: the information is asked for and waits.
  QTimer::singleShot(20, [&] {
    ordre.append(u"information demandée"_qs);
    resultatInformation = information->Afficher(true);
    ordre.append(u"information close"_qs);
  });
  QTimer::singleShot(80, [&] {
    EXPECT_FALSE(information->isVisible());
    ordre.append(u"question close"_qs);
    question->Bouton(OvBNo)->click();
  });
  EXPECT_EQ(question->Afficher(true), kResultatNon);
  EXPECT_EQ(ordre, (QStringList{u"information demandée"_qs, u"question close"_qs, u"information close"_qs}));
  // Closed by its delay.
  EXPECT_EQ(resultatInformation, 0);
}

}  // namespace
}  // namespace orvane
