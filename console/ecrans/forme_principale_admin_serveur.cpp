/*
 * Runs the console's main window: a bar of servers at the left and, for the active entity, a
 * banner, merged menus, page tabs and a page area. FEntiteActive is the central state;
 * SurChangementServeurActif unhooks the old entity, rebuilds menu and banner, then shows the new
 * one through FRoute. Notifications arrive through one TAbonne object, and work that must wait for
 * an input to end is queued as deferred jobs holding the window by QPointer. The constructor
 * builds the widgets, and Personnaliser must come before the first showing, because showEvent
 * hands its colours to the bar once.
 */
#include "console/ecrans/forme_principale_admin_serveur.h"

#include "application/application_orvane_vcl.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/messages/monsieur_fiche.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/options_orvane.h"
#include "application/boucle/service_orvane_actualisation.h"
#include "application/services/services_diagnostics.h"
#include "application/boucle/traitement_differe.h"
#include "communication/ecrans/saisie_connexion_client.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "contrats/administration_applicatif_serveur_contrat.h"
#include "console/services/disposition_barre_serveurs.h"
#include "console/ecrans/barre_serveurs_administrables.h"
#include "console/ecrans/controle_collection_affichage_as.h"
#include "console/serveurs/entite_administrable.h"
#include "console/services/fournisseur_actions_assistance.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/services/gestion_options_dynamiques.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "console/options_dynamiques/options_dynamiques.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/processus.h"
#include "foundation/services_application/services_application.h"
#include "sessions/notifieurs_session.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "foundation/base/format.h"
#include "ui/controls/barre_outils.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/dialogues/a_propos.h"
#include "ui/forms/fiches/fermeture_fiches.h"
#include "console/ecrans/gestion_menu_configuration_admin_serveur.h"
#include "ui/forms/menus/gestion_menu_configuration.h"
#include "ui/forms/fiches/look_ecrans_principaux.h"
#include "ui/html/visionneuse_html.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "application/skin/gestion_cache_images.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QHelpEvent>
#include <QSystemTrayIcon>
#include <QToolTip>
#include <QUrl>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <memory>
#include <utility>

namespace orvane {

namespace {

// The design size of the window and of the bar's panel (at 96 dpi).
constexpr int32_t kLargeurClientPrincipale = 1024;
constexpr int32_t kHauteurClientPrincipale = 650;
constexpr int32_t kLargeurPanneauBarre = 105;
// The options of the caption's version text.
constexpr int32_t kComposantesVersionTitre = 4;
constexpr uint32_t kOptionsVersionTitre = 2;

// An input in progress is ended (validated) first; the job then waits for a later pass.
TypeEtatTraitementDiffere EtatApresSaisie(bool applicationTerminee) {
  // The end of the application is tested first, so a closing program does not touch the input in
  // progress.
  if (applicationTerminee) return etdAbandon;
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
    // The job waits even though the input has just been left: the next call finds EstEnSaisie
    // false and answers etdPret. If the input could not be left, the job goes on waiting.
    return etdEnAttente;
  }
  return etdPret;
}

// The login after a switch: bound to the server, it calls Deverrouiller only
// while the server is locked, shown and the window not minimised. A server
// still connecting (at start, or coming back) is logged in to once it is
// reachable; a server no longer shown drops it.
class TTraitementDiffereDeverrouillerGestionServeurAdministre : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementDiffereDeverrouillerGestionServeurAdministre(TGestionServeurAdministre* serveur, QWidget* fenetre)
      : TTraitementDiffereAbonneEntiteAdministrable(serveur), FFenetre(fenetre) {}
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override {
    auto* serveur = dynamic_cast<TGestionServeurAdministre*>(Entite());
    // A null entity makes the cast null, so a vanished server ends the job here as does one that
    // is no longer displayed. Only then is reachability looked at: a shown but unreachable server
    // keeps the job queued.
    if (applicationTerminee || !serveur || !serveur->EstAffiche()) return etdAbandon;
    return serveur->EstDisponible() ? etdPret : etdEnAttente;
  }
  bool Executer() override {
    // Executer returns true on all its paths, including those where it does nothing: a login that
    // no longer applies is dropped, not retried.
    if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
    auto* serveur = dynamic_cast<TGestionServeurAdministre*>(Entite());
    // The conditions are read again at execution, since the server may have been unlocked, or
    // another one displayed, since the job was posted.
    if (!serveur || !serveur->Verrouille() || !serveur->EstAffiche()) return true;
    if (!FFenetre || FFenetre->isMinimized()) return true;
    // The reference keeps the server alive for the length of the login, during which other code
    // can let go of it.
    const IPtr<TEntiteAdministrable> garde(serveur);
    serveur->Deverrouiller();
    return true;
  }

 private:
  QPointer<QWidget> FFenetre;
};

// The switch to a server: bound to the server, it does nothing once the
// server is gone or no longer among the manager's; it waits like a page
// change, and posts the login.
class TTraitementDiffereChangementServeurAdministre : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementDiffereChangementServeurAdministre(TGestionServeurAdministreSignale* serveur,
                                                TFormePrincipaleAdminServeur* fenetre,
                                                IGestionServeursAdministres* gestion)
      : TTraitementDiffereAbonneEntiteAdministrable(serveur), FFenetre(fenetre), FGestion(gestion) {}
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override {
    const TypeEtatTraitementDiffere etat = EtatApresSaisie(applicationTerminee);
    // Even with no input left, the switch waits while the window is still changing its display, so
    // two page changes do not overlap.
    if (etat == etdPret && FFenetre && FFenetre->ChangementAffichageEnCours()) return etdEnAttente;
    return etat;
  }
  bool Executer() override {
    TEntiteAdministrable* entite = Entite();
    if (!entite || !FFenetre || !FGestion) return true;
    // The objects are compared, not just the identifiers: if a server was removed and another
    // object now answers to the same identifier, the lookup returns that other object and the
    // switch is dropped.
    if (FGestion->GetServeurAdministre(entite->IdentifiantUnique()).get() != entite) return true;
    const IPtr<TEntiteAdministrable> garde(entite);
    // The change is announced to the manager's subscribers, and the window receives it through
    // TAbonne like the others. The last argument is false because the login is posted separately
    // below; true would make SurChangementServeurActif start one as well.
    InvocateurDe<IAbonneGestionServeursAdministres>(FGestion->Abonnes())
        ->SurChangementServeurActif(FFenetre->EntiteActive(), entite, false);
    // The window is tested a second time because the subscribers just called may have destroyed
    // it.
    if (IGestionTraitementDiffere* traitements = FFenetre ? FFenetre->GestionTraitementDiffere() : nullptr) {
      if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(entite))
        traitements->AjouterTraitement(
            Creer<TTraitementDiffereDeverrouillerGestionServeurAdministre>(serveur, FFenetre.data()), true);
    }
    return true;
  }

 private:
  QPointer<TFormePrincipaleAdminServeur> FFenetre;
  IPtr<IGestionServeursAdministres> FGestion;
};

// The passage of a server to an unreachable state: the other windows are
// closed and the input left first; then the state shown again, unless the
// server is gone or no longer among the manager's.
class TTraitementDifferePassageALEtatEteint : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementDifferePassageALEtatEteint(TGestionServeurAdministre* serveur, TFormePrincipaleAdminServeur* fenetre,
                                        IGestionServeursAdministres* gestion)
      : TTraitementDiffereAbonneEntiteAdministrable(serveur), FFenetre(fenetre), FGestion(gestion) {}
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override {
    if (applicationTerminee) return etdAbandon;
    // Asking for the state has an effect here: the input is left and the sheets are closed before
    // etdPret is returned, so Executer redraws a window with nothing open over it.
    SortirSiEnSaisieEtFermerFiches(FFenetre);
    return etdPret;
  }
  bool Executer() override {
    TEntiteAdministrable* entite = Entite();
    if (!entite || !FFenetre || !FGestion || ApplicationTerminee()) return true;
    if (FGestion->GetServeurAdministre(entite->IdentifiantUnique()).get() != entite) return true;
    // ActualiserEtat ignores an entity that is not the active one, so a server that went down
    // after the user moved elsewhere changes nothing on screen.
    FFenetre->ActualiserEtat(entite);
    return true;
  }

 private:
  QPointer<TFormePrincipaleAdminServeur> FFenetre;
  IPtr<IGestionServeursAdministres> FGestion;
};

