/*
 * Checks the message boxes at two levels. The BoitesMessage tests go through
 * TGestionMessageSimpleSkin::CreerBoite and look at which class, buttons, text and title come
 * back; the TOvCustomMessage tests build the box classes directly and check painting, scaling,
 * focus, keys, help and dragging. A test that has to act on an open box arms a TPiloteDialogue
 * first, then calls Afficher(true), which returns once the box is closed, and reads the answer
 * afterwards. The offscreen switch and the extension dictionary are shared by the whole process,
 * so the tests put both back when they end.
 */
#include "ui/forms/dialogues/boites_message.h"

#include "application/messages/monsieur_fiche.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/fiches_essai.h"
#include "testing/information_application_essai.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"
#include "ui/forms/dialogues/messages_avec_delai.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/html/visionneuse_html.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// The boxes come up on the offscreen platform while a test runs.
class BoitesMessage : public ::testing::Test {
 protected:
  // The switch is static, so it outlives the fixture object. Turning it off in the destructor
  // restores it even when an ASSERT leaves the test body early.
  BoitesMessage() { TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(true); }
  ~BoitesMessage() override { TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(false); }
};

// CreerBoite returns a raw pointer that the caller has to delete; the unique_ptr does it at the
// end of the scope, including on an early return from an ASSERT.
std::unique_ptr<TOvCustomBoiteDeDialogue> Boite(const QString& texte, const QString& titre, TypeMessageSimple type,
                                                TypeBoutonsMessage boutons, uint8_t options, bool avecDelai) {
  return std::unique_ptr<TOvCustomBoiteDeDialogue>(
      TGestionMessageSimpleSkin::CreerBoite(texte, titre, type, boutons, 0, options, avecDelai));
}

// Whether the viewer's document lays the word out in bold.
bool MotEnGras(const THtmlDocument* document, const QString& mot) {
  // The first text fragment that contains the word decides, and later ones are not looked at. The
  // type test must come before the static_cast, since the flat list also holds nodes that are not
  // text.
  for (const THtmlContent* n : document->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {hiText}) && static_cast<const THtmlInLine*>(n)->ClearText().contains(mot))
      return (n->FontStyles() & fsBold) != 0;
  // False stands both for a word that is not bold and for a word not found, so the caller compares
  // the full text first.
  return false;
}

