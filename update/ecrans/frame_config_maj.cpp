/*
 * Lets the user view and change the automatic update settings, start a search, open the service's
 * journal and start a stopped service. Initialiser binds the frame to a client and fills it: link
 * state, then parameters, then best version. From then on each change of a choice or of the hour
 * rebuilds the whole parameter set and sends it to the client at once, so there is no separate
 * validation. Expert mode, fixed when the frame is built, selects which controls carry the choice.
 * The action at the end opens the frame in a modal box.
 */
#include "update/ecrans/frame_config_maj.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/messages/message_simple.h"
#include "console/ecrans/bandeau_liste_serveurs_a_distance.h"
#include "console/journal_evenements/ecrans/frame_journal_evenements.h"
#include "contrats/clients_http.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/systeme/attente.h"
#include "platform/dossiers/table_services.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/controls/saisie_duree.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace orvane {

namespace {

// 24 x 60: FHeureMaj counts minutes, while the input function works on a fraction of a day.
constexpr double kMinutesParJour = 1440.0;
// Between the fixed-hour control and the hour's field.
constexpr int32_t kEcartHeure = 5;
constexpr int32_t kLargeurHeure = 50;
// The newer-version line's colour.
constexpr TColor kCouleurMeilleureVersion = 255;

// An equality, so a third modifier held down makes it false.
bool CtrlEtMajSeulement() { return ModificateursClavier() == (kModificateurCtrl | kModificateurMaj); }

// Returns the control it names, which lets the constructor name each one inside its initialiser
// list.
template <typename T>
T* Nomme(T* controle, const char16_t* nom) {
  controle->setObjectName(QString::fromUtf16(nom));
  return controle;
}

}  // namespace

