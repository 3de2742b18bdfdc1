/*
 * Shows the state of an administered server and the name of its loaded base, and offers the
 * commands that act on them through buttons and menu actions. LierServeur binds the banner to a
 * server; a subscriber object then passes the server's notifications on to the display methods,
 * and Delier undoes the binding. Each action carries a rule that recomputes its enabled or visible
 * state and, in most cases, a command that runs only after the server has been unlocked. The
 * derived banner adds its own actions and menus, and the factory at the end calls the steps in the
 * order they need: bind, build the menus, connect the about entries.
 */
#include "pages/ecrans/bandeau_serveur_donnees.h"

#include "application/parametres/options_orvane.h"
#include "application/boucle/service_orvane_actualisation.h"
#include "application/evenements/invocateur_multiple.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/ecrans/gestion_menu_configuration_admin_serveur.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/chemins.h"
#include "pages/ecrans/fiche_a_propos_base.h"
#include "pages/ecrans/fiche_generation_fichiers_hebergement.h"
#include "pages/ecrans/fiche_recherche_fichiers.h"
#include "pages/ecrans/ouverture_bases_exemples.h"
#include "pages/ecrans/ouverture_fichier_trouve.h"
#include "pages/bases/genre_fichier_base.h"
#include "pages/bases/gestion_fichier_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/dialogues/a_propos.h"
#include "ui/forms/menus/menu_dernieres_bases_ouvertes.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Sizes before scaling: each one goes through MettreAEchelle where it is used.
constexpr int32_t kHauteurPanelEtat = 35;
constexpr int32_t kHauteurPanelBase = 33;
constexpr int32_t kLargeurPanelBouton = 152;
constexpr int32_t kLargeurBtnAction = 77;
constexpr int32_t kHauteurBtnAction = 23;
constexpr int32_t kMargeBtnAction = 6;
constexpr int32_t kEcartDroitBtnAction = 5;
constexpr int32_t kPaddingHorizontal = 5;
constexpr char16_t kPageUtilisateursConnectes[] = u"UTILISATEURSCONNECTES";

TOvFlatBoutonImage* BoutonBase(QWidget* parent, const QString& image, const QString& bulle) {
  auto* bouton = new TOvFlatBoutonImage(parent);
  bouton->setFixedSize(MettreAEchelle(20), MettreAEchelle(27));
  bouton->setToolTip(bulle);
  bouton->SetResourceName(image);
  return bouton;
}

// Depth first through the menus of the main menu.
QAction* ChercherAction(QWidget* menu, QAction* cherchee) {
  // Ends the recursion: action->menu() is null for an entry without a submenu.
  if (!menu) return nullptr;
  for (QAction* action : menu->actions()) {
    // Compared by address, so another action with the same caption doesn't match.
    if (action == cherchee) return action;
    if (QAction* trouvee = ChercherAction(action->menu(), cherchee)) return trouvee;
  }
  return nullptr;
}

}  // namespace

// The width available is what paintEvent draws in: a contents rectangle 200 wide with a margin of
// 4 leaves 192 pixels for the text.
QString TLabelEllipseMilieu::TexteAffiche() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width() - 2 * margin());
}

// A minimum width of zero lets the layout shrink the label below its text. With QLabel's own hint,
// a long path would impose its width on the banner.
QSize TLabelEllipseMilieu::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

// Replaces QLabel's painting, which would draw the whole text. Only the drawing is shortened:
// text() still returns the full path.
void TLabelEllipseMilieu::paintEvent(QPaintEvent* /*evenement*/) {
  QPainter peintre(this);
  const QRect zone = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&peintre, zone, static_cast<int>(alignment()), palette(), isEnabled(), TexteAffiche(),
                        foregroundRole());
}

// The banner's subscriptions; inert once the banner is gone.
class TFrameBandeauServeurDonneesKel::TAbonne : public TObjetInterfacable,
                                                public IActualisable,
                                                public IAbonneGestionServeurAdministre {
 public:
  explicit TAbonne(TFrameBandeauServeurDonneesKel* bandeau) : TObjetInterfacable(true), FBandeau(bandeau) {}
  void Actualiser() override {
    if (FBandeau) FBandeau->ActualiserAffichage();
  }
  // MettreAJourBoutonAction ends with ActualiserAffichage, so the whole display is refreshed here
  // as well.
  void SurSignalement(TGestionServeurAdministre*) override {
    if (FBandeau) FBandeau->MettreAJourBoutonAction();
  }
  void SurChangementEtat(TGestionServeurAdministre*) override {
    if (FBandeau) FBandeau->SurChangementEtat();
  }
  // Required by the interface; a change of captions has no effect on the banner.
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

 protected:
  // LierServeur and Delier query the subscriber for IActualisable, so that interface has to be
  // answered here.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IActualisable, IAbonneGestionServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // QPointer turns null when the banner is destroyed, which is what the tests above rely on when a
  // notification arrives late.
  QPointer<TFrameBandeauServeurDonneesKel> FBandeau;
};

