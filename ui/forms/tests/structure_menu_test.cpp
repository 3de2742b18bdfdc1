#include "ui/forms/structure_menu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The lines as text: "-" for a separator, else the action's caption.
QStringList Texte(const TStructureMenu& s, const QString& secteur) {
  QStringList texte;
  for (const TStructureMenu::TypeLigne& l : s.Lignes(secteur))
    texte.append(l.separateur ? u"-"_qs : s.Elements()[l.element].action->text());
  return texte;
}

class StructureMenu : public ::testing::Test {
 protected:
  QAction* Action(const QString& texte) { return actions_.emplace_back(std::make_unique<QAction>(texte)).get(); }
  std::vector<std::unique_ptr<QAction>> actions_;
  TStructureMenu s_;
};

TEST_F(StructureMenu, PositionsDansUnSecteur) {
  s_.AjouterSecteurs(u"Menu"_qs, {u"X"_qs});
  s_.AjouterActionMenu(u"X"_qs, Action(u"fin"_qs), aLaFin);
  s_.AjouterActionMenu(u"X"_qs, Action(u"début"_qs), auDebut);
  s_.AjouterActionMenu(u"X"_qs, Action(u"suite"_qs), aLaSuite);
  EXPECT_EQ(Texte(s_, u"Menu"_qs), (QStringList{u"début"_qs, u"suite"_qs, u"fin"_qs}));
  // An unknown sector adds nothing.
  EXPECT_EQ(s_.AjouterActionMenu(u"Inconnu"_qs, Action(u"?"_qs), aLaSuite), -1);
  EXPECT_EQ(s_.Elements().size(), 3u);
}

TEST_F(StructureMenu, SecteursEtSeparateurs) {
  s_.AjouterSecteurs(u"Menu"_qs, {u"A"_qs, u"B"_qs, u"Vide"_qs, u"C"_qs});
  // Added later inside A: its items stay before B's.
  s_.AjouterSecteurs(u"A"_qs, {u"A2"_qs});
  s_.AjouterActionMenu(u"C"_qs, Action(u"c"_qs));
  s_.AjouterActionMenu(u"B"_qs, Action(u"b"_qs));
  s_.AjouterActionMenu(u"a"_qs, Action(u"a"_qs));
  s_.AjouterActionMenu(u"A2"_qs, Action(u"a2"_qs));
  EXPECT_EQ(Texte(s_, u"Menu"_qs), (QStringList{u"a"_qs, u"-"_qs, u"a2"_qs, u"-"_qs, u"b"_qs, u"-"_qs, u"c"_qs}));
  s_.SetSeparateur(u"B"_qs, false);
  s_.SetSeparateur(u"A2"_qs, false);
  EXPECT_EQ(Texte(s_, u"Menu"_qs), (QStringList{u"a"_qs, u"a2"_qs, u"b"_qs, u"-"_qs, u"c"_qs}));
  // One sector alone, then emptied with what it holds.
  EXPECT_EQ(Texte(s_, u"A"_qs), (QStringList{u"a"_qs, u"a2"_qs}));
  s_.ViderContenu(u"A"_qs);
  EXPECT_EQ(Texte(s_, u"Menu"_qs), (QStringList{u"b"_qs, u"-"_qs, u"c"_qs}));
  QMenu menu;
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[0]->text(), u"b"_qs);
  EXPECT_TRUE(menu.actions()[1]->isSeparator());
  // Rebuilding keeps the same actions.
  QAction* c = menu.actions()[2];
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  EXPECT_EQ(menu.actions()[2], c);
}

}  // namespace
}  // namespace orvane
