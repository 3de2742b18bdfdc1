// Menus built from a list of actions: one item per action (the action
// itself, so caption, enabled and visible state are the action's after its
// update), grouped into nested sub-menus by the action's category path
// ("Racine/Export<4>/Fichiers": the first level is not shown, each further
// level is a sub-menu, a number between angle brackets its picture index).
// The action list's pictures are merged into the menu's picture list; a
// sub-menu stands on a THackedAction that hides it when none of its items
// is visible.
//
//   TListeActions liste{{actionCopier, actionExporter}, [](QAction* a) { a->setEnabled(...); }, images};
//   TUtilAffichageListeActions::ConstruireMenu(liste, menuContextuel, true);
//
// Main thread only.
#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIcon;
class QMenu;

namespace orvane {

// The category of an action (its property "Categorie").
inline constexpr const char* kProprieteCategorieAction = "Categorie";
// The picture index of an action (its property "IndiceImage"), in its
// list's pictures.
inline constexpr const char* kProprieteIndiceImageAction = "IndiceImage";
// The picture list of a menu's items (its property "ListeImages", a
// QList<QIcon>).
inline constexpr const char* kProprieteListeImagesMenu = "ListeImages";

// The update routine of an action list's actions.
using TMiseAJourAction = std::function<void(QAction* action)>;

// The actions in order, their update routine (may be null) and pictures.
struct TListeActions {
  std::vector<QAction*> Actions;
  TMiseAJourAction MettreAJour;
  QList<QIcon> Images;
};

// The action of a sub-menu made for a category: its update shows the
// sub-menu only while one of its items is visible.
class THackedAction : public QAction {
 public:
  THackedAction(const QString& titre, QObject* parent, TMiseAJourAction mettreAJour);

  void SetMenu(QMenu* menu);
  QMenu* Menu() const { return FMenu; }
  // Updates each item of the sub-menu, then shows the action when one of
  // them is visible and is not a separator; false without a sub-menu.
  bool MettreAJourVisibilite();
  // The action's update.
  void MettreAJour() { MettreAJourVisibilite(); }

 private:
  QPointer<QMenu> FMenu;
  TMiseAJourAction FMettreAJour;
};

class TUtilAffichageListeActions {
 public:
  struct TypeInfoCategorie {
    QString FTitre;
    int32_t FIndiceImage = -1;
  };
  // Picture index in an action list -> index in the menu's picture list.
  using TCorrespondances = QHash<int32_t, int32_t>;

  TUtilAffichageListeActions() = delete;

  // Appends the items under the menu, after a separator when asked (never
  // first in an empty menu nor after another separator); the number of
  // entries added directly or as new sub-menu paths under it.
  static int32_t ConstruireMenu(const TListeActions& liste, QMenu* menuPere, bool avecSeparateur);
  // The pictures become the menu's picture list when it has none.
  static void AjouterListeImage(const QList<QIcon>& images, QMenu* menuPere);

  // A separator after item indice of the menu unless that item is one;
  // true when added.
  static bool AjouterSeparateur(QMenu* menuPere, int32_t indice);
  // The first level and the further ones of a category path; false without "/".
  static bool DecouperCategorie(const QString& categorie, QString& racine, std::vector<TypeInfoCategorie>& categories);
  // Cuts "<n>" off the text: n, or -1 when absent or not a number.
  static int32_t ExtraireIndiceImage(QString& texte);
  // The sub-menu of a category path under the menu, made level by level
  // where missing (pushed on pile when given); the menu itself without "/".
  static QMenu* TrouverOuCreerSousMenu(const TListeActions& liste, const QString& categorie, QMenu* menuPere,
                                       int32_t indice, std::vector<THackedAction*>* pile,
                                       const TCorrespondances* correspondances);
  // Merges the pictures into the menu's picture list: they become it when
  // it has none, else they are appended and their new indexes noted.
  static void FusionnerListeImages(const QList<QIcon>& images, QMenu* menuPere, TCorrespondances* correspondances);
  static int32_t IndiceImageFusionne(int32_t indice, const TCorrespondances* correspondances);
  // The menu's picture list (empty when it has none).
  static QList<QIcon> ListeImages(const QMenu* menu);
};

}  // namespace orvane
