// The console's Configuration menu, made for the active entity (or none):
// the toolkit's menu without "A propos de la base ...", with the sector
// "SecteurConfigurationComplement" after a separator under
// "SecteurConfigurationOrvane1", and the console's visibility rules: the
// HTTP configuration and the configuration files for a server of this
// machine (FLocal), the system settings for an entity of odd kind (the
// remote list, a local server), the screen capture with an entity; the
// e-mail profiles, the network diagnostics and the holiday file hidden.
//
//   TGestionMenuConfigurationAdminServeur menu(fenetre, entite, services, options);
//   menu.Attacher(menuConfiguration);
//
// Main thread only.
#pragma once

#include "console/serveurs/entite_administrable.h"
#include "foundation/base/interface.h"
#include "ui/forms/menus/gestion_menu_configuration.h"

#include <functional>

namespace orvane {

inline constexpr char16_t kSecteurConfigurationComplement[] = u"SecteurConfigurationComplement";

class TGestionMenuConfigurationAdminServeur : public TGestionMenuConfiguration {
 public:
  TGestionMenuConfigurationAdminServeur(QObject* proprietaire, TEntiteAdministrable* entite,
                                        TypeServicesMenuConfiguration services,
                                        TypeAffichagesConfigAdminWindows parametresWindows);
  ~TGestionMenuConfigurationAdminServeur() override;

  // Attaches under the menu, then sets the actions up; the console's rules
  // run after the toolkit's at each showing.
  void Attacher(QMenu* menuPere);
  // The toolkit's update, then the console's rules.
  void MettreAJourActionsAdminServeur();

  TEntiteAdministrable* Entite() const { return FEntite.get(); }
  // The update that a banner gives "A propos de la base ..." (none: hidden).
  std::function<void(QAction*)> MiseAJourAProposDeLaBase;

 private:
  IPtr<TEntiteAdministrable> FEntite;
  // Without options (remote mode) the system settings stay hidden.
  bool FAvecParametresWindows;
};

}  // namespace orvane
