// The about-the-base dialog of a product-family server (TFicheAProposBase):
// the base's picture, version, name, last change, place and size; tabs with
// the history of its last operations, its main counts and the structure of
// its grid (the timetable's frames, frames_a_propos_base.h); the comment on
// the base, which an administrator with the right may change. "Fermer" (or
// Escape) sends a changed comment; closing the window sends nothing.
// AfficherAProposBase is the banner's command: the server asked once, the
// dialog shown modally, any failure on the way dropped silently.
//
//   AfficherAProposBase(modele, modele->InformationApplication());
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "pages/bases/gestion_a_propos_base.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace orvane {

class TGestionServeurAdministre;
class TOvButton;
class TOvLabel;

OV_TEXTE_RESSOURCE(SCaptionInformationsBase, "Informations sur la base");
OV_TEXTE_RESSOURCE(SCaptionAProposBase, "A Propos de la base %s");
OV_TEXTE_RESSOURCE(SFermerAProposBase, "Fermer");
OV_TEXTE_RESSOURCE(SConsulterJournalOperations, "Consulter le journal des opérations");
OV_TEXTE_RESSOURCE(SLibelleBaseAPropos, "Base :");
OV_TEXTE_RESSOURCE(SLibelleDerniereModification, "Dernière modification :");
OV_TEXTE_RESSOURCE(SLibelleEmplacement, "Emplacement :");
OV_TEXTE_RESSOURCE(SLibelleTailleFichier, "Taille du fichier :");
OV_TEXTE_RESSOURCE(STitreDernieresOperationsRealisees, "Dernières opérations réalisées");
OV_TEXTE_RESSOURCE(SOngletDernieresOperations, "Dernières opérations");
OV_TEXTE_RESSOURCE(SOngletDonneesPrincipales, "Données principales");
OV_TEXTE_RESSOURCE(SOngletStructureGrille, "Structure de la grille");
OV_TEXTE_RESSOURCE(STitreCommentaireBase, "Commentaire sur la base");

// The longest comment.
inline constexpr int32_t kLongueurMaxCommentaireBase = 255;

class TFicheAProposBase : public TOvSkinForm {
 public:
  explicit TFicheAProposBase(QWidget* proprietaire = nullptr);

  // Keeps the references and prepares the dialog (caption, picture,
  // information, frames, comment); raises what the references raise.
  void Initialiser(IInformationApplication* application, IGestionAProposBaseTremline* gestion,
                   IFournisseurDonneesQuantitativesBaseKel* donnees);

  // The product the dialog shows (its picture and version).
  TypeProduitOrvane ProduitMontre() const { return FProduitMontre; }

  QLabel* Img1() const { return FImg1; }
  TOvLabel* LabelValeurVersion() const { return FLabelValeurVersion; }
  TOvLabel* LabelValeurBase() const { return FLabelValeurBase; }
  TOvLabel* LabelValeurDate() const { return FLabelValeurDate; }
  TOvLabel* LabelValeurEmplacement() const { return FLabelValeurEmplacement; }
  TOvLabel* LabelValeurTaille() const { return FLabelValeurTaille; }
  TOvPageControl* PageControlBase() const { return FPageControlBase; }
  QWidget* TabDernieresOperations() const { return FTabDernieresOperations; }
  QWidget* TabDonnees() const { return FTabDonnees; }
  QWidget* TabStructureGrille() const { return FTabStructureGrille; }
  QWidget* PanelHistorique() const { return FPanelHistorique; }
  QWidget* PanelRecapitulatif() const { return FPanelRecapitulatif; }
  QWidget* PanelStructureBase() const { return FPanelStructureBase; }
  TOvLabel* LabelTitreCommentaire() const { return FLabelTitreCommentaire; }
  QPlainTextEdit* MemoCommentaire() const { return FMemoCommentaire; }
  TOvButton* BtnFermer() const { return FBtnFermer; }
  TOvButton* BtnConsulterJournal() const { return FBtnConsulterJournal; }

 private:
  // Sends a changed comment (when the memo is enabled), then closes with OK.
  void Fermer();
  void PreparerImage();
  void PreparerInformations();
  void PreparerFrames();

  IPtr<IInformationApplication> FApplication;
  IPtr<IGestionAProposBaseTremline> FGestion;
  IPtr<IFournisseurDonneesQuantitativesBaseKel> FDonnees;
  TypeProduitOrvane FProduitMontre = POV_NONASSIGNE;
  QString FCommentaire;

  QWidget* FPanelHaut;
  QLabel* FImg1;
  QWidget* FPanelInfosBase;
  TOvLabel* FLabelValeurVersion;
  TOvLabel* FLabelValeurBase;
  TOvLabel* FLabelValeurDate;
  TOvLabel* FLabelValeurEmplacement;
  TOvLabel* FLabelValeurTaille;
  TOvPageControl* FPageControlBase;
  QWidget* FTabDernieresOperations;
  QWidget* FTabDonnees;
  QWidget* FTabStructureGrille;
  QWidget* FPanelHistorique;
  QWidget* FPanelRecapitulatif;
  QWidget* FPanelStructureBase;
  TOvLabel* FLabelTitreCommentaire;
  QPlainTextEdit* FMemoCommentaire;
  TOvButton* FBtnFermer;
  TOvButton* FBtnConsulterJournal;
};

// The banner's command on a server: asks the server for its base's facts
// and counts, shows the dialog modally; any exception on the way is
// dropped (no message).
void AfficherAProposBase(TGestionServeurAdministre* serveur, IInformationApplication* application);

}  // namespace orvane