TEST_F(BoitesMessage, HtmlMisEnPageEtTexteOrdinaireEchappe) {
  struct Cas {
    const char* nom;
    uint8_t options;
    QString texteVu;
    bool gras;
  };
  // The same source goes through both cases. With the HTML option, the b tag becomes a style and
  // br a line break; with option 0 the tags stay readable as typed and "important" keeps the plain
  // style. In both, a blank line separates the title from the body.
  const std::vector<Cas> cas = {
      {"HTML", kOptionMessageHTML, u"Titre\n\nUn mot important\nsuite"_qs, true},
      {"texte", 0, u"Titre\n\nUn mot <b>important</b><br>suite"_qs, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto boite =
        Boite(u"Un mot <b>important</b><br>suite"_qs, u"Titre"_qs, tmsInformation, kBoutonMessageOk, c.options, false);
    // The box is reached through TAvecNCheckBox, which gives access to the frame and its viewer
    // whatever the concrete class is.
    auto* corps = dynamic_cast<TAvecNCheckBox*>(boite.get());
    ASSERT_TRUE(corps);
    const TOvHTMLViewer* viewer = corps->FrameNCheck()->HTMLViewer();
    const THtmlDocument* document = viewer->Document();
    EXPECT_EQ(viewer->Texte(), c.texteVu);
    EXPECT_EQ(MotEnGras(document, u"important"_qs), c.gras);
    EXPECT_EQ(corps->GetTitreMessage(), u"Titre"_qs);
    // Information: only its close button; at least 450 x 80 of content.
    EXPECT_TRUE(boite->Bouton(OvBFermer));
    // The call asked for kBoutonMessageOk, yet the information type imposes its own button: Bouton
    // returns null for one the box does not have.
    EXPECT_FALSE(boite->Bouton(OvBOK));
    EXPECT_GE(boite->Contenu()->width(), 450);
    EXPECT_GE(boite->Contenu()->height(), 80);
  }
}

TEST_F(BoitesMessage, LaBarreDeTitreDeChaqueGenre) {
  // With no IInformationApplication registered, the captions end with the executable's name.
  // completeBaseName removes only the last extension, so "a.b.exe" gives "a.b".
  const QString application = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  struct Cas {
    const char* nom;
    TypeMessageSimple type;
    QString caption;
    QColor couleur;
  };
  const Cas cas[] = {
      {"information", tmsInformation, u"Information - "_qs + application, QColor(0x1B9465)},
      {"confirmation", tmsConfirmation, u"Confirmation - "_qs + application, QColor(0xE55555)},
  };
  for (const Cas& c : cas) {
    const auto boite = Boite(u"Texte"_qs, u"Titre"_qs, c.type, kBoutonMessageOk, 0, false);
    auto* message = dynamic_cast<TOvCustomMessage*>(boite.get());
    ASSERT_TRUE(message) << c.nom;
    EXPECT_EQ(message->PanelTitre()->Caption(), c.caption) << c.nom;
    EXPECT_EQ(message->CouleurTitre(), c.couleur) << c.nom;
  }
  // A general box: its title as caption, no title bar.
  const auto generale = Boite(u"Texte"_qs, u"Titre"_qs, tmsFiche, kBoutonMessageOk, 0, false);
  // A failed cast is the expected result: tmsFiche yields a box outside the TOvCustomMessage
  // family, so the title can only be read from the window itself.
  EXPECT_FALSE(dynamic_cast<TOvCustomMessage*>(generale.get()));
  EXPECT_EQ(generale->windowTitle(), u"Titre"_qs);
}

TEST_F(BoitesMessage, LaBoiteAvecDelaiSeFermeSeuleEtRepondZero) {
  const auto boite = Boite(u"Publiée"_qs, QString(), tmsMessage, kBoutonMessageOk, 0, true);
  auto* delai = dynamic_cast<IDelai*>(boite.get());
  ASSERT_TRUE(delai);
  // A new box has no delay, even when created with avecDelai; SetDelai has to be called before the
  // box is displayed.
  EXPECT_EQ(delai->GetDelai(), 0);
  delai->SetDelai(200);
  EXPECT_EQ(delai->GetDelai(), 200);
  QElapsedTimer chrono;
  chrono.start();
  // Nobody clicks here, so this call returns only because the delay runs out. Without a working
  // delay the test would hang rather than fail.
  boite->Afficher(true);
  EXPECT_EQ(boite->ResultatModalBouton(), 0);
  // The bound is 50 ms under the 200 ms delay, which leaves room for an early timer while still
  // excluding a box that closes at once.
  EXPECT_GE(chrono.elapsed(), 150);
  EXPECT_EQ(boite->BoutonClique(), OvBAucun);
}

TEST_F(BoitesMessage, UnClicAvantLeDelaiDonneLeResultatDuBouton) {
  const auto boite = Boite(u"Continuer ?"_qs, u"Q"_qs, tmsConfirmation, kBoutonMessageOui | kBoutonMessageNon, 0, true);
  // One minute is far longer than the click needs, so the answer read below can only come from the
  // button and not from the delay, which would give 0.
  dynamic_cast<IDelai*>(boite.get())->SetDelai(60000);
  QPushButton* non = boite->Bouton(OvBNo);
  ASSERT_TRUE(non);
  // The pilot is armed before Afficher because that call blocks: the click has to happen from
  // inside the box's own event loop.
  TPiloteDialogue pilote([non](QDialog*) { non->click(); });
  boite->Afficher(true);
  EXPECT_EQ(boite->ResultatModalBouton(), kResultatNon);
  EXPECT_TRUE(pilote.Execute());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

using test::TPiloteDialogue;

TEST(TOvCustomMessage, TableDesGenres) {
  const QString application = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  struct Cas {
    const char* nom;
    // A factory rather than a ready box, because the content is a fresh label in each pass of the
    // loop and must exist before the box that receives it.
    std::function<TOvCustomMessage*(QWidget*)> creer;
    TOvBDBoutons boutons;
    QString titre;
    QColor couleur;
    bool enFile;
  };
  // Only the information box starts with EnFile set. The sheet box takes its caption as given,
  // while the two others append the application name to their kind.
  const std::vector<Cas> cas = {
      {"information", [](QWidget* c) { return new TOvInformation(nullptr, c); }, BD(OvBFermer),
       u"Information - "_qs + application, QColor(0x1B9465), true},
      {"confirmation", [](QWidget* c) { return new TOvConfirmation(nullptr, BD(OvBYes) | BD(OvBNo), c); },
       BD(OvBYes) | BD(OvBNo), u"Confirmation - "_qs + application, QColor(0xE55555), false},
      {"fiche", [](QWidget* c) { return new TOvMrFiche(nullptr, u"Fiche"_qs, c); }, BD(OvBFermer), u"Fiche"_qs,
       QColor(0xF38F19), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QLabel contenu(u"contenu"_qs);
    // The label is a local declared before the box, so it is destroyed after it. The box must
    // therefore let go of its content without deleting it.
    std::unique_ptr<TOvCustomMessage> boite(c.creer(&contenu));
    EXPECT_EQ(boite->Boutons(), c.boutons);
    EXPECT_EQ(boite->PanelTitre()->Caption(), c.titre);
    EXPECT_EQ(boite->CouleurTitre(), c.couleur);
    EXPECT_EQ(boite->EnFile(), c.enFile);
    EXPECT_FALSE(boite->EstModale());
    EXPECT_TRUE(boite->SansBordure());
    EXPECT_TRUE(boite->windowFlags().testFlag(Qt::FramelessWindowHint));
    // No help nor settings button on the title bar.
    EXPECT_FALSE(boite->PanelTitre()->BoutonAide());
    EXPECT_FALSE(boite->PanelTitre()->GetBouton(btConfiguration));
    // The content starts below the title bar.
    EXPECT_GE(boite->HauteurEnTete(), boite->PanelTitre()->height());
    // QRect::bottom is top + height - 1: a bar at y = 5 that is 30 high ends on row 34.
    EXPECT_GE(contenu.y(), boite->PanelTitre()->geometry().bottom());
    // EnFile follows the last SetNonModal. Passing the opposite of the initial value makes each
    // kind change state: information goes from true to false, the two others from false to true.
    boite->SetNonModal(!c.enFile);
    EXPECT_EQ(boite->EnFile(), !c.enFile);
  }
}

TEST(TOvCustomMessage, LeTitreSuitLIdentiteDeLApplication) {
  const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  // Read before the identity is registered, so these two show the fallback name. The same
  // functions must give another answer further down, which means the title cannot be kept from a
  // first call.
  EXPECT_EQ(TitreBoiteInformation(), u"Information - "_qs + executable);
  EXPECT_EQ(TitreBoiteConfirmation(), u"Confirmation - "_qs + executable);
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3});
  // From here on the registered name replaces the executable's. The box below is built after this
  // step, so its caption already carries "Console"; the version 12, 3 does not appear in it.
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IInformationApplication::IID,
                                                                                 identite);
  // Removes the identity on leaving the test. The dictionary is a singleton, and an identity left
  // in it would change the captions that TableDesGenres and LaBarreDeTitreDeChaqueGenre expect.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
  } retrait;
  QLabel contenu(u"contenu"_qs);
  TOvInformation boite(nullptr, &contenu);
  EXPECT_EQ(boite.PanelTitre()->Caption(), u"Information - Console"_qs);
  EXPECT_EQ(TitreBoiteConfirmation(), u"Confirmation - Console"_qs);
}

