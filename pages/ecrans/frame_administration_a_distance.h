// The remote administration page of a local server
// (TFrameAdministrationADistance): the switch in the title panel, the
// administration port, "Valeurs par défaut", and the list of the blocks
// allowed to connect, each created or edited through the IP range dialog
// (fiche_ajoute_plage_ip.h) and deleted with the Delete key. The frame
// shows what its widget-free model (pages/publication/modele_administration_a_distance.h)
// computes and redraws at each refresh of the server's normal list; its
// factory (TInstanciateurFrameAdministrationADistance) is the one of the
// tab "ADMINISTRATIONDISTANCE".
//
//   InstallerEcransAdministrationADistance();   // the server models' place, before the console runs
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "pages/publication/modele_administration_a_distance.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/panneau/skin_liste.h"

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
class TInfoColonneOvSkinListe1 : public TOvInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  explicit TInfoColonneOvSkinListe1(TFrameAdministrationADistance* page) : FPage(page) {}
  static TInfoColonneOvSkinListe1* CreateCol(TFrameAdministrationADistance* page, TOvSkinListe* liste, int32_t indexNom,
                                             int32_t largeur, const QString& hint);

  // The row's block in bold.
  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  // The list shows its creation caption.
  void DessinerCelluleCreation(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  // The row's block (the creation row's: a new one) through the page.
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                 bool& continuerEdition) override;

 private:
  TFrameAdministrationADistance* FPage;
};

class TFrameAdministrationADistance : public TOvSkinFrame {
 public:
  // Over the entity's manager, subscribed to the entity's refresh in the
  // normal list.
  TFrameAdministrationADistance(QWidget* proprietaire, TGestionServeurAdministre* entite);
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
  // Deletes the block of the selected row.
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
  TOvSkinListe* Liste() const { return FListe; }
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
  TOvSkinListe* FListe;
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
