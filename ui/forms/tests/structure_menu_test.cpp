/*
 * Checks how named sectors, filled in any order, become the lines of a menu. The sectors fix the
 * order, elements are added to them by name, and the result is read either as lines through Lignes
 * or as the actions MettreAJourMenu puts in a QMenu. A rebuild updates the menu in place, so the
 * tests compare action pointers as well as captions. A change of an action's visibility is taken
 * up when the menu is about to show, which the tests bring about by emitting that signal.
 */
#include "ui/forms/menus/structure_menu.h"

#include "ui/forms/tests/items_menu_essai.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

// The lines as text: "-" for a separator, else the action's caption.
QStringList Texte(const TStructureMenu& s, const QString& secteur) {
  // A line names its element by index in Elements(); the index is read only when the line is not a
  // separator.
  QStringList texte;
  for (const TStructureMenu::TypeLigne& l : s.Lignes(secteur))
    texte.append(l.separateur ? u"-"_qs : s.Elements()[l.element].action->text());
  return texte;
}

using test::ItemsVisibles;

class StructureMenu : public ::testing::Test {
 protected:
  // The fixture owns the action. Growing the vector moves the unique_ptr but not the action, so
  // the pointer returned stays valid.
  QAction* Action(const QString& texte) { return actions_.emplace_back(std::make_unique<QAction>(texte)).get(); }
  std::vector<std::unique_ptr<QAction>> actions_;
  // Declared after actions_, so it is destroyed first, while the actions it was given still exist.
  TStructureMenu s_;
};