// The refresh of one server's item in the bar; one queued at a time.
class TTraitementDiffereActualisationBarre : public TTraitementDiffere {
 public:
  // The identifier given to the base class is the key that ActualiserServeur looks up with
  // EstEnAttente before queuing another job. The server is kept as text, not as a pointer, so its
  // removal leaves nothing dangling.
  TTraitementDiffereActualisationBarre(TFormePrincipaleAdminServeur* fenetre, const QString& identifiant)
      : TTraitementDiffere(QString::fromUtf16(kIdTraitementDiffActualisationBarre)),
        FFenetre(fenetre),
        FServeur(identifiant) {}
  bool Executer() override {
    if (FFenetre && FFenetre->Barre()) FFenetre->Barre()->ActualiserServeur(FServeur);
    return true;
  }

 private:
  QPointer<TFormePrincipaleAdminServeur> FFenetre;
  QString FServeur;
};

}  // namespace

TPanneauPilotageServeur::TPanneauPilotageServeur(QWidget* parent) : QWidget(parent) {}

void TPanneauPilotageServeur::SetCouleurCadres(const QColor& couleur) {
  FCouleurCadres = couleur;
  update();
}

void TPanneauPilotageServeur::paintEvent(QPaintEvent*) {
  // The frames are placed from the tabs' geometry, so nothing is drawn until SetNavigation has
  // been called.
  if (!FNavigation) return;
  QPainter peintre(this);
  // QRect::right() is the last column inside the rectangle, hence the 1 added: tabs at x = 8 and
  // 100 wide have right() = 107, and the page area starts at 108.
  const int32_t gauche = FNavigation->geometry().right() + 1;
  for (const QRect& cadre : CadresZonePilotage(rect(), gauche, MettreAEchelle(2))) {
    // Each frame is four filled lines one pixel thick: top, bottom, left, right. bottom() and
    // right() are inside the rectangle, so a frame 10 high starting at 0 has its lower line at 9
    // and nothing spills over.
    peintre.fillRect(QRect(cadre.topLeft(), QSize(cadre.width(), 1)), FCouleurCadres);
    peintre.fillRect(QRect(cadre.left(), cadre.bottom(), cadre.width(), 1), FCouleurCadres);
    peintre.fillRect(QRect(cadre.topLeft(), QSize(1, cadre.height())), FCouleurCadres);
    peintre.fillRect(QRect(cadre.right(), cadre.top(), 1, cadre.height()), FCouleurCadres);
  }
}

