// The modal form "Configuration OAuth" of an SMTP account: the scenario,
// the application registered with the identity provider (predefined or the
// administrator's own), the endpoints, the scope and PKCE; the tokens are
// requested, refreshed and tried by a test mail from it. Its decisions are
// TModeleConfigOAuthSmtp's; the form binds them to its controls.
//
//   TFicheConfigOAuthSmtp fiche(proprietaire, identite, session, attente, parametres, passerelle,
//                               afficherScenario, traceur, ApplicationsOAuthPredefinies(), shiftCtrl);
//   if (fiche.ExecuterModal() == kResultatOk) config = fiche.ConfigOAuth();
//
// Main thread only.
#pragma once

#include "foundation/services_application/information_application.h"
#include "mail/autorisation/autorisation_oauth2.h"
#include "mail/parametres/modele_config_oauth_smtp.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <memory>

// Declared, not included: the header uses these Qt classes just through pointers, so code that
// includes it does not pull in their headers. The source file includes them to create the
// controls.
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace orvane {

class TCustomTraceur;
class TOvButton;
class TOvLabel;
class TRecuperateurJetonsOAuth2ClientGraphique;
class TSessionClientsHttp;

OV_TEXTE_RESSOURCE(SCaptionConfigurationOAuth, "Configuration OAuth");
OV_TEXTE_RESSOURCE(SScenarioOAuth, "Scénario OAuth");
OV_TEXTE_RESSOURCE(SScenarioCodeGrant, "Application web ou application native (Code Authorization Grant)");
OV_TEXTE_RESSOURCE(SScenarioDeviceGrant, "Périphérique à entrée limitée (Device Authorization Grant)");
// Titles both application groups, the predefined one and the administrator's own.
OV_TEXTE_RESSOURCE(SEnregistrementApplication, "Enregistrement de l'application");
OV_TEXTE_RESSOURCE(SIdentifiantApplication, "Identifiant :");
OV_TEXTE_RESSOURCE(SSecretApplication, "Secret :");
OV_TEXTE_RESSOURCE(SRevenirApplicationPredefinie, "Revenir à l'application prédéfinie");
OV_TEXTE_RESSOURCE(SUtiliserVotreApplication, "Utiliser votre application");
OV_TEXTE_RESSOURCE(SPointTermAutorisation, "Point de terminaison d'autorisation :");
OV_TEXTE_RESSOURCE(SPointTermPeripherique, "Point de terminaison de périphérique :");
OV_TEXTE_RESSOURCE(SPointTermJeton, "Point de terminaison de jeton :");
OV_TEXTE_RESSOURCE(SAutorisationsDemandees, "Autorisations demandées :");
OV_TEXTE_RESSOURCE(SUtiliserPkce, "Utiliser PKCE pour une sécurité renforcée (recommandé)");
// Plain text: the constructor escapes it and puts the link around it, so markup added here would
// show as typed.
OV_TEXTE_RESSOURCE(SEnSavoirPlusOAuth, "En savoir plus sur la configuration OAuth");
OV_TEXTE_RESSOURCE(SDemanderJetonsOAuth, "Demander des jetons OAuth");
OV_TEXTE_RESSOURCE(SActualiserJetonsOAuth, "Actualiser les jetons OAuth");
// Serves twice, as the button's text and as the last argument of the test call.
OV_TEXTE_RESSOURCE(STesterEnvoiEMails, "Tester l'envoi d'e-mails");
OV_TEXTE_RESSOURCE(SAnnulerConfigOAuth, "Annuler");
OV_TEXTE_RESSOURCE(SValiderConfigOAuth, "Valider");
// Carries an HTML line break, so it suits a display that renders rich text. It goes with token
// requests; a refresh passes an empty text.
OV_TEXTE_RESSOURCE(SExplicationsAuthOAuth,
                   "L'obtention d'un jeton d'autorisation OAuth nécessite votre authentification auprès de votre "
                   "service de messagerie.<br/>Par sécurité, cette authentification sera réalisée dans un navigateur "
                   "externe à l'application.");
OV_TEXTE_RESSOURCE(SJetonsOAuthObtenus, "Les jetons OAuth ont été obtenus avec succès.");
OV_TEXTE_RESSOURCE(SJetonsOAuthActualises, "Les jetons OAuth ont été actualisés avec succès.");
// Shown when the test returns no result object; a result that is not an error shows its own text
// instead.
OV_TEXTE_RESSOURCE(SSuccesTestEMail, "Succès");

// Settings live in FModele and typed text in the controls, and the two agree just after a save or
// a write back. Code added here should save the editors before reading the configuration, and call
// MajVisibilite after changing it.
class TFicheConfigOAuthSmtp : public TOvSkinForm {
 public:
  // shiftCtrl: Shift and Ctrl were held when the form was asked for.
  TFicheConfigOAuthSmtp(QWidget* owner, IInformationApplication* informationApplication,
                        TSessionClientsHttp* sessionHttp, IAttente* attente, const TypeParametresSmtp& parametres,
                        const QString& urlPasserelle, bool afficherScenario, TCustomTraceur* traceur,
                        const TypeApplicationsOAuthPredefinies& applications, bool shiftCtrl);
  ~TFicheConfigOAuthSmtp() override;

  // The editors saved into the configuration; a copy of it.
  TypeConfigOAuthSmtp ConfigOAuth();

  // The handlers are public and take no event, so they can be called directly with the same effect
  // as a click. This one, the refresh and the test save the editors first, even if the action then
  // fails.
  void btnDemanderJetonsClick();
  void btnActualiserJetonsClick();
  void btnTestEMailClick();
  void btnVersAppOrvaneClick();
  void btnVersAppPersoClick();
  void rbCodeGrantClick();
  void rbDeviceGrantClick();
  void lbEnSavoirPlusClick();
  void MajVisibilite();

  // Shows the settings as last saved, so text typed since then is not in it yet.
  const TModeleConfigOAuthSmtp& Modele() const { return FModele; }
  // These accessors lend pointers to controls that belong to the form through Qt's parent links:
  // do not delete them or keep them after the form is gone.
  QGroupBox* GbScenario() const { return FGbScenario; }
  QGroupBox* GbAppPerso() const { return FGbAppPerso; }
  QGroupBox* GbAppOrvane() const { return FGbAppOrvane; }
  TOvLabel* LibellePredefini() const { return FLblPredefini; }
  QLineEdit* EdtIdClient() const { return FEdtIdClient; }
  QLineEdit* EdtPointTermAutorisation() const { return FEdtAutorisation; }
  QLineEdit* EdtPointTermPeripherique() const { return FEdtPeripherique; }
  QLineEdit* EdtPointTermJeton() const { return FEdtJeton; }
  QCheckBox* CbPkce() const { return FCbPkce; }
  QRadioButton* RbDeviceGrant() const { return FRbDeviceGrant; }
  TOvLabel* LabelJetons() const { return FLblJetons; }
  TOvLabel* LabelEnSavoirPlus() const { return FLblEnSavoirPlus; }
  TOvButton* BtnActualiserJetons() const { return FBtnActualiser; }
  TOvButton* BtnTestEMail() const { return FBtnTest; }
  TOvButton* BtnVersAppOrvane() const { return FBtnVersAppOrvane; }
  TOvButton* BtnValider() const { return FBtnValider; }

 private:
  TypeEditeursConfigOAuth LireEditeurs() const;
  void EcrireEditeurs(const TypeEditeursConfigOAuth& editeurs);
  // The one path from the controls into the saved configuration; the scenario and application
  // changes pass the editors to the model by other calls.
  void EnregistrerEditeurs() { FModele.Enregistrer(LireEditeurs()); }
  // Jetons copies the four token fields out and AffecterJetons puts them back, so that a request
  // can fail in between without touching the model.
  TypeJetonsOAuth Jetons() const;
  void AffecterJetons(const TypeJetonsOAuth& jetons);
  // The request object for the configuration as saved.
  std::unique_ptr<TRecuperateurJetonsOAuth2ClientGraphique> Recuperateur(const QString& explications) const;

  IPtr<IInformationApplication> FInformationApplication;
  // A plain pointer, like the tracer below: the form does not delete it, so the session must
  // outlive the form. The application information and the wait object are held through IPtr
  // instead.
  TSessionClientsHttp* FSessionHttp;
  IPtr<IAttente> FAttente;
  QString FUrlPasserelle;
  const bool FAfficherScenario;
  TCustomTraceur* FTraceur;
  // Copied from the predefined applications at construction and handed to each token requester.
  QString FSelPasserelle;
  // Built in the initialiser list, before the constructor's body reads its label, scenario and
  // editors to fill the controls.
  TModeleConfigOAuthSmtp FModele;
  // The control pointers from here on get their values in the constructor's body, so nothing may
  // use them earlier. Qt deletes the controls with the form.
  QGroupBox* FGbScenario;
  QRadioButton* FRbCodeGrant;
  QRadioButton* FRbDeviceGrant;
  QGroupBox* FGbAppPerso;
  QLineEdit* FEdtIdClient;
  QLineEdit* FEdtSecret;
  TOvButton* FBtnVersAppOrvane;
  QGroupBox* FGbAppOrvane;
  TOvLabel* FLblPredefini;
  TOvButton* FBtnVersAppPerso;
  // The whole row, label and edit together, which is what gets hidden; the edit below it is used
  // for the text.
  QWidget* FLigneAutorisation;
  QLineEdit* FEdtAutorisation;
  QWidget* FLignePeripherique;
  QLineEdit* FEdtPeripherique;
  QLineEdit* FEdtJeton;
  QLineEdit* FEdtEtendue;
  QCheckBox* FCbPkce;
  TOvLabel* FLblJetons;
  TOvLabel* FLblEnSavoirPlus;
  TOvButton* FBtnDemander;
  TOvButton* FBtnActualiser;
  TOvButton* FBtnTest;
  TOvButton* FBtnAnnuler;
  TOvButton* FBtnValider;
};

}  // namespace orvane
