/*
 * Checks how menu contributions from a model are merged into a window's menu bar and taken out
 * again, and how a widget action mirrors a model action. Each contribution names a path of parent
 * menus and the actions to put under it; Fusionner places them by group then caption, and Retirer
 * removes what was added for a level. The tests flatten the bar into text lines before and after,
 * so order, groups, separators and hidden states are compared at once. Visibility and captions
 * come from update callbacks that are run again on demand.
 */
#include "console/ecrans/utilitaires_affichage_admin_serveur.h"

#include "application/boucle/action.h"
#include "ui/drawing/image_png.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <memory>

namespace orvane {
namespace {

// The menu tree: one line per item, nested items indented, a separator as
// "-", then the group and the hidden state.
void Decrire(QWidget* pere, const QString& retrait, QStringList& lignes) {
  for (QAction* a : pere->actions()) {
    // A separator of group 7 inside a first-level menu gives "  - [7]", and a hidden one ends with
    // " masqué".
    QString ligne =
        retrait + (a->isSeparator() ? u"-"_qs : a->text()) + u" ["_qs + QString::number(GroupeMenu(a)) + u"]"_qs;
    if (!a->isVisible()) ligne += u" masqué"_qs;
    lignes << ligne;
    if (a->menu()) Decrire(a->menu(), retrait + u"  "_qs, lignes);
  }
}
QStringList Arbre(QMenuBar* barre) {
  QStringList lignes;
  Decrire(barre, QString(), lignes);
  return lignes;
}

// The window's own menus: "Fichier" with the add and quit items, "Configuration".
class FusionMenus : public testing::Test {
 protected:
  FusionMenus() {
    QMenu* fichier = barre_.addMenu(u"Fichier"_qs);
    SetGroupeMenu(fichier->menuAction(), 1);
    // Each separator carries the group of the item it precedes, so contributions of lower groups
    // land above the pair and do not split it.
    SetGroupeMenu(fichier->addSeparator(), 190);
    SetGroupeMenu(fichier->addAction(u"Ajouter un serveur ..."_qs), 190);
    SetGroupeMenu(fichier->addSeparator(), 200);
    SetGroupeMenu(fichier->addAction(u"Quitter"_qs), 200);
    SetGroupeMenu(barre_.addMenu(u"Configuration"_qs)->menuAction(), 10);
    // Reads the field at each call, so a test can change the role between two merges.
    fusion_.EstAdministrateur = [this] { return administrateur_; };
  }
  QAction* Action(const QString& caption, int32_t groupe, bool visible = true) {
    auto* a = new TActionMiseAJour(caption, &proprietaire_);
    SetGroupeMenu(a, groupe);
    // The visibility is captured by value and stays fixed for the action's life; a test that has
    // to change it builds its own action.
    a->SurMiseAJour = [visible](TActionMiseAJour* m) { m->setVisible(visible); };
    return a;
  }

