/*
 * Creates the menu's actions once, in the constructor, files them by sector in FStructure and
 * connects their clicks to what FServices holds. Items are placed only when AttacherAuMenu gives a
 * menu: Reconstruire has FStructure fill it, then MettreAJourActions recomputes the state of the
 * actions. The handlers that need a service test it again at click time, so an action left enabled
 * without its service does nothing or shows a message. Actions added from outside go through the
 * same structure and the same rebuild.
 */
#include "ui/forms/menus/gestion_menu_configuration.h"

#include "application/langues/changement_de_langue.h"
#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/messages/message_simple.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/image_png.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace orvane {

namespace {

// The array must end with a zero: no length is passed, so fromUtf16 reads up to the terminator.
QString Nom(const char16_t* secteur) { return QString::fromUtf16(secteur); }

}  // namespace

TGestionMenuConfiguration::TGestionMenuConfiguration(QObject* proprietaire, uint32_t drapeaux,
                                                     TypeServicesMenuConfiguration services,
                                                     TypeAffichagesConfigAdminWindows parametresWindows)
    : QObject(proprietaire),
      FDrapeaux(drapeaux),
      FServices(std::move(services)),
      FParametresWindows(parametresWindows) {
  // The action pointers have no initial value in the class, so all ten are created before the
  // structure, the connections and MettreAJourActions use them.
  Action_GestionProfilMessagerie = NouvelleAction(SActionGestionProfilMessagerie);
  Action_ConfigClientsHttp = NouvelleAction(SActionConfigClientsHttp);
  Action_TesterPerformancesConnexion = NouvelleAction(SActionTesterPerformancesConnexion);
  Action_MettreAJourFichierVacances = NouvelleAction(SActionMettreAJourFichierVacances);
  Action_AdministrerParametresWindows = NouvelleAction(SActionAdministrerParametresWindows);
  Action_AccederFichiersConfiguration = NouvelleAction(SActionAccederFichiersConfiguration);
  Action_ChoixLangues = NouvelleAction(SActionChoixLangues);
  Action_APropos = NouvelleAction(SActionAPropos);
  Action_AProposDeLaBase = NouvelleAction(SActionAProposDeLaBase);
  Action_CaptureEcran = NouvelleAction(SActionCaptureEcran);

  // The sectors are declared before the actions are filed, since the calls below refer to them by
  // these same names.
  FStructure.AjouterSecteurs(
      Nom(kSecteurMenuConfiguration),
      {Nom(kSecteurConfigurationOrvane1), Nom(kSecteurConfigurationOrvane2), Nom(kSecteurConfigurationTuto),
       Nom(kSecteurConfigurationConfig), Nom(kSecteurConfigurationAdmin), Nom(kSecteurAPropos)});
  FStructure.AjouterActionMenu(Nom(kSecteurConfigurationConfig), Action_GestionProfilMessagerie, auDebut);
  FStructure.AjouterActionMenu(Nom(kSecteurConfigurationConfig), Action_ConfigClientsHttp, aLaFin);
  FStructure.AjouterActionMenu(Nom(kSecteurConfigurationConfig), Action_TesterPerformancesConnexion, aLaFin);
  FStructure.AjouterActionMenu(Nom(kSecteurConfigurationConfig), Action_MettreAJourFichierVacances, aLaFin);
  FStructure.AjouterActionMenu(Nom(kSecteurConfigurationAdmin), Action_AdministrerParametresWindows, aLaSuite);
  FStructure.AjouterActionMenu(Nom(kSecteurConfigurationAdmin), Action_AccederFichiersConfiguration, aLaSuite);
  FStructure.AjouterActionMenu(Nom(kSecteurAPropos), Action_ChoixLangues, aLaFin);
  FStructure.AjouterActionMenu(Nom(kSecteurAPropos), Action_APropos, aLaFin);
  FStructure.AjouterActionMenu(Nom(kSecteurAPropos), Action_AProposDeLaBase, aLaFin);
  FStructure.AjouterActionMenu(Nom(kSecteurConfigurationTuto), Action_CaptureEcran, aLaFin);

  // The shield tells a non-administrator that the system settings ask for the administrator's rights.
  const bool administrateur = FServices.EstAdministrateur ? FServices.EstAdministrateur() : EstMembreAdministrateurs();
  QPixmap bouclier;
  // The test order spares an administrator the loading of the picture, and a failed load leaves
  // the action without an icon.
  if (!administrateur && ChargerIconeBouclier(bouclier)) Action_AdministrerParametresWindows->setIcon(QIcon(bouclier));
  // Decided once, here: FParametresWindows does not change afterwards and MettreAJourActions
  // leaves this action alone.
  Action_AdministrerParametresWindows->setVisible(FParametresWindows != 0);

  connect(Action_GestionProfilMessagerie, &QAction::triggered, this, [this] {
    bool fait = false;
    // An exception must not leave a slot and cross Qt's event loop, so it ends in the same message
    // as a missing service.
    try {
      fait = GererProfilsMessagerie();
    } catch (...) {
      fait = false;
    }
    if (!fait) AfficherMessage(SActionIrrealisable.Charger());
  });
  connect(Action_ConfigClientsHttp, &QAction::triggered, this, [this] {
    if (!FServices.SessionsClientsHttp) return;
    // A local copy: the registered wait is looked up at each click and is not kept in FServices.
    IPtr<IAttente> attente = FServices.Attente;
    if (!attente) TSingletonDictionnaireExtensions::TryGetExtension(attente);
    FServices.SessionsClientsHttp->ConfigurerClientsHttp(FichePrincipale(), attente.get(), false);
  });
  connect(Action_TesterPerformancesConnexion, &QAction::triggered, this, [this] {
    if (FServices.DiagnosticConnexion) FServices.DiagnosticConnexion->Diagnostiquer();
  });
  connect(Action_MettreAJourFichierVacances, &QAction::triggered, this, [this] {
    if (FServices.FichierVacances) FServices.FichierVacances->MettreAJourFichierVacances();
  });
  connect(Action_AdministrerParametresWindows, &QAction::triggered, this, [this] {
    TypeParamConfigAdminWindows parametres;
    parametres.Affichages = FParametresWindows;
    parametres.Titre = STitreParametresWindows.Charger();
    LancerConfigAdminWindows(parametres);
  });
  connect(Action_AccederFichiersConfiguration, &QAction::triggered, this, [this] {
    if (FServices.FichiersConfiguration)
      OuvrirDansExplorateur(FServices.FichiersConfiguration->DossierFichiersConfiguration());
  });
  connect(Action_ChoixLangues, &QAction::triggered, this, [this] {
    if (FServices.ChoisirLangue) FServices.ChoisirLangue();
  });
  connect(Action_CaptureEcran, &QAction::triggered, this, [this] {
    if (FServices.CapturerEcran) FServices.CapturerEcran();
  });
  MettreAJourActions();
}

