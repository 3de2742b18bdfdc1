/*
 * Checks how tooltips are filtered, sized, placed, shown and cancelled, then how a context menu is
 * refilled when it pops up. The manager tests keep a THintManager on the stack, send tooltip
 * events to widgets by hand and read the outcome from its FenetreHint() window. Cancelling goes
 * through static calls, so that state can outlive a test; moving the cursor and asking
 * HintAnnule() again clears the way for the next hint. Showing a hint also needs an active form,
 * which is why the tests set one before sending a request.
 */
#include "ui/forms/fiches/gestion_hints.h"

#include "foundation/text/texte_html.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fermeture_fiches.h"
#include "ui/forms/menus/menu_contextuel.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(GestionHints, UnHintHtmlPerdSesImages) {
  // Text that only looks like markup passes through unchanged. Image tags go whatever their case,
  // quotes or closing slash, for a file or a web source, while the tags and text around them stay.
  const struct {
    QString hint;
    QString montre;
  } cas[] = {
      {u"Texte <simple>"_qs, u"Texte <simple>"_qs},
      {u"<b>Gras</b><img src=\"file:///etc/x.png\"/> fin"_qs, u"<b>Gras</b> fin"_qs},
      {u"<p>a<IMG SRC='http://exemple/x.png'>b</p>"_qs, u"<p>ab</p>"_qs},
  };
  for (const auto& c : cas) EXPECT_EQ(THintManager::TexteHint(c.hint), c.montre) << c.hint.toStdString();
}

TEST(GestionHints, UnHintAnnuleNeRevientQuApresUnMouvementDeLaSouris) {
  THintManager hints;
  QWidget w;
  w.setToolTip(u"Aide"_qs);
  w.show();
  QApplication::setActiveWindow(&w);
  QCursor::setPos(QPoint(20, 20));
  // Closing the other forms cancels the hint.
  FermerToutesLesFiches(&w);
  ASSERT_TRUE(THintManager::HintAnnule());
  // The cursor has not moved since the cancellation, so this request must leave the window hidden.
  QHelpEvent demande(QEvent::ToolTip, QPoint(1, 1), QCursor::pos());
  EXPECT_TRUE(QApplication::sendEvent(&w, &demande));
  EXPECT_FALSE(hints.FenetreHint()->isVisible());
  // The cursor was at (20, 20); the new position is what ends the cancellation. A second request
  // is then sent by hand to show the hint.
  QCursor::setPos(QPoint(30, 30));
  EXPECT_FALSE(THintManager::HintAnnule());
  QHelpEvent apres(QEvent::ToolTip, QPoint(1, 1), QCursor::pos());
  QApplication::sendEvent(&w, &apres);
  EXPECT_TRUE(hints.FenetreHint()->isVisible());
  THintManager::CacherHint();
  EXPECT_FALSE(hints.FenetreHint()->isVisible());
}

TEST(GestionHints, LargeurDeMiseEnPage) {
  // Plain text takes the smaller of 450 and the maximum, where 0 means no maximum, scaled by the
  // DPI: 450 * 144 / 96 = 675. Marked HTML keeps its own width even above the maximum, scaled
  // once: 300 becomes 450 at 144 DPI. A missing or zero HTML width falls back to 450.
  const struct {
    const char* nom;
    QString hint;
    int32_t maximum;
    int32_t dpi;
    int32_t largeur;
  } cas[] = {
      {"texte: le défaut", u"Aide"_qs, 0, 96, 450},
      {"texte: le maximum plus petit", u"Aide"_qs, 300, 96, 300},
      {"texte: le maximum plus grand", u"Aide"_qs, 900, 96, 450},
      {"texte à 144 DPI", u"Aide"_qs, 900, 144, 675},
      {"HTML: sa largeur, sans maximum", MarquerTexteHTML(u"<b>x</b>"_qs, 300), 100, 96, 300},
      {"HTML mis à l'échelle une fois", MarquerTexteHTML(u"<b>x</b>"_qs, 300), 100, 144, 450},
      {"HTML sans largeur", u"<orvanehtml!><b>x</b>"_qs, 100, 96, 450},
      {"HTML de largeur nulle", MarquerTexteHTML(u"<b>x</b>"_qs, 0), 100, 96, 450},
  };
  for (const auto& c : cas) EXPECT_EQ(LargeurMiseEnPageHint(c.hint, c.maximum, c.dpi), c.largeur) << c.nom;
}

TEST(GestionHints, AjustementAutourDUnPoint) {
  const QRect zone(0, 0, 1000, 800);
  const QRect hint(0, 0, 200, 50);
  // The two axes are handled separately. At (950, 780), 950 + 200 passes 1000, so the left edge
  // becomes 950 - 200 = 750; 780 + 50 passes 800, so the top becomes 730. A hint that fits comes
  // back as given, not moved to the point, and negative coordinates are brought back to the area's
  // edge.
  const struct {
    const char* nom;
    QPoint point;
    QRect attendu;
  } cas[] = {
      {"tient au point: gardé tel quel", QPoint(100, 100), hint},
      {"en bas à droite: au-dessus et à gauche", QPoint(950, 780), QRect(750, 730, 200, 50)},
      {"en bas à gauche: au-dessus", QPoint(10, 780), QRect(10, 730, 200, 50)},
      {"en haut à droite: à gauche", QPoint(950, 5), QRect(750, 5, 200, 50)},
      {"hors de la zone à gauche et en haut", QPoint(-40, -30), QRect(0, 0, 200, 50)},
  };
  for (const auto& c : cas) EXPECT_EQ(AjusterRectangleHint(hint, c.point, zone), c.attendu) << c.nom;
  // Wider than the area: cut to it.
  EXPECT_EQ(AjusterRectangleHint(QRect(0, 0, 1200, 50), QPoint(10, 10), zone).width(), 1000);
}

