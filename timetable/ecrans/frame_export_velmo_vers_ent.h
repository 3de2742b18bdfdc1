// The dialog "Export automatisé de l'emploi du temps vers un socle ENT"
// (TFrameExportVelmoVersENT): the platform, whether it may receive the data,
// the switch and trigger of the automatic export, the conditions that make
// the server export again and where each establishment's export goes; then
// save, or save and ask the server to export at once.
//
//   if (AfficherExportVersENT(infos)) ...   // saved
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "timetable/ecrans/frame_export_par_partenaire.h"
#include "timetable/ecrans/frame_parametres_auto.h"
#include "timetable/partenaires_export_ent.h"

namespace orvane {

class TOvButton;
class TOvCheckBox;
class TOvComboBox;
class TGestionServeurAdministre;
class TOvSkinForm;

OV_TEXTE_RESSOURCE(STitreExportVelmoVersENT, "Export automatisé de l'emploi du temps vers un socle ENT");
OV_TEXTE_RESSOURCE(SActiverExportVersENT, "Activer l'automatisation de l'export vers un ENT");
OV_TEXTE_RESSOURCE(SExplicationExportENT,
                   "L'automatisation de l'export vers un socle ENT permet de générer un nouveau fichier XML, "
                   "exploitable par votre socle.");
OV_TEXTE_RESSOURCE(SExplicationExportENTAutreProduit,
                   "Libres de droit et disponibles pour tous les ENT, les données générées par Brelcam sont "
                   "chiffrées afin d'en garantir la sécurité.");
OV_TEXTE_RESSOURCE(SExplicationExportENTVelmo,
                   "Seuls les socles ayant acquis des droits garantissant la confidentialité des données peuvent "
                   "récupérer les données générées par Velmo.");
OV_TEXTE_RESSOURCE(SRNEObligatoire, "Vous devez préalablement remplir le numéro de votre établissement");
OV_TEXTE_RESSOURCE(SParametresExportIncomplets, "Paramètres d'export incomplets");
OV_TEXTE_RESSOURCE_NOMME(SServiceIndisponibleExportVelmo, SServiceIndisponible,
                         "Ce service est momentanément indisponible.");
OV_TEXTE_RESSOURCE(SReessayezUlterieurement, "Réessayez ultérieurement.");
OV_TEXTE_RESSOURCE(SExportImpossible, "Export impossible");
OV_TEXTE_RESSOURCE(SENTSansDroitsAutreProduit,
                   "Cet ENT n'a pas acquis de droits pour récupérer les données générées par Brelcam.");
OV_TEXTE_RESSOURCE(SENTSansDroitsVelmo,
                   "Cet ENT n'a pas acquis de droits pour récupérer les données générées par Velmo.");
OV_TEXTE_RESSOURCE(SSocleENT, "Socle ENT :");
OV_TEXTE_RESSOURCE(SSi, "Si");
OV_TEXTE_RESSOURCE(SSiEmploiDuTempsModifie, "... l'emploi du temps a été modifié");
OV_TEXTE_RESSOURCE(SSiAbsencesSaisies, "... des absences ont été saisies");
OV_TEXTE_RESSOURCE(SSiGAEVModifies, "... les groupes à effectif variable ont été modifiés");
OV_TEXTE_RESSOURCE(SSiElevesChangeClasse, "... des élèves ont changé de classe et/ou de groupe");
OV_TEXTE_RESSOURCE(SDeclencherExport, "&Déclencher l'export");
OV_TEXTE_RESSOURCE(SEnregistrer, "&Enregistrer");
OV_TEXTE_RESSOURCE_NOMME(SAnnulerExportVelmo, SAnnuler, "&Annuler");
OV_TEXTE_RESSOURCE(SDeclenchementManuelEffectue, "Déclenchement manuel de l'export automatique effectué.");
OV_TEXTE_RESSOURCE(SEtablissementsNonEnregistres,
                   "Les paramètres de ces établissements n'ont pas pu être enregistrés :");
OV_TEXTE_RESSOURCE(SEtablissementsSansDestination,
                   "Ces établissements n'ont pas de destination valide ; leur export sera enregistré vide :");

// The check boxes of the conditions that make the server export again.
struct TypeCasesConditionsExport {
  TOvCheckBox* Velmo;
  TOvCheckBox* Absences;
  TOvCheckBox* GAEV;
  TOvCheckBox* Ressources;
};
// The conditions ticked.
TypeFiltresImportExport FiltresCoches(const TypeCasesConditionsExport& cases);
// Ticks the conditions without the boxes' click handlers.
void CocherFiltres(const TypeCasesConditionsExport& cases, const TypeFiltresImportExport& filtres);
// "Si" and the four conditions' captions.
void LibellerConditions(TOvLabel* si, const TypeCasesConditionsExport& cases);
// The trigger frame's switch, time and period into the trigger, run at
// regular intervals by any service.
void CollecterDeclencheur(const TFrameNewParametresAuto& frame, TypeDeclencheurTacheAuto& declencheur);
// Lays the export frame over the whole form, titled, the form sized to it.
void DisposerDialogueExport(TOvSkinForm& fiche, QWidget* frame, const QString& titre);
// The same, then runs it modally; true when it closed with OK.
bool ExecuterDialogueExport(TOvSkinForm& fiche, QWidget* frame, const QString& titre);

class TFrameExportVelmoVersENT : public TOvSkinFrame {
 public:
  explicit TFrameExportVelmoVersENT(QWidget* proprietaire = nullptr);

