/*
 * Checks the edit field's helper functions for tip placement and keys, then live TOvEdit and
 * TOvEditPassword widgets on a shown form. The fixture hands each field it creates a timer driven
 * by hand and a clock read from maintenant_, while the pointer position comes from ecrans_, so a
 * test sets time and mouse itself. Events are sent straight to the field, and Tics then plays the
 * timer expirations that end a tip or a held button. Creer has to run before Tics, which drives
 * the timer of the field created last.
 */
#include "ui/controls/edit.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "testing/ecrans/minuterie_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/style_orvane.h"
#include "ui/drawing/skin/style_standard.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TMinuterieEssai;

// Sends the press and the release straight to cible, whether or not it has the focus, so a test
// that depends on focus must set it first. A shortcut such as Ctrl+V is sent without texte.
void Touche(QWidget* cible, int touche, const QString& texte = {}, Qt::KeyboardModifiers modificateurs = {}) {
  QKeyEvent appui(QEvent::KeyPress, touche, modificateurs, texte);
  QApplication::sendEvent(cible, &appui);
  QKeyEvent relache(QEvent::KeyRelease, touche, modificateurs, texte);
  QApplication::sendEvent(cible, &relache);
}

void Souris(QWidget* cible, QEvent::Type type, const QPoint& point) {
  // Qt reports in buttons() the state after the event, so the left button is absent from it on its
  // own release, while button() still names it.
  const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent evenement(type, point, cible->mapToGlobal(point), Qt::LeftButton, boutons, Qt::NoModifier);
  QApplication::sendEvent(cible, &evenement);
}

