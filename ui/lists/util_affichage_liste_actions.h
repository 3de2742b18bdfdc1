// Menus built from a list of actions: one item per action (the action
// itself, so caption, enabled and visible state are the action's after its
// update), grouped into nested sub-menus by the action's category path
// ("Racine/Export/Fichiers<4>": the first level is not shown, each further
// level is a sub-menu, a number between angle brackets its picture index).
// A sub-menu whose items are all hidden hides itself.
//
//   TListeActions liste{{actionCopier, actionExporter}, [](QAction* a) { a->setEnabled(...); }};
//   TUtilAffichageListeActions::ConstruireMenu(liste, menuContextuel, true);
//
// Main thread only.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QIcon;
class QMenu;

namespace orvane {

// The category of an action (its property "Categorie").
inline constexpr const char* kProprieteCategorieAction = "Categorie";

// The actions in order, their update routine (may be null) and pictures
// (an action's picture index, its property "IndiceImage", names one).
struct TListeActions {
  std::vector<QAction*> Actions;
  std::function<void(QAction* action)> MettreAJour;
  QList<QIcon> Images;
};

class TUtilAffichageListeActions {
 public:
  struct TypeInfoCategorie {
    QString FTitre;
    int32_t FIndiceImage = -1;
  };

  TUtilAffichageListeActions() = delete;

  // Appends the items under the menu (after a separator when asked and the
  // menu does not end with one); the number of entries added directly to it.
  static int32_t ConstruireMenu(const TListeActions& liste, QMenu* menuPere, bool avecSeparateur);
  // The levels after the first of a category path; false without "/".
  static bool DecouperCategorie(const QString& categorie, QString& racine, std::vector<TypeInfoCategorie>& categories);
  // Cuts "<n>" off the text: n, or -1 when absent or not a number.
  static int32_t ExtraireIndiceImage(QString& texte);
  // Hides each sub-menu of the menu whose items are all hidden; true when
  // an item of the menu is visible.
  static bool MettreAJourVisibilite(QMenu* menu);
  // Would give the parent item the pictures of its sub-items; each action
  // carries its own icon here, so there is nothing to give.
  static void AjouterListeImage(const QList<QIcon>& /*images*/, QMenu* /*menuPere*/) {}
};

}  // namespace orvane
