/*
 * Checks how popup menus are described as HTML, shown, and built from definitions, with GoogleTest
 * cases on live Qt menus. The popup cases log callbacks in a list and close the menu from timers,
 * since Popup blocks until the menu closes. The builder cases share a fixture: source actions go
 * into the builder's definitions with a group and a rank, Preparer empties the target menu and
 * fills it with copies, and triggering a copy reaches its source, which logs its caption.
 */
#include "ui/forms/menus/menu_contextuel.h"

#include "ui/forms/tests/items_menu_essai.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/metriques_systeme.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

// Connects an empty handler so that the HTML description treats the action as clickable. The entry
// Titre gets no handler and is expected centred and bold, like the separator, while the entries
// passed through here are expected as plain rows.
QAction* AvecClic(QAction* action) {
  QObject::connect(action, &QAction::triggered, action, [] {});
  return action;
}

TEST(MenuEnTableHTML, DecritLeMenuEnProfondeur) {
  QMenu menu;
  AvecClic(menu.addAction(u"&Ouvrir"_qs))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  menu.addSeparator();
  AvecClic(menu.addAction(u"Inactif"_qs))->setEnabled(false);
  QMenu* cache = menu.addMenu(u"Caché"_qs);
  cache->menuAction()->setVisible(false);
  // Covers mnemonics and escaping together: the single ampersand before Tom is dropped, the
  // doubled one stays as two ampersands, and these are then escaped like the angle brackets around
  // Jerry.
  AvecClic(cache->addAction(u"&Tom && <Jerry>"_qs));
  menu.addAction(u"Titre"_qs);

  const QString bloc = u"border-color: gray; padding-left: 5px; padding-right: 5px; border-width: "_qs;
  auto ligne = [&](const QString& cellule, bool fin, const QString& texte) {
    return u"<td style=\"%1\"><div style=\"%2\">%3</div></td>"_qs.arg(
        cellule, bloc + (fin ? u"0 1 1 1px;"_qs : u"0 1 0 1px;"_qs), texte);
  };
  const QString titre = u" text-align: center; font-weight: bold;"_qs;
  const QString attendu =
      u"<table cellpadding=\"0\">"_qs + u"<tr>"_qs +
      ligne(u"padding-left: 0px; border-top: 1px;"_qs, false, u"Ouvrir"_qs) + u"<td>Ctrl+O</td></tr>"_qs + u"<tr>"_qs +
      ligne(u"padding-left: 0px;"_qs + titre, false, u"-----------------"_qs) + u"</tr>"_qs + u"<tr>"_qs +
      ligne(u"padding-left: 0px; color: gray;"_qs, false, u"Inactif"_qs) + u"</tr>"_qs + u"<tr>"_qs +
      ligne(u"padding-left: 0px; color: red;"_qs, true, u"Caché"_qs) + u"</tr>"_qs + u"<tr>"_qs +
      ligne(u"padding-left: 20px; color: red;"_qs, true, u"Tom &amp;&amp; &lt;Jerry&gt;"_qs) + u"</tr>"_qs +
      u"<tr>"_qs + ligne(u"padding-left: 0px;"_qs + titre, true, u"Titre"_qs) + u"</tr>"_qs + u"</table>"_qs;
  EXPECT_EQ(TOvPopupMenu::MenuEnTableHTML(&menu).toStdString(), attendu.toStdString());

  // A disabled item under a visible parent is grey, not red.
  cache->menuAction()->setVisible(true);
  cache->actions().front()->setEnabled(false);
  EXPECT_TRUE(TOvPopupMenu::MenuEnTableHTML(&menu).contains(
      ligne(u"padding-left: 20px; color: gray;"_qs, true, u"Tom &amp;&amp; &lt;Jerry&gt;"_qs)));

  QMenu vide;
  EXPECT_EQ(TOvPopupMenu::MenuEnTableHTML(&vide), QString());
  EXPECT_EQ(TOvPopupMenu::MenuEnTableHTML(nullptr), QString());
}

// A menu whose display raises.
class TMenuQuiEchoue : public TOvPopupMenu {
 protected:
  void Afficher(const QPoint&) override { throw std::runtime_error("affichage"); }
};

