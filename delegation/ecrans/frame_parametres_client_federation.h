// The settings screens of a SAML 2 (TFrameParametresClientSaml) and a
// WS-Federation (TFrameParametresClientWsFed) parameter set: its name, the
// identity provider's metadata address that the server checks (a gauge
// while it does, an error label or the login address after), the server's
// service address, the direct-login options, the claim mapping in its own
// dialog, and the server's own metadata saved as an XML file. Both are the
// modal forms that the delegation page runs through IFrameASParametresDelegation.
//
//   auto* fiche = new TFrameParametresClientSaml(entite, aide, fournisseur, ancres);
//   fiche->Initialiser(publie, titre, certificat);
//   if (fiche->Executer()) gestion->ModifierParametres(fournisseur);   // values written
//   delete fiche;
//
// Leaving the metadata address asks the server to check it under a new
// request identifier, with a new subscriber to the server's notifications;
// a notification of another request is ignored. The form can be validated
// only once the server reached the provider. Main thread only.
#pragma once

#include "delegation/delegations_authentification.h"
#include "delegation/integration_delegation_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

class QLineEdit;
class QPushButton;

namespace orvane {

class ICertificat;
class IMonsieurFiche;
class TFrameASConfigClientRevendications;
class TFrameASConfigClientSaml;
class TFrameASConfigClientWsFed;
class TGestionServeurAdministre;
class TOvButton;
class TOvCheckBox;
class TOvEdit;
class TOvGaugeInfinie;
class TOvLabel;
class TOvRadioButton;

OV_TEXTE_RESSOURCE(SParametresIdentification, "Paramètres d'identification des utilisateurs");
OV_TEXTE_RESSOURCE(SHintParametresIdentificationSaml,
                   "Il est nécessaire de rapprocher les informations fournies par le serveur Saml (Claims ou "
                   "revendications) des informations connues dans la base de données (identifiant unique) pour "
                   "pouvoir identifier l'utilisateur connecté.");
OV_TEXTE_RESSOURCE(SHintParametresIdentificationWsFed,
                   "Il est nécessaire de rapprocher les informations fournies par le serveur Ws-Federation (Claims "
                   "ou revendications) des informations connues dans la base de données (identifiant unique, nom, "
                   "...) pour pouvoir identifier l'utilisateur connecté.");
OV_TEXTE_RESSOURCE(SUrlServeurSaml, "Url du serveur Saml");
OV_TEXTE_RESSOURCE(SUrlServeurWsFed, "Url du serveur Ws-Federation");
OV_TEXTE_RESSOURCE(SUrlPubliqueSaml, "URL de %0:s pour le serveur Saml :");
OV_TEXTE_RESSOURCE(SUrlPubliqueWsFed, "URL de %0:s pour le serveur Ws-Federation :");
OV_TEXTE_RESSOURCE(SUrlAuthentification, "URL d'authentification :");
OV_TEXTE_RESSOURCE(SContactImpossibleSaml, "Impossible de contacter le serveur Saml");
OV_TEXTE_RESSOURCE(SContactImpossibleWsFed, "Impossible de contacter le serveur Ws-Federation");
OV_TEXTE_RESSOURCE(SLoginDirectSaml, "Autoriser l'authentification par le %0:s, sans interroger le serveur Saml");
OV_TEXTE_RESSOURCE(SLoginDirectWsFed,
                   "Autoriser l'authentification par le %0:s, sans interroger le serveur Ws-Federation");
OV_TEXTE_RESSOURCE(SToutLeTemps, "Tout le temps");
OV_TEXTE_RESSOURCE(SPasDeReponseSaml, "Uniquement lorsque le serveur Saml ne répond pas");
OV_TEXTE_RESSOURCE(SPasDeReponseWsFed, "Uniquement lorsque le serveur Ws-Federation ne répond pas");
OV_TEXTE_RESSOURCE(STelechargerMetadataSaml, "Téléchargez la configuration pour la communiquer au serveur Saml.");
OV_TEXTE_RESSOURCE(STelechargerMetadataWsFed,
                   "Téléchargez la configuration pour la communiquer au serveur Ws-Federation.");
OV_TEXTE_RESSOURCE(SNomDeLaDelegation, "Nom de la délégation :");
OV_TEXTE_RESSOURCE(SNomDelegationObligatoire, "Vous devez spécifier le nom de la délégation.");
OV_TEXTE_RESSOURCE(SBoutonValiderParametres, "&Valider");
OV_TEXTE_RESSOURCE(SBoutonAnnulerParametres, "&Annuler");
OV_TEXTE_RESSOURCE(SUrlSaisieInvalide, "L'URL saisie n'est pas valide");
OV_TEXTE_RESSOURCE(SUrlDoitCommencerParHttp, "Elle doit impérativement commencer par \"https://\" ou \"http://\"");
OV_TEXTE_RESSOURCE(STelechargementImpossibleSansMode,
                   "Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation "
                   "pour au moins un mode de connexion.");
OV_TEXTE_RESSOURCE(SUrlServiceModifieeCertificat,
                   "L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas être "
                   "utilisé.\r\n\r\nSouhaitez-vous continuer?");
OV_TEXTE_RESSOURCE(SIdentificationDesUtilisateurs, "Identification des utilisateurs");
OV_TEXTE_RESSOURCE(SValiderIdentification, "Valider");
OV_TEXTE_RESSOURCE(SAnnulerIdentification, "Annuler");

// The help contexts of the SAML screen and their anchors (empty: no help).
enum class TypeContexteAideSaml : uint8_t {
  CASaml_LoginDirect,
  CASaml_UrlServeurSaml,
  CASaml_UrlPubliqueSaml,
  CASaml_TelechargerMetadata
};
using TypeTableauContexteAideSaml = std::array<QString, 4>;
// The same for the WS-Federation screen.
enum class TypeContexteAideWsFed : uint8_t {
  CAWsFed_LoginDirect,
  CAWsFed_UrlServeurWsFed,
  CAWsFed_UrlPubliqueWsFed,
  CAWsFed_TelechargerMetadata
};
using TypeTableauContexteAideWsFed = std::array<QString, 4>;

// Whether an address parses with the scheme http or https (any letter case).
bool EstUrlHttp(const QString& urlParam);
// The checks of closing a settings screen with OK: a service address
// (unless read-only or empty) starting with "http:" or "https:" that
// parses, else the message and false; a held certificate that cannot serve
// it asks first: yes drops it, no puts the initial address back and gives
// false.
bool FermetureAvecUrlDeService(QLineEdit* editUrlService, const QString& urlInitiale, IPtr<ICertificat>& certificat);
// The name check of closing with OK: a name of blanks only shows the
// message, puts the focus in the edit and gives false.
bool NomDelegationAccepte(QLineEdit* editNom);

// The dialog that hosts a claim frame: "Identification des utilisateurs",
// "Valider" closing with OK (disabled when read-only), "Annuler".
class TFicheAS_ConfigClientFederation : public TOvSkinForm {
 public:
  TFicheAS_ConfigClientFederation(QWidget* owner, int32_t largeurBoutons);
  void SetLectureSeule(bool lectureSeule);
  // Puts the frame in the dialog, filling it; the dialog takes the frame's size.
  void SetFrame(TFrameASConfigClientRevendications* frame);
  TFrameASConfigClientRevendications* Frame() const { return FFrame; }
  QPushButton* BtnValider() const { return FBtnValider; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }

