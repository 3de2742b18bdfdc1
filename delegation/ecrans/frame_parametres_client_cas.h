// The CAS settings screen of a parameter set (TFrameParametresClientCas, and
// the product family's TFrameParametresClientCasKel): its name, the ENT
// model or the manual configuration, the CAS server's addresses in the
// standard form (one root) or the custom one (login and validation
// addresses) with the complete links derived from them, the server's
// service address, the direct-login options and the identification dialog
// of the provider. The delegation page runs it through
// IFrameASParametresDelegation.
//
//   auto* fiche = new TFrameParametresClientCasKel(entite, aide, fournisseur);
//   fiche->Initialiser(publie, titre, certificat);
//   if (fiche->Executer()) gestion->ModifierParametres(fournisseur);
//
// An address left in a form the server cannot use is refused with a
// message and the focus back in its edit; a plain "http://" CAS address is
// accepted, with a warning that tickets are then validated in clear. Main
// thread only.
#pragma once

#include "delegation/delegations_authentification.h"
#include "delegation/param_auth_cas.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

#include <cstdint>
#include <tuple>

class QLineEdit;

namespace orvane {

class ICertificat;
class IMonsieurFiche;
class TGestionServeurAdministre;
class TOvButton;
class TOvCheckBox;
class TOvComboBox;
class TOvGroupBox;
class TOvLabel;
class TOvRadioButton;

OV_TEXTE_RESSOURCE(SHintParametresIdentificationCas,
                   "Paramétrage de l'identification des utilisateurs selon les modalités définies par votre ENT");
OV_TEXTE_RESSOURCE(SUrlServeurCas, "URL du serveur CAS");
OV_TEXTE_RESSOURCE(SUrlPubliqueCas, "URL de %0:s pour le serveur CAS");
OV_TEXTE_RESSOURCE(SLienAuthentification, "Lien d'authentification :");
OV_TEXTE_RESSOURCE(SLienValidation, "Lien de validation :");
OV_TEXTE_RESSOURCE(SUrlDeValidation, "URL de validation :");
OV_TEXTE_RESSOURCE(SLienComplet, "Lien complet :");
OV_TEXTE_RESSOURCE(SConfigurationStandard, "Configuration standard");
OV_TEXTE_RESSOURCE(SHintConfigurationStandard,
                   "La racine de l'URL est la même pour l'authentification et la validation");
OV_TEXTE_RESSOURCE(SConfigurationPersonnalisee, "Configuration personnalisée");
OV_TEXTE_RESSOURCE(SHintConfigurationPersonnalisee,
                   "Les URL d'authentification et de validation sont différentes (par exemple Toutatice, ...)");
OV_TEXTE_RESSOURCE(SLoginDirectCas, "Autoriser l'authentification par le serveur %0:s, sans interroger le serveur CAS");
OV_TEXTE_RESSOURCE(SPasDeReponseCas, "Uniquement lorsque le serveur CAS ne répond pas");
OV_TEXTE_RESSOURCE(SHintMettreAJourModeles, "Actualiser la liste des ENT disponibles");
OV_TEXTE_RESSOURCE(SMonEnt, "Mon ENT :");
OV_TEXTE_RESSOURCE(SVoirDocumentationEnt, "Voir la documentation fournie par l'ENT");
OV_TEXTE_RESSOURCE(SAppliquerValeursEnt, "Appliquer les valeurs définies pour l'ENT");
OV_TEXTE_RESSOURCE(SAlerteParametresEnt,
                   "ATTENTION, les paramètres définis ne sont pas conformes aux valeurs définies par défaut pour "
                   "l'ENT choisi");
OV_TEXTE_RESSOURCE(SAlerteDoubleAuthentification,
                   "ATTENTION, le client lourd n'est pas en mesure de réaliser une double authentification lors de "
                   "la première connexion d'un utilisateur.\r\nPour se connecter sur le client lourd, un utilisateur "
                   "devra s'être connecté au moins une fois sur le client légér auparavant.");
OV_TEXTE_RESSOURCE(SParametresCommuniquesParEnt,
                   "Les paramètres nécessaires à l'intégration doivent être communiqués par l'ENT");
OV_TEXTE_RESSOURCE(SConfigurationManuelle, "Configuration manuelle");
OV_TEXTE_RESSOURCE(SUrlDoitCommencerEtFinir,
                   "Elle doit impérativement : \r\n - commencer par \"https://\" ou \"http://\"\r\n - se terminer par "
                   "%s");
OV_TEXTE_RESSOURCE(SConfirmerModeleEnt,
                   "Le choix d'une nouvelle configuration va supprimer les paramètres renseignés. \r\nConfirmez-vous "
                   "l'application de la configuration \"%s\"");
OV_TEXTE_RESSOURCE(SAlerteCasEnClair, "Adresse en http:// : les tickets du serveur CAS seront validés en clair.");

// The checks of the CAS addresses left in an edit: the message of a refused
// text (upper-case comparisons), empty when accepted.
QString MessageUrlServeurCas(const QString& url);
QString MessageUrlLoginCas(const QString& url);
QString MessageUrlValidationCas(const QString& url);

class TFrameParametresClientCas : public TOvSkinForm, public IFrameASParametresDelegation {
 public:
  TFrameParametresClientCas(IMonsieurFiche* aide, IFournisseurInformationDelegation* fournisseur);