// The tip stays at its anchor while its right edge fits the monitor: 700 + 300 = 1000 fits, 700 +
// 301 does not, and the tip then rises by its own height, 400 - 30 = 370. When rising would pass
// the top, 20 - 30 < 0, it goes down by hauteurCourante instead, 20 + 24 = 44. A top of exactly 0
// is still accepted.
TEST(Edit, PositionDeLInfoBulle) {
  const QRect moniteur(0, 0, 1000, 800);
  struct Cas {
    const char* nom;
    QSize taille;
    QPoint ancre;
    int32_t hauteurCourante;
    QPoint attendu;
  };
  const std::vector<Cas> cas = {
      {"tient à droite", {200, 30}, {700, 400}, 0, {700, 400}},
      {"touche juste le bord", {300, 30}, {700, 400}, 0, {700, 400}},
      {"dépasse: au-dessus", {301, 30}, {700, 400}, 0, {700, 370}},
      {"dépasse près du haut: en dessous de sa hauteur", {301, 30}, {700, 20}, 24, {700, 44}},
      {"au-dessus jusqu'au haut exactement", {301, 30}, {700, 30}, 24, {700, 0}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(PositionInfoBulle(c.taille, moniteur, c.ancre, c.hauteurCourante), c.attendu) << c.nom;
  // A monitor that does not start at 0.
  EXPECT_EQ(PositionInfoBulle({100, 30}, QRect(1000, 0, 800, 600), {1750, 300}, 0), QPoint(1750, 270));
}

TEST(Edit, TouchesDeValidationEtTexteDeLInfoBulle) {
  for (int touche : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab})
    EXPECT_TRUE(EstToucheValidation(touche));
  // Backtab does not validate, although Tab does.
  for (int touche : {Qt::Key_A, Qt::Key_Space, Qt::Key_Backtab, Qt::Key_Left})
    EXPECT_FALSE(EstToucheValidation(touche));
  // Blanks go at both ends, tabs and line ends included, but the line break inside the text stays.
  // Text made of blanks alone comes out empty.
  EXPECT_EQ(TexteInfoBulle(u"\t  deux\nlignes \r\n"_qs), u"deux\nlignes"_qs);
  EXPECT_TRUE(TexteInfoBulle(u" \n\t"_qs).isEmpty());
}

class EditAffiche : public ::testing::Test {
 protected:
  void SetUp() override {
    fiche_.setGeometry(100, 100, 500, 200);
    fiche_.show();
    fiche_.activateWindow();
    // Starts the pointer off the form. A held button is followed through this position and not
    // through mouse events, so tests set it before they press.
    ecrans_.SetPositionSouris({0, 0});
  }
  // The DPI override is not tied to the fixture; without this reset the 144 set by one test would
  // reach the next.
  void TearDown() override { FixerDPISurcharge(0); }

  template <class T = TOvEdit>
  T* Creer(const QRect& geometrie = QRect(10, 10, 150, 40)) {
    auto minuterie = std::make_unique<TMinuterieEssai>();
    // The field takes ownership of the timer, so the raw pointer is taken before the move. It is
    // valid while that field lives and is replaced by the next Creer.
    minuterie_ = minuterie.get();
    // The clock is read through the fixture at each call, so a later change of maintenant_ reaches
    // a field that already exists.
    auto* edit = new T(&fiche_, std::move(minuterie), [this] { return maintenant_; });
    edit->setGeometry(geometrie);
    edit->show();
    // Tips and the password eye need a focused field; the events run next let the focus settle
    // before the test goes on.
    edit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return edit;
  }
  // Counts expirations, not milliseconds: maintenant_ does not move here.
  void Tics(int32_t nombre) {
    for (int32_t i = 0; i < nombre; ++i) minuterie_->Expirer();
  }
  // Presses the button and lets the queued press run.
  static void Enfoncer(TOvCustomEdit* edit) {
    Souris(edit, QEvent::MouseButtonPress, edit->RectangleBouton().center());
    QApplication::processEvents();
  }
  static void Relacher(TOvCustomEdit* edit) {
    Souris(edit, QEvent::MouseButtonRelease, edit->RectangleBouton().center());
    QApplication::processEvents();
  }

  // Declared before fiche_, so it is destroyed after the form and the fields that the form owns.
  TEcransFixes ecrans_{{QRect(0, 0, 1600, 900)}};
  QWidget fiche_;
  TMinuterieEssai* minuterie_ = nullptr;
  TypeInstantCompteur maintenant_ = 1000;
};

TEST_F(EditAffiche, HauteurFixeQuoiQueDemandeLaFiche) {
  for (const int32_t dpi : {96, 144}) {
    FixerDPISurcharge(dpi);
    // The height follows the DPI: 20 * 144 / 96 = 30.
    const int32_t attendu = dpi == 96 ? 20 : 30;
    TOvEdit* edit = Creer(QRect(0, 0, 100, 55));
    EXPECT_EQ(edit->height(), attendu) << dpi;
    // The field was created with 55 and is now asked for 8; neither a larger nor a smaller request
    // changes its height.
    edit->resize(100, 8);
    EXPECT_EQ(edit->height(), attendu) << dpi;
    // This frees the timer too, so minuterie_ must not be used until the next Creer.
    delete edit;
  }
  // A change of resolution takes the field to its new height.
  FixerDPISurcharge(96);
  TOvEdit* edit = Creer();
  FixerDPISurcharge(144);
  // Takes the new DPI first, then the old one. The request for 12 pixels that follows must give
  // 30, not the former 20.
  edit->ChangeScale(144, 96);
  edit->setGeometry(0, 0, 100, 12);
  EXPECT_EQ(edit->height(), 30);
}

TEST_F(EditAffiche, LectureSeuleEtAspect) {
  TOvEdit* edit = Creer();
  EXPECT_EQ(edit->font().bold(), true);
  EXPECT_EQ(edit->palette().color(QPalette::Base), CouleurQt(CouleurFondSaisie(false)));
  edit->SetReadOnly(true);
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_EQ(edit->palette().color(QPalette::Base), CouleurQt(CouleurFondSaisie(true)));
  EXPECT_EQ(edit->CouleurCadre(), clHighlight);

  const QPoint avant = edit->pos();
  edit->AfficherCommeLibelle();
  // The second call must change nothing, otherwise the shift of 3 pixels would add up to 6.
  edit->AfficherCommeLibelle();
  EXPECT_TRUE(edit->AfficheCommeLibelle());
  EXPECT_EQ(edit->pos(), avant + QPoint(0, 3)) << "moved once";
  EXPECT_FALSE(edit->hasFrame());
  EXPECT_EQ(edit->palette().color(QPalette::Base), CouleurQt(CouleurFondPanneau()));
  EXPECT_EQ(StyleElements(edit) & seClient, 0);
}

TEST_F(EditAffiche, TexteIndicatifAfficheParti) {
  TOvEdit* avec = Creer();
  // Same size as the first field and later the same text, so a difference between the two pictures
  // can only come from the hint.
  TOvEdit* sans = Creer(QRect(10, 60, 150, 40));
  avec->SetTexteIndicatif(u"Rechercher"_qs);
  // Both without focus, so that no caret differs.
  fiche_.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(avec->IndicatifAffiche());
  EXPECT_NE(avec->grab().toImage(), sans->grab().toImage()) << "painted while empty";
  avec->setText(u"a"_qs);
  sans->setText(u"a"_qs);
  EXPECT_FALSE(avec->IndicatifAffiche());
  EXPECT_EQ(avec->grab().toImage(), sans->grab().toImage()) << "gone with the first character";
  avec->setFocus();
  QApplication::processEvents();
  // The caret stands after the "a", so one Backspace empties the field.
  Touche(avec, Qt::Key_Backspace, u"\b"_qs);
  EXPECT_TRUE(avec->Text().isEmpty());
  EXPECT_TRUE(avec->IndicatifAffiche()) << "back once the field is emptied";
}

TEST_F(EditAffiche, InfoBulleDesToucheRefusees) {
  TOvEdit* edit = Creer();
  ASSERT_TRUE(edit->AFocus());
  edit->SetReadOnly(true);
  // These are validation keys, which a read-only field refuses without a tip. The focus must
  // survive the loop, because the next key has to open one.
  for (int touche : {Qt::Key_Tab, Qt::Key_Escape}) {
    Touche(edit, touche, touche == Qt::Key_Tab ? u"\t"_qs : u"\x1b"_qs);
    EXPECT_FALSE(edit->InfoBulleAffichee()) << touche;
  }
  Touche(edit, Qt::Key_A, u"a"_qs);
  ASSERT_TRUE(edit->InfoBulleAffichee());
  EXPECT_EQ(edit->InfoBulle()->text(), SChampNonModifiable.Charger());
  // Beside the field: its client origin plus the scroll-bar width and its width.
  const QPoint origine = edit->mapToGlobal(QPoint(2, 2));
  // origine already includes 2 pixels on each axis: the tip starts 2 + scroll bar + width to the
  // right of the field's left edge, and taking 2 off y brings it level with the field's top.
  EXPECT_EQ(edit->InfoBulle()->pos(),
            QPoint(origine.x() + MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(edit)) + edit->width(), origine.y() - 2));
  // An active tip window would take the keyboard away from the field.
  EXPECT_FALSE(edit->InfoBulle()->isActiveWindow());

  // An accepted key hides it.
  edit->SetReadOnly(false);
  Touche(edit, Qt::Key_B, u"b"_qs);
  EXPECT_FALSE(edit->InfoBulleAffichee());
  EXPECT_EQ(edit->InfoBulle(), nullptr);

  // A paste that passes the limit.
  edit->SetMaxLength(10);
  // Eight characters leave room for two of the five pasted, so "ab" goes in and the tip quotes the
  // limit of 10.
  edit->SetText(u"12345678"_qs);
  QGuiApplication::clipboard()->setText(u"abcde"_qs);
  Touche(edit, Qt::Key_V, {}, Qt::ControlModifier);
  ASSERT_TRUE(edit->InfoBulleAffichee());
  EXPECT_EQ(edit->InfoBulle()->text(), Format(SCollageTronque, {10}));
  EXPECT_EQ(edit->Text(), u"12345678ab"_qs);
}