TEST(TOvCustomMessage, LeCadreEstPeintDeLaCouleurDuTitre) {
  QLabel contenu(u"contenu"_qs);
  TOvConfirmation boite(nullptr, BD(OvBYes) | BD(OvBNo), &contenu);
  // grab renders the widget into a pixmap without the box being shown, so no event loop or window
  // is needed.
  const QImage image = boite.grab().toImage();
  const int32_t milieu = image.height() / 2;
  // One pixel inside the edge, the frame; past the border, the content colour.
  EXPECT_EQ(QColor(image.pixel(1, milieu)), QColor(0xE55555));
  // Columns run from 0 to width - 1, so width - 2 is one pixel inside the right edge, the mirror
  // of column 1 on the left.
  EXPECT_EQ(QColor(image.pixel(image.width() - 2, milieu)), QColor(0xE55555));
  EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() - 2)), QColor(0xE55555));
  EXPECT_NE(QColor(image.pixel(boite.EpaisseurBord() + 1, milieu)), QColor(0xE55555));
}

TEST(TOvCustomMessage, LeBordSuitLaResolution) {
  QLabel contenu(u"contenu"_qs);
  TOvInformation boite(nullptr, &contenu);
  // The steps apply one after the other to the same box, so their order matters: 144/96 brings the
  // border to 5, 96/144 undoes it and gives 3, then 192/96 doubles 3 to 6.
  for (const auto& [m, d, bord] : {std::tuple{144, 96, 5}, std::tuple{96, 144, 3}, std::tuple{192, 96, 6}}) {
    boite.ChangeScale(m, d);
    EXPECT_EQ(boite.EpaisseurBord(), bord);
    EXPECT_EQ(boite.contentsMargins(), QMargins(bord, bord, bord, bord));
    const QImage image = boite.grab().toImage();
    // The frame widens with the border: the colour reaches its last pixel.
    EXPECT_EQ(QColor(image.pixel(bord - 1, image.height() / 2)), QColor(0x1B9465)) << m << '/' << d;
  }
}

