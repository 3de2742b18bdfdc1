// The grid settings dialog of a new base (TFicheConfigurationGrilleHoraire),
// "Paramétrage de la grille horaire": the first day of the week, the working
// days, the cycle, the number and length of sequences and the step a
// sequence is cut into. The controls show the state of a
// TConfigurationGrilleHoraire and forward their inputs to it; the record is
// handed back when validated. The timetable's grid settings
// (TParametrageGrilleNouvelleBase) open it for the base-file commands, and
// InstallerCreationsTimetable adds the timetable's tools to the console's
// makers.
//
//   if (ParametrerGrilleNouvelleBase(parametres)) ...  // "Valider"
//
// Main thread only.
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "pages/bases/parametrage_grille_nouvelle_base.h"
#include "timetable/configuration_grille_horaire.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include <array>

class QWidget;

namespace orvane {

class TFicheConfigurationGrilleHoraire;
class TOvButton;
class TOvCheckBox;
class TOvComboBox;
class TOvFlatBoutonImage;
class TOvGridPanel;
class TOvLabel;
class TOvNumericEdit;
class TOvRadioButton;
class TOvSkinListe;
struct TypeCreationsServicesConsole;

OV_TEXTE_RESSOURCE(STitreParametrageGrilleHoraire, "Paramétrage de la grille horaire");
OV_TEXTE_RESSOURCE(SChoisissezPremierJour, "Choisissez le premier jour de la semaine");
OV_TEXTE_RESSOURCE(SChoisissezJoursOuvres, "Choisissez vos jours ouvrés (en blanc)");
OV_TEXTE_RESSOURCE(SInfoJoursOuvres,
                   "Votre semaine peut comporter de 1 à 7 jours que vous enlevez ou remettez d'un clic. Les jours en "
                   "gris ne seront pas pris en compte dans la base.");
OV_TEXTE_RESSOURCE(SDefinitionCycle, "Définition du cycle");
OV_TEXTE_RESSOURCE(SCyclePersonnalise, "Cycle personnalisé");
OV_TEXTE_RESSOURCE(SJoursOuvresCycle, "jours ouvrés");
OV_TEXTE_RESSOURCE(SIgnorerVacancesFeries, "Ignorer les vacances et jours fériés dans les cycles");
OV_TEXTE_RESSOURCE(SDecoupageJournee, "Découpage d'une journée");
OV_TEXTE_RESSOURCE(SNombreDeSequences, "Nombre de séquences :");
OV_TEXTE_RESSOURCE(SDureeDUneSequence, "Durée d'une séquence :");
OV_TEXTE_RESSOURCE(SUniteHeures, "Heures");
OV_TEXTE_RESSOURCE(SUniteMinutes, "Minutes");
OV_TEXTE_RESSOURCE(SDureeTotaleJournee, "Durée totale d'une journée :");
OV_TEXTE_RESSOURCE(SInfoDureeSequence1, "La durée d'une séquence sert au calcul des services des professeurs.");
OV_TEXTE_RESSOURCE(SInfoDureeSequence2,
                   "10 séquences de 60 minutes correspondent à une journée se déroulant entre 8h00 et 18h00.");
OV_TEXTE_RESSOURCE(SDecoupageSequence, "Découpage d'une séquence");
OV_TEXTE_RESSOURCE(SInfoDecoupageSequence,
                   "Le découpage des séquences permet de créer des cours en demi-heure, quart d'heure...");
OV_TEXTE_RESSOURCE(SPasEn2, "en 2");
OV_TEXTE_RESSOURCE(SPasEn3, "en 3");
OV_TEXTE_RESSOURCE(SPasEn4, "en 4");
OV_TEXTE_RESSOURCE(SPasEn6, "en 6");
OV_TEXTE_RESSOURCE(SPasEn12, "en 12");
OV_TEXTE_RESSOURCE(SPasAucun, "Aucun");
OV_TEXTE_RESSOURCE(SDureePasHoraire, "Durée de chaque pas horaire :");
OV_TEXTE_RESSOURCE(SAjouterSequences, "Ajouter");
OV_TEXTE_RESSOURCE(SEnleverSequences, "Enlever");
OV_TEXTE_RESSOURCE(SEnDebutDeJournee, "en début de journée");
OV_TEXTE_RESSOURCE(SEnFinDeJournee, "en fin de journée");
OV_TEXTE_RESSOURCE(SValiderGrille, "Valider");
OV_TEXTE_RESSOURCE(SAnnulerGrille, "Annuler");

// A column of the working-day list, named "1" to "7": the dialog draws it.
class TInfoColonneListeJoursOuvres : public TOvInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  TInfoColonneListeJoursOuvres(TFicheConfigurationGrilleHoraire* fiche, int numero) : FFiche(fiche), FNumero(numero) {}
  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;

 private:
  TFicheConfigurationGrilleHoraire* FFiche;
  int FNumero;
};

class TFicheConfigurationGrilleHoraire : public TOvSkinForm {
 public:
  explicit TFicheConfigurationGrilleHoraire(QWidget* proprietaire = nullptr);

  // The working record and the count of sequences to preselect.
  void Charger(const TypeParametresGrilleNouvelleBase& parametres);
  // The working record: days, first day and cycle length follow the
  // inputs; the rest is taken at validation.
  const TypeParametresGrilleNouvelleBase& Parametres() const { return FModele->Parametres(); }
  const TConfigurationGrilleHoraire& Modele() const { return *FModele; }

