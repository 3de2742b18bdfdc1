// The maker's developer menu. It shows where the machine's registry store
// (written by root alone) holds "1" in the value "MenuOrvane" of the key
// "Software\Orvane\UsageInterne"; a debug build also shows it when the
// common option VerifRegistreMenuOrvane is off. Configurer answers that
// visibility and, when visible, completes the menu from the top: the
// deployment environments when the application manages them (development
// first), a separator, the given actions, a separator, the menu's own items.
//
//   FMenuOrvane->menuAction()->setVisible(TMenuOrvane::Configurer(FMenuOrvane));
//
// A Qt menu item is its action: the items' actions belong to the menu and go
// with it. The console reaches the menu through IMenuOrvane
// (TServiceMenuOrvane), found in the registry. Main thread only.
#pragma once

#include "application/services/services_diagnostics.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"

#include <QAction>
#include <QString>

#include <optional>
#include <vector>

class QMenu;

namespace orvane {

inline constexpr char16_t kCleUsageInterne[] = u"Software\\Orvane\\UsageInterne\\";
inline constexpr char16_t kValeurMenuOrvane[] = u"MenuOrvane";

OV_TEXTE_RESSOURCE(SEnvironnementProduction, "Environnement Production");
OV_TEXTE_RESSOURCE(SEnvironnementPreProduction, "Environnement PréProduction");
OV_TEXTE_RESSOURCE(SEnvironnementDeveloppement, "Environnement Développement");

#ifdef NDEBUG
inline constexpr bool kConstructionDebug = false;
#else
inline constexpr bool kConstructionDebug = true;
#endif

class TMenuOrvane {
 public:
  TMenuOrvane() = delete;
  static bool EstVisible();
  // The rule for a build kind: the option honoured in a debug build only.
  static bool EstVisible(bool constructionDebug);
  // The actions go to the menu, which takes them over (freed when hidden).
  static bool Configurer(QMenu* menu, IInformationApplication* application = nullptr,
                         const std::vector<QAction*>& actions = {});
};

// An action of the developer menu.
class TActionMenuOrvane : public QAction {
 public:
  TActionMenuOrvane(QObject* proprietaire, const QString& libelle) : QAction(libelle, proprietaire) {}
};

// Sets the application's deployment environment; checked, each time its
// menu opens, when that environment is the current one.
class TActionMenuOrvaneEnvironnement : public TActionMenuOrvane {
 public:
  TActionMenuOrvaneEnvironnement(QMenu* proprietaire, TypeEnvironnementDeploiement environnement,
                                 IInformationApplication* application);

  TypeEnvironnementDeploiement Environnement() const { return FEnvironnement; }
  // Checks the action by the application's current environment.
  void MettreAJour();

  static QString Libelle(TypeEnvironnementDeploiement environnement);

 private:
  TypeEnvironnementDeploiement FEnvironnement;
  IPtr<IInformationApplication> FApplication;
};

class TServiceMenuOrvane : public TObjetInterfacable, public IMenuOrvane {
 public:
  TServiceMenuOrvane() : TObjetInterfacable(true) {}
  bool Configurer(QMenu* menu) override { return TMenuOrvane::Configurer(menu); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
