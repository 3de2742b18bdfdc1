// The print-settings panel of lists and reports: which data to print
// (selection, extraction, all), the output kind (printer, e-mail, PDF,
// calendar, postal mail) with each kind's settings, the page layout (font
// and size, orientation, margins, header, title, footer), the printed
// list's columns, and the Print, Preview, Close and settings buttons. The
// panel builds all its controls; an owner form shows or hides its parts
// through the properties, moves values between the controls and the report
// options and attaches the held events to the controls. The panel itself
// fires only OnDefinirContenuListe and the transfer panel's events.
//
//   auto* panneau = new TOvSkinImprimanteListeDesign(fiche);
//   panneau->SetAvecChoixDonnees(false);
//   panneau->SetBoutonsVisible(BoutonsDe({BoutonFermer, BoutonImprimer}));
//   fiche->setFixedHeight(panneau->HauteurIdeale());
//
// Controls are found by their names (findChild). Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/lists/panneau/skin_transfert.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace orvane {
class TOvButton;
class TOvCheckBox;
class TOvComboBox;
class TOvGroupBox;
class TOvLabel;
class TOvSkinListeParametrable;
}  // namespace orvane

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SPanneauDonneesAImprimer, "Données à imprimer");
OV_TEXTE_RESSOURCE(SPanneauSelection, "Sélection");
OV_TEXTE_RESSOURCE(SPanneauExtraction, "Extraction");
OV_TEXTE_RESSOURCE(SPanneauTout, "Tout");
OV_TEXTE_RESSOURCE(SPanneauDetail, "Détail :");
OV_TEXTE_RESSOURCE(SPanneauTypeSortie, "Type de sortie");
OV_TEXTE_RESSOURCE(SPanneauImprimante, "Imprimante");
OV_TEXTE_RESSOURCE(SPanneauEmail, "E-mail");
OV_TEXTE_RESSOURCE(SPanneauPDF, "PDF");
OV_TEXTE_RESSOURCE(SPanneauIcal, "iCal");
OV_TEXTE_RESSOURCE(SPanneauMaileva, "Maileva");
OV_TEXTE_RESSOURCE(SPanneauNom, "Nom");
OV_TEXTE_RESSOURCE(SPanneauAucuneImprimante, "Aucune");
OV_TEXTE_RESSOURCE(SPanneauFormat, "Format");
OV_TEXTE_RESSOURCE(SPanneauNbCopies, "Nb. de copies :");
OV_TEXTE_RESSOURCE(SPanneauCopiesTriees, "Copies triées");
OV_TEXTE_RESSOURCE(SPanneauNoirEtBlanc, "Impression en noir et blanc");
OV_TEXTE_RESSOURCE(SPanneauLisibilite, "Améliorer la lisibilité");
OV_TEXTE_RESSOURCE(SPanneauUnDocumentParRessource, "Un document par ressource");
OV_TEXTE_RESSOURCE(SPanneauConfiguration, "Configuration");
OV_TEXTE_RESSOURCE(SPanneauJoindre, "Joindre");
OV_TEXTE_RESSOURCE(SPanneauExtensionPDF, "*.pdf");
OV_TEXTE_RESSOURCE(SPanneauProtege, "Protégé");
OV_TEXTE_RESSOURCE(SPanneauHintProtege, "Empêche toutes modifications du *.pdf");
OV_TEXTE_RESSOURCE(SPanneauImprimable, "Imprimable");
OV_TEXTE_RESSOURCE(SPanneauHintImprimable, "Empêche l'impression du *.pdf");
OV_TEXTE_RESSOURCE(SPanneauExtensionMhtml, "*.mhtml");
OV_TEXTE_RESSOURCE(SPanneauApercuCorps, "Aperçu (*.png) dans le corps du mail");
OV_TEXTE_RESSOURCE(SPanneauAjusterEditeur, "Ajuster dans l'éditeur de mail du destinataire s'il le permet");
OV_TEXTE_RESSOURCE(SPanneauExtensionIcs, "*.ics (iCal)");
OV_TEXTE_RESSOURCE(SPanneauA5, "A5");
OV_TEXTE_RESSOURCE(SPanneauA4, "A4");
OV_TEXTE_RESSOURCE(SPanneauA3, "A3");
OV_TEXTE_RESSOURCE(SPanneauPersonnalise, "Personnalisé");
OV_TEXTE_RESSOURCE(SPanneauL, "L :");
OV_TEXTE_RESSOURCE(SPanneauH, "H :");
OV_TEXTE_RESSOURCE(SPanneauFuseauSysteme, "Utiliser le fuseau horaire des paramètres système");
OV_TEXTE_RESSOURCE(SPanneauSansFuseau, "Ne pas se référer au fuseau horaire");
OV_TEXTE_RESSOURCE(SPanneauPDFParRessource, "Un document *.pdf par ressource");
OV_TEXTE_RESSOURCE(SPanneauOuvrirDossier, "Ouvrir le dossier à l'issue de la génération");
OV_TEXTE_RESSOURCE(SPanneauDateDansNom, "Ajouter la date au nom du fichier");
OV_TEXTE_RESSOURCE(SPanneauMiseEnPage, "Mise en page");
OV_TEXTE_RESSOURCE(SPanneauContenu, "Contenu");
OV_TEXTE_RESSOURCE(SPanneauOptions, "Options");
OV_TEXTE_RESSOURCE(SPanneauAutresOptions, "Autres options");
OV_TEXTE_RESSOURCE(SPanneauParametresEmail, "Paramètres e-mail");
OV_TEXTE_RESSOURCE(SPanneauPolice, "Police");
OV_TEXTE_RESSOURCE(SPanneauTailleStandard, "Taille standard");
OV_TEXTE_RESSOURCE(SPanneauOrientation, "Orientation");
OV_TEXTE_RESSOURCE(SPanneauPortrait, "Portrait");
OV_TEXTE_RESSOURCE(SPanneauPaysage, "Paysage");
OV_TEXTE_RESSOURCE(SPanneauMarges, "Marges (cm)");
OV_TEXTE_RESSOURCE(SPanneauHaut, "Haut :");
OV_TEXTE_RESSOURCE(SPanneauBas, "Bas :");
OV_TEXTE_RESSOURCE(SPanneauGauche, "Gauche :");
OV_TEXTE_RESSOURCE(SPanneauDroite, "Droite :");
OV_TEXTE_RESSOURCE(SPanneauEnteteEtPied, "En-tête et pied de page");
OV_TEXTE_RESSOURCE(SPanneauEntete, "En-tête");
OV_TEXTE_RESSOURCE(SPanneauDateEtHeure, "Date et heure");
OV_TEXTE_RESSOURCE(SPanneauNumeroPage, "Numéro de page");
OV_TEXTE_RESSOURCE(SPanneauNomBase, "Nom de base");
OV_TEXTE_RESSOURCE(SPanneauNomEtablissement, "Nom de l'établissement");
OV_TEXTE_RESSOURCE(SPanneauTitreDePage, "Titre de page");
OV_TEXTE_RESSOURCE(SPanneauChoixEntete, "Choix en-tête");
OV_TEXTE_RESSOURCE(SPanneauPiedDePage, "Pied de page");
OV_TEXTE_RESSOURCE(SPanneauChoixPied, "Choix pied de page");
OV_TEXTE_RESSOURCE(SPanneauPersonnalisationColonnes, "Personnalisation des colonnes");
OV_TEXTE_RESSOURCE(SPanneauImprimer, "Imprimer");
OV_TEXTE_RESSOURCE(SPanneauApercu, "Aperçu");
OV_TEXTE_RESSOURCE(SPanneauFermer, "Fermer");
OV_TEXTE_RESSOURCE(SPanneauGestionParametres, "Gestion des paramètres d'impression");

