// The workstation's e-mail settings dialog ("Paramétrer l'envoi d'e-mails
// pour ce poste"): who the mails come from (the connected user's identity
// or typed ones), copies, blind copies and reply address, whether the data
// server or this workstation sends them, the SMTP settings (through
// TFicheConfigurationSmtp), a test mail and the server's mail journal. The
// legacy editor of the settings store opens it (InstallerEcransEMail sets
// it as the editor's dialog).
//
//   TFicheParametresInternet fiche(nullptr, editeur, options);
//   fiche.Charger(parametres);
//   fiche.SetGestionnaire(gestionnaire, traceur);
//   fiche.FormShow();
//   if (fiche.ExecuterModal() == kResultatOk) parametres = fiche.ParametresCollectes();
//
// Main thread only.
#pragma once

#include "mail/envoi/test_parametres_smtp.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace orvane {

class TCustomTraceur;
class TOvButton;
class TOvEdit;
class TOvFlatBoutonImage;
class TOvLabel;

OV_TEXTE_RESSOURCE(SCaptionParametresInternet, "Paramétrer l'envoi d'e-mails pour ce poste");
OV_TEXTE_RESSOURCE(SEnvoiEMails, "Envoi d'e-mails");
OV_TEXTE_RESSOURCE(SPersonnalisationIdentite, "Personnalisation de l'identité de l'expéditeur");
OV_TEXTE_RESSOURCE(SUtiliserIdentiteConnectee, "Utiliser l'identité de l'utilisateur connecté");
OV_TEXTE_RESSOURCE(SIdentiteConnectee, "%s (%s)");
OV_TEXTE_RESSOURCE(SUtiliserInformationsSuivantes, "Utiliser les informations suivantes :");
OV_TEXTE_RESSOURCE(SNomExpediteur, "Nom :");
OV_TEXTE_RESSOURCE(SAdresseExpediteur, "Adresse e-mail :");
OV_TEXTE_RESSOURCE(SOptionsEnvoi, "Options");
OV_TEXTE_RESSOURCE(SConserverUneCopie, "Conserver une copie des e-mails envoyés dans la boite mail :");
OV_TEXTE_RESSOURCE(SMasquerDestinataires, "Masquer les adresses des destinataires des e-mails (Copie Cachée)");
OV_TEXTE_RESSOURCE(SPersonnaliserReponse, "Personnaliser l'adresse de réponse :");
OV_TEXTE_RESSOURCE(SParametresEnvoi, "Paramètres d'envoi");
OV_TEXTE_RESSOURCE(STitreEtatEnvoi, "%0:s : %1:s");
OV_TEXTE_RESSOURCE(SEnvoiViaClient, "L'envoi se fait obligatoirement via le client.");
OV_TEXTE_RESSOURCE(SUtiliserParametresServeur, "Utiliser les paramètres du serveur");
OV_TEXTE_RESSOURCE(SDefinirMesParametres, "Définir mes propres paramètres");
OV_TEXTE_RESSOURCE(SServeurConfigurePourEnvoi, "le serveur est configuré pour prendre en charge l'envoi");
OV_TEXTE_RESSOURCE(SServeurNonConfigurePourEnvoi, "le serveur n'est pas configuré pour prendre en charge l'envoi");
OV_TEXTE_RESSOURCE(SParametresSmtpNonDefinis, "Les paramètres SMTP liés à ce poste ne sont pas définis");
OV_TEXTE_RESSOURCE(SParametresDefinisPoste, "Les paramètres définis pour ce poste sont :");
OV_TEXTE_RESSOURCE(STesterEnvoiEMailsPoste, "Tester l'envoi d'e-mails");
OV_TEXTE_RESSOURCE(SVoirJournalEnvoi, "Voir le journal d'envoi d'emails");
OV_TEXTE_RESSOURCE(SAnnulerParametresInternet, "Annuler");
OV_TEXTE_RESSOURCE(SValiderParametresInternet, "Valider");
OV_TEXTE_RESSOURCE(SNomExpediteurObligatoire, "Vous devez spécifier le nom de l'expéditeur.");
OV_TEXTE_RESSOURCE(SAdresseExpediteurObligatoire, "Vous devez spécifier l'adresse électronique de l'expéditeur.");
OV_TEXTE_RESSOURCE(SAdresseCopiesObligatoire, "Vous devez spécifier l'adresse électronique de destination des copies.");
OV_TEXTE_RESSOURCE(SActualisationJetonsEchouee, "L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.");
OV_TEXTE_RESSOURCE(SJetonsEnvoiActualises, "Les jetons OAuth pour l'envoi des e-mails ont été actualisés.");
OV_TEXTE_RESSOURCE(SFichierTraceTestParametresSmtp, "TestParametresSmtp.log");