TEST_F(StructureMenu, PositionsDansUnSecteur) {
  s_.AjouterSecteurs(u"Menu"_qs, {u"X"_qs});
  s_.AjouterActionMenu(u"X"_qs, Action(u"fin"_qs), aLaFin);
  s_.AjouterActionMenu(u"X"_qs, Action(u"début"_qs), auDebut);
  // aLaSuite places the item before those added with aLaFin, even though fin was there first.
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
  // The calls go C, B, A, A2 to show that the sectors set the order. Vide holds nothing and brings
  // no separator.
  s_.AjouterActionMenu(u"C"_qs, Action(u"c"_qs));
  s_.AjouterActionMenu(u"B"_qs, Action(u"b"_qs));
  // Sector names ignore letter case: the lower-case name reaches A.
  s_.AjouterActionMenu(u"a"_qs, Action(u"a"_qs));
  s_.AjouterActionMenu(u"A2"_qs, Action(u"a2"_qs));
  EXPECT_EQ(Texte(s_, u"Menu"_qs), (QStringList{u"a"_qs, u"-"_qs, u"a2"_qs, u"-"_qs, u"b"_qs, u"-"_qs, u"c"_qs}));
  s_.SetSeparateur(u"B"_qs, false);
  s_.SetSeparateur(u"A2"_qs, false);
  EXPECT_EQ(Texte(s_, u"Menu"_qs), (QStringList{u"a"_qs, u"a2"_qs, u"b"_qs, u"-"_qs, u"c"_qs}));
  // One sector alone, then emptied with what it holds.
  EXPECT_EQ(Texte(s_, u"A"_qs), (QStringList{u"a"_qs, u"a2"_qs}));
  // A2 was declared inside A, so its item goes too.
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

TEST_F(StructureMenu, UnSousMenuPrendLaSuiteDeSonSecteur) {
  s_.AjouterSecteurs(u"Menu"_qs, {u"Haut"_qs, u"Outils"_qs, u"Bas"_qs});
  s_.AjouterSecteurs(u"Outils"_qs, {u"Imbrique"_qs});
  s_.AjouterActionMenu(u"Bas"_qs, Action(u"bas"_qs));
  // The value returned is the index in Elements(): bas took 0, so the sub-menu is 1. What is added
  // to Outils or to its nested sector afterwards lands inside the sub-menu, even though the
  // sub-menu was placed at the start.
  EXPECT_EQ(s_.AjouterSousMenu(u"Outils"_qs, u"Plus"_qs, auDebut), 1);
  s_.AjouterActionMenu(u"Outils"_qs, Action(u"o1"_qs));
  s_.AjouterActionMenu(u"Imbrique"_qs, Action(u"i1"_qs));
  s_.AjouterActionMenu(u"Haut"_qs, Action(u"haut"_qs));
  EXPECT_EQ(s_.AjouterSousMenu(u"Inconnu"_qs, u"?"_qs), -1);
  QMenu menu;
  s_.MettreAJourMenu(&menu, QString());
  EXPECT_EQ(ItemsVisibles(&menu), (QStringList{u"haut"_qs, u"-"_qs, u"Plus"_qs, u"[o1 - i1]"_qs, u"-"_qs, u"bas"_qs}));
}

TEST_F(StructureMenu, UneReconstructionGardeLesItems) {
  s_.AjouterSecteurs(u"Menu"_qs, {u"A"_qs, u"B"_qs, u"Vide"_qs, u"C"_qs});
  QAction* a = Action(u"a"_qs);
  QAction* b = Action(u"b"_qs);
  QAction* c = Action(u"c"_qs);
  s_.AjouterActionMenu(u"A"_qs, a);
  s_.AjouterActionMenu(u"B"_qs, b);
  s_.AjouterSousMenu(u"C"_qs, u"Sous"_qs);
  s_.AjouterActionMenu(u"C"_qs, c);
  QMenu menu;
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  EXPECT_EQ(ItemsVisibles(&menu), (QStringList{u"a"_qs, u"-"_qs, u"b"_qs, u"-"_qs, u"Sous"_qs, u"[c]"_qs}));
  const QList<QAction*> avant = menu.actions();
  ASSERT_EQ(avant.size(), 5);
  // A QPointer turns null when its object is deleted, which is how the freeing of the sub-menu is
  // seen further down.
  const QPointer<QAction> sous = avant[4];
  // a and b are elements 0 and 1, so the sub-menu is element 2.
  EXPECT_EQ(s_.Elements()[2].item, sous);

  // The same build again keeps every item, separators included.
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  EXPECT_EQ(menu.actions(), avant);
  // Without B's line, then with it again: only the line changes.
  s_.SetSeparateur(u"B"_qs, false);
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  // Only avant[1], the line before b, has gone; avant[3], the line before the sub-menu, is still
  // the same object.
  EXPECT_EQ(menu.actions(), (QList<QAction*>{a, b, avant[3], sous}));
  s_.SetSeparateur(u"B"_qs, true);
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  EXPECT_EQ(ItemsVisibles(&menu), (QStringList{u"a"_qs, u"-"_qs, u"b"_qs, u"-"_qs, u"Sous"_qs, u"[c]"_qs}));
  EXPECT_EQ(menu.actions()[0], a);
  EXPECT_EQ(menu.actions()[4], sous);

  // A hidden action: its line is hidden when the menu opens.
  b->setVisible(false);
  // The menu is never opened here, so the signal is emitted by hand.
  Q_EMIT menu.aboutToShow();
  EXPECT_EQ(ItemsVisibles(&menu), (QStringList{u"a"_qs, u"-"_qs, u"Sous"_qs, u"[c]"_qs}));
  // Several rebuilds have run by now, and the menu must still have a single TAction_RethinkLines
  // child, not one per rebuild.
  EXPECT_EQ(std::count_if(menu.children().begin(), menu.children().end(),
                          [](QObject* o) { return dynamic_cast<TAction_RethinkLines*>(o) != nullptr; }),
            1);

  // Emptied: the items leave the menu at once, the sub-menu is freed, the
  // rest is kept.
  s_.ViderContenu(u"C"_qs);
  EXPECT_TRUE(sous.isNull());
  EXPECT_FALSE(menu.actions().contains(c));
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  // These are a, the separator and b: a hidden action still counts among the menu's actions.
  EXPECT_EQ(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[0], a);
  EXPECT_EQ(menu.actions()[2], b);
  // The fixture owns c, so c outlived the sub-menu. With the sub-menu gone, it now stands directly
  // in the menu.
  s_.AjouterActionMenu(u"C"_qs, c);
  s_.MettreAJourMenu(&menu, u"Menu"_qs);
  b->setVisible(true);
  Q_EMIT menu.aboutToShow();
  EXPECT_EQ(ItemsVisibles(&menu), (QStringList{u"a"_qs, u"-"_qs, u"b"_qs, u"-"_qs, u"c"_qs}));
  EXPECT_EQ(menu.actions()[0], a);
}

}  // namespace
}  // namespace orvane
