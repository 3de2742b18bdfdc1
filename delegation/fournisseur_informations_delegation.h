// The information providers of the delegation: an editable copy of one
// parameter set of a server (or of one still to be created) that the page
// and the settings screens change, and that the manager of the server's
// delegations sends back; one factory per protocol builds them from the
// parameter objects the server sends, or empty from its delegation object.
//
//   IPtr<IFournisseurInformationDelegation> f = instanciateur->CreerFournisseur(parametres);
//   f->SetNom(u"ENT du lycée"_qs);
//   f->VerifierCertificat(certificat);   // raises on an address that is not https
//   gestion->ModifierParametres(f.get());
//
// Objects received from a server are never changed: a provider copies what
// it needs. Nothing a provider changes reaches the server until the manager
// sends it. Main thread only.
#pragma once

#include "delegation/delegation_authentification_as.h"
#include "delegation/delegation_authentification_contrat.h"
#include "delegation/param_auth_cas.h"
#include "delegation/param_auth_ws_fed.h"
#include "foundation/base/objet_interfacable.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class ICertificat;
class IFournisseurInformationDelegation;
class TFournisseurInformationsCas;
class TGestionServeurAdministre;

// Makes the settings form of a provider. The form is a new window that the
// caller owns and frees; nil when no form is available.
class IFournisseurFrameConfigurationDelegation : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurFrameConfigurationDelegation, IInterface, "{45B7B186-EA5E-48DD-A5CC-6FE631CBA6F8}")
  virtual QObject* CreerFrameConfiguration(IFournisseurInformationDelegation* fournisseur) = 0;
};

class IFournisseurInformationDelegation : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurInformationDelegation, IInterface, "{41A318C6-3F33-44C5-ABB5-7BC0B54E56B9}")
  virtual TGUID GetIdParametres() = 0;
  virtual QString GetNom() = 0;
  virtual void SetNom(const QString& nom) = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual uint8_t GetOptionComplementaire() = 0;
  virtual TypeOrdinauxEspaces GetEspacesComplementaires() = 0;
  // 1 CAS, 2 WS-Federation, 4 SAML 2.
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  // Raises when the certificate cannot secure the service address.
  virtual void VerifierCertificat(ICertificat* certificat) = 0;
  // The settings form of the parameter set (owned by the caller); nil
  // without a form provider.
  virtual QObject* CreerFrameParametres() = 0;
  // Whether a value that the manager sends differs from the one the
  // provider was made with.
  virtual bool ValeursModifiees() = 0;
};

class IFournisseurInformationCas : public virtual IFournisseurInformationDelegation {
 public:
  OV_INTERFACE(IFournisseurInformationCas, IFournisseurInformationDelegation, "{10A75057-3D23-4F4A-9292-9EB288585590}")
  virtual QString GetUrlDeService() = 0;
  virtual void SetUrlDeService(const QString& url) = 0;
  // A copy of the record.
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual void SetParamAuthCas(const TypeParamAuthCas& paramAuthCas) = 0;
  virtual TypeInfosModelesConfiguration GetInfosModelesConfiguration() = 0;
  // The users' identification dialog of CAS for the control parent
  // (owned by the caller); nil when the screens are not installed.
  virtual QObject* CreerFicheConfiguration(QObject* parent, bool lectureSeule) = 0;
  virtual void MettreAJourModeles() = 0;
  virtual bool ParametresPersonnalises(const TypeParamAuthCas& paramAuthCas, uint32_t idModele) = 0;
  virtual void ParamAuthCasDuModele(TypeParamAuthCas& paramAuthCas, uint32_t idModele) = 0;
};

class IFournisseurInformationSaml : public virtual IFournisseurInformationDelegation {
 public:
  OV_INTERFACE(IFournisseurInformationSaml, IFournisseurInformationDelegation, "{84E63125-0839-4B8E-A465-E1A6CE2CD3D6}")
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual QString GetUrlMetadataServeur() = 0;
  virtual void SetUrlMetadataServeur(const QString& url) = 0;
  virtual QString GetUrlLogin() = 0;
  virtual QString GetUrlDeService() = 0;
  virtual void SetUrlDeService(const QString& url) = 0;
  // The server's federation metadata; empty when it cannot be had. Never raises.
  virtual QString GetFederationMetadata() = 0;
  virtual bool GetIndicateurServeur() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool valeur) = 0;
  virtual bool GetDirectToutLeTemps() = 0;
  virtual void SetDirectToutLeTemps(bool valeur) = 0;
  virtual bool GetDirectPasDeReponse() = 0;
  virtual void SetDirectPasDeReponse(bool valeur) = 0;
  virtual QString GetIdentifiantUnique() = 0;
  virtual void SetIdentifiantUnique(const QString& valeur) = 0;
  virtual QList<TypeClaim> GetClaims() = 0;
  virtual void SetClaims(const QList<TypeClaim>& claims) = 0;
  // Asks the server to check the address; the outcome comes back as a
  // notification carrying idAppel. Never raises.
  virtual void VerifierUrlMetadata(const TGUID& idAppel, const QString& url) = 0;
};