 private:
  TFrameASConfigClientRevendications* FFrame = nullptr;
  QPushButton* FBtnValider;
  QPushButton* FBtnAnnuler;
};

class TFicheAS_ConfigClientSaml : public TFicheAS_ConfigClientFederation {
 public:
  explicit TFicheAS_ConfigClientSaml(QWidget* owner);
};

class TFicheAS_ConfigClientWsFed : public TFicheAS_ConfigClientFederation {
 public:
  explicit TFicheAS_ConfigClientWsFed(QWidget* owner);
};

// What both screens share: the layout, the contact cycle, the checks on OK,
// the download and the help. The protocol's screen reads and writes its
// provider and subscribes to its notifications.
class TFrameParametresClientFederation : public TOvSkinForm, public IFrameASParametresDelegation {
 public:
  // The texts and names that tell the protocols apart.
  struct TypeTextes {
    const char16_t* Suffixe;  // "Saml", "WsFed": in the names of the server address's controls
    const TexteRessource* HintParametresIdentification;
    const TexteRessource* TitreUrlServeur;
    const TexteRessource* TitreUrlPublique;
    const TexteRessource* ErreurContact;
    const TexteRessource* LoginDirect;
    const TexteRessource* PasDeReponse;
    const TexteRessource* TelechargerMetadata;
  };

