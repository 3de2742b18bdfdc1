/*
 * Tests a text field with spell checking, from its helper functions up to the whole widget. The
 * early tests mostly call free functions for the counter, height, frame and links. MemoAffiche
 * then shows the field in a form with its timers, clipboard text and link opening replaced, so a
 * test fires a tick instead of waiting. MemoVerification and MemoPreparation write tiny
 * dictionaries and point the engine at them before the field prepares its checker. The checking
 * switch, current language and dictionary folders are global, so the fixtures reset them
 * afterwards.
 */
#include "ui/forms/orthographe/memo_orthographe.h"

#include "application/langues/langues_preferees.h"
#include "foundation/systeme/informations_systeme.h"
#include "platform/dossiers/correcteur_orthographique.h"
#include "testing/application_essai.h"
#include "testing/ecrans/minuterie_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/forms/orthographe/dialogue_correcteur.h"
#include "ui/forms/menus/menu_contextuel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TMinuterieEssai;

// Outside the basic plane, so it takes two UTF-16 units in a QString. The cutting test uses it to
// place a limit in the middle of the pair.
const QString kEmoji = u"\U0001F600"_qs;

// Spell checking switched on as the graphical start-up does, no language
// chosen yet; both put back afterwards.
class TCorrectionActive {
 public:
  // Has to run before a field is created: a field made while the switch is off starts with its
  // checking property off. The fixtures hold this object as a member, which is built before SetUp
  // runs.
  TCorrectionActive() {
    CorrectionOrthographiqueActive = true;
    LangueCorrecteurCourante.clear();
  }
  // Sets fixed values rather than the earlier ones, so two of these objects must not overlap: the
  // end of the first would switch checking off for the other.
  ~TCorrectionActive() {
    CorrectionOrthographiqueActive = false;
    LangueCorrecteurCourante.clear();
  }
  // A copy would switch checking off at its own end, while the first object is still in use.
  TCorrectionActive(const TCorrectionActive&) = delete;
  TCorrectionActive& operator=(const TCorrectionActive&) = delete;
};

TFileDicObj Dictionnaire(const QString& langue, const QString& nom) {
  TFileDicObj d;
  d.DictLangName = langue;
  d.UIName = nom;
  return d;
}

// In these cases the counter turns red above nine tenths of the limit: 90 of 100 is grey and 91
// red, 9 of 10 is grey and 10 red. A limit of 0 means no limit, so 5000 stands alone, in grey.
TEST(MemoOrthographe, CompteurAutourDeLaLimite) {
  struct Cas {
    int32_t longueur;
    int32_t limite;
    QString texte;
    TypeMemoFontColor couleur;
  };
  const std::vector<Cas> cas = {
      {90, 100, u"90/100"_qs, TypeMemoFontColor::mfcGrayed}, {91, 100, u"91/100"_qs, TypeMemoFontColor::mfcRed},
      {100, 100, u"100/100"_qs, TypeMemoFontColor::mfcRed},  {9, 10, u"9/10"_qs, TypeMemoFontColor::mfcGrayed},
      {10, 10, u"10/10"_qs, TypeMemoFontColor::mfcRed},      {5000, 0, u"5000"_qs, TypeMemoFontColor::mfcGrayed},
  };
  for (const Cas& c : cas) {
    const TCompteurMemo compteur = CompteurMemo(c.longueur, c.limite);
    EXPECT_EQ(compteur.Infos.FCaption, c.texte);
    EXPECT_EQ(compteur.Infos.FCaptionClr, c.couleur) << c.texte.toStdString();
    EXPECT_EQ(compteur.Infos.FTxtLength, c.longueur);
    // The reserve is the text "100 - " for a limit of 100, and is empty when there is no limit.
    EXPECT_EQ(compteur.Reserve, c.limite > 0 ? u"%1 - "_qs.arg(c.limite) : QString());
  }
  EXPECT_EQ(CouleurMemo(TypeMemoFontColor::mfcRed), CouleurRouge(false));
  EXPECT_EQ(CouleurMemo(TypeMemoFontColor::mfcGrayed), CouleurTexte(false));
  EXPECT_EQ(CouleurMemo(TypeMemoFontColor::mfcDefault), CouleurTexte(true));
}

// The expected sums are written in parts: 4 for the border, 10 for each line, 14 for the footer or
// the caption. The line count is at least three, a trailing line feed adds one, and the maximum
// cuts the result: 9 lines and a line feed make 10, cut to 6, so 4 + 60 + 14. The extra line obeys
// the same maximum: 6 + 1 is cut back to 6.
TEST(MemoOrthographe, HauteurSelonLesLignesLePlafondEtLaLigneEnPlus) {
  struct Cas {
    const char* nom;
    TParametresHauteurMemo p;
    int32_t attendu;
  };
  // Sets the fields that vary and leaves border and counter at their defaults, which is why most
  // sums hold both the 4 and the 14.
  auto p = [](int32_t lignes, bool finLigne, int32_t max, bool enPlus, bool lectureSeule) {
    TParametresHauteurMemo r;
    r.Lignes = lignes;
    r.FinLigne = finLigne;
    r.MaxVisibleLines = max;
    r.LigneEnPlus = enPlus;
    r.LectureSeule = lectureSeule;
    r.HauteurLigne = 10;
    r.HauteurTitre = 14;
    return r;
  };
  // Takes away border and counter and adds the caption, so the 4 disappears and the 14 that
  // remains is the caption's.
  TParametresHauteurMemo sansCadre = p(5, false, 0, false, false);
  sansCadre.Bordure = false;
  sansCadre.Compteur = false;
  sansCadre.AvecCaption = true;
  const std::vector<Cas> cas = {
      {"at least three lines", p(1, false, 0, false, false), 4 + 30 + 14},
      {"five lines", p(5, false, 0, false, false), 4 + 50 + 14},
      {"trailing line feed", p(5, true, 0, false, false), 4 + 60 + 14},
      {"capped", p(9, true, 6, false, false), 4 + 60 + 14},
      {"extra line", p(5, false, 0, true, false), 4 + 60 + 14},
      {"extra line capped again", p(6, false, 6, true, false), 4 + 60 + 14},
      {"no extra line read-only", p(5, false, 0, true, true), 4 + 50 + 14},
      {"caption without border and counter", sansCadre, 50 + 14},
  };
  for (const Cas& c : cas) EXPECT_EQ(HauteurMemo(c.p), c.attendu) << c.nom;
}

// With lines of 13, three of them make 39: a height of 39 has no footer and 40 has one. The footer
// takes the title height, 17, and the bottom margin is that plus 1 for the border, 18.
TEST(MemoOrthographe, CadreEtPiedSelonLaHauteur) {
  // The footer needs three line heights below the height.
  const TCadreMemo bas = CadreMemo(39, true, true, false, 13, 17);
  EXPECT_EQ(bas.HauteurPied, 0);
  EXPECT_EQ(bas.Bas, 1);
  const TCadreMemo haut = CadreMemo(40, true, true, false, 13, 17);
  EXPECT_EQ(haut.HauteurPied, 17);
  EXPECT_EQ(haut.Bas, 18);
  EXPECT_EQ(haut.Haut, 1);
  const TCadreMemo legende = CadreMemo(100, false, false, true, 13, 17);
  EXPECT_EQ(legende.Haut, 17);
  EXPECT_EQ(legende.Gauche, 0);
  EXPECT_EQ(legende.Bas, 0);
  // Never a negative text area.
  const TCadreMemo serre = CadreMemo(20, true, true, true, 5, 17);
  // The border takes 2 of the 20, which leaves 18 for a caption and a footer that would want 17
  // each. They are reduced to fill those 18 exactly, so the text area ends at zero height.
  EXPECT_EQ(serre.HauteurLegende + serre.HauteurPied + 2, 20);

  // The hint needs 8 pixels to spare: 100 - 60 - 32 leaves 8 and fits, 100 - 60 - 33 leaves 7 and
  // does not.
  EXPECT_TRUE(IndiceSautDeLigneTient(100, 60, 32));
  EXPECT_FALSE(IndiceSautDeLigneTient(100, 60, 33));
}