// Builds the widgets, actions and subscriber before a server is bound. The rules and display code
// must therefore cope with a null FServeur until LierServeur is called.
TFrameBandeauServeurDonneesKel::TFrameBandeauServeurDonneesKel(QWidget* proprietaire,
                                                               ISessionsClientsHttp* sessionsHttp, IAttente* attente)
    : TOvSkinFrame(proprietaire), FSessionsHttp(sessionsHttp), FAttente(attente) {
  setFixedHeight(MettreAEchelle(kHauteurBandeauServeur));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(MettreAEchelle(kPaddingHorizontal), 0, MettreAEchelle(kPaddingHorizontal), 0);
  disposition->setSpacing(0);
  FPanelEtat = new QWidget(this);
  FPanelEtat->setFixedHeight(MettreAEchelle(kHauteurPanelEtat));
  // FBtnAction is placed by hand, outside the panel's layout, so eventFilter has to follow the
  // panel's resizes.
  FPanelEtat->installEventFilter(this);
  auto* etat = new QHBoxLayout(FPanelEtat);
  etat->setContentsMargins(0, 0, 0, 0);
  FLabelEtat = new QLabel(FPanelEtat);
  QFont police = FLabelEtat->font();
  police.setPointSize(24);
  police.setBold(true);
  FLabelEtat->setFont(police);
  etat->addWidget(FLabelEtat, 1);
  // Sized to its caption (the button's size rule), its right edge kept by PlacerBoutonAction.
  FBtnAction = new TOvButton(FPanelEtat);
  FBtnAction->resize(MettreAEchelle(kLargeurBtnAction), MettreAEchelle(kHauteurBtnAction));
  disposition->addWidget(FPanelEtat);

  FPanelBase = new QWidget(this);
  FPanelBase->setFixedHeight(MettreAEchelle(kHauteurPanelBase));
  // Without this, Qt wouldn't paint the white Window colour behind a plain child widget.
  FPanelBase->setAutoFillBackground(true);
  QPalette blanc = FPanelBase->palette();
  blanc.setColor(QPalette::Window, Qt::white);
  FPanelBase->setPalette(blanc);
  auto* base = new QHBoxLayout(FPanelBase);
  base->setContentsMargins(MettreAEchelle(6), 0, 0, 0);
  FLabelNomBase = new TLabelEllipseMilieu(FPanelBase);
  QFont policeBase = FLabelNomBase->font();
  policeBase.setPointSize(12);
  policeBase.setBold(true);
  FLabelNomBase->setFont(policeBase);
  FLabelNomBase->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  base->addWidget(FLabelNomBase, 1);
  FPanelBouton = new QWidget(FPanelBase);
  FPanelBouton->setFixedWidth(MettreAEchelle(kLargeurPanelBouton));
  auto* boutons = new QHBoxLayout(FPanelBouton);
  boutons->setContentsMargins(0, 0, 0, 0);
  boutons->addStretch(1);
  FReouvreBtn = BoutonBase(FPanelBouton, u"ConsoleSystemeRouvrir"_qs, SHintRouvrirBase.Charger());
  FBtnOuvrirBase = BoutonBase(FPanelBouton, u"ConsoleSystemeOuvrir"_qs, SHintOuvrirBase.Charger());
  FBtnCreerBase = BoutonBase(FPanelBouton, u"ConsoleSystemeNouveau"_qs, SHintCreerBase.Charger());
  for (QWidget* b : {static_cast<QWidget*>(FReouvreBtn), static_cast<QWidget*>(FBtnOuvrirBase),
                     static_cast<QWidget*>(FBtnCreerBase)})
    boutons->addWidget(b);
  base->addWidget(FPanelBouton);
  disposition->addWidget(FPanelBase);
  disposition->addStretch(1);
  // Two menus for the same recent bases: one hangs under the menu action, the other opens from the
  // button. ChercherMenuReouvrir hands both to the object that fills them.
  FMenuReouvrir = new QMenu(this);
  FPopupReouvrir = new QMenu(this);

  // The creation handler: the actions of the table, each running a command
  // of the server's base manager (nothing without one).
  const auto commandeBase = [this](void (TGestionASFichierBase::*commande)()) {
    // The base manager is looked up at each trigger, not captured, so the command follows
    // whichever server is bound at that time.
    return [this, commande] {
      if (TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur)) (f->*commande)();
    };
  };
  // The state is read each time the rule runs, not when the action is created.
  const auto siConnecte = [this](TActionMiseAJour* a) { a->setEnabled(Etat() == 2); };
  ActionOuvrirBase =
      NouvelleAction(SActionOuvrirBase.Charger(), 1, siConnecte, commandeBase(&TGestionASFichierBase::OuvrirUneBase));
  // No command is given, so NouvelleAction connects nothing: the action only opens its submenu,
  // and the entries there do the work.
  ActionReouvrirBase =
      NouvelleAction(SActionRouvrirBase.Charger(), 2,
                     [this](TActionMiseAJour* a) {
                       // FItemReouvrir stays null until the action has been found in the main
                       // menu, and an empty list of recent bases also disables the entry.
                       a->setEnabled(Etat() == 2 && FItemReouvrir && !FMenuReouvrir->actions().isEmpty());
                     },
                     {});
  ActionReouvrirBase->setMenu(FMenuReouvrir);
  ActionNouvelleBase =
      NouvelleAction(SActionNouvelleBase.Charger(), 5, siConnecte, commandeBase(&TGestionASFichierBase::CreerUneBase));
  ActionOuvrirBaseExemple = NouvelleAction(SActionOuvrirBaseExemple.Charger(), 6, siConnecte, [this] {
    TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur);
    if (!f) return;
    TGestionOuvertureBasesExemples ouverture;
    // The temporary returned by Interroger lives until the end of this statement, so the interface
    // stays held for the whole call to Ouvrir.
    ouverture.Ouvrir(Interroger<IGestionOuvertureFichierBaseExemple>(static_cast<IASUtilFichier*>(f)).get());
  });
  // Closing asks only for a reachable server with a loaded base, whereas saving also needs state
  // 2.
  ActionFermerBase = NouvelleAction(
      SActionFermerBase.Charger(), 12,
      [this](TActionMiseAJour* a) { a->setEnabled(Joignable() && EtatBase() == ebsBaseChargee); },
      commandeBase(&TGestionASFichierBase::FermerLaBase));
  ActionEnregistrer = NouvelleAction(
      SActionEnregistrerBase.Charger(), 7,
      [this](TActionMiseAJour* a) {
        const TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur);
        // f is tested before InfosBaseChargee is read. Saving needs a modified session, which
        // saving under another name, just below, doesn't.
        a->setEnabled(Etat() == 2 && EtatBase() == ebsBaseChargee && f && f->InfosBaseChargee().SessionModifiee);
      },
      commandeBase(&TGestionASFichierBase::EnregistrerLaBase));
  ActionEnregistrerSous = NouvelleAction(
      SActionEnregistrerBaseSous.Charger(), 8,
      [this](TActionMiseAJour* a) { a->setEnabled(Etat() == 2 && EtatBase() == ebsBaseChargee); },
      commandeBase(&TGestionASFichierBase::EnregistrerLaBaseSous));
  ActionCreerUneCopieDeLaBase = NouvelleAction(
      SActionCreerCopieBase.Charger(), 10,
      [this](TActionMiseAJour* a) { a->setEnabled(Joignable() && EtatBase() != ebsAucuneBase); },
      commandeBase(&TGestionASFichierBase::CreerUneCopieDeLaBase));
  ActionRecupererBaseChiffree = NouvelleAction(LibelleMenuArchiveChiffree(false), 2, siConnecte, [this] {
    if (TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur)) f->RecupererBaseChiffree();
  });
  // RecupererBaseCompactee takes an argument, so it doesn't fit the parameterless method pointer
  // of commandeBase.
  ActionRecupererBaseCompactee = NouvelleAction(SActionRecupererBaseCompactee.Charger(), 1, siConnecte, [this] {
    if (TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur)) f->RecupererBaseCompactee(QString());
  });
  ActionDechiffrerSeulement = NouvelleAction(
      SActionDechiffrerSeulement.Charger(), 4, [this](TActionMiseAJour* a) { a->setEnabled(Joignable()); },
      commandeBase(&TGestionASFichierBase::DechiffrerSeulement));
  ActionFabriquerArchiveBase = NouvelleAction(
      SActionFabriquerArchive.Charger() + u" ..."_qs, 9,
      [this](TActionMiseAJour* a) {
        // Shown for a local server only. A remote one hides the entry instead of greying it.
        const bool local = FServeur && FServeur->Local();
        a->setVisible(local);
        a->setEnabled(local && Joignable());
      },
      commandeBase(&TGestionASFichierBase::FabriquerUneArchive));
  ActionRechercherBase = NouvelleAction(
      SActionRechercherBase.Charger(), 1,
      [this](TActionMiseAJour* a) {
        const bool local = FServeur && FServeur->Local();
        a->setVisible(local);
        a->setEnabled(local && Etat() == 2);
      },
      [this] { RechercherUneBase(); });
  ActionExportAutoSocleENT = NouvelleAction(
      SActionExportAutomatise.Charger() + u" ..."_qs, 0, [this](TActionMiseAJour* a) { MiseAJourExport(a); },
      [this] { Exporter(TypeExportGenre::ExportENT); });

  // FActionBouton changes with the server's state, so the click reads the field instead of being
  // connected to one action. Its rule is run again first, since the state may have moved since the
  // last display.
  QObject::connect(FBtnAction, &QPushButton::clicked, this, [this] {
    if (!FActionBouton) return;
    MettreAJourActionMenu(FActionBouton);
    if (FActionBouton->isEnabled()) FActionBouton->trigger();
  });
  // The buttons trigger the menu actions themselves, so they share the unlocking done in
  // NouvelleAction.
  QObject::connect(FBtnOuvrirBase, &QAbstractButton::clicked, ActionOuvrirBase, &QAction::trigger);
  QObject::connect(FBtnCreerBase, &QAbstractButton::clicked, ActionNouvelleBase, &QAction::trigger);
  QObject::connect(FReouvreBtn, &QAbstractButton::clicked, this,
                   [this] { FPopupReouvrir->popup(FBtnCreerBase->mapToGlobal(FBtnCreerBase->rect().bottomLeft())); });
  // One subscriber serves the banner's whole life; LierServeur and Delier move it from server to
  // server.
  FAbonne = static_cast<IActualisable*>(Creer<TAbonne>(this));
  ActualiserAffichage();
}

