// The IP range dialog (TFicheAjoutePlageIP): a block typed as its first
// address and a prefix length chosen in a list that shows each length with
// its IPv4 mask and note, or a range typed as its two bounds and shown as
// the blocks that cover it. The widgets mirror TModeleAjoutePlageIP
// (pages/publication/modele_ajoute_plage_ip.h) after each input; the addresses are
// typed in place over their fields.
//
//   TFicheAjoutePlageIP fiche(page);
//   fiche.Initialiser(bloc);
//   if (fiche.ExecuterModal() == kResultatOk) utiliser(fiche.Resultat());
//
// Main thread only.
#pragma once

#include "pages/publication/modele_ajoute_plage_ip.h"
#include "ui/forms/fiches/fiche_skin.h"

namespace orvane {

class TOvButton;
class TOvComboBox;
class TOvLabel;
class TOvListBox;
class TOvPanelEdit;
class TOvRadioButton;

class TFicheAjoutePlageIP : public TOvSkinForm {
 public:
  // Opens in block mode.
  explicit TFicheAjoutePlageIP(QWidget* proprietaire = nullptr);

  void Initialiser(const TypeAdresseIP& adresse);
  TypeTableauAdressesIP Resultat() const { return FModele.Resultat(); }

  // The inputs, as the fields' clicks run them.
  void SaisirAdresseBloc();
  void SaisirBornePlage(bool debut);
  void ChangerMode(TModeleAjoutePlageIP::TypeModePlageIP mode);

  const TModeleAjoutePlageIP& Modele() const { return FModele; }
  TOvButton* BtnOk() const { return FBtnOk; }
  TOvButton* BtnAnnuler() const { return FBtnAnnuler; }
  TOvRadioButton* RadioBloc() const { return FRadioBloc; }
  TOvRadioButton* RadioPlage() const { return FRadioPlage; }
  QWidget* PanelBloc() const { return FPanelBloc; }
  QWidget* PanelPlage() const { return FPanelPlage; }
  TOvPanelEdit* EditAdresseBloc() const { return FEditAdresseBloc; }
  TOvComboBox* ComboMasque() const { return FComboMasque; }
  TOvLabel* LabelIndication() const { return FLabelIndication; }
  TOvPanelEdit* EditDebutPlage() const { return FEditDebutPlage; }
  TOvPanelEdit* EditFinPlage() const { return FEditFinPlage; }
  TOvLabel* LabelBlocsPlage() const { return FLabelBlocsPlage; }
  TOvListBox* ListeBlocsPlage() const { return FListeBlocsPlage; }

 protected:
  // The wrapped texts follow the panels' width.
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The widgets from the model.
  void Afficher();
  void DessinerMasque(TCanvas& canvas, int32_t index, const QRect& rectangle, bool ferme);
  int32_t LargeurMasque(TCanvas& canvas, int32_t index);

  TModeleAjoutePlageIP FModele;
  TOvButton* FBtnOk;
  TOvButton* FBtnAnnuler;
  TOvRadioButton* FRadioBloc;
  TOvRadioButton* FRadioPlage;
  QWidget* FPanelBloc;
  TOvPanelEdit* FEditAdresseBloc;
  TOvComboBox* FComboMasque;
  TOvLabel* FLabelIndication;
  QWidget* FPanelPlage;
  TOvPanelEdit* FEditDebutPlage;
  TOvPanelEdit* FEditFinPlage;
  TOvLabel* FLabelBlocsPlage;
  TOvListBox* FListeBlocsPlage;
  // The columns of the open list's items, measured at the first request.
  int32_t FColonneMasque = 0;
  int32_t FColonneNote = 0;
};

}  // namespace orvane