class IFournisseurInformationWsFed : public virtual IFournisseurInformationDelegation {
 public:
  OV_INTERFACE(IFournisseurInformationWsFed, IFournisseurInformationDelegation,
               "{CDD556B7-8F2B-493D-877D-E4C94510EA5D}")
  // A copy of the record.
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual void SetParamAuthWsFed(const TypeParamAuthWsFed& paramAuthWsFed) = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual QString GetUrlDeService() = 0;
  virtual void SetUrlDeService(const QString& url) = 0;
  virtual QString GetFederationMetadata() = 0;
  virtual bool GetIndicateurServeur() = 0;
  virtual void VerifierUrlMetadata(const TGUID& idAppel, const QString& url) = 0;
};

// The factory of one protocol's providers.
class IInstanciateurFournisseurInformationDelegation : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurFournisseurInformationDelegation, IInterface, "{0E0D3419-C67B-413D-8483-3C580B0BECF1}")
  // The provider of a parameter object of the server; raises EIntfCastError
  // for a parameter object of another protocol.
  virtual IPtr<IFournisseurInformationDelegation> CreerFournisseur(IParametresASDelegation* parametres) = 0;
  // The provider of a parameter set still to be created, seeded with the
  // delegation's service address; nil for nil, raises EIntfCastError for
  // the delegation of another protocol.
  virtual IPtr<IFournisseurInformationDelegation> CreerNouveauFournisseur(
      IDelegationAuthentificationAS* delegation) = 0;
};

// ---- Providers

class TFournisseurInformationsDelegation : public TObjetInterfacable, public virtual IFournisseurInformationDelegation {
 public:
  TFournisseurInformationsDelegation(const TGUID& idParametres, const QString& nom, bool actif,
                                     TypeModesDeLogin modesDeLogin, uint8_t optionComplementaire,
                                     TypeOrdinauxEspaces espaces, TypeOrdinauxEspaces espacesComplementaires,
                                     IFournisseurFrameConfigurationDelegation* fournisseurFrame);

  TGUID GetIdParametres() override { return IdParametres; }
  QString GetNom() override { return Nom; }
  void SetNom(const QString& nom) override { Nom = nom; }
  TypeModesDeLogin GetModesDeLogin() override { return ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return Espaces; }
  uint8_t GetOptionComplementaire() override { return OptionComplementaire; }
  TypeOrdinauxEspaces GetEspacesComplementaires() override { return EspacesComplementaires; }
  TypeDelegationAuthentification GetProtocole() override { return Protocole; }
  // Nothing here.
  void VerifierCertificat(ICertificat* certificat) override;
  QObject* CreerFrameParametres() override;
  // The name.
  bool ValeursModifiees() override { return Nom != NomInitial; }