// The window's subscriptions; inert once the window is gone.
class TFormePrincipaleAdminServeur::TAbonne : public TObjetInterfacable,
                                              public IAbonneGestionServeursAdministres,
                                              public IAbonneGestionServeurAdministre,
                                              public IAbonneDemandeActionSurEntiteAdministrable,
                                              public IActualisable,
                                              public INotifSession,
                                              public INotificationChangementVerrouillageIU {
 public:
  explicit TAbonne(TFormePrincipaleAdminServeur* fenetre) : TObjetInterfacable(true), FFenetre(fenetre) {}
  void SurAjoutServeur(TGestionServeurAdministre* serveur) override {
    if (FFenetre) FFenetre->SurAjoutServeur(serveur);
  }
  void SurSuppressionServeur(TGestionServeurAdministre* serveur) override {
    if (FFenetre) FFenetre->SurSuppressionServeur(serveur);
  }
  void SurChangementServeurActif(TEntiteAdministrable* ancienne, TEntiteAdministrable* nouvelle,
                                 bool deverrouiller) override {
    if (FFenetre) FFenetre->SurChangementServeurActif(ancienne, nouvelle, deverrouiller);
  }
  // The window takes no action on this notification; the override is there because the interface
  // asks for it.
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre* serveur) override {
    if (FFenetre) FFenetre->SurChangementEtat(serveur);
  }
  void SurModificationLibelles(TGestionServeurAdministre* serveur) override {
    if (FFenetre) FFenetre->SurModificationLibelles(serveur);
  }
  void BasculerVers(const QString& identifiant) override {
    if (FFenetre) FFenetre->BasculerVers(identifiant);
  }
  void Actualiser(const QString& identifiant) override {
    if (FFenetre) FFenetre->ActualiserServeur(identifiant);
  }
  // This overload takes no server: it is the pass made by the refresh service, and it covers the
  // whole view, whereas the one above concerns a single identifier.
  void Actualiser() override {
    if (FFenetre) FFenetre->Actualiser();
  }
  void SurChangementVerrouillage(bool verrou) override {
    if (FFenetre) FFenetre->SurChangementVerrouillage(verrou);
  }
  // The active server's sessions: the caption follows.
  void NouvelleSession(ISessionUtilisateur*) override { ActualiserTitre(); }
  void ChangementSessionCourante(ISessionUtilisateur*, int32_t) override { ActualiserTitre(); }
  void FermetureSession(ISessionUtilisateur*) override { ActualiserTitre(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Interroger finds an interface through this list, as the constructor does for IActualisable.
    // An interface added to the class must be added here too, or a query for it goes to the base
    // class.
    return RepondreInterfaces<IAbonneGestionServeursAdministres, IAbonneGestionServeurAdministre,
                              IAbonneDemandeActionSurEntiteAdministrable, IActualisable, INotifSession,
                              INotificationChangementVerrouillageIU>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void ActualiserTitre() {
    if (FFenetre) FFenetre->ActualiserTitre();
  }

  QPointer<TFormePrincipaleAdminServeur> FFenetre;
};

// The order matters: the widgets come first, then FAbonne, which the refresh service and the
// subscriptions use, then CreerMenus, whose configuration menu CreerMenuConfiguration fills.
// AppliquerLookBarre comes after them because it measures the finished menu bar.
TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(const TypeParametresFormePrincipale& parametres,
                                                           QWidget* parent)
    : TOvFenetrePrincipaleCommune(parametres.Application, parametres.MessageActivation, parent),
      FParametres(parametres) {
  // Closing does not delete the window; closeEvent ends the application instead, and the owner
  // decides when the object goes.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(MettreAEchelle(kLargeurClientPrincipale), MettreAEchelle(kHauteurClientPrincipale));
  setWindowTitle(TitreSansEntite());
  auto* racine = new QHBoxLayout(this);
  racine->setContentsMargins(0, 0, 0, 0);
  racine->setSpacing(0);
  FPanneauBarre = new QWidget(this);
  FPanneauBarre->setFixedWidth(MettreAEchelle(kLargeurPanneauBarre));
  FPanneauBarre->setAutoFillBackground(true);
  {
    QPalette palette = FPanneauBarre->palette();
    // The panel takes the colour of disabled text as its background, so it stays in tune with the
    // palette without a fixed colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Disabled, QPalette::WindowText));
    FPanneauBarre->setPalette(palette);
  }
  // Hidden at first: AppliquerVisibiliteBarre shows the panel when it is wanted and adapts the
  // window's width at the same time.
  FPanneauBarre->hide();
  auto* dispositionBarre = new QVBoxLayout(FPanneauBarre);
  dispositionBarre->setContentsMargins(0, 0, 0, 0);
  FBarre = new TBarreServeursAdministrables(FPanneauBarre);
  dispositionBarre->addWidget(FBarre);
  racine->addWidget(FPanneauBarre);

  FPanneauServeur = new QWidget(this);
  FPanneauServeur->setAutoFillBackground(true);
  auto* dispositionServeur = new QVBoxLayout(FPanneauServeur);
  dispositionServeur->setContentsMargins(0, 0, 0, 0);
  auto* bandeau = new QHBoxLayout();
  FImageBandeau = new QLabel(FPanneauServeur);
  FImageBandeau->setFixedSize(MettreAEchelle(64), MettreAEchelle(110));
  FImageBandeau->setContentsMargins(MettreAEchelle(10), MettreAEchelle(10), 0, 0);
  FMenu = new QMenuBar(FPanneauServeur);
  FImageDrapeau = new QLabel(FPanneauServeur);
  FImageDrapeau->hide();
  FBtnVerrou = new TOvFlatBoutonImage(FPanneauServeur);
  // With a lock service, the service dresses the button and later keeps it up to date; without one
  // the two lock glyphs are set here.
  if (FParametres.Verrouillage)
    FParametres.Verrouillage->InitialiserBouton(FBtnVerrou);
  else
    FBtnVerrou->SetGlyphs(C_icon_lock, QColor(), C_icon_unlock, QColor());
  FBtnVerrou->hide();
  QObject::connect(FBtnVerrou, &QAbstractButton::clicked, this, [this] { BtnVerrouClick(); });
  bandeau->addWidget(FImageBandeau, 0, Qt::AlignTop);
  // The title strip: the tool bar between its two side strips at its left,
  // the panel of buttons at its right, all in the tool bar's colour.
  FBandeTitre = new TBorderPanel(this);
  auto* barreOutils = new QHBoxLayout(FBandeTitre);
  barreOutils->setContentsMargins(0, 0, 0, 0);
  barreOutils->setSpacing(0);
  // The loop goes over the addresses of the two members, so both strips are created with identical
  // settings. Their height is left to AppliquerLookBarre, which takes it from the menu bar.
  for (QWidget** bande : {&FBandeGauche, &FBandeDroite}) {
    *bande = new QWidget(FPanneauServeur);
    (*bande)->setAutoFillBackground(true);
    (*bande)->setFixedWidth(MettreAEchelle(kLargeurBandeBarreOutils));
  }
  FBandeGauche->setObjectName(u"BandeGaucheBarreOutils"_qs);
  FBandeDroite->setObjectName(u"BandeDroiteBarreOutils"_qs);
  FMenu->setAutoFillBackground(true);
  // This cap is read again in AppliquerLookBarre, so the side strips do not grow taller than the
  // title strip either.
  FMenu->setMaximumHeight(FBandeTitre->height());
  FPanneauBoutons = new QWidget(FPanneauServeur);
  FPanneauBoutons->setObjectName(u"PanelBoutons"_qs);
  FPanneauBoutons->setAutoFillBackground(true);
  FPanneauBoutons->setFixedHeight(FBandeTitre->height());
  FPanneauBoutons->installEventFilter(this);
  // The assistance button: the colour set's darkest shade around its white
  // face, its caption in that shade, in the middle one under the pointer.
  const TJeuxCouleurs neutre = JeuCouleursPredefini(u"NEUTRE"_qs);
  // These neutral colours are provisional: Personnaliser replaces them with the colour set of the
  // display.
  FBoutonAssistance = new TBoutonSansImageEcranPrincipaux(
      FPanneauBoutons, SBoutonAssistance.Charger(), neutre.CouleurSombre, neutre.CouleurMoyen, neutre.CouleurSombre);
  FBoutonAssistance->setObjectName(u"BtnAssistanceAdminConnexionSrvEcranPri"_qs);
  // SetFournisseurAssistance shows the button once a banner has supplied a provider.
  FBoutonAssistance->hide();
  QObject::connect(FBoutonAssistance, &QAbstractButton::clicked, this,
                   [this] { OuvrirFicheAssistance(FFournisseurAssistance.get()); });
  auto* boutons = new QHBoxLayout(FPanneauBoutons);
  boutons->setContentsMargins(0, 0, 0, 0);
  boutons->setSpacing(MettreAEchelle(5));
  // The two widgets were created under the server panel before this panel existed. In Qt a change
  // of parent leaves a widget hidden, so showing them has to come later.
  FBtnVerrou->setParent(FPanneauBoutons);
  FImageDrapeau->setParent(FPanneauBoutons);
  boutons->addWidget(FBtnVerrou, 0, Qt::AlignVCenter);
  boutons->addWidget(FBoutonAssistance, 0, Qt::AlignVCenter);
  boutons->addWidget(FImageDrapeau, 0, Qt::AlignVCenter);
  barreOutils->addWidget(FBandeGauche, 0, Qt::AlignTop);
  // The stretch of 1 gives the menu all the spare width, which pushes the buttons to the right
  // edge.
  barreOutils->addWidget(FMenu, 1, Qt::AlignTop);
  barreOutils->addWidget(FBandeDroite, 0, Qt::AlignTop);
  barreOutils->addWidget(FPanneauBoutons, 0, Qt::AlignTop);
  FColonneBandeau = new QVBoxLayout();
  FColonneBandeau->setContentsMargins(0, 0, 0, 0);
  FColonneBandeau->setSpacing(0);
  FColonneBandeau->addWidget(FBandeTitre, 0, Qt::AlignTop);
  // The stretch keeps the title strip at the top. CreerBandeau inserts the banner at index 1,
  // between the strip and this stretch, so the order of these two entries must not change.
  FColonneBandeau->addStretch(1);
  bandeau->addLayout(FColonneBandeau, 1);
  dispositionServeur->addLayout(bandeau);
  // The entity's pages: the bar of page tabs and the page area, framed.
  FPanneauPilotage = new TPanneauPilotageServeur(FPanneauServeur);
  auto* pilotage = new QHBoxLayout(FPanneauPilotage);
  pilotage->setContentsMargins(0, 0, 0, 0);
  pilotage->setSpacing(0);
  auto* barreNavigation = new QVBoxLayout();
  FNavigation = new TOvControleCollectionAffichageAS(FPanneauPilotage);
  // The drawn tabs fill their bar: the room at their left is the column's.
  barreNavigation->setContentsMargins(MettreAEchelle(kMargeGaucheNavigation), 0, 0, 0);
  // The margin set on the layout and this width add up to kLargeurPanneauNavigation, which keeps
  // the column's total width whatever the margin.
  FNavigation->setFixedWidth(MettreAEchelle(kLargeurPanneauNavigation - kMargeGaucheNavigation));
  // The product's picture at the bottom of the page tabs.
  FImageProduit = new QLabel(FPanneauPilotage);
  FImageProduit->setAlignment(Qt::AlignCenter);
  // Personnaliser adds the same 8 pixels to the picture's fixed height; the two values have to
  // change together.
  FImageProduit->setContentsMargins(0, 0, 0, MettreAEchelle(8));
  FImageProduit->hide();
  barreNavigation->addWidget(FNavigation, 1);
  barreNavigation->addWidget(FImageProduit);
  FZonePage = new TZonePageAS(FPanneauPilotage);
  IPtr<IGestionSkin> skin;
  // The skin is optional: with no registered skin manager the page panel keeps its default look.
  if (TSingletonDictionnaireExtensions::TryGetExtension(skin)) skin->AppliquerSkin(FZonePage->Panneau(), 1);
  FPanneauPilotage->SetNavigation(FNavigation);
  pilotage->addLayout(barreNavigation);
  auto* zone = new QVBoxLayout();
  const int32_t marge = MettreAEchelle(10);
  zone->setContentsMargins(marge, marge, marge, marge);
  zone->addWidget(FZonePage);
  pilotage->addLayout(zone, 1);
  dispositionServeur->addWidget(FPanneauPilotage, 1);
  FLabelErreur = new QLabel(FPanneauServeur);
  FLabelErreur->setAlignment(Qt::AlignCenter);
  FLabelErreur->setWordWrap(true);
  {
    QFont police = FLabelErreur->font();
    police.setBold(true);
    FLabelErreur->setFont(police);
  }
  // The label and the page panel share the same place with equal stretch; Actualiser shows one and
  // hides the other.
  FLabelErreur->hide();
  // Alone in the window's room, centred in it.
  dispositionServeur->addWidget(FLabelErreur, 1);
  // The route is given the page tabs, so it can be created once FNavigation exists and not before.
  FRoute = std::make_unique<TRouteAffichageAS>(this, FNavigation);
  if (TOvHTMLViewer* visionneuse = FZonePage->Visionneuse()) {
    visionneuse->viewport()->installEventFilter(this);
    // The page's links name the servers to change; nothing is opened.
    visionneuse->OnBeforeBrowse = [this](TOvHTMLViewer&, const THtmlContent* lien, bool& executer) {
      // Refusing the navigation first means the page stays in place whatever the link holds.
      executer = false;
      // The link is fully decoded because the identifier is compared as plain text: "%7B" becomes
      // "{" again. A link that names no known server matches nothing and has no effect.
      ModifierServeurADistance(QUrl(lien->URL).toString(QUrl::FullyDecoded));
    };
  }
  // The picture and the start button are in no layout: ActualiserVerrouillage gives them their
  // place over the page when the lock shows.
  FImageVerrouillage = new QLabel(FZonePage);
  FImageVerrouillage->hide();
  // Over the lock picture: the button that opens the start sheet.
  auto* demarrer = new QToolButton(FZonePage);
  demarrer->setAutoRaise(true);
  demarrer->hide();
  FBoutonDemarrer = demarrer;
  // The sheet's identifier is read at the click, not here, so the value later stored by
  // Personnaliser is the one used.
  QObject::connect(FBoutonDemarrer, &QAbstractButton::clicked, this, [this] {
    IPtr<IMonsieurFiche> fiches;
    if (TryGetMonsieurFiche(fiches)) fiches->AfficherFiche(FAffichage.IdentifiantMFicheDemarrer);
  });
  racine->addWidget(FPanneauServeur, 1);

  // The flag of a foreign distribution; hidden when its picture is missing.
  const IPtr<IInformationApplication>& identite = FParametres.Identite;
  // Three conditions must hold for the flag: a known identity, a country judged foreign, and an
  // existing picture. Otherwise the label stays hidden as created.
  if (identite && PaysDistributionEtranger(identite->Pays())) {
    const QString drapeau = PaysDistributionEnDrapeau(identite->Pays());
    if (RessourceImageExiste(drapeau)) {
      FImageDrapeau->setPixmap(QPixmap::fromImage(ChargerPNGRessource(drapeau).Image()));
      FImageDrapeau->adjustSize();
      FImageDrapeau->show();
    }
  }
  // Without an identity the message is still built, with an empty product name.
  FLabelErreur->setText(Format(SErreurInstallationServices, {identite ? identite->TexteProduit() : QString()}));

  // A main-loop service of the idle list, inactive until asked.
  TServicesApplication::Ajouter(Service(), dsiIdle, psiIndifferent, false);
  // TAbonne has several interface bases; the cast picks the one through which the object is held.
  // The others are obtained from it with Interroger.
  FAbonne = static_cast<IAbonneGestionServeursAdministres*>(Creer<TAbonne>(this));
  FActualisation = Creer<TServiceOrvaneActualisation>(kPeriodeActualisationFenetre);
  // The subscriber is added before the service is activated, so the first period already has
  // something to refresh.
  FActualisation->AjouterActualisable(Interroger<IActualisable>(FAbonne.get()).get(), true);
  FActualisation->SetActif(true);
  // Subscriptions made here and in Personnaliser are undone one by one in the destructor; a new
  // one needs its counterpart there.
  if (FParametres.Gestion) FParametres.Gestion->Abonnes()->Abonner(FAbonne.get(), false);
  if (FParametres.Verrouillage) FParametres.Verrouillage->GetNotificationChangement()->Abonner(FAbonne.get(), false);
  CreerMenus();
  // No entity is active yet; the menu is built again by Personnaliser and at each change of
  // entity.
  CreerMenuConfiguration(nullptr);
  // changeEvent recolours the bar on a change of activation, so the starting colours have to be
  // set once by hand.
  AppliquerLookBarre(isActiveWindow());

  // The icon is created but not shown: it appears when the window is minimised to the tray.
  FIconeNotification = new QSystemTrayIcon(this);
  FIconeNotification->setIcon(windowIcon());
  auto* menuNotification = new QMenu(this);
  QObject::connect(menuNotification->addAction(SMenuOuvrir.Charger()), &QAction::triggered, this,
                   [this] { QuitterNotification(); });
  FIconeNotification->setContextMenu(menuNotification);
  QObject::connect(FIconeNotification, &QSystemTrayIcon::activated, this,
                   [this](QSystemTrayIcon::ActivationReason raison) {
                     // A single click does nothing; the double click and the menu entry both lead
                     // to QuitterNotification.
                     if (raison == QSystemTrayIcon::DoubleClick) QuitterNotification();
                   });
}

// The window detaches itself while its widgets and FAbonne still exist, because the Qt base class
// deletes the child widgets only after this body. Each step mirrors a subscription or a
// registration made earlier.
TFormePrincipaleAdminServeur::~TFormePrincipaleAdminServeur() {
  if (FParametres.Gestion) {
    if (const IPtr<TEntiteAdministrable> liste = FParametres.Gestion->EntiteListeServeursADistance())
      liste->AbonnesDemandeAction()->Desabonner(FAbonne.get());
  }
  if (FActualisation) {
    // The service is stopped before its subscriber is taken out, so no refresh starts on a window
    // being taken down.
    FActualisation->SetActif(false);
    FActualisation->EnleverActualisable(Interroger<IActualisable>(FAbonne.get()).get(), true);
    FActualisation->Liberer();
  }
  // Leaving the active entity for none reuses the normal switch: it stops the entity's refresh,
  // drops the session and server subscriptions, and frees the banner.
  SurChangementServeurActif(FEntiteActive.get(), nullptr, false);
  LibererBandeau();
  // The manager goes before the menu it is attached to, which is deleted later with the other
  // child widgets.
  FGestionMenuConfiguration.reset();
  if (FParametres.Gestion) FParametres.Gestion->Abonnes()->Desabonner(FAbonne.get());
  if (FParametres.Verrouillage) FParametres.Verrouillage->GetNotificationChangement()->Desabonner(FAbonne.get());
  TServicesApplication::Enlever(Service());
}

void TFormePrincipaleAdminServeur::CreerMenuConfiguration(TEntiteAdministrable* entite) {
  // The previous manager is released before its menu is emptied, and the new one then attaches to
  // a blank menu. The menu object itself is kept, so its place in the bar does not move.
  FGestionMenuConfiguration.reset();
  FMenuConfiguration->clear();
  TypeServicesMenuConfiguration services;
  // The console offers one language: the entry of the language choice stays hidden.
  services.NombreLangues = [] { return int32_t(1); };
  // The registered pool of HTTP sessions shows the HTTP configuration when it is the graphical one.
  IPtr<ISessionsClientsHttp> http;
  // When no pool is registered, the services are passed on without one.
  if (TSingletonDictionnaireExtensions::TryGetExtension(http))
    services.SessionsClientsHttp = Interroger<ISessionsClientsHttpAppGraphique>(http);
  FGestionMenuConfiguration =
      std::make_unique<TGestionMenuConfigurationAdminServeur>(this, entite, std::move(services), FOptionsConfiguration);
  FGestionMenuConfiguration->Attacher(FMenuConfiguration);
  // A banner shows its own about box; without one (no server), the console's.
  QObject::connect(FGestionMenuConfiguration->Action_APropos, &QAction::triggered, this, [this] {
    // The banner is looked for at the click: the same connection serves the console with or
    // without a banner.
    if (!FBandeau) AfficherAProposTremline(FParametres.Identite.get());
  });
}

void TFormePrincipaleAdminServeur::CreerBandeau(TEntiteAdministrable* entite) {
  const IPtr<IGestionServeursAdministres>& gestion = FParametres.Gestion;
  // The remote list is an entity like a server but has its own banner factory. It is recognised by
  // being the very object that the manager returns.
  const bool liste = entite && gestion && gestion->EntiteListeServeursADistance().get() == entite;
  IInstanciateurFrameAdminServeur* fabrique = liste ? FBandeauListe.get() : FBandeauLocal.get();
  // With no factory for this kind of entity there is no banner, no merged menu and no assistance
  // provider.
  if (!entite || !fabrique) return;
  IPtr<IGestionSkin> skin;
  TOvSkinData* donnees = TSingletonDictionnaireExtensions::TryGetExtension(skin) ? skin->GetSkinData(0) : nullptr;
  std::vector<TypeInfosMenus> menus;
  IPtr<IFournisseurActionsAssistance> fournisseur;
  // The factory fills menus and fournisseur besides returning the banner. Both are used even when
  // no banner comes back, which is why the null test follows them.
  FBandeau = fabrique->CreerFrameBandeau(this, FMenu, entite, donnees, CouleurQt(FAffichage.CouleurFond),
                                         FAffichage.LogoEnteteFicheAssistance, FGestionMenuConfiguration.get(), menus,
                                         fournisseur);
  // The merge is made under 0, the same value that LibererBandeau passes to take the entries out
  // again.
  FFusionMenus.Fusionner(FMenu, 0, menus);
  SetFournisseurAssistance(fournisseur.get());
  if (!FBandeau) return;
  FBandeau->setParent(FPanneauServeur);
  // Index 1 is just below the title strip and above the final stretch.
  FColonneBandeau->insertWidget(1, FBandeau);
  FBandeau->show();
}

void TFormePrincipaleAdminServeur::LibererBandeau() {
  // The merged entries leave the menu bar before the banner that came with them is deleted. With
  // no banner the delete acts on a null pointer and does nothing.
  FFusionMenus.Retirer(0);
  delete FBandeau.data();
}

void TFormePrincipaleAdminServeur::SetFournisseurAssistance(IFournisseurActionsAssistance* fournisseur) {
  FFournisseurAssistance = fournisseur;
  // The button's visibility follows the provider, so a click on it always finds one.
  FBoutonAssistance->setVisible(fournisseur != nullptr);
}

void TFormePrincipaleAdminServeur::ActualiserTitre() {
  setWindowTitle(FEntiteActive ? FEntiteActive->Libelle() : TitreSansEntite());
}

void TFormePrincipaleAdminServeur::CreerMenus() {
  FMenuFichier = FMenu->addMenu(SMenuFichier.Charger());
  FSeparateurAjout = FMenuFichier->addSeparator();
  FActionAjoutServeur = FMenuFichier->addAction(SAjouterUnServeur.Charger());
  QObject::connect(FActionAjoutServeur, &QAction::triggered, this, [this] {
    if (FParametres.Gestion) FParametres.Gestion->AjouterServeur(QString());
  });
  // The question is asked again at each opening, since whether a server can be added depends on
  // the manager's current state.
  QObject::connect(FMenuFichier, &QMenu::aboutToShow, this, [this] { ActualiserActionAjoutServeur(); });
  if (!EstMembreAdministrateurs()) {
    QPixmap bouclier;
    // The shield marks the action for a user who is not an administrator; if the picture cannot be
    // loaded the action stays without an icon.
    if (ChargerIconeBouclier(bouclier)) FActionAjoutServeur->setIcon(QIcon(bouclier));
  }
  FMenuFichier->addSeparator();
  FActionQuitter = FMenuFichier->addAction(SMenuQuitter.Charger());
  // The group indexes among which the banners' menus merge.
  const QList<QAction*> fichier = FMenuFichier->actions();
  // The menu holds four entries: indexes 0 and 1, a separator and the addition of a server, get
  // group 190; indexes 2 and 3, a separator and the exit, get 200. An entry added above must be
  // counted in the test i < 2.
  for (qsizetype i = 0; i < fichier.size(); ++i) SetGroupeMenu(fichier[i], i < 2 ? 190 : 200);
  // Leaving goes through close(), so closeEvent can still refuse while an input is in progress.
  QObject::connect(FActionQuitter, &QAction::triggered, this, [this] { close(); });
  FMenuConfiguration = FMenu->addMenu(SMenuConfiguration.Charger());
  // The maker's developer menu, shown as the diagnostics service says (none: hidden).
  FMenuOrvane = new QMenu(u"MenuOrvane"_qs, FMenu);
  FMenu->addMenu(FMenuOrvane);
  QObject::connect(FMenuOrvane->addAction(SOptionsDebugAdminServeur.Charger()), &QAction::triggered, this,
                   [this] { EditerOptionsConsole(); });
  FActionOptionsServeur = FMenuOrvane->addAction(SOptionsDebugServeur.Charger());
  QObject::connect(FActionOptionsServeur, &QAction::triggered, this, [this] { EditerOptionsServeur(); });
  FActionExplorerOptions = FMenuOrvane->addAction(SExplorerOptionsDebugServeur.Charger());
  QObject::connect(FActionExplorerOptions, &QAction::triggered, this, [] {
    // The options wrapper is built just to learn where its file is kept; the folder of that file
    // is what is opened.
    const QString dossier = QFileInfo(TOptionsWrapperAdminServeur().FichierSauvegarde()).absolutePath();
    LancerProcessus(dossier, {}, QString(), u"explore"_qs, false, kAffichageNormal, true);
  });
  FMenuOrvane->addSeparator();
  QObject::connect(FMenuOrvane->addAction(SDeclencherException.Charger()), &QAction::triggered, this,
                   [this] { DeclencherException(); });
  FActionExceptionServeur = FMenuOrvane->addAction(SDeclencherExceptionServeur.Charger());
  // No server is active yet; SurChangementServeurActif enables the action with the first entity.
  FActionExceptionServeur->setEnabled(false);
  QObject::connect(FActionExceptionServeur, &QAction::triggered, this, [this] { DeclencherExceptionServeur(); });
  IPtr<IMenuOrvane> menuOrvane;
  // The service is asked to configure the menu only if it is registered; its answer then decides
  // whether the menu is seen.
  const bool developpeur =
      TSingletonDictionnaireExtensions::TryGetExtension(menuOrvane) && menuOrvane->Configurer(FMenuOrvane);
  FMenuOrvane->menuAction()->setVisible(developpeur);
  SetGroupeMenu(FMenuFichier->menuAction(), 1);
  SetGroupeMenu(FMenuConfiguration->menuAction(), 10);
  // The indexes 1, 10 and 240 leave a wide gap before the last menu, which gives a banner's menus
  // room between the configuration and this one.
  SetGroupeMenu(FMenuOrvane->menuAction(), 240);
  // The caption and visibility are set at once, without waiting for the first opening of the menu.
  ActualiserActionAjoutServeur();
}

void TFormePrincipaleAdminServeur::EditerOptionsConsole() {
  IPtr<IEditeurOptionsDynamiques> editeur;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(editeur)) return;
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(std::make_unique<TOptionsWrapperAdminServeur>());
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduits>());
  wrappers.push_back(std::make_unique<TOptionsWrapperLibrairies>());
  // Ownership of the three wrappers passes to the editor. Without a registered editor the method
  // has already returned and none of them is created.
  editeur->AfficherOptionsLocales(STitreOptionsDynamiquesConsole.Charger(), std::move(wrappers));
}