TEST(MemoOrthographe, LiensDuTexteSeulementWebEtMail) {
  const QString texte = u"voir https://exemple.fr/aide, ou (mailto:a@b.fr) file:///etc/passwd www.x.fr"_qs;
  // Position 10 is the colon of "https:", as the link starts at 5.
  EXPECT_EQ(LienALaPosition(texte, 10), u"https://exemple.fr/aide"_qs);
  EXPECT_EQ(LienALaPosition(texte, texte.indexOf(u"mailto") + 2), u"mailto:a@b.fr"_qs);
  EXPECT_TRUE(LienALaPosition(texte, texte.indexOf(u"file:") + 2).isEmpty());
  EXPECT_TRUE(LienALaPosition(texte, texte.indexOf(u"www.") + 2).isEmpty());
  EXPECT_TRUE(LienALaPosition(texte, 1).isEmpty());
  // A scheme with nothing behind it is no link.
  EXPECT_TRUE(LienALaPosition(u"http://"_qs, 3).isEmpty());
}

// The links of a text of several blocks are underlined each in its own
// block, whatever the block's place; a block that loses its link loses its
// underline, one that gains one is underlined, and turning links off
// clears them all.
TEST(MemoOrthographe, LiensSoulignesDansChaqueBloc) {
  TOvSpellRichEdit memo;
  memo.SetAutoTrim(false);
  // The CR LF counts as one break, so this makes four blocks, numbered 0 to 3. Block 3 holds a
  // scheme in capitals, which counts as a link, and a file address, which does not.
  memo.SetTexte(u"aucun lien : ici\r\nvoir https://a.fr/x et mailto:b@c.fr\nrien\n(HTTP://Z.FR/y) file:///t"_qs);
  // Collects the underlined pieces of a block from the formats of its layout. The underlines live
  // there and not in the document's character formats, where this search would find nothing.
  const auto soulignes = [&memo](int numero) {
    QStringList liens;
    const QTextBlock bloc = memo.document()->findBlockByNumber(numero);
    for (const QTextLayout::FormatRange& plage : bloc.layout()->formats())
      if (plage.format.fontUnderline()) liens << bloc.text().mid(plage.start, plage.length);
    return liens;
  };
  // The selection stops at the end of the block and leaves the break out, so the number of blocks
  // and their numbering stay the same for the following steps.
  const auto remplacerBloc = [&memo](int numero, const QString& texte) {
    QTextCursor curseur(memo.document()->findBlockByNumber(numero));
    curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    curseur.insertText(texte);
  };
  struct Cas {
    const char* etape;
    std::function<void()> action;
    std::vector<QStringList> liens;  // per block
  };
  // The steps build on one another and must keep this order: when links are turned on again, the
  // last one expects the link added to block 2 and still none in block 1, which lost its own in
  // the second step.
  const std::vector<Cas> cas = {
      {"pose", [] {}, {{}, {u"https://a.fr/x"_qs, u"mailto:b@c.fr"_qs}, {}, {u"HTTP://Z.FR/y"_qs}}},
      {"lien retire", [&] { remplacerBloc(1, u"plus de lien"_qs); }, {{}, {}, {}, {u"HTTP://Z.FR/y"_qs}}},
      {"lien ajoute",
       [&] { remplacerBloc(2, u"https://n.fr rien"_qs); },
       {{}, {}, {u"https://n.fr"_qs}, {u"HTTP://Z.FR/y"_qs}}},
      {"liens coupes", [&] { memo.SetEnableURLs(false); }, {{}, {}, {}, {}}},
      {"liens remis", [&] { memo.SetEnableURLs(true); }, {{}, {}, {u"https://n.fr"_qs}, {u"HTTP://Z.FR/y"_qs}}},
  };
  for (const Cas& c : cas) {
    c.action();
    for (int b = 0; b < static_cast<int>(c.liens.size()); ++b)
      EXPECT_EQ(soulignes(b), c.liens[static_cast<size_t>(b)]) << c.etape << " " << b;
  }
}

// A visible form holding a focused field, with hand-driven timers and clipboard.
class MemoAffiche : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty folder, so that dictionaries installed on the machine cannot influence these tests.
    plateforme::FixerDossiersDictionnaires({sansDictionnaire_.path()});
    fiche_.setGeometry(100, 100, 500, 300);
    auto hauteur = std::make_unique<TMinuterieEssai>();
    auto bulle = std::make_unique<TMinuterieEssai>();
    // The raw pointers are taken before the timers are moved into the field, which owns them from
    // then on. They are valid as long as the field is.
    hauteur_ = hauteur.get();
    bulle_ = bulle.get();
    // The form is the Qt parent and deletes the field, so the fixture keeps a plain pointer.
    memo_ = new TOvSpellRichEdit(&fiche_, std::move(hauteur), std::move(bulle));
    memo_->setGeometry(10, 10, 300, 150);
    // The field asks this function for the clipboard text, so a test sets a string instead of
    // touching the system clipboard.
    memo_->TextePressePapiers = [this] { return pressePapiers_; };
    // Notes the link and reports success; nothing is opened outside the test.
    memo_->OuvrirUnLien = [this](const QString& lien) {
      liens_.append(lien);
      return true;
    };
    fiche_.show();
    fiche_.activateWindow();
    memo_->setFocus(Qt::OtherFocusReason);
    // Lets the activation and focus events arrive before the test body starts, since the tests
    // type into a focused field.
    QApplication::processEvents();
  }
  void Taper(const QString& texte) { QTest::keyClicks(memo_, texte); }
  void Touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
    QTest::keyClick(memo_, touche, modificateurs);
  }
  // textCursor gives a copy, so moving it has no effect until it is set back on the field.
  void PlacerCurseur(int position) {
    QTextCursor curseur = memo_->textCursor();
    curseur.setPosition(position);
    memo_->setTextCursor(curseur);
  }
  // The anchor stays at the first position and the caret goes to the second, which is not part of
  // the selection: 0 to 3 selects three characters.
  void Selectionner(int debut, int fin) {
    QTextCursor curseur = memo_->textCursor();
    curseur.setPosition(debut);
    curseur.setPosition(fin, QTextCursor::KeepAnchor);
    memo_->setTextCursor(curseur);
  }
  // Fires the tip's timer by hand. One tick stands for a tenth of a second, as the tip test below
  // counts 29 of them as 2.9 s.
  void TicsBulle(int32_t nombre) {
    for (int32_t i = 0; i < nombre; ++i) bulle_->Expirer();
  }

  void TearDown() override { plateforme::FixerDossiersDictionnaires({}); }

  // The order of the members matters: the switch, the roots and the screen are in place before the
  // form is built, and the form, with the field in it, is destroyed before them.
  TCorrectionActive correction_;
  test::TRacinesTemporaires racines_;
  QTemporaryDir sansDictionnaire_;
  TEcransFixes ecrans_{{QRect(0, 0, 1600, 900)}};
  QWidget fiche_;
  TOvSpellRichEdit* memo_ = nullptr;
  TMinuterieEssai* hauteur_ = nullptr;
  TMinuterieEssai* bulle_ = nullptr;
  QString pressePapiers_;
  QStringList liens_;
};

const QString kMessageDix = u"Le nombre de caractères est limité à 10"_qs;