// The test mail of the SMTP screens: sent with the parameters through the
// given sending-method manager, or one made over the wait; a wait box with
// the title and "Interrompre" (Escape too) shows while it runs, an
// interruption ending it at once with an error result. The result of the
// test, an error result carrying the text of whatever failed.
IPtr<IResultat> TesterEnvoiEMailInterruptible(IInformationApplication* informationApplication,
                                              const TypeParametresSmtp& parametres, IAttente* attenteParam,
                                              IGestionnaireMethodeEnvoiEMail* gestionnaire, TCustomTraceur* traceur,
                                              const QString& titre);

class TFicheParametresInternet : public TOvSkinForm {
 public:
  // The editor gives the HTTP pool, the application information, the wait,
  // the identity source, the server's services and whether old TLS versions
  // are offered. options: kOptionEditeur... bits.
  TFicheParametresInternet(QWidget* owner, const TAncienEditeurParametresEmails& editeur, uint8_t options);
  ~TFicheParametresInternet() override;

  void Charger(const TypeParametresSmtp& parametres);
  // May be null: the test then makes the console's own manager.
  void SetGestionnaire(IGestionnaireMethodeEnvoiEMail* gestionnaire, TCustomTraceur* traceur);
  // What the form shows once loaded: the copy settings and the server's
  // sending section by the options and the server's service.
  void FormShow();
  // The accounts and the SMTP settings as edited.
  TypeParametresSmtp ParametresCollectes() const;

  void BtnTesterSmtpClick();
  void BtnParamSMTPServeurClick();
  void BtnValiderClick();
  void btnJournalEvtClick();
  void CBConserverUneCopieClick();
  void chkCustomReplyClick();
  void chkIgnorerServeurClick();
  void OnChoixIdentite();
  // The checks before a test and on "Valider"; each failure is shown.
  bool Verifier();

  bool Confirmes() const { return FConfirmes; }
  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }
  QRadioButton* RbUtiliserIdenteConnectee() const { return FRbIdentiteConnectee; }
  QRadioButton* RbIdentitePersonnalisee() const { return FRbIdentitePersonnalisee; }
  TOvLabel* LabelIdentiteConnectee() const { return FLblIdentiteConnectee; }
  TOvEdit* EditNom() const { return FEditNom; }
  TOvEdit* EditAdresse() const { return FEditAdresse; }
  QCheckBox* CbConserverUneCopie() const { return FCbConserverCopie; }
  TOvEdit* EditCopies() const { return FEditCopies; }
  QCheckBox* CbCopieCachee() const { return FCbCopieCachee; }
  QCheckBox* CbReponse() const { return FCbReponse; }
  TOvEdit* EditReponse() const { return FEditReponse; }
  TOvLabel* TitreEnvoi() const { return FLblTitreEnvoi; }
  TOvLabel* LabelViaClient() const { return FLblViaClient; }
  QRadioButton* RbParamServeur() const { return FRbParamServeur; }
  QRadioButton* RbParamPerso() const { return FRbParamPerso; }
  QWidget* ResumeSmtp() const { return FPanelResumeSmtp; }
  TOvLabel* LabelEtatSmtp() const { return FLblEtatSmtp; }
  TOvLabel* LabelServeurSmtp() const { return FLblServeurSmtp; }
  TOvButton* BtnJournal() const { return FBtnJournal; }
  TOvButton* BtnValider() const { return FBtnValider; }

 private:
  void AfficherResumeSmtp();
  bool IdentitesProposees() const;

  IPtr<ISessionsClientsHttp> FHttp;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAttente> FAttente;
  IPtr<IFournisseurServicesEMails> FFournisseur;
  const bool FAnciennesVersionsTLS;
  const uint8_t FOptions;
  QString FNomConnecte;
  QString FAdressesConnecte;
  TypeConfigSmtp FConfigSmtp;
  bool FConfirmes = false;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaire;
  TCustomTraceur* FTraceur = nullptr;

  QGroupBox* FGbEnvoi;
  QRadioButton* FRbIdentiteConnectee;
  TOvLabel* FLblIdentiteConnectee;
  QRadioButton* FRbIdentitePersonnalisee;
  QWidget* FPanelIdentitePersonnalisee;
  TOvEdit* FEditNom;
  TOvEdit* FEditAdresse;
  QCheckBox* FCbConserverCopie;
  TOvEdit* FEditCopies;
  QCheckBox* FCbCopieCachee;
  QCheckBox* FCbReponse;
  TOvEdit* FEditReponse;
  TOvLabel* FLblTitreEnvoi;
  TOvLabel* FLblViaClient;
  QRadioButton* FRbParamServeur;
  QRadioButton* FRbParamPerso;
  QWidget* FPanelResumeSmtp;
  TOvLabel* FLblEtatSmtp;
  TOvLabel* FLblServeurSmtp;
  TOvFlatBoutonImage* FBtnParamSmtp;
  TOvButton* FBtnTester;
  TOvButton* FBtnJournal;
  TOvButton* FBtnAnnuler;
  TOvButton* FBtnValider;
};

// Sets the legacy editor's dialog: TFicheParametresInternet, owned by the
// main form.
void InstallerEcransEMail();

}  // namespace orvane