void TFormePrincipaleAdminServeur::EditerOptionsServeur() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntiteActive.get());
  // The tests run from left to right: the remote list fails the cast, an unreachable server stops
  // before any login is asked, and a refused login ends the command.
  if (!serveur || !serveur->EstDisponible() || !serveur->Deverrouiller()) return;
  // None until the product's model gives its server's options.
  const std::unique_ptr<TGestionOptionsDynamiques> options(serveur->CreerGestionOptionsDynamiques());
  // The connection is read after the login; it is tested together with its list of proxies because
  // Executer takes that list by reference.
  IInterlocuteur* interlocuteur = serveur->InterlocuteurConnecte();
  if (!options || !interlocuteur || !interlocuteur->GetListeProxies()) return;
  // The server's values read into its wrappers, edited, and sent back on OK.
  TEditionOptionsDynamiquesServeur edition(options->PrendreWrappers());
  edition.Executer(*interlocuteur->GetListeProxies());
}

void TFormePrincipaleAdminServeur::DeclencherException() { throw Exception(SExceptionTestMenuOrvane.Charger()); }

void TFormePrincipaleAdminServeur::DeclencherExceptionServeur() {
  // The entity is unlocked first; the cast that follows then stops an entity that is not a server,
  // and the service may still be absent.
  if (!FEntiteActive || !FEntiteActive->Deverrouiller()) return;
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(FEntiteActive.get());
  IPtr<IServiceAdministrationApplicatifServeur> administration;
  if (!serveur || !serveur->TryGetService(administration)) return;
  try {
    administration->GenererException();
  } catch (const std::exception&) {
    // The server's answer is the point; it stops here.
  }
}

