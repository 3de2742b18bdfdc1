/*
 * Decides whether a developer menu shows and fills it from the bottom up. Configurer asks
 * EstVisible first, then either frees the actions it was given or inserts them above the menu's
 * own items, with the environment choices on top. The environment items share one application
 * object and read their tick from it.
 */
#include "diagnostics/ecrans/menu_orvane.h"

#include "application/parametres/options_orvane.h"
#include "foundation/systeme/registre.h"

#include <QMenu>

namespace orvane {

bool TMenuOrvane::EstVisible() { return EstVisible(kConstructionDebug); }

bool TMenuOrvane::EstVisible(bool constructionDebug) {
  if (constructionDebug && !OptionsCommunProduits().VerifRegistreMenuOrvane) return true;
  TRegistre registre;
  const QString valeur = registre.LireClef(QString::fromUtf16(kCleUsageInterne), QString::fromUtf16(kValeurMenuOrvane));
  // A failed read hides the menu, as does any value other than exactly "1".
  return !registre.WasError() && valeur == u"1"_qs;
}

bool TMenuOrvane::Configurer(QMenu* menu, IInformationApplication* application, const std::vector<QAction*>& actions) {
  const bool visible = EstVisible();
  if (!visible || !menu) {
    // The actions were handed over, so they are freed here when no menu takes them. With a null
    // menu the answer is still the visibility.
    for (QAction* action : actions) delete action;
    return visible;
  }
  // Each piece goes on top of the menu, so they are put from the bottom up.
  QAction* premier = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
  // Each insertion becomes the next reference point. A null one, for an empty menu, makes
  // insertAction append.
  const auto inserer = [&](QAction* action) {
    menu->insertAction(premier, action);
    premier = action;
  };
  if (premier) premier = menu->insertSeparator(premier);
  // Walked backwards to keep the given order: actions A and B above an item X end as A, B,
  // separator, X.
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
    (*action)->setParent(menu);
    inserer(*action);
  }
  if (!actions.empty()) premier = menu->insertSeparator(premier);
  if (application && application->EnvironnementDefini()) {
    for (const TypeEnvironnementDeploiement environnement : {EDP_Production, EDP_Staging, EDP_Development})
      inserer(new TActionMenuOrvaneEnvironnement(menu, environnement, application));
  }
  return true;
}

TActionMenuOrvaneEnvironnement::TActionMenuOrvaneEnvironnement(QMenu* proprietaire,
                                                               TypeEnvironnementDeploiement environnement,
                                                               IInformationApplication* application)
    : TActionMenuOrvane(proprietaire, Libelle(environnement)),
      FEnvironnement(environnement),
      FApplication(application) {
  setCheckable(true);
  QObject::connect(this, &QAction::triggered, this, [this] {
    FApplication->SetEnvironnement(FEnvironnement);
    // A click toggles the tick by itself; choosing the current environment again would clear it
    // without this.
    MettreAJour();
  });
  // The items do not tell each other of a change, so each rereads the environment when the menu
  // opens.
  QObject::connect(proprietaire, &QMenu::aboutToShow, this, [this] { MettreAJour(); });
  MettreAJour();
}

// setChecked does not emit triggered, so this cannot set the environment again.
void TActionMenuOrvaneEnvironnement::MettreAJour() { setChecked(FApplication->GetEnvironnement() == FEnvironnement); }

QString TActionMenuOrvaneEnvironnement::Libelle(TypeEnvironnementDeploiement environnement) {
  switch (environnement) {
    case EDP_Production: return SEnvironnementProduction.Charger();
    case EDP_Staging: return SEnvironnementPreProduction.Charger();
    case EDP_Development: return SEnvironnementDeveloppement.Charger();
  }
  return QString();
}

bool TServiceMenuOrvane::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMenuOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