  TFrameParametresClientFederation(TGestionServeurAdministre* entite, IMonsieurFiche* aide,
                                   const std::array<QString, 4>& ancres, const TypeTextes& textes);
  ~TFrameParametresClientFederation() override;

  // ---- IFrameASParametresDelegation
  // True once the user accepted to lose the certificate given.
  bool CertificatAReinitialiser() override { return FCertificatDonne && !FCertificat; }
  void Initialiser(bool lectureSeule, const QString& titre, ICertificat* certificat) override;
  // The values go to the provider only when they differ from those shown
  // at initialisation.
  bool Executer() override;

  // ---- What the controls run
  // Leaving the metadata address: the server asked to check it.
  void SurSortieUrlServeur();
  void chkLoginDirectClick();
  void btnParametresIdentificationClick();
  void BtnTelechargerMetadataClick();
  // The checks of closing with OK; false keeps the form open.
  bool FermetureAcceptee();
  // Shows the help of a context (the anchor in the order of the contexts).
  virtual void AfficherAide(int32_t contexte);
  QString UrlDeService() const;
  QString NomSaisi() const;

  // ---- State
  TypeStatutContactServeur Statut() const { return FStatut; }
  const TGUID& IdAppel() const { return FIdAppel; }
  bool LectureSeule() const { return FLectureSeule; }

  QLineEdit* EditNomDelegation() const { return FEditNomDelegation; }
  QLineEdit* EditUrlServeur() const { return FEditUrlServeur; }
  QLineEdit* EdtUrlLogin() const { return FEdtUrlLogin; }
  QLineEdit* EditUrlService() const { return FEditUrlService; }
  QWidget* PnlUrlLogin() const { return FPnlUrlLogin; }
  QWidget* PnlTelechargerMetadata() const { return FPnlTelechargerMetadata; }
  TOvGaugeInfinie* GaugeContactServeur() const { return FGaugeContactServeur; }
  TOvLabel* LblErreurContactServeur() const { return FLblErreurContactServeur; }
  TOvLabel* LblTitreUrlServeur() const { return FLblTitreUrlServeur; }
  TOvLabel* LblTitrelUrlPublique() const { return FLblTitrelUrlPublique; }
  TOvLabel* LblUrlLogin() const { return FLblUrlLogin; }
  TOvLabel* LblTelechargerMetadata() const { return FLblTelechargerMetadata; }
  TOvLabel* LabelNomDelegation() const { return FLabelNomDelegation; }
  TOvCheckBox* ChkLoginDirect() const { return FChkLoginDirect; }
  TOvRadioButton* RbToutLeTemps() const { return FRbToutLeTemps; }
  TOvRadioButton* RbPasDeReponse() const { return FRbPasDeReponse; }
  TOvButton* BtnParametresIdentification() const { return FBtnParametresIdentification; }
  TOvButton* BtnTelechargerMetadata() const { return FBtnTelechargerMetadata; }
  TOvButton* BtnOK() const { return FBtnOK; }
  TOvButton* BtnCancel() const { return FBtnCancel; }
  // The help buttons in the order of the contexts.
  const std::array<TOvButton*, 4>& BoutonsAide() const { return FBoutonsAide; }

 protected:
  // Reads the provider: name, service and metadata addresses, login
  // address, status and the protocol's own values.
  virtual void LireFournisseur() = 0;
  // Writes the values to the provider, in the protocol's order.
  virtual void EcrireFournisseur() = 0;
  // Keeps the values that EcrireFournisseur would write; whether they
  // changed since.
  virtual void RetenirValeurs() = 0;
  virtual bool ValeursChangees() const = 0;
  // A new subscriber of the request: the object and its notification
  // interface; the interface's description.
  virtual IPtr<TObjetInterfacable> CreerAbonne(const TGUID& idAppel, IInterface*& notification) = 0;
  virtual const TInfosInterface* InterfaceNotifications() const = 0;
  virtual void VerifierUrlMetadata(const TGUID& idAppel, const QString& url) = 0;
  virtual QString FederationMetadata() = 0;
  // The claim dialog; true when validated (the values then taken).
  virtual bool OuvrirParametresIdentification() = 0;