TGestionMenuConfiguration::~TGestionMenuConfiguration() = default;

// Goes from the connection to its proxies, then to the service and the form, and gives up with
// false before anything opens if one of them is missing. True means that the form was called, not
// that the user changed a profile.
bool TGestionMenuConfiguration::GererProfilsMessagerie() {
  // Held until the end of the method, because proxies is a bare pointer obtained from this
  // connection.
  const IPtr<IInterlocuteur> connexion = FServices.ConnexionCourante ? FServices.ConnexionCourante() : nullptr;
  TListeProxiesServicesInvocables* proxies = connexion ? connexion->GetListeProxies() : nullptr;
  if (!proxies) return false;
  const IPtr<IProxyServiceInvocable> service = proxies->GetProxy(IServiceProfilsMessagerie::IID);
  IPtr<IFicheGestionProfilsMessagerie> fiche = FServices.FicheProfilsMessagerie;
  if (!fiche) TSingletonDictionnaireExtensions::TryGetExtension(fiche);
  if (!service || !fiche) return false;
  // The objects are not among the conditions above: they are handed over as they are, null
  // included.
  fiche->GererProfilsMessagerie(FichePrincipale(), service.get(), FServices.ObjetsProfilsMessagerie.get());
  return true;
}

// The text is loaded once, at creation; nothing in this class reloads it later. The action belongs
// to this object, even while a menu shows it.
QAction* TGestionMenuConfiguration::NouvelleAction(const TexteRessource& texte) {
  return new QAction(texte.Charger(), this);
}

void TGestionMenuConfiguration::MettreAJourActions() {
  // The flag is tested first: with drapeaux = 2, 2 & 1 gives 0 and the action is disabled without
  // asking the service; with 3, the service decides.
  Action_GestionProfilMessagerie->setEnabled((FDrapeaux & kAvecProfilsMessagerie) &&
                                             FServices.DisponibiliteMessagerie &&
                                             FServices.DisponibiliteMessagerie->ServiceProfilsMessagerieDisponible());
  // Both start at false, so without a diagnostics service the entry is disabled and hidden.
  bool diagnosticActif = false;
  bool diagnosticVisible = false;
  if (FServices.DiagnosticConnexion) FServices.DiagnosticConnexion->EtatAction(diagnosticActif, diagnosticVisible);
  Action_TesterPerformancesConnexion->setEnabled(diagnosticActif);
  Action_TesterPerformancesConnexion->setVisible(diagnosticVisible);
  Action_MettreAJourFichierVacances->setEnabled(FServices.FichierVacances &&
                                                FServices.FichierVacances->MiseAJourPossible());
  Action_AProposDeLaBase->setEnabled((FDrapeaux & kAvecAProposDeLaBase) != 0);
  const int32_t langues =
      FServices.NombreLangues ? FServices.NombreLangues() : static_cast<int32_t>(DefinitionsLangues().size());
  // A choice needs two languages: a count of 1 or 0 hides the entry.
  Action_ChoixLangues->setVisible(langues > 1);
  Action_CaptureEcran->setVisible(static_cast<bool>(FServices.CapturerEcran));
  // Comes last, so that separators are judged on the visibility just set.
  MasquerSeparateursSuperflus(FMenuPere);
}

// Opening the menu refreshes only the state of the actions; the placing of items is done here and
// by later calls to Reconstruire. A null menu detaches: Reconstruire then returns at once.
void TGestionMenuConfiguration::AttacherAuMenu(QMenu* menuPere) {
  FMenuPere = menuPere;
  if (menuPere) connect(menuPere, &QMenu::aboutToShow, this, [this] { MettreAJourActions(); });
  Reconstruire();
}

void TGestionMenuConfiguration::Reconstruire() {
  // FMenuPere also becomes null by itself when the menu is destroyed, which makes a late rebuild
  // harmless to call.
  if (!FMenuPere) return;
  FStructure.MettreAJourMenu(FMenuPere, QString());
  MettreAJourActions();
}

void TGestionMenuConfiguration::AjouterAction(const QString& secteur, QAction* action, TypePositionDansSecteur position,
                                              bool visible) {
  if (!action) return;
  // An action without a parent is adopted and goes with this object; one that has a parent keeps
  // its owner.
  if (!action->parent()) action->setParent(this);
  action->setVisible(visible);
  // Filed even when no menu is attached yet: the action then waits in FStructure until
  // AttacherAuMenu builds the items.
  FStructure.AjouterActionMenu(secteur, action, position);
  Reconstruire();
}

}  // namespace orvane
