/*
 * Fills a menu from a list of actions, putting each one in the nested sub-menus its category path
 * names. ConstruireMenu updates an action, splits its path with DecouperCategorie, then goes down
 * level by level, reusing or creating sub-menus. MettreAJourVisibilite runs last because it
 * depends on the states that the update routine has set.
 */
#include "ui/lists/util_affichage_liste_actions.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace orvane {

namespace {

QMenu* SousMenu(QMenu* pere, const TUtilAffichageListeActions::TypeInfoCategorie& categorie,
                const QList<QIcon>& images) {
  // A sub-menu is reused when its title matches, so actions with the same path share one. Its
  // picture is set only on creation, so the first path to name the level decides it.
  for (QAction* a : pere->actions())
    if (a->menu() && a->text() == categorie.FTitre) return a->menu();
  QMenu* sousMenu = pere->addMenu(categorie.FTitre);
  if (categorie.FIndiceImage >= 0 && categorie.FIndiceImage < images.size())
    sousMenu->setIcon(images[categorie.FIndiceImage]);
  return sousMenu;
}

}  // namespace

int32_t TUtilAffichageListeActions::ConstruireMenu(const TListeActions& liste, QMenu* menuPere, bool avecSeparateur) {
  if (liste.Actions.empty() || !menuPere) return 0;
  int32_t ajoutes = 0;
  const QList<QAction*> existantes = menuPere->actions();
  if (avecSeparateur && !existantes.isEmpty() && !existantes.back()->isSeparator()) {
    menuPere->addSeparator();
    // The separator counts as an entry in the result.
    ++ajoutes;
  }
  for (QAction* action : liste.Actions) {
    if (!action) continue;
    const QVariant indice = action->property("IndiceImage");
    // The icon stays on the action, so a later build finds it set and keeps it.
    if (indice.isValid() && action->icon().isNull() && indice.toInt() >= 0 && indice.toInt() < liste.Images.size())
      action->setIcon(liste.Images[indice.toInt()]);
    if (liste.MettreAJour) liste.MettreAJour(action);
    QString racine;
    std::vector<TypeInfoCategorie> categories;
    QMenu* cible = menuPere;
    if (DecouperCategorie(action->property(kProprieteCategorieAction).toString(), racine, categories)) {
      for (const TypeInfoCategorie& c : categories) {
        const qsizetype avant = cible->actions().size();
        QMenu* sousMenu = SousMenu(cible, c, liste.Images);
        // A new path directly under the menu counts as one entry.
        if (cible == menuPere && cible->actions().size() != avant) ++ajoutes;
        cible = sousMenu;
      }
    }
    cible->addAction(action);
    // An action placed in a sub-menu is not counted. On an empty menu, two actions under
    // "R/Export" and one without a path give 2.
    if (cible == menuPere) ++ajoutes;
  }
  MettreAJourVisibilite(menuPere);
  return ajoutes;
}

bool TUtilAffichageListeActions::DecouperCategorie(const QString& categorie, QString& racine,
                                                   std::vector<TypeInfoCategorie>& categories) {
  racine.clear();
  categories.clear();
  const qsizetype barre = categorie.indexOf(u'/');
  if (barre < 0) return false;
  racine = categorie.left(barre);
  // Each level is a copy, since ExtraireIndiceImage cuts the picture index off it.
  for (QString niveau : categorie.mid(barre + 1).split(u'/')) {
    TypeInfoCategorie info;
    info.FIndiceImage = ExtraireIndiceImage(niveau);
    info.FTitre = niveau;
    categories.push_back(info);
  }
  return true;
}

// For "Fichiers<4>" the text becomes "Fichiers" and the result is 4. "Tri<x>" is cut to "Tri" as
// well, but gives -1.
int32_t TUtilAffichageListeActions::ExtraireIndiceImage(QString& texte) {
  const qsizetype chevron = texte.indexOf(u'<');
  if (chevron < 0) return -1;
  QString suite = texte.mid(chevron + 1);
  texte = texte.left(chevron);
  if (suite.isEmpty()) return -1;
  suite.chop(1);
  bool ok = false;
  const int32_t indice = suite.toInt(&ok);
  return ok ? indice : -1;
}

bool TUtilAffichageListeActions::MettreAJourVisibilite(QMenu* menu) {
  bool visible = false;
  for (QAction* a : menu->actions()) {
    // The sub-menu is settled before its own entry is tested, so hiding works from the deepest
    // level up. The loop does not stop at the first visible item, since later sub-menus need the
    // update too.
    if (a->menu()) a->setVisible(MettreAJourVisibilite(a->menu()));
    if (a->isVisible() && !a->isSeparator()) visible = true;
  }
  return visible;
}

}  // namespace orvane
