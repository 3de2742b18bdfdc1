// The page "Paramètres d'envoi des e-mails" of an administered server:
// whether the server sends the mails of its base, through the hosted
// service or its own SMTP server, the sender, the allowed domains, the
// notifications, the archive folders, a sending test and the incorrect
// addresses, all read from and written to IServiceConfigurationSMTPServeur
// by its model (TModeleEnvoiEmailServeur), whose state the page copies.
//
//   TFrameConfigurationEnvoiEmailServeur page(parent, info, service, kOptionImmediat);
//   page.Charger();
//
// TFrameASConfigurationEnvoiEmailServeur is the page of one administered
// server, reloaded at each of its refreshes; its factory
// (TInstanciateurFrameConfigurationEnvoiEmailServeurKel) is installed in the
// place pstEmailsServeur by InstallerEcranConfigurationEnvoiEmailServeur.
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "contrats/messagerie_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/source_compteur.h"
#include "mail/envoi/modele_envoi_email_serveur.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace orvane {

class IActualisable;
class IAttente;
class IGUIChoixFichier;
class IGUIChoixRepertoire;
class IInformationApplication;
class ISessionsClientsHttp;
class TGestionServeurAdministre;
class TOvFlatBoutonImage;

OV_TEXTE_RESSOURCE(SParametresEnvoiEmails, "Paramètres d'envoi des e-mails");
OV_TEXTE_RESSOURCE(SNomExpediteurServeur, "Nom de l'expéditeur  :");
OV_TEXTE_RESSOURCE(SServiceOrvane, "En utilisant le service fourni par Orvane dans le cadre de l'hébergement");
OV_TEXTE_RESSOURCE(SPropreServeurSmtp, "En utilisant mon propre serveur SMTP");
OV_TEXTE_RESSOURCE(SAdresseExpedition, "Adresse d'expédition :");
OV_TEXTE_RESSOURCE(SDomainesAutorises, "Domaines autorisés    :");
OV_TEXTE_RESSOURCE(SDesactivationProtectionDomaine, "Désactiver la protection des domaines autorisés");
OV_TEXTE_RESSOURCE(SArchivageComptesEmails, "Archivage des comptes e-mails");
OV_TEXTE_RESSOURCE(SRepertoireDestination, "Répertoire de destination :");
OV_TEXTE_RESSOURCE(SEmailsAnneePrecedente, "E-mails de l'année précédente");
OV_TEXTE_RESSOURCE(SEmplacementEmailsPrecedents, "Emplacement de mes e-mails de l'année précédente :");
OV_TEXTE_RESSOURCE(SRecupererComptesPrecedents, "Récupérer les comptes e-mails d'une année précédente");
OV_TEXTE_RESSOURCE(SParametresSmtpPosteNonDefinis, "Les paramètres SMTP liés à ce poste ne sont pas définis");

class TFrameConfigurationEnvoiEmailServeur : public TOvSkinFrame {
 public:
  // Over the server's service (kept by the page's model); the captions
  // set, nothing read. The test's wait runs on the tick source and the
  // wait object given, which the test and the SMTP settings form need.
  TFrameConfigurationEnvoiEmailServeur(QWidget* proprietaire, IInformationApplication* information,
                                       IServiceConfigurationSMTPServeur* service, uint8_t options,
                                       IAttente* attente = nullptr, TSourceCompteur source = SourceCompteurSysteme());

  // Reads everything from the server, then Afficher; nothing while an edit
  // of the application has the focus.
  void Charger();
  // Shows the edited settings and recomputes the enabling and validity.
  void Afficher();
  // Sends every setting at once (without the immediate option).
  void Valider() { FModele.Valider(); }
  // The test of the server's sending and the incorrect addresses list.
  void TesterEnvoi();
  void DemanderAdressesIncorrectes();
  // The session pool handed to the SMTP settings form (none by default).
  void SetSessions(ISessionsClientsHttp* sessions) { FSessions = sessions; }
  // Opens the SMTP settings form and applies the configuration it gives.
  void EditerParametresSmtp();

  // What the page shows and sends.
  const TModeleEnvoiEmailServeur& Modele() const { return FModele; }