  // The direct-login options and the addresses shown (both radio buttons
  // equal: "Tout le temps" checked).
  void AfficherValeurs(bool loginDirect, bool toutLeTemps, bool pasDeReponseParam, const QString& urlMetadata,
                       const QString& urlLogin);
  // Subscribes a subscriber of the request to the server's notifications;
  // unsubscribes and drops it.
  void Abonner(const TGUID& idAppel);
  void Desabonner();
  // Whether a notification answers the current request.
  bool EstRequeteCourante(const TGUID& idAppel) const { return FAbonne && idAppel == FIdAppel; }
  // A notification of the current request: the subscriber dropped, the status taken.
  void SurErreur(TypeStatutContactServeur statut);
  void MettreAJourAffichage();

  TGestionServeurAdministre* FEntite;
  IPtr<IMonsieurFiche> FAide;
  std::array<QString, 4> FAncres;
  bool FLectureSeule = false;
  QString FUrlDeService;
  IPtr<ICertificat> FCertificat;
  bool FCertificatDonne = false;
  TypeStatutContactServeur FStatut = TypeStatutContactServeur::scs_Inconnu;
  TGUID FIdAppel;
  QString FTitreApplication;

 private:
  IPtr<TObjetInterfacable> FAbonne;
  IInterface* FNotification = nullptr;
  // Kept at subscription: the destructor unsubscribes without virtual calls.
  const TInfosInterface* FInfosNotifications = nullptr;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

  TOvLabel* FLabelNomDelegation;
  QLineEdit* FEditNomDelegation;
  TOvButton* FBtnParametresIdentification;
  QWidget* FPnlUrlServeur;
  TOvLabel* FLblTitreUrlServeur;
  QLineEdit* FEditUrlServeur;
  QWidget* FPnlUrlLogin;
  TOvLabel* FLblUrlLogin;
  QLineEdit* FEdtUrlLogin;
  TOvGaugeInfinie* FGaugeContactServeur;
  TOvLabel* FLblErreurContactServeur;
  QWidget* FPnlTitreUrlPublique;
  TOvLabel* FLblTitrelUrlPublique;
  QLineEdit* FEditUrlService;
  QWidget* FPnlTelechargerMetadata;
  TOvLabel* FLblTelechargerMetadata;
  TOvButton* FBtnTelechargerMetadata;
  TOvCheckBox* FChkLoginDirect;
  QLineEdit* FEditLoginDirect;
  TOvRadioButton* FRbToutLeTemps;
  TOvRadioButton* FRbPasDeReponse;
  TOvButton* FBtnOK;
  TOvButton* FBtnCancel;
  std::array<TOvButton*, 4> FBoutonsAide{};
};

class TFrameParametresClientSaml : public TFrameParametresClientFederation {
 public:
  // The values being edited.
  struct TypeParametresSaml {
    QString UrlLogin;
    QString IdentifiantUnique;
    QString UrlMetadataServeur;
    bool LoginDirect = false;
    bool DirectToutLeTemps = false;
    bool DirectPasDeReponse = false;
    QList<TypeClaim> Claims;
  };

  // Hears the server's notifications for one request.
  class TAbonne : public TObjetInterfacable, public INotifASIntegrationSaml {
   public:
    TAbonne(const TGUID& idAppel, TFrameParametresClientSaml* frame);
    void SurErreurVerificationMetadata(const TGUID& idAppel, const QString& message,
                                       TypeStatutContactServeur serveurSamlContacte) override;
    void SurReussiteVerificationMetadata(const TGUID& idAppel, const QString& urlLogin,
                                         std::span<const TypeClaim> claims,
                                         TypeStatutContactServeur serveurSamlContacte) override;

   protected:
    bool GetInterface(const TGUID& iid, void** objet) override;

   private:
    TGUID FIdAppel;
    QPointer<TFrameParametresClientSaml> FFrame;
  };