TEST(TOvCustomMessage, LeFocusVaAOuiOuAuSeulBoutonFermer) {
  struct Cas {
    const char* nom;
    std::function<TOvCustomMessage*(QWidget*)> creer;
    TOvBDBouton focalise;
  };
  // The second case offers Annuler beside Oui, to show that Oui takes the focus without Non being
  // there. With neither, the single Fermer gets it.
  const std::vector<Cas> cas = {
      {"oui et non", [](QWidget* c) { return new TOvConfirmation(nullptr, BD(OvBYes) | BD(OvBNo), c); }, OvBYes},
      {"annuler et oui", [](QWidget* c) { return new TOvConfirmation(nullptr, BD(OvBCancel) | BD(OvBYes), c); },
       OvBYes},
      {"fermer seul", [](QWidget* c) { return new TOvInformation(nullptr, c); }, OvBFermer},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QLabel contenu(u"contenu"_qs);
    std::unique_ptr<TOvCustomMessage> boite(c.creer(&contenu));
    // Information boxes start with EnFile set, as TableDesGenres checks. Clearing it here displays
    // each kind under the same setting.
    boite->SetNonModal(false);
    QWidget* focalise = nullptr;
    // The focus is read while the box is open and kept in a local, then reject closes the box so
    // that Afficher can return.
    TPiloteDialogue pilote([&](QDialog* d) {
      focalise = d->focusWidget();
      d->reject();
    });
    boite->Afficher(true);
    EXPECT_TRUE(pilote.Execute());
    // Comparing pointers after closing is possible because the unique_ptr keeps the box and its
    // buttons alive until the end of the pass.
    EXPECT_EQ(focalise, boite->Bouton(c.focalise));
  }
}