void TFormePrincipaleAdminServeur::ActualiserActionAjoutServeur() {
  const bool visible = FParametres.Gestion && FParametres.Gestion->PeutAjouterServeur();
  if (FParametres.Gestion) {
    const QString titre = FParametres.Gestion->TitreMenuAjoutServeur();
    // An empty title from the manager leaves the caption already in place.
    if (!titre.isEmpty()) FActionAjoutServeur->setText(titre);
  }
  FActionAjoutServeur->setVisible(visible);
  // The separator follows the action, so the menu does not open with a line alone at its top.
  FSeparateurAjout->setVisible(visible);
}

QString TFormePrincipaleAdminServeur::TitreSansEntite() const {
  return FParametres.Identite ? FParametres.Identite->TexteVersion(kComposantesVersionTitre, kOptionsVersionTitre)
                              : QString();
}

void TFormePrincipaleAdminServeur::Personnaliser(const TypePersonnalisationAffichage& affichage, bool modeDistant,
                                                 IInstanciateurFrameAdminServeur* bandeauLocal,
                                                 IInstanciateurFrameAdminServeur* bandeauListe) {
  FAffichage = affichage;
  FModeDistant = modeDistant;
  FBandeauLocal = bandeauLocal;
  FBandeauListe = bandeauListe;
  // In remote mode no configuration entry is asked for. Otherwise the services entry is added by a
  // binary OR to those the display supplies, so it is present whatever they are.
  FOptionsConfiguration =
      modeDistant
          ? TypeAffichagesConfigAdminWindows(0)
          : static_cast<TypeAffichagesConfigAdminWindows>(affichage.OptionsAdminConfigSuppl | Affichage(cawServices));
  // The menu is rebuilt after FOptionsConfiguration has been set, because the manager receives
  // those options when it is created.
  CreerMenuConfiguration(FEntiteActive.get());
  // The lock picture (a JPEG), stretched or centred.
  if (!affichage.NomImageVerrouillage.isEmpty() && RessourceImageExiste(affichage.NomImageVerrouillage)) {
    FImageVerrouillage->setPixmap(QPixmap::fromImage(ChargerJPEGRessource(affichage.NomImageVerrouillage).Image()));
    FImageVerrouillage->setScaledContents(affichage.StrechImageVerrouillage);
    FImageVerrouillage->setAlignment(Qt::AlignCenter);
  }
  // The start button, 20 pixels from the right and bottom edges.
  if (!affichage.NomImageBoutonDemarrer.isEmpty() && !affichage.IdentifiantMFicheDemarrer.isEmpty() &&
      RessourceImageExiste(affichage.NomImageBoutonDemarrer)) {
    const QPixmap image = QPixmap::fromImage(ChargerPNGRessource(affichage.NomImageBoutonDemarrer).Image());
    // The icon also serves as a flag: ActualiserVerrouillage shows the button only if its icon is
    // not null. Lacking a picture name, a sheet identifier or the resource, the icon stays null.
    FBoutonDemarrer->setIcon(QIcon(image));
    FBoutonDemarrer->setIconSize(image.size());
    // The size is settled now because the button's position is later computed from its width and
    // height.
    FBoutonDemarrer->adjustSize();
  }
  // The product's picture under the page tabs.
  if (!affichage.NomImageProduit.isEmpty() && RessourceImageExiste(affichage.NomImageProduit)) {
    const QPixmap image = QPixmap::fromImage(ChargerPNGRessource(affichage.NomImageProduit).Image());
    FImageProduit->setPixmap(image);
    // The height is the picture's plus the label's bottom margin: at 96 dpi a picture 60 high
    // gives 68.
    FImageProduit->setFixedHeight(image.height() + MettreAEchelle(8));
    FImageProduit->show();
  }
  FActionOptionsServeur->setVisible(!modeDistant);
  FActionExplorerOptions->setVisible(!modeDistant);
  if (FParametres.Gestion) {
    // The remote list can ask for a switch or a refresh; this subscription brings those requests
    // to BasculerVers and ActualiserServeur.
    if (const IPtr<TEntiteAdministrable> liste = FParametres.Gestion->EntiteListeServeursADistance())
      liste->AbonnesDemandeAction()->Abonner(FAbonne.get(), false);
  }
  QPalette palette = FPanneauServeur->palette();
  palette.setColor(QPalette::Window, CouleurQt(affichage.CouleurFond));
  FPanneauServeur->setPalette(palette);
  FPanneauPilotage->SetCouleurCadres(CouleurQt(affichage.JeuxCouleursAffichage.CouleurFoncee));
  const TJeuxCouleurs& jeu = affichage.JeuxCouleursAffichage;
  // The dark shade is passed twice, in the first and third places, as in the constructor; the
  // middle one is for the pointer.
  FBoutonAssistance->SetCouleurs(jeu.CouleurSombre, jeu.CouleurMoyen, jeu.CouleurSombre);
}