// The buttons of the panel, as bits of TypeBoutons.
enum TypeBouton : uint8_t { BoutonFermer, BoutonApercu, BoutonImprimer, BoutonFormatImpression };
using TypeBoutons = uint8_t;
constexpr TypeBoutons BoutonsDe(std::initializer_list<TypeBouton> boutons) {
  TypeBoutons ensemble = 0;
  for (const TypeBouton b : boutons) ensemble = static_cast<TypeBoutons>(ensemble | (1u << b));
  return ensemble;
}

// The page control of the panel: a plain page control.
class TPageControlHacked : public TOvPageControl {
 public:
  using TOvPageControl::TOvPageControl;
};

// What answers the transfer panel's callbacks when the panel has no event for them.
class IGestionTransfertImpression : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionTransfertImpression, IInterface, "{8E5A2C47-1B9D-4F0E-A6C3-72D41E9B5F08}")
  virtual void ListeChange(TOvSkinTransfert* transfert) = 0;
  virtual bool RequetePassage(TOvSkinTransfert* transfert, Cardinal element) = 0;
  virtual bool AutoriserBoutonBas(TOvSkinTransfert* transfert) = 0;
  virtual bool AutoriserBoutonHaut(TOvSkinTransfert* transfert) = 0;
  virtual QString InfoDragOrigine(TOvSkinTransfert* transfert, int32_t col, int32_t row) = 0;
  virtual QString InfoDragDestination(TOvSkinTransfert* transfert, int32_t col, int32_t row) = 0;
  virtual void DimensionnerColonnes(TOvSkinTransfert* transfert) = 0;
};