TEST_F(EditAffiche, InfoBulleFinitApresLeDelaiOuQuandLaFicheBouge) {
  TOvEdit* edit = Creer();
  edit->AfficherInfoBulle(u"  Refusé  "_qs);
  ASSERT_TRUE(edit->InfoBulleAffichee());
  EXPECT_EQ(edit->InfoBulle()->text(), u"Refusé"_qs);
  // One tick short of the limit the tip is still shown; the next tick closes it and must also stop
  // the timer.
  Tics(TOvCustomEdit::kLimite / TOvCustomEdit::kPeriode - 1);
  EXPECT_TRUE(edit->InfoBulleAffichee());
  Tics(1);
  EXPECT_FALSE(edit->InfoBulleAffichee());
  EXPECT_FALSE(minuterie_->Active()) << "no state left";

  edit->AfficherInfoBulle(u"Refusé"_qs);
  // A new tip starts its count again. Three ticks must stay below kLimite / kPeriode, so that the
  // move below is what ends it.
  Tics(3);
  EXPECT_TRUE(edit->InfoBulleAffichee());
  fiche_.move(fiche_.pos() + QPoint(30, 0));
  QApplication::processEvents();
  Tics(1);
  EXPECT_FALSE(edit->InfoBulleAffichee());

  edit->AfficherInfoBulle(u"Refusé"_qs);
  edit->hide();
  // A single tick is enough after hiding, as it was after the move, without waiting for the limit.
  Tics(1);
  EXPECT_FALSE(edit->InfoBulleAffichee());

  // Not focused: nothing.
  edit->show();
  fiche_.setFocus();
  QApplication::processEvents();
  edit->AfficherInfoBulle(u"Refusé"_qs);
  EXPECT_FALSE(edit->InfoBulleAffichee());
}

