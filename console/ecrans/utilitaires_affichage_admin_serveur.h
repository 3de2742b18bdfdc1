// What a banner contributes to the main window's menu bar, and the banner
// factory: the records of the contributed menus (paths of parent menus and
// the actions placed under the innermost one), the action given to each
// parent a merge creates (TActionVerifierFilsVisible), the merge itself by
// group index and its removal (TFusionMenus), and the factory interface
// IInstanciateurFrameAdminServeur.
//
//   std::vector<TypeInfosMenus> menus{ConstruireInfosMenus({u"Fichier"_qs}, {false}, {0},
//                                                          {ouvrir, fermer}, {{}, {OFM_Break}})};
//   fusion.Fusionner(menuBar, 0, menus);
//   ...
//   fusion.Retirer(0);   // the items merged at level 0, last first
//
// Group indexes travel on the items themselves (GroupeMenu / SetGroupeMenu);
// an item without one is in group 0. Main thread only.
#pragma once

#include "console/services/fournisseur_actions_assistance.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"

#include <QAction>
#include <QColor>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace orvane {

class TAction;
class TEntiteAdministrable;
class TGestionMenuConfigurationAdminServeur;
class TOvSkinData;
class TOvSkinFrame;

enum TypeOptionFabricationMenus : uint8_t {
  // A separator before the item.
  OFM_Break = 1u << 0,
  // The elevation shield on the item when the process is not an administrator.
  OFM_Elevation = 1u << 1,
};
using TypeOptionsFabricationMenus = uint8_t;

struct TypeInfosMenuPere {
  // The caption of the parent menu, also its key.
  QString Caption;
  // A separator before it when it is created.
  bool Break = false;
  int32_t GroupIndex = 0;
};

struct TypeAction {
  QAction* Action = nullptr;
  TypeOptionsFabricationMenus Options = 0;
};

struct TypeInfosMenus {
  // Outermost first.
  std::vector<TypeInfosMenuPere> MenusPeres;
  std::vector<TypeAction> Actions;
};

// One parent per caption, one action per action; the flags, group indexes
// and options missing at the end count as false, 0 and none.
TypeInfosMenus ConstruireInfosMenus(const std::vector<QString>& captions, const std::vector<bool>& breaks,
                                    const std::vector<int32_t>& groupes, const std::vector<QAction*>& actions,
                                    const std::vector<TypeOptionsFabricationMenus>& options);

// The group index of a menu item (0 when it has none).
int32_t GroupeMenu(const QAction* action);
void SetGroupeMenu(QAction* action, int32_t groupe);

// An action whose state an update handler sets (run by MettreAJour, which
// the merge and the menus' showing call).
class TActionMiseAJour : public QAction {
 public:
  using QAction::QAction;
  std::function<void(TActionMiseAJour*)> SurMiseAJour;
  virtual void MettreAJour() {
    if (SurMiseAJour) SurMiseAJour(this);
  }
};

// A widget action over a model's TAction: its update runs the TAction's and
// takes its caption, states and group; a trigger executes it.
TActionMiseAJour* CreerActionLiee(TAction* action, QObject* proprietaire);

// Updates the action of an item: a TActionMiseAJour runs its handler.
void MettreAJourActionMenu(QAction* action);

// The action of every parent a merge creates: its execution does nothing;
// its update shows the item only while one of its children other than
// separators is visible (each child updated first).
class TActionVerifierFilsVisible : public TActionMiseAJour {
 public:
  TActionVerifierFilsVisible(const QString& caption, QObject* proprietaire);
  ~TActionVerifierFilsVisible() override;
  void MettreAJour() override;
  QMenu* Sousmenu() const { return FMenu; }

 private:
  QMenu* FMenu;
};

// The merge of contributed menus into a menu bar, by level.
class TFusionMenus {
 public:
  TFusionMenus() = default;
  ~TFusionMenus();
  TFusionMenus(const TFusionMenus&) = delete;
  TFusionMenus& operator=(const TFusionMenus&) = delete;

  // Each element in order: its parents found by caption among the
  // children (created with a separator first when Break), then its actions
  // (a separator first with OFM_Break; the shield with OFM_Elevation for a
  // non-administrator), each placed by group and caption; then every item
  // of the top-level menus updated and their redundant separators hidden.
  // Elements with neither parent nor action are ignored.
  void Fusionner(QMenuBar* racine, int32_t niveau, const std::vector<TypeInfosMenus>& menus);
  // Takes out the items merged at that level, last first; the separators
  // and parents it made are deleted, the contributed actions only removed.
  void Retirer(int32_t niveau);
  // Whether the process counts as an administrator (EstMembreAdministrateurs
  // by default; tests set it).
  std::function<bool()> EstAdministrateur;

 private:
  struct Element {
    QPointer<QAction> Action;
    QPointer<QWidget> Pere;
    bool Possede;
  };
  void Inserer(QWidget* pere, QAction* action, int32_t groupe);
  std::map<int32_t, std::vector<Element>> FNiveaux;
};

// Whether the new item goes before that child among the children of a menu
// (group, then separators, new parents, captions).
bool InsererAvant(const QAction* nouveau, int32_t groupeNouveau, const QAction* enfant);

// Makes the banner of an entity.
class IInstanciateurFrameAdminServeur : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurFrameAdminServeur, IInterface, "{1B9F5E7F-DCD6-4EB0-B831-CA4DB276641A}")
  // The banner made for the entity (owned by the owner; none: no banner),
  // the menus to merge and the assistance-actions provider.
  virtual TOvSkinFrame* CreerFrameBandeau(QWidget* proprietaire, QMenuBar* menuPrincipal, TEntiteAdministrable* entite,
                                          TOvSkinData* skinData, const QColor& couleurFond,
                                          const QString& logoAssistance,
                                          TGestionMenuConfigurationAdminServeur* gestionMenuConfiguration,
                                          std::vector<TypeInfosMenus>& menus,
                                          IPtr<IFournisseurActionsAssistance>& fournisseurAssistance) = 0;
};

// The maker of the Configuration menu's update action, owned by the
// banner; the program installs the one that shows the update settings
// (none: an action that opens nothing). Returns the previous one.
using TCreationActionMiseAJour = std::function<QAction*(QObject* proprietaire)>;
TCreationActionMiseAJour InstallerCreationActionMiseAJour(TCreationActionMiseAJour creation);

// The banner factory of the remote list's entity: its banner
// (TFrameBandeauListeServeursADistance, captioned with the title), no menu,
// "Mise à jour ..." (from the installed maker) added under the Configuration
// menu's about sector, and the console's about action on its "A propos ...".
// Another entity raises EInvalidCast.
class TInstanciateurFrameBandeauListeServeursADistance : public TObjetInterfacable,
                                                         public IInstanciateurFrameAdminServeur {
 public:
  using TypeActionAPropos = std::function<void()>;
  TInstanciateurFrameBandeauListeServeursADistance(TypeActionAPropos aPropos, const QString& titre);

  TOvSkinFrame* CreerFrameBandeau(QWidget* proprietaire, QMenuBar* menuPrincipal, TEntiteAdministrable* entite,
                                  TOvSkinData* skinData, const QColor& couleurFond, const QString& logoAssistance,
                                  TGestionMenuConfigurationAdminServeur* gestionMenuConfiguration,
                                  std::vector<TypeInfosMenus>& menus,
                                  IPtr<IFournisseurActionsAssistance>& fournisseurAssistance) override;
  const TypeActionAPropos& ActionAPropos() const { return FAPropos; }
  const QString& Titre() const { return FTitre; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeActionAPropos FAPropos;
  QString FTitre;
};

}  // namespace orvane