// Members are initialised in the order of their declaration, so the group and the panels must be
// declared ahead of the controls built on them. FModeExpert samples the keys once, here; releasing
// them later changes nothing.
TFrameConfigMaj::TFrameConfigMaj(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire),
      FLabelConnecte(Nomme(new TOvLabel(this), u"LabelConnecte")),
      FhlAction(Nomme(new TOvLabel(this), u"hlAction")),
      FgbMajAutomatique(Nomme(new TOvCheckBoxGroupBox(this), u"gbMajAutomatique")),
      FrbMajHeureFixe(Nomme(new TOvRadioButton(FgbMajAutomatique), u"rbMajHeureFixe")),
      FrbMajDesQuePossible(Nomme(new TOvRadioButton(FgbMajAutomatique), u"rbMajDesQuePossible")),
      FPanelMajHeureFixe(Nomme(new TOvSkinPanel(this), u"PanelMajHeureFixe")),
      FcbMajHeureFixe(Nomme(new TOvCheckBox(FPanelMajHeureFixe), u"cbMajHeureFixe")),
      FcbMajDesQuePossible(Nomme(new TOvCheckBox(this), u"cbMajDesQuePossible")),
      FcbMajDemarrage(Nomme(new TOvCheckBox(this), u"cbMajDemarrage")),
      FedHeureMaj(Nomme(new TOvPanelEdit(this), u"edHeureMaj")),
      FPanelBoutons(Nomme(new TOvSkinPanel(this), u"PanelBoutons")),
      FbtnRechercherMaj(Nomme(new TOvButton(FPanelBoutons), u"btnRechercherMaj")),
      FbtnJournal(Nomme(new TOvButton(FPanelBoutons), u"btnJournal")),
      FLabelMeilleureVersion(Nomme(new TOvLabel(this), u"LabelMeilleureVersion")),
      FModeExpert(CtrlEtMajSeulement()) {
  setObjectName(u"FrameConfigMaj"_qs);
  FLabelConnecte->SetWordWrap(true);
  FhlAction->SetHypertexte(true);
  FhlAction->SetCaption(SDemarrerServiceMaj.Charger());
  FhlAction->hide();
  FgbMajAutomatique->SetCaption(SActiverMajAutomatique.Charger());
  FrbMajHeureFixe->SetCaption(SMajHeureFixe.Charger());
  FrbMajDesQuePossible->SetCaption(SMajDesQuePossible.Charger());
  FcbMajHeureFixe->SetCaption(SMajHeureFixe.Charger());
  FcbMajDesQuePossible->SetCaption(SActiverMajAutomatique.Charger());
  FbtnRechercherMaj->SetCaption(SRechercherMajMaintenant.Charger());
  FbtnJournal->SetCaption(SVoirJournalServiceMaj.Charger());
  FLabelMeilleureVersion->SetWordWrap(true);
  FLabelMeilleureVersion->SetCouleurPolice(kCouleurMeilleureVersion);
  FedHeureMaj->setFixedWidth(kLargeurHeure);

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FLabelConnecte);
  disposition->addWidget(FhlAction);
  auto* groupe = new QVBoxLayout(FgbMajAutomatique);
  // This row must stay the first item of the group's layout, and its button the first item of the
  // row: PlacerHeure finds them by position.
  auto* ligneRadio = new QHBoxLayout;
  ligneRadio->setSpacing(kEcartHeure);
  ligneRadio->addWidget(FrbMajHeureFixe);
  ligneRadio->addStretch(1);
  groupe->addLayout(ligneRadio);
  groupe->addWidget(FrbMajDesQuePossible);
  disposition->addWidget(FgbMajAutomatique);
  auto* panneau = new QHBoxLayout(FPanelMajHeureFixe);
  panneau->setContentsMargins(0, 0, 0, 0);
  panneau->setSpacing(kEcartHeure);
  panneau->addWidget(FcbMajHeureFixe);
  panneau->addStretch(1);
  disposition->addWidget(FPanelMajHeureFixe);
  disposition->addWidget(FcbMajDesQuePossible);
  disposition->addWidget(FcbMajDemarrage);
  auto* boutons = new QHBoxLayout(FPanelBoutons);
  boutons->setContentsMargins(0, 0, 0, 0);
  boutons->addWidget(FbtnRechercherMaj);
  boutons->addWidget(FbtnJournal);
  boutons->addStretch(1);
  disposition->addWidget(FPanelBoutons);
  disposition->addWidget(FLabelMeilleureVersion);
  disposition->addStretch(1);
  // Needs the two rows above, with their stretches, already in place.
  PlacerHeure();

  // Held in a member, so the way of entering the hour can be replaced. The validation key is
  // received and dropped.
  SaisirHeure = [](TOvPanelEdit* champ, TypeDuree& heure, QString& texte) {
    TypeToucheDeValidation touche{};
    return SaisirDureeSurControle(champ, false, nullptr, touche, heure, texte);
  };
  // The choices share one handler because ParametresSaisis reads them all again whichever one
  // changed.
  FgbMajAutomatique->SetOnCBClick([this] { SurModifMajAutomatique(); });
  FrbMajHeureFixe->SurClic = [this] { SurModifMajAutomatique(); };
  FrbMajDesQuePossible->SurClic = [this] { SurModifMajAutomatique(); };
  FcbMajHeureFixe->SurClic = [this] { SurModifMajAutomatique(); };
  FcbMajDesQuePossible->SurClic = [this] { SurModifMajAutomatique(); };
  FcbMajDemarrage->SurClic = [this] { SurModifMajAutomatique(); };
  FedHeureMaj->SurClic = [this] { edHeureMajClick(); };
  connect(FbtnRechercherMaj, &QPushButton::clicked, this, [this] { btnRechercherMajClick(); });
  connect(FbtnJournal, &QPushButton::clicked, this, [this] { btnJournalClick(); });
  FhlAction->SurClic = [this] { hlActionClick(); };
}

// There is one hour field for two possible places: beside the radio button in expert mode, beside
// the check box otherwise.
void TFrameConfigMaj::PlacerHeure() {
  QWidget* reference = FModeExpert ? static_cast<QWidget*>(FrbMajHeureFixe) : FcbMajHeureFixe;
  auto* ligne = FModeExpert ? qobject_cast<QHBoxLayout*>(FgbMajAutomatique->layout()->itemAt(0)->layout())
                            : qobject_cast<QHBoxLayout*>(FPanelMajHeureFixe->layout());
  FedHeureMaj->setParent(reference->parentWidget());
  // Position 1 lies between the choice and the stretch, which keeps the field next to its label.
  ligne->insertWidget(1, FedHeureMaj, 0, Qt::AlignVCenter);
}

// Must run before the buttons are used, as their handlers rely on FClient. It can run again with
// the same client to refresh the frame, as hlActionClick does.
void TFrameConfigMaj::Initialiser(IClientSvcMaj* client) {
  FClient = client;
  const IPtr<IInformationApplication> identite = FClient->GetInformationApplication();
  FNomApplication = identite ? identite->Nom() : QString();
  // The wait comes before the state and the parameters are read, so that they are asked of a
  // client that has had time to connect.
  FClient->AttendreConnexionServiceMaj();
  FhlAction->hide();
  AfficherEtatLien();
  AfficherParametres(FClient->GetParam());
  // Reads FDerniereVersion, which AfficherParametres has just set. With neither that option nor a
  // known best version, there is nothing to search for.
  const bool rechercher = FDerniereVersion || !FClient->GetMeilleureVersion().Numeros.empty();
  // Hidden, the search button leaves its place to the journal's.
  FbtnRechercherMaj->setVisible(rechercher);
  AfficherMeilleureVersion();
  // The frame ends at the best-version line.
  if (QLayout* disposition = layout()) disposition->activate();
  // The layout is activated first so that the size takes in the controls just shown or hidden.
  setMinimumHeight(sizeHint().height());
  adjustSize();
}

