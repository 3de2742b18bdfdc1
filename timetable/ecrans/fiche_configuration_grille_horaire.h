// The grid settings dialog of a new base (TFicheConfigurationGrilleHoraire),
// "Paramétrage de la grille horaire": the working days, the number of
// sequences a day and the places a sequence is cut into, over a
// TypeParametresGrilleNouvelleBase handed back when validated. The
// timetable's grid settings (TParametrageGrilleNouvelleBase) open it for the
// base-file commands, and InstallerCreationsTimetable adds the timetable's
// tools to the console's makers.
//
//   TFicheConfigurationGrilleHoraire fiche(parametres);
//   if (fiche.ExecuterModal() == kResultatOk) parametres = fiche.Parametres();
//
// Main thread only.
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "pages/parametrage_grille_nouvelle_base.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <array>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace orvane {

class TOvButton;
struct TypeCreationsServicesConsole;

OV_TEXTE_RESSOURCE(STitreParametrageGrilleHoraire, "Paramétrage de la grille horaire");
OV_TEXTE_RESSOURCE(SSequencesParJourGrille, "Nombre de séquences par jour");
OV_TEXTE_RESSOURCE(SPlacesParSequenceGrille, "Pas horaire (places par séquence)");
OV_TEXTE_RESSOURCE(SValiderGrille, "Valider");
OV_TEXTE_RESSOURCE(SAnnulerGrille, "Annuler");

// The places a sequence may be cut into.
inline constexpr std::array<uint32_t, 6> kPlacesParSequencePossibles = {1, 2, 3, 4, 6, 12};

class TFicheConfigurationGrilleHoraire : public TOvSkinForm {
 public:
  explicit TFicheConfigurationGrilleHoraire(const TypeParametresGrilleNouvelleBase& parametres,
                                            QWidget* proprietaire = nullptr);

  // The record with the inputs.
  TypeParametresGrilleNouvelleBase Parametres() const;

  std::array<QCheckBox*, 7> CasesJours() const { return FJours; }
  QSpinBox* SequencesParJour() const { return FSequences; }
  QComboBox* PlacesParSequence() const { return FPlaces; }
  TOvButton* BtnValider() const { return FBtnValider; }
  TOvButton* BtnAnnuler() const { return FBtnAnnuler; }

 private:
  TypeParametresGrilleNouvelleBase FParametres;
  std::array<QCheckBox*, 7> FJours{};
  QSpinBox* FSequences;
  QComboBox* FPlaces;
  TOvButton* FBtnValider;
  TOvButton* FBtnAnnuler;
};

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
