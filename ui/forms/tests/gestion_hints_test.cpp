#include "ui/forms/gestion_hints.h"

#include "ui/forms/menu_contextuel.h"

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