  // Declared first and so destroyed last: the contributed actions it owns outlive the menus and
  // the merger that refer to them.
  QObject proprietaire_;
  QMenuBar barre_;
  TFusionMenus fusion_;
  bool administrateur_ = true;
};

// Contributions sharing a parent, a parent whose only child is hidden, the
// separators asked, new parents and actions placed by group then caption;
// an empty element ignored; removing the level leaves the window's own
// menus, twice over.
TEST_F(FusionMenus, ContributionsMergeByGroupAndCaptionAndGoAwayWhole) {
  const QStringList avant = Arbre(&barre_);
  // The lists run in parallel by position: parents, separator before a parent, parent groups, then
  // actions and their options. They may be shorter, a missing entry meaning the default. Fichier
  // is given group 0 here yet stays [1], because a parent already in the bar keeps its own group.
  std::vector<TypeInfosMenus> menus{
      ConstruireInfosMenus({u"Fichier"_qs}, {false}, {0},
                           {Action(u"Ouvrir une base ..."_qs, 1), Action(u"Rouvrir une base"_qs, 2),
                            Action(u"Enregistrer"_qs, 7), Action(u"Zeta"_qs, 9), Action(u"Alpha"_qs, 9)},
                           {0, 0, OFM_Break}),
      ConstruireInfosMenus({u"Fichier"_qs, u"Récupérer une archive"_qs}, {false, false}, {0, 3},
                           {Action(u"compressée (*.zip) ..."_qs, 1), Action(u"chiffrée ..."_qs, 2)}, {}),
      ConstruireInfosMenus({u"Fichier"_qs, u"Utilitaires"_qs}, {false, true}, {0, 50},
                           {Action(u"Rechercher une base ..."_qs, 1, false)}, {}),
      ConstruireInfosMenus({u"Fichier"_qs, u"Récupérer une archive"_qs}, {false, false}, {0, 3},
                           {Action(u"en la déchiffrant seulement ..."_qs, 4)}, {}),
      TypeInfosMenus{},
      ConstruireInfosMenus({u"Outils"_qs}, {}, {20}, {Action(u"Sauver"_qs, 0)}, {}),
  };
  // Récupérer une archive, group 3, falls between groups 2 and 7 and gathers the children of two
  // contributions. Alpha precedes Zeta within group 9 although it was given later. Utilitaires has
  // only a hidden child, so it is hidden together with its separator.
  const QStringList attendu = {
      u"Fichier [1]"_qs,
      u"  Ouvrir une base ... [1]"_qs,
      u"  Rouvrir une base [2]"_qs,
      u"  Récupérer une archive [3]"_qs,
      u"    compressée (*.zip) ... [1]"_qs,
      u"    chiffrée ... [2]"_qs,
      u"    en la déchiffrant seulement ... [4]"_qs,
      u"  - [7]"_qs,
      u"  Enregistrer [7]"_qs,
      u"  Alpha [9]"_qs,
      u"  Zeta [9]"_qs,
      u"  - [50] masqué"_qs,
      u"  Utilitaires [50] masqué"_qs,
      u"    Rechercher une base ... [1] masqué"_qs,
      u"  - [190]"_qs,
      u"  Ajouter un serveur ... [190]"_qs,
      u"  - [200]"_qs,
      u"  Quitter [200]"_qs,
      u"Configuration [10]"_qs,
      u"Outils [20]"_qs,
      u"  Sauver [0]"_qs,
  };
  // The second round uses the same actions, so removing the level must leave them alive and fit to
  // be merged again.
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    fusion_.Fusionner(&barre_, 0, menus);
    EXPECT_EQ(Arbre(&barre_), attendu) << Arbre(&barre_).join(u'\n').toStdString();
    fusion_.Retirer(0);
    EXPECT_EQ(Arbre(&barre_), avant) << Arbre(&barre_).join(u'\n').toStdString();
  }
}

// A parent shows again once one of its children does.
TEST_F(FusionMenus, AParentFollowsItsChildrensVisibility) {
  bool visible = false;
  auto* a = new TActionMiseAJour(u"Rechercher"_qs, &proprietaire_);
  // Captured by reference, so that changing the variable changes what the next update finds.
  a->SurMiseAJour = [&visible](TActionMiseAJour* m) { m->setVisible(visible); };
  fusion_.Fusionner(&barre_, 0,
                    {ConstruireInfosMenus({u"Fichier"_qs, u"Utilitaires"_qs}, {false, true}, {0, 50}, {a}, {})});
  QAction* utilitaires = nullptr;
  for (QAction* enfant : barre_.actions().front()->menu()->actions())
    if (enfant->text() == u"Utilitaires"_qs) utilitaires = enfant;
  ASSERT_NE(utilitaires, nullptr);
  EXPECT_FALSE(utilitaires->isVisible());
  visible = true;
  // Changing the variable alone shows nothing: updating the parent is what reads its child again.
  MettreAJourActionMenu(utilitaires);
  EXPECT_TRUE(utilitaires->isVisible());
}

// The shield on OFM_Elevation for a non-administrator only.
TEST_F(FusionMenus, TheShieldMarksElevatedActionsForANonAdministrator) {
  QPixmap bouclier;
  // The shield may fail to load, so the expectation below depends on the result and asks for no
  // icon when there is none.
  const bool image = ChargerIconeBouclier(bouclier);
  for (const bool administrateur : {true, false}) {
    administrateur_ = administrateur;
    // New actions for each role, so an icon set in one pass cannot be mistaken for a result of the
    // other.
    QAction* eleve = Action(u"Service"_qs, 41);
    QAction* simple = Action(u"Arrêter"_qs, 40);
    fusion_.Fusionner(&barre_, 0,
                      {ConstruireInfosMenus({u"Fichier"_qs}, {}, {}, {simple, eleve}, {OFM_Break, OFM_Elevation})});
    EXPECT_EQ(!eleve->icon().isNull(), image && !administrateur);
    EXPECT_TRUE(simple->icon().isNull());
    fusion_.Retirer(0);
  }
}

// A model's action seen through its widget action: caption, states and
// group follow its update; a trigger executes it.
TEST(ActionLiee, FollowsTheModelsActionAndExecutesIt) {
  // Declared before the owner of the linked action, so the model action is destroyed after the
  // widget action that refers to it.
  TAction action(41);
  int executions = 0;
  bool actif = false;
  action.SurMiseAJour = [&actif](TAction* a) {
    a->SetCaption(actif ? u"Arrêter"_qs : u"Démarrer"_qs);
    a->SetActive(actif);
    a->SetVisible(actif);
  };
  action.SurExecution = [&executions](TAction*) { ++executions; };
  QObject proprietaire;
  TActionMiseAJour* liee = CreerActionLiee(&action, &proprietaire);
  EXPECT_EQ(GroupeMenu(liee), 41);
  for (const bool a : {false, true}) {
    actif = a;
    liee->MettreAJour();
    EXPECT_EQ(liee->text(), a ? u"Arrêter"_qs : u"Démarrer"_qs);
    EXPECT_EQ(liee->isEnabled(), a);
    EXPECT_EQ(liee->isVisible(), a);
  }
  // The loop ended with the action active; Qt ignores a trigger on a disabled action, so the order
  // of the two values matters.
  liee->trigger();
  EXPECT_EQ(executions, 1);
}

}  // namespace
}  // namespace orvane