  TGUID IdParametres;
  QString Nom;
  bool Actif;
  TypeModesDeLogin ModesDeLogin;
  uint8_t OptionComplementaire;
  TypeOrdinauxEspaces Espaces;
  TypeOrdinauxEspaces EspacesComplementaires;
  TypeDelegationAuthentification Protocole = TypeDelegationAuthentification::daAucune;
  IPtr<IFournisseurFrameConfigurationDelegation> FournisseurFrame;
  const QString NomInitial;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TFournisseurInformationsCas : public TFournisseurInformationsDelegation, public IFournisseurInformationCas {
 public:
  TFournisseurInformationsCas(TGestionServeurAdministre* serveur, IParametresASDelegationCAS* parametres,
                              IFournisseurFrameConfigurationDelegation* fournisseurFrame);

  // "L'URL doit commencer par https://" for another address, then a TLS
  // exchange run locally with the certificate for the address's host.
  void VerifierCertificat(ICertificat* certificat) override;
  QString GetUrlDeService() override { return UrlDeService; }
  void SetUrlDeService(const QString& url) override { UrlDeService = url; }
  TypeParamAuthCas GetParamAuthCas() override { return ParamAuthCas; }
  void SetParamAuthCas(const TypeParamAuthCas& paramAuthCas) override { ParamAuthCas = paramAuthCas; }
  // No model: an empty list, model 0, both flags false, date 0.
  TypeInfosModelesConfiguration GetInfosModelesConfiguration() override { return {}; }
  QObject* CreerFicheConfiguration(QObject* parent, bool lectureSeule) override;
  // Nothing: there is no model to update.
  void MettreAJourModeles() override {}
  bool ParametresPersonnalises(const TypeParamAuthCas&, uint32_t) override { return false; }
  // The record zeroed (false, empty, first values), not Initialiser's defaults.
  void ParamAuthCasDuModele(TypeParamAuthCas& paramAuthCas, uint32_t) override { paramAuthCas = TypeParamAuthCas(); }
  // The name, the service address, the record.
  bool ValeursModifiees() override;

  TGestionServeurAdministre* Serveur;
  QString UrlDeService;
  TypeParamAuthCas ParamAuthCas;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IParametresASDelegationCAS> FInitiaux;
};

// The product family's CAS provider: its dialog holds the simple CAS frame.
class TFournisseurInformationsCasKelSimple : public TFournisseurInformationsCas {
 public:
  using TFournisseurInformationsCas::TFournisseurInformationsCas;
  // The dialog, then the simple frame made for it with the product's name
  // that the server's model gives.
  QObject* CreerFicheConfiguration(QObject* parent, bool lectureSeule) override;
};

class TFournisseurInformationsSaml : public TFournisseurInformationsDelegation, public IFournisseurInformationSaml {
 public:
  TFournisseurInformationsSaml(TGestionServeurAdministre* serveur, IParametresASDelegationSaml* parametres,
                               IFournisseurFrameConfigurationDelegation* fournisseurFrame);

  // "L'URL doit commencer par https://" for another address, then a TLS
  // exchange run locally with the certificate for the address's host.
  void VerifierCertificat(ICertificat* certificat) override;
  TypeStatutContactServeur GetStatutContactServeur() override { return StatutContactServeur; }
  QString GetUrlMetadataServeur() override { return UrlMetadataServeur; }
  void SetUrlMetadataServeur(const QString& url) override { UrlMetadataServeur = url; }
  QString GetUrlLogin() override { return UrlLogin; }
  QString GetUrlDeService() override { return UrlDeService; }
  void SetUrlDeService(const QString& url) override { UrlDeService = url; }
  QString GetFederationMetadata() override;
  bool GetIndicateurServeur() override { return IndicateurServeur; }
  bool GetLoginDirect() override { return LoginDirect; }
  void SetLoginDirect(bool valeur) override { LoginDirect = valeur; }
  bool GetDirectToutLeTemps() override { return DirectToutLeTemps; }
  void SetDirectToutLeTemps(bool valeur) override { DirectToutLeTemps = valeur; }
  bool GetDirectPasDeReponse() override { return DirectPasDeReponse; }
  void SetDirectPasDeReponse(bool valeur) override { DirectPasDeReponse = valeur; }
  QString GetIdentifiantUnique() override { return IdentifiantUnique; }
  void SetIdentifiantUnique(const QString& valeur) override { IdentifiantUnique = valeur; }
  QList<TypeClaim> GetClaims() override { return Claims; }
  void SetClaims(const QList<TypeClaim>& claims) override { Claims = claims; }
  void VerifierUrlMetadata(const TGUID& idAppel, const QString& url) override;
  // The name, the service and metadata addresses, the unique identifier,
  // the direct-login options.
  bool ValeursModifiees() override;

  TGestionServeurAdministre* Serveur;
  QString UrlDeService;
  QString UrlLogin;
  QString IdentifiantUnique;
  QString UrlMetadataServeur;
  TypeStatutContactServeur StatutContactServeur;
  bool IndicateurServeur;
  bool LoginDirect;
  bool DirectToutLeTemps;
  bool DirectPasDeReponse;
  QList<TypeClaim> Claims;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IParametresASDelegationSaml> FInitiaux;
};

class TFournisseurInformationsWsFed : public TFournisseurInformationsDelegation, public IFournisseurInformationWsFed {
 public:
  TFournisseurInformationsWsFed(TGestionServeurAdministre* serveur, IParametresASDelegationWsFed* parametres,
                                IFournisseurFrameConfigurationDelegation* fournisseurFrame);

