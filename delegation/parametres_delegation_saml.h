// The SAML 2 parameter set: the server acts as a SAML service provider
// towards one identity provider. The set keeps the address of the identity
// provider's metadata, the direct-login options and the attribute that
// identifies a user; from the metadata copy (kept by an optional file
// manager, which the console does not have) it reads the login address,
// the offered attributes and the signing certificates
// (TInterpreteurMetadataSaml); it writes the server's service-provider
// descriptor into a metadata document (IAlimentationMetadata).
//
//   IPtr<IParametresDelegationAuthentificationSaml> s = Interroger<IParametresDelegationAuthentificationSaml>(
//       TInstanciateurParametresDelegationSaml(...).Instancier(id, u"ENT"_qs, source));
//   s->SetURLMetadataServeur(u"https://idp.ac.fr/metadata.xml"_qs);
//   Interroger<IAlimentationMetadata>(s)->AlimenterMetadata(entite, certificat);
//
// The status (TypeStatutContactServeur) says whether the metadata was read:
// scs_Inconnu with no address, scs_EnCours while the manager fetches a new
// one, scs_Contacte or scs_Erreur after reading it. Main thread only.
#pragma once

#include "delegation/parametres_delegation_metadata.h"
#include "foundation/crypto/certificat.h"

#include <QList>
#include <QString>

namespace orvane {

class IParametresDelegationAuthentificationSaml : public virtual IParametresDelegationAuthentification {
 public:
  OV_INTERFACE(IParametresDelegationAuthentificationSaml, IParametresDelegationAuthentification,
               "{E41191BE-AC9F-4FDC-92BB-326E464729C6}")
  virtual QList<IPtr<ICertificat>> GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual QString GetUrlLogin() = 0;
  // Always empty: nothing assigns it.
  virtual QString GetValeurReservee() = 0;
  virtual QList<TypeClaim> GetClaims() = 0;
  virtual bool GetAutoriserLoginDirect() = 0;
  virtual void SetAutoriserLoginDirect(bool valeur) = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual void SetLoginDirectToutLeTemps(bool valeur) = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual void SetLoginDirectPasDeReponse(bool valeur) = 0;
  virtual QString GetIdentifiantUnique() = 0;
  virtual void SetIdentifiantUnique(const QString& valeur) = 0;
  virtual QString GetURLMetadataServeur() = 0;
  // A new address: handed to the file manager (status scs_EnCours); an
  // empty one clears the copy and reads nothing (scs_Inconnu).
  virtual void SetURLMetadataServeur(const QString& valeur) = 0;
};

class TParametresDelegationSaml : public TParametresDelegationMetadata,
                                  public IAlimentationMetadata,
                                  public IParametresDelegationAuthentificationSaml {
  OV_CLASSE_PARAMETRES_DELEGATION(TParametresDelegationSaml, TParametresDelegationAuthentification,
                                  "TPARAMETRESDELEGATIONSAML")
  // A blank set (no identity, no service), as the reader of a serialised set makes it.
  TParametresDelegationSaml(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur);
  // A set with its identity and its optional services (each may be nil).
  // With a location provider, a manager and a non-null idParametres, the
  // copy "saml_{id}.xml" is registered with the manager.
  TParametresDelegationSaml(bool liberationAuto, const TGUID& idParametres, const QString& nom,
                            const TGUID& idSourceIdentifiant, IAccesseurEspacesModesDeLogin* accesseurParam,
                            IFournisseurEmplacementMetadata* fournisseurEmplacement,
                            IGestionnaireMiseAjourFichiers* gestionnaireFichiers,
                            IFournisseurAdressesService* fournisseurAdresses);

  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse);
  // The class-wide services that its instantiator hands out.
  static TServicesClasseMetadata& ServicesClasse() { return TServicesClasse<TParametresDelegationSaml>::Instance(); }

  // The base's values, then the metadata address, the login address, the
  // unique identifier and the four Booleans (direct login, always, when
  // no answer, guest access).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  bool GetAccesInviteSansDelegation() override { return FAccesInvite; }
  void SetAccesInviteSansDelegation(bool valeur) override { FAccesInvite = valeur; }
  // The base's form; when complet, then the children URLMetadataServeur,
  // LoginDirect, LoginDirectToutLeTemps, LoginDirectPasDeReponse,
  // IdentifiantUnique and AccesInvite.
  void SerialiserDansXml(const TNoeudDom& noeud, bool complet) override;
  // The base's reading, then the SAML children in every version (missing:
  // empty, false); with a manager and an address, the copy is located and read.
  bool DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) override;
  // Copies autreParam's metadata address, unique identifier, direct-login
  // options and guest access, then reads the metadata again. A set that is
  // not SAML 2 is ignored.
  void Assigner(IParametresDelegationAuthentification* autreParam) override;

  // IAlimentationMetadata: SPSSODescriptor (SAML 2.0, signed assertions
  // wanted), a Redirect and a POST AssertionConsumerService per service
  // address (index from 0, only the first the default), then the encryption
  // key descriptor of certificat.
  void AlimenterMetadata(const TNoeudDom& noeudPere, ICertificat* certificat) override;

  QList<IPtr<ICertificat>> GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FStatutContactServeur; }
  QString GetUrlLogin() override { return FUrlLogin; }
  QString GetValeurReservee() override { return FValeurReservee; }
  QList<TypeClaim> GetClaims() override { return FClaims; }
  bool GetAutoriserLoginDirect() override { return FLoginDirect; }
  void SetAutoriserLoginDirect(bool valeur) override { FLoginDirect = valeur; }
  bool GetLoginDirectToutLeTemps() override { return FLoginDirectToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool valeur) override { FLoginDirectToutLeTemps = valeur; }
  bool GetLoginDirectPasDeReponse() override { return FLoginDirectPasDeReponse; }
  void SetLoginDirectPasDeReponse(bool valeur) override { FLoginDirectPasDeReponse = valeur; }
  QString GetIdentifiantUnique() override { return FIdentifiantUnique; }
  void SetIdentifiantUnique(const QString& valeur) override { FIdentifiantUnique = valeur; }
  QString GetURLMetadataServeur() override { return FURLMetadataServeur; }
  void SetURLMetadataServeur(const QString& valeur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Reads the copy: login address, claims, status and certificates replaced.
  void InterpreterMetadata() override;

  QString FUrlLogin;
  QString FValeurReservee;
  QString FIdentifiantUnique;
  QString FURLMetadataServeur;
  QList<TypeClaim> FClaims;
  bool FLoginDirect = false;
  bool FLoginDirectToutLeTemps = false;
  bool FLoginDirectPasDeReponse = false;
  bool FAccesInvite = false;
};

// The SAML 2 instantiator: the sets it makes with an identity get the
// class-wide services and the extra-address provider of
// GetFournisseurAdresses (nil here).
class TInstanciateurParametresDelegationSaml : public TInstanciateurParametresDelegationAuthentification {
 public:
  using TInstanciateurParametresDelegationAuthentification::Instancier;
  using TInstanciateurParametresDelegationAuthentification::TInstanciateurParametresDelegationAuthentification;

  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& idParametres, const QString& nom,
                                                         const TGUID& idSourceIdentifiant) override;

 protected:
  virtual IPtr<IFournisseurAdressesService> GetFournisseurAdresses() { return nullptr; }
};

}  // namespace orvane
