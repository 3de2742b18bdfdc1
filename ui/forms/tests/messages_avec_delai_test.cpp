#include "ui/forms/dialogues/messages_avec_delai.h"

#include "application/messages/message_simple.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/forms/dialogues/boites_dialogue.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// A box with its delay component, as the self-closing boxes have.
struct BoiteAvecDelai {
  explicit BoiteAvecDelai(TOvBDBoutons boutons = BD(OvBFermer))
      : boite(std::make_unique<TOvBoiteDeDialogueGenerale>(nullptr, boutons, u"Titre"_qs, new QLabel(u"Texte"_qs))),
        delai(new TOvCustomDelai(boite.get())) {
    boite->PossederContenu();
  }
  std::unique_ptr<TOvBoiteDeDialogueGenerale> boite;
  TOvCustomDelai* delai;
};

void Attendre(int32_t ms) {
  QEventLoop boucle;
  QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
  boucle.exec();
}

TEST(MessagesAvecDelai, DelaiEtMinuterie) {
  BoiteAvecDelai b;
  EXPECT_EQ(b.delai->parent(), b.boite.get());
  EXPECT_EQ(b.delai->GetDelai(), 0);
  EXPECT_FALSE(b.delai->Minuterie());
  b.delai->SetDelai(10'000);
  EXPECT_EQ(b.delai->GetDelai(), 10'000);
  ASSERT_TRUE(b.delai->Minuterie());
  EXPECT_TRUE(b.delai->Minuterie()->isActive());
  b.delai->SetDelai(0);
  EXPECT_EQ(b.delai->GetDelai(), 0);
  EXPECT_FALSE(b.delai->Minuterie());

  // Without a box nothing happens.
  TOvCustomDelai seul(nullptr);
  seul.SetDelai(50);
  EXPECT_EQ(seul.GetDelai(), 0);
  EXPECT_NO_THROW(seul.FermerSurDelai());
}

TEST(MessagesAvecDelai, LaBoiteSeFermeSeuleEtRepondZero) {
  BoiteAvecDelai b;
  b.delai->SetDelai(150);
  QElapsedTimer chrono;
  chrono.start();
  EXPECT_EQ(b.boite->ShowModal(), 0);
  EXPECT_GE(chrono.elapsed(), 100);
  EXPECT_EQ(b.boite->BoutonClique(), OvBAucun);
  EXPECT_EQ(b.boite->ModalResult(), kResultatOk);
  // The timer goes on, without effect on a box no longer shown.
  EXPECT_TRUE(b.delai->Minuterie()->isActive());
  Attendre(200);
  EXPECT_FALSE(b.boite->isVisible());
}

TEST(MessagesAvecDelai, UnClicAvantLeDelaiDonneLeResultatDuBouton) {
  BoiteAvecDelai b(BD(OvBYes) | BD(OvBNo));
  b.delai->SetDelai(300);
  QPushButton* non = b.boite->Bouton(OvBNo);
  ASSERT_TRUE(non);
  TPiloteDialogue pilote([non](QDialog*) { non->click(); });
  EXPECT_EQ(b.boite->ShowModal(), kResultatNon);
  EXPECT_TRUE(pilote.Execute());
  // The delay running out afterwards changes nothing.
  Attendre(400);
  EXPECT_EQ(b.boite->ResultatModalBouton(), kResultatNon);
  EXPECT_FALSE(b.boite->isVisible());
}

TEST(MessagesAvecDelai, UnNouveauDelaiRepartDeLAppelEtZeroLaisseOuvert) {
  BoiteAvecDelai b;
  // Given long before the show, a delay counts from the call: the box
  // shown after it ran out closes at the next tick.
  b.delai->SetDelai(100);
  Attendre(250);
  EXPECT_FALSE(b.boite->isVisible());
  QElapsedTimer chrono;
  chrono.start();
  EXPECT_EQ(b.boite->ShowModal(), 0);
  EXPECT_LT(chrono.elapsed(), 5'000);

  // Taken away while shown: the box stays until the user closes it.
  BoiteAvecDelai ouverte;
  ouverte.delai->SetDelai(100);
  QTimer::singleShot(0, [&] { ouverte.delai->SetDelai(0); });
  QTimer::singleShot(400, [&] {
    EXPECT_TRUE(ouverte.boite->isVisible());
    ouverte.boite->Bouton(OvBFermer)->click();
  });
  EXPECT_EQ(ouverte.boite->ShowModal(), kResultatOk);
  EXPECT_EQ(ouverte.boite->BoutonClique(), OvBFermer);
}

TEST(MessagesAvecDelai, FermerSurDelaiNeFermeQuUneBoiteEnAffichageModal) {
  BoiteAvecDelai b;
  // Shown without a modal loop: left alone.
  b.boite->show();
  b.delai->FermerSurDelai();
  EXPECT_TRUE(b.boite->isVisible());
  b.boite->hide();
  // Called directly during the modal show: closes it without a button.
  QTimer::singleShot(50, [&] { b.delai->FermerSurDelai(); });
  EXPECT_EQ(b.boite->ShowModal(), 0);
  EXPECT_EQ(b.boite->BoutonClique(), OvBAucun);
}

}  // namespace
}  // namespace orvane
