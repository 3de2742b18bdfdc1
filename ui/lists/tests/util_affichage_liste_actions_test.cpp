/*
 * Checks how a flat list of actions becomes a Qt menu, with sub-menus named by each action's
 * category path. ConstruireMenu runs the list's callback on the actions, places them, hides
 * sub-menus with nothing visible and merges the list's pictures into the menu's own. Most layouts
 * are compared as one string produced by Arbre, next to the returned count. The remaining tests
 * take the picture merging, the visibility of a sub-menu's action and the splitting of a path
 * separately.
 */
#include "ui/lists/elements/util_affichage_liste_actions.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// The owner object deletes the action, since a QMenu doesn't take ownership of actions added to
// it. An empty category leaves the property unset, which is how an action without a category is
// represented.
QAction* Action(QObject* proprietaire, const QString& texte, const QString& categorie = {}) {
  auto* a = new QAction(texte, proprietaire);
  if (!categorie.isEmpty()) a->setProperty(kProprieteCategorieAction, categorie);
  return a;
}

TEST(UtilAffichageListeActions, ConstruireMenu) {
  QObject proprietaire;
  QMenu menu;
  menu.addAction(u"Existant"_qs);
  QAction* copier = Action(&proprietaire, u"Copier"_qs);
  QAction* csv = Action(&proprietaire, u"CSV"_qs, u"Racine/Exporter<4>/Fichiers"_qs);
  QAction* html = Action(&proprietaire, u"HTML"_qs, u"Racine/Exporter<4>/Fichiers"_qs);
  QAction* cache = Action(&proprietaire, u"Caché"_qs, u"Racine/Vide"_qs);
  // The callback sets the state of each action. The disabled "HTML" and the hidden "Caché" checked
  // below show that ConstruireMenu has run it.
  TListeActions liste{{copier, csv, html, cache},
                      [](QAction* a) {
                        a->setEnabled(a->text() != u"HTML"_qs);
                        a->setVisible(a->text() != u"Caché"_qs);
                      },
                      {}};
  // The first four icons are null, so a picture on "Exporter<4>" shows that index 4 was the one
  // used.
  liste.Images = {QIcon(), QIcon(), QIcon(), QIcon(), QIcon(u":/images/IconeServeur.svg"_qs)};

  // A separator, "Copier", the new path "Exporter", the new path "Vide".
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(liste, &menu, true), 4);
  const QList<QAction*> items = menu.actions();
  // Five items for a result of 4: "Existant" was there before and isn't counted. The size is
  // asserted because the next lines index into the list.
  ASSERT_EQ(items.size(), 5);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2], copier);
  ASSERT_TRUE(items[3]->menu());
  EXPECT_EQ(items[3]->text(), u"Exporter"_qs);
  EXPECT_FALSE(items[3]->icon().isNull());
  // "Racine" appears nowhere: the first part of a path is dropped, so "Fichiers" sits directly
  // under "Exporter".
  QMenu* fichiers = items[3]->menu()->actions().front()->menu();
  ASSERT_TRUE(fichiers);
  EXPECT_EQ(fichiers->actions(), (QList<QAction*>{csv, html}));
  EXPECT_FALSE(html->isEnabled());
  // Every item of "Vide" is hidden: so is the sub-menu.
  EXPECT_FALSE(items[4]->isVisible());

  // No separator after a separator; nothing for an empty list.
  QMenu autre;
  autre.addSeparator();
  // An empty callback is accepted too. "Copier" may sit in both menus, as Qt lets one action
  // belong to several.
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(TListeActions{{copier}, {}, {}}, &autre, true), 1);
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(TListeActions{}, &autre, true), 0);
}

// The menu as text: "-" a separator, "*" a picture, {..} a sub-menu,
// (..) a hidden item.
QString Arbre(const QMenu* menu) {
  // Marks are added from the inside out, so a hidden sub-menu reads "(Vide{(A) (B)})". Visibility
  // is the action's own flag, which means the menu never has to be shown on screen.
  QStringList items;
  for (QAction* a : menu->actions()) {
    QString t = a->isSeparator() ? u"-"_qs : a->text();
    if (!a->icon().isNull()) t += u'*';
    if (const QMenu* sousMenu = a->menu()) t += u'{' + Arbre(sousMenu) + u'}';
    if (!a->isVisible()) t = u'(' + t + u')';
    items << t;
  }
  return items.join(u' ');
}

// Each icon gets its own pixmap and so its own cacheKey, which the merging test relies on to
// identify pictures. Hues must stay below 360, which limits nombre to 9.
QList<QIcon> Images(int nombre) {
  QList<QIcon> images;
  for (int i = 0; i < nombre; ++i) {
    QPixmap p(4, 4);
    p.fill(QColor::fromHsv(i * 40, 200, 200));
    images << QIcon(p);
  }
  return images;
}

