/*
 * Runs the dialog that sets up the automatic export to an ENT platform and saves it for every
 * establishment. AfficherExportVersENT builds the window and calls Ouvrir, which loads the
 * trigger, the conditions and the platforms; choosing a platform reads its information and passes
 * it to the partner frame. Changes in either inner frame come back through ActualiserBoutons,
 * which decides what may be saved. Enregistrer then writes the destinations before the trigger.
 * The free functions near the top work on the controls handed to them, so they do not depend on
 * this dialog.
 */
#include "timetable/ecrans/frame_export_velmo_vers_ent.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "http/ecrans/dialogue_test_acces_internet.h"
#include "timetable/ecrans/confirmation_envoi_donnees_exterieur.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace orvane {

namespace {

QString Liste(const QString& entete, const QStringList& noms) { return entete + u"\r\n"_qs + noms.join(u"\r\n"_qs); }

}  // namespace

// Starts from an empty set, so the result holds at most these four conditions; any other filter in
// the stored set is gone once a box is clicked.
TypeFiltresImportExport FiltresCoches(const TypeCasesConditionsExport& cases) {
  TypeFiltresImportExport filtres;
  if (cases.Velmo->Checked()) filtres.Inclure(TypeFiltreImportExport::Modif_Velmo);
  if (cases.Absences->Checked()) filtres.Inclure(TypeFiltreImportExport::Modif_Abs);
  if (cases.GAEV->Checked()) filtres.Inclure(TypeFiltreImportExport::Modif_Gaev);
  if (cases.Ressources->Checked()) filtres.Inclure(TypeFiltreImportExport::Modif_Ress);
  return filtres;
}

// The boxes are set without their click handler, which would rebuild FFiltres while only some of
// them are up to date.
void CocherFiltres(const TypeCasesConditionsExport& cases, const TypeFiltresImportExport& filtres) {
  cases.Velmo->CocherSansOnClick(filtres.Contient(TypeFiltreImportExport::Modif_Velmo));
  cases.Absences->CocherSansOnClick(filtres.Contient(TypeFiltreImportExport::Modif_Abs));
  cases.GAEV->CocherSansOnClick(filtres.Contient(TypeFiltreImportExport::Modif_Gaev));
  cases.Ressources->CocherSansOnClick(filtres.Contient(TypeFiltreImportExport::Modif_Ress));
}

void LibellerConditions(TOvLabel* si, const TypeCasesConditionsExport& cases) {
  si->SetCaption(SSi.Charger());
  cases.Velmo->SetCaption(SSiEmploiDuTempsModifie.Charger());
  cases.Absences->SetCaption(SSiAbsencesSaisies.Charger());
  cases.GAEV->SetCaption(SSiGAEVModifies.Charger());
  cases.Ressources->SetCaption(SSiElevesChangeClasse.Charger());
}

// DeclenchementForce is left alone: the button handlers set it before saving. The frequency is
// always the regular interval, whatever the trigger held when it was read.
void CollecterDeclencheur(const TFrameNewParametresAuto& frame, TypeDeclencheurTacheAuto& declencheur) {
  declencheur.Actif = frame.Actif();
  declencheur.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
  declencheur.DateOuHeure = frame.Heure();
  declencheur.Intervalle = frame.GetIntervalle();
  declencheur.IDServiceExecution.clear();
}

void DisposerDialogueExport(TOvSkinForm& fiche, QWidget* frame, const QString& titre) {
  fiche.setWindowTitle(titre);
  auto* disposition = new QVBoxLayout(&fiche);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(frame);
  // The window takes the size its content asks for, and never less.
  disposition->setSizeConstraint(QLayout::SetMinimumSize);
  // Works the layout out now instead of at the next event, so the sizes below count the frame.
  // expandedTo takes the larger of each dimension: a hint of 540 x 400 and a minimum of 560 x 380
  // give 560 x 400.
  disposition->activate();
  fiche.resize(fiche.sizeHint().expandedTo(fiche.minimumSize()));
}

