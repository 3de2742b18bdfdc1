/*
 * Checks the message boxes that carry a frame of check boxes, with and without a self-closing
 * delay. The boxes are driven through their shared base, the message interface found by dynamic
 * cast, and the frame that holds the text and the check boxes. Afficher(true) blocks until the box
 * closes, so a pilot or a delay has to be in place before it; results and check states are read
 * once it returns.
 */
#include "ui/forms/dialogues/messages_ncheckbox.h"

#include "application/messages/message_simple.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/forms/dialogues/messages_avec_delai.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/html/visionneuse_html.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// Runs the same checks over the different box classes, each seen both as a dialogue and as the
// owner of its frame, then checks what sets the classes apart: caption and queueing.
TEST(MessagesNCheckBox, LesTroisBoitesTiennentLeCadre) {
  const QString application = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  TOvSkinBoiteDeDialogueNCheckBox generale(nullptr, BD(OvBOK) | BD(OvBCancel), u"Titre"_qs);
  TOvConfirmationNCheckBox confirmation(nullptr, BD(OvBYes) | BD(OvBNo));
  TOvInformationNCheckBox information(nullptr, BD(OvBRetry));
  TOvInformationNCheckBox seule(nullptr);
  struct Cas {
    const char* nom;
    TOvCustomBoiteDeDialogue* boite;
    TAvecNCheckBox* ncheck;
    // The buttons expected on the box, not those given to its constructor: an information box
    // asked for OvBRetry ends up with OvBFermer as well, and one asked for nothing has OvBFermer
    // alone.
    TOvBDBoutons boutons;
  };
  const Cas cas[] = {
      {"générale", &generale, &generale, BD(OvBOK) | BD(OvBCancel)},
      {"confirmation", &confirmation, &confirmation, BD(OvBYes) | BD(OvBNo)},
      {"information", &information, &information, BD(OvBRetry) | BD(OvBFermer)},
      {"information seule", &seule, &seule, BD(OvBFermer)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.boite->Contenu(), c.ncheck->FrameNCheck());
    EXPECT_EQ(c.boite->Boutons(), c.boutons);
    // A cross cast: the interface is not reached through the base class pointer's own type, so it
    // works only while the concrete box implements it.
    auto* interface = dynamic_cast<INCheckBoxable*>(c.boite);
    ASSERT_TRUE(interface);
    interface->SetTitreMessage(u"Sauvegarde"_qs);
    interface->SetTexteMessage(u"Terminée <sans erreur>"_qs);
    // Title and text are joined by a blank line, and the angle brackets come back as plain
    // characters instead of being taken for a tag.
    EXPECT_EQ(c.ncheck->FrameNCheck()->HTMLViewer()->Texte(), u"Sauvegarde\n\nTerminée <sans erreur>"_qs);
    EXPECT_GE(c.boite->Contenu()->width(), 450);
  }
  EXPECT_EQ(generale.windowTitle(), u"Titre"_qs);
  // No caption was passed to this constructor, so the box builds one from its kind and the
  // program's base name.
  EXPECT_EQ(confirmation.PanelTitre()->Caption(), u"Confirmation - "_qs + application);
  EXPECT_EQ(information.PanelTitre()->Caption(), u"Information - "_qs + application);
  EXPECT_TRUE(information.EnFile());
  EXPECT_FALSE(confirmation.EnFile());
}

TEST(MessagesNCheckBox, LesEtatsSeLisentApresLAffichage) {
  TOvConfirmationNCheckBox boite(nullptr, BD(OvBYes) | BD(OvBNo));
  boite.SetTexteMessage(u"Supprimer les trois cours ?"_qs);
  // The name given here is the key used later, both to find the control and to read its state.
  boite.AjouterUneCheckBox(u"Aussi les salles"_qs, 0, u"salles"_qs, -1, false, {});
  boite.SetTexteCheckBoxBas(u"Ne plus poser la question"_qs);
  TPiloteDialogue pilote([&](QDialog*) {
    // A click toggles, so the checked states expected below also show that both boxes started
    // unchecked.
    dynamic_cast<QAbstractButton*>(boite.FrameNCheck()->ControleNomme(u"salles"_qs))->click();
    boite.FrameNCheck()->CheckBoxBas()->click();
    boite.Bouton(OvBYes)->click();
  });
  boite.Afficher(true);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(boite.ResultatModalBouton(), kResultatOui);
  EXPECT_TRUE(boite.GetCheckBoxChecked(u"salles"_qs));
  EXPECT_TRUE(boite.GetCheckBoxBasChecked());
}

TEST(MessagesNCheckBox, LesBoitesAvecDelai) {
  TOvSkinBoiteDeDialogueNCheckBoxAvecDelai generale(nullptr, BD(OvBFermer), u"T"_qs);
  TOvConfirmationNCheckBoxAvecDelai confirmation(nullptr, BD(OvBYes) | BD(OvBNo));
  TOvInformationNCheckBoxAvecDelai information(nullptr);
  for (TOvCustomBoiteDeDialogue* boite :
       {static_cast<TOvCustomBoiteDeDialogue*>(&generale), static_cast<TOvCustomBoiteDeDialogue*>(&confirmation),
        static_cast<TOvCustomBoiteDeDialogue*>(&information)}) {
    auto* delai = dynamic_cast<IDelai*>(boite);
    ASSERT_TRUE(delai);
    EXPECT_EQ(delai->GetDelai(), 0);
    delai->SetDelai(1234);
    EXPECT_EQ(delai->GetDelai(), 1234);
    int32_t composants = 0;
    // children() lists direct children only, so the delay component must belong to the box itself;
    // setting a delay must not add a second one.
    for (QObject* enfant : boite->children()) composants += dynamic_cast<TOvCustomDelai*>(enfant) ? 1 : 0;
    EXPECT_EQ(composants, 1);
  }
  EXPECT_TRUE(information.EnFile());
}

TEST(MessagesNCheckBox, UneInformationAvecDelaiSeFermeSeule) {
  TOvInformationNCheckBoxAvecDelai boite(nullptr);
  boite.SetTexteMessage(u"Publiée"_qs);
  boite.SetDelai(150);
  QElapsedTimer chrono;
  chrono.start();
  boite.Afficher(true);
  // The bound sits below the 150 ms delay, because a coarse timer may fire a little early.
  EXPECT_GE(chrono.elapsed(), 100);
  EXPECT_EQ(boite.ResultatModalBouton(), 0);
  EXPECT_EQ(boite.BoutonClique(), OvBAucun);
}

TEST(MessagesNCheckBox, UnClicAvantLeDelai) {
  TOvConfirmationNCheckBoxAvecDelai boite(nullptr, BD(OvBYes) | BD(OvBNo));
  boite.SetTexteMessage(u"Continuer ?"_qs);
  // Far longer than the pilot needs, so the button and not the delay decides the result.
  boite.SetDelai(60'000);
  TPiloteDialogue pilote([&](QDialog*) { boite.Bouton(OvBNo)->click(); });
  boite.Afficher(true);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(boite.ResultatModalBouton(), kResultatNon);
}

}  // namespace
}  // namespace orvane
