#include "diagnostics/ecrans/memo_source_html.h"

#include "diagnostics/ecrans/fiche_source_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/placement_fiche.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace orvane {
namespace {

// True once the condition holds, false after delaiMs; events run meanwhile.
bool AttendreQue(const std::function<bool()>& condition, int delaiMs) {
  QElapsedTimer chrono;
  chrono.start();
  while (!condition()) {
    if (chrono.elapsed() >= delaiMs) return false;
    QTest::qWait(10);
  }
  return true;
}

// A shown memo holding the text, the caret on a line and column.
class MemoSourceHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    memo.resize(600, 400);
    memo.show();
    QApplication::setActiveWindow(&memo);
    memo.setFocus();
  }
  void Charger(const QString& texte, int ligne, int colonne) {
    memo.setPlainText(texte);
    Placer(ligne, colonne);
  }
  void Placer(int ligne, int colonne) {
    QTextCursor curseur(memo.document()->findBlockByNumber(ligne));
    curseur.setPosition(curseur.block().position() + colonne);
    memo.setTextCursor(curseur);
  }
  int Colonne() const { return memo.textCursor().positionInBlock(); }
  QStringList Suggestions() const {
    QStringList mots;
    for (int i = 0; i < memo.ListeSuggestions()->count(); ++i) mots.append(memo.ListeSuggestions()->item(i)->text());
    return mots;
  }

  TOvHTMLMemoDebug memo;
};

// Typing inside an opening tag proposes names; Enter takes the selected one,
// arrows choose another, Escape and Left hide the list and leave the text.
TEST_F(MemoSourceHtml, ListeDeSuggestions) {
  QTest::keyClicks(&memo, u"<di"_qs);
  ASSERT_TRUE(memo.ListeSuggestions()->isVisible());
  EXPECT_EQ(Suggestions(), (QStringList{u"div"_qs, u"disabled"_qs, u"disc"_qs}));
  EXPECT_EQ(memo.ListeSuggestions()->currentRow(), 0);
  QTest::keyClick(&memo, Qt::Key_Return);
  EXPECT_FALSE(memo.ListeSuggestions()->isVisible());
  EXPECT_EQ(memo.toPlainText(), u"<div></div>"_qs);
  EXPECT_EQ(Colonne(), 4);

  QTest::keyClicks(&memo, u" d"_qs);
  ASSERT_TRUE(memo.ListeSuggestions()->isVisible());
  EXPECT_EQ(Suggestions(),
            (QStringList{u"div"_qs, u"del"_qs, u"dfn"_qs, u"disabled"_qs, u"down"_qs, u"data:image/png;base64,"_qs,
                         u"data:image/jpg;base64,"_qs, u"data:image/gif;base64,"_qs, u"data:image/tiff;base64,"_qs,
                         u"data:image/bmp;base64,"_qs, u"data:image/x-wmf;base64,"_qs, u"data:image/x-emf;base64,"_qs,
                         u"disc"_qs, u"dash"_qs}));
  QTest::keyClick(&memo, Qt::Key_Down);
  QTest::keyClick(&memo, Qt::Key_Up);
  QTest::keyClick(&memo, Qt::Key_Up);
  QTest::keyClick(&memo, Qt::Key_Down);
  EXPECT_EQ(memo.ListeSuggestions()->currentRow(), 1);
  QTest::keyClick(&memo, Qt::Key_Escape);
  EXPECT_FALSE(memo.ListeSuggestions()->isVisible());
  EXPECT_EQ(memo.toPlainText(), u"<div d></div>"_qs);
  EXPECT_EQ(Colonne(), 6);

  QTest::keyClick(&memo, Qt::Key_O);
  ASSERT_TRUE(memo.ListeSuggestions()->isVisible());
  EXPECT_EQ(Suggestions(), QStringList{u"down"_qs});
  QTest::keyClick(&memo, Qt::Key_Left);
  EXPECT_FALSE(memo.ListeSuggestions()->isVisible());
  EXPECT_EQ(Colonne(), 7);

  // A double click on a name chooses it, once the click is over.
  memo.moveCursor(QTextCursor::End);
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClicks(&memo, u"<s"_qs);
  QListWidget& liste = *memo.ListeSuggestions();
  ASSERT_TRUE(liste.isVisible());
  const QList<QListWidgetItem*> span = liste.findItems(u"span"_qs, Qt::MatchExactly);
  ASSERT_EQ(span.size(), 1);
  QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, liste.visualItemRect(span.front()).center());
  EXPECT_TRUE(AttendreQue([&] { return memo.toPlainText() == u"<div do></div>\n<span></span>"_qs; }, 2000))
      << memo.toPlainText().toStdString();
  EXPECT_FALSE(liste.isVisible());
}