QSize TFormePrincipaleAdminServeur::TailleMinimale() const {
  // Zero and negative values become 0, meaning no minimum on that side: a width of 800 with a
  // height of -1 gives 800 by 0.
  return QSize(FAffichage.MinWidth > 0 ? FAffichage.MinWidth : 0, FAffichage.MinHeight > 0 ? FAffichage.MinHeight : 0);
}

void TFormePrincipaleAdminServeur::showEvent(QShowEvent* evenement) {
  TOvFenetrePrincipaleCommune::showEvent(evenement);
  // A window coming back from the tray is shown again, so the flag keeps the bar from being
  // initialised twice.
  if (FInitialisee) return;
  FInitialisee = true;
  FBarre->Initialiser(FAffichage.JeuxCouleursAffichage, FAffichage.JeuxCouleursAffichage.CouleurClaire,
                      FParametres.Gestion.get(), FParametres.Traitements.get(), FAffichage.OcculterModificationLibelles,
                      FMenu->sizeHint().height());
  AppliquerVisibiliteBarre(0);
  Actualiser();
}

void TFormePrincipaleAdminServeur::AppliquerVisibiliteBarre(int32_t sortants) {
  const IPtr<IGestionServeursAdministres>& gestion = FParametres.Gestion;
  const bool liste = gestion && gestion->EntiteListeServeursADistance();
  const int32_t nombre = gestion ? static_cast<int32_t>(gestion->ServeursAdministres().size()) : 0;
  // The servers about to leave are passed apart from the count: SurSuppressionServeur gives 1, the
  // other callers 0.
  const bool visible = BarreServeursVisible(FParametres.ForcerVisibiliteBarre, liste, nombre, sortants);
  // isVisibleTo answers for the panel relative to the window, so the result holds even while the
  // window itself is hidden. isVisible would answer false then.
  const bool avant = FPanneauBarre->isVisibleTo(this);
  if (visible == avant) return;
  // The width is worked out from the state before and the state after, so it must be computed
  // before the panel is shown or hidden.
  const int32_t largeur = LargeurClientSelonBarre(width(), FPanneauBarre->width(), avant, visible, FAffichage.MinWidth);
  FPanneauBarre->setVisible(visible);
  resize(largeur, height());
}

void TFormePrincipaleAdminServeur::SurAjoutServeur(TGestionServeurAdministre* /*serveur*/) {
  AppliquerVisibiliteBarre(0);
}

void TFormePrincipaleAdminServeur::SurSuppressionServeur(TGestionServeurAdministre* serveur) {
  setWindowTitle(TitreSansEntite());
  AppliquerVisibiliteBarre(1);
  // Removing the active server ends in the same state as having none: the switch to null clears
  // the page, the banner and the subscriptions.
  if (serveur && serveur == FEntiteActive.get()) SurChangementServeurActif(FEntiteActive.get(), nullptr, false);
}

