// The frame in which the SMTP server settings of one account are edited:
// server name and port, time-out (shown in seconds), encryption,
// authentication by login and password or by OAuth, and the probe that asks
// the server itself how it must be spoken to. TFicheConfigurationSmtp
// ("Paramètres du serveur SMTP") holds it with a profile picker.
//
//   auto* frame = new TFrameParametresMessagerie(parent, identite, pool, attente, parametres, true);
//   if (frame->Valider()) config = frame->Enregistrer();
//
//   TFicheConfigurationSmtp fiche(proprietaire, identite, pool, attente, profils, parametres, true);
//   if (fiche.ExecuterModal() == kResultatOk) config = fiche.ConfigSmtp();
//
// The probe runs the SMTP client on its worker thread while the form waits
// through the application's wait. Main thread only.
#pragma once

#include "contrats/clients_http.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace orvane {

class TOvButton;
class TOvFlatBoutonImage;
class TOvLabel;
class TOvTrackBar;

OV_TEXTE_RESSOURCE(SServeurSmtp, "Serveur SMTP");
OV_TEXTE_RESSOURCE(SSpecifiezServeurSmtp,
                   "Spécifiez le nom de votre serveur SMTP, par exemple smtp.gmail.com, smtp.office365.com, "
                   "smtp.mail.yahoo.com, smtp.orange.fr :");
OV_TEXTE_RESSOURCE(SSpecifiezPortSmtp, "Spécifiez le numéro de port utilisé (587 par défaut) :");
OV_TEXTE_RESSOURCE(SInterrogerServeurSmtp, "Interroger le serveur SMTP");
OV_TEXTE_RESSOURCE(SConfigurationClientSmtp, "Configuration du client SMTP");
OV_TEXTE_RESSOURCE(SDelaiAttenteServeur, "Délai d'attente du serveur :");
OV_TEXTE_RESSOURCE(SValeurDelaiSecondes, "%d secondes");
OV_TEXTE_RESSOURCE(SChiffrerCommunicationTls, "Chiffrer la comminication avec TLS (SSL)");
OV_TEXTE_RESSOURCE(STlsExplicite, "Communication chiffrée sur demande du serveur (commande STARTTLS)");
OV_TEXTE_RESSOURCE(STlsImplicite, "Communication chiffrée dès la connexion");
OV_TEXTE_RESSOURCE(SAutoriserAnciennesVersionsTlsSmtp, "Autoriser les anciennes versions de TLS (moins sécurisées)");
OV_TEXTE_RESSOURCE(SServeurRequiertAuthentification, "Mon serveur requiert une authentification");
OV_TEXTE_RESSOURCE(SIdentifiantSmtp, "Identifiant :");
OV_TEXTE_RESSOURCE(SAuthentificationIdMdp, "Authentification par identifiant et mot de passe");
OV_TEXTE_RESSOURCE(SMotDePasseSmtp, "Mot de passe :");
OV_TEXTE_RESSOURCE(SAvertissementMdpGMail,
                   "Attention, pour GMail si la validation en deux étapes est activée, vous devez générer un mot de "
                   "passe d'application");
OV_TEXTE_RESSOURCE(SAuthentificationOAuth,
                   "Une autorisation doit être obtenue au préalable en utilisant le protocole OAuth");
OV_TEXTE_RESSOURCE(SAvecJetonsOAuth, "Il y a un jeton d'accès et un jeton d'actualisation OAuth.");
OV_TEXTE_RESSOURCE(SSansJetonOAuth, "Il n'y a pas de jeton OAuth pour l'instant");
OV_TEXTE_RESSOURCE(SNomServeurSmtpObligatoire,
                   "Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique \"Courrier sortant "
                   "(SMTP)\".");
OV_TEXTE_RESSOURCE(SIdentifiantSmtpObligatoire,
                   "Vous devez spécifier un identifiant pour la connexion au serveur SMTP.");
OV_TEXTE_RESSOURCE(SAccepterAnciennesVersionsTls, "Autoriser les anciennes versions de TLS pour ce serveur ?");
OV_TEXTE_RESSOURCE(SCaptionConfigurationSmtp, "Paramètres du serveur SMTP");
OV_TEXTE_RESSOURCE(SRecupererProfilEnvoi, "Récupérer un profil d'envoi d'e-mails");
OV_TEXTE_RESSOURCE(SAnnulerConfigurationSmtp, "Annuler");
OV_TEXTE_RESSOURCE(SValiderConfigurationSmtp, "Valider");

// The SMTP host whose accounts need an application password.
inline constexpr char16_t kHoteSmtpGMail[] = u"smtp.gmail.com";
// The time-out's range on the track bar, in seconds.
inline constexpr int32_t kDelaiSmtpMinSecondes = 10;
inline constexpr int32_t kDelaiSmtpMaxSecondes = 60;

class TFrameParametresMessagerie : public TOvSkinFrame {
 public:
  // The parameters are copied; their ConfigSmtp is what the frame edits.
  // anciennesVersionsTLS: the check box of the old TLS versions is offered.
  TFrameParametresMessagerie(QWidget* owner, IInformationApplication* informationApplication,
                             ISessionsClientsHttp* sessions, IAttente* attente, const TypeParametresSmtp& parametres,
                             bool anciennesVersionsTLS);
  ~TFrameParametresMessagerie() override;