// The first matching state wins: service stopped, client not ready, then connected with or without
// access to the download service. When the service manager gives no information, the client's own
// answers decide.
void TFrameConfigMaj::AfficherEtatLien() {
  TypeInfosServiceNT infos;
  TypeEtatLienConfigMaj etat;
  if (TServiceControlManager::GetInfosServiceNT(QString::fromUtf16(kNomServiceMaj), infos) &&
      infos.Etat == plateforme::kServiceArrete) {
    etat = eclmServiceArrete;
  } else if (!FClient->EstPretAServir()) {
    etat = eclmNonPret;
  } else {
    etat = FClient->ServiceTelechargementAccessible() ? eclmConnecte : eclmConnecteSansInternet;
  }
  // One line drives the text, its colour, the start link and both buttons, so they cannot
  // disagree.
  const TypeLigneEtatConfigMaj ligne = LigneEtatConfigMaj(etat, FNomApplication, FModeExpert);
  FLabelConnecte->SetCaption(ligne.Texte);
  FLabelConnecte->SetCouleurPolice(static_cast<TColor>(ligne.Couleur));
  FLabelConnecte->setVisible(!ligne.Texte.isEmpty());
  FhlAction->setVisible(ligne.LienDemarrer);
  FbtnRechercherMaj->setEnabled(ligne.BoutonsActifs);
  FbtnJournal->setEnabled(ligne.BoutonsActifs);
}

void TFrameConfigMaj::AfficherParametres(const TypeParamClientSvcMaj& param) {
  // These three values are kept because ParametresSaisis hands them back with the controls'
  // states; a missed update here would send old ones to the client.
  FHeureFixe = param.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajHeureFixe);
  FDerniereVersion = param.OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion);
  FHeureMaj = param.HeureMaj;
  const TypeAffichageOptionsMaj a = AffichageOptionsMaj(param, FModeExpert, FNomApplication);
  FgbMajAutomatique->setVisible(a.GroupeVisible);
  FPanelMajHeureFixe->setVisible(a.PanneauHeureFixeVisible);
  FcbMajDesQuePossible->setVisible(a.DesQuePossibleVisible);
  FcbMajDemarrage->setVisible(a.DemarrageVisible);
  // The setters without click matter: a click raised halfway would send the partly filled controls
  // back to the client through SurModifMajAutomatique.
  FgbMajAutomatique->SetCBCheckedSansClic(a.Automatique);
  ChangerCocheSansClic(FcbMajHeureFixe, a.Automatique);
  ChangerCocheSansClic(FcbMajDesQuePossible, a.Automatique);
  ChangerCocheSansClic(FrbMajHeureFixe, a.RadioHeureFixe);
  ChangerCocheSansClic(FrbMajDesQuePossible, a.RadioDesQuePossible);
  ChangerCocheSansClic(FcbMajDemarrage, a.Demarrage);
  FcbMajDemarrage->SetCaption(a.LibelleDemarrage);
  FedHeureMaj->SetText(a.Heure);
  // Outside expert mode the radio buttons stay enabled whatever the options say.
  FrbMajHeureFixe->setEnabled(!FModeExpert || a.RadiosActifs);
  FrbMajDesQuePossible->setEnabled(!FModeExpert || a.RadiosActifs);
  FedHeureMaj->setEnabled(a.HeureActive);
}

// Follows a click without waiting for the client. In expert mode the hour needs both the group and
// the fixed-hour radio: group checked with the other radio chosen leaves it disabled. Otherwise
// the check box alone decides, and only when the parameters use a fixed hour.
void TFrameConfigMaj::MettreAJourActivation() {
  if (FModeExpert) {
    const bool groupe = FgbMajAutomatique->CBChecked();
    FrbMajHeureFixe->setEnabled(groupe);
    FrbMajDesQuePossible->setEnabled(groupe);
    FedHeureMaj->setEnabled(groupe && FrbMajHeureFixe->Checked());
  } else if (FHeureFixe) {
    FedHeureMaj->setEnabled(FcbMajHeureFixe->Checked());
  }
}

