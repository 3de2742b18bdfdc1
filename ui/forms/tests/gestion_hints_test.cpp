#include "ui/forms/gestion_hints.h"

#include "ui/forms/fermeture_fiches.h"
#include "ui/forms/menu_contextuel.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(GestionHints, UnHintHtmlPerdSesImages) {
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
  QCursor::setPos(QPoint(20, 20));
  // Closing the other forms cancels the hint.
  FermerToutesLesFiches(&w);
  ASSERT_TRUE(THintManager::HintAnnule());
  QHelpEvent demande(QEvent::ToolTip, QPoint(1, 1), QCursor::pos());
  EXPECT_TRUE(QApplication::sendEvent(&w, &demande));
  EXPECT_FALSE(QToolTip::isVisible());
  QCursor::setPos(QPoint(30, 30));
  EXPECT_FALSE(THintManager::HintAnnule());
  QHelpEvent apres(QEvent::ToolTip, QPoint(1, 1), QCursor::pos());
  QApplication::sendEvent(&w, &apres);
  EXPECT_TRUE(QToolTip::isVisible());
  QToolTip::hideText();
}

TEST(MenuContextuel, ReconstruitAvantChaqueAffichage) {
  TOvPopupMenu menu;
  int32_t constructions = 0;
  menu.SurPopup = [&] {
    ++constructions;
    menu.clear();
    menu.addAction(u"Entrée %1"_qs.arg(constructions));
  };
  for (int32_t i = 1; i <= 2; ++i) {
    menu.Popup(QPoint(10, 10));
    EXPECT_EQ(constructions, i);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), u"Entrée %1"_qs.arg(i));
    menu.close();
  }
}

}  // namespace
}  // namespace orvane
