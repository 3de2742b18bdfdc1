/*
 * Checks the message service from its plain rules (buttons, width, kind of box, queueing) up to
 * the routines that reach it through an extension registry. Without a screen the service answers
 * at once, so the fixture allows offscreen boxes and registers the service behind its queue in a
 * registry of its own. A TPiloteDialogue is set up before the call, because a modal box holds the
 * caller until the driver clicks; Execute() then confirms that it acted. Messages queued without
 * waiting appear at the idle step, and closed boxes are freed by deferred deletion, which the
 * tests deliver by hand.
 */
#include "ui/forms/dialogues/gestion_message_simple_skin.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/forms/dialogues/boites_message.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

using test::TPiloteDialogue;

TEST(GestionMessageSimpleSkin, BoutonsDesBitsDuMessage) {
  struct Cas {
    uint16_t bits;
    TOvBDBoutons attendu;
  };
  // Bit 8 depends on its company: alone it gives the Close button, but in 12, which is 4 | 8, it
  // gives OK beside Cancel. Bits without a button, such as 1 << 5, are ignored, so a message made
  // only of them gets an empty set.
  const std::vector<Cas> cas = {
      {3, BD(OvBYes) | BD(OvBNo)},
      {12, BD(OvBCancel) | BD(OvBOK)},
      {8, BD(OvBFermer)},
      {4, BD(OvBCancel)},
      {1u << 5 | 1u << 8 | 1u << 15, 0},
      {1u << 4 | 1u << 6 | 1u << 7, BD(OvBRetry) | BD(OvBYesToAll) | BD(OvBNoToAll)},
  };
  for (const Cas& c : cas) EXPECT_EQ(BoutonsDialogueDeMessage(c.bits), c.attendu) << c.bits;
}

TEST(GestionMessageSimpleSkin, SansEcranLeServiceRepondAussitot) {
  const IPtr<IGestionMessageSimple> service = Creer<TGestionMessageSimpleSkin>(1);
  EXPECT_EQ(service->Parametre(), 1);
  // Nobody can click here, so the answer comes from the request itself: Yes for a Yes/No question,
  // OK for the messages below.
  EXPECT_EQ(service->MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 3, nullptr, false, true, 0, 0),
            kResultatOui);
  EXPECT_EQ(service->MessageSimple(false, u"!"_qs, QString(), tmsMessage, 8, nullptr, false, true, 0, 0), kResultatOk);
  EXPECT_EQ(service->MessageAvecDelai(u"!"_qs, QString(), 10, tmsFiche, 8, true, 1, 0), kResultatOk);
}

TEST(GestionMessageSimpleSkin, LargeurAjusteeLigneParLigne) {
  const QFont police;
  const QFontMetrics m(police);
  const QString longue(80, u'm');
  // A short text gets the minimum width of 300.
  EXPECT_EQ(LargeurAjusteeMessage(u"a"_qs, QString(), police), 300);
  // The width is that of the longest line plus 30. Both "\r\n" and a lone "\r" end a line: if the
  // latter did not, the "b" would be measured along with the long line.
  EXPECT_EQ(LargeurAjusteeMessage(u"a\r\n"_qs + longue + u"\rb"_qs, QString(), police),
            m.horizontalAdvance(longue) + 30);
}

TEST(GestionMessageSimpleSkin, LaBoiteSelonLeGenreEtLeContenu) {
  struct Cas {
    TypeMessageSimple type;
    TypeBoiteMessage avecContenu;
    TypeBoiteMessage sansContenu;
  };
  // With content the kind picks its own box, and without content the matching check box variant. A
  // form message has a box of its own only when it carries content. Unknown kinds such as 5 and
  // 200 are treated as general instead of failing.
  const std::vector<Cas> cas = {
      {tmsInformation, tbmInformation, tbmInformationNCheckBox},
      {tmsConfirmation, tbmConfirmation, tbmConfirmationNCheckBox},
      {tmsGeneral, tbmGenerale, tbmSkinBoiteDeDialogueNCheckBox},
      {tmsMessage, tbmInformation, tbmInformationNCheckBox},
      {tmsFiche, tbmFiche, tbmSkinBoiteDeDialogueNCheckBox},
      {5, tbmGenerale, tbmSkinBoiteDeDialogueNCheckBox},
      {200, tbmGenerale, tbmSkinBoiteDeDialogueNCheckBox},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(BoiteDeMessage(c.type, true), c.avecContenu) << int(c.type);
    EXPECT_EQ(BoiteDeMessage(c.type, false), c.sansContenu) << int(c.type);
  }
}

