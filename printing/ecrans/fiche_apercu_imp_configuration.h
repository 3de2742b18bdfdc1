// The page range and copies dialog of the print preview: all pages, the
// page shown or a range, and the number of copies, then "Imprimer" (print
// at once) or "Fermer" (keep the choice). The choice travels in the
// dialog's TDocumentImprime, which the preview fills before showing it and
// reads after.
//
//   TFicheApercuImpConfiguration dialogue(fiche);
//   dialogue.DocumentImprime().FNombrePage = 12;
//   dialogue.DocumentImprime().FPageCourante = 5;
//   dialogue.DocumentImprime().FNombreCopie = 1;
//   dialogue.ExecuterModal();
//   if (dialogue.DocumentImprime().FImprimerDepuisConfig) ...
//
// The page fields feed the range whichever choice is checked. Every typed
// value is checked: a page outside the document or a reversed range, and
// a text that is not a number, put the stored value back; copies are at
// least 1. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <cstdint>
#include <memory>

namespace orvane {
class TOvButton;
class TOvEdit;
class TOvGroupBox;
class TOvLabel;
class TOvRadioButton;
}  // namespace orvane

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SPagesAImprimer, "Pages à imprimer");
OV_TEXTE_RESSOURCE(SSelectionDePages, "Sélection de pages");
OV_TEXTE_RESSOURCE(SToutesLesPages, "Toutes");
OV_TEXTE_RESSOURCE(SPageCourante, "Page courante");
OV_TEXTE_RESSOURCE(SNumeroAbrege, "n°");
OV_TEXTE_RESSOURCE(SPagesChoisies, "Pages");
OV_TEXTE_RESSOURCE(SPagesDe, "de");
OV_TEXTE_RESSOURCE(SPagesA, "à");
OV_TEXTE_RESSOURCE(SNombreDeCopies, "Nb. de copies");
OV_TEXTE_RESSOURCE(SBoutonFermerConfiguration, "Fermer");
OV_TEXTE_RESSOURCE(SBoutonImprimerConfiguration, "Imprimer");

// What the dialog chose: a plain record.
struct TDocumentImprime {
  int32_t FNombrePage = 0;
  int32_t FPremierePage = 0;
  int32_t FDernierePage = 0;
  int32_t FPageCourante = 0;
  int32_t FNombreCopie = 0;
  // Left with "Imprimer".
  bool FImprimerDepuisConfig = false;
};

class TFicheApercuImpConfiguration : public TOvSkinForm {
 public:
  explicit TFicheApercuImpConfiguration(QWidget* proprietaire = nullptr);
  ~TFicheApercuImpConfiguration() override;

  TDocumentImprime& DocumentImprime() { return *FDocumentImprime; }

  // What the dialog does when shown: the captions, "Toutes" checked, the
  // range and current-page choices enabled only above one page, the fields
  // written from the record.
  void FormShow();
  void RadioBoutonToutesLesPagesClick();
  void RadioBoutonPageEnCoursClick();
  // The two fields' numbers, each held within 1 .. FNombrePage; a field
  // that holds no number keeps the stored end.
  void RadioBoutonPagesChoisiesClick();
  // A first page from 1 to the last page is kept; otherwise the field shows the stored one.
  void EditPremierePageImpChange();
  // A last page from the first page to FNombrePage is kept; otherwise the field shows the stored one.
  void EditDernierePageImpChange();
  // Empty, 0 or less is 1; a text that is not a number shows the stored count.
  void EditNombreCopiesChange();

  TOvGroupBox* GroupBoxSelectionPage() const { return FGroupBoxSelectionPage; }
  TOvRadioButton* RadioBoutonToutesLesPages() const { return FRadioBoutonToutesLesPages; }
  TOvRadioButton* RadioBoutonPageEnCours() const { return FRadioBoutonPageEnCours; }
  TOvRadioButton* RadioBoutonPagesChoisies() const { return FRadioBoutonPagesChoisies; }
  TOvEdit* EditPremierePageImp() const { return FEditPremierePageImp; }
  TOvEdit* EditDernierePageImp() const { return FEditDernierePageImp; }
  TOvEdit* EditNombreCopies() const { return FEditNombreCopies; }
  TOvLabel* LabelA() const { return FLabelA; }
  TOvButton* BoutonImprimer() const { return FBoutonImprimer; }
  TOvButton* BoutonFermer() const { return FBoutonFermer; }

 protected:
  void ApresAffichage() override { FormShow(); }

 private:
  std::unique_ptr<TDocumentImprime> FDocumentImprime;
  TOvGroupBox* FGroupBoxSelectionPage;
  TOvRadioButton* FRadioBoutonToutesLesPages;
  TOvRadioButton* FRadioBoutonPageEnCours;
  TOvRadioButton* FRadioBoutonPagesChoisies;
  TOvEdit* FEditPremierePageImp;
  TOvLabel* FLabelA;
  TOvEdit* FEditDernierePageImp;
  TOvLabel* FLabelNombreCopies;
  TOvEdit* FEditNombreCopies;
  TOvButton* FBoutonFermer;
  TOvButton* FBoutonImprimer;
};

}  // namespace orvane::impression