// A replaceable caption of the Options and Autres options tabs.
using TFournisseurLegende = std::function<QString()>;
void SetFournisseurLegendeOptions(TFournisseurLegende fournisseur);
void SetFournisseurLegendeAutresOptions(TFournisseurLegende fournisseur);

class TOvSkinImprimanteListeDesign : public TOvCustomSkinPanel {
 public:
  using TOnEvenement = std::function<void(QObject* sender)>;
  using TOnClickButton = std::function<void(QObject* sender, int32_t bouton)>;
  using TOnDefinirContenuListe = std::function<void(QObject* sender, TOvSkinTransfert* transfert)>;
  using TOnListeChange = std::function<void(QObject* sender, TOvSkinTransfert* transfert)>;
  using TOnSurRequetePassage = std::function<bool(QObject* sender, TOvSkinTransfert* transfert, Cardinal element)>;
  using TOnSurAutoriserBouton = std::function<bool(QObject* sender, TOvSkinTransfert* transfert)>;
  using TOnClickBoutonDeplacement =
      std::function<void(QObject* sender, TOvSkinTransfert* transfert, Cardinal element1, Cardinal element2)>;

  explicit TOvSkinImprimanteListeDesign(QWidget* proprietaire = nullptr);
  ~TOvSkinImprimanteListeDesign() override;

  // Fills the font, size and copies lists, calls OnDefinirContenuListe and
  // sets the enabled states; run once when the panel is first shown.
  void Loaded();
  // The height the panel needs for its visible parts and tabs.
  int32_t HauteurIdeale() const;
  // Visibilities, heights and stacking of the parts after a change.
  void Relayout();