// An indiceImage of -1 means that the picture property isn't set on the action at all.
struct ActionEssai {
  const char16_t* texte;
  const char16_t* categorie;
  bool visible = true;
  int indiceImage = -1;
};

struct CasMenu {
  const char* nom;
  QStringList existants;  // "-": a separator
  bool avecSeparateur;
  std::vector<ActionEssai> actions;
  QString arbre;
  int32_t resultat;
};

TEST(UtilAffichageListeActions, ArbreDuMenuSelonLesCategories) {
  // The result isn't the number of top-level items. An added separator counts, each action placed
  // directly counts, and so does each change of path from one action to the next. In the second
  // case X and Y share a path and Z has another, giving 2 although only B shows at the top. A
  // picture index that is unreadable or out of range gives no picture, but the title still loses
  // its chevrons.
  const std::vector<CasMenu> cas = {
      {"sans «/»: directement dans le menu", {}, false, {{u"A", u""}, {u"B", u"Racine"}}, u"A B"_qs, 2},
      {"A/B<4>/C: C dans B, créés une fois",
       {},
       false,
       {{u"X", u"A/B<4>/C"}, {u"Y", u"A/B<4>/C"}, {u"Z", u"A/B<4>"}},
       u"B*{C{X Y} Z}"_qs,
       2},
      {"le premier niveau n'est jamais montré", {}, false, {{u"X", u"R1/S"}, {u"Y", u"R2/S"}}, u"S{X Y}"_qs, 1},
      {"catégories en alternance: chaque changement compte",
       {},
       false,
       {{u"A", u"R/X"}, {u"B", u"R/Y"}, {u"C", u"R/X"}},
       u"X{A C} Y{B}"_qs,
       3},
      {"pas de séparateur au début d'un menu vide", {}, true, {{u"A", u""}}, u"A"_qs, 1},
      {"séparateur après un élément", {u"E"_qs}, true, {{u"A", u""}}, u"E - A"_qs, 2},
      {"pas de séparateur après un séparateur", {u"E"_qs, u"-"_qs}, true, {{u"A", u""}}, u"E - A"_qs, 1},
      {"séparateur non demandé", {u"E"_qs}, false, {{u"A", u"R/S"}}, u"E S{A}"_qs, 1},
      {"sous-menu caché quand tout y est invisible",
       {},
       false,
       {{u"A", u"R/Vide", false}, {u"B", u"R/Vide", false}, {u"C", u""}},
       u"(Vide{(A) (B)}) C"_qs,
       2},
      {"caché en cascade", {}, false, {{u"A", u"R/X/Y", false}}, u"(X{(Y{(A)})})"_qs, 1},
      {"un élément visible suffit", {}, false, {{u"A", u"R/M", false}, {u"B", u"R/M"}}, u"M{(A) B}"_qs, 1},
      {"indice entre chevrons qui n'est pas un nombre", {}, false, {{u"A", u"R/Menu<x>"}}, u"Menu{A}"_qs, 1},
      {"indice hors de la liste", {}, false, {{u"A", u"R/Menu<9>"}}, u"Menu{A}"_qs, 1},
      {"image de l'action", {}, false, {{u"A", u"", true, 1}, {u"B", u"", true, -1}}, u"A* B"_qs, 2},
  };
  for (const CasMenu& c : cas) {
    // Names the failing case, since all of them run inside one test. Each pass also gets a new
    // owner and menu, so no sub-menu carries over to the next case.
    SCOPED_TRACE(c.nom);
    QObject proprietaire;
    QMenu menu;
    for (const QString& e : c.existants) {
      if (e == u"-"_qs)
        menu.addSeparator();
      else
        menu.addAction(e);
    }
    // The wanted visibility travels as a property on the action and is applied only when the
    // callback runs. The list holds six pictures, so 5 is the last valid index and 9 is out of
    // range.
    TListeActions liste{{}, [](QAction* a) { a->setVisible(a->property("VisibleEssai").toBool()); }, Images(6)};
    for (const ActionEssai& a : c.actions) {
      QAction* action = Action(&proprietaire, QString::fromUtf16(a.texte), QString::fromUtf16(a.categorie));
      action->setProperty("VisibleEssai", a.visible);
      if (a.indiceImage >= 0) action->setProperty(kProprieteIndiceImageAction, a.indiceImage);
      liste.Actions.push_back(action);
    }
    EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(liste, &menu, c.avecSeparateur), c.resultat);
    EXPECT_EQ(Arbre(&menu), c.arbre);
  }
}

