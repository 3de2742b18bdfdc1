/*
 * Adapts the shared configuration menu to one entity, which may be null. The constructor adds a
 * sector of its own to the structure; Attacher then builds the menu and connects its opening to
 * MettreAJourActionsAdminServeur, which lays the console's visibility rules over those of the base
 * class.
 */
#include "console/ecrans/gestion_menu_configuration_admin_serveur.h"

#include "console/serveurs/entite_administrable.h"
#include "ui/forms/menus/structure_menu.h"

#include <QAction>
#include <QMenu>

namespace orvane {

TGestionMenuConfigurationAdminServeur::TGestionMenuConfigurationAdminServeur(
    QObject* proprietaire, TEntiteAdministrable* entite, TypeServicesMenuConfiguration services,
    TypeAffichagesConfigAdminWindows parametresWindows)
    : TGestionMenuConfiguration(proprietaire, 0, std::move(services), parametresWindows),
      FEntite(entite),
      FAvecParametresWindows(parametresWindows != 0) {
  const QString complement = QString::fromUtf16(kSecteurConfigurationComplement);
  Structure().AjouterSecteurs(QString::fromUtf16(kSecteurConfigurationOrvane1), {complement});
  Structure().SetSeparateur(complement, true);
}

TGestionMenuConfigurationAdminServeur::~TGestionMenuConfigurationAdminServeur() = default;

void TGestionMenuConfigurationAdminServeur::Attacher(QMenu* menuPere) {
  AttacherAuMenu(menuPere);
  // Each call adds a connection, so attaching the same menu twice would run the update twice at
  // each opening.
  if (menuPere) connect(menuPere, &QMenu::aboutToShow, this, [this] { MettreAJourActionsAdminServeur(); });
  // Most of these visibilities serve only during Reconstruire: the update that ends this method
  // sets them again. The e-mail profiles, for example, go from visible to hidden.
  Action_GestionProfilMessagerie->setVisible(true);
  Action_ConfigClientsHttp->setVisible(FEntite && FEntite->Local());
  Action_TesterPerformancesConnexion->setVisible(false);
  Action_MettreAJourFichierVacances->setVisible(false);
  Action_AdministrerParametresWindows->setVisible(true);
  Action_AccederFichiersConfiguration->setVisible(true);
  Action_APropos->setVisible(true);
  Structure().ViderContenu(QString::fromUtf16(kSecteurConfigurationComplement));
  Reconstruire();
  MettreAJourActionsAdminServeur();
}

void TGestionMenuConfigurationAdminServeur::MettreAJourActionsAdminServeur() {
  // The base update must come first, or it could undo the rules below.
  MettreAJourActions();
  // The e-mail profiles are not the console's business.
  Action_GestionProfilMessagerie->setVisible(false);
  Action_TesterPerformancesConnexion->setVisible(false);
  Action_MettreAJourFichierVacances->setVisible(false);
  Action_CaptureEcran->setVisible(FEntite != nullptr);
  Action_ConfigClientsHttp->setVisible(FEntite && FEntite->Local());
  // Kinds 1 and 3 can show the action, kind 2 cannot; the options and an entity are required as
  // well.
  Action_AdministrerParametresWindows->setVisible(FAvecParametresWindows && FEntite && FEntite->GenreEntite() % 2 == 1);
  Action_AccederFichiersConfiguration->setVisible(FEntite && FEntite->Local());
  if (MiseAJourAProposDeLaBase)
    MiseAJourAProposDeLaBase(Action_AProposDeLaBase);
  else
    Action_AProposDeLaBase->setVisible(false);
  QMenu* menu = nullptr;
  // An action can be attached to several objects; the first one that is a menu is kept, and menu
  // stays null if there is none. The separators come last because they depend on the final
  // visibilities.
  for (QObject* objet : Action_APropos->associatedObjects())
    if ((menu = qobject_cast<QMenu*>(objet))) break;
  MasquerSeparateursSuperflus(menu);
}

}  // namespace orvane