TEST_F(EditAffiche, BoutonEnfonceRelacheGlisseOuTropLong) {
  TOvEdit* edit = Creer();
  int enfonce = 0;
  int relache = 0;
  edit->OnButtonDown = [&](QObject*) { ++enfonce; };
  edit->OnButtonUp = [&](QObject*) { ++relache; };
  edit->DefinirBouton(u"\uF023"_qs, clNone);
  ASSERT_TRUE(edit->AvecBouton());
  const QRect bouton = edit->RectangleBouton();
  // right() is the last column inside the rectangle: in a field 150 wide it is 147, which leaves
  // columns 148 and 149 free.
  EXPECT_EQ(bouton.right(), edit->width() - 3);
  EXPECT_EQ(bouton.width(), edit->LargeurBande());
  EXPECT_EQ(edit->textMargins().right(), edit->LargeurBande()) << "the text stays out of the strip";

  // Pressed then released: the text is not touched.
  edit->SetText(u"abc"_qs);
  edit->setCursorPosition(1);
  ecrans_.SetPositionSouris(edit->mapToGlobal(bouton.center()));
  Enfoncer(edit);
  EXPECT_EQ(enfonce, 1);
  EXPECT_TRUE(edit->BoutonEstEnfonce());
  // An ordinary click at this place would put the caret after "abc", at 3; staying at 1 shows that
  // the press never reached the text.
  EXPECT_EQ(edit->cursorPosition(), 1);
  Relacher(edit);
  EXPECT_EQ(relache, 1);
  EXPECT_FALSE(edit->BoutonEstEnfonce());
  EXPECT_TRUE(edit->hasFocus());

  // Dragged further than the double-click distance.
  Enfoncer(edit);
  const int32_t distance = MetriqueSysteme(SM_CXDOUBLECLK, CurrentPPI(edit));
  // No mouse move is sent: the field reads the pointer at its next tick. The distance itself is
  // still accepted, and one pixel more releases the button.
  ecrans_.SetPositionSouris(edit->mapToGlobal(bouton.center()) + QPoint(distance, 0));
  Tics(1);
  EXPECT_TRUE(edit->BoutonEstEnfonce()) << "still within the distance";
  ecrans_.SetPositionSouris(edit->mapToGlobal(bouton.center()) + QPoint(distance + 1, 0));
  Tics(1);
  EXPECT_FALSE(edit->BoutonEstEnfonce());
  EXPECT_EQ(relache, 2);
  EXPECT_EQ(edit->PointEnfonce(), QPoint());
  // The slide has already ended the press, so the real release must not call OnButtonUp again.
  Relacher(edit);
  EXPECT_EQ(relache, 2) << "released once";

  // Held too long.
  ecrans_.SetPositionSouris(edit->mapToGlobal(bouton.center()));
  Enfoncer(edit);
  // The pointer is back on the button, so time alone ends this press.
  Tics(TOvCustomEdit::kLimite / TOvCustomEdit::kPeriode);
  EXPECT_FALSE(edit->BoutonEstEnfonce());
  EXPECT_EQ(relache, 3);

  // A disabled field ignores its button; without button the strip goes.
  edit->setEnabled(false);
  Enfoncer(edit);
  // Still the three earlier presses: the click, the slide and the long hold.
  EXPECT_EQ(enfonce, 3);
  edit->setEnabled(true);
  const int32_t bande = edit->LargeurBande();
  QFont grande = edit->font();
  grande.setPointSize(grande.pointSize() * 2);
  edit->setFont(grande);
  EXPECT_GT(edit->LargeurBande(), bande) << "measured in the field's font";
  edit->SupprimerBouton();
  EXPECT_EQ(edit->LargeurBande(), 0);
  EXPECT_EQ(edit->textMargins().right(), 0);

  // A picture: its own width, plus what the height leaves.
  QImage image(12, 8, QImage::Format_ARGB32);
  image.fill(Qt::red);
  edit->DefinirImageBouton(TGraphic(image));
  // The strip adds to the picture's width the height left over around it. With a
  // HauteurSaisieControle of 20 that is 12 + (20 - 4 - 8) = 20, while the button rectangle keeps
  // the picture's 12 by 8.
  EXPECT_EQ(edit->LargeurBande(), 12 + (HauteurSaisieControle(edit) - 4 - 8));
  EXPECT_EQ(edit->RectangleBouton().size(), QSize(12, 8));
}