  // The handlers, as the controls run them.
  void CBPremierJourChange();
  // A press in the day list at that point of the list.
  void ListeJoursOuvresMouseDown(int32_t x, int32_t y);
  void RBCycleClcick();
  void ComboNBJoursCyclesChange();
  void CBSequencesChange();
  void ComboUniteDureeChange();
  void EditDureeSequenceChange();
  void EditDureeSequenceExit();
  void RBUnePlaceClick();
  // "Il faut au moins un jour ouvré." keeps the dialog open.
  void OKBtnClick();

  // The day cell of the list at a position from the first day.
  void DessinerJour(int position, const QRect& rectangle, TListVelmoDrawState etat);

  TOvComboBox* CBPremierJour() const { return FCBPremierJour; }
  TOvSkinListe* ListeJoursOuvres() const { return FListeJoursOuvres; }
  TOvRadioButton* RBCycleDUneSemaine() const { return FRBCycleDUneSemaine; }
  TOvRadioButton* RBCyclePersonnalise() const { return FRBCyclePersonnalise; }
  TOvComboBox* ComboNBJoursCycles() const { return FComboNBJoursCycles; }
  TOvCheckBox* CBMasquerFeries() const { return FCBMasquerFeries; }
  TOvComboBox* CBSequences() const { return FCBSequences; }
  TOvNumericEdit* EditDureeSequence() const { return FEditDureeSequence; }
  TOvComboBox* ComboUniteDuree() const { return FComboUniteDuree; }
  TOvLabel* LabelCalculDureeTotale() const { return FLabelCalculDureeTotale; }
  TOvLabel* LabelPasHoraireInfo2() const { return FLabelPasHoraireInfo2; }
  TOvLabel* LabelCalculDureePasHoraire() const { return FLabelCalculDureePasHoraire; }
  // "en 2", "en 3", "en 4", "en 6", "en 12", "Aucun", left to right.
  const std::array<TOvRadioButton*, 6>& BoutonsPas() const { return FBoutonsPas; }
  QWidget* GridPanelSequencesDebutFin() const { return FGridPanelSequencesDebutFin; }
  TOvButton* OKBtn() const { return FOKBtn; }
  TOvButton* CancelBtn() const { return FCancelBtn; }

 protected:
  // The display set-up.
  void ApresAffichage() override;

 private:
  void FormCreate();
  // The controls from the model.
  void AfficherSequences();
  // The counts offered, the day's total and the steps, from the length.
  void AfficherDecoupage();
  void AfficherPas();
  void AfficherJours();
  void AfficherCycle();
  void AjusterHauteur();

  std::unique_ptr<TConfigurationGrilleHoraire> FModele;
  // The controls' own changes do not come back as inputs.
  bool FMiseAJour = false;

  TOvComboBox* FCBPremierJour = nullptr;
  TOvSkinListe* FListeJoursOuvres = nullptr;
  TOvLabel* FLabelCycle = nullptr;
  TOvRadioButton* FRBCycleDUneSemaine = nullptr;
  TOvRadioButton* FRBCyclePersonnalise = nullptr;
  TOvComboBox* FComboNBJoursCycles = nullptr;
  TOvCheckBox* FCBMasquerFeries = nullptr;
  TOvComboBox* FCBSequences = nullptr;
  TOvNumericEdit* FEditDureeSequence = nullptr;
  TOvComboBox* FComboUniteDuree = nullptr;
  TOvLabel* FLabelCalculDureeTotale = nullptr;
  TOvLabel* FLabelPasHoraireInfo2 = nullptr;
  TOvLabel* FLabelCalculDureePasHoraire = nullptr;
  std::array<TOvRadioButton*, 6> FBoutonsPas{};
  TOvGridPanel* FGridPanelCycle = nullptr;
  TOvGridPanel* FGridPanelDecoupageSequence = nullptr;
  QWidget* FGridPanelSequencesDebutFin = nullptr;
  TOvFlatBoutonImage* FBtnFicheAide = nullptr;
  TOvButton* FOKBtn = nullptr;
  TOvButton* FCancelBtn = nullptr;
};

// Shows the dialog modally over the record; the record takes the dialog's
// working record whatever the outcome. True only through "Valider".
bool ParametrerGrilleNouvelleBase(TypeParametresGrilleNouvelleBase& parametres);

// The defaults of the timetable (InitSelonPays) and the dialog above.
class TParametrageGrilleNouvelleBase : public TObjetInterfacable, public IParametrageGrilleNouvelleBase {
 public:
  TParametrageGrilleNouvelleBase() : TObjetInterfacable(true) {}
  void InitSelonPays(TypeParametresGrilleNouvelleBase& parametres, TypePaysDistribution pays,
                     TypeProduitOrvane produit) override;
  bool EditerParametresGrille(TypeParametresGrilleNouvelleBase& parametres) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Adds the duration tool (IOutilDuree), the grid settings
// (IParametrageGrilleNouvelleBase), the about-the-base frames
// (IFabriqueFramesAProposBase), the restore dialog (IRestaurationBase) and
// the automatic exports' maker (IExportAutomatiseAS) to the product's tools
// of the console.
void InstallerCreationsTimetable(TypeCreationsServicesConsole& creations);

}  // namespace orvane
