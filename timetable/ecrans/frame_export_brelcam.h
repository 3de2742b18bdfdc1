// The Brelcam transfer dialog (TFrame_ExportBrelcam), for the transfer to
// the current Brelcam (genre 10) and the XML export of its older versions
// (11): the switch and trigger of the automatic transfer, the conditions
// that make the server transfer again, whether the school's Brelcam is
// hosted by the maker (each establishment by its hosting number) or
// installed by the school (each by a folder), and the establishments;
// everything is kept under the subject "ClientServeur". Every row is checked
// before anything is written; the destinations are written before the
// trigger, each answer checked, and the trigger is never written after a
// save that stopped or failed.
//
//   AfficherExportAuto(infos, TypeExportGenre::Brelcam);   // the banner's command
//
// Main thread only.
#pragma once

#include "timetable/ecrans/frame_export_velmo_vers_ent.h"
#include "timetable/ecrans/frame_options_dbf_pour_export_ent.h"
#include "timetable/ecrans/frame_parametres_auto.h"

#include <functional>

namespace orvane {

class TOvButton;
class TOvCheckBox;
class TOvLabel;
class TOvRadioButton;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SActiverEnregistrementAutoBrelcam, "Activer l'enregistrement automatique pour Brelcam");
OV_TEXTE_RESSOURCE(SActiverExportAnciennesVersionsBrelcam,
                   "Activer l'automatisation de l'export vers Brelcam (anciennes versions)");
OV_TEXTE_RESSOURCE(
    SExplicationTransfertBrelcam,
    "L'automatisation du transfert permet de générer une copie de la base Velmo exploitable par Brelcam.");
OV_TEXTE_RESSOURCE(
    SExplicationExportAnciennesVersionsBrelcam,
    "L'automatisation de l'export vers Brelcam (anciennes versions) permet de générer un nouveau fichier "
    "XML, exploitable par votre Brelcam (anciennes versions).");
OV_TEXTE_RESSOURCE(SEnregistrerDans, "Enregistrer dans ...");
OV_TEXTE_RESSOURCE(SJeSuisHeberge, "Je suis hébergé, je renseigne mon n° hébergement");
OV_TEXTE_RESSOURCE(SJeNeSuisPasHeberge, "Je ne suis pas hébergé, je désigne un répertoire");

class TFrame_ExportBrelcam : public TOvSkinFrame {
 public:
  explicit TFrame_ExportBrelcam(QWidget* proprietaire = nullptr);

  using TOvSkinFrame::Initialiser;
  // Fills the frame when the main establishment has an RNE; answers whether it has.
  bool Ouvrir(IExportVelmoVersENT_Kel* infos, TypeExportGenre genre, bool automatique);
  // The dialog's title for the genre.
  QString Titre() const;

  // The handlers, as the controls run them.
  void RBHebergeClick();
  void RBPathClick();
  void CheckBoxConditionClick();
  void BtnExporterClick();
  void BtnAnnulerClick();

  TFrameNewParametresAuto* FrameParametres() const { return FFrameParametres; }
  TFrameOptionsDBFPourExportENT* FrameHeberge() const { return FFrameHeberge; }
  TFrameOptionsDBFPourExportENT* FramePath() const { return FFramePath; }
  TOvLabel* LabelExplication() const { return FLabelExplication; }
  TOvRadioButton* RBHeberge() const { return FRBHeberge; }
  TOvRadioButton* RBPath() const { return FRBPath; }
  TOvCheckBox* CheckBoxVelmo() const { return FCheckBoxVelmo; }
  TOvCheckBox* CheckBoxAbsences() const { return FCheckBoxAbsences; }
  TOvCheckBox* CheckBoxRessources() const { return FCheckBoxRessources; }
  TOvCheckBox* CheckBoxGAEV() const { return FCheckBoxGAEV; }
  TOvButton* BtnExporter() const { return FBtnExporter; }
  TOvButton* BtnAnnuler() const { return FBtnAnnuler; }

 private:
  TypeCasesConditionsExport Conditions() const {
    return {FCheckBoxVelmo, FCheckBoxAbsences, FCheckBoxGAEV, FCheckBoxRessources};
  }
  void MettreAJourActivation();
  void ActualiserBoutons();
  // Writes the destinations, then the trigger; false when a row is
  // invalid or a write failed (the establishments concerned are named).
  bool Enregistrer();
  void Fermer(int32_t resultat);

  IPtr<IExportVelmoVersENT_Kel> FInfos;
  TypeExportGenre FGenre = TypeExportGenre::Brelcam;
  bool FAutomatique = true;
  TypeDeclencheurTacheAuto FDeclencheur{};
  TypeExportationNewPourENT FParametres{};

  TOvLabel* FLabelExplication;
  TOvSkinPanel* FPanelAutomatique;
  TFrameNewParametresAuto* FFrameParametres;
  TOvSkinPanel* FPanelConditionsExportAuto;
  TOvLabel* FLabelSi;
  TOvCheckBox* FCheckBoxVelmo;
  TOvCheckBox* FCheckBoxAbsences;
  TOvCheckBox* FCheckBoxRessources;
  TOvCheckBox* FCheckBoxGAEV;
  TOvLabel* FLabelEnregistrer;
  TOvRadioButton* FRBHeberge;
  TOvSkinPanel* FPanelSaisieHeberge;
  TFrameOptionsDBFPourExportENT* FFrameHeberge;
  TOvRadioButton* FRBPath;
  TOvSkinPanel* FPanelSaisiePath;
  TFrameOptionsDBFPourExportENT* FFramePath;
  TOvButton* FBtnAnnuler;
  TOvButton* FBtnExporter;
};

// The dialog over those settings for genre 10 or 11 (12, 13: their hosted
// forms); true when saved. Without an RNE for the main establishment, says
// that it must be filled first and answers false.
bool AfficherExportVersBrelcam(IExportVelmoVersENT_Kel* infos, TypeExportGenre genre);
// The banner's export commands: genres 10 to 13 open the Brelcam dialog,
// the others the ENT export dialog (with that Internet access test).
bool AfficherExportAuto(IExportVelmoVersENT_Kel* infos, TypeExportGenre genre,
                        std::function<bool()> accesInternet = {});

}  // namespace orvane