  TFrameParametresClientSaml(TGestionServeurAdministre* entite, IMonsieurFiche* aide,
                             IFournisseurInformationDelegation* fournisseur, const TypeTableauContexteAideSaml& ancres);

  const TypeParametresSaml& Parametres() const { return FParametres; }

  void SurErreurVerificationMetadata(const TGUID& idAppel, TypeStatutContactServeur statut);
  void SurReussiteVerificationMetadata(const TGUID& idAppel, const QString& urlLogin, const QList<TypeClaim>& claims,
                                       TypeStatutContactServeur statut);

 protected:
  void LireFournisseur() override;
  void EcrireFournisseur() override;
  void RetenirValeurs() override { FValeursRetenues = ValeursEcrites(); }
  bool ValeursChangees() const override { return ValeursEcrites() != FValeursRetenues; }
  IPtr<TObjetInterfacable> CreerAbonne(const TGUID& idAppel, IInterface*& notification) override;
  const TInfosInterface* InterfaceNotifications() const override;
  void VerifierUrlMetadata(const TGUID& idAppel, const QString& url) override;
  QString FederationMetadata() override;
  bool OuvrirParametresIdentification() override;

 private:
  // Name, service and metadata addresses, the direct-login options, the unique identifier.
  using TypeValeursEcrites = std::tuple<QString, QString, QString, bool, bool, bool, QString>;
  TypeValeursEcrites ValeursEcrites() const;

  IPtr<IFournisseurInformationSaml> FFournisseur;
  TypeParametresSaml FParametres;
  TypeValeursEcrites FValeursRetenues;
};

class TFrameParametresClientWsFed : public TFrameParametresClientFederation {
 public:
  class TAbonne : public TObjetInterfacable, public INotifASIntegrationWsFed {
   public:
    TAbonne(const TGUID& idAppel, TFrameParametresClientWsFed* frame);
    void SurErreurVerificationMetadata(const TGUID& idAppel, const QString& message,
                                       TypeStatutContactServeur serveurWsFedContacte) override;
    void SurReussiteVerificationMetadata(const TGUID& idAppel, const TypeParamAuthWsFed& paramAuthWsFed,
                                         TypeStatutContactServeur serveurWsFedContacte) override;

   protected:
    bool GetInterface(const TGUID& iid, void** objet) override;

   private:
    TGUID FIdAppel;
    QPointer<TFrameParametresClientWsFed> FFrame;
  };

  TFrameParametresClientWsFed(TGestionServeurAdministre* entite, IMonsieurFiche* aide,
                              IFournisseurInformationDelegation* fournisseur,
                              const std::vector<TypeProfilUtilisateurCas>& profils, const QStringList& libellesProfils,
                              const TypeTableauContexteAideWsFed& ancres);

  // The kept record with the direct-login options and the metadata address
  // of the controls.
  TypeParamAuthWsFed ParametresDesControles() const;

  void SurErreurVerificationMetadata(const TGUID& idAppel, TypeStatutContactServeur statut);
  void SurReussiteVerificationMetadata(const TGUID& idAppel, const TypeParamAuthWsFed& param,
                                       TypeStatutContactServeur statut);

 protected:
  void LireFournisseur() override;
  void EcrireFournisseur() override;
  void RetenirValeurs() override { FValeursRetenues = ValeursEcrites(); }
  bool ValeursChangees() const override { return ValeursEcrites() != FValeursRetenues; }
  IPtr<TObjetInterfacable> CreerAbonne(const TGUID& idAppel, IInterface*& notification) override;
  const TInfosInterface* InterfaceNotifications() const override;
  void VerifierUrlMetadata(const TGUID& idAppel, const QString& url) override;
  QString FederationMetadata() override;
  bool OuvrirParametresIdentification() override;

 private:
  // Name, record, service address.
  using TypeValeursEcrites = std::tuple<QString, TypeParamAuthWsFed, QString>;
  TypeValeursEcrites ValeursEcrites() const { return {NomSaisi(), ParametresDesControles(), UrlDeService()}; }

  IPtr<IFournisseurInformationWsFed> FFournisseur;
  std::vector<TypeProfilUtilisateurCas> FProfils;
  QStringList FLibellesProfils;
  TypeParamAuthWsFed FParametres;
  TypeValeursEcrites FValeursRetenues;
};

}  // namespace orvane
