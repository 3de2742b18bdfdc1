// The banners of a product-family server, shown at the top of the main
// window while the server is the active entity: the state line (the
// server's state in large letters and one action button: the system
// service's action while the server is off, the put-into-service action
// while it is reachable), the base line (the loaded base's file name and
// the buttons new, open, reopen), and the menus they contribute to the main
// menu (base files, archives, exports, the program's and the service's
// actions), merged by the main window. The product banner adds the
// transfer and export towards the sibling product and the hosting files.
// TInstanciateurFrameBandeauServeurVelmo is the product's banner factory,
// which the program entry installs for the console.
//
// The base-file commands run those of the server's base manager
// (pages/bases/gestion_fichier_base.h); the about-the-base dialog and the hosting
// files run theirs (fiche_a_propos_base.h,
// fiche_generation_fichiers_hebergement.h); the exports run the export
// configuration that the registry's maker gives (pages/export_automatise.h).
//
// Main thread only.
#pragma once

#include "console/ecrans/utilitaires_affichage_admin_serveur.h"
#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "pages/export_automatise.h"
#include "ui/forms/fiches/cadre.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QMenu;

namespace orvane {

class TGestionMenuDernieresBasesOuvertes;
class TGestionServeurAdministreServeurTremline;
class TOvButton;
class TOvFlatBoutonImage;

OV_TEXTE_RESSOURCE(SServeurEteintBandeau, "Serveur éteint");
OV_TEXTE_RESSOURCE(SServeurInaccessibleBandeau, "Serveur inaccessible");
OV_TEXTE_RESSOURCE(SServeurArreteBandeau, "Serveur arrêté");
OV_TEXTE_RESSOURCE(SServeurEnServiceBandeau, "Serveur en service");
OV_TEXTE_RESSOURCE(SHintCreerBase, "Créer une nouvelle base vide");
OV_TEXTE_RESSOURCE(SHintOuvrirBase, "Ouvrir une base");
OV_TEXTE_RESSOURCE(SHintRouvrirBase, "Rouvrir une base");
OV_TEXTE_RESSOURCE(SActionOuvrirBase, "Ouvrir une base ...");
OV_TEXTE_RESSOURCE(SActionRouvrirBase, "Rouvrir une base");
OV_TEXTE_RESSOURCE(SActionNouvelleBase, "Nouvelle base ...");
OV_TEXTE_RESSOURCE(SActionOuvrirBaseExemple, "Ouvrir la base exemple ...");
OV_TEXTE_RESSOURCE(SActionFermerBase, "Fermer la base");
OV_TEXTE_RESSOURCE(SActionEnregistrerBase, "Enregistrer");
OV_TEXTE_RESSOURCE(SActionEnregistrerBaseSous, "Enregistrer sous ...");
OV_TEXTE_RESSOURCE(SActionCreerCopieBase, "Créer une copie de la base ...");
OV_TEXTE_RESSOURCE(SActionRecupererBaseCompactee, "compressée (*.zip) ...");
OV_TEXTE_RESSOURCE(SActionDechiffrerSeulement, "en la déchiffrant seulement ...");
OV_TEXTE_RESSOURCE(SActionFabriquerArchive, "Fabriquer une archive");
OV_TEXTE_RESSOURCE(SActionRechercherBase, "Rechercher une base ...");
OV_TEXTE_RESSOURCE(SActionExportAutomatise, "Export automatisé");
OV_TEXTE_RESSOURCE(SActionTransfertAutomatise, "Transfert automatisé (Brelcam %s)");
// The same without a version: the server's application gave none (or a version 0).
OV_TEXTE_RESSOURCE(SActionTransfertAutomatiseSansVersion, "Transfert automatisé (Brelcam)");
OV_TEXTE_RESSOURCE(SAutresVersionsBrelcam, "Autres versions de Brelcam");
OV_TEXTE_RESSOURCE(SActionGenererFichiersHebergement, "Générer les fichiers pour l'hébergement ...");
OV_TEXTE_RESSOURCE(SMenuFichierBandeau, "Fichier");
OV_TEXTE_RESSOURCE(SMenuRecupererArchive, "Récupérer une archive");
OV_TEXTE_RESSOURCE(SMenuUtilitaires, "Utilitaires");
OV_TEXTE_RESSOURCE(SMenuVersSocleENT, "Vers socle ENT");
OV_TEXTE_RESSOURCE(SMenuVersBrelcam, "Vers Brelcam");
OV_TEXTE_RESSOURCE(SMenuHebergementVelmo, "HEBERGEMENT Velmo");
OV_TEXTE_RESSOURCE(SAProposDeLaBaseNommee, "A propos de %s");
OV_TEXTE_RESSOURCE(SConversionClasseInvalide, "Conversion de classe invalide");

// A one-line label that cuts its text in the middle with an ellipsis when
// it is wider than the label, so that a path keeps its start and its end;
// text() stays whole.
class TLabelEllipseMilieu : public QLabel {
 public:
  using QLabel::QLabel;
  // The text as painted at the label's width.
  QString TexteAffiche() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
};

// The banner's fixed height (96-DPI pixels).
inline constexpr int32_t kHauteurBandeauServeur = 120;

class TFrameBandeauServeurDonneesKel : public TOvSkinFrame {
 public:
  TFrameBandeauServeurDonneesKel(QWidget* proprietaire, ISessionsClientsHttp* sessionsHttp, IAttente* attente);
  ~TFrameBandeauServeurDonneesKel() override;