TEST(OvPopupMenu, EvenementsAvantEtApres) {
  QStringList journal;
  auto brancher = [&journal](TOvPopupMenu& menu) {
    // Clearing first makes the callback repeatable: the same menu is shown twice below, and
    // without it the second pass would hold two Ouvrir actions.
    menu.OnInitBeforePopup = [&journal](TOvPopupMenu* m) {
      journal << u"avant"_qs;
      m->clear();
      QObject::connect(m->addAction(u"Ouvrir"_qs), &QAction::triggered, m, [&journal] { journal << u"Ouvrir"_qs; });
    };
    menu.OnPopupClosed = [&journal](TOvPopupMenu*) { journal << u"après"_qs; };
  };
  TOvPopupMenu menu;
  brancher(menu);
  for (const bool choix : {true, false}) {
    journal.clear();
    // Popup returns once the menu closed: the timers act while it is shown.
    QTimer::singleShot(20, &menu, [&menu, choix] {
      EXPECT_TRUE(menu.isVisible());
      if (choix) menu.actions().front()->trigger();
      menu.close();
    });
    // If the first timer fails to end the display, this one closes the menu after five seconds, so
    // the test goes on instead of hanging.
    QTimer::singleShot(5000, &menu, [&menu] { menu.close(); });
    menu.Popup(QPoint(10, 10));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(journal,
              choix ? (QStringList{u"avant"_qs, u"Ouvrir"_qs, u"après"_qs}) : (QStringList{u"avant"_qs, u"après"_qs}));
  }

  TMenuQuiEchoue echec;
  brancher(echec);
  journal.clear();
  EXPECT_THROW(echec.Popup(QPoint(10, 10)), std::runtime_error);
  // The closing callback must run even when the display throws, and the exception must still reach
  // the caller of Popup.
  EXPECT_EQ(journal, (QStringList{u"avant"_qs, u"après"_qs}));
}

TEST(OvPopupMenu, BitmapDItemOpaqueSurLaCouleurDuMenu) {
  const QPixmap image = TOvPopupMenu::CreerBitmapItem(TypeInfoChar::CreateBasic(0xE919, clNone, efsNormal, rNormal));
  EXPECT_EQ(image.size(), QSize(HauteurCocheMenu(), HauteurCocheMenu()));
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(image.toImage().pixelColor(0, 0), CouleurQt(CouleurFondMenu()));
}

using test::ItemsVisibles;

// The builder is given the address of menu_, so menu_ is declared before it and destroyed after
// it. The source actions belong to sources_, a separate menu that is not shown.
class ConstructeurMenuContextuel : public testing::Test {
 protected:
  QAction* Source(const QString& texte) {
    QAction* a = sources_.addAction(texte);
    QObject::connect(a, &QAction::triggered, a, [this, texte] { clics_ << texte; });
    return a;
  }
  QMenu sources_;
  QStringList clics_;
  TOvPopupMenu menu_;
  TMenuContextuel constructeur_{&menu_};
};

TEST_F(ConstructeurMenuContextuel, GroupesRangsEtGroupesDeroulants) {
  menu_.addAction(u"ancien"_qs);
  TListeMenuContextuelItem& d = constructeur_.Definitions();
  // The two numbers are the group and the rank inside it. Added out of order, the entries must
  // come out as group 1 (W, x, y), group 2 (b) and group 3 (Exporter), with separators between
  // groups. W and x share rank 1; W, added later, is expected first.
  d.AjouterItem(Source(u"b"_qs), 2, 0);
  d.AjouterItem(Source(u"y"_qs), 1, 2);
  d.AjouterItem(Source(u"x"_qs), 1, 1);
  d.AjouterItem(Source(u"origine de W"_qs), 1, 1, u"W"_qs);
  TMenuContextuelItem* groupe = d.AjouterGroupe(3, 0, u"Exporter"_qs);
  groupe->ListeSousMenus()->AjouterItem(Source(u"s2"_qs), 1, 0);
  groupe->ListeSousMenus()->AjouterItem(Source(u"s1"_qs), 0, 0);
  EXPECT_TRUE(groupe->Visible());
  EXPECT_TRUE(groupe->Enabled());

  QStringList evenements;
  constructeur_.OnAvantConstruction = [&](TMenuContextuel* c) {
    EXPECT_EQ(c, &constructeur_);
    evenements << u"avant %1"_qs.arg(menu_.actions().size());
  };
  constructeur_.OnApresConstruction = [&](TOvPopupMenu* m) {
    // Counts W, x, y, a separator, b, a separator and Exporter, hence 7. The entry ajout comes
    // after the count and is cleared by the next pass, so the second count is 7 again.
    evenements << u"après %1"_qs.arg(m->actions().size());
    m->addAction(u"ajout"_qs);
  };
  int32_t crochet = 0;
  TMenuContextuel::CrochetFichePrincipale() = [&crochet] { ++crochet; };
  for (int32_t fois = 1; fois <= 2; ++fois) {
    constructeur_.Preparer();
    EXPECT_EQ(ItemsVisibles(&menu_), (QStringList{u"W"_qs, u"x"_qs, u"y"_qs, u"-"_qs, u"b"_qs, u"-"_qs, u"Exporter"_qs,
                                                  u"[s1 - s2]"_qs, u"ajout"_qs}));
  }
  // The hook is static and outlives the test, while its lambda refers to the local crochet, so it
  // has to be reset before the test returns.
  TMenuContextuel::CrochetFichePrincipale() = nullptr;
  EXPECT_EQ(crochet, 2);
  EXPECT_EQ(evenements, (QStringList{u"avant 0"_qs, u"après 7"_qs, u"avant 0"_qs, u"après 7"_qs}));
  // A copy clicks its source.
  menu_.actions()[1]->trigger();
  // Index 6 is Exporter; in its submenu index 1 is the separator, so index 2 is s2.
  menu_.actions()[6]->menu()->actions()[2]->trigger();
  EXPECT_EQ(clics_, (QStringList{u"x"_qs, u"s2"_qs}));

  // A group whose items are all hidden is hidden.
  for (QAction* a : sources_.actions())
    if (a->text().startsWith(u's')) a->setVisible(false);
  constructeur_.Preparer();
  // mid(4) skips W, x, y and the first separator. Exporter is gone, but the separator before it
  // stays and now leads to ajout.
  EXPECT_EQ(ItemsVisibles(&menu_).mid(4), (QStringList{u"b"_qs, u"-"_qs, u"ajout"_qs}));
}

