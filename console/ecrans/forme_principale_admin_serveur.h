// The console's main window: the bar of administered servers on the left,
// the active entity on the right (its picture, its pages or the message of
// an unavailable entity), the menus "Fichier" and "Configuration", the tray
// icon. It follows the manager of servers and the active server as a
// subscriber; changes of displayed server go through main-loop jobs, never
// in the middle of an input.
//
//   TypeParametresFormePrincipale p{...};
//   auto* fenetre = new TFormePrincipaleAdminServeur(p);
//   fenetre->Personnaliser(affichage, modeDistant);
//   fenetre->show();
//
// Closing the window ends the application. Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "application/skin/gestion_skin.h"
#include "application/config_systeme/param_config_admin_windows.h"
#include "console/ecrans/route_affichage_as.h"
#include "console/ecrans/utilitaires_affichage_admin_serveur.h"
#include "console/serveurs/personnalisation_affichage.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/forms/fiches/fenetre_principale_commune.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class QVBoxLayout;

namespace orvane {

OV_TEXTE_RESSOURCE(SMenuFichier, "Fichier");
OV_TEXTE_RESSOURCE(SMenuConfiguration, "Configuration");
OV_TEXTE_RESSOURCE(SMenuOuvrir, "Ouvrir ...");
OV_TEXTE_RESSOURCE(SMenuQuitter, "Quitter");
OV_TEXTE_RESSOURCE(SAjouterUnServeur, "Ajouter un serveur ...");
OV_TEXTE_RESSOURCE(SBoutonAssistance, "Assistance");
OV_TEXTE_RESSOURCE(SErreurInstallationServices,
                   "Un problème est survenu lors de l'installation.\r\n Veuillez arrêter tous les services système "
                   "%s avant de relancer l'installation.");
OV_TEXTE_RESSOURCE(SAucunMessageDisponible, "Aucun message n'est actuellement disponible");
OV_TEXTE_RESSOURCE(SRestaurerFenetre, "Restaurer la fenêtre");
OV_TEXTE_RESSOURCE(SDoubleCliquerPourRestaurer,
                   "Double-cliquez l'icône dans la zone de notification pour restaurer la fenêtre");

OV_TEXTE_RESSOURCE(SOptionsDebugAdminServeur, "Options debug AdminServeur");
OV_TEXTE_RESSOURCE(SOptionsDebugServeur, "Options debug Serveur");
OV_TEXTE_RESSOURCE(SExplorerOptionsDebugServeur, "Explorer Options debug Serveur");
OV_TEXTE_RESSOURCE(SDeclencherException, "Déclencher une exception");
OV_TEXTE_RESSOURCE(SExceptionTestMenuOrvane, "Exception de test du rapport d'erreur (MenuOrvane)");
OV_TEXTE_RESSOURCE(SDeclencherExceptionServeur, "Déclencher une exception sur le service");
OV_TEXTE_RESSOURCE(STitreOptionsDynamiquesConsole, "Options dynamiques");

// The identifier of the bar's refresh job (one at a time).
inline constexpr char16_t kIdTraitementDiffActualisationBarre[] = u"IdTraitementDiffActualisationBarre";
// The period of the window's refresh, in seconds.
inline constexpr int32_t kPeriodeActualisationFenetre = 10;
// The width of the strips beside the tool bar (96-DPI pixels).
inline constexpr int32_t kLargeurBandeBarreOutils = 2;
// The panel of the page tabs, and the room the tab bar leaves at its left
// in it (96-DPI pixels): the bar's captions fit the width between.
inline constexpr int32_t kLargeurPanneauNavigation = 210;
inline constexpr int32_t kMargeGaucheNavigation = 12;

class IFournisseurActionsAssistance;
class IGestionServeursAdministres;
class IGestionTraitementDiffere;
class IInformationApplication;
class IListeServeursAdministresADistance;
class IVerrouillageAdministrationAuthentification;
class TApplicationOrvaneVcl;
class TBarreServeursAdministrables;
class TBorderPanel;
class TBoutonSansImageEcranPrincipaux;
class IInstanciateurFrameAdminServeur;
class TEntiteAdministrable;
class TOvFlatBoutonImage;
class TGestionMenuConfigurationAdminServeur;
class TGestionServeurAdministre;
class TOvControleCollectionAffichageAS;
class TServiceOrvaneActualisation;

// The direct-connection dialog over an entry: host, port and designation
// changed in place; true on OK.
using TypeSaisieConnexionServeur = std::function<bool(QString& hote, uint16_t& port, QString& designation,
                                                      const std::vector<uint16_t>& portsInterdits)>;

// What the window is made over.
struct TypeParametresFormePrincipale {
  TApplicationOrvaneVcl* Application = nullptr;
  // The instance limiter's message (0: none).
  uint32_t MessageActivation = 0;
  IPtr<IGestionServeursAdministres> Gestion;
  IPtr<IGestionTraitementDiffere> Traitements;
  IPtr<IVerrouillageAdministrationAuthentification> Verrouillage;
  IPtr<IInformationApplication> Identite;
  // Whether the console's option forces the bar to show.
  bool ForcerVisibiliteBarre = false;
  // The remote list (none outside the remote-list mode).
  IPtr<IListeServeursAdministresADistance> ListeADistance;
  // The direct-connection dialog; empty: the landed dialog.
  TypeSaisieConnexionServeur SaisieConnexion;
};

// The panel of the page tabs and the page area: it frames the area from the
// tabs' right edge to its own right and bottom edges in the colour set's
// dark colour, 2 scaled pixels plus one deep; the inside is left unpainted.
class TPanneauPilotageServeur : public QWidget {
 public:
  explicit TPanneauPilotageServeur(QWidget* parent);
  void SetNavigation(QWidget* navigation) { FNavigation = navigation; }
  void SetCouleurCadres(const QColor& couleur);
  const QColor& CouleurCadres() const { return FCouleurCadres; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  QWidget* FNavigation = nullptr;
  QColor FCouleurCadres;
};

class TFormePrincipaleAdminServeur : public TOvFenetrePrincipaleCommune, public IHoteAffichageAS {
 public:
  explicit TFormePrincipaleAdminServeur(const TypeParametresFormePrincipale& parametres, QWidget* parent = nullptr);
  ~TFormePrincipaleAdminServeur() override;

