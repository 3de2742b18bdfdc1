// The remote administration page of a local server
// (TFrameAdministrationADistance): the switch in the title panel, the
// administration port, "Valeurs par défaut", and the list of the blocks
// allowed to connect, each created or edited through the IP range dialog
// (fiche_ajoute_plage_ip.h) and deleted with the Delete key. The frame
// shows what its widget-free model (pages/modele_administration_a_distance.h)
// computes and redraws at each refresh of the server's normal list; its
// factory (TInstanciateurFrameAdministrationADistance) is the one of the
// tab "ADMINISTRATIONDISTANCE".
//
//   InstallerEcransAdministrationADistance();   // the server models' place, before the console runs
//
// Main thread only.
#pragma once

#include "console/affichage_as.h"
#include "pages/modele_administration_a_distance.h"
#include "ui/forms/cadre.h"
#include "ui/lists/skin_liste.h"

namespace orvane {

class TFrameAdministrationADistance;
class TFicheAjoutePlageIP;
class TGestionServeurAdministre;
class TOvButton;
class TOvCheckBox;
class TOvLabel;
class TOvPanelEdit;
class TOvPanelTitre;

// The list's one column ("MasqueIp"): its cells, title and edits handed to the page.
class TInfoColonneOvSkinListe1 : public TOvColonneTableauPage {
 public:
  static TInfoColonneOvSkinListe1* CreateCol(TFrameAdministrationADistance* APage, TOvListeTableau* AListe,
                                             int32_t AIndexNom, int32_t ALargeur, const QString& AHint);

  bool DessinerCellule(QPainter* peintre, const QRect& rectangle, int32_t ligne, uint8_t etat) override;
  QString DessinerCelluleTitre() override;
  bool DessinerCelluleCreation(QPainter* peintre, const QRect& rectangle) override;
  TypeHintCelluleListe Hint(int32_t ligne) override;
  void AppliquerProcedureEdition(int32_t colonne, int32_t ligne, TypeToucheDeValidation touche,
                                 bool& continuerEdition) override;

 private:
  TInfoColonneOvSkinListe1(TFrameAdministrationADistance* APage, TOvListeTableau* AListe, const QString& ANom,
                           int32_t ALargeur, const QString& AHint);
  TFrameAdministrationADistance* FPage;
};

class TFrameAdministrationADistance : public TOvSkinFrame {
 public:
  // Over the entity's manager, subscribed to the entity's refresh in the
  // normal list.
  TFrameAdministrationADistance(QWidget* proprietaire, TGestionServeurAdministre* AEntite);
  // Unsubscribes the page.
  ~TFrameAdministrationADistance() override;

  // The manager's values on the widgets and in the list.
  void AfficherParametres();
  void AjusterNombreLignes();

  // The handlers, as the widgets run them.
  void ChkActiverClick();
  void SaisirPort();
  void BtnDefautClick();
  // The row's block (-1: the creation row) through the IP range dialog.
  void EditerLigne(int32_t ligne);
  void ListesSurSuppression();

  // Runs the dialog modally (replaceable in tests); its modal result.
  std::function<int32_t(TFicheAjoutePlageIP&)> ExecuterDialogue;

  TModeleAdministrationADistance* Modele() const { return FModele.get(); }
  TOvPanelTitre* PanelTitre() const { return FPanelTitre; }
  TOvCheckBox* ChkAutoriser() const { return FChkAutoriser; }
  TOvLabel* LblPort() const { return FLblPort; }
  TOvPanelEdit* EditPort() const { return FEditPort; }
  TOvButton* BtnDefaut() const { return FBtnDefaut; }
  TOvLabel* LblPolitique() const { return FLblPolitique; }
  TOvLabel* LblInfoSecurite() const { return FLblInfoSecurite; }
  TOvListeTableau* Liste() const { return FListe; }
  TOvLabel* LabelAucuneAdresseDefinie() const { return FLabelAucuneAdresse; }
  TOvLabel* LabelErreurActivation() const { return FLabelErreurActivation; }
  TOvLabel* LabelExplication() const { return FLabelExplication; }

 protected:
  // The captions, the list and its column, then the settings shown.
  void Initialiser() override;

 private:
  TGestionServeurAdministre* FEntite;
  IPtr<TModeleAdministrationADistance> FModele;
  TOvPanelTitre* FPanelTitre;
  TOvCheckBox* FChkAutoriser;
  TOvLabel* FLblPort;
  TOvPanelEdit* FEditPort;
  TOvButton* FBtnDefaut;
  TOvLabel* FLblPolitique;
  TOvLabel* FLblInfoSecurite;
  TOvListeTableau* FListe;
  TOvLabel* FLabelAucuneAdresse;
  TOvLabel* FLabelErreurActivation;
  TOvLabel* FLabelExplication;
};

class TInstanciateurFrameAdministrationADistance : public TInstanciateurFrameAS {
 public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  // A new page over the entity as a server model; another entity raises EInvalidCast.
  QWidget* CreerFrame(QWidget* proprietaire) override;
};

// The product-family models' places of the page: its manager and its factory.
void InstallerEcransAdministrationADistance();

}  // namespace orvane