TEST_F(ConstructeurMenuContextuel, ImagesEtItemsInactifs) {
  TListeMenuContextuelItem& d = constructeur_.Definitions();
  QPixmap rouge(8, 8);
  rouge.fill(Qt::red);
  QPixmap gris(8, 8);
  gris.fill(Qt::gray);
  d.ImageList = {QIcon(rouge), QIcon(gris)};
  QAction* propre = Source(u"propre"_qs);
  propre->setIcon(QIcon(rouge));
  QAction* inactif = Source(u"inactif"_qs);
  inactif->setEnabled(false);
  d.AjouterItem(propre, 0, 0);
  // The last two arguments are indexes in ImageList for the enabled and the disabled state: this
  // entry takes image 0, the disabled one below takes image 1, and -1 gives no image.
  d.AjouterItem(Source(u"actif"_qs), 0, 1, {}, 0, 1);
  d.AjouterItem(inactif, 0, 2, {}, 0, 1);
  d.AjouterItem(Source(u"sans image"_qs), 0, 3, {}, -1, 1);
  TMenuContextuelItem* groupe = d.AjouterGroupe(1, 0, u"Groupe"_qs, 0, 1);
  groupe->ListeSousMenus()->AjouterItem(inactif, 0, 0);
  constructeur_.Preparer();
  const QList<QAction*> items = menu_.actions();
  ASSERT_EQ(items.size(), 6);
  // cacheKey identifies an icon, not its pixels. propre and ImageList[0] are both red but were
  // built apart, so the key tells which of the two was used.
  EXPECT_EQ(items[0]->icon().cacheKey(), propre->icon().cacheKey());
  EXPECT_EQ(items[1]->icon().cacheKey(), d.ImageList[0].cacheKey());
  EXPECT_FALSE(items[2]->isEnabled());
  EXPECT_EQ(items[2]->icon().cacheKey(), d.ImageList[1].cacheKey());
  EXPECT_TRUE(items[3]->icon().isNull());
  // A group whose items are all disabled is disabled, with the disabled image.
  EXPECT_FALSE(items[5]->isEnabled());
  EXPECT_EQ(items[5]->icon().cacheKey(), d.ImageList[1].cacheKey());
}

TEST_F(ConstructeurMenuContextuel, CopieDesSousItemsEtSousUnParentInactif) {
  QMenu* sous = sources_.addMenu(u"Sous"_qs);
  QAction* feuille = sous->addAction(u"Feuille"_qs);
  QMenu* profond = sous->addMenu(u"Profond"_qs);
  QAction* bas = profond->addAction(u"Bas"_qs);
  EXPECT_TRUE(constructeur_.EstItemVisible(bas));
  constructeur_.Definitions().AjouterItem(sous->menuAction(), 0, 0);
  constructeur_.Definitions().AjouterItem(feuille, 0, 1);
  constructeur_.Preparer();
  EXPECT_EQ(ItemsVisibles(&menu_), (QStringList{u"Sous"_qs, u"[Feuille Profond [Bas]]"_qs, u"Feuille"_qs}));

  // Under a disabled parent an item is copied hidden, at any depth.
  sous->menuAction()->setEnabled(false);
  EXPECT_FALSE(constructeur_.EstItemVisible(feuille));
  EXPECT_FALSE(constructeur_.EstItemVisible(bas));
  EXPECT_TRUE(constructeur_.EstItemVisible(sous->menuAction()));
  constructeur_.Preparer();
  // Sous remains with an empty submenu, and the separate copy of Feuille disappears too, as its
  // source still sits under the disabled parent.
  EXPECT_EQ(ItemsVisibles(&menu_), (QStringList{u"Sous"_qs, u"[]"_qs}));
  EXPECT_FALSE(menu_.actions()[0]->isEnabled());
}

TEST_F(ConstructeurMenuContextuel, ConstruitAChaqueAffichage) {
  int32_t constructions = 0;
  constructeur_.OnApresConstruction = [&constructions](TOvPopupMenu* m) {
    ++constructions;
    m->addAction(u"seul"_qs);
  };
  menu_.addAction(u"avant"_qs);
  QTimer::singleShot(20, &menu_, [this] { menu_.close(); });
  menu_.Popup(QPoint(10, 10));
  // Preparer is not called here: showing the menu triggers the rebuild, which clears avant.
  EXPECT_EQ(constructions, 1);
  EXPECT_EQ(ItemsVisibles(&menu_), QStringList{u"seul"_qs});
}

}  // namespace
}  // namespace orvane