TEST_F(MemoAffiche, ValeursParDefautEtMenu) {
  EXPECT_TRUE(memo_->AutoTrim());
  EXPECT_TRUE(memo_->SpellCheckingOrvane());
  EXPECT_TRUE(memo_->ShowBorder());
  EXPECT_FALSE(memo_->ShowCaption());
  EXPECT_TRUE(memo_->ShowCharCount());
  EXPECT_TRUE(memo_->ShowHint());
  EXPECT_TRUE(memo_->WantReturns());
  EXPECT_FALSE(memo_->WantTabs());
  EXPECT_TRUE(memo_->EnableURLs());
  EXPECT_TRUE(memo_->CorrecteurAvanceAutorise());
  EXPECT_EQ(memo_->MaxVisibleLines(), 0);
  EXPECT_EQ(memo_->LimiteAffichee(), 0);
  EXPECT_EQ(memo_->EtatEdition(), 0);
  EXPECT_EQ(memo_->font().pointSize(), 8);
  EXPECT_EQ(memo_->palette().color(QPalette::Base), CouleurQt(CouleurFondSaisie(false)));
  // The background follows the read-only state at once, without a new show or a focus change.
  memo_->SetReadOnly(true);
  EXPECT_EQ(memo_->palette().color(QPalette::Base), CouleurQt(CouleurFondSaisie(true)));

  // EntreeMenu counts from 1 with the separators included: 1 adds to the dictionary, 2 deletes a
  // repeated word, 3 holds the dictionary settings, 5 undoes, 7 to 10 cut, copy, paste and delete,
  // 12 selects all and 14 opens the advanced corrector. The tests below use these numbers, so
  // moving an entry means changing them there too.
  const QStringList attendu = {u"Ajouter au dictionnaire"_qs,
                               u"Effacer mot dupliqué"_qs,
                               u"Paramètres des dictionnaires"_qs,
                               QString(),
                               u"Annuler"_qs,
                               QString(),
                               u"Couper"_qs,
                               u"Copier"_qs,
                               u"Coller"_qs,
                               u"Supprimer"_qs,
                               QString(),
                               u"Sélectionner tout"_qs,
                               QString(),
                               u"Afficher le correcteur avancé"_qs};
  QStringList titres;
  for (QAction* entree : memo_->MenuContextuel()->actions())
    titres.append(entree->isSeparator() ? QString() : entree->text());
  EXPECT_EQ(titres, attendu);
  EXPECT_NE(memo_->EntreeMenu(3)->menu(), nullptr);
}

TEST_F(MemoAffiche, EntreesDuMenuSelonLEtat) {
  // Temporary entries go at each opening.
  memo_->MenuContextuel()->addAction(u"suggestion"_qs);
  pressePapiers_ = u"x"_qs;
  memo_->SetTexte(u"bonjour"_qs);
  Selectionner(0, 3);
  memo_->PreparerMenuContextuel();
  // The fixed menu has 14 entries with its separators; the one added above would make 15 if it had
  // stayed.
  EXPECT_EQ(memo_->MenuContextuel()->actions().size(), 14);
  for (int numero : {1, 2}) EXPECT_FALSE(memo_->EntreeMenu(numero)->isVisible()) << numero;
  EXPECT_TRUE(memo_->EntreeMenu(14)->isVisible()) << "the advanced corrector, allowed and without counter event";
  // Reads the six editing entries in menu order. The states are worked out by
  // PreparerMenuContextuel, so it must be called before each reading.
  auto actives = [this] {
    std::vector<bool> r;
    for (int numero : {5, 7, 8, 9, 10, 12}) r.push_back(memo_->EntreeMenu(numero)->isEnabled());
    return r;
  };
  // Undo, cut, copy, paste, delete, select all.
  EXPECT_EQ(actives(), (std::vector<bool>{false, true, true, true, true, true}));
  // With the whole text selected there is nothing more to select, so the last state goes off; the
  // empty clipboard turns paste off.
  memo_->selectAll();
  pressePapiers_.clear();
  memo_->PreparerMenuContextuel();
  EXPECT_EQ(actives(), (std::vector<bool>{false, true, true, false, true, false}));
  // Read-only leaves copy and select all. The clipboard is filled again so that paste is off for
  // the read-only state and not for want of text.
  memo_->SetReadOnly(true);
  pressePapiers_ = u"x"_qs;
  Selectionner(0, 3);
  memo_->PreparerMenuContextuel();
  EXPECT_EQ(actives(), (std::vector<bool>{false, false, true, false, false, true}));
  memo_->SetReadOnly(false);
  // Undo was off after SetTexte; a typed letter makes it available.
  Taper(u"a"_qs);
  memo_->PreparerMenuContextuel();
  EXPECT_TRUE(memo_->EntreeMenu(5)->isEnabled());
  memo_->EntreeMenu(12)->trigger();
  EXPECT_EQ(memo_->textCursor().selectedText(), memo_->GetTexte());
  // Triggering a disabled action does nothing in Qt. The menu was prepared before everything was
  // selected, so delete is still off here and works once the menu has been prepared again.
  memo_->EntreeMenu(10)->trigger();
  EXPECT_FALSE(memo_->GetTexte().isEmpty()) << "disabled at the last opening, without selection";
  memo_->PreparerMenuContextuel();
  memo_->EntreeMenu(10)->trigger();
  EXPECT_TRUE(memo_->GetTexte().isEmpty());
}

TEST_F(MemoAffiche, FrappeALaLimite) {
  memo_->SetMaxLength(10);
  Taper(u"abcdefghij"_qs);
  ASSERT_EQ(memo_->GetTexte(), u"abcdefghij"_qs);
  // Reaching the limit exactly is allowed and shows no tip; the tip comes with the first refused
  // letter.
  EXPECT_FALSE(memo_->BulleAffichee());
  Taper(u"k"_qs);
  EXPECT_EQ(memo_->GetTexte(), u"abcdefghij"_qs);
  ASSERT_TRUE(memo_->BulleAffichee());
  EXPECT_EQ(memo_->TexteBulle(), kMessageDix);
  // Enter and Tab (with WantTabs) are swallowed too.
  Touche(Qt::Key_Return);
  memo_->SetWantTabs(true);
  Touche(Qt::Key_Tab);
  EXPECT_EQ(memo_->GetTexte(), u"abcdefghij"_qs);
  // Copying still works; Backspace shortens a full field and hides the tip.
  memo_->selectAll();
  Touche(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"abcdefghij"_qs);
  PlacerCurseur(10);
  Taper(u"k"_qs);
  ASSERT_TRUE(memo_->BulleAffichee());
  Touche(Qt::Key_Backspace);
  EXPECT_EQ(memo_->GetTexte(), u"abcdefghi"_qs);
  EXPECT_FALSE(memo_->BulleAffichee());
  // The caret is at the end after the Backspace, so this Delete removes nothing; the one at
  // position 0 takes the "b" that follows the caret, as the expected text shows.
  Touche(Qt::Key_Delete);
  PlacerCurseur(0);
  Touche(Qt::Key_Delete);
  EXPECT_EQ(memo_->GetTexte(), u"bcdefghi"_qs);
  // A letter replacing a selection passes.
  Taper(u"xy"_qs);
  // Typing "xy" brought the field back to ten characters. Replacing the selected "x" keeps the
  // length at ten, so the letter is let through although the field is full.
  Selectionner(0, 1);
  Taper(u"z"_qs);
  EXPECT_EQ(memo_->GetTexte(), u"zybcdefghi"_qs);
}

TEST_F(MemoAffiche, BulleDureeEtDeuxiemeMessage) {
  memo_->SetMaxLength(10);
  Taper(u"abcdefghijk"_qs);
  ASSERT_TRUE(memo_->BulleAffichee());
  EXPECT_EQ(bulle_->Delai, TOvSpellRichEdit::kPeriodeBulle);
  // The second refused letter does not restart the delay. After 20 ticks and 9 more the tip is
  // still there, and the 30th tick hides it; a restarted delay would have kept it until the 50th.
  TicsBulle(20);
  Taper(u"l"_qs);
  ASSERT_TRUE(memo_->BulleAffichee());
  TicsBulle(9);
  EXPECT_TRUE(memo_->BulleAffichee()) << "2.9 s";
  TicsBulle(1);
  EXPECT_FALSE(memo_->BulleAffichee()) << "the first deadline holds";
  // The control moving hides it.
  Taper(u"m"_qs);
  ASSERT_TRUE(memo_->BulleAffichee());
  memo_->move(memo_->pos() + QPoint(5, 0));
  // One tick is given for the new position to be noticed.
  TicsBulle(1);
  EXPECT_FALSE(memo_->BulleAffichee());
  // So does the focus loss.
  Taper(u"n"_qs);
  ASSERT_TRUE(memo_->BulleAffichee());
  memo_->clearFocus();
  // The focus change has to be processed before its effect on the tip is looked at.
  QApplication::processEvents();
  EXPECT_FALSE(memo_->BulleAffichee());
}