void TFormePrincipaleAdminServeur::SurChangementServeurActif(TEntiteAdministrable* ancienne,
                                                             TEntiteAdministrable* nouvelle, bool deverrouiller) {
  // Held for the switch: a subscriber may drop the last other reference.
  const IPtr<TEntiteAdministrable> garde(nouvelle);
  if (ancienne) {
    // The entity left behind stops refreshing itself; the new one is started at the end of the
    // switch, once it is displayed.
    ancienne->ActiverActualisation(false);
    // The remote list is not a server and has neither sessions nor server subscribers here. For a
    // server the session notifier can also be null.
    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(ancienne)) {
      if (TNotifieurChangementSession* sessions = serveur->NotifieurChangementSession())
        sessions->GetInvocateur()->Desabonner(FAbonne.get());
      serveur->Abonnes()->Desabonner(FAbonne.get());
    }
    FImageBandeau->setToolTip(QString());
  }
  FImageBandeau->clear();
  // The banner goes before CreerMenuConfiguration replaces the menu manager, because it was given
  // a plain pointer to that manager.
  LibererBandeau();
  // The member is changed before the menu, the lock and the title are handled:
  // ActualiserVerrouillage reads it rather than receiving the entity.
  FEntiteActive = nouvelle;
  CreerMenuConfiguration(nouvelle);
  // The banner of the new entity gives the assistance provider.
  SetFournisseurAssistance(nullptr);
  FActionExceptionServeur->setEnabled(nouvelle != nullptr);
  if (!nouvelle) {
    // With no entity the route is told so explicitly, and the lock button and picture are hidden
    // through the same refresh as usual.
    FRoute->AfficherEntite(nullptr);
    ActualiserVerrouillage();
    setWindowTitle(TitreSansEntite());
    return;
  }
  // With no picture in the cache the label stays blank, as cleared above.
  if (const TGraphic* image = ImageDuCache(nouvelle->NomIcone64()))
    FImageBandeau->setPixmap(QPixmap::fromImage(image->Image()));
  CreerBandeau(nouvelle);
  if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(nouvelle)) {
    // These two subscriptions match the ones dropped for the old entity; keeping them in pairs
    // avoids a notification from a server no longer displayed.
    if (TNotifieurChangementSession* sessions = serveur->NotifieurChangementSession())
      sessions->GetInvocateur()->Abonner(FAbonne.get(), false);
    serveur->Abonnes()->Abonner(FAbonne.get(), false);
  }
  FImageBandeau->setToolTip(nouvelle->TexteInfoBulle());
  // The refresh is forced before the page is shown, and the regular refresh is turned on after it.
  nouvelle->ForcerActualisation();
  FRoute->AfficherEntite(nouvelle);
  ActualiserVerrouillage();
  setWindowTitle(nouvelle->Libelle());
  nouvelle->ActiverActualisation(true);
  // Switches made by the deferred job stop here, since they pass false and post their own login.
  if (!deverrouiller || !nouvelle->Verrouille()) return;
  if (nouvelle->EstDisponible()) {
    // A reachable server is logged in to directly, as the last act of the switch, when the window
    // already shows it.
    nouvelle->Deverrouiller();
    return;
  }
  // Still connecting (the first server at start): the login once it is reachable.
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(nouvelle);
  // The job needs both a real server and a queue; without them the entity simply stays locked
  // until the user acts.
  if (serveur && FParametres.Traitements)
    FParametres.Traitements->AjouterTraitement(
        Creer<TTraitementDiffereDeverrouillerGestionServeurAdministre>(serveur, this), true);
}

void TFormePrincipaleAdminServeur::SurChangementEtat(TGestionServeurAdministre* serveur) {
  // An unreachable server is handled later because its job leaves the input and closes sheets,
  // which is not done in the middle of a notification. Other states, or a missing queue, are shown
  // at once.
  if (serveur->EstInaccessible() && FParametres.Traitements) {
    FParametres.Traitements->AjouterTraitement(
        Creer<TTraitementDifferePassageALEtatEteint>(serveur, this, FParametres.Gestion.get()), false);
    return;
  }
  ActualiserEtat(serveur);
}

void TFormePrincipaleAdminServeur::ActualiserEtat(TEntiteAdministrable* entite) {
  // The notification can concern any entity; only the displayed one has something to redraw.
  if (!entite || entite != FEntiteActive.get()) return;
  FRoute->AfficherEntite(entite);
  ActualiserVerrouillage();
}

void TFormePrincipaleAdminServeur::SurModificationLibelles(TGestionServeurAdministre* serveur) {
  if (serveur == FEntiteActive.get()) FImageBandeau->setToolTip(serveur->TexteInfoBulle());
}

void TFormePrincipaleAdminServeur::BasculerVers(const QString& identifiant) {
  if (!FParametres.Gestion || !FParametres.Traitements) return;
  for (const IPtr<TGestionServeurAdministreSignale>& serveur : FParametres.Gestion->ServeursAdministres()) {
    // The comparison ignores case, so "{ab}" finds "{AB}". An identifier found nowhere changes
    // nothing.
    if (serveur->IdentifiantUnique().compare(identifiant, Qt::CaseInsensitive) != 0) continue;
    // The switch is queued, not made here, so an input in progress is validated first and the
    // caller finishes before its page is replaced.
    FParametres.Traitements->AjouterTraitement(
        Creer<TTraitementDiffereChangementServeurAdministre>(serveur.get(), this, FParametres.Gestion.get()), true);
    return;
  }
}

void TFormePrincipaleAdminServeur::ActualiserServeur(const QString& identifiant) {
  if (!FParametres.Gestion || !FParametres.Traitements || !FParametres.Gestion->Existe(identifiant)) return;
  if (FParametres.Traitements->EstEnAttente(QString::fromUtf16(kIdTraitementDiffActualisationBarre))) return;
  FParametres.Traitements->AjouterTraitement(Creer<TTraitementDiffereActualisationBarre>(this, identifiant), true);
}

void TFormePrincipaleAdminServeur::Actualiser() {
  const IPtr<IGestionServeursAdministres>& gestion = FParametres.Gestion;
  // The list is a local copy holding references, so a server added or removed meanwhile does not
  // disturb the loop below.
  const std::vector<IPtr<TGestionServeurAdministreSignale>> serveurs =
      gestion ? gestion->ServeursAdministres() : std::vector<IPtr<TGestionServeurAdministreSignale>>();
  // The error needs both conditions: with no server but a remote list, the pages stay visible.
  const bool erreur = serveurs.empty() && !(gestion && gestion->EntiteListeServeursADistance());
  FPanneauPilotage->setVisible(!erreur);
  FLabelErreur->setVisible(erreur);
  for (const IPtr<TGestionServeurAdministreSignale>& serveur : serveurs)
    ActualiserServeur(serveur->IdentifiantUnique());
}

QString TFormePrincipaleAdminServeur::BulleErreurConnexion(const QString& identifiant) const {
  if (!FParametres.Gestion || identifiant.isEmpty()) return QString();
  const IPtr<TGestionServeurAdministreSignale> serveur = FParametres.Gestion->GetServeurAdministre(identifiant);
  if (!serveur) return QString();
  // An empty result means no hint at all. A known server always gives a text: its last error, or
  // the default message when it has none.
  return serveur->DerniereErreur().isEmpty() ? SAucunMessageDisponible.Charger() : serveur->DerniereErreur();
}

void TFormePrincipaleAdminServeur::ModifierServeurADistance(const QString& identifiant) {
  const IPtr<IListeServeursAdministresADistance>& liste = FParametres.ListeADistance;
  if (!liste) return;
  // The loop works on copies: the entry in the list is untouched until ModifierServeurADistance is
  // called.
  for (TypeServeurAdministreADistance serveur : liste->ServeursADistance()) {
    // Unlike BasculerVers, this comparison respects case.
    if (serveur.Identifiant != identifiant) continue;
    QString hote = serveur.AdresseServeur;
    uint16_t port = serveur.PortServeur;
    QString designation = serveur.Nom;
    const std::vector<uint16_t> interdits = liste->PortsInterdits();
    bool valide = false;
    // A supplied function takes the place of the connection dialog; both receive the current host,
    // port and name and change them in place.
    if (FParametres.SaisieConnexion) {
      valide = FParametres.SaisieConnexion(hote, port, designation, interdits);
    } else {
      TypeParametresRechercheUDP parametres;
      TypeProduitOrvane produit = POV_NONASSIGNE;
      valide = SaisirConnexionClient(FParametres.Identite.get(), parametres, parametres, false, 0, 0, 0, interdits,
                                     hote, port, designation, produit);
    }
    // A cancelled entry leaves before the copy is filled, so the values already changed in the
    // local variables are lost on purpose.
    if (!valide) return;
    serveur.AdresseServeur = hote;
    serveur.PortServeur = port;
    serveur.Nom = designation;
    liste->ModifierServeurADistance(identifiant, serveur);
    // The loop ends right after the change and does not go on over a list that has just been
    // modified.
    return;
  }
}