  // Binds the banner to the server (subscribed to its notices and to its
  // normal refresh list); raises EInvalidCast for another entity.
  void LierServeur(TEntiteAdministrable* entite);
  void SetMenuPrincipal(QMenuBar* menu) { FMenuPrincipal = menu; }
  // The right alignment of the action button.
  virtual void PlacerBoutonAction();
  // The menus the banner contributes, in order.
  virtual std::vector<TypeInfosMenus> ConstruireMenus();
  // The about actions of the Configuration menu.
  virtual void BrancherActionsAPropos(TGestionMenuConfigurationAdminServeur* gestion);
  // The recent-bases menu, the base name, the state line.
  virtual void ActualiserAffichage();
  // The action button follows the state (SurSignalement, SurChangementEtat).
  void MettreAJourBoutonAction();
  // The notices of the server.
  void SurChangementEtat();
  // The file search of this machine for the server's bases, backups and
  // archives; a found file is opened on the server.
  void RechercherUneBase();

  TGestionServeurAdministreServeurTremline* Serveur() const { return FServeur; }
  QLabel* LabelEtat() const { return FLabelEtat; }
  TOvButton* BtnAction() const { return FBtnAction; }
  // The action the button shows now.
  QAction* ActionBouton() const { return FActionBouton; }
  TLabelEllipseMilieu* LabelNomBase() const { return FLabelNomBase; }
  TOvFlatBoutonImage* BtnCreerBase() const { return FBtnCreerBase; }
  TOvFlatBoutonImage* BtnOuvrirBase() const { return FBtnOuvrirBase; }
  TOvFlatBoutonImage* ReouvreBtn() const { return FReouvreBtn; }
  QMenu* PopupReouvrir() const { return FPopupReouvrir; }
  // The recent-bases menu manager: none until the banner is placed under a
  // window whose main menu holds the reopen item.
  TGestionMenuDernieresBasesOuvertes* GestionDernieresBases() const { return FGestionDernieresBases.get(); }

  TActionMiseAJour* ActionOuvrirBase;
  TActionMiseAJour* ActionReouvrirBase;
  TActionMiseAJour* ActionNouvelleBase;
  TActionMiseAJour* ActionOuvrirBaseExemple;
  TActionMiseAJour* ActionFermerBase;
  TActionMiseAJour* ActionEnregistrer;
  TActionMiseAJour* ActionEnregistrerSous;
  TActionMiseAJour* ActionCreerUneCopieDeLaBase;
  TActionMiseAJour* ActionRecupererBaseChiffree;
  TActionMiseAJour* ActionRecupererBaseCompactee;
  TActionMiseAJour* ActionDechiffrerSeulement;
  TActionMiseAJour* ActionFabriquerArchiveBase;
  TActionMiseAJour* ActionRechercherBase;
  TActionMiseAJour* ActionExportAutoSocleENT;
  // The server's actions as the menus and the button show them.
  TActionMiseAJour* ActionArreterApplication = nullptr;
  TActionMiseAJour* ActionServiceWindows = nullptr;
  TActionMiseAJour* ActionMiseEnService = nullptr;