  TOvSkinListeParametrable* ListeParametrable() const { return FListeParametrable; }
  void SetListeParametrable(TOvSkinListeParametrable* liste);
  bool AvecChoixOrientation() const { return FAvecChoixOrientation; }
  void SetAvecChoixOrientation(bool valeur);
  bool AvecChoixMarges() const { return FAvecChoixMarges; }
  void SetAvecChoixMarges(bool valeur);
  bool AvecChoixPolice() const { return FAvecChoixPolice; }
  void SetAvecChoixPolice(bool valeur);
  bool AvecChoixDonnees() const { return FAvecChoixDonnees; }
  void SetAvecChoixDonnees(bool valeur);
  bool AvecChoixCible() const;
  void SetAvecChoixCible(bool valeur);
  bool AvecChoixInfosPageEntete() const;
  void SetAvecChoixInfosPageEntete(bool valeur);
  bool AvecChoixInfosPageTitreDePage() const;
  void SetAvecChoixInfosPageTitreDePage(bool valeur);
  bool AvecChoixInfosPagePiedDePage() const;
  void SetAvecChoixInfosPagePiedDePage(bool valeur);
  bool AvecOnglets() const;
  void SetAvecOnglets(bool valeur);
  TypeBoutons BoutonsVisible() const { return FBoutonsVisible; }
  void SetBoutonsVisible(TypeBoutons boutons);
  bool AffichageUnDocumentParRessource() const { return FAffichageUnDocumentParRessource; }
  void SetAffichageUnDocumentParRessource(bool valeur);
  bool AffichagePDFUnDocumentParRessource() const { return FAffichagePDFUnDocumentParRessource; }
  void SetAffichagePDFUnDocumentParRessource(bool valeur);
  bool AffichageEmailApercuDansLeCorpsDuMail() const { return FAffichageEmailApercuDansLeCorpsDuMail; }
  void SetAffichageEmailApercuDansLeCorpsDuMail(bool valeur);
  bool AffichageAdapterLisibiliteNoirEtBlanc() const { return FAffichageAdapterLisibiliteNoirEtBlanc; }
  void SetAffichageAdapterLisibiliteNoirEtBlanc(bool valeur);
  bool Contenu_Affichage() const { return FContenuAffichage; }
  void SetContenu_Affichage(bool valeur);
  bool Options_Affichage() const { return FOptionsAffichage; }
  void SetOptions_Affichage(bool valeur);
  bool Options2_Affichage() const { return FOptions2Affichage; }
  void SetOptions2_Affichage(bool valeur);
  bool B_DetailRessources() const { return FDetailRessources; }
  void SetB_DetailRessources(bool valeur);
  int32_t HauteurPanelSurChoixDonnees() const;
  void SetHauteurPanelSurChoixDonnees(int32_t hauteur);
  int32_t HauteurPanelSousChoixDonnees() const;
  void SetHauteurPanelSousChoixDonnees(int32_t hauteur);
  int32_t HauteurPanelSousChoixCible() const;
  void SetHauteurPanelSousChoixCible(int32_t hauteur);
  int32_t HauteurPanelSousOnglet() const;
  void SetHauteurPanelSousOnglet(int32_t) {}
  int32_t TailleFontMin() const { return FTailleFontMin; }
  // Taken only from 1 to 39; never above the maximum.
  void SetTailleFontMin(int32_t taille);
  int32_t TailleFontMax() const { return FTailleFontMax; }
  // Taken only from 1 to 39; never below the minimum.
  void SetTailleFontMax(int32_t taille);

  // The default handler of the transfer panel's callbacks (counted).
  void SetGestionTransfert(IGestionTransfertImpression* gestion) { FGestionTransfert = gestion; }
  TOvSkinTransfert* Transfert() const { return FTransfert; }
  TPageControlHacked* PageControle() const { return FPageControle; }

  // Held for the owner, which attaches them to the controls.
  TOnClickButton OnClickButton, FormatImpressionOnClickButton, InsererTitreBalisesOnClickButton, PortraitOnClickButton,
      PaysageOnClickButton, NoirEtBlancOnClickButton, AdapterLisibiliteOnClickButton, CopiesTrieesOnClickButton,
      ConfigurationOnClickButton;
  TOnEvenement MargeHautOnExit, MargeDroiteOnExit, MargeBasOnExit, MargeGaucheOnExit, OnChkSelectionClick,
      OnChkExtractionClick, OnChkToutClick, ChangeCibleOnClick, OptionsPDFOnClick, OptionsMailOnClick,
      OnClickUnDocumentParRessource, OnClickUnDocumentParRessourcePDF, OnClickAvecEtab;
  TOnClickBoutonDeplacement OnEdtSelectionClickBoutonBas, OnEdtSelectionClickBoutonHaut;
  // Fired by the panel.
  TOnDefinirContenuListe OnDefinirContenuListe;
  TOnListeChange OnEdtSelectionListeChange;
  TOnSurRequetePassage OnEdtSelectionSurRequetePassage;
  TOnSurAutoriserBouton OnEdtSelectionSurAutoriserBoutonBas, OnEdtSelectionSurAutoriserBoutonHaut;