TEST(UtilAffichageListeActions, ImagesFusionneesEtSousMenusPartages) {
  QObject proprietaire;
  QMenu menu;
  const QList<QIcon> premieres = Images(2);
  TUtilAffichageListeActions::AjouterListeImage(premieres, &menu);
  TUtilAffichageListeActions::AjouterListeImage(Images(5), &menu);  // a list is there already
  // The second call changed nothing: the two pictures of the first list remain, not five or seven.
  EXPECT_EQ(TUtilAffichageListeActions::ListeImages(&menu).size(), 2);

  // An empty menu lets go of its list: the action list's pictures replace it.
  const QList<QIcon> secondes = Images(3);
  QAction* a = Action(&proprietaire, u"A"_qs, u"R/S"_qs);
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(TListeActions{{a}, {}, secondes}, &menu, false), 1);
  ASSERT_EQ(TUtilAffichageListeActions::ListeImages(&menu).size(), 3);
  // Copies of a QIcon share its cacheKey, so equal keys show that this is the very picture of the
  // new list.
  EXPECT_EQ(TUtilAffichageListeActions::ListeImages(&menu).at(0).cacheKey(), secondes.at(0).cacheKey());

  // A menu with items merges the new pictures after its own.
  const QList<QIcon> troisiemes = Images(3);
  QAction* b = Action(&proprietaire, u"B"_qs, u"R/S"_qs);
  b->setProperty(kProprieteIndiceImageAction, 2);
  QAction* c = Action(&proprietaire, u"C"_qs, u"R/T<1>"_qs);
  // Three pictures are already in the menu, so the new ones take indexes 3 to 5 and "T<1>" uses
  // picture 4. The result is 2 because returning to the existing S counts as a path too.
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(TListeActions{{b, c}, {}, troisiemes}, &menu, false), 2);
  const QList<QIcon> fusion = TUtilAffichageListeActions::ListeImages(&menu);
  ASSERT_EQ(fusion.size(), 6);
  EXPECT_EQ(fusion.at(5).cacheKey(), troisiemes.at(2).cacheKey());
  EXPECT_EQ(b->icon().cacheKey(), troisiemes.at(2).cacheKey()) << "index 2 of the list is 5 of the menu";
  EXPECT_EQ(Arbre(&menu), u"S{A B*} T*{C}"_qs) << "S is found again, not made twice";
  EXPECT_EQ(menu.actions().at(1)->icon().cacheKey(), troisiemes.at(1).cacheKey());

  // An index found in the table is translated. One that is absent, the -1 for no picture, and any
  // index given without a table come back unchanged.
  TUtilAffichageListeActions::TCorrespondances correspondances{{0, 7}};
  EXPECT_EQ(TUtilAffichageListeActions::IndiceImageFusionne(0, &correspondances), 7);
  EXPECT_EQ(TUtilAffichageListeActions::IndiceImageFusionne(3, &correspondances), 3);
  EXPECT_EQ(TUtilAffichageListeActions::IndiceImageFusionne(-1, &correspondances), -1);
  EXPECT_EQ(TUtilAffichageListeActions::IndiceImageFusionne(0, nullptr), 0);
}

TEST(UtilAffichageListeActions, ActionDeSousMenuSuitSesElements) {
  QMenu sousMenu;
  QAction* x = sousMenu.addAction(u"X"_qs);
  sousMenu.addSeparator();
  bool visibleX = false;
  // visibleX is captured by reference, so changing it later affects the next update without
  // building the action again.
  THackedAction action(u"S"_qs, nullptr, [&](QAction* a) { a->setVisible(visibleX); });
  EXPECT_FALSE(action.MettreAJourVisibilite()) << "no sub-menu";
  action.SetMenu(&sousMenu);
  EXPECT_FALSE(action.MettreAJourVisibilite()) << "a visible separator alone does not count";
  EXPECT_FALSE(action.isVisible());
  visibleX = true;
  // The callback must reach X before the sub-menu's visibility is worked out, as X is the only
  // item that can make it visible.
  action.MettreAJour();
  EXPECT_TRUE(x->isVisible());
  EXPECT_TRUE(action.isVisible());
}

// A path without "/" has no levels and returns false. Otherwise the root is returned apart and
// each further part becomes a level: "B<4>" gives title "B" and index 4, while "C<x>" gives "C"
// and -1 because x isn't a number.
TEST(UtilAffichageListeActions, DecouperCategorie) {
  QString racine;
  std::vector<TUtilAffichageListeActions::TypeInfoCategorie> niveaux;
  EXPECT_FALSE(TUtilAffichageListeActions::DecouperCategorie(u"Seul"_qs, racine, niveaux));
  ASSERT_TRUE(TUtilAffichageListeActions::DecouperCategorie(u"A/B<4>/C<x>"_qs, racine, niveaux));
  EXPECT_EQ(racine, u"A"_qs);
  ASSERT_EQ(niveaux.size(), 2u);
  EXPECT_EQ(niveaux[0].FTitre, u"B"_qs);
  EXPECT_EQ(niveaux[0].FIndiceImage, 4);
  EXPECT_EQ(niveaux[1].FTitre, u"C"_qs);
  EXPECT_EQ(niveaux[1].FIndiceImage, -1);
}

}  // namespace
}  // namespace orvane
