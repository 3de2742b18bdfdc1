/*
 * Lets the user set up the automatic Brelcam export of the served base: when it runs, which
 * filters apply and where the files go. AfficherExportAuto routes the Brelcam genres to a form
 * holding the frame, and the rest to the ENT dialog. Ouvrir must come first: it loads the main
 * establishment's trigger and filters into the controls. Clicks then keep the enabled states and
 * the in-memory filters up to date, and nothing is written until Enregistrer saves the ticked
 * destination and then the trigger. The form closes with OK only when both succeed.
 */
#include "timetable/ecrans/frame_export_brelcam.h"

#include "application/messages/message_simple.h"
#include "timetable/ecrans/frame_export_velmo_vers_ent.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace orvane {

namespace {

// Picks the texts and the pair of genres given to the destination frames. Brelcam2012 and
// Brelcam2012Heberge open the same dialog: the hosted or path choice comes from the stored record,
// not from the genre asked for.
bool AnciennesVersions(TypeExportGenre genre) {
  return genre == TypeExportGenre::Brelcam2012 || genre == TypeExportGenre::Brelcam2012Heberge;
}

// The genres that AfficherExportAuto sends to this dialog; a new Brelcam genre missing here would
// open the ENT dialog instead.
bool EstGenreBrelcam(TypeExportGenre genre) {
  return genre == TypeExportGenre::Brelcam || genre == TypeExportGenre::Brelcam2012 ||
         genre == TypeExportGenre::BrelcamHeberge || genre == TypeExportGenre::Brelcam2012Heberge;
}

// Returns the control it names, so that creation and naming fit in one member initialiser. The
// name must end with a zero, as a u"" literal does, because no length is passed.
template <typename T>
T* Nomme(T* controle, const char16_t* nom) {
  controle->setObjectName(QString::fromUtf16(nom));
  return controle;
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order written here. A
// panel must therefore be declared before the controls that take it as parent, or they would
// receive an indeterminate pointer.
TFrame_ExportBrelcam::TFrame_ExportBrelcam(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire),
      FLabelExplication(Nomme(new TOvLabel(this), u"LabelExplication")),
      FPanelAutomatique(Nomme(new TOvSkinPanel(this), u"PanelAutomatique")),
      FFrameParametres(new TFrameNewParametresAuto(FPanelAutomatique)),
      FPanelConditionsExportAuto(Nomme(new TOvSkinPanel(this), u"PanelConditionsExportAuto")),
      FLabelSi(Nomme(new TOvLabel(FPanelConditionsExportAuto), u"LabelSi")),
      FCheckBoxVelmo(Nomme(new TOvCheckBox(FPanelConditionsExportAuto), u"CheckBoxVelmo")),
      FCheckBoxAbsences(Nomme(new TOvCheckBox(FPanelConditionsExportAuto), u"CheckBoxAbsences")),
      FCheckBoxRessources(Nomme(new TOvCheckBox(FPanelConditionsExportAuto), u"CheckBoxRessources")),
      FCheckBoxGAEV(Nomme(new TOvCheckBox(FPanelConditionsExportAuto), u"CheckBoxGAEV")),
      FLabelEnregistrer(Nomme(new TOvLabel(this), u"LabelEnregistrer")),
      FRBHeberge(Nomme(new TOvRadioButton(this), u"RBHeberge")),
      FPanelSaisieHeberge(Nomme(new TOvSkinPanel(this), u"PanelSaisieHeberge")),
      FFrameHeberge(new TFrameOptionsDBFPourExportENT(FPanelSaisieHeberge)),
      FRBPath(Nomme(new TOvRadioButton(this), u"RBPath")),
      FPanelSaisiePath(Nomme(new TOvSkinPanel(this), u"PanelSaisiePath")),
      FFramePath(new TFrameOptionsDBFPourExportENT(FPanelSaisiePath)),
      FBtnAnnuler(Nomme(new TOvButton(this), u"BtnAnnuler")),
      FBtnExporter(Nomme(new TOvButton(this), u"BtnExporter")) {
  setObjectName(u"Frame_ExportBrelcam"_qs);
  FLabelExplication->SetWordWrap(true);
  // Each choice unticks the other in its click handler.
  FRBHeberge->SetGroupeIndex(1);
  FRBPath->SetGroupeIndex(2);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FLabelExplication);
  auto* automatique = new QVBoxLayout(FPanelAutomatique);
  automatique->setContentsMargins(0, 0, 0, 0);
  automatique->addWidget(FFrameParametres);
  disposition->addWidget(FPanelAutomatique);
  auto* conditions = new QVBoxLayout(FPanelConditionsExportAuto);
  // The list type is spelled out because a label and check boxes have different pointer types,
  // from which a bare braced list can't be deduced.
  for (QWidget* w :
       std::initializer_list<QWidget*>{FLabelSi, FCheckBoxVelmo, FCheckBoxAbsences, FCheckBoxGAEV, FCheckBoxRessources})
    conditions->addWidget(w);
  disposition->addWidget(FPanelConditionsExportAuto);
  disposition->addWidget(FLabelEnregistrer);
  disposition->addWidget(FRBHeberge);
  auto* heberge = new QVBoxLayout(FPanelSaisieHeberge);
  heberge->setContentsMargins(0, 0, 0, 0);
  heberge->addWidget(FFrameHeberge);
  disposition->addWidget(FPanelSaisieHeberge);
  disposition->addWidget(FRBPath);
  auto* path = new QVBoxLayout(FPanelSaisiePath);
  path->setContentsMargins(0, 0, 0, 0);
  path->addWidget(FFramePath);
  disposition->addWidget(FPanelSaisiePath);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(FBtnAnnuler);
  boutons->addWidget(FBtnExporter);
  disposition->addLayout(boutons);
  for (TOvCheckBox* c : {FCheckBoxVelmo, FCheckBoxAbsences, FCheckBoxRessources, FCheckBoxGAEV})
    c->SurClic = [this] { CheckBoxConditionClick(); };
  FRBHeberge->SurClic = [this] { RBHebergeClick(); };
  FRBPath->SurClic = [this] { RBPathClick(); };
  connect(FBtnExporter, &QPushButton::clicked, this, [this] { BtnExporterClick(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
}

// Depends on the genre kept by Ouvrir, so it is to be read after that call.
QString TFrame_ExportBrelcam::Titre() const {
  return AnciennesVersions(FGenre) ? STitreExportAutresVersionsBrelcam.Charger() : STitreTransfertVersBrelcam.Charger();
}

// Loads the settings and prepares the controls. infos is used at once and must not be null. False
// means that the main establishment's RNE is not filled in; it is returned before the controls are
// set up, and the caller tells the user.
bool TFrame_ExportBrelcam::Ouvrir(IExportVelmoVersENT_Kel* infos, TypeExportGenre genre, bool automatique) {
  FInfos = infos;
  FGenre = genre;
  FAutomatique = automatique;
  if (!FInfos->RNEEtablissementPrincipalRenseigne()) return false;
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  // Both records are those of the main establishment. They are edited in memory, and Enregistrer
  // starts from these copies.
  FDeclencheur = FInfos->LireDeclencheurClientServeur(principal);
  FParametres = FInfos->LireExportationClientServeur(principal);
  const bool anciennes = AnciennesVersions(genre);

  // The first callback refreshes the enabled states. The second answers whether a new state is
  // accepted: switching off always is, switching on needs ActivationExportPossible, whose title
  // and message are shown on refusal.
  FFrameParametres->Initialiser([this] { MettreAJourActivation(); },
                                [this](bool actif) {
                                  if (!actif) return true;
                                  QString titre;
                                  QString message;
                                  if (FInfos->ActivationExportPossible(titre, message)) return true;
                                  AfficherMessageAvecTitre(message, titre);
                                  return false;
                                });
  FFrameParametres->SetLibelleActivation(anciennes ? SActiverExportAnciennesVersionsBrelcam.Charger()
                                                   : SActiverEnregistrementAutoBrelcam.Charger());
  const IPtr<IGUIChoixRepertoire> choix = FInfos->GetChoixRepertoire();
  // Each frame gets its own genre, whichever variant was asked for: with Brelcam2012, this one
  // works on Brelcam2012Heberge and the next on Brelcam2012. The heights they return become the
  // minimum heights of their panels.
  const int32_t hauteurHeberge = FFrameHeberge->Initialiser(
      choix.get(), FInfos.get(), anciennes ? TypeExportGenre::Brelcam2012Heberge : TypeExportGenre::BrelcamHeberge,
      QString(), FAutomatique, [this] { ActualiserBoutons(); });
  const int32_t hauteurPath = FFramePath->Initialiser(
      choix.get(), FInfos.get(), anciennes ? TypeExportGenre::Brelcam2012 : TypeExportGenre::Brelcam, QString(),
      FAutomatique, [this] { ActualiserBoutons(); });
  FPanelSaisieHeberge->setMinimumHeight(hauteurHeberge);
  FPanelSaisiePath->setMinimumHeight(hauteurPath);

  FFrameParametres->SetActif(FDeclencheur.Actif);
  FFrameParametres->SetHeure(FDeclencheur.DateOuHeure);
  FFrameParametres->SetIntervalle(FDeclencheur.Intervalle);
  // The boxes mirror the loaded filters; from then on, CheckBoxConditionClick copies them back.
  CocherFiltres(Conditions(), FParametres.GenreFiltres);
  // The hosting number is looked for in the record of genre 10 whatever the dialog's genre.
  const bool heberge = !FInfos->LireHebergementOuChemin(principal, TypeExportGenre::BrelcamHeberge).isEmpty();
  // One choice is ticked and the other is not: a stored hosting number selects hosted, an empty
  // one selects the path.
  ChangerCocheSansClic(FRBHeberge, heberge);
  ChangerCocheSansClic(FRBPath, !heberge);

  FLabelExplication->SetCaption(anciennes ? SExplicationExportAnciennesVersionsBrelcam.Charger()
                                          : SExplicationTransfertBrelcam.Charger());
  FBtnAnnuler->SetCaption(SAnnulerExportVelmo.Charger());
  FBtnExporter->SetCaption(SBoutonValider.Charger());
  FLabelEnregistrer->SetCaption(SEnregistrerDans.Charger());
  FRBHeberge->SetCaption(SJeSuisHeberge.Charger());
  FRBPath->SetCaption(SJeNeSuisPasHeberge.Charger());
  LibellerConditions(FLabelSi, Conditions());
  // Brings the panels and the button in line with the values just set, whether or not setting them
  // called a handler.
  MettreAJourActivation();
  adjustSize();
  return true;
}

// A destination is active when the export is on and its choice is ticked. With the export on and
// hosted ticked, the path frame is off; with the export off, both are, along with the choices and
// filters. The activation control stays out of the list so that the export can be switched on
// again.
void TFrame_ExportBrelcam::MettreAJourActivation() {
  const bool actif = FFrameParametres->Actif();
  FFrameHeberge->Activer(actif && FRBHeberge->Checked());
  FFramePath->Activer(actif && FRBPath->Checked());
  for (QWidget* w : std::initializer_list<QWidget*>{FRBHeberge, FRBPath, FCheckBoxVelmo, FCheckBoxAbsences,
                                                    FCheckBoxRessources, FCheckBoxGAEV})
    w->setEnabled(actif);
  ActualiserBoutons();
}

void TFrame_ExportBrelcam::ActualiserBoutons() {
  // The handlers are connected in the constructor, so one may run before Ouvrir has supplied the
  // services.
  if (!FInfos) return;
  const bool actif = FFrameParametres->Actif();
  const bool etablissements =
      !FFrameHeberge->EtablissementsAExporter().empty() || !FFramePath->EtablissementsAExporter().empty();
  // With the export off, the button stays enabled so that switching it off can be saved. With it
  // on, at least one establishment and one filter are needed: unticking the last filter disables
  // the button.
  FBtnExporter->setEnabled(!actif || (etablissements && !FParametres.GenreFiltres.EstVide()));
}

// The two choices are in different groups, so the exclusion is done by hand here and in
// RBPathClick. The other tick must change before the activation is recomputed, since that reads
// both.
void TFrame_ExportBrelcam::RBHebergeClick() {
  ChangerCocheSansClic(FRBPath, false);
  MettreAJourActivation();
}

void TFrame_ExportBrelcam::RBPathClick() {
  ChangerCocheSansClic(FRBHeberge, false);
  MettreAJourActivation();
}

// Rereads the whole set of boxes instead of toggling one filter, so the same handler serves them
// all.
void TFrame_ExportBrelcam::CheckBoxConditionClick() {
  FParametres.GenreFiltres = FiltresCoches(Conditions());
  ActualiserBoutons();
}

// True when the destination and the trigger are both saved. Any other outcome returns false, which
// leaves the dialog open with its entries.
bool TFrame_ExportBrelcam::Enregistrer() {
  CollecterDeclencheur(*FFrameParametres, FDeclencheur);
  // Both frames receive the current filters, but only the ticked one is saved below.
  FFrameHeberge->SetFiltres(FParametres.GenreFiltres);
  FFramePath->SetFiltres(FParametres.GenreFiltres);
  TFrameOptionsDBFPourExportENT* options = FRBHeberge->Checked() ? FFrameHeberge : FFramePath;
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  // Collects the establishments that could not be saved. A refused trigger adds the main one, so a
  // single message covers both cases.
  std::vector<uint32_t> echecs;
  try {
    // An invalid row stops the save before anything is written; it stays red.
    if (options->Enregistrer(FInfos->GetSujet(), echecs)) return false;
    // The trigger only once every destination is written.
    if (echecs.empty() && !FInfos->ModifierDeclencheurClientServeur(principal, FDeclencheur))
      echecs.push_back(principal);
    if (echecs.empty()) return true;
    QStringList noms;
    for (const uint32_t numero : echecs) noms << FInfos->LireNomEtablissement(numero);
    AfficherMessageAvecTitre(SEtablissementsNonEnregistres.Charger() + u"\r\n"_qs + noms.join(u"\r\n"_qs),
                             SExportImpossible.Charger());
  } catch (const std::exception& e) {
    // An exception while saving is shown under the same title and counts as a failure, so it
    // doesn't leave the click handler.
    AfficherMessageAvecTitre(QString::fromUtf8(e.what()), SExportImpossible.Charger());
  }
  return false;
}

void TFrame_ExportBrelcam::BtnExporterClick() {
  if (Enregistrer()) Fermer(kResultatOk);
}

void TFrame_ExportBrelcam::BtnAnnulerClick() { Fermer(kResultatAnnuler); }

// Ends the dialog through the top-level window; if that is not a TOvSkinForm, nothing happens.
void TFrame_ExportBrelcam::Fermer(int32_t resultat) {
  if (auto* fiche = dynamic_cast<TOvSkinForm*>(window())) fiche->SetModalResult(resultat);
}

bool AfficherExportVersBrelcam(IExportVelmoVersENT_Kel* infos, TypeExportGenre genre) {
  auto fiche = std::make_unique<TOvSkinForm>(nullptr, QString(), 1);
  // The form is the frame's parent and owns it, so the frame is not deleted here, even on the
  // early return.
  auto* frame = new TFrame_ExportBrelcam(fiche.get());
  if (!frame->Ouvrir(infos, genre, true)) {
    AfficherMessageAvecTitre(SRNEObligatoire.Charger(), SParametresExportIncomplets.Charger());
    return false;
  }
  return ExecuterDialogueExport(*fiche, frame, frame->Titre());
}

// accesInternet serves the ENT dialog alone; the Brelcam route ignores it.
bool AfficherExportAuto(IExportVelmoVersENT_Kel* infos, TypeExportGenre genre, std::function<bool()> accesInternet) {
  if (EstGenreBrelcam(genre)) return AfficherExportVersBrelcam(infos, genre);
  return AfficherExportVersENT(infos, std::move(accesInternet));
}

}  // namespace orvane