TEST(GestionMessageSimpleSkin, LaModaliteChoisitFileOuAffichageImmediat) {
  struct Cas {
    const char* nom;
    TypeMessageSimple type;
    uint8_t modalite;
    bool enFile;
  };
  // By default information waits its turn in the queue while a question is shown at once, since
  // its caller needs the answer. An explicit modality overrides the kind in both directions.
  const std::vector<Cas> cas = {
      {"information, par défaut", tmsInformation, kModaliteParDefaut, true},
      {"information, immédiate", tmsInformation, kModaliteImmediate, false},
      {"question, par défaut", tmsConfirmation, kModaliteParDefaut, false},
      {"question, différée", tmsConfirmation, kModaliteDifferee, true},
  };
  for (const Cas& c : cas) {
    // The caller owns the box returned, which is never shown here, so the pointer must free it.
    std::unique_ptr<TOvCustomBoiteDeDialogue> boite(
        TGestionMessageSimpleSkin::CreerBoite(u"x"_qs, QString(), c.type, 3, c.modalite, 0, false));
    auto* message = dynamic_cast<TOvCustomMessage*>(boite.get());
    ASSERT_TRUE(message) << c.nom;
    EXPECT_EQ(message->EnFile(), c.enFile) << c.nom;
  }
}

// The skinned service registered in a private registry, its boxes shown offscreen.
class ServiceMessages : public ::testing::Test {
 protected:
  ServiceMessages() {
    // This switch is static and outlives the fixture, so the destructor turns it back off;
    // otherwise the test that expects an immediate answer could wait on a box.
    TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(true);
    dictionnaire_.AjouterExtension(IPileGestionMessageSimple::IID,
                                   IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(
                                       IPtr<IGestionMessageSimple>(Creer<TGestionMessageSimpleSkin>(1)).get())));
  }
  ~ServiceMessages() override { TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(false); }

  // Passed to the routines as their last argument, so that they find this service and not one
  // registered elsewhere.
  TDictionnaireExtensions dictionnaire_;
};

// What a box showed, seen by the driver before it acted.
struct TVu {
  TOvBDBoutons boutons = 0;
  QString caption;
  QString titreMessage;
  QString texte;
};

TVu Voir(QDialog* d) {
  TVu vu;
  auto* boite = dynamic_cast<TOvCustomBoiteDeDialogue*>(d);
  // The empty result has no buttons, while the cases below all expect some, so a foreign dialog
  // fails the comparison instead of crashing.
  if (!boite) return vu;
  vu.boutons = boite->Boutons();
  vu.caption = boite->windowTitle();
  // The title and text in the body are reached through a second interface, which a box may lack;
  // both then stay empty.
  if (auto* corps = dynamic_cast<INCheckBoxable*>(boite)) {
    vu.titreMessage = corps->GetTitreMessage();
    vu.texte = corps->GetTexteMessage();
  }
  return vu;
}

// Goes through the real button, so the box closes and answers as it would for a user. The dialog
// must be a TOvCustomBoiteDeDialogue showing that button.
void Cliquer(QDialog* d, TOvBDBouton bouton) { dynamic_cast<TOvCustomBoiteDeDialogue*>(d)->Bouton(bouton)->click(); }

void Echap(QDialog* d) {
  // Sent straight to the dialog, so it needs no keyboard focus.
  QKeyEvent touche(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(d, &touche);
}

TEST_F(ServiceMessages, LesRoutinesMontrentLaBoiteDuGenreEtRepondentLeBoutonClique) {
  // Confirmation and information captions end with the executable's name without its extension.
  const QString application = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  struct Cas {
    const char* nom;
    std::function<int32_t(TDictionnaireExtensions*)> appel;
    std::function<void(QDialog*)> action;
    int32_t attendu;
    TOvBDBoutons boutons;
    QString caption;
    QString titreMessage;
  };
  // Confirmation and information boxes keep the caller's title for the body, whereas the general
  // box uses it as the caption and leaves the body title empty. Escape on a Yes/No question counts
  // as No.
  const std::vector<Cas> cas = {
      {"question, oui", [](auto* d) { return DemanderConfirmation(u"Supprimer ?"_qs, u"Base"_qs, 0, d); },
       [](QDialog* d) { Cliquer(d, OvBYes); }, kResultatOui, BD(OvBYes) | BD(OvBNo),
       u"Confirmation - "_qs + application, u"Base"_qs},
      {"question, non", [](auto* d) { return DemanderConfirmation(u"Supprimer ?"_qs, u"Base"_qs, 0, d); },
       [](QDialog* d) { Cliquer(d, OvBNo); }, kResultatNon, BD(OvBYes) | BD(OvBNo), u"Confirmation - "_qs + application,
       u"Base"_qs},
      {"question, Échap", [](auto* d) { return DemanderConfirmation(u"Supprimer ?"_qs, u"Base"_qs, 0, d); }, Echap,
       kResultatNon, BD(OvBYes) | BD(OvBNo), u"Confirmation - "_qs + application, u"Base"_qs},
      {"information", [](auto* d) { return AfficherInformation(u"Fait."_qs, u"Sauvegarde"_qs, 0, d); },
       [](QDialog* d) { Cliquer(d, OvBFermer); }, kResultatOk, BD(OvBFermer), u"Information - "_qs + application,
       u"Sauvegarde"_qs},
      {"question annuler et valider",
       [](auto* d) {
         return MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 12, nullptr, false, true, 0, 0, d);
       },
       [](QDialog* d) { Cliquer(d, OvBOK); }, kResultatOk, BD(OvBCancel) | BD(OvBOK),
       u"Confirmation - "_qs + application, QString()},
      {"question annuler seul",
       [](auto* d) {
         return MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 4, nullptr, false, true, 0, 0, d);
       },
       [](QDialog* d) { Cliquer(d, OvBCancel); }, kResultatAnnuler, BD(OvBCancel), u"Confirmation - "_qs + application,
       QString()},
      {"question fermer seul",
       [](auto* d) {
         // Alone, bit 8 shows Close, yet clicking it still answers kResultatOk, as OK does in the
         // 12 case.
         return MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 8, nullptr, false, true, 0, 0, d);
       },
       [](QDialog* d) { Cliquer(d, OvBFermer); }, kResultatOk, BD(OvBFermer), u"Confirmation - "_qs + application,
       QString()},
      {"boîte générale",
       [](auto* d) { return MessageSimple(true, u"!"_qs, u"Titre"_qs, 2, 1 | 2, nullptr, false, true, 0, 0, d); },
       [](QDialog* d) { Cliquer(d, OvBNo); }, kResultatNon, BD(OvBYes) | BD(OvBNo), u"Titre"_qs, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TVu vu;
    TPiloteDialogue pilote([&](QDialog* d) {
      // Read before acting, since the click closes the box.
      vu = Voir(d);
      c.action(d);
    });
    EXPECT_EQ(c.appel(&dictionnaire_), c.attendu);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(vu.boutons, c.boutons);
    EXPECT_EQ(vu.caption, c.caption);
    EXPECT_EQ(vu.titreMessage, c.titreMessage);
  }
}