 protected:
  bool event(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  // The state line resized: the action button is placed again.
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // A new action of the banner with its caption, group, update and command
  // (run once the login is done).
  TActionMiseAJour* NouvelleAction(const QString& caption, int32_t groupe,
                                   std::function<void(TActionMiseAJour*)> miseAJour, std::function<void()> commande);
  // The server's state (S) and base status (B), and whether it is reachable.
  uint8_t Etat() const;
  uint8_t EtatBase() const;
  bool Joignable() const;
  // The export update of the three export actions.
  void MiseAJourExport(TActionMiseAJour* action);
  // The export of that kind: its configuration run through the registry's
  // maker when the server has a base manager; nothing otherwise.
  void Exporter(TypeExportGenre genre);

  ISessionsClientsHttp* SessionsHttp() const { return FSessionsHttp.get(); }
  IAttente* Attente() const { return FAttente.get(); }

 private:
  class TAbonne;
  // The search of the reopen item, once the banner is under a window.
  void ChercherMenuReouvrir();
  // The state line in the dark colour of the frame's skin colour set.
  void AppliquerCouleurEtat();
  void Delier();

  TGestionServeurAdministreServeurTremline* FServeur = nullptr;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  QPointer<QMenuBar> FMenuPrincipal;
  QPointer<QAction> FItemReouvrir;
  std::unique_ptr<TGestionMenuDernieresBasesOuvertes> FGestionDernieresBases;
  IPtr<IInterface> FAbonne;
  QWidget* FPanelEtat;
  QLabel* FLabelEtat;
  TOvButton* FBtnAction;
  QPointer<QAction> FActionBouton;
  QWidget* FPanelBase;
  TLabelEllipseMilieu* FLabelNomBase;
  QWidget* FPanelBouton;
  TOvFlatBoutonImage* FBtnCreerBase;
  TOvFlatBoutonImage* FBtnOuvrirBase;
  TOvFlatBoutonImage* FReouvreBtn;
  QMenu* FMenuReouvrir;
  QMenu* FPopupReouvrir;
};

class TFrameBandeauServeurDonneesVelmo : public TFrameBandeauServeurDonneesKel {
 public:
  TFrameBandeauServeurDonneesVelmo(QWidget* proprietaire, ISessionsClientsHttp* sessionsHttp, IAttente* attente);

  // The family's seven entries, then "Vers Brelcam" and "HEBERGEMENT Velmo";
  // the transfer's caption set.
  std::vector<TypeInfosMenus> ConstruireMenus() override;
  // The family's, then "A propos ..." shows the product family's about box.
  void BrancherActionsAPropos(TGestionMenuConfigurationAdminServeur* gestion) override;

  TActionMiseAJour* ActionTransfertAutomatise;
  TActionMiseAJour* ActionExportAutresVersions;
  TActionMiseAJour* ActionGenererFichiersHebergement;
};

class TInstanciateurFrameBandeauServeurVelmo : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
 public:
  TInstanciateurFrameBandeauServeurVelmo(ISessionsClientsHttp* sessionsHttp, IAttente* attente);

  // The product banner bound to the entity (a product-family server model,
  // else EInvalidCast), its menus and its about actions; no assistance
  // provider until the assistance's own.
  TOvSkinFrame* CreerFrameBandeau(QWidget* proprietaire, QMenuBar* menuPrincipal, TEntiteAdministrable* entite,
                                  TOvSkinData* skinData, const QColor& couleurFond, const QString& logoAssistance,
                                  TGestionMenuConfigurationAdminServeur* gestionMenuConfiguration,
                                  std::vector<TypeInfosMenus>& menus,
                                  IPtr<IFournisseurActionsAssistance>& fournisseurAssistance) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
};

}  // namespace orvane
