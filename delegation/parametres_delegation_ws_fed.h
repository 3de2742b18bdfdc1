// The WS-Federation parameter set: the server acts as a relying party of
// one WS-Federation identity provider (a security token service). Its
// settings are one record (TypeParamAuthWsFed); like the SAML 2 set it keeps
// the metadata copy current through an optional file manager (none in the
// console) and reads from it the login address, the claims and the signing
// certificates (TInterpreteurMetadataWsFed); it writes the server's
// relying-party role descriptor into a metadata document.
//
//   IPtr<IParametresDelegationAuthentificationWsFed> w = ...;
//   TypeParamAuthWsFed p = w->GetParamAuthWsFed();
//   p.URLMetadataServeur = adresse;
//   w->SetParamAuthWsFed(p);
//
// An entity identifier read from the stored form becomes an entity-id
// decoration (IDecorationParametresAvecEntityId). Main thread only.
#pragma once

#include "delegation/param_auth_ws_fed.h"
#include "delegation/parametres_delegation_metadata.h"
#include "delegation/parametres_delegation_saml.h"

#include <QList>
#include <QString>

namespace orvane {

class IParametresDelegationAuthentificationWsFed : public virtual IParametresDelegationAuthentification {
 public:
  OV_INTERFACE(IParametresDelegationAuthentificationWsFed, IParametresDelegationAuthentification,
               "{67A64576-E12E-4A8C-80A4-8CEE5082A9E3}")
  // A copy of the record.
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  // Replaces the record; a new metadata address goes to the file manager
  // (scs_EnCours), an empty one clears the copy and reads nothing.
  virtual void SetParamAuthWsFed(const TypeParamAuthWsFed& paramAuthWsFed) = 0;
  virtual QList<IPtr<ICertificat>> GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  // The fifth operation of the interface; it does nothing.
  virtual void OperationReservee() = 0;
};

class TParametresDelegationWsFed : public TParametresDelegationMetadata,
                                   public IAlimentationMetadata,
                                   public IParametresDelegationAuthentificationWsFed {
  OV_CLASSE_PARAMETRES_DELEGATION(TParametresDelegationWsFed, TParametresDelegationAuthentification,
                                  "TPARAMETRESDELEGATIONWSFED")
  // A blank set (no identity, no service), as the reader of a serialised set makes it.
  TParametresDelegationWsFed(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur);
  // As the SAML 2 set's; the copy is "federationmetadata_{id}.xml".
  TParametresDelegationWsFed(bool liberationAuto, const TGUID& idParametres, const QString& nom,
                             const TGUID& idSourceIdentifiant, IAccesseurEspacesModesDeLogin* accesseurParam,
                             IFournisseurEmplacementMetadata* fournisseurEmplacement,
                             IGestionnaireMiseAjourFichiers* gestionnaireFichiers,
                             IFournisseurAdressesService* fournisseurAdresses);

  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse);
  // The class-wide services that its instantiator hands out.
  static TServicesClasseMetadata& ServicesClasse() { return TServicesClasse<TParametresDelegationWsFed>::Instance(); }

  // The base's values, then the record as the unformatted XML text of a
  // document whose root is "WsFed" (without the metadata's data). Reading a
  // text that is not XML raises EDOMParseError.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  bool GetAccesInviteSansDelegation() override { return FParamAuthWsFed.AccesInviteSansWsFed; }
  void SetAccesInviteSansDelegation(bool valeur) override { FParamAuthWsFed.AccesInviteSansWsFed = valeur; }
  // The base's form; when complet, the record (without the metadata's data).
  void SerialiserDansXml(const TNoeudDom& noeud, bool complet) override;
  // The base's reading, then the record; in version 2 the child "Actif";
  // an entity identifier attaches (or updates) the entity-id decoration;
  // with a manager and an address, the copy is located and read.
  bool DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) override;
  // Direct login allowed and always offered.
  bool GetLoginDirect() override;
  // The protocol check (raises on another protocol), then the five
  // Booleans, the metadata address, the six claim URIs and the eight
  // filters (same count, every own value among the other's, order free).
  bool VerifierMemesParametres(IParametresDelegationAuthentification* autreParam) override;
  // The same protocol and the same metadata address.
  bool ConcerneMemeServeur(IParametresDelegationAuthentification* autreParam) override;
  // Copies autreParam's whole record, then reads the metadata again. A set that
  // is not WS-Federation is ignored.
  void Assigner(IParametresDelegationAuthentification* autreParam) override;
  // The manager forgets the copy; then the copy's file is deleted. True
  // when it was.
  bool SupprimerFichierMetadata() override;

  // IAlimentationMetadata: RoleDescriptor of type fed:ApplicationServiceType,
  // a passive requestor endpoint per service address, the encryption key
  // descriptor of certificat, and the claims requested (the mapped pieces).
  void AlimenterMetadata(const TNoeudDom& noeudPere, ICertificat* certificat) override;

  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParamAuthWsFed; }
  void SetParamAuthWsFed(const TypeParamAuthWsFed& paramAuthWsFed) override;
  QList<IPtr<ICertificat>> GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FStatutContactServeur; }
  void OperationReservee() override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Reads the copy: login address and claims of the record, status and
  // certificates replaced.
  void InterpreterMetadata() override;

  TypeParamAuthWsFed FParamAuthWsFed;
};

// The WS-Federation instantiator: as the SAML 2 one, with its own class's
// services; an empty name becomes "ADFS".
class TInstanciateurParametresDelegationWsFed : public TInstanciateurParametresDelegationAuthentification {
 public:
  using TInstanciateurParametresDelegationAuthentification::Instancier;
  using TInstanciateurParametresDelegationAuthentification::TInstanciateurParametresDelegationAuthentification;

  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& idParametres, const QString& nom,
                                                         const TGUID& idSourceIdentifiant) override;

 protected:
  virtual IPtr<IFournisseurAdressesService> GetFournisseurAdresses() { return nullptr; }
};

}  // namespace orvane