TEST(GestionHints, FenetreDuProgramme) {
  TOvHintCommun fenetre;
  // No active form: no hint.
  QApplication::setActiveWindow(nullptr);
  EXPECT_TRUE(fenetre.CalcHintRect(0, u"Aide"_qs).isEmpty());
  QWidget fiche;
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  // Without an active form the rectangles below would be empty, so the test stops here.
  ASSERT_TRUE(QApplication::activeWindow());
  // A long plain text wraps at the default width.
  const QString long_ = QString(u"mot "_qs).repeated(200);
  const QRect plat = fenetre.CalcHintRect(0, long_);
  EXPECT_LE(plat.width(), MettreAEchelleDPI(450, CurrentPPI(&fiche)) + 2 * fenetre.MargeHorizontale());
  // More than three lines of height shows that the text was wrapped, not cut at the width limit.
  EXPECT_GT(plat.height(), 3 * QFontMetrics(QToolTip::font()).height());
  // The same HTML hint shown twice is laid out once.
  const QString html = MarquerTexteHTML(u"<b>Serveur</b> arrêté<img src=\"file:///etc/x.png\">"_qs, 300);
  const QRect premier = fenetre.CalcHintRect(0, html);
  EXPECT_FALSE(premier.isEmpty());
  EXPECT_LE(premier.width(), MettreAEchelleDPI(300, CurrentPPI(&fiche)));
  // The count is shared by all documents, so it is read after the first layout and compared after
  // the second.
  const int64_t analyses = THtmlDocument::NombreAnalyses();
  EXPECT_EQ(fenetre.CalcHintRect(0, html), premier);
  EXPECT_EQ(THtmlDocument::NombreAnalyses(), analyses);
  // Shown fitted in the work area, framed.
  TEcransFixes ecrans({QRect(0, 0, 800, 600)});
  const QPoint coin(790, 590);
  fenetre.ActivateHintData(QRect(coin + QPoint(0, 20), premier.size()), html, &coin);
  EXPECT_TRUE(fenetre.isVisible());
  // The point lies 10 pixels from the right and bottom edges, too close for the hint, so the
  // window ends at the point instead of starting there. The rectangle passed in, 20 pixels lower,
  // gives only the size.
  EXPECT_EQ(fenetre.geometry(), QRect(coin - QPoint(premier.width(), premier.height()), premier.size()));
  EXPECT_TRUE(fenetre.ShouldHideHint());
  fenetre.hide();
}

TEST(GestionHints, LeGestionnaireMontreChaqueHintDansSaFenetre) {
  THintManager hints;
  QWidget fiche;
  auto* bouton = new QWidget(&fiche);
  bouton->setGeometry(10, 10, 50, 20);
  bouton->setToolTip(MarquerTexteHTML(u"<b>Aide</b>"_qs, 200));
  auto* muet = new QWidget(&fiche);
  muet->setGeometry(70, 10, 50, 20);
  fiche.show();
  QApplication::setActiveWindow(&fiche);
  QCursor::setPos(QPoint(300, 300));
  // Asked for its effect, after the cursor moved: a cancellation left by an earlier test would
  // keep the hint hidden.
  THintManager::HintAnnule();
  QHelpEvent demande(QEvent::ToolTip, QPoint(1, 1), bouton->mapToGlobal(QPoint(1, 1)));
  EXPECT_TRUE(QApplication::sendEvent(bouton, &demande));
  ASSERT_TRUE(hints.FenetreHint()->isVisible());
  EXPECT_EQ(hints.FenetreHint()->TexteAffiche(), bouton->toolTip());
  EXPECT_FALSE(QToolTip::isVisible());
  // Leaving the widget hides it; an empty hint shows nothing.
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(bouton, &sortie);
  EXPECT_FALSE(hints.FenetreHint()->isVisible());
  QHelpEvent vide(QEvent::ToolTip, QPoint(1, 1), muet->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(muet, &vide);
  EXPECT_FALSE(hints.FenetreHint()->isVisible());
  EXPECT_EQ(THintManager::Instance(), &hints);
}

TEST(MenuContextuel, ReconstruitAvantChaqueAffichage) {
  TOvPopupMenu menu;
  int32_t constructions = 0;
  menu.OnInitBeforePopup = [&](TOvPopupMenu*) {
    ++constructions;
    // Without clearing first, the second popup would hold two entries and the size check below
    // would fail.
    menu.clear();
    menu.addAction(u"Entrée %1"_qs.arg(constructions));
  };
  for (int32_t i = 1; i <= 2; ++i) {
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(constructions, i);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), u"Entrée %1"_qs.arg(i));
    // Closed so that the next turn is a new display, which must call the handler again.
    menu.close();
  }
}

}  // namespace
}  // namespace orvane