  using TOvSkinFrame::Initialiser;

  // Fills the frame; false when the main establishment has no RNE.
  bool Ouvrir(IExportVelmoVersENT_Kel* infos, bool automatique);
  QString Titre() const { return FTitre; }

  // The handlers, as the controls run them.
  void ComboBoxSocleENTChange();
  void CheckBoxConditionClick();
  void BtnExporterClick();
  void BtnExporterImmediatementClick();
  void BtnAnnulerClick();

  // The confirmation before a customer's data leave (replaceable in tests).
  std::function<bool(bool baseClient)> ConfirmerEnvoi;
  // The Internet access test after a failed exchange with the platform's
  // web service (replaceable; none answers false).
  std::function<bool()> AccesInternet;
  // Answers true to save anyway the establishments named (replaceable).
  std::function<bool(const QStringList& etablissements)> AccepterSansDestination;

  TFrameNewParametresAuto* FrameParametres() const { return FFrameParametres; }
  TFrameExportParPartenaire* FramePartenaire() const { return FFramePartenaire; }
  TOvComboBox* ComboBoxSocleENT() const { return FComboBoxSocleENT; }
  TOvLabel* LabelPasLesDroits() const { return FLabelPasLesDroits; }
  TOvSkinPanel* PanelConditionsExportAuto() const { return FPanelConditionsExportAuto; }
  TOvButton* BtnExporter() const { return FBtnExporter; }
  TOvButton* BtnExporterImmediatement() const { return FBtnExporterImmediatement; }
  const QString& Socle() const { return FSocleENT; }

 private:
  TypeCasesConditionsExport Conditions() const {
    return {FCheckBoxVelmo, FCheckBoxAbsences, FCheckBoxGAEV, FCheckBoxRessources};
  }
  void LireInformationSocle();
  void Actualiser();
  void ActualiserBoutons();
  // Writes the settings and the trigger; false when a write failed (the
  // establishments concerned are then named to the user).
  bool Enregistrer();
  void Fermer(int32_t resultat);

  IPtr<IExportVelmoVersENT_Kel> FInfos;
  TFrameNewParametresAuto* FFrameParametres;
  TFrameExportParPartenaire* FFramePartenaire;
  TOvLabel* FLabelExplication;
  TOvLabel* FLabelChoixSocleENT;
  TOvComboBox* FComboBoxSocleENT;
  TOvLabel* FLabelPasLesDroits;
  TOvSkinPanel* FPanelConditionsExportAuto;
  TOvLabel* FLabelSi;
  TOvCheckBox* FCheckBoxVelmo;
  TOvCheckBox* FCheckBoxAbsences;
  TOvCheckBox* FCheckBoxRessources;
  TOvCheckBox* FCheckBoxGAEV;
  TOvButton* FBtnAnnuler;
  TOvButton* FBtnExporter;
  TOvButton* FBtnExporterImmediatement;

  QString FSocleENT;
  TypeDeclencheurTacheAuto FDeclencheur;
  TypeFiltresImportExport FFiltres;
  TypeInformationsSocleENT FInfosSocle;
  TypeTabInfosPartenaireENT FSocles;
  bool FSocleEnErreur = true;
  QString FTitre;
};

// Opens the dialog on those settings, with that Internet access test;
// true when saved.
bool AfficherExportVersENT(IExportVelmoVersENT_Kel* infos, std::function<bool()> accesInternet = {});
// The Internet access test with the HTTP pool of that server (false
// without one).
bool AccesInternetDuServeur(TGestionServeurAdministre* serveurParam);

}  // namespace orvane