TFrameBandeauServeurDonneesKel::~TFrameBandeauServeurDonneesKel() { Delier(); }

// Undoes LierServeur and does nothing when no server is bound, so it can be called before each new
// binding and again on destruction.
void TFrameBandeauServeurDonneesKel::Delier() {
  if (!FServeur) return;
  FServeur->DesabonnerActualisation(Interroger<IActualisable>(FAbonne.get()).get(), false);
  FServeur->Abonnes()->Desabonner(FAbonne.get());
  // This helper was built on the old server's base manager. If it stayed, ChercherMenuReouvrir
  // would return at once and the recent menus would never follow the next server.
  FGestionDernieresBases.reset();
  FServeur = nullptr;
}

// The rule is stored, not run. The command is optional; when there is one, each trigger first
// unlocks the server, so commands passed here needn't do it themselves. The action is a child of
// the banner and is deleted with it.
TActionMiseAJour* TFrameBandeauServeurDonneesKel::NouvelleAction(const QString& caption, int32_t groupe,
                                                                 std::function<void(TActionMiseAJour*)> miseAJour,
                                                                 std::function<void()> commande) {
  auto* action = new TActionMiseAJour(caption, this);
  SetGroupeMenu(action, groupe);
  action->SurMiseAJour = std::move(miseAJour);
  if (commande) {
    QObject::connect(action, &QAction::triggered, this, [this, commande = std::move(commande)] {
      // A refused login cancels the command silently.
      if (!FServeur || !FServeur->Deverrouiller()) return;
      commande();
    });
  }
  return action;
}