  // Replaces the configuration edited and loads the controls.
  void Charger(const TypeConfigSmtp& config);
  // The controls written into the configuration; a copy of it.
  TypeConfigSmtp Enregistrer();
  // Whether the settings may be accepted; else the edit concerned has the
  // focus and the reason was shown.
  bool Valider();

  void btnInterrogerClick();
  void btnOAuthClick();
  void MajVisibilite();
  void MettreAJourLabelValeurTimeout();

  QLineEdit* EditSmtp() const { return FEditSmtp; }
  QSpinBox* EditPortSmtp() const { return FEditPortSmtp; }
  TOvButton* BtnInterroger() const { return FBtnInterroger; }
  QGroupBox* GbConfig() const { return FGbConfig; }
  TOvTrackBar* RegletteTimeout() const { return FRegletteTimeout; }
  TOvLabel* LabelValeurTimeout() const { return FLblValeurTimeout; }
  QCheckBox* CbChiffrement() const { return FCbChiffrement; }
  QRadioButton* RbTLSImplicite() const { return FRbTLSImplicite; }
  QCheckBox* CbAccepterAnciennesVersionsTLS() const { return FCbAnciennesVersions; }
  QCheckBox* CheckBoxRequiertAuthentification() const { return FCbAuthentification; }
  QLineEdit* EditNomCompteSMTP() const { return FEditNomCompte; }
  QLineEdit* EditMotDePasseSMTP() const { return FEditMotDePasse; }
  QRadioButton* RbOAuth() const { return FRbOAuth; }
  TOvLabel* LbMdpGMail() const { return FLblMdpGMail; }
  TOvLabel* LbOAuth() const { return FLblOAuth; }
  QWidget* PanelChiffrement() const { return FPanelChiffrement; }
  QWidget* PanelAuthentification() const { return FPanelAuthentification; }
  QWidget* PanelMotDePasse() const { return FPanelMotDePasse; }
  QWidget* PanelOAuth() const { return FPanelOAuth; }

 private:
  // The controls only; the configuration edited takes them at the next save.
  void ChargerControles(const TypeConfigSmtp& config);
  void EnregistrerControles();

  IPtr<IInformationApplication> FInformationApplication;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
  TypeParametresSmtp FParametres;
  const bool FAnciennesVersionsTLS;
  QString FLoginParDefaut;

  QGroupBox* FGbServeurSmtp;
  QLineEdit* FEditSmtp;
  QSpinBox* FEditPortSmtp;
  TOvButton* FBtnInterroger;
  QGroupBox* FGbConfig;
  TOvTrackBar* FRegletteTimeout;
  TOvLabel* FLblValeurTimeout;
  QCheckBox* FCbChiffrement;
  QWidget* FPanelChiffrement;
  QRadioButton* FRbTLSExplicite;
  QRadioButton* FRbTLSImplicite;
  QCheckBox* FCbAnciennesVersions;
  QCheckBox* FCbAuthentification;
  QWidget* FPanelAuthentification;
  QLineEdit* FEditNomCompte;
  QRadioButton* FRbIdMdp;
  QWidget* FPanelMotDePasse;
  QLineEdit* FEditMotDePasse;
  TOvLabel* FLblMdpGMail;
  QRadioButton* FRbOAuth;
  QWidget* FPanelOAuth;
  TOvLabel* FLblOAuth;
  TOvFlatBoutonImage* FBtnOAuth;
};

// The form "Paramètres du serveur SMTP": the frame, the picker of the
// server's mail profiles (shown when there is at least one), "Annuler" and
// "Valider" (closes only when the frame's check passes).
class TFicheConfigurationSmtp : public TOvSkinForm {
 public:
  // profils may be null; a failure to read it counts as no profile.
  TFicheConfigurationSmtp(QWidget* owner, IInformationApplication* informationApplication,
                          ISessionsClientsHttp* sessions, IAttente* attente, IServiceProfilsMessagerie* profils,
                          const TypeParametresSmtp& parametres, bool anciennesVersionsTLS);
  ~TFicheConfigurationSmtp() override;

  // The frame's saved configuration.
  TypeConfigSmtp ConfigSmtp() { return FFrame->Enregistrer(); }
  // Loads that profile's whole configuration into the frame.
  void ChoisirProfil(int32_t indice);
  void BtnValiderClick();

  TFrameParametresMessagerie* Frame() const { return FFrame; }
  TOvButton* BtnProfils() const { return FBtnProfils; }
  TOvButton* BtnValider() const { return FBtnValider; }
  // The profiles' names in the picker's order.
  QStringList NomsProfils() const;

 private:
  TFrameParametresMessagerie* FFrame;
  TArrayProfilMessagerie FProfils;
  TOvButton* FBtnProfils;
  TOvButton* FBtnAnnuler;
  TOvButton* FBtnValider;
};

}  // namespace orvane