// The list opens under the caret's line, or above it near the memo's bottom,
// in each monospace face a desktop may give the memo (a face the machine
// lacks is said and passed over: scripts/dependances.sh installs the three).
TEST_F(MemoSourceHtml, PlaceDeLaListe) {
  struct Cas {
    const char* nom;
    int hauteurMemo;
    QString avant;
    bool dessus;
  };
  const std::vector<Cas> cas = {
      {"de la place", 400, QString(), false},
      {"en bas du mémo", 120, u"\n\n\n"_qs, true},
  };
  const QStringList faces = {u"DejaVu Sans Mono"_qs, u"Noto Sans Mono"_qs, u"Liberation Mono"_qs};
  for (const QString& face : faces) {
    for (const int taille : {9, 13}) {
      memo.setFont(QFont(face, taille));
      if (QFontInfo(memo.font()).family() != face) {
        std::printf("Police absente de la machine : %s\n", qPrintable(face));
        continue;
      }
      for (const Cas& c : cas) {
        SCOPED_TRACE(face.toStdString() + " " + std::to_string(taille) + " pt, " + c.nom);
        memo.resize(600, c.hauteurMemo);
        Charger(c.avant, 0, 0);
        memo.moveCursor(QTextCursor::End);
        QTest::keyClicks(&memo, u"<di"_qs);
        ASSERT_TRUE(memo.ListeSuggestions()->isVisible());
        const QRect caret = memo.cursorRect();
        const int hautCaret = memo.viewport()->mapToGlobal(caret.topLeft()).y();
        const QRect liste = memo.ListeSuggestions()->geometry();
        if (c.dessus)
          EXPECT_LT(liste.bottom(), hautCaret);
        else
          EXPECT_GT(liste.top(), memo.viewport()->mapToGlobal(caret.bottomLeft()).y());
        EXPECT_EQ(liste.left(), memo.viewport()->mapToGlobal(caret.topLeft()).x());
        memo.ListeSuggestions()->Masquer();
      }
    }
  }
}