// Enter offers the handler kResultatOk, and the value it leaves decides what follows:
// kResultatAucun stops the key, kResultatOk runs OnExit and clicks the default button, and another
// value such as 2 clicks without OnExit.
TEST_F(EditAffiche, EntreeSelonOnModalResult) {
  QDialog dialogue;
  dialogue.setGeometry(100, 100, 300, 100);
  auto* bouton = new QPushButton(u"OK"_qs, &dialogue);
  bouton->setDefault(true);
  int clics = 0;
  // The click is not connected to accept, so the dialog stays open for the next case.
  QObject::connect(bouton, &QPushButton::clicked, [&] { ++clics; });
  auto* edit = new TOvEdit(&dialogue);
  dialogue.show();
  dialogue.activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  std::vector<std::string> ordre;
  edit->OnExit = [&](QObject*) { ordre.emplace_back("exit"); };
  struct Cas {
    int32_t resultat;
    int clics;
    std::vector<std::string> ordre;
  };
  for (const Cas& c : std::vector<Cas>{{kResultatAucun, 0, {}}, {kResultatOk, 1, {"exit"}}, {2, 1, {}}}) {
    clics = 0;
    ordre.clear();
    edit->OnModalResult = [&](QObject* emetteur, int32_t& resultat) {
      EXPECT_EQ(emetteur, edit);
      EXPECT_EQ(resultat, kResultatOk);
      resultat = c.resultat;
    };
    Touche(edit, Qt::Key_Return, u"\r"_qs);
    EXPECT_EQ(clics, c.clics) << c.resultat;
    EXPECT_EQ(ordre, c.ordre) << c.resultat;
  }
}