// Binds the banner to a server, replacing any previous one. A null entity fails the cast just like
// one of another class, and both throw.
void TFrameBandeauServeurDonneesKel::LierServeur(TEntiteAdministrable* entite) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreServeurTremline*>(entite);
  if (!serveur) throw EInvalidCast(SConversionClasseInvalide.Charger());
  // Done only after the cast has succeeded, so a refused entity leaves the previous binding
  // intact.
  Delier();
  FServeur = serveur;
  FServeur->Abonnes()->Abonner(FAbonne.get(), false);
  FServeur->AbonnerActualisation(Interroger<IActualisable>(FAbonne.get()).get(), false);
  // These three mirror the actions of one particular server, so they are made anew at each
  // binding. FActionBouton may still point at a deleted one here: MettreAJourBoutonAction must run
  // before it is read. Menu descriptions built earlier also hold the old pointers.
  delete ActionArreterApplication;
  delete ActionServiceWindows;
  delete ActionMiseEnService;
  ActionArreterApplication = CreerActionLiee(FServeur->ActionArreterApplication(), this);
  ActionServiceWindows = CreerActionLiee(FServeur->ActionServiceWindows(), this);
  ActionMiseEnService = CreerActionLiee(FServeur->ActionMiseEnService(), this);
  if (parentWidget()) ChercherMenuReouvrir();
  MettreAJourBoutonAction();
}