// Home, Backspace and Enter as the keys that help with indentation.
TEST_F(MemoSourceHtml, Touches) {
  struct Cas {
    const char* nom;
    QString texte;
    int ligne;
    int colonne;
    Qt::Key touche;
    QString attendu;
    int colonneAttendue;
  };
  const std::vector<Cas> cas = {
      {"Home vers le texte", u"    abc"_qs, 0, 6, Qt::Key_Home, u"    abc"_qs, 4},
      {"Home depuis le texte: colonne 0", u"    abc"_qs, 0, 4, Qt::Key_Home, u"    abc"_qs, 0},
      {"Backspace après du texte", u"abc    "_qs, 0, 7, Qt::Key_Backspace, u"abc "_qs, 4},
      {"Backspace dans le retrait", u"    y\n        x"_qs, 1, 8, Qt::Key_Backspace, u"    y\n    x"_qs, 4},
      {"Backspace ordinaire", u"ab c"_qs, 0, 3, Qt::Key_Backspace, u"abc"_qs, 2},
      {"Enter garde le retrait", u"    <p>x"_qs, 0, 7, Qt::Key_Return, u"    <p>\n    x"_qs, 4},
      {"Enter sans retrait", u"<p>x"_qs, 0, 3, Qt::Key_Return, u"<p>\nx"_qs, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(c.texte, c.ligne, c.colonne);
    QTest::keyClick(&memo, c.touche);
    EXPECT_EQ(memo.toPlainText(), c.attendu);
    EXPECT_EQ(Colonne(), c.colonneAttendue);
  }
  // A second Home goes to column 0.
  Charger(u"  <b>"_qs, 0, 4);
  QTest::keyClick(&memo, Qt::Key_Home);
  QTest::keyClick(&memo, Qt::Key_Home);
  EXPECT_EQ(Colonne(), 0);
}

struct Plage {
  int debut;
  int longueur;
  QColor couleur;
  bool gras;
  bool ondule;
  friend bool operator==(const Plage&, const Plage&) = default;
  friend std::ostream& operator<<(std::ostream& flux, const Plage& p) {
    return flux << '{' << p.debut << ',' << p.longueur << ',' << p.couleur.name().toStdString() << ',' << p.gras << ','
                << p.ondule << '}';
  }
};

std::vector<Plage> Plages(const QTextBlock& bloc) {
  std::vector<Plage> plages;
  for (const QTextLayout::FormatRange& r : bloc.layout()->formats())
    plages.push_back({r.start, r.length, r.format.foreground().color(), r.format.fontWeight() == QFont::Bold,
                      r.format.underlineStyle() == QTextCharFormat::WaveUnderline});
  return plages;
}

const QColor kBleu(0, 0, 255);
const QColor kRouge(255, 0, 0);
const QColor kViolet(128, 0, 128);

// ColourAll gives each line its ranges; the colours then hold while the
// user types, and the caret's line is coloured again after the pause.
TEST_F(MemoSourceHtml, Coloration) {
  Charger(u"<div style=\"a\">\n<foo>x</foo>\ntexte"_qs, 0, 0);
  EXPECT_TRUE(memo.document()->firstBlock().layout()->formats().isEmpty());
  memo.ColourAll();
  EXPECT_TRUE(memo.ColorationActive());
  const QTextDocument& d = *memo.document();
  // Each character's final look: later ranges override earlier ones.
  EXPECT_EQ(Plages(d.findBlockByNumber(0)), (std::vector<Plage>{{0, 5, kBleu, true, false},
                                                                {5, 6, kRouge, true, false},
                                                                {11, 3, kViolet, true, false},
                                                                {14, 1, kBleu, true, false}}));
  EXPECT_EQ(Plages(d.findBlockByNumber(1)), (std::vector<Plage>{{0, 1, kBleu, true, false},
                                                                {1, 3, kRouge, true, true},
                                                                {4, 1, kBleu, true, false},
                                                                {6, 6, kBleu, true, false}}));
  EXPECT_TRUE(Plages(d.findBlockByNumber(2)).empty());

  // Typing "zz" inside the unknown name: its colours move with the text.
  Placer(1, 2);
  QTest::keyClicks(&memo, u"zz"_qs);
  EXPECT_TRUE(memo.MinuteurColoration().isActive());
  EXPECT_EQ(Plages(d.findBlockByNumber(1)), (std::vector<Plage>{{0, 1, kBleu, true, false},
                                                                {1, 1, kRouge, true, true},
                                                                {4, 2, kRouge, true, true},
                                                                {6, 1, kBleu, true, false},
                                                                {8, 6, kBleu, true, false}}));
  ASSERT_TRUE(AttendreQue([&] { return !memo.MinuteurColoration().isActive(); }, 2000));
  EXPECT_EQ(Plages(d.findBlockByNumber(1)), (std::vector<Plage>{{0, 1, kBleu, true, false},
                                                                {1, 5, kRouge, true, true},
                                                                {6, 1, kBleu, true, false},
                                                                {8, 6, kBleu, true, false}}));

  // A line rewritten whole (a name chosen in the list) is coloured after the pause.
  memo.moveCursor(QTextCursor::End);
  QTest::keyClicks(&memo, u" <sp"_qs);
  ASSERT_TRUE(AttendreQue([&] { return !memo.MinuteurColoration().isActive(); }, 2000));
  QTest::keyClick(&memo, Qt::Key_Return);
  ASSERT_EQ(d.findBlockByNumber(2).text(), u"texte <span></span>"_qs);
  const std::vector<Plage> span = {{6, 13, kBleu, true, false}};
  EXPECT_TRUE(AttendreQue([&] { return Plages(d.findBlockByNumber(2)) == span; }, 2000));
}

// Reformat re-indents and colours, the caret kept where it was.
TEST_F(MemoSourceHtml, Reformat) {
  Charger(u"<div><p>x</p><br/></div>"_qs, 0, 3);
  memo.Reformat(true);
  EXPECT_EQ(memo.toPlainText(), u"<div>\n  <p>\n    x\n  </p>\n  <br/>\n</div>"_qs);
  EXPECT_EQ(memo.textCursor().position(), 3);
  EXPECT_TRUE(memo.ColorationActive());
  EXPECT_FALSE(memo.document()->findBlockByNumber(1).layout()->formats().isEmpty());
}

// The memo as the viewer finds it: the maker in the registry; the window
// it opens shows the source re-indented and coloured.
TEST(FicheSourceHtml, ParLeRegistre) {
  InstallerInstanciateurMemoDebugger();
  IPtr<IInstanciateurMemoDebugger> instanciateur;
  ASSERT_TRUE(TSingletonDictionnaireExtensions::TryGetExtension(instanciateur));
  QString vu;
  {
    QWidget controle;
    const IPtr<IHTMLMemoDebug> memo = instanciateur->Creer(&controle);
    ASSERT_TRUE(memo);
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TShowSourceForm*>(d);
      ASSERT_TRUE(fiche);
      vu = fiche->Memo()->toPlainText();
      EXPECT_TRUE(fiche->Memo()->ColorationActive());
      d->reject();
    });
    QRect zone;
    EXPECT_FALSE(memo->ShowSource(u"<b>x</b>"_qs, zone, nullptr));
    EXPECT_TRUE(pilote.Execute());
    EXPECT_FALSE(zone.isEmpty());
  }
  EXPECT_EQ(vu, u"<b>\n  x\n</b>"_qs);

  // A memo lives as long as its control; made for none, until the loop runs.
  auto controle = std::make_unique<QWidget>();
  const QPointer<QObject> avecControle = dynamic_cast<QObject*>(instanciateur->Creer(controle.get()).get());
  const QPointer<QObject> sansControle = dynamic_cast<QObject*>(instanciateur->Creer(nullptr).get());
  ASSERT_TRUE(avecControle && sansControle);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(avecControle);
  EXPECT_FALSE(sansControle);
  controle.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(avecControle);
  TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurMemoDebugger::IID);
}

