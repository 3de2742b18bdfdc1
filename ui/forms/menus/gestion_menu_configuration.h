// The Configuration menu of the main window: its actions (e-mail profiles,
// HTTP configuration, network diagnostics, holiday file, the system
// settings, the configuration files, languages, the About boxes) placed in
// the sectors of a menu structure and built under the menu the main window
// gives. The console adds its own actions to named sectors. What the actions
// act on is given as services found by interface and hooks (none: the action
// cannot act); MettreAJourActions sets their enabling and visibility, and
// runs each time the menu opens.
//
//   TGestionMenuConfiguration menu(fenetre, kAvecAProposDeLaBase, services, kAffichagesTous);
//   menu.AttacherAuMenu(menuConfiguration);
//   menu.AjouterAction(u"SecteurConfigurationTuto"_qs, monAction, aLaSuite);
//
// Main thread only.
#pragma once

#include "application/config_systeme/param_config_admin_windows.h"
#include "application/services/services_menu_configuration.h"
#include "contrats/clients_http.h"
#include "contrats/interface_profils_messagerie.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/menus/structure_menu.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;

namespace orvane {

class IInterlocuteur;

OV_TEXTE_RESSOURCE(SActionGestionProfilMessagerie, "Gérer les profils d'envoi d'e-mails");
OV_TEXTE_RESSOURCE(SActionConfigClientsHttp, "Configuration HTTP...");
OV_TEXTE_RESSOURCE(SActionTesterPerformancesConnexion, "Diagnostiquer la connexion réseau ...");
OV_TEXTE_RESSOURCE(SActionMettreAJourFichierVacances, "Mettre à jour le fichier vacances");
OV_TEXTE_RESSOURCE(SActionAdministrerParametresWindows, "Administration des paramètres système ...");
OV_TEXTE_RESSOURCE(SActionAccederFichiersConfiguration, "Accéder aux fichiers de configuration de l'application ...");
OV_TEXTE_RESSOURCE(SActionChoixLangues, "Langues ...");
OV_TEXTE_RESSOURCE(SActionAPropos, "A propos ...");
OV_TEXTE_RESSOURCE(SActionAProposDeLaBase, "A propos de la base ...");
OV_TEXTE_RESSOURCE(SActionCaptureEcran, "Capture d'écran ...");
OV_TEXTE_RESSOURCE(SActionIrrealisable, "Cette action n'est pas réalisable pour le moment.");
OV_TEXTE_RESSOURCE(STitreParametresWindows, "Administration des paramètres système");

// The sectors of the menu.
inline constexpr char16_t kSecteurMenuConfiguration[] = u"SecteurMenuConfiguration";
inline constexpr char16_t kSecteurConfigurationOrvane1[] = u"SecteurConfigurationOrvane1";
inline constexpr char16_t kSecteurConfigurationOrvane2[] = u"SecteurConfigurationOrvane2";
inline constexpr char16_t kSecteurConfigurationTuto[] = u"SecteurConfigurationTuto";
inline constexpr char16_t kSecteurConfigurationConfig[] = u"SecteurConfigurationConfig";
inline constexpr char16_t kSecteurConfigurationAdmin[] = u"SecteurConfigurationAdmin";
inline constexpr char16_t kSecteurAPropos[] = u"SecteurAPropos";

// The flags of the menu.
inline constexpr uint32_t kAvecProfilsMessagerie = 1u << 0;
inline constexpr uint32_t kAvecAProposDeLaBase = 1u << 1;

// What the actions act on: the services found by interface (each may be
// null: its action cannot act), and hooks for what the screens above give
// (an empty hook leaves its action unable to act).
struct TypeServicesMenuConfiguration {
  IPtr<IDisponibiliteMessagerie> DisponibiliteMessagerie;
  IPtr<IGestionFichierVacances> FichierVacances;
  IPtr<IFichiersConfigurationApplication> FichiersConfiguration;
  // The pool of HTTP sessions, which shows the HTTP configuration of its
  // settings, and the wait its tests go through (none: the registered one).
  IPtr<ISessionsClientsHttpAppGraphique> SessionsClientsHttp;
  IPtr<IAttente> Attente;
  // The network diagnostics: none hides its entry.
  IPtr<IDiagnosticConnexionReseau> DiagnosticConnexion;
  // The current server connection, among whose service proxies the e-mail
  // profiles action finds the profiles service; none: the action cannot act.
  std::function<IPtr<IInterlocuteur>()> ConnexionCourante;
  // The e-mail profiles form (none: the one registered) and the objects
  // passed on to it.
  IPtr<IFicheGestionProfilsMessagerie> FicheProfilsMessagerie;
  IPtr<IInterface> ObjetsProfilsMessagerie;
  // The number of languages installed (the language module's definitions by default).
  std::function<int32_t()> NombreLangues;
  std::function<void()> ChoisirLangue;
  std::function<void()> CapturerEcran;
  // Whether the user is an administrator (EstMembreAdministrateurs by default).
  std::function<bool()> EstAdministrateur;
};

class TGestionMenuConfiguration : public QObject {
 public:
  TGestionMenuConfiguration(QObject* proprietaire, uint32_t drapeaux, TypeServicesMenuConfiguration services,
                            TypeAffichagesConfigAdminWindows parametresWindows);
  ~TGestionMenuConfiguration() override;

  // Builds the items under the menu, now and each time it opens.
  void AttacherAuMenu(QMenu* menuPere);
  void Reconstruire();
  // Adds the action to the named sector (shown or hidden), then rebuilds.
  void AjouterAction(const QString& secteur, QAction* action, TypePositionDansSecteur position = aLaSuite,
                     bool visible = true);
  // The enabling and visibility of the actions, as their services say.
  void MettreAJourActions();

  const TStructureMenu& Structure() const { return FStructure; }
  // A specialisation adds its sectors here, then calls Reconstruire.
  TStructureMenu& Structure() { return FStructure; }

  QAction* Action_GestionProfilMessagerie;
  QAction* Action_ConfigClientsHttp;
  QAction* Action_TesterPerformancesConnexion;
  QAction* Action_MettreAJourFichierVacances;
  QAction* Action_AdministrerParametresWindows;
  QAction* Action_AccederFichiersConfiguration;
  QAction* Action_ChoixLangues;
  QAction* Action_APropos;
  QAction* Action_AProposDeLaBase;
  QAction* Action_CaptureEcran;

 private:
  QAction* NouvelleAction(const TexteRessource& texte);
  // Opens the e-mail profiles form over the current connection's service;
  // false when something is missing or failed.
  bool GererProfilsMessagerie();

  TStructureMenu FStructure;
  QPointer<QMenu> FMenuPere;
  uint32_t FDrapeaux;
  TypeServicesMenuConfiguration FServices;
  TypeAffichagesConfigAdminWindows FParametresWindows;
};

}  // namespace orvane