  // ---- IFrameASParametresDelegation
  // True once the user accepted to lose the certificate given.
  bool CertificatAReinitialiser() override { return FCertificatDonne && !FCertificat; }
  void Initialiser(bool lectureSeule, const QString& titre, ICertificat* certificat) override;
  // The values go to the provider only when they differ from those shown
  // at initialisation.
  bool Executer() override;

  // ---- Virtual operations, in slot order
  virtual bool OuvrirParametresIdentification();
  virtual void AfficherAideLoginDirect() {}
  virtual bool AvecAideLoginDirect() = 0;
  virtual void InitialiserLibelles() = 0;
  virtual void AfficherAlerteDoubleAuthentification(TypeModePremiereConnexionCas mode);
  virtual void AfficherUrlDeService();

  // ---- What the controls run
  // Leaving an address edit: false (message shown, focus back) when refused.
  bool SortieUrl(QLineEdit* edit);
  void SurModification();
  // The model combo's choice.
  void ChoisirModele(int32_t index);
  void btnAppliquerModeleClick();
  void btnMettreAJourModelesClick();
  void LabelDocumentationClick();
  // The kept values with the controls' applied, corrected.
  TypeParamAuthCas ParametresDesControles() const;
  bool FermetureAcceptee();

  QLineEdit* EditNomDelegation() const { return FEditNomDelegation; }
  QLineEdit* EditUrlServeurCas() const { return FEditUrlServeurCas; }
  QLineEdit* EditUrlLoginCas() const { return FEditUrlLoginCas; }
  QLineEdit* EditUrlValidationCas() const { return FEditUrlValidationCas; }
  QLineEdit* EditUrlAuthServeurCas() const { return FEditUrlAuthServeurCas; }
  QLineEdit* EditUrlValidServeurCas() const { return FEditUrlValidServeurCas; }
  QLineEdit* EditUrlLoginCasComplet() const { return FEditUrlLoginCasComplet; }
  QLineEdit* EditUrlValidationCasComplet() const { return FEditUrlValidationCasComplet; }
  QLineEdit* EditUrlService() const { return FEditUrlService; }
  TOvCheckBox* ChkLoginDirect() const { return FChkLoginDirect; }
  TOvRadioButton* RbToutLeTemps() const { return FRbToutLeTemps; }
  TOvRadioButton* RbPasDeReponse() const { return FRbPasDeReponse; }
  TOvRadioButton* RbConfigStd() const { return FRbConfigStd; }
  TOvRadioButton* RbConfigPerso() const { return FRbConfigPerso; }
  QWidget* GridConfigStd() const { return FGridConfigStd; }
  QWidget* GridConfigPerso() const { return FGridConfigPerso; }
  QWidget* PnlSelectModel() const { return FPnlSelectModel; }
  QWidget* PnlAlertParametresPersonalise() const { return FPnlAlertParametresPersonalise; }
  TOvComboBox* CbModelesENT() const { return FCbModelesENT; }
  TOvLabel* LabelDescription() const { return FLabelDescription; }
  TOvLabel* LabelDocumentation() const { return FLabelDocumentation; }
  TOvLabel* LabelDoubleAuthentification() const { return FLabelDoubleAuthentification; }
  TOvLabel* LabelAlerteHttp() const { return FLabelAlerteHttp; }
  TOvButton* BtnAideLoginDirect() const { return FBtnAideLoginDirect; }
  TOvButton* BtnOK() const { return FBtnOK; }
  TOvButton* BtnCancel() const { return FBtnCancel; }
  const TypeInfosModelesConfiguration& InfosModeles() const { return FInfosModeles; }