 protected:
  bool event(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  void ConstruireDonnees();
  void ConstruireSortie();
  void ConstruireImprimante(QWidget* parent);
  void ConstruireEmail(QWidget* parent);
  void ConstruireFormatDocument(QWidget* parent, const QString& prefixe);
  void ConstruirePDF(QWidget* parent);
  void ConstruireOnglets();
  void ConstruireMiseEnPage(QWidget* onglet);
  void ConstruireBoutons();
  void BrancherTransfert();
  void RemplirTaillesFont();
  void ActualiserCadreMMP();
  void ActualiserActivations();
  void ApresChangementParent();
  // Shows or hides the part, then lays out again; nothing when it stays.
  void MontrerPartie(QWidget* partie, bool valeur);

  TOvSkinListeParametrable* FListeParametrable = nullptr;
  bool FAvecChoixOrientation = true;
  bool FAvecChoixMarges = true;
  bool FAvecChoixPolice = true;
  bool FAvecChoixDonnees = true;
  TypeBoutons FBoutonsVisible = BoutonsDe({BoutonFermer, BoutonApercu, BoutonImprimer});
  bool FAffichageUnDocumentParRessource = false;
  bool FAffichagePDFUnDocumentParRessource = false;
  bool FAffichageEmailApercuDansLeCorpsDuMail = true;
  bool FAffichageAdapterLisibiliteNoirEtBlanc = false;
  bool FContenuAffichage = false;
  bool FOptionsAffichage = false;
  bool FOptions2Affichage = false;
  bool FDetailRessources = false;
  int32_t FTailleFontMin = 1;
  int32_t FTailleFontMax = 40;
  bool FCharge = false;
  IPtr<IGestionTransfertImpression> FGestionTransfert;

  QWidget* FPanelSurChoixDonnees;
  TOvGroupBox* FGBRessAImprimer;
  QWidget* FPanelDetailRessAImprimer;
  QWidget* FPanelSousChoixDonnees;
  TOvGroupBox* FGBSortieImpression;
  QWidget* FPanelSousChoixCible;
  TPageControlHacked* FPageControle;
  QWidget* FTabMiseEnPage;
  QWidget* FTabContenu;
  QWidget* FTabOptions;
  QWidget* FTabAutresOptions;
  QWidget* FTabParametreEmail;
  QWidget* FCadreMMP;
  TOvGroupBox* FGBPolice;
  TOvGroupBox* FGBOrientation;
  TOvGroupBox* FGBMarges;
  TOvGroupBox* FGBTitrePage;
  QWidget* FPanelEntete;
  QWidget* FPanelTitrePage;
  QWidget* FPanelPiedDePage;
  TOvGroupBox* FGBContenu;
  TOvSkinTransfert* FTransfert;
  QWidget* FPanelSousOnglet;
  QWidget* FPanelSousListe;
  QWidget* FPanelBoutons;
  TOvButton* FBoutonPrint;
  TOvButton* FBoutonPreview;
  TOvButton* FBoutonQuitter;
  TOvButton* FBoutonFormatImpression;
  TOvLabel* FLabelImp2;
  TOvComboBox* FEFont;
  TOvComboBox* FETailleFont;
  TOvComboBox* FELabelCopies;
  TOvCheckBox* FCopiesTriees;
  TOvCheckBox* FImpressionNoirEtBlanc;
  TOvCheckBox* FAdapterLisibiliteNoirEtBlanc;
};

// The form base of the owners of a print-settings panel: it finds the
// panel among its children and fits its own height to it when shown.
class TOvSkinFormImpression : public TOvSkinForm {
 public:
  TOvSkinFormImpression(QWidget* proprietaire, const QString& texte, IInterface* interface);

  // For descendants: their controls' first values. Nothing here.
  virtual void InitialiserControles() {}
  // The first child that is a print-settings panel; null without one.
  TOvSkinImprimanteListeDesign* PanneauImpression() const;
  const QString& Texte() const { return FTexte; }
  IInterface* Interface() const { return FInterface.get(); }

 protected:
  // Client height := the panel's top + its ideal height + its bottom
  // margin when it aligns with margins; the panel then fills the form.
  void ApresAffichage() override;

 private:
  QString FTexte;
  IPtr<IInterface> FInterface;
};

}  // namespace orvane::impression