TEST_F(MemoAffiche, Collages) {
  memo_->SetMaxLength(20);
  memo_->SetTexte(u"abcdefghijkl"_qs);
  PlacerCurseur(12);
  // Twelve characters under a limit of 20 leave room for 8 of these 15: "12345678" goes in, the
  // rest is dropped and the tip appears.
  pressePapiers_ = u"123456789012345"_qs;
  Touche(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_->GetTexte(), u"abcdefghijkl12345678"_qs);
  EXPECT_EQ(memo_->TexteBulle(), u"Le nombre de caractères est limité à 20"_qs);
  // Full: nothing.
  Touche(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_->GetTexte().size(), 20);
  // Replacing a selection of two.
  Selectionner(0, 2);
  // The field is full, but the two selected characters make room for two: "XY" goes in and "Z" is
  // dropped.
  pressePapiers_ = u"XYZ"_qs;
  memo_->EntreeMenu(9)->trigger();
  EXPECT_EQ(memo_->GetTexte(), u"XYcdefghijkl12345678"_qs);
  // No text on the clipboard: the selection stays.
  Selectionner(0, 2);
  pressePapiers_.clear();
  Touche(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo_->GetTexte(), u"XYcdefghijkl12345678"_qs);
  // Read-only: nothing.
  memo_->SetMaxLength(0);
  // The limit was lifted just before, so the read-only state alone can stop this paste.
  memo_->SetReadOnly(true);
  pressePapiers_ = u"plus"_qs;
  memo_->Coller();
  EXPECT_EQ(memo_->GetTexte(), u"XYcdefghijkl12345678"_qs);
}