 protected:
  void SetLibelle(QWidget* controle, const QString& caption, const QString& hint = QString());

  IPtr<IFournisseurInformationCas> FFournisseur;
  IPtr<IMonsieurFiche> FAide;
  bool FLectureSeule = false;
  TypeParamAuthCas FParametres;
  QString FUrlDeService;
  IPtr<ICertificat> FCertificat;
  bool FCertificatDonne = false;
  TypeInfosModelesConfiguration FInfosModeles;

  // The controls whose captions the product family sets.
  TOvButton* FBtnParametresIdentification;
  TOvGroupBox* FGrpURLCas;
  TOvLabel* FLabelUrlService;
  TOvLabel* FLabelUrlAuthServeurCas;
  TOvLabel* FLabelUrlValidServeurCas;
  TOvLabel* FLabelUrlLoginCas;
  TOvLabel* FLabelUrlValidationCas;
  TOvLabel* FLabelUrlLoginCasComplet;
  TOvLabel* FLabelUrlValidationCasComplet;
  TOvRadioButton* FRbConfigStd;
  TOvRadioButton* FRbConfigPerso;
  TOvCheckBox* FChkLoginDirect;
  TOvButton* FBtnMettreAJourModeles;
  TOvLabel* FLabelSelectModel;
  TOvLabel* FLabelDocumentation;
  TOvButton* FBtnAppliquerModele;
  TOvLabel* FLabelAlertParametres;
  TOvLabel* FLabelDoubleAuthentification;

 private:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // Keeps and shows the values; with liensSeuls only the derived links
  // are refreshed afterwards, else the modification handler runs.
  void Charger(const TypeParamAuthCas& parametres, bool liensSeuls);
  void RafraichirLiens(const TypeParamAuthCas& parametres);
  void RemplirModeles();
  void DefinirDescription(const QString& texte);
  void DefinirDocumentation(const QString& url);
  void AppliquerModele(uint32_t idModele);
  void Rafraichir();
  // The combo's item of a model identifier; -1 when absent.
  int32_t IndexDuModele(uint32_t idModele) const;
  // What Executer writes: the name, the values, the service address.
  using TypeValeursEcrites = std::tuple<QString, TypeParamAuthCas, QString>;
  TypeValeursEcrites ValeursEcrites() const;

  bool FSansModification = false;
  uint32_t FIdModeleAffiche = 0;
  double FDateModeles = 0;
  QString FUrlDocumentation;
  TypeValeursEcrites FValeursRetenues;

  QLineEdit* FEditNomDelegation;
  QWidget* FPnlSelectModel;
  TOvComboBox* FCbModelesENT;
  TOvLabel* FLabelDescription;
  QWidget* FPnlAlertParametresPersonalise;
  QWidget* FGridConfigPerso;
  QLineEdit* FEditUrlLoginCas;
  QLineEdit* FEditUrlLoginCasComplet;
  QLineEdit* FEditUrlValidationCas;
  QLineEdit* FEditUrlValidationCasComplet;
  QLineEdit* FEditUrlServeurCas;
  QWidget* FGridConfigStd;
  QLineEdit* FEditUrlAuthServeurCas;
  QLineEdit* FEditUrlValidServeurCas;
  TOvLabel* FLabelAlerteHttp;
  QLineEdit* FEditUrlService;
  TOvButton* FBtnAideLoginDirect;
  QLineEdit* FEditUrlLoginDirect;
  TOvRadioButton* FRbToutLeTemps;
  TOvRadioButton* FRbPasDeReponse;
  TOvButton* FBtnOK;
  TOvButton* FBtnCancel;
};

// The product family's screen: its captions, its help by product code and
// the double-authentication warning.
class TFrameParametresClientCasKel : public TFrameParametresClientCas {
 public:
  TFrameParametresClientCasKel(TGestionServeurAdministre* entite, IMonsieurFiche* aide,
                               IFournisseurInformationDelegation* fournisseur);

  // "MFicheAuthentificationServeurVelmo", "MFicheAuthentificationServeurBRL"
  // or empty by product; the help is asked in every case.
  void AfficherAideLoginDirect() override;
  bool AvecAideLoginDirect() override { return true; }
  void InitialiserLibelles() override;
  // Shown exactly for mpcDoubleAuth.
  void AfficherAlerteDoubleAuthentification(TypeModePremiereConnexionCas mode) override;

 private:
  TGestionServeurAdministre* FEntite;
};

}  // namespace orvane