  // "L'URL doit commencer par https://" for another address, then a TLS
  // exchange run locally with the certificate for the address's host.
  void VerifierCertificat(ICertificat* certificat) override;
  TypeParamAuthWsFed GetParamAuthWsFed() override { return ParamAuthWsFed; }
  void SetParamAuthWsFed(const TypeParamAuthWsFed& paramAuthWsFed) override { ParamAuthWsFed = paramAuthWsFed; }
  TypeStatutContactServeur GetStatutContactServeur() override { return StatutContactServeur; }
  QString GetUrlDeService() override { return UrlDeService; }
  void SetUrlDeService(const QString& url) override { UrlDeService = url; }
  QString GetFederationMetadata() override;
  bool GetIndicateurServeur() override { return IndicateurServeur; }
  void VerifierUrlMetadata(const TGUID& idAppel, const QString& url) override;
  // The name, the service address, the record.
  bool ValeursModifiees() override;

  TGestionServeurAdministre* Serveur;
  QString UrlDeService;
  TypeParamAuthWsFed ParamAuthWsFed;
  TypeStatutContactServeur StatutContactServeur;
  bool IndicateurServeur;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IParametresASDelegationWsFed> FInitiaux;
};

// ---- Factories

// Over the server (not held: its model owns the manager that holds the
// factories) and the form provider handed to every provider it makes.
class TCustomInstanciateurFournisseurInformationsProtocole : public TObjetInterfacable,
                                                             public IInstanciateurFournisseurInformationDelegation {
 public:
  TCustomInstanciateurFournisseurInformationsProtocole(TGestionServeurAdministre* serveur,
                                                       IFournisseurFrameConfigurationDelegation* fournisseurFrame);

  TGestionServeurAdministre* Serveur() const { return FServeur; }
  IFournisseurFrameConfigurationDelegation* FournisseurFrame() const { return FFournisseurFrame.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  TGestionServeurAdministre* FServeur;
  IPtr<IFournisseurFrameConfigurationDelegation> FFournisseurFrame;
};

class TInstanciateurFournisseurInformationsCasKelSimple : public TCustomInstanciateurFournisseurInformationsProtocole {
 public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  IPtr<IFournisseurInformationDelegation> CreerFournisseur(IParametresASDelegation* parametres) override;
  IPtr<IFournisseurInformationDelegation> CreerNouveauFournisseur(IDelegationAuthentificationAS* delegation) override;
};

class TInstanciateurFournisseurInformationsSaml : public TCustomInstanciateurFournisseurInformationsProtocole {
 public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  IPtr<IFournisseurInformationDelegation> CreerFournisseur(IParametresASDelegation* parametres) override;
  IPtr<IFournisseurInformationDelegation> CreerNouveauFournisseur(IDelegationAuthentificationAS* delegation) override;
};

class TInstanciateurFournisseurInformationsWsFed : public TCustomInstanciateurFournisseurInformationsProtocole {
 public:
  using TCustomInstanciateurFournisseurInformationsProtocole::TCustomInstanciateurFournisseurInformationsProtocole;
  IPtr<IFournisseurInformationDelegation> CreerFournisseur(IParametresASDelegation* parametres) override;
  IPtr<IFournisseurInformationDelegation> CreerNouveauFournisseur(IDelegationAuthentificationAS* delegation) override;
};

// ---- The CAS dialogs, made by the screens

// Makes the users' identification dialog of CAS for a provider.
using TCreationFicheConfigurationCas =
    std::function<QObject*(TFournisseurInformationsCas* fournisseur, QObject* parent, bool lectureSeule)>;
// Makes the simple CAS frame with the product's name and places it in the dialog.
using TCreationFrameCasKelSimple =
    std::function<void(QObject* fiche, QObject* parent, const QString& produit, bool lectureSeule)>;
// Install the makers (an empty one empties the place); they return the previous one.
TCreationFicheConfigurationCas InstallerCreationFicheConfigurationCas(TCreationFicheConfigurationCas creation);
TCreationFrameCasKelSimple InstallerCreationFrameCasKelSimple(TCreationFrameCasKelSimple creation);

}  // namespace orvane