  // Once after creation: colours, pictures, minimum size, what remote mode
  // hides, the banner factories of a local server and of the remote list.
  void Personnaliser(const TypePersonnalisationAffichage& affichage, bool modeDistant,
                     IInstanciateurFrameAdminServeur* bandeauLocal = nullptr,
                     IInstanciateurFrameAdminServeur* bandeauListe = nullptr);

  // The subscriber operations.
  void SurAjoutServeur(TGestionServeurAdministre* serveur);
  void SurSuppressionServeur(TGestionServeurAdministre* serveur);
  void SurChangementServeurActif(TEntiteAdministrable* ancienne, TEntiteAdministrable* nouvelle, bool deverrouiller);
  void SurChangementEtat(TGestionServeurAdministre* serveur);
  void SurModificationLibelles(TGestionServeurAdministre* serveur);
  // Shows the active entity's state again (its pages or its unavailability).
  void ActualiserEtat(TEntiteAdministrable* entite);
  // Requests of an entity: switch to the server, refresh its item.
  void BasculerVers(const QString& identifiant);
  void ActualiserServeur(const QString& identifiant);
  // The periodic refresh: the error label, then every server's item.
  void Actualiser();
  // The lock service's notice (verrou: a lock was applied). On a lock the
  // input in progress is abandoned, else the other windows are closed; when
  // either had work, the handling waits for the idle list.
  void SurChangementVerrouillage(bool verrou);
  // The lock button: logs the active entity in when it is locked, else locks it.
  void BtnVerrouClick();
  TOvFlatBoutonImage* BtnVerrou() const { return FBtnVerrou; }
  QLabel* ImageVerrouillage() const { return FImageVerrouillage; }
  // The tool bar takes the title strip's colours for that activation state
  // (CouleursBarreTitre), then its two side strips, the title strip and the
  // panel of buttons its background (the window's activation changes call it).
  void AppliquerLookBarre(bool active);
  // The dark strip that carries the tool bar (left) and the panel of buttons (right).
  TBorderPanel* BandeTitre() const { return FBandeTitre; }
  QWidget* BandeGauche() const { return FBandeGauche; }
  QWidget* BandeDroite() const { return FBandeDroite; }
  QWidget* PanneauBoutons() const { return FPanneauBoutons; }