TEST_F(ServiceMessages, UnContenuRevientASonParentAvecSonAlignement) {
  QWidget parent;
  auto* contenu = new QLabel(u"contenu"_qs, &parent);
  SetAlign(contenu, alClient);
  // Waited for: back once the box is closed.
  QWidget* pendant = nullptr;
  TPiloteDialogue pilote([&](QDialog* d) {
    // Noted while the box is open, as the content is already back with its parent when the call
    // returns.
    pendant = contenu->parentWidget();
    Cliquer(d, OvBYes);
  });
  EXPECT_EQ(MessageSimple(true, QString(), QString(), tmsConfirmation, 3, contenu, false, true, 0, 0, &dictionnaire_),
            kResultatOui);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_NE(pendant, &parent);
  EXPECT_EQ(contenu->parentWidget(), &parent);
  EXPECT_EQ(Align(contenu), alClient);
  // Queued without waiting: back once the box, shown later, went.
  EXPECT_EQ(MessageSimple(true, QString(), QString(), tmsInformation, 8, contenu, false, false, 0, 0, &dictionnaire_),
            0);
  // The content leaves its parent as soon as the message is queued, before any box is visible. The
  // call above answers 0 because nobody has replied yet.
  EXPECT_NE(contenu->parentWidget(), &parent);
  TPiloteDialogue fermeture([](QDialog* d) { Cliquer(d, OvBFermer); });
  // The idle step shows the queued box, so its driver has to exist before this line.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(fermeture.Execute());
  // Qt delivers deferred deletions here only because their type is named. Destroying the box is
  // what gives the content back.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(contenu->parentWidget(), &parent);
  EXPECT_EQ(Align(contenu), alClient);
}

TEST_F(ServiceMessages, UneQuestionSansAttenteRepondPuisSeLibere) {
  QPointer<QDialog> vue;
  TPiloteDialogue pilote([&](QDialog* d) {
    vue = d;
    Cliquer(d, OvBNo);
  });
  // A question is shown at once even without waiting: its answer comes back.
  EXPECT_EQ(MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 3, nullptr, false, false, 0, 0, &dictionnaire_),
            kResultatNon);
  EXPECT_TRUE(pilote.Execute());
  // The box must outlive the call that returned its answer; it is only marked for deletion at this
  // point.
  ASSERT_TRUE(vue);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The QPointer turns null when the dialog is destroyed, which shows that it was freed without
  // the caller's help.
  EXPECT_FALSE(vue);
}

TEST_F(ServiceMessages, LaLargeurAjusteeSuitLaPlusLongueLigne) {
  const QString longue(50, u'm');
  int32_t largeur = 0;
  TPiloteDialogue pilote([&](QDialog* d) {
    // Measured while the box is still open and laid out.
    largeur = dynamic_cast<TOvCustomBoiteDeDialogue*>(d)->Contenu()->width();
    Cliquer(d, OvBFermer);
  });
  // The true after the null content asks for the fitted width; the other tests pass false there.
  // The longest line sits in the middle, so measuring just the first or last one would fail.
  MessageSimple(true, u"court\r\n"_qs + longue + u"\r\nfin"_qs, QString(), tmsMessage, 8, nullptr, true, true, 0, 0,
                &dictionnaire_);
  EXPECT_TRUE(pilote.Execute());
  TPolice police;
  // The text must be measured in the font the messages use, as the default font could give another
  // width.
  AppliquerPoliceMessage(&police);
  // The same margin of 30 applies as in LargeurAjusteeMessage, but as a lower bound, since the box
  // may be wider.
  EXPECT_GE(largeur, QFontMetrics(police.Police).horizontalAdvance(longue) + 30);
}

}  // namespace
}  // namespace orvane