// The hour comes from FHeureMaj and not from the field's text, so edHeureMajClick has to update it
// before calling this.
TypeParamClientSvcMaj TFrameConfigMaj::ParametresSaisis() const {
  TypeSaisieOptionsMaj saisie;
  saisie.Groupe = FgbMajAutomatique->CBChecked();
  saisie.RadioHeureFixe = FrbMajHeureFixe->Checked();
  saisie.HeureFixe = FcbMajHeureFixe->Checked();
  saisie.DesQuePossible = FcbMajDesQuePossible->Checked();
  saisie.Demarrage = FcbMajDemarrage->Checked();
  return ParametresSaisisMaj(saisie, FModeExpert, FHeureFixe, FDerniereVersion, FHeureMaj);
}

void TFrameConfigMaj::AfficherMeilleureVersion() {
  const IPtr<IInformationApplication> identite = FClient->GetInformationApplication();
  FLabelMeilleureVersion->SetCaption(LigneMeilleureVersion(identite.get(), FClient->GetMeilleureVersion()));
}

void TFrameConfigMaj::SurModifMajAutomatique() {
  MettreAJourActivation();
  // Before Initialiser there is no client, and a click only updates which controls are enabled.
  if (FClient) FClient->SetParam(ParametresSaisis());
}

void TFrameConfigMaj::edHeureMajClick() {
  // 390 minutes (6:30) give 390 / 1440 = 0.2708...
  TypeDuree heure = FHeureMaj / kMinutesParJour;
  QString texte;
  // Input given up: the field, FHeureMaj and the client's parameters stay as they were.
  if (!SaisirHeure(FedHeureMaj, heure, texte)) return;
  FedHeureMaj->SetText(texte);
  // Rounded and not truncated: a product of 389.9999 must come back as 390, not 389.
  FHeureMaj = static_cast<int32_t>(std::lround(heure * kMinutesParJour));
  if (FClient) FClient->SetParam(ParametresSaisis());
}

void TFrameConfigMaj::btnRechercherMajClick() {
  try {
    // True means the program is stopped for the update, so the line is refreshed only on false,
    // when the search may have found another best version.
    if (!FClient->VerifierMaj()) AfficherMeilleureVersion();
  } catch (const EAbort&) {
    // The client has said why, or nobody needs to know.
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

void TFrameConfigMaj::btnJournalClick() {
  // The keys are read at the click, independently of FModeExpert; held down, they ask for the
  // journal without a category filter.
  const QStringList categories =
      CtrlEtMajSeulement() ? QStringList() : QStringList{QString::fromUtf16(kCategorieJournalMaj)};
  IPtr<IInformationApplication> identite;
  IPtr<ISessionsClientsHttp> http;
  IPtr<IAttente> attente;
  // The results are not tested: an extension that is not registered does not keep the journal from
  // opening.
  TSingletonDictionnaireExtensions::TryGetExtension(identite);
  TSingletonDictionnaireExtensions::TryGetExtension(http);
  TSingletonDictionnaireExtensions::TryGetExtension(attente);
  const std::unique_ptr<TFicheModaleJournalEvenements> fiche(new TFicheModaleJournalEvenements());
  fiche->AfficherJournal(FClient.get(), categories, TypeTableauChampsDescripteur(), identite.get(), http.get(),
                         attente.get());
}

void TFrameConfigMaj::hlActionClick() {
  // Filling the frame again waits for the connection and brings the state line, the link and the
  // buttons up to date with the service.
  DemarrerServiceWindows(QString::fromUtf16(kNomServiceMaj), false, true);
  Initialiser(FClient.get());
}

TAction_MiseAJour::TAction_MiseAJour(QObject* proprietaire) : QAction(proprietaire) {
  setObjectName(u"Action_MiseAJour"_qs);
  setText(SActionMiseAJourConfiguration.Charger());
  connect(this, &QAction::triggered, this, [this] { Executer(); });
}

void TAction_MiseAJour::Executer() {
  IPtr<IClientSvcMaj> client;
  // Without a registered client the action does nothing.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(client)) return;
  // Built at the moment of the action, so the keys held then decide on expert mode.
  auto* frame = TOvSkinFrame::Construire<TFrameConfigMaj>(nullptr);
  TOvBoiteDeDialogueGenerale boite(FicheParentePourDialogue(), BD(OvBFermer), STitreDialogueMiseAJour.Charger(), frame);
  boite.PossederContenu();
  // Done before the box is shown, since it settles which controls are visible and the frame's
  // height. The client is declared before the box and so outlives it.
  frame->Initialiser(client.get());
  boite.ShowModal();
}

}  // namespace orvane
