/*
 * Runs the spell-checking dialog through its factory against a four-word French dictionary and
 * checks what it shows, what text it hands back and whether the call reports success. Ouvrir
 * blocks in the dialog while a pilot runs the test's action inside it, so checks on the open
 * dialog sit in the action and checks on the result follow the call. The last test replaces the
 * real factory by a recording one, to see what the edit field passes to it. The factory, the
 * on/off switch, the current language and the preferred languages are globals, set before each
 * test and reset after it.
 */
#include "ui/forms/orthographe/fiche_correcteur.h"

#include "application/langues/langues_preferees.h"
#include "platform/dossiers/correcteur_orthographique.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/orthographe/dictionnaires_personnalises.h"
#include "ui/forms/tests/fichiers_essai.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace orvane {
namespace {

using plateforme::TActionCorrective;

// French through the tests' own dictionary ("le chat dort bien"), spell
// checking switched on, the factory registered; the dialog driven by an
// action once it shows.
class FicheCorrecteur : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine reads these two files as a pair with the same base name. Words outside the .dic,
    // such as chta and xqzw below, are what the tests count on as errors.
    EcrireFichierEssai(moteur_.filePath(u"fr_FR.aff"_qs), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
    // The first line of a .dic file gives its number of words, here 4, and should follow when a
    // word is added.
    EcrireFichierEssai(moteur_.filePath(u"fr_FR.dic"_qs), "4\nle\nchat\ndort\nbien\n");
    plateforme::FixerDossiersDictionnaires({moteur_.path()});
    DefinirLanguesPrefereesThread({0x040C});
    // A failure here ends SetUp at once: gtest then skips the test body but still runs TearDown,
    // which therefore has to cope with a factory not yet set.
    ASSERT_TRUE(QDir().mkpath(RepertoireDictionnairesSysteme() + u"fr-FR"_qs));
    CorrectionOrthographiqueActive = true;
    // Emptied both here and in TearDown, so that a language chosen in one test's dialog is not the
    // one the next test starts from.
    LangueCorrecteurCourante.clear();
    InstanciateurCorrecteur = Creer<TInstanciateurRichEditDialog>();
  }
  // The factory goes first, then the settings it works with. The temporary folders are members, so
  // they are still there while this runs.
  void TearDown() override {
    InstanciateurCorrecteur = nullptr;
    CorrectionOrthographiqueActive = false;
    LangueCorrecteurCourante.clear();
    DefinirLanguesPrefereesThread({});
    plateforme::FixerDossiersDictionnaires({});
  }
  static QStringList Entrees(const TFormSpellRichEdit* fiche) {
    QStringList r;
    for (int i = 0; i < fiche->ListboxSuggestions()->count(); ++i)
      r.append(fiche->ListboxSuggestions()->item(i)->text());
    return r;
  }
  // Opens the dialog on the text; the action runs once it is active.
  bool Ouvrir(const QString& texte, int32_t limite, QString& corrige,
              const std::function<void(TFormSpellRichEdit*)>& action, const TValidationCorrecteur& validation = {}) {
    // The pilot has to exist before the call below, which returns only once the dialog is closed.
    // Holding the action by reference is enough, as it runs during that call.
    test::TPiloteDialogue pilote([&action](QDialog* d) {
      auto* fiche = dynamic_cast<TFormSpellRichEdit*>(d);
      // A failed ASSERT leaves only this lambda: the action is skipped while the opening call goes
      // on. The same holds for each ASSERT inside an action.
      ASSERT_NE(fiche, nullptr);
      // Several rounds of events, since handling one event may queue others; the action then sees
      // the dialog with its first check done.
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      action(fiche);
    });
    const bool ok = InstanciateurCorrecteur->OuvrirDialogueCorrection(nullptr, limite, QRect(200, 200, 100, 60), 0, 2,
                                                                      texte, corrige, {}, validation, {}, true);
    // Without this, a dialog that never opened would leave all the action's checks unrun and the
    // test could still pass.
    EXPECT_TRUE(pilote.Execute());
    return ok;
  }