bool ExecuterDialogueExport(TOvSkinForm& fiche, QWidget* frame, const QString& titre) {
  DisposerDialogueExport(fiche, frame, titre);
  return fiche.ExecuterModal() == kResultatOk;
}

TFrameExportVelmoVersENT::TFrameExportVelmoVersENT(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire),
      FFrameParametres(new TFrameNewParametresAuto(this)),
      FFramePartenaire(new TFrameExportParPartenaire(this)),
      FLabelExplication(new TOvLabel(this)),
      FLabelChoixSocleENT(new TOvLabel(this)),
      FComboBoxSocleENT(new TOvComboBox(this)),
      FLabelPasLesDroits(new TOvLabel(this)),
      FPanelConditionsExportAuto(new TOvSkinPanel(this)),
      FLabelSi(new TOvLabel(FPanelConditionsExportAuto)),
      FCheckBoxVelmo(new TOvCheckBox(FPanelConditionsExportAuto)),
      FCheckBoxAbsences(new TOvCheckBox(FPanelConditionsExportAuto)),
      FCheckBoxRessources(new TOvCheckBox(FPanelConditionsExportAuto)),
      FCheckBoxGAEV(new TOvCheckBox(FPanelConditionsExportAuto)),
      FBtnAnnuler(new TOvButton(this)),
      FBtnExporter(new TOvButton(this)),
      FBtnExporterImmediatement(new TOvButton(this)) {
  setObjectName(u"FrameExportVelmoVersENT"_qs);
  // Defaults that a caller can replace before Ouvrir. Without a real Internet test the answer is
  // no, so a failed connection shows the ordinary error text, not the one for an unavailable
  // service.
  ConfirmerEnvoi = ConfirmerEnvoiDonneesExterieur;
  AccesInternet = [] { return false; };
  AccepterSansDestination = [](const QStringList& noms) {
    return DemanderConfirmation(Liste(SEtablissementsSansDestination.Charger(), noms), QString()) == kResultatOui;
  };
  FLabelExplication->setWordWrap(true);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FLabelExplication);
  auto* ligneSocle = new QHBoxLayout;
  ligneSocle->addWidget(FLabelChoixSocleENT);
  ligneSocle->addWidget(FComboBoxSocleENT, 1);
  ligneSocle->addWidget(FLabelPasLesDroits, 1);
  disposition->addLayout(ligneSocle);
  disposition->addWidget(FFrameParametres);
  auto* conditions = new QVBoxLayout(FPanelConditionsExportAuto);
  for (QWidget* w :
       std::initializer_list<QWidget*>{FLabelSi, FCheckBoxVelmo, FCheckBoxAbsences, FCheckBoxGAEV, FCheckBoxRessources})
    conditions->addWidget(w);
  disposition->addWidget(FPanelConditionsExportAuto);
  disposition->addWidget(FFramePartenaire);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(FBtnAnnuler);
  boutons->addWidget(FBtnExporter);
  boutons->addWidget(FBtnExporterImmediatement);
  disposition->addLayout(boutons);
  for (TOvCheckBox* c : {FCheckBoxVelmo, FCheckBoxAbsences, FCheckBoxRessources, FCheckBoxGAEV})
    c->SurClic = [this] { CheckBoxConditionClick(); };
  connect(FBtnExporter, &QPushButton::clicked, this, [this] { BtnExporterClick(); });
  connect(FBtnExporterImmediatement, &QPushButton::clicked, this, [this] { BtnExporterImmediatementClick(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
  // Once: the list is filled under a signal blocker at each opening.
  connect(FComboBoxSocleENT, &QComboBox::currentIndexChanged, this, [this] { ComboBoxSocleENTChange(); });
}

// Fills the whole frame even when the RNE is missing; the answer only tells the caller whether to
// show it. Without an RNE the active platform is not read.
bool TFrameExportVelmoVersENT::Ouvrir(IExportVelmoVersENT_Kel* infos, bool automatique) {
  FInfos = infos;
  const bool reponse = FInfos->RNEEtablissementPrincipalRenseigne();
  if (reponse) FSocleENT = FInfos->LireSocleENTActif(TypeExportTache::Automatique);
  FFrameParametres->Initialiser([this] { ActualiserBoutons(); },
                                [this](bool actif) {
                                  // Switching off is accepted without a question; only switching
                                  // on asks whether the export is possible, and a refusal is
                                  // explained.
                                  if (!actif) return true;
                                  QString titre;
                                  QString message;
                                  if (FInfos->ActivationExportPossible(titre, message)) return true;
                                  AfficherMessageAvecTitre(message, titre);
                                  return false;
                                });
  FFrameParametres->SetLibelleActivation(SActiverExportVersENT.Charger());
  FFramePartenaire->Initialiser(
      FInfos->GetChoixRepertoire().get(), FInfos.get(), FSocleENT, [this] { ActualiserBoutons(); }, automatique);
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  // The main establishment's trigger stands for all, as saving writes one trigger to each.
  // Choosing another platform later does not reload it or the filters.
  FDeclencheur = FInfos->LireDeclencheur(principal, FSocleENT);

  FTitre = STitreExportVelmoVersENT.Charger();
  FLabelExplication->SetCaption(SExplicationExportENT.Charger() + u' ' +
                                (FInfos->GetModeProduit() != 0 ? SExplicationExportENTAutreProduit.Charger()
                                                               : SExplicationExportENTVelmo.Charger()));
  FPanelConditionsExportAuto->show();
  FBtnExporter->SetCaption(SEnregistrer.Charger());

  FFrameParametres->SetActif(FDeclencheur.Actif);
  FFrameParametres->SetHeure(FDeclencheur.DateOuHeure);
  FFrameParametres->SetIntervalle(FDeclencheur.Intervalle);
  // Keeps the whole stored set, including filters that have no box here, until a condition is
  // clicked.
  FFiltres = FInfos->LireExportation(principal, FSocleENT).GenreFiltres;
  CocherFiltres(Conditions(), FFiltres);

  FSocles = TCleCryptageExport::GetInfosAffichablePartenairesENT(FInfos->LireListeSoclesENT());
  // If the active platform is not among those displayed, the first one is selected, and the call
  // after the list is filled makes it the current platform.
  int32_t choisi = 0;
  {
    // clear, the first addItem and setCurrentIndex would each signal a change and query the
    // platform; blocked, the list costs one query, made by the explicit call below.
    const QSignalBlocker bloqueur(FComboBoxSocleENT);
    FComboBoxSocleENT->clear();
    for (size_t i = 0; i < FSocles.size(); ++i) {
      FComboBoxSocleENT->addItem(FSocles[i].StrNomAffiche);
      if (FSocles[i].SocleEntPartenaire == FSocleENT) choisi = static_cast<int32_t>(i);
    }
    FComboBoxSocleENT->setCurrentIndex(choisi);
  }
  ComboBoxSocleENTChange();

  FLabelChoixSocleENT->SetCaption(SSocleENT.Charger());
  LibellerConditions(FLabelSi, Conditions());
  FBtnExporterImmediatement->SetCaption(SDeclencherExport.Charger());
  FBtnExporterImmediatement->show();
  FBtnAnnuler->SetCaption(SAnnulerExportVelmo.Charger());
  FFramePartenaire->setMinimumHeight(FFramePartenaire->HauteurNecessaire());
  Actualiser();
  adjustSize();
  return reponse;
}

// The list and FSocles share their indexes. An empty list gives -1, and the current platform then
// stays as it is.
void TFrameExportVelmoVersENT::ComboBoxSocleENTChange() {
  const int32_t i = FComboBoxSocleENT->currentIndex();
  if (i < 0 || i >= static_cast<int32_t>(FSocles.size())) return;
  FSocleENT = FSocles[static_cast<size_t>(i)].SocleEntPartenaire;
  LireInformationSocle();
  Actualiser();
}

// Starts as an error and only EEE_OK clears it, so any other cause, even one without a message,
// leaves the partner frame disabled once Actualiser has run.
void TFrameExportVelmoVersENT::LireInformationSocle() {
  FSocleEnErreur = true;
  FLabelPasLesDroits->SetCaption(QString());
  QString message;
  const TypeErreurExportENT cause = FInfos->LireInformationSocle(FSocleENT, true, FInfosSocle, message);
  const bool autreProduit = FInfos->GetModeProduit() != 0;
  switch (cause) {
    case TypeErreurExportENT::EEE_OK: FSocleEnErreur = false; break;
    case TypeErreurExportENT::EEE_ENTAucun: break;
    case TypeErreurExportENT::EEE_EchecCommunicationSweb:
      // Separates the two reasons for a failed connection: if the Internet answers, the service
      // itself is down and the user is told to try later.
      if (AccesInternet && AccesInternet()) {
        FLabelPasLesDroits->SetCaption(SServiceIndisponibleExportVelmo.Charger());
        AfficherMessageAvecTitre(
            SServiceIndisponibleExportVelmo.Charger() + u"\r\n"_qs + SReessayezUlterieurement.Charger(),
            SExportImpossible.Charger());
      } else {
        FLabelPasLesDroits->SetCaption(MessageErreurExportENT(cause, {}));
      }
      break;
    case TypeErreurExportENT::EEE_ENTNonAutorise:
      FLabelPasLesDroits->SetCaption(autreProduit ? SENTSansDroitsAutreProduit.Charger()
                                                  : SENTSansDroitsVelmo.Charger());
      break;
    case TypeErreurExportENT::EEE_RestrictionDepartement:
      FLabelPasLesDroits->SetCaption(MessageErreurExportENT(cause, {}));
      break;
    default: AfficherMessageAvecTitre(MessageErreurExportENT(cause, message), SExportImpossible.Charger()); break;
  }
  const bool aucun = FSocleENT == QString::fromUtf16(kSocleENTAucun);
  FLabelPasLesDroits->setVisible(!aucun && FSocleEnErreur);
  FPanelConditionsExportAuto->setVisible(!aucun);
  // Called even on an error, so the frame follows the platform shown. It calls back into
  // ActualiserBoutons, so the error flag and the panel's visibility must be set before it.
  FFramePartenaire->ChargerSocle(FSocleENT, FInfosSocle);
}

// Has to follow LireInformationSocle: ChargerSocle ends by enabling the partner frame, and this
// call disables it again when the platform is in error.
void TFrameExportVelmoVersENT::Actualiser() {
  FComboBoxSocleENT->setEnabled(true);
  FFrameParametres->Activer(true);
  FFramePartenaire->Actualiser(!FSocleEnErreur);
  ActualiserBoutons();
}

// Saving stays possible with the automatic export off, so that it can be switched off whatever the
// input. With it on, the platform must be free of error and the destination valid: an empty URL
// disables both buttons. The hidden conditions panel stands for the absence of a platform, where
// the output format decides instead.
void TFrameExportVelmoVersENT::ActualiserBoutons() {
  const bool coche = FFrameParametres->Actif();
  if (!FPanelConditionsExportAuto->isHidden())
    for (QWidget* w : std::initializer_list<QWidget*>{FLabelSi, FCheckBoxVelmo, FCheckBoxAbsences, FCheckBoxGAEV,
                                                      FCheckBoxRessources})
      w->setEnabled(coche);
  const bool conditions = !FPanelConditionsExportAuto->isHidden();
  const bool pret =
      (conditions && coche) || (!conditions && FInfosSocle.FormatSortie == TypeModeExportTables::MET_XMLV2);
  const bool acceptable = pret && !FSocleEnErreur && FFramePartenaire->ParametresValides();
  FBtnExporter->setEnabled((acceptable && coche) || !coche);
  FBtnExporterImmediatement->setEnabled(coche && acceptable);
}

void TFrameExportVelmoVersENT::CheckBoxConditionClick() {
  FFiltres = FiltresCoches(Conditions());
  ActualiserBoutons();
}

bool TFrameExportVelmoVersENT::Enregistrer() {
  CollecterDeclencheur(*FFrameParametres, FDeclencheur);
  // Without a platform the trigger is saved as off even if the box is checked. The frame gets this
  // final value before Collecter copies it into the settings.
  FDeclencheur.Actif = FDeclencheur.Actif && FSocleENT != QString::fromUtf16(kSocleENTAucun);
  FFramePartenaire->SetExportActif(FDeclencheur.Actif);
  FFramePartenaire->Collecter();
  const QStringList sansDestination = FFramePartenaire->EtablissementsSansDestination();
  if (!sansDestination.isEmpty() && !AccepterSansDestination(sansDestination)) return false;
  // The trigger is written only once every establishment's settings are.
  QStringList echecs;
  try {
    for (const uint32_t numero : FFramePartenaire->Enregistrer(FFiltres, 0))
      echecs << FInfos->LireNomEtablissement(numero);
    // A trigger that fails does not stop the loop: the remaining establishments still get theirs,
    // and all that failed are named together.
    if (echecs.isEmpty())
      for (const uint32_t numero : FInfos->LireListeNumerosEtablissements())
        if (!FInfos->ModifierDeclencheur(numero, FSocleENT, FDeclencheur))
          echecs << FInfos->LireNomEtablissement(numero);
  } catch (const std::exception& e) {
    // Settings written before the exception stay written; answering false keeps the dialog open.
    AfficherMessageAvecTitre(QString::fromUtf8(e.what()), SExportImpossible.Charger());
    return false;
  }
  if (echecs.isEmpty()) return true;
  AfficherMessageAvecTitre(Liste(SEtablissementsNonEnregistres.Charger(), echecs), SExportImpossible.Charger());
  return false;
}

// Confirmation is asked only when an active export goes to a URL; a folder, or switching the
// export off, goes straight to the save.
void TFrameExportVelmoVersENT::BtnExporterClick() {
  if (FFrameParametres->Actif() && FFramePartenaire->URLChoisie() && !ConfirmerEnvoi(FInfos->EstUneBaseClient()))
    return;
  // Reset each time, since an immediate export earlier in the same dialog leaves the flag true in
  // FDeclencheur.
  FDeclencheur.DeclenchementForce = false;
  if (Enregistrer()) Fermer(kResultatOk);
}

// Saves like the other button but leaves the dialog open, so cancelling afterwards makes
// AfficherExportVersENT answer false although the settings are written.
void TFrameExportVelmoVersENT::BtnExporterImmediatementClick() {
  if (FFrameParametres->Actif() && FFramePartenaire->URLChoisie() && !ConfirmerEnvoi(FInfos->EstUneBaseClient()))
    return;
  FDeclencheur.DeclenchementForce = true;
  if (Enregistrer()) AfficherMessage(SDeclenchementManuelEffectue.Charger());
}

void TFrameExportVelmoVersENT::BtnAnnulerClick() { Fermer(kResultatAnnuler); }

void TFrameExportVelmoVersENT::Fermer(int32_t resultat) {
  if (auto* fiche = dynamic_cast<TOvSkinForm*>(window())) fiche->SetModalResult(resultat);
}

// A server of another type, or one without HTTP sessions, answers false before any test is made.
bool AccesInternetDuServeur(TGestionServeurAdministre* serveurParam) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreServeurTremline*>(serveurParam);
  return serveur && serveur->SessionsClientsHttp() &&
         VerifierAccesInternet(serveur->SessionsClientsHttp(), serveur->AttentePages(), kProtocoleHttps, false);
}

bool AfficherExportVersENT(IExportVelmoVersENT_Kel* infos, std::function<bool()> accesInternet) {
  auto fiche = std::make_unique<TOvSkinForm>(nullptr, QString(), 1);
  auto* frame = new TFrameExportVelmoVersENT(fiche.get());
  // Set before Ouvrir, which already queries the platform and may need the test; an empty function
  // leaves the default in place.
  if (accesInternet) frame->AccesInternet = std::move(accesInternet);
  if (!frame->Ouvrir(infos, true)) {
    AfficherMessageAvecTitre(SRNEObligatoire.Charger(), SParametresExportIncomplets.Charger());
    return false;
  }
  return ExecuterDialogueExport(*fiche, frame, frame->Titre());
}

}  // namespace orvane
