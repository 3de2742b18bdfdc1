// The assistance window: a borderless modal window with a header ("BIENVENUE
// DANS LE SERVICE D'ASSISTANCE" and the provider's picture), three bands of
// action buttons (current questions, answers, personalised services) and a
// footer of links with the maker's logo. It owns the provider's actions; a
// click on a button runs its action. The title bar's assistance button
// opens it on the provider of the banner shown.
//
//   TFicheAssistance fiche(nullptr, jeu, fournisseur);
//   fiche.ExecuterModal();
//
//   InstallerFicheAssistance();   // the main window's button opens it
//
// Main thread only.
#pragma once

#include "application/skin/gestion_skin.h"
#include "console/services/fournisseur_actions_assistance.h"
#include "foundation/base/textes_ressources.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/forms/fiches/look_ecrans_principaux.h"

class QPainter;

namespace orvane {

class TOvFlowPanel;

OV_TEXTE_RESSOURCE(STitreFicheAssistance, "BIENVENUE DANS LE SERVICE D'ASSISTANCE");
OV_TEXTE_RESSOURCE(STitreQuestionsAssistance, "EN CE MOMENT");
OV_TEXTE_RESSOURCE(STitreReponsesAssistance, "LES RÉPONSES À MES QUESTIONS");
OV_TEXTE_RESSOURCE(STitreServicesAssistance, "SERVICE PERSONNALISÉ");
OV_TEXTE_RESSOURCE(SBoutonAssistanceTitre, "Assistance");

// A flat button that runs its action (not owned) after its click.
class TFlatBoutonAssistance : public TOvFlatBoutonImage {
 public:
  TFlatBoutonAssistance(QWidget* parent, TActionAssistance* action);
  TActionAssistance* ActionAssistance() const { return FActionAssistance; }
  void Click() override;

 private:
  TActionAssistance* FActionAssistance;
};

// A hyperlink label that runs its action (not owned) when clicked.
class TLabelLienAssistance : public TOvLabel {
 public:
  TLabelLienAssistance(QWidget* parent, TActionAssistance* action);
  TActionAssistance* ActionAssistance() const { return FActionAssistance; }

 private:
  TActionAssistance* FActionAssistance;
};

class TFicheAssistance : public TOvSkinForm {
 public:
  // Without a provider the bands stay empty and the questions' band hidden.
  TFicheAssistance(QWidget* owner, const TJeuxCouleurs& jeuxCouleurs, IFournisseurActionsAssistance* fournisseur);
  ~TFicheAssistance() override;

  TOvFlowPanel* FlowQuestions() const { return FFlowQuestions; }
  TOvFlowPanel* FlowReponses() const { return FFlowReponses; }
  TOvFlowPanel* FlowService() const { return FFlowService; }
  QWidget* PanelFooter() const { return FPanelFooter; }
  TOvFlatBoutonImage* BtnClose() const { return FBtnClose; }
  // The action buttons of a band, in their order.
  static QList<TFlatBoutonAssistance*> Boutons(QWidget* bande);
  // The answers' columns: 7 for exactly seven answers, else 6.
  static int32_t ColonnesReponses(size_t nombreReponses) { return nombreReponses == 7 ? 7 : 6; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  // A band's flow panel with its title.
  TOvFlowPanel* CreerBande(const QString& nom, uint32_t glypheParam, const QString& titreParam, const QColor& couleur);
  TFlatBoutonAssistance* AjouterBouton(TOvFlowPanel* bande, TActionAssistance* action, const QColor& couleur,
                                       const QColor& couleurPolice, TypeFlatTextLayout disposition, int32_t colonnes,
                                       int32_t hauteur, TOvFlatBoutonImage::TypeFaceStyle face);
  void AjouterFooter(TActionFooter* action);
  // Each band takes the height its content needs plus half its title.
  void AjusterBande(TOvFlowPanel* bande);
  void DessinerEntete(QPainter& peintre);

  TJeuxCouleurs FJeuxCouleurs;
  TGraphic* FImageEntete = nullptr;
  TypeActionsAssistance<TActionQuestion> FQuestions;
  TypeActionsAssistance<TActionReponse> FReponses;
  TypeActionsAssistance<TActionService> FServices;
  TypeActionsAssistance<TActionFooter> FFooter;
  QWidget* FEntete;
  TOvFlowPanel* FFlowQuestions;
  TOvFlowPanel* FFlowReponses;
  TOvFlowPanel* FFlowService;
  QWidget* FPanelFooter;
  TOvFlatBoutonImage* FBtnClose;
};

// The title bar's button: opens the window on its provider, nothing
// without one.
class TBoutonAssistance : public TBoutonSansImageEcranPrincipaux {
 public:
  TBoutonAssistance(QWidget* parent, const TJeuxCouleurs& jeuxCouleurs, IFournisseurActionsAssistance* fournisseur);
  void SetFournisseur(IFournisseurActionsAssistance* fournisseur) { FFournisseur = fournisseur; }
  IFournisseurActionsAssistance* Fournisseur() const { return FFournisseur.get(); }
  void Click() override;

 private:
  TJeuxCouleurs FJeuxCouleurs;
  IPtr<IFournisseurActionsAssistance> FFournisseur;
};

// Makes the window what the main window's assistance button opens.
void InstallerFicheAssistance();

}  // namespace orvane