// Enter presses the focused button, else the box's default one (Fermer
// alone, Oui, Valider); Escape stands for its cancelling button. The keys
// go to the control that has the focus, as typed.
TEST(TOvCustomMessage, EntreeEtEchapSurChaqueGenreDeBoite) {
  enum Focus { FocusDeLaBoite, FocusContenu, FocusAnnuler };
  struct Cas {
    const char* nom;
    // Returns the base class, so that message boxes and the general dialogue can share one table.
    std::function<TOvCustomBoiteDeDialogue*(QWidget*)> creer;
    Focus focus;
    int touche;
    int32_t resultat;
  };
  const auto information = [](QWidget* c) { return new TOvInformation(nullptr, c); };
  const auto ouiNon = [](QWidget* c) { return new TOvConfirmation(nullptr, BD(OvBYes) | BD(OvBNo), c); };
  const auto validerAnnuler = [](QWidget* c) {
    return new TOvBoiteDeDialogueGenerale(nullptr, BD(OvBOK) | BD(OvBCancel), u"Titre"_qs, c);
  };
  const auto fiche = [](QWidget* c) { return new TOvMrFiche(nullptr, u"Fiche"_qs, c); };
  // A box with Fermer alone answers 1 to both Enter and Escape, unlike a box closed by its delay,
  // which answers 0. In the last case Enter follows the focus: on Annuler it cancels, although
  // Valider is the default button.
  const std::vector<Cas> cas = {
      {"information, entrée", information, FocusDeLaBoite, Qt::Key_Return, 1},
      {"information, entrée du pavé", information, FocusDeLaBoite, Qt::Key_Enter, 1},
      {"information, échap", information, FocusDeLaBoite, Qt::Key_Escape, 1},
      {"fiche, entrée", fiche, FocusDeLaBoite, Qt::Key_Return, 1},
      {"oui et non, entrée", ouiNon, FocusDeLaBoite, Qt::Key_Return, kResultatOui},
      {"oui et non, échap", ouiNon, FocusDeLaBoite, Qt::Key_Escape, kResultatNon},
      {"valider et annuler, entrée dans le champ", validerAnnuler, FocusContenu, Qt::Key_Return, kResultatOk},
      {"valider et annuler, échap dans le champ", validerAnnuler, FocusContenu, Qt::Key_Escape, kResultatAnnuler},
      {"valider et annuler, entrée sur Annuler", validerAnnuler, FocusAnnuler, Qt::Key_Return, kResultatAnnuler},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QLineEdit contenu(u"contenu"_qs);
    std::unique_ptr<TOvCustomBoiteDeDialogue> boite(c.creer(&contenu));
    // SetNonModal belongs to the message boxes. The cast is null for the Valider and Annuler
    // dialogue, which is then left as it is.
    if (auto* message = dynamic_cast<TOvCustomMessage*>(boite.get())) message->SetNonModal(false);
    // NoFocus keeps the line edit from taking the focus when the box opens; otherwise the keys of
    // the FocusDeLaBoite cases would land in the field.
    contenu.setFocusPolicy(c.focus == FocusContenu ? Qt::StrongFocus : Qt::NoFocus);
    TPiloteDialogue pilote([&](QDialog* d) {
      if (c.focus == FocusContenu) contenu.setFocus();
      if (c.focus == FocusAnnuler) boite->Bouton(OvBCancel)->setFocus();
      // focusWidget is null when nothing in the dialogue holds the focus; the key then goes to the
      // dialogue itself.
      QWidget* cible = d->focusWidget() ? d->focusWidget() : d;
      // Qt separates Key_Return from Key_Enter, the one of the keypad, which arrives with
      // KeypadModifier. Sending the modifier makes the event match a real key press.
      QTest::keyClick(cible, static_cast<Qt::Key>(c.touche),
                      c.touche == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    });
    boite->Afficher(true);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(boite->ResultatModalBouton(), c.resultat);
  }
}

TEST(TOvCustomMessage, LeBoutonAideSelonIdentifiantEtServiceDesFiches) {
  QLabel contenu(u"contenu"_qs);
  TOvMrFiche boite(nullptr, u"Fiche"_qs, &contenu);
  QStringList aides;
  // Records the calls of the fallback handler, so that the test can tell a click handled by the
  // sheet service from one handled by OnAide.
  boite.OnAide = [&aides](QObject* sender) { aides.append(sender ? sender->metaObject()->className() : "nul"); };
  // An identifier without the sheet service: no button.
  boite.SetAide(u"AIDE_MESSAGES"_qs, nullptr);
  boite.MettreAJourBoutonAide();
  EXPECT_FALSE(boite.PanelTitre()->BoutonAide());
  const IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IMonsieurFiche::IID, fiches);
  // The ASSERT below may leave the test early, so the removal is tied to the scope. Declared after
  // the box, the guard runs before the box is destroyed.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID); }
  } retrait;
  // Registering the service does not by itself refresh the box in this test: the button is decided
  // again by this call, now that both identifier and service are present.
  boite.MettreAJourBoutonAide();
  ASSERT_TRUE(boite.PanelTitre()->BoutonAide());
  EXPECT_EQ(boite.PanelTitre()->BoutonAideControle()->toolTip(), u"Titre de AIDE_MESSAGES"_qs);
  boite.PanelTitre()->BoutonAideControle()->click();
  // With an identifier, the click asks the service for that sheet and OnAide stays silent, hence
  // the empty list on the next line.
  EXPECT_EQ(fiches->Montrees, QStringList{u"AIDE_MESSAGES"_qs});
  EXPECT_TRUE(aides.isEmpty());
  // Without an identifier the button goes; a click of the title's help runs OnAide.
  boite.SetAide(QString(), nullptr);
  boite.MettreAJourBoutonAide();
  EXPECT_FALSE(boite.PanelTitre()->BoutonAide());
  // The update above removed the button, so it is put back by hand to have something to click.
  boite.PanelTitre()->SetBoutonAide(true);
  boite.PanelTitre()->BoutonAideControle()->click();
  EXPECT_EQ(aides.size(), 1);
  // Still the one sheet from the first click: without an identifier the service is no longer
  // called.
  EXPECT_EQ(fiches->Montrees.size(), 1);
}