// Without a server the state is esaEteint, so the rules can compare states without testing
// FServeur.
uint8_t TFrameBandeauServeurDonneesKel::Etat() const {
  return FServeur ? FServeur->GetEtat() : static_cast<uint8_t>(esaEteint);
}

uint8_t TFrameBandeauServeurDonneesKel::EtatBase() const {
  return FServeur ? FServeur->EtatBase() : static_cast<uint8_t>(ebsAucuneBase);
}

// True implies that a server is bound.
bool TFrameBandeauServeurDonneesKel::Joignable() const { return FServeur && !FServeur->EstInaccessible(); }

void TFrameBandeauServeurDonneesKel::RechercherUneBase() {
  if (!FServeur) return;
  IPtr<IVerrouillageAdministrationAuthentification> verrouillage;
  // A lock registered as an extension takes precedence; the server's own is the fallback.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(verrouillage)) verrouillage = FServeur->VerrouillageAdmin();
  const IPtr<IActionFichierTrouve> action(Creer<TGestionOuvertureFichierTrouveAdminServeur>(FServeur));
  OuvrirRechercheFichiers(
      {u".velmo"_qs, u".archs"_qs, u".sauvs"_qs, u".arch.zip"_qs, u".sauv.zip"_qs, u".sauv"_qs, u".bak"_qs},
      action.get(), verrouillage.get(), FServeur->GUIChoixRepertoire(false, 0).get());
}

// Shared by the export actions of both banner classes: an entry that can't be used is hidden as
// well as disabled.
void TFrameBandeauServeurDonneesKel::MiseAJourExport(TActionMiseAJour* action) {
  const bool visible = Joignable() && EtatBase() != ebsAucuneBase;
  action->setVisible(visible);
  action->setEnabled(visible);
}

// Quietly does nothing when the server has no base manager or when no export extension is
// registered.
void TFrameBandeauServeurDonneesKel::Exporter(TypeExportGenre genre) {
  if (!GestionASFichierBaseDe(FServeur)) return;
  IPtr<IExportAutomatiseAS> exportation;
  if (TSingletonDictionnaireExtensions::TryGetExtension(exportation)) exportation->ConfigurerExport(FServeur, genre);
}

// Keeps the right edge fixed whatever the button's width. Unscaled, in a panel 600 wide, a button
// of 77 by 23 goes to x = 600 - 77 - 5 = 518 and y = (35 - 23) / 2 = 6. A button 27 high would
// centre at 4, but the margin holds it at 6.
void TFrameBandeauServeurDonneesKel::PlacerBoutonAction() {
  const int32_t marge = MettreAEchelle(kMargeBtnAction);
  FBtnAction->move(FPanelEtat->width() - FBtnAction->width() - MettreAEchelle(kEcartDroitBtnAction),
                   std::max(marge, (FPanelEtat->height() - FBtnAction->height()) / 2));
}

void TFrameBandeauServeurDonneesKel::resizeEvent(QResizeEvent* evenement) {
  TOvSkinFrame::resizeEvent(evenement);
  PlacerBoutonAction();
}

// The event is only observed: the base class decides the result, so the panel still handles its
// own resize.
bool TFrameBandeauServeurDonneesKel::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FPanelEtat && evenement->type() == QEvent::Resize) PlacerBoutonAction();
  return TOvSkinFrame::eventFilter(objet, evenement);
}

bool TFrameBandeauServeurDonneesKel::event(QEvent* evenement) {
  const bool resultat = TOvSkinFrame::event(evenement);
  // A new parent can bring the banner into a window with another skin, or give the menu search
  // another chance. Being detached, with no parent, triggers neither.
  if (evenement->type() == QEvent::ParentChange && parentWidget()) {
    ChercherMenuReouvrir();
    AppliquerCouleurEtat();
  }
  return resultat;
}

void TFrameBandeauServeurDonneesKel::AppliquerCouleurEtat() {
  // The skin data may come from the parent; its colours change without notice.
  TOvSkinData* skin = GetOvSkinData();
  if (!skin) return;
  const QColor couleur = CouleurQt(static_cast<TColor>(skin->JeuCouleurs.CouleurFoncee));
  // This runs at every display refresh, so an unchanged colour stops here and spares a palette
  // change and its repaint.
  if (FLabelEtat->palette().color(QPalette::WindowText) == couleur) return;
  QPalette palette = FLabelEtat->palette();
  palette.setColor(QPalette::WindowText, couleur);
  FLabelEtat->setPalette(palette);
}