  TEntiteAdministrable* EntiteActive() const { return FEntiteActive.get(); }
  TBarreServeursAdministrables* Barre() const { return FBarre; }
  QWidget* PanneauBarre() const { return FPanneauBarre; }
  TPanneauPilotageServeur* PanneauPilotage() const { return FPanneauPilotage; }
  QLabel* LabelErreur() const { return FLabelErreur; }
  QLabel* ImageDrapeau() const { return FImageDrapeau; }
  QMenuBar* MenuPrincipal() const { return FMenu; }
  QMenu* MenuOrvane() const { return FMenuOrvane; }
  QAction* ActionAjoutServeur() const { return FActionAjoutServeur; }
  QSystemTrayIcon* IconeNotification() const { return FIconeNotification; }
  TOvControleCollectionAffichageAS* Navigation() const { return FNavigation; }
  TRouteAffichageAS* Route() const { return FRoute.get(); }

  // IHoteAffichageAS.
  QWidget* FenetreAffichage() override { return this; }
  TZonePageAS* ZonePage() override { return FZonePage; }
  IGestionTraitementDiffere* GestionTraitementDiffere() override { return FParametres.Traitements.get(); }
  bool ChangementAffichageEnCours() override { return FChangementEnCours; }
  void SetChangementAffichageEnCours(bool enCours) override { FChangementEnCours = enCours; }

  // The caption: the active entity's caption, else the identity's text.
  void ActualiserTitre();
  // The Configuration menu of the active entity (or of none).
  TGestionMenuConfigurationAdminServeur* GestionMenuConfiguration() const { return FGestionMenuConfiguration.get(); }
  // The active entity's banner (none without one), and the merge of the
  // menus it contributes (level 0).
  TOvSkinFrame* Bandeau() const { return FBandeau.data(); }
  TFusionMenus& FusionMenus() { return FFusionMenus; }
  // Its options: none in remote mode, else the product's extra tabs and the services.
  TypeAffichagesConfigAdminWindows OptionsMenuConfiguration() const { return FOptionsConfiguration; }
  QLabel* ImageProduit() const { return FImageProduit; }
  // The assistance button follows its provider (none: hidden); a switch of
  // entity takes it away until the entity's banner gives one.
  void SetFournisseurAssistance(IFournisseurActionsAssistance* fournisseur);
  TBoutonSansImageEcranPrincipaux* BoutonAssistance() const { return FBoutonAssistance; }
  QAbstractButton* BoutonDemarrer() const { return FBoutonDemarrer; }

  // The caption of the window with no entity.
  QString TitreSansEntite() const;
  // The hint of the "last error" line of an unreachable server's text, whose
  // title names the server: its last connection error, or that there is
  // none; empty for a title that names no server.
  QString BulleErreurConnexion(const QString& identifiant) const;
  // The link of an unreachable remote server's text: the direct-connection
  // dialog over that entry of the remote list (its forbidden ports), the
  // entry replaced on OK. An identifier the list does not hold does nothing.
  void ModifierServeurADistance(const QString& identifiant);
  // The developer menu: the console's own options in the registered editor;
  // the active server's options (none until the product's model gives them).
  void EditerOptionsConsole();
  void EditerOptionsServeur();
  // Raises the test exception of the error reports.
  [[noreturn]] void DeclencherException();
  // Makes the active server raise its test exception (GenererException of
  // its program's administration service, when it offers it) once it is
  // unlocked; what the call raises goes no further.
  void DeclencherExceptionServeur();
  QAction* ActionExceptionServeur() const { return FActionExceptionServeur; }
  // Updates the add action (caption, visibility) from the manager.
  void ActualiserActionAjoutServeur();