  test::TRacinesTemporaires racines_;
  QTemporaryDir moteur_;
  test::TMessagesProgramme messages_;
};

// Closing a text without errors counts as success: the call answers true and gives the text back
// unchanged.
TEST_F(FicheCorrecteur, LegendesEtTexteSansErreur) {
  QString corrige;
  const bool ok = Ouvrir(u"le chat dort"_qs, 0, corrige, [](TFormSpellRichEdit* f) {
    EXPECT_EQ(f->windowTitle(), u"Correcteur orthographique"_qs);
    EXPECT_EQ(f->LblNotFoundText()->text(), u"Le texte ci-dessous contient potentiellement des erreurs"_qs);
    EXPECT_EQ(f->LblSuggestions()->text(), u"Double cliquer pour appliquer la correction"_qs);
    EXPECT_EQ(f->BtnDicos()->Caption(), u"Dictionnaires personnalisés"_qs);
    EXPECT_EQ(f->BtnLangues()->Caption(), u"Paramètres de Langues"_qs);
    EXPECT_EQ(f->BtnFermer()->text(), u"Fermer"_qs);
    EXPECT_EQ(f->BtnAppliquerCorrection()->text(), u"Appliquer la correction"_qs);
    EXPECT_EQ(f->BtnIgnoreAll()->text(), u"Ignorer tout"_qs);
    EXPECT_EQ(f->BtnAdd()->text(), u"Ajouter au dictionnaire (%1)"_qs.arg(NomAfficheLangue(u"fr-FR"_qs)));
    EXPECT_FALSE(f->RichEditCorrecteurSaisie()->CorrecteurAvanceAutorise()) << "no nested dialog";
    // Placed just inside the rectangle's left, centred on its height.
    EXPECT_EQ(f->geometry().x(), 200);
    // The rectangle covers rows 200 to 259, and QRect divides in whole numbers: (200 + 259) / 2
    // gives 229 as the row to match.
    EXPECT_EQ(f->geometry().center().y(), QRect(200, 200, 100, 60).center().y());
    // No error: open on the text, nothing to apply.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ListboxSuggestions()->count(), 0);
    EXPECT_FALSE(f->BtnAppliquerCorrection()->isEnabled());
    f->BtnFermer()->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(corrige, u"le chat dort"_qs);
}

// Nothing clicks Fermer here; the test ends only because removing the last error closes the dialog
// by itself.
TEST_F(FicheCorrecteur, MotRepeteSupprimeEtFermetureALaDerniereErreur) {
  QString corrige;
  const bool ok = Ouvrir(u"le chat chat"_qs, 0, corrige, [](TFormSpellRichEdit* f) {
    ASSERT_GE(f->ListboxSuggestions()->count(), 1);
    EXPECT_EQ(Entrees(f).front(), u"Supprimer le mot en doublon"_qs);
    EXPECT_TRUE(TFormSpellRichEdit::EstEntreeSuppression(f->ListboxSuggestions()->item(0)));
    EXPECT_FALSE(f->BtnIgnoreAll()->isEnabled());
    // The button is disabled, and clicking a disabled button does nothing, so the correction is
    // applied by calling the method. The expected result has no trailing space: the space before
    // the second chat goes with the word.
    EXPECT_FALSE(f->BtnAppliquerCorrection()->isEnabled());
    EXPECT_EQ(f->RichEditCorrecteurSaisie()->textCursor().selectedText(), u"chat"_qs);
    // Applying deletes the word; no error remains: the dialog closes.
    f->Appliquer();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(corrige, u"le chat"_qs);
}

// Two errors in one text, ended in two ways: chta is replaced, xqzw is ignored and so stays in the
// returned text.
TEST_F(FicheCorrecteur, SuggestionAppliqueeEtMotIgnore) {
  QString corrige;
  const bool ok = Ouvrir(u"le chta dort xqzw"_qs, 0, corrige, [](TFormSpellRichEdit* f) {
    EXPECT_EQ(f->RichEditCorrecteurSaisie()->textCursor().selectedText(), u"chta"_qs);
    EXPECT_TRUE(Entrees(f).contains(u"chat"_qs));
    EXPECT_TRUE(f->BtnIgnoreAll()->isEnabled());
    // The row is looked up by its text because the order of the suggestions belongs to the engine.
    // If chat were missing, indexOf would give -1, which selects no row; the check above reports
    // that case.
    f->ListboxSuggestions()->setCurrentRow(static_cast<int>(Entrees(f).indexOf(u"chat"_qs)));
    f->BtnAppliquerCorrection()->click();
    // The next error; ignored, none remains: closed.
    EXPECT_EQ(f->RichEditCorrecteurSaisie()->textCursor().selectedText(), u"xqzw"_qs);
    f->BtnIgnoreAll()->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(corrige, u"le chat dort xqzw"_qs);
}

TEST_F(FicheCorrecteur, TexteTropLongEtRefusGardeLaFiche) {
  // Answers to the truncation question, in order: the first closing is refused and keeps the
  // dialog open, the second is agreed to and cuts the text.
  messages_->Reponses = {kResultatNon, kResultatOui};
  QString corrige;
  const bool ok = Ouvrir(u"le chat dort"_qs, 5, corrige, [this](TFormSpellRichEdit* f) {
    f->BtnFermer()->click();
    ASSERT_EQ(messages_->Messages.size(), 1);
    EXPECT_EQ(messages_->Messages[0],
              u"1||Le texte corrigé est plus long que le maximum autorisé, il va être tronqué"_qs);
    // The text has 12 characters for a limit of 5: "le ch" fits and the 7 characters of "at dort"
    // are selected as the excess.
    EXPECT_EQ(f->RichEditCorrecteurSaisie()->textCursor().selectedText(), u"at dort"_qs) << "the excess selected";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ModalResult(), 0);
    // Exchanging the text while open.
    QString ancien;
    EXPECT_TRUE(InstanciateurCorrecteur->EchangerTexteDialogue(u"le chien dort"_qs, ancien));
    // The old text comes back already cut to the limit, although the dialog was still showing all
    // of it.
    EXPECT_EQ(ancien, u"le ch"_qs);
    // This closing works on the exchanged text: "le chien dort" cut to five characters is "le ch"
    // again.
    f->BtnFermer()->click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(corrige, u"le ch"_qs) << "cut to the limit once agreed";
  // With the dialog closed there is nothing to exchange: the call answers false and clears the
  // output, which starts as x to make the clearing visible.
  QString ancien = u"x"_qs;
  EXPECT_FALSE(InstanciateurCorrecteur->EchangerTexteDialogue(u"y"_qs, ancien));
  EXPECT_TRUE(ancien.isEmpty());
}

// A refusal by the validation normally sends the user back to an error. With none in the text the
// dialog closes instead, the call fails and the output, x at the start, is emptied.
TEST_F(FicheCorrecteur, ValidationRefuseeSansErreurFerme) {
  int appels = 0;
  QString corrige = u"x"_qs;
  const bool ok = Ouvrir(
      u"le chat"_qs, 0, corrige, [](TFormSpellRichEdit* f) { f->BtnFermer()->click(); },
      [&appels](ISpellRichEditDialog* dialogue) {
        ++appels;
        EXPECT_NE(dialogue, nullptr);
        return false;
      });
  EXPECT_FALSE(ok);
  EXPECT_EQ(appels, 1) << "no endless walk";
  EXPECT_TRUE(corrige.isEmpty());
}

// Records what the field passes to the factory and answers a text.
class TInstanciateurEssai : public TObjetInterfacable, public IInstanciateurSpellRichEditDialog {
 public:
  TInstanciateurEssai() : TObjetInterfacable(true) {}
  // Opens no window: it copies its arguments into the fields below and answers at once with
  // Reponse, so a test can read them as soon as the field's call returns.
  bool OuvrirDialogueCorrection(QWidget* controle, int32_t longueurMax, const QRect& rectangle, uint8_t horizontal,
                                uint8_t vertical, const QString& texte, QString& texteCorrige,
                                const TOnCountCharProc& /*compteur*/, const TValidationCorrecteur& validation,
                                const TAffichageCorrecteur& affichage, bool affichageImmediat) override {
    Controle = controle;
    Longueur = longueurMax;
    Rectangle = rectangle;
    Options = {horizontal, vertical};
    Texte = texte;
    // True only when both callbacks are empty; one of them being set is enough to make it false.
    SansEvenements = !validation && !affichage;
    Immediat = affichageImmediat;
    // Read during the call, because the field is expected to take its handler off only while the
    // dialog is open. The cast is unchecked, so the control must be a TOvSpellRichEdit and not
    // null.
    FinEditionDetachee = !static_cast<TOvSpellRichEdit*>(controle)->OnEndEdit;
    texteCorrige = Reponse;
    return !Reponse.isEmpty();
  }
  // Behaves like a factory with no dialog open: false, and an emptied output.
  bool EchangerTexteDialogue(const QString& /*nouveau*/, QString& ancien) override {
    ancien.clear();
    return false;
  }

  QWidget* Controle = nullptr;
  int32_t Longueur = 0;
  QRect Rectangle;
  std::pair<uint8_t, uint8_t> Options;
  QString Texte;
  bool SansEvenements = false;
  bool Immediat = false;
  bool FinEditionDetachee = false;
  // Text to hand back; left empty, it makes the opening return false, as a cancelled dialog would.
  QString Reponse;

 protected:
  // The factory interface is answered here first and the rest is left to the base, which does not
  // know of the interface added by this class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurSpellRichEditDialog>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(FicheCorrecteur, CorrecteurAvanceDuChamp) {
  // The test keeps its own reference, through which it sets the answer and reads the records.
  IPtr<TInstanciateurEssai> essai = Creer<TInstanciateurEssai>();
  InstanciateurCorrecteur = essai.get();
  QWidget fiche;
  fiche.setGeometry(100, 100, 500, 300);
  auto* memo = new TOvSpellRichEdit(&fiche);
  memo->setGeometry(10, 20, 200, 100);
  memo->SetMaxLength(40);
  memo->SetTexte(u"le chta"_qs);
  int finsEdition = 0;
  memo->OnEndEdit = [&finsEdition](QObject*) { ++finsEdition; };
  fiche.show();
  // Entry 14 with the advanced corrector allowed and no counter event.
  memo->PreparerMenuContextuel();
  EXPECT_TRUE(memo->EntreeMenu(14)->isVisible());
  // A handler that counts characters its own way hides the entry, even one that does nothing;
  // preparing the menu again is what brings the entry up to date.
  memo->OnCountChar = [](QObject*, const QString&, TCountCharInfo&) {};
  memo->PreparerMenuContextuel();
  EXPECT_FALSE(memo->EntreeMenu(14)->isVisible());
  memo->OnCountChar = nullptr;
  essai->Reponse = u"le chat"_qs;
  memo->EntreeMenu(14)->trigger();
  EXPECT_EQ(essai->Controle, memo);
  EXPECT_EQ(essai->Longueur, 40);
  // The rectangle starts at the field's top right corner and has the field's size. With the form's
  // client area at 100,100 and the field at 10,20 with a width of 200, the corner is at 310,120.
  EXPECT_EQ(essai->Rectangle, QRect(memo->mapToGlobal(QPoint(memo->width(), 0)), memo->size()));
  EXPECT_EQ(essai->Options, (std::pair<uint8_t, uint8_t>{0, 2}));
  EXPECT_EQ(essai->Texte, u"le chta"_qs);
  EXPECT_TRUE(essai->SansEvenements);
  EXPECT_TRUE(essai->Immediat);
  EXPECT_TRUE(essai->FinEditionDetachee);
  EXPECT_TRUE(static_cast<bool>(memo->OnEndEdit)) << "given back";
  EXPECT_EQ(memo->GetTexte(), u"le chat"_qs);
  // Cancelled: the text stays.
  essai->Reponse.clear();
  // Called directly, without the menu. The factory returns false together with an empty text, and
  // the field must not take that text over its own.
  memo->OuvrirCorrecteurAvance();
  EXPECT_EQ(memo->GetTexte(), u"le chat"_qs);
}

}  // namespace
}  // namespace orvane