TEST_F(MemoAffiche, CollageFormateEtDepot) {
  // The real clipboard with formatted text: its plain text only, one break per CR LF.
  memo_->TextePressePapiers = [] { return QGuiApplication::clipboard()->text(); };
  // Not deleted here, because the clipboard takes ownership of the data in setMimeData.
  auto* donnees = new QMimeData;
  donnees->setHtml(u"<b>gras</b><img src=\"x.png\">"_qs);
  donnees->setText(u"gras\r\nligne"_qs);
  QGuiApplication::clipboard()->setMimeData(donnees);
  memo_->paste();
  EXPECT_EQ(memo_->toPlainText(), u"gras\nligne"_qs);
  // Two blocks, not three: CR and LF do not count as separate breaks.
  EXPECT_EQ(memo_->document()->blockCount(), 2);

  // A drop from outside is refused.
  QMimeData depot;
  depot.setText(u"déposé"_qs);
  QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, &depot, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(memo_->viewport(), &entree);
  EXPECT_FALSE(entree.isAccepted());
  // Sent even though the enter event was refused, to see that the field inserts nothing when a
  // drop reaches it anyway.
  QDropEvent chute(QPointF(5, 5), Qt::CopyAction, &depot, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(memo_->viewport(), &chute);
  EXPECT_EQ(memo_->toPlainText(), u"gras\nligne"_qs);
}

TEST_F(MemoAffiche, TexteParProgrammeCoupeEtAutoTrim) {
  // Trimming takes spaces and line breaks at both ends, so the trailing break leaves no empty
  // second line.
  memo_->SetTexte(u"  mot  \n"_qs);
  EXPECT_EQ(memo_->toPlainText(), u"mot"_qs);
  memo_->SetAutoTrim(false);
  memo_->SetTexte(u" a "_qs);
  EXPECT_EQ(memo_->GetTexte(), u" a "_qs);
  // Switching trimming on treats the text already in the field, not just the next one.
  memo_->SetAutoTrim(true);
  EXPECT_EQ(memo_->toPlainText(), u"a"_qs);

  // Cut to the limit, a pair never split, the caret within the limit.
  memo_->SetMaxLength(4);
  // The limit of 4 falls inside the pair: "abc" takes three units and the emoji the fourth and
  // fifth. The whole pair is dropped with what follows, which leaves three units and the counter
  // "3/4".
  memo_->SetTexte(u"abc"_qs + kEmoji + u"de"_qs);
  EXPECT_EQ(memo_->GetTexte(), u"abc"_qs);
  EXPECT_EQ(memo_->TexteBulle(), u"Le nombre de caractères est limité à 4"_qs);
  EXPECT_LE(memo_->textCursor().position(), 4);
  EXPECT_EQ(memo_->Compteur().FCaption, u"3/4"_qs);

  // ChargerTexte: no OnChange and not edited.
  int changements = 0;
  // Counts the reports to the owner. Loading a text stays silent and leaves the field unedited,
  // while SetTexte reports once.
  memo_->OnChange = [&](QObject*) { ++changements; };
  memo_->SetMaxLength(0);
  memo_->ChargerTexte(u"chargé"_qs);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(memo_->EtatEdition(), 0);
  memo_->SetTexte(u"posé"_qs);
  EXPECT_EQ(changements, 1);

  // TexteLimite and RemplacerSelection.
  memo_->SetTexte(u"un\ndeux"_qs);
  // The displayed limit does not cut the text. "un\ndeux" has 7 units with its break, so the
  // counter reads "7/4", and TexteLimite returns the first four, "un\nd".
  memo_->SetLimiteAffichee(4);
  EXPECT_EQ(memo_->TexteLimite(), u"un\nd"_qs);
  EXPECT_EQ(memo_->Compteur().FCaption, u"7/4"_qs);
  // The text was just set and nothing is selected, so there is no word to replace.
  EXPECT_FALSE(memo_->RemplacerSelection(u"x"_qs, false));
  memo_->SetTexte(u"le chat  dort"_qs);
  // Positions 3 to 9 cover "chat" and the two spaces after it. Both spaces are still there after
  // the replacement, so the word alone is exchanged; the caret returns to the start of the word,
  // and OnChange is not called.
  Selectionner(3, 9);
  changements = 0;
  EXPECT_TRUE(memo_->RemplacerSelection(u"chien"_qs, true));
  EXPECT_EQ(memo_->GetTexte(), u"le chien  dort"_qs);
  EXPECT_EQ(memo_->textCursor().position(), 3);
  EXPECT_EQ(changements, 0);
}

TEST_F(MemoAffiche, CompteurDuProprietaire) {
  // The owner's handler decides the number, the caption and the colour. It skips empty parts, so
  // repeated spaces would not be counted as words.
  memo_->OnCountChar = [](QObject*, const QString& texte, TCountCharInfo& infos) {
    infos.FTxtLength = static_cast<int32_t>(texte.split(u' ', Qt::SkipEmptyParts).size());
    infos.FCaption = u"%1 mots"_qs.arg(infos.FTxtLength);
    infos.FCaptionClr = TypeMemoFontColor::mfcBlue;
  };
  memo_->SetTexte(u"  trois petits mots "_qs);
  EXPECT_EQ(memo_->Compteur().FCaption, u"3 mots"_qs);
  EXPECT_EQ(memo_->Compteur().FCaptionClr, TypeMemoFontColor::mfcBlue);
}

TEST_F(MemoAffiche, InsertionRemplacementEtEntree) {
  memo_->SetTexte(u"abc"_qs);
  // The footer's left half holds the overtype indicator alone.
  auto gauchePied = [this] {
    return memo_->grab(QRect(0, memo_->height() - memo_->Cadre().Bas, memo_->width() / 2, memo_->Cadre().Bas))
        .toImage();
  };
  // The picture before the key is the reference; the caption drawn by the overtype mode must
  // change it.
  const QImage sans = gauchePied();
  Touche(Qt::Key_Insert);
  EXPECT_TRUE(memo_->ModeRemplacement());
  EXPECT_TRUE(memo_->overwriteMode());
  EXPECT_NE(gauchePied(), sans) << "\"Remplacement\" in the footer";
  // In overtype at the limit, a letter inside the line replaces one.
  memo_->SetMaxLength(3);
  PlacerCurseur(0);
  Taper(u"x"_qs);
  EXPECT_EQ(memo_->GetTexte(), u"xbc"_qs);
  // After the last letter there is nothing to overwrite, so "y" would lengthen a text already at
  // its limit of 3 and is refused.
  PlacerCurseur(3);
  Taper(u"y"_qs);
  EXPECT_EQ(memo_->GetTexte(), u"xbc"_qs);
  Touche(Qt::Key_Insert);
  EXPECT_FALSE(memo_->ModeRemplacement());

  memo_->SetMaxLength(0);
  // With WantReturns off, Enter alone leaves the text unchanged and Shift+Enter makes the break;
  // the hint about line breaks is shown in this state.
  memo_->SetWantReturns(false);
  PlacerCurseur(3);
  Touche(Qt::Key_Return);
  EXPECT_EQ(memo_->toPlainText(), u"xbc"_qs);
  Touche(Qt::Key_Return, Qt::ShiftModifier);
  Taper(u"d"_qs);
  EXPECT_EQ(memo_->toPlainText(), u"xbc\nd"_qs);
  EXPECT_EQ(memo_->document()->blockCount(), 2) << "a paragraph break, not a line separator";
  EXPECT_TRUE(memo_->IndiceSautDeLigneAffiche());
  memo_->resize(120, 150);
  EXPECT_FALSE(memo_->IndiceSautDeLigneAffiche()) << "too narrow";
}

TEST_F(MemoAffiche, PiedCadreEtLegende) {
  EXPECT_TRUE(memo_->PiedVisible());
  const int32_t ligne = memo_->HauteurLigne();
  // A height of exactly three lines is still too small: the footer, and the options button in it,
  // need more than that.
  memo_->resize(300, 3 * ligne);
  EXPECT_FALSE(memo_->PiedVisible());
  EXPECT_TRUE(memo_->RectangleBoutonOptions().isEmpty());
  memo_->resize(300, 150);
  ASSERT_TRUE(memo_->PiedVisible());
  const QRect bouton = memo_->RectangleBoutonOptions();
  EXPECT_GE(bouton.top(), memo_->height() - memo_->Cadre().Bas);
  // The bottom of a QRect is its last pixel, one less than top plus height, hence the -1 here and
  // for the scroll bar.
  EXPECT_EQ(memo_->viewport()->geometry().bottom(), memo_->height() - memo_->Cadre().Bas - 1);
  const QRect barre = memo_->verticalScrollBar()->parentWidget()->geometry();
  EXPECT_LE(barre.bottom(), memo_->height() - memo_->Cadre().Bas - 1) << "the scroll bar stays above the footer";
  // No text cursor over the footer; a click there leaves the text alone.
  EXPECT_EQ(memo_->cursor().shape(), Qt::ArrowCursor);
  memo_->SetCaption(u"Commentaire"_qs);
  memo_->SetShowCaption(true);
  // The caption stands under the border, so the text starts after the border's 1 pixel and the
  // title height.
  EXPECT_EQ(memo_->viewport()->geometry().top(), 1 + memo_->HauteurTitre());
  memo_->SetShowBorder(false);
  // Without a border the text area starts at the very edge.
  EXPECT_EQ(memo_->viewport()->geometry().left(), 0);
}

TEST_F(MemoAffiche, HauteurAutomatique) {
  std::vector<int32_t> demandes;
  // The field tells its owner which height it wants; the last request must equal the height it
  // took.
  memo_->OnDemandeHauteur = [&](TOvSpellRichEdit*, int32_t h) { demandes.push_back(h); };
  memo_->SetAutoSize(true);
  EXPECT_TRUE(memo_->HideScrollBars());
  const int32_t l = memo_->HauteurLigne();
  const int32_t t = memo_->HauteurTitre();
  // An empty field still has three lines, plus 4 for the border and the title height for the
  // footer.
  EXPECT_EQ(memo_->height(), 4 + 3 * l + t);
  memo_->SetTexte(u"1\n2\n3\n4\n5"_qs);
  // A change of text only starts the timer and the height follows when it fires, so the timer has
  // to be fired before the height is read.
  EXPECT_TRUE(hauteur_->Active());
  EXPECT_EQ(hauteur_->Delai, TOvSpellRichEdit::kDelaiHauteur);
  hauteur_->Expirer();
  EXPECT_EQ(memo_->height(), 4 + 5 * l + t);
  ASSERT_FALSE(demandes.empty());
  EXPECT_EQ(demandes.back(), 4 + 5 * l + t);
  // Changing the maximum applies at once, without the timer: five lines are cut to four.
  memo_->SetMaxVisibleLines(4);
  EXPECT_EQ(memo_->height(), 4 + 4 * l + t);
  memo_->SetMaxVisibleLines(0);
  // Enter grows it at once by the extra line.
  memo_->moveCursor(QTextCursor::End);
  Touche(Qt::Key_Return);
  // Seven lines: five of text, the new empty one after the break, and the extra one. The timer is
  // not fired here, so the growth comes from the key itself.
  EXPECT_EQ(memo_->height(), 4 + 7 * l + t);
}

TEST_F(MemoAffiche, FinDEditionUneFoisParEdition) {
  int pertes = 0;
  std::vector<QString> ordre;
  // The two handlers write to one list, because the order is part of the rule: the focus loss is
  // reported first, the end of the edit after it.
  memo_->OnKillFocus = [&](QObject*) {
    ++pertes;
    ordre.push_back(u"kill"_qs);
  };
  memo_->OnEndEdit = [&](QObject*) { ordre.push_back(u"fin"_qs); };
  QWidget autre(&fiche_);
  autre.setFocusPolicy(Qt::StrongFocus);
  autre.setGeometry(350, 10, 50, 20);
  autre.show();
  autre.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ordre, std::vector<QString>{u"kill"_qs}) << "no edit, no end";
  memo_->setFocus();
  Taper(u"ab"_qs);
  // The state goes from 0, untouched, to 1 once something is typed, and to 2 when the end of the
  // edit has been reported.
  EXPECT_EQ(memo_->EtatEdition(), 1);
  autre.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ordre, (std::vector<QString>{u"kill"_qs, u"kill"_qs, u"fin"_qs}));
  EXPECT_EQ(memo_->EtatEdition(), 2);
  memo_->setFocus();
  // The field gets and loses the focus again without typing: the loss is reported a third time,
  // the end of the edit is not.
  autre.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(pertes, 3);
  EXPECT_EQ(ordre.back(), u"kill"_qs) << "reported once";
  // A menu shown elsewhere while the field has the focus ends the edit, without OnKillFocus.
  memo_->setFocus();
  QApplication::processEvents();
  Taper(u"c"_qs);
  // Emptied just before the menu opens, so what is found afterwards comes from the menu alone.
  ordre.clear();
  QMenu ailleurs;
  ailleurs.addAction(u"Action"_qs);
  ailleurs.popup(fiche_.mapToGlobal(QPoint(400, 100)));
  QApplication::processEvents();
  EXPECT_EQ(ordre, std::vector<QString>{u"fin"_qs});
  ailleurs.close();
  // The field's own menu does not.
  memo_->setFocus();
  QApplication::processEvents();
  Taper(u"d"_qs);
  ordre.clear();
  memo_->MenuContextuel()->popup(fiche_.mapToGlobal(QPoint(50, 50)));
  QApplication::processEvents();
  memo_->MenuContextuel()->close();
  QApplication::processEvents();
  EXPECT_TRUE(ordre.empty());
  // The handlers hold references to locals of this test, while the form and its field are
  // destroyed after it returns. A focus loss at that moment would call them with those locals
  // gone.
  memo_->OnKillFocus = nullptr;
  memo_->OnEndEdit = nullptr;
}