bool TFormePrincipaleAdminServeur::eventFilter(QObject* objet, QEvent* evenement) {
  // A press on the panel of buttons moves the window, as its caption strip would.
  if (objet == FPanneauBoutons) {
    if (evenement->type() == QEvent::MouseButtonPress) {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      DeplacerFenetreAvecSouris(souris->button(), souris->globalPosition());
    }
    // The move does not consume the event; the base class still has its say on it.
    return TOvFenetrePrincipaleCommune::eventFilter(objet, evenement);
  }
  TOvHTMLViewer* visionneuse = FZonePage->Visionneuse();
  if (evenement->type() != QEvent::ToolTip || !visionneuse || objet != visionneuse->viewport())
    return TOvFenetrePrincipaleCommune::eventFilter(objet, evenement);
  // Only the element titled with a server's identifier gives a hint.
  const auto* aide = static_cast<QHelpEvent*>(evenement);
  // pos() is relative to the viewport and serves to find the element; globalPos(), used below, is
  // the screen position where the hint is shown.
  const QString titre = visionneuse->TitreEn(aide->pos());
  const QString bulle = BulleErreurConnexion(titre);
  if (bulle.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(aide->globalPos(), bulle, visionneuse->viewport());
  // The event is consumed even without a hint, so the viewer does not put up one of its own.
  return true;
}

bool TFormePrincipaleAdminServeur::EntiteVerrouillee() const {
  // Without a lock service the answer is false even for an entity that is itself locked; the
  // picture therefore belongs to the service's lock.
  return FParametres.Verrouillage && FParametres.Verrouillage->EstVerrouille();
}

void TFormePrincipaleAdminServeur::ActualiserVerrouillage() {
  FBtnVerrou->setVisible(FEntiteActive && FEntiteActive->EstVerrouillable());
  if (FParametres.Verrouillage) FParametres.Verrouillage->ActualiserBouton(FBtnVerrou);
  // The button's visibility has just been set for the active entity, so an entity that cannot be
  // locked gets no picture either.
  const bool visible = EntiteVerrouillee() && FBtnVerrou->isVisibleTo(this);
  // When nothing changes the method stops, so repeated state notifications do not raise the
  // picture again.
  if (visible == FImageVerrouillage->isVisibleTo(FZonePage)) return;
  if (visible) {
    // No layout sizes the picture, so it takes the whole page area as it is now and is then raised
    // above the page.
    FImageVerrouillage->setGeometry(FZonePage->rect());
    FImageVerrouillage->raise();
  }
  FImageVerrouillage->setVisible(visible);
  const bool demarrer = visible && !FBoutonDemarrer->icon().isNull();
  if (demarrer) {
    const int32_t marge = MettreAEchelle(20);
    // Example at 96 dpi: in an area of 600 by 400, a button of 100 by 40 goes to x = 480 and y =
    // 340. It is raised after the picture, otherwise it would be covered.
    FBoutonDemarrer->move(FZonePage->width() - FBoutonDemarrer->width() - marge,
                          FZonePage->height() - FBoutonDemarrer->height() - marge);
    FBoutonDemarrer->raise();
  }
  FBoutonDemarrer->setVisible(demarrer);
}

void TFormePrincipaleAdminServeur::SurChangementVerrouillage(bool verrou) {
  if (verrou) {
    // travail tells whether something was really interrupted. The sheets are closed only if no
    // input had to be ended.
    bool travail = TSingletonGestionSaisies::SortirSiEnSaisie(true);
    if (!travail) travail = FermerToutesLesFiches(this);
    if (travail && FParametres.Traitements) {
      // After an interruption the redraw is queued, which gives the input or the sheets time to
      // finish closing. With nothing interrupted, or when unlocking, it runs at once.
      FParametres.Traitements->AjouterMethode(
          MethodeDifferee(this, &TFormePrincipaleAdminServeur::TraiterChangementVerrouillage), false);
      return;
    }
  }
  TraiterChangementVerrouillage();
}

void TFormePrincipaleAdminServeur::TraiterChangementVerrouillage() {
  // A queued call can arrive once the application is ending; it must then leave the widgets alone.
  if (ApplicationTerminee()) return;
  ActualiserVerrouillage();
  if (EntiteVerrouillee())
    FZonePage->Vider();
  else if (FEntiteActive)
    FRoute->AfficherEntite(FEntiteActive.get());
}

void TFormePrincipaleAdminServeur::BtnVerrouClick() {
  if (!FEntiteActive) return;
  if (!FParametres.Verrouillage) {
    if (FEntiteActive->Verrouille())
      FEntiteActive->Deverrouiller();
    else
      FEntiteActive->Verrouiller(true);
    // With no lock service nobody announces the change, so the display is refreshed directly.
    TraiterChangementVerrouillage();
    return;
  }
  // Locking goes through the lock service, which tells the change; the
  // login unlocks through it too.
  if (!EntiteVerrouillee()) {
    // No refresh follows here: the service's notification comes back through
    // SurChangementVerrouillage, which also ends the input and closes the sheets.
    FParametres.Verrouillage->SetVerrouille(true);
    return;
  }
  FEntiteActive->Deverrouiller();
  // The lock state is read again, so a login that was given up leaves the window displayed as
  // locked.
  TraiterChangementVerrouillage();
}

void TFormePrincipaleAdminServeur::closeEvent(QCloseEvent* evenement) {
  // An input in progress is ended and the closing refused this time.
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
    evenement->ignore();
    return;
  }
  evenement->accept();
  // Accepting the event only hides the window, since it is not deleted on closing; the application
  // has to be ended explicitly.
  TerminerApplication();
}

void TFormePrincipaleAdminServeur::AppliquerLookBarre(bool active) {
  const TCouleursBarreTitre couleurs = CouleursBarreTitre(active);
  QPalette palette = FMenu->palette();
  palette.setColor(QPalette::Window, CouleurQt(couleurs.Fond));
  palette.setColor(QPalette::Button, CouleurQt(couleurs.Fond));
  palette.setColor(QPalette::WindowText, CouleurQt(couleurs.Texte));
  palette.setColor(QPalette::ButtonText, CouleurQt(couleurs.Texte));
  FMenu->setPalette(palette);
  // The smaller of the two heights wins: a menu wanting 24 under a cap of 30 gives strips of 24,
  // one wanting 36 gives 30.
  const int32_t hauteurMenu = std::min(FMenu->sizeHint().height(), FMenu->maximumHeight());
  for (QWidget* bande : {FBandeGauche, FBandeDroite}) bande->setFixedHeight(hauteurMenu);
  // The strips and the panel of buttons take the bar's background only: the
  // buttons keep their own faces.
  for (QWidget* panneau : {FBandeGauche, FBandeDroite, FPanneauBoutons}) {
    // The palette is copied and one role changed, which leaves the panel's other colours as they
    // were.
    QPalette fond = panneau->palette();
    fond.setColor(QPalette::Window, CouleurQt(couleurs.Fond));
    panneau->setPalette(fond);
  }
  // The lock button has no face: its colour is its panel's, the one its
  // inverted glyph takes on the light background under the pointer.
  QPalette verrou = FBtnVerrou->palette();
  verrou.setColor(QPalette::Button, CouleurQt(couleurs.Fond));
  FBtnVerrou->setPalette(verrou);
  FBandeTitre->SetCouleur(couleurs.Fond);
}

// The window has no periodic work of its own in this service: its refresh goes through
// FActualisation.
bool TFormePrincipaleAdminServeur::TraitementPeriodique() { return true; }

void TFormePrincipaleAdminServeur::changeEvent(QEvent* evenement) {
  TOvFenetrePrincipaleCommune::changeEvent(evenement);
  // The bar has one set of colours for an active window and another for an inactive one, hence the
  // refresh at each change.
  if (evenement->type() == QEvent::ActivationChange) AppliquerLookBarre(isActiveWindow());
  if (evenement->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized)) return;
  // Without a tray the window just stays minimised.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  // The window is hidden after the test for a tray, because without an icon there would be no way
  // to bring it back.
  hide();
  FIconeNotification->show();
  FIconeNotification->showMessage(SRestaurerFenetre.Charger(), SDoubleCliquerPourRestaurer.Charger(),
                                  QSystemTrayIcon::Information);
}

void TFormePrincipaleAdminServeur::QuitterNotification() {
  FIconeNotification->hide();
  // Only the minimised flag is removed, so a window that was maximised comes back maximised. This
  // precedes show(), which would otherwise display it still minimised.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TFormePrincipaleAdminServeur::RestaurerApplication() {
  // A restoration that does not start from the icon must remove it too, or it would stay beside a
  // visible window.
  if (FIconeNotification->isVisible()) FIconeNotification->hide();
  TOvFenetrePrincipaleCommune::RestaurerApplication();
}

}  // namespace orvane