// Apply hands the current text back each time and the window stays; the
// conversion replaces the text; Escape answers false; the window reopens
// on the rectangle it closed at.
TEST(FicheSourceHtml, AppliquerConvertirEchap) {
  // The window goes where asked only beside a main form.
  QWidget principale;
  principale.setGeometry(0, 0, 700, 500);
  principale.show();
  DefinirFichePrincipale(&principale);
  const auto oublier = qScopeGuard([] { DefinirFichePrincipale(nullptr); });
  TOvHTMLMemoDebug entree;
  QStringList appliques;
  QRect zone;
  std::optional<QRect> ouverte;
  QString converti;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TShowSourceForm*>(d);
    ASSERT_TRUE(fiche);
    fiche->BtnApply()->click();
    fiche->Memo()->moveCursor(QTextCursor::End);
    fiche->Memo()->insertPlainText(u"<i>\"y\"</i>"_qs);
    fiche->BtnApply()->click();
    EXPECT_TRUE(fiche->isVisible());
    fiche->BtnToCodeString()->click();
    converti = fiche->Memo()->toPlainText();
    fiche->setGeometry(QRect(130, 140, 500, 300));
    ouverte = fiche->geometry();
    QTest::keyClick(fiche->Memo(), Qt::Key_Escape);
  });
  EXPECT_FALSE(entree.ShowSource(u"<b>x</b>"_qs, zone, [&](const QString& texte) { appliques.append(texte); }));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(appliques, (QStringList{u"<b>\n  x\n</b>"_qs, u"<b>\n  x\n</b><i>\"y\"</i>"_qs}));
  EXPECT_EQ(converti, u"  \"<b>\"\n+ \"  x\"\n+ \"</b><i>\\\"y\\\"</i>\";"_qs);
  ASSERT_TRUE(ouverte);
  EXPECT_EQ(zone, *ouverte);

  std::optional<QRect> rouverte;
  test::TPiloteDialogue second([&](QDialog* d) {
    rouverte = d->geometry();
    d->reject();
  });
  EXPECT_FALSE(entree.ShowSource(u"x"_qs, zone, nullptr));
  EXPECT_TRUE(second.Execute());
  // Where the toolkit puts a form asked for that rectangle.
  TOvSkinForm reference(nullptr, 1);
  AppliquerRectangleOuTailleDefaut(*ouverte, &reference);
  reference.show();
  EXPECT_EQ(rouverte, reference.geometry());
  EXPECT_EQ(rouverte->size(), ouverte->size());
}

}  // namespace
}  // namespace orvane