TEST_F(MemoAffiche, LienCliqueOuvert) {
  memo_->SetTexte(u"aide : https://exemple.fr/aide ; file:///etc/passwd"_qs);
  // Position 12 lies inside the web link, which starts at 7. The caret rectangle turns a text
  // position into a point to click.
  const QRect lien = memo_->cursorRect([this] {
    QTextCursor c = memo_->textCursor();
    c.setPosition(12);
    return c;
  }());
  QTest::mouseClick(memo_->viewport(), Qt::LeftButton, Qt::NoModifier, lien.center());
  EXPECT_EQ(liens_, QStringList{u"https://exemple.fr/aide"_qs});
  // Position 40 lies inside the file address, which starts at 33; a click there opens nothing, so
  // the list keeps its single entry.
  const QRect fichier = memo_->cursorRect([this] {
    QTextCursor c = memo_->textCursor();
    c.setPosition(40);
    return c;
  }());
  QTest::mouseClick(memo_->viewport(), Qt::LeftButton, Qt::NoModifier, fichier.center());
  EXPECT_EQ(liens_.size(), 1);
  // Drawn as links (the layout's formats only: the text stays plain).
  auto souligne = [this](int position) {
    // The text is one block, so a position in the document is also a position in its first layout.
    const QTextBlock bloc = memo_->document()->firstBlock();
    for (const QTextLayout::FormatRange& plage : bloc.layout()->formats())
      if (position >= plage.start && position < plage.start + plage.length) return plage.format.fontUnderline();
    return false;
  };
  EXPECT_TRUE(souligne(12));
  EXPECT_FALSE(souligne(2));
  EXPECT_FALSE(souligne(40));
  // Turning links off takes the underline away and also stops the click from opening, on the same
  // point as before.
  memo_->SetEnableURLs(false);
  EXPECT_FALSE(souligne(12));
  QTest::mouseClick(memo_->viewport(), Qt::LeftButton, Qt::NoModifier, lien.center());
  EXPECT_EQ(liens_.size(), 1);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The field's checking over a tiny dictionary of the test's own.
class MemoVerification : public ::testing::Test {
 protected:
  void SetUp() override {
    // The .aff file names the encoding and, after TRY, the letters the engine may use when it
    // builds suggestions. Both files share one base name and must exist before the checker is
    // prepared.
    Ecrire(u"zz_ZZ.aff"_qs, "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
    // The first line is the number of words, here 4, not a word.
    Ecrire(u"zz_ZZ.dic"_qs, "4\nle\nchat\ndort\nbien\n");
    plateforme::FixerDossiersDictionnaires({dictionnaires_.path()});
    auto verification = std::make_unique<TMinuterieEssai>();
    verification_ = verification.get();
    // Just the checking timer is replaced. A check then runs when the test fires it, and the texts
    // can be looked at before and after.
    memo_ = std::make_unique<TOvSpellRichEdit>(nullptr, nullptr, nullptr, std::move(verification));
    memo_->resize(300, 150);
    memo_->PreparerCorrecteur();
  }
  void TearDown() override { plateforme::FixerDossiersDictionnaires({}); }
  void Ecrire(const QString& nom, const QByteArray& octets) {
    QFile f(dictionnaires_.filePath(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  // Gives the start and the end of each underline, in document positions, the end not included.
  std::vector<std::pair<int, int>> Soulignes() const {
    std::vector<std::pair<int, int>> r;
    for (const QTextEdit::ExtraSelection& s : memo_->extraSelections())
      r.emplace_back(s.cursor.selectionStart(), s.cursor.selectionEnd());
    return r;
  }

  // The field is the last member and so is destroyed first, while the dictionaries and the switch
  // it used are still there.
  TCorrectionActive correction_;
  test::TRacinesTemporaires racines_;
  QTemporaryDir dictionnaires_;
  TMinuterieEssai* verification_ = nullptr;
  std::unique_ptr<TOvSpellRichEdit> memo_;
};

TEST_F(MemoVerification, VerificationAuTimerEtSoulignes) {
  QString message;
  // The angle brackets in the name are there to show that it is escaped in the HTML message. The
  // two package names come from the language code in lower case: "hunspell-qq" and
  // "hunspell-qq-qq".
  EXPECT_FALSE(memo_->ChoisirDictionnaire(Dictionnaire(u"qq-QQ"_qs, u"<Inconnue>"_qs), message));
  EXPECT_EQ(message,
            u"Le chargement du correcteur pour la langue « &lt;Inconnue&gt; » a échoué.<br />Soit la langue "
            u"a été installée sans son module de correcteur orthographique soit des mises à jour sont en "
            u"attente.<br />Installez le dictionnaire de la langue (paquet Debian « hunspell-qq » ou "
            u"« hunspell-qq-qq ») pour régler le problème."_qs);
  // A successful choice clears the message left by the failed one.
  ASSERT_TRUE(memo_->ChoisirDictionnaire(Dictionnaire(u"zz-ZZ"_qs, u"Essai"_qs), message));
  EXPECT_TRUE(message.isEmpty());
  int changements = 0;
  QObject::connect(memo_.get(), &QPlainTextEdit::textChanged, [&] { ++changements; });
  memo_->SetTexte(u"  le chta dort dort"_qs);
  // Setting the text counts as a change, so the counter starts again here; it must stay at 0
  // through the check.
  changements = 0;
  EXPECT_TRUE(verification_->Active());
  EXPECT_EQ(verification_->Delai, TOvSpellRichEdit::kDelaiVerification);
  EXPECT_TRUE(memo_->extraSelections().isEmpty()) << "nothing before the timer fires";
  // Noted before the check to show that underlining adds no undo step.
  const bool annulable = memo_->document()->isUndoAvailable();
  verification_->Expirer();
  // AutoTrim took the leading spaces: "le chta dort dort".
  EXPECT_EQ(Soulignes(), (std::vector<std::pair<int, int>>{{3, 7}, {13, 17}}));
  // "chta" covers 3 to 7 and the second "dort" 13 to 17. The first "dort", at 8, is not an error:
  // the repeat alone is marked, and its remedy is deletion.
  ASSERT_EQ(memo_->Erreurs().size(), 2u);
  EXPECT_EQ(memo_->Erreurs()[0].Word, u"chta"_qs);
  EXPECT_EQ(memo_->Erreurs()[1].CorrectiveAction, plateforme::TActionCorrective::Supprimer);
  // The style tells the two kinds of error apart: a wave for a misspelling, dots for a repeated
  // word.
  EXPECT_EQ(memo_->extraSelections()[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);
  EXPECT_EQ(memo_->extraSelections()[1].format.underlineStyle(), QTextCharFormat::DotLine);
  EXPECT_EQ(changements, 0) << "no textChanged from a check";
  EXPECT_EQ(memo_->document()->isUndoAvailable(), annulable);
  EXPECT_EQ(memo_->GetTexte(), u"le chta dort dort"_qs);
  // Read-only: no check.
  memo_->SetReadOnly(true);
  EXPECT_FALSE(memo_->VerifierTexte());
  memo_->SetReadOnly(false);
  // Spell checking off: no timer.
  memo_->SetSpellCheckingOrvane(false);
  memo_->SetTexte(u"chta"_qs);
  EXPECT_FALSE(verification_->Active());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST_F(MemoVerification, EntreesOrthographeDuMenu) {
  QString message;
  ASSERT_TRUE(memo_->ChoisirDictionnaire(Dictionnaire(u"zz-ZZ"_qs, u"Essai"_qs), message));
  memo_->SetTexte(u"le chta dort dort bien"_qs);
  verification_->Expirer();
  ASSERT_EQ(memo_->Erreurs().size(), 2u);
  // Lists what the user would see. The temporary entries change at each preparation, so the list
  // is read again each time.
  auto titres = [this] {
    QStringList r;
    for (QAction* a : memo_->MenuContextuel()->actions())
      if (a->isVisible() && !a->isSeparator()) r.append(a->text());
    return r;
  };
  // Gives a point one pixel to the right of the caret's place, so that it falls on the character
  // after the position and not on the boundary with the one before.
  auto pointDe = [this](int position) {
    QTextCursor c = memo_->textCursor();
    c.setPosition(position);
    return memo_->cursorRect(c).center() + QPoint(1, 0);
  };
  // A misspelling: "Ajouter au dictionnaire" and the suggestions at the end.
  memo_->PreparerMenuContextuel(pointDe(4));
  EXPECT_TRUE(memo_->EntreeMenu(1)->isVisible());
  EXPECT_FALSE(memo_->EntreeMenu(2)->isVisible());
  // Preparing the menu at a point selects the word found there, and the entries then act on that
  // selection.
  EXPECT_EQ(memo_->textCursor().selectedText(), u"chta"_qs);
  EXPECT_TRUE(titres().contains(u"chat"_qs));
  // The last visible entry is also the last of the menu, so the suggestions come after the fixed
  // entries.
  EXPECT_EQ(titres().last(), memo_->MenuContextuel()->actions().last()->text());
  QStringList suggestions;
  plateforme::TActionCorrective action = plateforme::TActionCorrective::Aucune;
  memo_->SuggestionsSelection(suggestions, action);
  EXPECT_EQ(action, plateforme::TActionCorrective::Suggestions);
  EXPECT_TRUE(suggestions.contains(u"chat"_qs));
  // A repeated word: "Effacer mot dupliqué", which deletes it.
  memo_->PreparerMenuContextuel(pointDe(15));
  // Position 15 is inside the second "dort", which runs from 13 to 17. The word is spelled
  // correctly, so there is nothing to add to the dictionary and deletion is offered instead.
  EXPECT_FALSE(memo_->EntreeMenu(1)->isVisible());
  EXPECT_TRUE(memo_->EntreeMenu(2)->isVisible());
  EXPECT_FALSE(titres().contains(u"chat"_qs)) << "temporary entries gone";
  // A selection of two words: no lookup.
  QTextCursor c = memo_->textCursor();
  c.setPosition(0);
  // Selects "le chta". The menu is opened on the misspelled word, yet a selection that holds more
  // than one word is left as it is.
  c.setPosition(7, QTextCursor::KeepAnchor);
  memo_->setTextCursor(c);
  memo_->PreparerMenuContextuel(pointDe(4));
  EXPECT_FALSE(memo_->EntreeMenu(1)->isVisible());
  EXPECT_FALSE(memo_->EntreeMenu(2)->isVisible());
  // A word added loses its underline at the next check.
  c.clearSelection();
  memo_->setTextCursor(c);
  memo_->PreparerMenuContextuel(pointDe(4));
  ASSERT_TRUE(memo_->EntreeMenu(1)->isVisible());
  // Adding the word does not check the text again on the spot but starts the timer. Once that
  // fires, the repeated "dort" is the one error left.
  memo_->EntreeMenu(1)->trigger();
  EXPECT_TRUE(verification_->Active());
  verification_->Expirer();
  ASSERT_EQ(memo_->Erreurs().size(), 1u);
  EXPECT_EQ(memo_->Erreurs()[0].Word, u"dort"_qs);
  // The next error from the caret; ignored words.
  memo_->SetTexte(u"xa le xb"_qs);
  TOvSpellRichEdit::TSpellingErrorRec erreur;
  c = memo_->textCursor();
  // In "xa le xb" the words stand at 0, 3 and 6, so from position 3 the next error is "xb". The
  // timer has not been fired since the new text was set: ErreurSuivante does not wait for it.
  c.setPosition(3);
  memo_->setTextCursor(c);
  ASSERT_TRUE(memo_->ErreurSuivante(erreur));
  EXPECT_EQ(erreur.Word, u"xb"_qs);
  // Inside "xb", past its start, so no error begins after the caret and the search goes back to
  // the beginning.
  c.setPosition(7);
  memo_->setTextCursor(c);
  ASSERT_TRUE(memo_->ErreurSuivante(erreur));
  EXPECT_EQ(erreur.Word, u"xa"_qs) << "none after the caret: the first";
  // With both words ignored no error is left and the search returns false instead of going round
  // again.
  memo_->IgnorerMots({u"xa"_qs, u"xb"_qs});
  EXPECT_FALSE(memo_->ErreurSuivante(erreur));
}

TEST_F(MemoVerification, MotsIgnoresAvantLeCorrecteur) {
  // Given before a dictionary is chosen. The field must keep the word and apply it to the checker
  // it gets later, which leaves "zorg" as the one error.
  memo_->IgnorerMots({u"chta"_qs});
  QString message;
  ASSERT_TRUE(memo_->ChoisirDictionnaire(Dictionnaire(u"zz-ZZ"_qs, u"Essai"_qs), message));
  memo_->SetTexte(u"le chta zorg"_qs);
  verification_->Expirer();
  ASSERT_EQ(memo_->Erreurs().size(), 1u);
  EXPECT_EQ(memo_->Erreurs()[0].Word, u"zorg"_qs);
}

// A dictionary root with language folders, the engine's own French and
// German dictionaries, French as the preferred language.
class MemoPreparation : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const QString& langue : {u"fr_FR"_qs, u"de_DE"_qs}) {
      Ecrire(moteur_.filePath(langue + u".aff"_qs), "SET UTF-8\n");
      Ecrire(moteur_.filePath(langue + u".dic"_qs), "2\nle\nchat\n");
    }
    // Set after the files are written and before the field is made, which happens in the tests.
    plateforme::FixerDossiersDictionnaires({moteur_.path()});
    // 0x040C is French, so fr-FR is the language expected as the default.
    DefinirLanguesPrefereesThread({0x040C});
  }
  void TearDown() override {
    DefinirLanguesPrefereesThread({});
    plateforme::FixerDossiersDictionnaires({});
  }
  // Makes the missing parent folders first, so a test can name a file in a folder that does not
  // exist yet.
  static void Ecrire(const QString& chemin, const QByteArray& octets) {
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  // An empty folder is enough to put a language in the list; the words themselves come from the
  // engine's own folder.
  void Dossier(const QString& langue) { ASSERT_TRUE(QDir().mkpath(RepertoireDictionnairesSysteme() + langue)); }
  // A checked entry is marked with " *" after its title, so one comparison covers both the titles
  // and the choice.
  static QStringList Titres(const QList<QAction*>& entrees) {
    QStringList r;
    for (const QAction* e : entrees) r.append(e->isChecked() ? e->text() + u" *"_qs : e->text());
    return r;
  }
  // Without an active dictionary entry the result is an empty list, so a test can compare it
  // without testing for null first.
  QStringList Actifs() const {
    return memo_->EntreeDictionnaireActif() ? Titres(memo_->EntreeDictionnaireActif()->menu()->actions())
                                            : QStringList();
  }
  // Not called from SetUp: preparing the checker looks at the folders, so each test lays them out
  // before it calls this.
  void Creer() {
    memo_ = std::make_unique<TOvSpellRichEdit>();
    memo_->PreparerCorrecteur();
  }

  TCorrectionActive correction_;
  test::TRacinesTemporaires racines_;
  QTemporaryDir moteur_;
  std::unique_ptr<TOvSpellRichEdit> memo_;
};

TEST_F(MemoPreparation, DictionnaireParDefautEtChoixEnEchec) {
  Dossier(u"de-DE"_qs);
  Dossier(u"fr-FR"_qs);
  Dossier(u"it-IT"_qs);
  Ecrire(moteur_.filePath(u"it_IT.aff"_qs), "");  // no .dic: unsupported
  Creer();
  // The current language was empty, so the preferred one was chosen and then stored for the whole
  // program.
  EXPECT_TRUE(memo_->AUnCorrecteur());
  EXPECT_EQ(LangueCorrecteurCourante, u"fr-FR"_qs);
  EXPECT_EQ(memo_->DictionnaireCourant(), NomAfficheLangue(u"fr-FR"_qs));
  ASSERT_EQ(memo_->EntreesOptions().size(), 3);
  EXPECT_EQ(memo_->EntreesOptions()[0]->text(), u"Dictionnaires personnalisés"_qs);
  EXPECT_EQ(memo_->EntreesOptions()[1]->text(), u"Paramètres de Langues"_qs);
  EXPECT_FALSE(memo_->EntreesOptions()[0]->icon().isNull());
  EXPECT_EQ(memo_->EntreesOptions()[2]->text(), u"Dictionnaire actif"_qs);
  const QString francais = NomAfficheLangue(u"fr-FR"_qs);
  const QString allemand = NomAfficheLangue(u"de-DE"_qs);
  const QString italien = NomAfficheLangue(u"it-IT"_qs);
  // The folders decide what is listed, so Italian is there although it has no word file. The
  // default language comes first.
  ASSERT_EQ(Actifs().size(), 3);
  EXPECT_EQ(Actifs()[0], francais + u" (par défaut) *"_qs);
  // A language the engine cannot check: the three sentences; the checker
  // and its entry stay.
  test::TMessagesProgramme messages;
  // Picks the entry by its title, because only the default's place is known to the test.
  QAction* entreeItalien = memo_->EntreeDictionnaireActif()->menu()->actions()[Actifs().indexOf(italien)];
  entreeItalien->trigger();
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(messages->Messages[0].startsWith(
      u"0||Le chargement du correcteur pour la langue « %1 » a échoué.<br />Soit"_qs.arg(italien)));
  EXPECT_TRUE(messages->Messages[0].contains(u"« hunspell-it » ou « hunspell-it-it »"_qs));
  EXPECT_TRUE(messages->Details[0].endsWith(u"|%1"_qs.arg(kOptionMessageHTML))) << "as HTML";
  EXPECT_TRUE(memo_->AUnCorrecteur());
  // A failed choice must change nothing: the former dictionary goes on checking and keeps its
  // mark, and the Italian entry does not stay checked after the click.
  EXPECT_EQ(memo_->DictionnaireCourant(), francais);
  EXPECT_EQ(Actifs()[0], francais + u" (par défaut) *"_qs);
  EXPECT_FALSE(Actifs().contains(italien + u" *"_qs));
  // A supported one: checked, and the language kept for the next field.
  memo_->EntreeDictionnaireActif()->menu()->actions()[Actifs().indexOf(allemand)]->trigger();
  EXPECT_TRUE(memo_->AUnCorrecteur());
  EXPECT_EQ(memo_->DictionnaireCourant(), allemand);
  EXPECT_TRUE(Actifs().contains(allemand + u" *"_qs));
  EXPECT_EQ(LangueCorrecteurCourante, u"de-DE"_qs);
  auto suivant = std::make_unique<TOvSpellRichEdit>();
  // Set after the field is built and before it is prepared, so the language must be read during
  // the preparation.
  LangueCorrecteurCourante = u"DE-de"_qs;
  suivant->PreparerCorrecteur();
  EXPECT_EQ(suivant->DictionnaireCourant(), allemand) << "the last language, case ignored";
  EXPECT_TRUE(Titres(suivant->EntreeDictionnaireActif()->menu()->actions()).contains(allemand + u" *"_qs));
}

TEST_F(MemoPreparation, LanguePrefereeEnRepli) {
  // A root without folders: the preferred language's folder and file are
  // made once it checks, and it joins the list.
  ASSERT_TRUE(QDir().mkpath(RepertoireDictionnairesSysteme()));
  Creer();
  EXPECT_TRUE(memo_->AUnCorrecteur());
  EXPECT_EQ(LangueCorrecteurCourante, u"fr-FR"_qs);
  // The file was not there before: the root made above was empty.
  EXPECT_TRUE(QFileInfo::exists(RepertoireDictionnairesSysteme() + u"fr-FR/default.dic"_qs));
  EXPECT_EQ(Actifs(), QStringList{NomAfficheLangue(u"fr-FR"_qs) + u" (par défaut) *"_qs});
}

TEST_F(MemoPreparation, RepliSansRacine) {
  // The checker stays, the language is forgotten, no list.
  Creer();
  EXPECT_TRUE(memo_->AUnCorrecteur());
  // Same engine and same preferred language as in the previous test, but the root folder is
  // missing. Checking still works from the engine's dictionary, and the missing root is not
  // created.
  EXPECT_TRUE(LangueCorrecteurCourante.isEmpty());
  EXPECT_EQ(memo_->EntreeDictionnaireActif(), nullptr);
  EXPECT_EQ(memo_->EntreesOptions().size(), 2);
  EXPECT_FALSE(QFileInfo::exists(RepertoireDictionnairesSysteme()));
}

TEST_F(MemoPreparation, MoteurIndisponible) {
  // The probe marks the engine unavailable when it has no dictionary.
  TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  // A copy, while the line above is a reference to the global record: the probe changes the record
  // and leaves this copy as it was.
  const TypeRestrictionsApiWindows avant = restrictions;
  QTemporaryDir vide;
  plateforme::FixerDossiersDictionnaires({vide.path()});
  SonderCorrecteurOrthographique();
  EXPECT_TRUE(restrictions.SpellCheckerFactoryNonRecense);
  EXPECT_TRUE(restrictions.SpellCheckerFactoryErreurCOM);
  // The dictionaries are back, but no new probe has run, so the record still says unavailable and
  // the field gets neither a checker nor options.
  plateforme::FixerDossiersDictionnaires({moteur_.path()});
  Creer();
  EXPECT_FALSE(memo_->AUnCorrecteur());
  EXPECT_TRUE(memo_->EntreesOptions().isEmpty());
  QString message;
  EXPECT_FALSE(memo_->ChoisirDictionnaire(Dictionnaire(u"fr-FR"_qs, u"français"_qs), message));
  // With the engine unavailable the choice fails without a text, unlike a language that the engine
  // cannot load.
  EXPECT_TRUE(message.isEmpty());
  // The record is global, so it is put back, and the probe runs again on the restored folders to
  // show that it finds the engine as before.
  restrictions = avant;
  SonderCorrecteurOrthographique();
  EXPECT_EQ(restrictions.SpellCheckerFactoryNonRecense, avant.SpellCheckerFactoryNonRecense);
}

TEST_F(MemoPreparation, PlaceDesOptionsEtInterrupteur) {
  Dossier(u"fr-FR"_qs);
  Creer();
  // With the counter: in the settings button's menu, entry 3 hidden.
  memo_->PreparerMenuContextuel();
  // The same actions are moved between two menus, and preparing the context menu is what moves
  // them. They are in one place at a time, so the other menu must be empty.
  EXPECT_EQ(memo_->MenuOptions()->actions(), memo_->EntreesOptions());
  EXPECT_FALSE(memo_->EntreeMenu(3)->isVisible());
  // Without: under entry 3, shown with spell checking only.
  memo_->SetShowCharCount(false);
  memo_->PreparerMenuContextuel();
  EXPECT_TRUE(memo_->MenuOptions()->actions().isEmpty());
  EXPECT_EQ(memo_->EntreeMenu(3)->menu()->actions(), memo_->EntreesOptions());
  EXPECT_TRUE(memo_->EntreeMenu(3)->isVisible());
  memo_->SetSpellCheckingOrvane(false);
  memo_->PreparerMenuContextuel();
  EXPECT_FALSE(memo_->EntreeMenu(3)->isVisible());
  // Without the program-wide switch the property stays off.
  CorrectionOrthographiqueActive = false;
  // The program-wide switch wins over the property: setting it to true has no effect, and a field
  // created now starts with it off.
  memo_->SetSpellCheckingOrvane(true);
  EXPECT_FALSE(memo_->SpellCheckingOrvane());
  TOvSpellRichEdit autre;
  EXPECT_FALSE(autre.SpellCheckingOrvane());
}

TEST(MemoMotSousCurseur, BornesDuMot) {
  TOvSpellRichEdit memo;
  // Without this the text of two spaces would be trimmed away, and position 1 would not exist.
  memo.SetAutoTrim(false);
  struct Cas {
    QString texte;
    int position;
    QString mot;
  };
  // A caret right after the last letter still belongs to the word: "chat" runs from 3 to 7 and
  // position 7 finds it, comma or not. Parentheses and the soft hyphens at both ends stay outside
  // the bounds, so "mot" is found from 4 to 7. Between two spaces there is no word.
  const std::vector<Cas> cas = {
      {u"le chat dort"_qs, 4, u"chat"_qs},      {u"le chat dort"_qs, 7, u"chat"_qs},
      {u"le chat, dort"_qs, 7, u"chat"_qs},     {u"(chat)"_qs, 2, u"chat"_qs},
      {u"un \u00ADmot\u00AD"_qs, 5, u"mot"_qs}, {u"  "_qs, 1, QString()},
  };
  for (const Cas& c : cas) {
    memo.SetTexte(c.texte);
    QTextCursor curseur = memo.textCursor();
    curseur.setPosition(c.position);
    memo.setTextCursor(curseur);
    int32_t debut = -1;
    int32_t fin = -1;
    const bool trouve = memo.MotSousCurseur(debut, fin);
    // The end is the position after the last letter, so the length is the difference of the two: 7
    // - 3 gives the four letters of "chat". The bounds are used only when a word was found.
    EXPECT_EQ(trouve ? c.texte.mid(debut, fin - debut) : QString(), c.mot) << c.texte.toStdString() << c.position;
  }
}

}  // namespace
}  // namespace orvane