// Safe to call repeatedly: it gives up while the main menu or the entry is absent, and returns at
// once when the helper already exists.
void TFrameBandeauServeurDonneesKel::ChercherMenuReouvrir() {
  if (FGestionDernieresBases || !FMenuPrincipal) return;
  FItemReouvrir = ChercherAction(FMenuPrincipal, ActionReouvrirBase);
  if (!FItemReouvrir) return;
  // The base manager's list of recent bases: none without the manager.
  FGestionDernieresBases = std::make_unique<TGestionMenuDernieresBasesOuvertes>(
      GestionASFichierBaseDe(FServeur), std::vector<QMenu*>{FMenuReouvrir}, std::vector<QMenu*>{FPopupReouvrir}, 0,
      [this](QAction* entree) {
        // Recent entries don't come from NouvelleAction, so they have to unlock the server
        // themselves.
        if (!FServeur || !FServeur->Deverrouiller()) return;
        TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur);
        if (!f || !FGestionDernieresBases) return;
        // Read before the base is closed, because a display refresh also updates the recent menus
        // that entree belongs to.
        const QString base = FGestionDernieresBases->GetBaseDuMenuReouvrir(entree);
        f->FermerLaBase();
        f->OuvrirFichierBase(base, false);
      });
}

// Chooses the button's action by comparing states, so it relies on the numeric order of the state
// constants. Up to esaServiceInstalle it is the Windows service, then up to esaEnService it is
// putting the server into service; a higher state keeps the previous choice.
void TFrameBandeauServeurDonneesKel::MettreAJourBoutonAction() {
  const uint8_t etat = Etat();
  if (etat <= esaServiceInstalle) {
    FActionBouton = ActionServiceWindows;
  } else if (etat <= esaEnService) {
    FActionBouton = ActionMiseEnService;
  }
  QPixmap bouclier;
  // The shield marks a service action for a user who isn't an administrator. ChargerIconeBouclier
  // comes last because it fills the pixmap, which is needed only when the other tests pass.
  const bool eleve =
      etat <= esaServiceInstalle && FServeur && !FServeur->EstMembreAdministrateurs() && ChargerIconeBouclier(bouclier);
  FBtnAction->setIcon(eleve ? QIcon(bouclier) : QIcon());
  ActualiserAffichage();
}

// Unlike a plain notification, a change of state also brings the server's page of connected users
// to the front.
void TFrameBandeauServeurDonneesKel::SurChangementEtat() {
  MettreAJourBoutonAction();
  if (FServeur) FServeur->AfficherPage(QString::fromUtf16(kPageUtilisateursConnectes));
}

void TFrameBandeauServeurDonneesKel::ActualiserAffichage() {
  if (FGestionDernieresBases) FGestionDernieresBases->ActualiserMenus();
  AppliquerCouleurEtat();
  const uint8_t etat = Etat();
  // Without a base manager, the name and the three buttons keep what they last had.
  if (const TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur)) {
    FLabelNomBase->setText(f->InfosBaseChargee().NomFichier);
    for (QWidget* bouton : {static_cast<QWidget*>(FBtnCreerBase), static_cast<QWidget*>(FBtnOuvrirBase),
                            static_cast<QWidget*>(FReouvreBtn)})
      bouton->setEnabled(etat == esaArrete);
  }
  // Must follow the block above: below esaArrete the name just written is cleared again. Only a
  // local server is said to be off; any other is reported as inaccessible.
  if (etat < esaArrete) {
    const bool local = FServeur && FServeur->Local();
    FLabelEtat->setText(local ? SServeurEteintBandeau.Charger() : SServeurInaccessibleBandeau.Charger());
    FLabelNomBase->clear();
  } else {
    FLabelEtat->setText(etat == esaArrete ? SServeurArreteBandeau.Charger() : SServeurEnServiceBandeau.Charger());
  }
  if (FActionBouton) {
    // The rule runs first, because the caption, enabled state and visibility copied below are its
    // results.
    MettreAJourActionMenu(FActionBouton);
    FBtnAction->SetCaption(FActionBouton->text());
    FBtnAction->setEnabled(FActionBouton->isEnabled());
    FBtnAction->setVisible(FActionBouton->isVisible());
    // After SetCaption, since a new caption can change the button's width and so its position.
    PlacerBoutonAction();
  }
}

