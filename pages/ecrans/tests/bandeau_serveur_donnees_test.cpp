/*
 * Tests the banner shown over a data server: its state line, its button, its actions, the menus it
 * contributes and the way it displays the base name. The fixture builds a model whose base,
 * service state and rights are plain fields, then has the factory build the banner over it. A test
 * sets these fields, connects an interlocutor when the server must answer, and reads the widgets
 * back. The last test leaves the fixture aside and drives a real exchange with the in-process test
 * server.
 */
#include "pages/ecrans/bandeau_serveur_donnees.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "application/parametres/options_orvane.h"
#include "console/ecrans/gestion_menu_configuration_admin_serveur.h"
#include "console/serveurs/gestion_serveur_administre_velmo.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "pages/bases/gestion_fichier_base.h"
#include "testing/application_essai.h"
#include "testing/condition_essai.h"
#include "testing/ecrans/evenements_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/modele_serveur_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>

namespace orvane {
namespace {

// The base-file and publication managers as far as the model reads them.
class TBaseEssai : public TObjetInterfacable, public IEtatBaseChargeeAS, public IMiseEnServiceBaseAS {
 public:
  TBaseEssai() : TObjetInterfacable(false) {}
  bool BaseChargee() override { return Chargee; }
  bool EnService() override { return Service; }
  // Putting into service and stopping do nothing here; the tests set Chargee and Service directly.
  void MettreEnService() override {}
  void ArreterMiseEnService() override {}
  bool Chargee = false;
  bool Service = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEtatBaseChargeeAS, IMiseEnServiceBaseAS>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The product model with the system service's state and the console's
// administrator membership set by the test.
class TModeleBandeauEssai : public TGestionServeurAdministreServeurVelmo {
 public:
  using TGestionServeurAdministreServeurVelmo::TGestionServeurAdministreServeurVelmo;
  // Replaces the query to the system, so a test reaches state 1 by setting EtatService to 1 with
  // no interlocutor connected.
  uint32_t EtatServiceWindows() override { return EtatService; }
  // False plays a refused login, which the export actions must respect.
  bool Deverrouiller() override { return Deverrouillage; }
  // Writes the inherited field directly. The tests call it before the banner is built, since the
  // button's shield depends on it.
  void SetAdministrateur(bool administrateur) { FEstMembreAdministrateurs = administrateur; }
  uint32_t EtatService = 0;
  bool Deverrouillage = true;
};

// Records each export configuration asked.
class TExportEssai : public TObjetInterfacable, public IExportAutomatiseAS {
 public:
  TExportEssai() : TObjetInterfacable(false) {}
  void ConfigurerExport(TGestionServeurAdministre* serveur, TypeExportGenre genre) override {
    // Calls are kept in order with their server, so comparing the whole list also catches a call
    // too many or one made over another server.
    Appels.emplace_back(serveur, genre);
  }
  std::vector<std::pair<TGestionServeurAdministre*, TypeExportGenre>> Appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IExportAutomatiseAS>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Fixture that holds what the banners are built from: the console's identity, the factory, a
// window and its menu bar. The deferred-job queue and the waiting object are shared by the models
// of one test.
class BandeauServeur : public testing::Test {
 protected:
  BandeauServeur() {
    console_ = Creer<TInformationApplication>(u"Console d'administration"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                              TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
    fabrique_ = Creer<TInstanciateurFrameBandeauServeurVelmo>(nullptr, attente_.get());
    menu_.addMenu(u"Fichier"_qs);
    // The model reads its base only from the test's object.
    for (int32_t i = 0; i < kNombreGestionnairesServeurTremline; ++i)
      gestionnaires_.push_back(InstallerCreationGestionnaire(static_cast<TypeGestionnaireServeurTremline>(i), {}));
  }
  // Puts back, index by index, the makers that the constructor received when it installed empty
  // ones, so the next test finds the process as it was. The interlocutors are then marked
  // disconnected before the job queue is emptied.
  ~BandeauServeur() override {
    for (int32_t i = 0; i < kNombreGestionnairesServeurTremline; ++i)
      InstallerCreationGestionnaire(static_cast<TypeGestionnaireServeurTremline>(i), gestionnaires_[i]);
    for (const IPtr<IInterlocuteur>& i : interlocuteurs_) i->SetConnecte(false);
    traitements_->Vider();
  }
  // Builds a model in which TBaseEssai stands for the base managers; a test gets it back with
  // GetObjet<TBaseEssai>() to change its fields. It starts with no base loaded and nothing in
  // service. Only a local server receives a service identifier, a remote one gets an empty string.
  IPtr<TModeleBandeauEssai> Modele(bool local) {
    TGestionServeurAdministreServeurTremline::TypeParametresServeurTremline p;
    p.Traitements = traitements_;
    p.InformationApplicationConsole = console_;
    p.Attente = attente_;
    p.Local = local;
    p.IdentifiantServiceWindows = local ? u"ServeurEssai"_qs : QString();
    IPtr<TModeleBandeauEssai> modele(Creer<TModeleBandeauEssai>(p));
    modele->EnregistrerObjet(new TBaseEssai(), false, false, true);
    return modele;
  }
  // The caller owns the banner and holds it in a unique_ptr, although its Qt parent is fenetre_;
  // deleting it first simply takes it out of the window. The pointer is declared after the model,
  // so the banner is destroyed before the model it shows. menus receives the banner's menu
  // entries. The result is null if the factory makes another type of frame.
  TFrameBandeauServeurDonneesVelmo* Bandeau(TEntiteAdministrable* entite, std::vector<TypeInfosMenus>& menus,
                                            TOvSkinData* skin = nullptr) {
    IPtr<IFournisseurActionsAssistance> fournisseur;
    return dynamic_cast<TFrameBandeauServeurDonneesVelmo*>(fabrique_->CreerFrameBandeau(
        &fenetre_, &menu_, entite, skin, Qt::white, QString(), nullptr, menus, fournisseur));
  }
  // The fixture keeps its own reference, so the interlocutor outlives the test's pointer and the
  // destructor can disconnect it.
  IPtr<IInterlocuteur> Interlocuteur() {
    interlocuteurs_.emplace_back(Creer<TInterlocuteur>(0x100, nullptr, TDocumentDom(), false));
    return interlocuteurs_.back();
  }

  // Declared first, hence built before the other members and destroyed after them.
  test::TRacinesTemporaires racines_;
  IPtr<TGestionTraitementDiffere> traitements_ = Creer<TGestionTraitementDiffere>();
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  IPtr<IInformationApplication> console_;
  IPtr<IInstanciateurFrameAdminServeur> fabrique_;
  std::vector<IPtr<IInterlocuteur>> interlocuteurs_;
  std::vector<TCreationGestionnaire> gestionnaires_;
  QWidget fenetre_;
  QMenuBar menu_;
};

// The action button over its captions (the service's action with its
// shield, putting into service, stopping it) at 100 % and 150 %: the style's
// room for its contents holds the caption and the icon, and its right edge
// stays 5 pixels from the state line's.
TEST_F(BandeauServeur, TheActionButtonHoldsItsCaptionWhole) {
  for (const int32_t dpi : {96, 144}) {
    // Fixed before the banner is built, so that its construction and the expected sizes below use
    // the same scale.
    FixerDPISurcharge(dpi);
    // State 0 gives the service's action, with its shield because the user is not an
    // administrator; 2 gives putting into service and 3 stopping it.
    for (const uint8_t etat : {0, 2, 3}) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, state " << int(etat));
      IPtr<TModeleBandeauEssai> modele = Modele(true);
      modele->SetAdministrateur(false);
      // The base is loaded from state 2 on and in service at 3 alone; with an interlocutor
      // connected, that flag is what separates 2 from 3.
      modele->GetObjet<TBaseEssai>()->Chargee = etat >= 2;
      modele->GetObjet<TBaseEssai>()->Service = etat == 3;
      IPtr<IInterlocuteur> serveur = Interlocuteur();
      if (etat >= 2) modele->SetInterlocuteurConnecte(serveur.get());
      std::vector<TypeInfosMenus> menus;
      std::unique_ptr<TFrameBandeauServeurDonneesVelmo> bandeau(Bandeau(modele.get(), menus));
      bandeau->resize(MettreAEchelle(700), bandeau->height());
      fenetre_.show();
      bandeau->show();
      QPushButton* bouton = bandeau->BtnAction();
      ASSERT_FALSE(bouton->text().isEmpty());
      // Rebuilds the option the style would receive when painting the button. initFrom copies the
      // widget's rectangle, state and font metrics but knows nothing of buttons, so the caption,
      // the icon and its size are filled in by hand.
      QStyleOptionButton option;
      option.initFrom(bouton);
      option.text = bouton->text();
      option.icon = bouton->icon();
      option.iconSize = bouton->iconSize();
      const QRect contenu = bouton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, bouton);
      int32_t largeur = bouton->fontMetrics().horizontalAdvance(bouton->text());
      // Four pixels are counted for the gap between icon and caption: a 100-pixel caption with a
      // 16-pixel icon needs 120.
      if (!bouton->icon().isNull()) largeur += bouton->iconSize().width() + 4;
      EXPECT_GE(contenu.width(), largeur) << qPrintable(bouton->text());
      EXPECT_GE(contenu.height(), bouton->fontMetrics().height());
      // QRect::right() is left + width - 1, hence the 1 added. At 100 %, a button 100 pixels wide
      // at x = 595 in a parent of 700 has right() = 694, and 695 is indeed 700 - 5.
      EXPECT_EQ(bouton->geometry().right() + 1, bouton->parentWidget()->width() - MettreAEchelle(5));
    }
  }
  // Withdraws the forced resolution, which would otherwise carry over to the tests that follow.
  FixerDPISurcharge(0);
}

// One table over the state (off, service installed, stopped, in service),
// the base status, the locality and the console's administrator
// membership: the state line, the action the button shows and its shield,
// and the enabling and visibility of the banner's actions.
TEST_F(BandeauServeur, StateLineButtonAndActionsFollowStateBaseLocalityAndRights) {
  QPixmap bouclier;
  // The shield may be unavailable on the machine; the expected icon then becomes none instead of
  // making the test fail.
  const bool image = ChargerIconeBouclier(bouclier);
  // One row of the table. etat is the value GetEtat must give; base is 0 without a base, 1 for a
  // loaded one and 2 for one in service; texte is the state line expected.
  struct Cas {
    uint8_t etat;
    uint8_t base;
    bool local;
    bool administrateur;
    const char16_t* texte;
  };
  // State 0 reads differently by locality: "Serveur éteint" for a local server, "Serveur
  // inaccessible" for a remote one. The other states keep one wording whatever the locality.
  const Cas cas[] = {
      {0, 0, true, false, u"Serveur éteint"},     {0, 0, false, false, u"Serveur inaccessible"},
      {1, 0, true, true, u"Serveur éteint"},      {2, 0, true, false, u"Serveur arrêté"},
      {2, 1, true, true, u"Serveur arrêté"},      {2, 1, false, false, u"Serveur arrêté"},
      {3, 2, true, false, u"Serveur en service"}, {3, 2, false, true, u"Serveur en service"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.etat) << " base " << int(c.base) << (c.local ? " local" : " distant")
                                    << (c.administrateur ? " admin" : ""));
    IPtr<TModeleBandeauEssai> modele = Modele(c.local);
    modele->SetAdministrateur(c.administrateur);
    // The state is never set directly but results from three inputs. Row {1, 0, true, true} sets
    // EtatService to 1 and connects nobody, which gives 1; row {3, 2, true, false} connects an
    // interlocutor and has a base in service, which gives 3.
    modele->EtatService = c.etat == 1 ? 1 : 0;
    auto* base = modele->GetObjet<TBaseEssai>();
    base->Chargee = c.base != 0;
    base->Service = c.base == 2;
    IPtr<IInterlocuteur> serveur = Interlocuteur();
    if (c.etat >= 2) modele->SetInterlocuteurConnecte(serveur.get());
    // Checks the set-up itself before the banner, so a wrong state is not mistaken for a wrong
    // display.
    ASSERT_EQ(modele->GetEtat(), c.etat);
    std::vector<TypeInfosMenus> menus;
    std::unique_ptr<TFrameBandeauServeurDonneesVelmo> bandeau(Bandeau(modele.get(), menus));
    ASSERT_NE(bandeau, nullptr);
    EXPECT_EQ(bandeau->height(), kHauteurBandeauServeur);
    EXPECT_EQ(bandeau->LabelEtat()->text(), QString::fromUtf16(c.texte));
    // True for state 3 as well: it tells that a server answers. One action then serves both ways,
    // its caption changing between putting into service and stopping.
    const bool arrete = c.etat >= 2;
    EXPECT_EQ(bandeau->ActionBouton(), arrete ? static_cast<QAction*>(bandeau->ActionMiseEnService)
                                              : static_cast<QAction*>(bandeau->ActionServiceWindows));
    // The shield is expected when no server answers and the user is not an administrator, for a
    // remote server too. The third row, with an administrator, expects none.
    EXPECT_EQ(!bandeau->BtnAction()->icon().isNull(), image && !arrete && !c.administrateur);
    if (arrete) {
      EXPECT_EQ(bandeau->BtnAction()->text(), c.etat == 3 ? u"Arrêter la mise en service"_qs : u"Mettre en service"_qs);
    }
    // What one action must show once refreshed; visible and actif are separate because several
    // actions stay visible while disabled.
    struct Attendu {
      TActionMiseAJour* action;
      bool visible;
      bool actif;
    };
    const bool joignable = c.etat >= 2;
    // Traced for {2, 1, true, true}: opening, closing and saving under another name are all
    // enabled. For {3, 2, true, false}: opening is disabled by the state and closing by the base
    // in service, while copying the base stays enabled because it asks just for a server that
    // answers and a loaded base.
    const Attendu attendus[] = {
        {bandeau->ActionOuvrirBase, true, c.etat == 2},
        {bandeau->ActionNouvelleBase, true, c.etat == 2},
        {bandeau->ActionOuvrirBaseExemple, true, c.etat == 2},
        {bandeau->ActionFermerBase, true, joignable && c.base == 1},
        {bandeau->ActionEnregistrer, true, false},
        {bandeau->ActionEnregistrerSous, true, c.etat == 2 && c.base == 1},
        {bandeau->ActionCreerUneCopieDeLaBase, true, joignable && c.base != 0},
        {bandeau->ActionRecupererBaseChiffree, true, c.etat == 2},
        {bandeau->ActionDechiffrerSeulement, true, joignable},
        {bandeau->ActionFabriquerArchiveBase, c.local, c.local && joignable},
        {bandeau->ActionRechercherBase, c.local, c.local && c.etat == 2},
        {bandeau->ActionExportAutoSocleENT, joignable && c.base != 0, joignable && c.base != 0},
        // An action hidden is also disabled.
        {bandeau->ActionGenererFichiersHebergement, joignable && c.base != 0, joignable && c.base != 0},
    };
    for (const Attendu& a : attendus) {
      // The action is brought up to date with the model before its visibility and enabling are
      // read.
      a.action->MettreAJour();
      EXPECT_EQ(a.action->isVisible(), a.visible) << a.action->text().toStdString();
      EXPECT_EQ(a.action->isEnabled(), a.actif) << a.action->text().toStdString();
    }
    // The banner goes before the interlocutor is taken away, so it is not there to follow that
    // last change of state.
    bandeau.reset();
    if (c.etat >= 2) modele->SetInterlocuteurConnecte(nullptr);
  }
}

// A restarted server reconnected before its old channel's end was told:
// the late departure of the replaced interlocutor leaves the state line on
// the server that answers ("Serveur arrêté", putting into service offered),
// never on "Serveur éteint" with the service's installation; the departure
// of the one connected does.
TEST_F(BandeauServeur, TheLateDepartureOfAReplacedChannelLeavesTheStateLine) {
  IPtr<TModeleBandeauEssai> modele = Modele(true);
  std::vector<TypeInfosMenus> menus;
  std::unique_ptr<TFrameBandeauServeurDonneesVelmo> bandeau(Bandeau(modele.get(), menus));
  const IPtr<IInterlocuteur> ancien = Interlocuteur();
  const IPtr<IInterlocuteur> nouveau = Interlocuteur();
  // The order is the point of the test: the new interlocutor takes the place of the old one, whose
  // departure is told last. The model has to compare the one leaving with the one connected, not
  // just note that somebody left.
  modele->SurConnexionInterlocuteur(ancien.get());
  modele->SurConnexionInterlocuteur(nouveau.get());
  modele->SurDeconnexionInterlocuteur(ancien.get());
  // The test does not refresh the banner itself, so the label also proves that the model's changes
  // reach it.
  EXPECT_EQ(bandeau->LabelEtat()->text(), u"Serveur arrêté"_qs);
  EXPECT_EQ(bandeau->ActionBouton(), static_cast<QAction*>(bandeau->ActionMiseEnService));
  modele->SurDeconnexionInterlocuteur(nouveau.get());
  EXPECT_EQ(bandeau->LabelEtat()->text(), u"Serveur éteint"_qs);
  EXPECT_EQ(bandeau->ActionBouton(), static_cast<QAction*>(bandeau->ActionServiceWindows));
}

// The three export actions, each with its kind: a refused login does
// nothing, nor does a server without a base manager; otherwise the
// registry's maker runs the configuration of that kind over the server.
TEST_F(BandeauServeur, ExportsRunTheirKindsConfigurationThroughTheMaker) {
  // A local of the test, put into the global registry just below; it must be withdrawn from there
  // before the test returns.
  TExportEssai exportation;
  TSingletonDictionnaireExtensions::AjouterExtensions({IExportAutomatiseAS::IID},
                                                      IPtr<IExportAutomatiseAS>(&exportation));
  // appel is true in one row alone, as a configuration needs both an accepted login and a base
  // manager.
  const struct {
    const char* nom;
    bool deverrouillage;
    bool gestion;
    bool appel;
  } cas[] = {
      {"login refused", false, true, false},
      {"no base manager", true, false, false},
      {"base manager", true, true, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<TModeleBandeauEssai> modele = Modele(true);
    // The pointer returned is not kept; the last row relies on the model holding the manager made
    // over it. Without this line the model still has its TBaseEssai, which does not count as a
    // base-file manager here.
    if (c.gestion) Creer<TGestionASFichierBase>(modele.get(), modele->FournisseurInfosFichier().get());
    modele->Deverrouillage = c.deverrouillage;
    std::vector<TypeInfosMenus> menus;
    std::unique_ptr<TFrameBandeauServeurDonneesVelmo> bandeau(Bandeau(modele.get(), menus));
    TGestionServeurAdministre* serveur = modele.get();
    // Each number is the TypeExportGenre value its action must pass on.
    const std::pair<QAction*, uint8_t> actions[] = {{bandeau->ActionExportAutoSocleENT, 2},
                                                    {bandeau->ActionTransfertAutomatise, 10},
                                                    {bandeau->ActionExportAutresVersions, 11}};
    for (const auto& [action, genre] : actions) {
      // Emptied before each trigger, so the comparison sees the calls of this action alone:
      // exactly one pair, or none.
      exportation.Appels.clear();
      action->trigger();
      using Appels = decltype(exportation.Appels);
      const Appels attendus = c.appel ? Appels{{serveur, static_cast<TypeExportGenre>(genre)}} : Appels{};
      EXPECT_EQ(exportation.Appels, attendus) << action->text().toStdString();
    }
  }
  // exportation dies with this function, so the registry must not keep a pointer to it.
  TSingletonDictionnaireExtensions::SupprimerExtension(IExportAutomatiseAS::IID);
}

// The captions and hints of the banner, and the menus it contributes,
// merged: "Vers Brelcam" holds only the transfer while the option hides
// the old versions; the reopen item's menu manager exists once the banner
// is under the window (none without the item).
TEST_F(BandeauServeur, MenusCaptionsAndTheRecentBasesMenu) {
  IPtr<TModeleBandeauEssai> modele = Modele(true);
  for (const bool masquer : {true, false}) {
    SCOPED_TRACE(masquer);
    // The option is global to the process. It is needed while the banner is built and its menus
    // are filled, and is put back at once, so a later failed assertion cannot leave it changed for
    // other tests.
    const bool avant = OptionsTremline().MasquerGestionAnciennesVersionsBrelcam;
    OptionsTremline().MasquerGestionAnciennesVersionsBrelcam = masquer;
    std::vector<TypeInfosMenus> menus;
    std::unique_ptr<TFrameBandeauServeurDonneesVelmo> bandeau(Bandeau(modele.get(), menus));
    OptionsTremline().MasquerGestionAnciennesVersionsBrelcam = avant;
    EXPECT_EQ(bandeau->BtnCreerBase()->toolTip(), u"Créer une nouvelle base vide"_qs);
    EXPECT_EQ(bandeau->BtnOuvrirBase()->toolTip(), u"Ouvrir une base"_qs);
    EXPECT_EQ(bandeau->ReouvreBtn()->toolTip(), u"Rouvrir une base"_qs);
    EXPECT_EQ(bandeau->ActionRecupererBaseChiffree->text(), u"chiffrée (*.archs, *.sauvs) ..."_qs);
    EXPECT_EQ(bandeau->ActionExportAutresVersions->text(), u"Export automatisé (Autres versions de Brelcam)"_qs);
    // The transfer names the server's version when it has one, and none otherwise.
    IInformationApplication* serveur = modele->InformationApplication();
    // The identity may be null. An empty version and "0" both give the caption without a number;
    // "2024.0.3" would give "Transfert automatisé (Brelcam 2024.0.3)".
    const QString version = serveur ? serveur->LibelleVersion().trimmed() : QString();
    EXPECT_EQ(bandeau->ActionTransfertAutomatise->text(), version.isEmpty() || version == u"0"_qs
                                                              ? u"Transfert automatisé (Brelcam)"_qs
                                                              : u"Transfert automatisé (Brelcam %1)"_qs.arg(version));
    // Stops the test here on another size, because the lines below index the entries up to 8.
    ASSERT_EQ(menus.size(), 9u);
    EXPECT_TRUE(menus[6].MenusPeres.empty() && menus[6].Actions.empty());
    ASSERT_EQ(menus[7].MenusPeres.size(), 2u);
    EXPECT_EQ(menus[7].MenusPeres[1].Caption, u"Vers Brelcam"_qs);
    std::vector<QAction*> versBrelcam;
    for (const TypeAction& a : menus[7].Actions) versBrelcam.push_back(a.Action);
    // The order counts as well: when both actions are present, the other versions come before the
    // transfer.
    const std::vector<QAction*> attendues =
        masquer ? std::vector<QAction*>{bandeau->ActionTransfertAutomatise}
                : std::vector<QAction*>{bandeau->ActionExportAutresVersions, bandeau->ActionTransfertAutomatise};
    EXPECT_EQ(versBrelcam, attendues);
    EXPECT_EQ(menus[8].MenusPeres[1].Caption, u"HEBERGEMENT Velmo"_qs);
    EXPECT_EQ(menus[3].Actions[0].Options, OFM_Break);
    EXPECT_EQ(menus[3].Actions[1].Options, OFM_Elevation);

    // Without the merged reopen item: no recent-bases menu.
    QWidget autre;
    // Moved under a window that has no merged menu, the banner finds no reopen item to attach its
    // list to.
    bandeau->setParent(&autre);
    EXPECT_EQ(bandeau->GestionDernieresBases(), nullptr);
    TFusionMenus fusion;
    fusion.Fusionner(&menu_, 0, menus);
    // The item is merged first, since the banner looks for it when it changes parent. Coming back
    // under fenetre_ matters for lifetime too: autre is destroyed before the banner's unique_ptr,
    // and a Qt parent deletes its children, so a banner left there would be deleted twice.
    bandeau->setParent(&fenetre_);
    EXPECT_NE(bandeau->GestionDernieresBases(), nullptr);
    // menu_ serves both passes of the loop, so the merged entries are withdrawn before the banner
    // that owns their actions disappears.
    fusion.Retirer(0);
  }
}

// The state line is painted in the dark colour of the banner's skin set,
// following a change of the set at the next refresh; a base name wider
// than its line is cut in the middle, its start and end kept.
TEST_F(BandeauServeur, StateLineInTheSkinsDarkColourAndTheBaseNameCutInTheMiddle) {
  IPtr<TModeleBandeauEssai> modele = Modele(true);
  // The banner is given the address of this structure and reads it again later, so it is declared
  // first and outlives the banner.
  TOvSkinData skin;
  skin.JeuCouleurs.CouleurFoncee = static_cast<decltype(skin.JeuCouleurs.CouleurFoncee)>(CouleurRGB(0x204080));
  std::vector<TypeInfosMenus> menus;
  std::unique_ptr<TFrameBandeauServeurDonneesVelmo> bandeau(Bandeau(modele.get(), menus, &skin));
  // Reads the palette again at each call, so the same lambda serves before and after the change of
  // colour.
  const auto couleurEtat = [&] { return bandeau->LabelEtat()->palette().color(QPalette::WindowText); };
  EXPECT_EQ(couleurEtat(), CouleurQt(CouleurRGB(0x204080)));
  skin.JeuCouleurs.CouleurFoncee = static_cast<decltype(skin.JeuCouleurs.CouleurFoncee)>(CouleurRGB(0x602010));
  bandeau->ActualiserAffichage();
  EXPECT_EQ(couleurEtat(), CouleurQt(CouleurRGB(0x602010)));

  const QString chemin = u"/srv/Orvane/Bases/2024-2025/Lycée Jean Moulin/Emploi du temps définitif.velmo"_qs;
  TLabelEllipseMilieu* nom = bandeau->LabelNomBase();
  nom->setText(chemin);
  // The window is made as wide as the banner and shown, and the pending events are processed, so
  // that the layout has given the label its real width before the text is read.
  fenetre_.resize(1600, 200);
  bandeau->setGeometry(0, 0, 1600, kHauteurBandeauServeur);
  fenetre_.show();
  test::TraiterEvenements();
  EXPECT_EQ(nom->TexteAffiche(), chemin);
  // At 1600 pixels the whole path was displayed; 360 forces the cut.
  bandeau->setGeometry(0, 0, 360, kHauteurBandeauServeur);
  test::TraiterEvenements();
  const QString affiche = nom->TexteAffiche();
  // The cut affects the display alone: text() still returns the full path.
  EXPECT_EQ(nom->text(), chemin);
  ASSERT_NE(affiche, chemin);
  // 0x2026 is the ellipsis character. If "abcdef" were shown as "ab…ef", its position would be 2,
  // left(2) would give "ab" and mid(3) "ef", the start and end of the full text.
  const qsizetype ellipse = affiche.indexOf(QChar(0x2026));
  // With the next check, requires at least one character on either side, so a cut at the start or
  // at the end fails.
  ASSERT_GT(ellipse, 0) << affiche.toStdString();
  ASSERT_LT(ellipse, affiche.size() - 1) << affiche.toStdString();
  EXPECT_TRUE(chemin.startsWith(affiche.left(ellipse))) << affiche.toStdString();
  EXPECT_TRUE(chemin.endsWith(affiche.mid(ellipse + 1))) << affiche.toStdString();
  EXPECT_LE(nom->fontMetrics().horizontalAdvance(affiche), nom->contentsRect().width());
  fenetre_.hide();
}

// Another entity than a product-family server: the invalid-cast error.
TEST_F(BandeauServeur, AnotherEntityIsAnInvalidCast) {
  QStringList journal;
  TGestionServeurAdministreSignale::TypeParametresSignale p;
  p.Traitements = traitements_;
  const IPtr<test::TModeleServeurEssai> autre(Creer<test::TModeleServeurEssai>(p, &journal));
  std::vector<TypeInfosMenus> menus;
  // The dynamic_cast inside Bandeau works on a pointer and would merely give null, so the
  // exception has to come from the factory's CreerFrameBandeau.
  EXPECT_THROW(Bandeau(autre.get(), menus), EInvalidCast);
}

// Offscreen, against the test server in process: the banner's button puts
// the loaded base into service (the request reaches the server), then the
// state line and the button follow.
TEST(BandeauServeurContreServeurEssai, TheButtonPutsTheBaseIntoService) {
  // This test does without the fixture: the model belongs to essai, and the base's state comes
  // from the server's JSON instead of a TBaseEssai.
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::EnProcessus, QString());
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec(
      {u"publication"_qs, u"fichier_base"_qs},
      {{u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true}, {u"nom"_qs, u"C:\\Bases\\Lycee.velmo"_qs}}}}, erreur))
      << erreur.toStdString();
  auto* modele = dynamic_cast<TGestionServeurAdministreServeurTremline*>(essai.Modele());
  ASSERT_NE(modele, nullptr);
  // What the console lock does once the login succeeds (none here); the
  // base-file manager reads the loaded base.
  modele->Verrouiller(false);
  ASSERT_NE(GestionASFichierBaseDe(modele), nullptr);
  // Fetches the loaded base before the banner is built; the name and the enabled button checked
  // below depend on it.
  GestionASFichierBaseDe(modele)->Actualiser();
  const IPtr<IInstanciateurFrameAdminServeur> fabrique(
      Creer<TInstanciateurFrameBandeauServeurVelmo>(nullptr, essai.Attente()));
  QWidget fenetre;
  QMenuBar menu;
  std::vector<TypeInfosMenus> menus;
  IPtr<IFournisseurActionsAssistance> fournisseur;
  // cadre owns the frame; bandeau further down is the same object seen through its concrete type.
  std::unique_ptr<TOvSkinFrame> cadre(
      fabrique->CreerFrameBandeau(&fenetre, &menu, modele, nullptr, Qt::white, QString(), nullptr, menus, fournisseur));
  auto* bandeau = dynamic_cast<TFrameBandeauServeurDonneesKel*>(cadre.get());
  ASSERT_NE(bandeau, nullptr);
  EXPECT_EQ(bandeau->LabelEtat()->text(), u"Serveur arrêté"_qs);
  EXPECT_EQ(bandeau->LabelNomBase()->text(), u"C:\\Bases\\Lycee.velmo"_qs);
  EXPECT_EQ(bandeau->BtnAction()->text(), u"Mettre en service"_qs);
  ASSERT_TRUE(bandeau->BtnAction()->isEnabled());
  bandeau->BtnAction()->click();
  // The request is already recorded when click() returns, and a single time.
  EXPECT_EQ(essai.Appels({u"MettreEnService"_qs}).size(), 1u);
  // The new state, unlike the request, is not expected at once: the condition is tried again until
  // it holds or the wait runs out.
  EXPECT_TRUE(test::AttendreCondition(
      essai.Attente(),
      [&] {
        // Refreshed at each try, so the label is compared in its current state.
        bandeau->ActualiserAffichage();
        return bandeau->LabelEtat()->text() == u"Serveur en service"_qs;
      },
      10000));
  EXPECT_EQ(bandeau->BtnAction()->text(), u"Arrêter la mise en service"_qs);
}

}  // namespace
}  // namespace orvane