TEST(TOvCustomMessage, LeTitreEtLeCorpsDeplacentLaBoite) {
  QLabel contenu(u"contenu"_qs);
  TOvInformation boite(nullptr, &contenu);
  boite.SetNonModal(false);
  boite.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
  // The drag is tried from the title bar, then from the box itself. The start position is read
  // again in each pass because the first one has already moved the box.
  for (QWidget* cible : {static_cast<QWidget*>(boite.PanelTitre()), static_cast<QWidget*>(&boite)}) {
    SCOPED_TRACE(cible->metaObject()->className());
    const QPoint depart = boite.pos();
    QTest::mousePress(cible, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The platform has no system move offscreen: the box follows the pointer.
    ASSERT_EQ(QWidget::mouseGrabber(), &boite);
    // Built by hand to look like a drag: no button changes, the left one is held, and the global
    // position lies 25 pixels right and 15 down from where (40, 30) is on screen. That gap between
    // local and global positions makes the box move.
    QMouseEvent deplacement(QEvent::MouseMove, QPointF(40, 30), boite.mapToGlobal(QPointF(40, 30)) + QPointF(25, 15),
                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&boite, &deplacement);
    QTest::mouseRelease(&boite, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_NE(boite.pos(), depart);
    // The release has to give the mouse back; a grab kept here would still be held when the second
    // pass presses.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  }
  boite.hide();
}

}  // namespace
}  // namespace orvane