// LierServeur must have run, since the linked actions listed here are created there. In each
// description, the titles, booleans and numbers run in parallel, one per level of the menu path.
// Flags, where given, match the actions by position: OFM_Break, sixth in the first list, goes with
// ActionEnregistrer.
std::vector<TypeInfosMenus> TFrameBandeauServeurDonneesKel::ConstruireMenus() {
  const QString fichier = SMenuFichierBandeau.Charger();
  return {
      ConstruireInfosMenus({fichier}, {false}, {0},
                           {ActionOuvrirBase, ActionReouvrirBase, ActionNouvelleBase, ActionOuvrirBaseExemple,
                            ActionFermerBase, ActionEnregistrer, ActionEnregistrerSous, ActionCreerUneCopieDeLaBase},
                           {0, 0, 0, 0, 0, OFM_Break, 0, 0}),
      ConstruireInfosMenus({fichier, SMenuRecupererArchive.Charger()}, {false, false}, {0, 3},
                           {ActionRecupererBaseChiffree, ActionRecupererBaseCompactee, ActionDechiffrerSeulement}, {}),
      ConstruireInfosMenus({fichier}, {false}, {0}, {ActionFabriquerArchiveBase}, {}),
      ConstruireInfosMenus({fichier}, {false}, {0}, {ActionArreterApplication, ActionServiceWindows},
                           {OFM_Break, OFM_Elevation}),
      ConstruireInfosMenus({fichier, SMenuUtilitaires.Charger()}, {false, true}, {0, 50}, {ActionRechercherBase}, {}),
      ConstruireInfosMenus({fichier, SMenuVersSocleENT.Charger()}, {false, false}, {0, 30}, {ActionExportAutoSocleENT},
                           {}),
      TypeInfosMenus{},
  };
}

void TFrameBandeauServeurDonneesKel::BrancherActionsAPropos(TGestionMenuConfigurationAdminServeur* gestion) {
  if (!gestion) return;
  // A loaded base is the base manager's to tell: hidden without it.
  gestion->MiseAJourAProposDeLaBase = [this](QAction* action) {
    const TGestionASFichierBase* f = GestionASFichierBaseDe(FServeur);
    const bool visible = Joignable() && f && EtatBase() != ebsAucuneBase;
    action->setVisible(visible);
    // Past this point f can't be null, because visible includes it.
    if (!visible) return;
    const QString nom = f->InfosBaseChargee().NomFichier;
    // The form of the path is worked out from the name itself, then only the file name goes into
    // the caption.
    action->setText(Format(SAProposDeLaBaseNommee, {TPath::NomFichier(nom, FormeCheminServeur(nom))}));
  };
}

TFrameBandeauServeurDonneesVelmo::TFrameBandeauServeurDonneesVelmo(QWidget* proprietaire,
                                                                   ISessionsClientsHttp* sessionsHttp,
                                                                   IAttente* attente)
    : TFrameBandeauServeurDonneesKel(proprietaire, sessionsHttp, attente) {
  // One rule for both export actions below, the same one the base class applies to its own export.
  const auto exportation = [this](TActionMiseAJour* a) { MiseAJourExport(a); };
  ActionTransfertAutomatise = NouvelleAction(SActionTransfertAutomatiseSansVersion.Charger(), 2, exportation,
                                             [this] { Exporter(TypeExportGenre::Brelcam); });
  ActionExportAutresVersions =
      NouvelleAction(Format(u"%s (%s)"_qs, {SActionExportAutomatise.Charger(), SAutresVersionsBrelcam.Charger()}), 3,
                     exportation, [this] { Exporter(TypeExportGenre::Brelcam2012); });
  ActionGenererFichiersHebergement = NouvelleAction(
      SActionGenererFichiersHebergement.Charger(), 4,
      [this](TActionMiseAJour* a) { a->setVisible(Joignable() && EtatBase() != ebsAucuneBase); },
      [this] { GenererFichiersHebergementServeur(Serveur()); });
}