TEST_F(EditAffiche, TripleClicSelectionneTout) {
  TOvEdit* edit = Creer();
  edit->SetText(u"un deux trois"_qs);
  // A press alone places the caret.
  Souris(edit, QEvent::MouseButtonPress, QPoint(20, 10));
  Souris(edit, QEvent::MouseButtonRelease, QPoint(20, 10));
  EXPECT_FALSE(edit->hasSelectedText());
  // A press within the double-click time of a double click selects all.
  Souris(edit, QEvent::MouseButtonDblClick, QPoint(20, 10));
  Souris(edit, QEvent::MouseButtonRelease, QPoint(20, 10));
  // Moved by exactly the interval, so the limit itself still counts as a triple click.
  maintenant_ += QGuiApplication::styleHints()->mouseDoubleClickInterval();
  Souris(edit, QEvent::MouseButtonPress, QPoint(20, 10));
  Souris(edit, QEvent::MouseButtonRelease, QPoint(20, 10));
  EXPECT_EQ(edit->selectedText(), edit->Text());
}

TEST_F(EditAffiche, OeilDuMotDePasse) {
  auto* mdp = Creer<TOvEditPassword>();
  EXPECT_EQ(mdp->echoMode(), QLineEdit::Password);
  EXPECT_EQ(TStyleOrvane().styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, mdp), u'*');
  EXPECT_TRUE(mdp->AvecBouton());
  // The eye needs both text and focus; here the focus is there and the text is missing.
  EXPECT_FALSE(mdp->BoutonActif()) << "empty: no eye";
  Touche(mdp, Qt::Key_S, u"s"_qs);
  Touche(mdp, Qt::Key_E, u"e"_qs);
  EXPECT_TRUE(mdp->BoutonActif()) << "the eye with the first character";

  const QRect bouton = mdp->RectangleBouton();
  // "sortie" has to be last: it takes the focus away, and a press without focus shows nothing.
  for (const char* fin : {"relâché", "glissé", "trop long", "sortie"}) {
    mdp->setCursorPosition(0);
    ecrans_.SetPositionSouris(mdp->mapToGlobal(bouton.center()));
    Enfoncer(mdp);
    ASSERT_TRUE(mdp->MotDePasseAffiche()) << fin;
    EXPECT_EQ(mdp->echoMode(), QLineEdit::Normal) << fin;
    EXPECT_EQ(mdp->cursorPosition(), 2) << fin;
    // Back to 0, so that the 2 checked further down comes from masking again and not from the
    // press.
    mdp->setCursorPosition(0);
    if (std::string(fin) == "relâché") Relacher(mdp);
    if (std::string(fin) == "glissé") {
      ecrans_.SetPositionSouris(mdp->mapToGlobal(bouton.center()) + QPoint(100, 0));
      Tics(1);
    }
    if (std::string(fin) == "trop long") Tics(TOvCustomEdit::kLimite / TOvCustomEdit::kPeriode);
    if (std::string(fin) == "sortie") {
      fiche_.setFocus();
      QApplication::processEvents();
    }
    EXPECT_FALSE(mdp->MotDePasseAffiche()) << fin;
    EXPECT_EQ(mdp->echoMode(), QLineEdit::Password) << fin;
    if (std::string(fin) != "sortie") {
      EXPECT_EQ(mdp->cursorPosition(), 2) << fin;
    }
    // Except in the first case, the press ended without a release event; this one lets the next
    // turn start with the button up.
    Relacher(mdp);
  }

  // Unfocused, the eye does nothing.
  fiche_.setFocus();
  QApplication::processEvents();
  minuterie_->Arreter();
  EXPECT_FALSE(mdp->BoutonActif());
  Enfoncer(mdp);
  EXPECT_FALSE(mdp->MotDePasseAffiche());
  Relacher(mdp);

  mdp->SetCaractereMasque(u'#');
  EXPECT_EQ(mdp->PasswordChar(), u'#');
  // The style takes the mask from the field it is given, so both must report the new character.
  EXPECT_EQ(TStyleOrvane().styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, mdp), u'#');
  // A null character does not switch masking off: the field falls back to '*' and stays in
  // Password mode.
  mdp->SetCaractereMasque(QChar());
  EXPECT_EQ(mdp->PasswordChar(), u'*') << "#0 masks with *";
  EXPECT_EQ(mdp->echoMode(), QLineEdit::Password);
}

}  // namespace
}  // namespace orvane
