// The support request's advanced parameters ("Paramètres avancés"): the
// way it leaves, the support web service or an e-mail through the user's
// SMTP settings, as two radio buttons whose tags are the methods.
//
//   TFicheCourrierParamAvances fiche(nullptr);
//   fiche.InitialiserMethode(courrier.GetMethodeEnvoi());
//   if (fiche.ExecuterModal() == kResultatOk) courrier.SetMethodeEnvoi(fiche.Methode());
//
// Main thread only.
#pragma once

#include "assistance/courrier_assistance.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

namespace orvane {

class TOvButton;
class TOvRadioButton;

OV_TEXTE_RESSOURCE(SCaptionParametresAvances, "Paramètres avancés");
OV_TEXTE_RESSOURCE(SMethodeHttp, "Envoyer par service Web dédié");
OV_TEXTE_RESSOURCE(SMethodeSmtp, "Envoyer par e-mail (nécessite la saisie des paramètres SMTP)");
OV_TEXTE_RESSOURCE(SBoutonValiderParametresAvances, "Valider");
OV_TEXTE_RESSOURCE(SBoutonAnnulerParametresAvances, "Annuler");

class TFicheCourrierParamAvances : public TOvSkinForm {
 public:
  explicit TFicheCourrierParamAvances(QWidget* proprietaire);

  // Checks the radio button of the method.
  void InitialiserMethode(TCourrierAssistance::TypeMethodeEnvoi methode);
  // The method of the last clicked button (the web service at creation).
  TCourrierAssistance::TypeMethodeEnvoi Methode() const { return FMethode; }

  TOvRadioButton* rbMethodeHttp;
  TOvRadioButton* rbMethodeSmtp;
  QWidget* pnlBouton;
  TOvButton* btnValider;
  TOvButton* btnAnnuler;

 private:
  TCourrierAssistance::TypeMethodeEnvoi FMethode = TCourrierAssistance::me_Http;
};

}  // namespace orvane