// Extends the base class's list, so it has the same need for a bound server.
std::vector<TypeInfosMenus> TFrameBandeauServeurDonneesVelmo::ConstruireMenus() {
  std::vector<TypeInfosMenus> menus = TFrameBandeauServeurDonneesKel::ConstruireMenus();
  const QString fichier = SMenuFichierBandeau.Charger();
  std::vector<QAction*> versBrelcam{ActionTransfertAutomatise};
  // Unless the option hides them, the older versions come first in the submenu.
  if (!OptionsTremline().MasquerGestionAnciennesVersionsBrelcam)
    versBrelcam = {ActionExportAutresVersions, ActionTransfertAutomatise};
  menus.push_back(ConstruireInfosMenus({fichier, SMenuVersBrelcam.Charger()}, {false, true}, {0, 20}, versBrelcam, {}));
  menus.push_back(ConstruireInfosMenus({fichier, SMenuHebergementVelmo.Charger()}, {false, true}, {0, 20},
                                       {ActionGenererFichiersHebergement}, {}));
  IInformationApplication* identite = Serveur() ? Serveur()->InformationApplication() : nullptr;
  const QString version = identite ? identite->LibelleVersion().trimmed() : QString();
  // An empty version or "0" gives the caption without a number; " 12 " is trimmed and shown as 12.
  // The caption is computed only here, so another server's version appears once the menus are
  // built again.
  ActionTransfertAutomatise->setText(version.isEmpty() || version == u"0"_qs
                                         ? SActionTransfertAutomatiseSansVersion.Charger()
                                         : Format(SActionTransfertAutomatise, {version}));
  return menus;
}

void TFrameBandeauServeurDonneesVelmo::BrancherActionsAPropos(TGestionMenuConfigurationAdminServeur* gestion) {
  TFrameBandeauServeurDonneesKel::BrancherActionsAPropos(gestion);
  // The base method accepts a null gestion by returning, which doesn't stop this one, hence the
  // second test.
  if (!gestion) return;
  // The banner is the connection's context, so Qt drops the connection when the banner is
  // destroyed.
  QObject::connect(gestion->Action_APropos, &QAction::triggered, this, [this] {
    // The server's identity while it is reachable, else the console's.
    IInformationApplication* identite = nullptr;
    if (Serveur() && Joignable()) identite = Serveur()->InformationApplication();
    // Also used when a reachable server gives no identity. Without a server, identite stays null.
    if (!identite && Serveur()) identite = Serveur()->InformationApplicationConsole();
    TFicheAProposDeTremline boite;
    boite.Preparer(identite, 0, 0, 0);
    boite.ExecuterModal();
  });
  QObject::connect(gestion->Action_AProposDeLaBase, &QAction::triggered, this, [this] {
    // A refused login cancels the command; any failure of the dialog is dropped.
    if (!Serveur() || !Serveur()->Deverrouiller()) return;
    AfficherAProposBase(Serveur(), Serveur()->InformationApplication());
  });
}

TInstanciateurFrameBandeauServeurVelmo::TInstanciateurFrameBandeauServeurVelmo(ISessionsClientsHttp* sessionsHttp,
                                                                               IAttente* attente)
    : TObjetInterfacable(true), FSessionsHttp(sessionsHttp), FAttente(attente) {}

// Creates a banner, binds it and returns it ready for use; the menu descriptions and the
// assistance provider come back through the last two parameters.
TOvSkinFrame* TInstanciateurFrameBandeauServeurVelmo::CreerFrameBandeau(
    QWidget* proprietaire, QMenuBar* menuPrincipal, TEntiteAdministrable* entite, TOvSkinData* skinData,
    const QColor& couleurFond, const QString& logoAssistance,
    TGestionMenuConfigurationAdminServeur* gestionMenuConfiguration, std::vector<TypeInfosMenus>& menus,
    IPtr<IFournisseurActionsAssistance>& fournisseurAssistance) {
  // LierServeur makes the same check, but only once the frame exists. Testing here throws before
  // any widget is created.
  if (!dynamic_cast<TGestionServeurAdministreServeurTremline*>(entite))
    throw EInvalidCast(SConversionClasseInvalide.Charger());
  auto* bandeau = TOvSkinFrame::CreateAvecSkinData<TFrameBandeauServeurDonneesVelmo>(
      proprietaire, skinData, FSessionsHttp.get(), FAttente.get());
  bandeau->setAutoFillBackground(true);
  QPalette palette = bandeau->palette();
  palette.setColor(QPalette::Window, couleurFond);
  bandeau->setPalette(palette);
  // Has to precede ConstruireMenus, which lists the actions created by this binding and reads the
  // server's version.
  bandeau->LierServeur(entite);
  bandeau->SetMenuPrincipal(menuPrincipal);
  menus = bandeau->ConstruireMenus();
  bandeau->BrancherActionsAPropos(gestionMenuConfiguration);
  fournisseurAssistance = CreerFournisseurAssistance(entite, logoAssistance, false);
  return bandeau;
}

bool TInstanciateurFrameBandeauServeurVelmo::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFrameAdminServeur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