  QGroupBox* GrpConfigSMTP() const { return FGrpConfigSMTP; }
  QCheckBox* CBActivationNotificationEmail() const { return FCBNotifications; }
  QLineEdit* EditNomExpediteur() const { return FEditNomExpediteur; }
  QRadioButton* RBServiceOrvane() const { return FRBServiceOrvane; }
  QRadioButton* RBPropreSMTP() const { return FRBPropreSMTP; }
  QPushButton* BtnAdressesIncorrectes() const { return FBtnAdressesIncorrectes; }
  QGroupBox* PanelPropreSMTP() const { return FPanelPropreSMTP; }
  QLabel* LBResumeServeurSMTP() const { return FLBResumeServeurSMTP; }
  QLineEdit* EditAdresseExpediteurSMTP() const { return FEditAdresseExpediteur; }
  QPushButton* BtnTesterEnvoi() const { return FBtnTesterEnvoi; }
  QLabel* LblParametresIncomplets() const { return FLblParametresIncomplets; }
  QGroupBox* GrpArchivage() const { return FGrpArchivage; }
  QLineEdit* EditEmplacement() const { return FEditEmplacement; }

 protected:
  // Whether the server's base is in service (the plain page: always).
  virtual bool BaseEnService() { return true; }
  // The address of the test's sender: false when cancelled. adresse holds
  // the address refused before, if any.
  virtual bool DemanderAdresseTest(QString& adresse);
  // Shows the server's incorrect addresses.
  virtual void MontrerAdressesIncorrectes(const QByteArray& octets);
  // The server's choosers (none on the plain page).
  virtual IPtr<IGUIChoixRepertoire> ChoixRepertoire();
  virtual IPtr<IGUIChoixFichier> ChoixFichier();

  // Set when Shift and Ctrl were held at creation.
  bool FComptesPrecedents = false;

 private:
  void CalculerValidite();

  IPtr<IInformationApplication> FInformation;
  TModeleEnvoiEmailServeur FModele;
  IAttente* FAttente;
  ISessionsClientsHttp* FSessions = nullptr;
  TSourceCompteur FSource;
  uint8_t FOptions;

  QLabel* FPanelTitre;
  QGroupBox* FGrpConfigSMTP;
  QCheckBox* FCBNotifications;
  QWidget* FPanelNomExpediteur;
  QLabel* FLBNomExpediteur;
  QLineEdit* FEditNomExpediteur;
  QRadioButton* FRBServiceOrvane;
  QPushButton* FBtnAdressesIncorrectes;
  QRadioButton* FRBPropreSMTP;
  QGroupBox* FPanelPropreSMTP;
  QWidget* FPanelSmtp;
  QLabel* FLBResumeServeurSMTP;
  QLabel* FLblParamIncomplet;
  TOvFlatBoutonImage* FBTParametresSMTP;
  QLabel* FLBAdresseExpediteur;
  QLineEdit* FEditAdresseExpediteur;
  QLabel* FLBDomainesAutorises;
  QLineEdit* FEditDomainesAutorises;
  QCheckBox* FCBProtection;
  QPushButton* FBtnTesterEnvoi;
  QLabel* FLblParametresIncomplets;
  QGroupBox* FGrpArchivage;
  QLineEdit* FEditEmplacement;
  QPushButton* FBtnParcourir;
  QGroupBox* FGrpPrecedent;
  QLineEdit* FEditEmplacementMonoPrec;
  QPushButton* FBtnParcourirMonoPrec;
  QWidget* FPanelComptesPrecedents;
  QPushButton* FBtnParcourirComptesPrecedents;
};

// The page of one administered server: its service, its choosers, the
// archive groups when asked and the connection may administer the server;
// subscribed to the server's refresh, which reloads the page.
class TFrameASConfigurationEnvoiEmailServeur : public TFrameConfigurationEnvoiEmailServeur {
 public:
  TFrameASConfigurationEnvoiEmailServeur(QWidget* proprietaire, IAttente* attente, TGestionServeurAdministre* serveur,
                                         bool groupesArchives);
  ~TFrameASConfigurationEnvoiEmailServeur() override;

 protected:
  bool BaseEnService() override;
  IPtr<IGUIChoixRepertoire> ChoixRepertoire() override;
  IPtr<IGUIChoixFichier> ChoixFichier() override;

 private:
  class TActualisation;
  TGestionServeurAdministre* FServeur;
  IPtr<IActualisable> FActualisation;
};

class TInstanciateurFrameConfigurationEnvoiEmailServeurKel : public TInstanciateurFrameAS {
 public:
  TInstanciateurFrameConfigurationEnvoiEmailServeurKel(TGestionServeurAdministre* serveur,
                                                       ISessionsClientsHttp* sessions, IAttente* attente);
  QWidget* CreerFrame(QWidget* proprietaire) override;

 private:
  ISessionsClientsHttp* FSessions;
  IAttente* FAttente;
};

// Installs the page's factory in the product family's place pstEmailsServeur:
// the page of a model gets the model's session pool and wait of its pages.
void InstallerEcranConfigurationEnvoiEmailServeur();

}  // namespace orvane