 protected:
  void showEvent(QShowEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  QSize TailleMinimale() const override;
  void RestaurerApplication() override;
  // Nothing beyond the refresh service's work: true.
  bool TraitementPeriodique() override;

 private:
  class TAbonne;
  void CreerMenus();
  // A new Configuration menu for the entity (none: without entity).
  void CreerMenuConfiguration(TEntiteAdministrable* entite);
  // The entity's banner from its factory (the remote list's or the local
  // one), its menus merged at level 0 and its assistance provider taken.
  void CreerBandeau(TEntiteAdministrable* entite);
  // The merged menus taken out, then the banner freed.
  void LibererBandeau();
  void AppliquerVisibiliteBarre(int32_t sortants);
  void QuitterNotification();
  // Whether the lock service says the active entity is locked.
  bool EntiteVerrouillee() const;
  void TraiterChangementVerrouillage();
  // The lock picture covers the page area while the active entity is locked
  // and the lock button shows; the button follows the entity.
  void ActualiserVerrouillage();

  TypeParametresFormePrincipale FParametres;
  IPtr<IInterface> FAbonne;
  IPtr<TServiceOrvaneActualisation> FActualisation;
  IPtr<TEntiteAdministrable> FEntiteActive;
  TypePersonnalisationAffichage FAffichage;
  IPtr<IInstanciateurFrameAdminServeur> FBandeauLocal;
  IPtr<IInstanciateurFrameAdminServeur> FBandeauListe;
  TypeAffichagesConfigAdminWindows FOptionsConfiguration = 0;
  std::unique_ptr<TGestionMenuConfigurationAdminServeur> FGestionMenuConfiguration;
  TFusionMenus FFusionMenus;
  QPointer<TOvSkinFrame> FBandeau;
  // The column of the title strip, under which the banner shows.
  QVBoxLayout* FColonneBandeau = nullptr;
  bool FModeDistant = false;
  bool FInitialisee = false;
  bool FSaisieTermineeUneFois = false;
  QWidget* FPanneauBarre;
  TBarreServeursAdministrables* FBarre;
  QWidget* FPanneauServeur;
  // The title strip; the two strips beside the tool bar, and the panel of
  // the buttons at the title strip's right.
  TBorderPanel* FBandeTitre = nullptr;
  QWidget* FBandeGauche = nullptr;
  QWidget* FBandeDroite = nullptr;
  QWidget* FPanneauBoutons = nullptr;
  TPanneauPilotageServeur* FPanneauPilotage;
  QLabel* FImageBandeau;
  QLabel* FImageDrapeau;
  QLabel* FLabelErreur;
  TOvControleCollectionAffichageAS* FNavigation;
  TZonePageAS* FZonePage;
  std::unique_ptr<TRouteAffichageAS> FRoute;
  bool FChangementEnCours = false;
  QMenuBar* FMenu;
  QMenu* FMenuFichier;
  QMenu* FMenuConfiguration;
  QMenu* FMenuOrvane;
  QAction* FActionAjoutServeur;
  QAction* FSeparateurAjout;
  QAction* FActionQuitter;
  TOvFlatBoutonImage* FBtnVerrou;
  QLabel* FImageVerrouillage;
  QAbstractButton* FBoutonDemarrer;
  TBoutonSansImageEcranPrincipaux* FBoutonAssistance;
  IPtr<IFournisseurActionsAssistance> FFournisseurAssistance;
  QLabel* FImageProduit;
  QAction* FActionOptionsServeur;
  QAction* FActionExplorerOptions;
  QAction* FActionExceptionServeur;
  QSystemTrayIcon* FIconeNotification;
};

}  // namespace orvane
