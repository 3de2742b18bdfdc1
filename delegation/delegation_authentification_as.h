// The delegation objects that a server sends the console: one delegation
// object per protocol (its possible login modes and spaces, whether it takes
// several parameter sets, its parameter sets) and the parameter objects
// inside it. Their serialised form is a wire format shared with the server:
// the fields in a fixed order, the records embedded as XML texts, counts
// checked against what is left before anything is made room for. The
// console only reads them, and builds empty parameter objects holding a
// service address to seed a parameter set still to be created.
//
//   TDelegationCASAS::DeclarerMetaInfoClasse();   // at start-up, in the wire order
//   IPtr<IDelegationAuthentificationAS> d = Interroger<IDelegationAuthentificationAS>(f->LireObjet(format));
//   for (const IPtr<IParametresASDelegation>& p : d->GetParametres()) ...
//
// Objects are never changed once read. Main thread only.
#pragma once

#include "delegation/param_auth_cas.h"
#include "delegation/param_auth_ws_fed.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "sessions/vocabulaire_sessions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

class IParametresASDelegation : public virtual IInterface {
 public:
  OV_INTERFACE(IParametresASDelegation, IInterface, "{FE24367E-94DD-4844-B8D3-A137EA644709}")
  virtual TGUID GetIdParametres() = 0;
  virtual QString GetNom() = 0;
  virtual bool GetActif() = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
};

class IParametresASDelegationSaml : public virtual IParametresASDelegation {
 public:
  OV_INTERFACE(IParametresASDelegationSaml, IParametresASDelegation, "{8E246359-249B-4C0F-BDEF-31ACBB5E8444}")
  virtual QString GetUrlDeService() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual bool GetIndicateurServeur() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual bool GetDirectToutLeTemps() = 0;
  virtual bool GetDirectPasDeReponse() = 0;
  virtual QString GetIdentifiantUnique() = 0;
  virtual QString GetUrlMetadataServeur() = 0;
  virtual QString GetUrlLogin() = 0;
  virtual QList<TypeClaim> GetClaims() = 0;
};

class IParametresASDelegationWsFed : public virtual IParametresASDelegation {
 public:
  OV_INTERFACE(IParametresASDelegationWsFed, IParametresASDelegation, "{D742020F-B682-4245-89C9-2DA1068E5A22}")
  // A copy of the record.
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual QString GetUrlDeService() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual bool GetIndicateurServeur() = 0;
};

class IParametresASDelegationCAS : public virtual IParametresASDelegation {
 public:
  OV_INTERFACE(IParametresASDelegationCAS, IParametresASDelegation, "{875427CB-F7A5-4BA6-985C-4F7416C432C6}")
  // A copy of the record.
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual QString GetUrlDeService() = 0;
};

class IParametresASDelegationEduConnect : public virtual IParametresASDelegation {
 public:
  OV_INTERFACE(IParametresASDelegationEduConnect, IParametresASDelegation, "{3DADEC89-06EA-4DCE-B779-86391464655F}")
  virtual QStringList GetUrlsServiceDeclarees() = 0;
};

class IDelegationAuthentificationAS : public virtual IInterface {
 public:
  OV_INTERFACE(IDelegationAuthentificationAS, IInterface, "{1938E4ED-FF68-46DC-A65E-29ED15EFBCF8}")
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual bool PlusieursParametresPossibles() = 0;
  virtual QList<IPtr<IParametresASDelegation>> GetParametres() = 0;
};

// The delegation objects of SAML 2, WS-Federation and CAS add the service
// address proposed for a new parameter set; EduConnect's adds nothing.
class IDelegationSamlAS : public virtual IDelegationAuthentificationAS {
 public:
  OV_INTERFACE(IDelegationSamlAS, IDelegationAuthentificationAS, "{8AEAC423-5B64-40D7-AB65-A22104FF6342}")
  virtual QString GetUrlDeService() = 0;
};
class IDelegationWsFedAS : public virtual IDelegationAuthentificationAS {
 public:
  OV_INTERFACE(IDelegationWsFedAS, IDelegationAuthentificationAS, "{3B03E9BC-4CA0-4C9D-A662-877DE911F800}")
  virtual QString GetUrlDeService() = 0;
};
class IDelegationCASAS : public virtual IDelegationAuthentificationAS {
 public:
  OV_INTERFACE(IDelegationCASAS, IDelegationAuthentificationAS, "{59B59083-82EA-4D74-8C26-5E4B4E2218C6}")
  virtual QString GetUrlDeService() = 0;
};
class IDelegationEduConnectAS : public virtual IDelegationAuthentificationAS {
 public:
  OV_INTERFACE(IDelegationEduConnectAS, IDelegationAuthentificationAS, "{E325E2C3-D260-4F5A-8E70-3CBF111F62C2}")
};

// ---- Parameter objects

// Identifier, name, active flag, login modes, spaces.
class TParametresASDelegationAuthentification : public TObjetSerialisable, public virtual IParametresASDelegation {
  OV_CLASSE_SERIALISABLE(TParametresASDelegationAuthentification, TObjetSerialisable,
                         "TPARAMETRESASDELEGATIONAUTHENTIFICATION")
  explicit TParametresASDelegationAuthentification(bool liberationAuto = true) : TObjetSerialisable(liberationAuto) {}

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TGUID GetIdParametres() override { return IdParametres; }
  QString GetNom() override { return Nom; }
  bool GetActif() override { return Actif; }
  TypeModesDeLogin GetModesDeLogin() override { return ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return Espaces; }

  TGUID IdParametres;
  QString Nom;
  bool Actif = false;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TParametresASDelegationSaml : public TParametresASDelegationAuthentification, public IParametresASDelegationSaml {
  OV_CLASSE_SERIALISABLE(TParametresASDelegationSaml, TParametresASDelegationAuthentification,
                         "TPARAMETRESASDELEGATIONSAML")
  explicit TParametresASDelegationSaml(bool liberationAuto = true)
      : TParametresASDelegationAuthentification(liberationAuto) {}
  // An empty parameter set holding only the service address.
  TParametresASDelegationSaml(bool liberationAuto, const QString& AUrlDeService)
      : TParametresASDelegationAuthentification(liberationAuto), UrlDeService(AUrlDeService) {}

  // The base's fields, then the server flag, the three direct-login
  // Booleans, the service, login and metadata addresses, the unique
  // identifier, the status and the claims (a count, then Uri and Description).
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  QString GetUrlDeService() override { return UrlDeService; }
  TypeStatutContactServeur GetStatutContactServeur() override { return StatutContactServeur; }
  bool GetIndicateurServeur() override { return IndicateurServeur; }
  bool GetLoginDirect() override { return LoginDirect; }
  bool GetDirectToutLeTemps() override { return DirectToutLeTemps; }
  bool GetDirectPasDeReponse() override { return DirectPasDeReponse; }
  QString GetIdentifiantUnique() override { return IdentifiantUnique; }
  QString GetUrlMetadataServeur() override { return UrlMetadataServeur; }
  QString GetUrlLogin() override { return UrlLogin; }
  QList<TypeClaim> GetClaims() override { return Claims; }

  // Carried in its place; the console gives it no meaning.
  bool IndicateurServeur = false;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  QString UrlDeService;
  QString UrlLogin;
  QString UrlMetadataServeur;
  QString IdentifiantUnique;
  TypeStatutContactServeur StatutContactServeur = TypeStatutContactServeur::scs_Inconnu;
  QList<TypeClaim> Claims;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TParametresASDelegationWsFed : public TParametresASDelegationAuthentification,
                                     public IParametresASDelegationWsFed {
  OV_CLASSE_SERIALISABLE(TParametresASDelegationWsFed, TParametresASDelegationAuthentification,
                         "TPARAMETRESASDELEGATIONWSFED")
  explicit TParametresASDelegationWsFed(bool liberationAuto = true)
      : TParametresASDelegationAuthentification(liberationAuto) {}
  TParametresASDelegationWsFed(bool liberationAuto, const QString& AUrlDeService)
      : TParametresASDelegationAuthentification(liberationAuto), UrlDeService(AUrlDeService) {}

  // The base's fields, then the server flag, the service address, the
  // status and the record as the text of a "WsFed" document (with the
  // metadata's data). A text that is not XML raises EDOMParseError.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeParamAuthWsFed GetParamAuthWsFed() override { return ParamAuthWsFed; }
  QString GetUrlDeService() override { return UrlDeService; }
  TypeStatutContactServeur GetStatutContactServeur() override { return StatutContactServeur; }
  bool GetIndicateurServeur() override { return IndicateurServeur; }

  bool IndicateurServeur = false;
  QString UrlDeService;
  TypeStatutContactServeur StatutContactServeur = TypeStatutContactServeur::scs_Inconnu;
  TypeParamAuthWsFed ParamAuthWsFed;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TParametresASDelegationCAS : public TParametresASDelegationAuthentification, public IParametresASDelegationCAS {
  OV_CLASSE_SERIALISABLE(TParametresASDelegationCAS, TParametresASDelegationAuthentification,
                         "TPARAMETRESASDELEGATIONCAS")
  explicit TParametresASDelegationCAS(bool liberationAuto = true)
      : TParametresASDelegationAuthentification(liberationAuto) {}
  TParametresASDelegationCAS(bool liberationAuto, const QString& AUrlDeService)
      : TParametresASDelegationAuthentification(liberationAuto), UrlDeService(AUrlDeService) {}

  // The base's fields, then the service address and the record as the text
  // of a "Cas" document. A text that is not XML raises EDOMParseError.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeParamAuthCas GetParamAuthCas() override { return ParamAuthCas; }
  QString GetUrlDeService() override { return UrlDeService; }

  QString UrlDeService;
  TypeParamAuthCas ParamAuthCas;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TParametresASDelegationEduConnect : public TParametresASDelegationAuthentification,
                                          public IParametresASDelegationEduConnect {
  OV_CLASSE_SERIALISABLE(TParametresASDelegationEduConnect, TParametresASDelegationAuthentification,
                         "TPARAMETRESASDELEGATIONEDUCONNECT")
  explicit TParametresASDelegationEduConnect(bool liberationAuto = true)
      : TParametresASDelegationAuthentification(liberationAuto) {}

  // The base's fields, then the declared addresses (a count, then each).
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  QStringList GetUrlsServiceDeclarees() override { return UrlsServiceDeclarees; }

  QStringList UrlsServiceDeclarees;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// ---- Delegation objects

// Protocol, possible login modes and spaces, several sets possible, the
// parameter objects (a count, then each object; one that is no parameter
// object raises EIntfCastError, a nil one EReadError).
class TDelegationAuthentificationAS : public TObjetSerialisable, public virtual IDelegationAuthentificationAS {
  OV_CLASSE_SERIALISABLE(TDelegationAuthentificationAS, TObjetSerialisable, "TDELEGATIONAUTHENTIFICATIONAS")
  explicit TDelegationAuthentificationAS(bool liberationAuto = true) : TObjetSerialisable(liberationAuto) {}

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeDelegationAuthentification GetProtocole() override { return Protocole; }
  TypeModesDeLogin GetModesDeLogin() override { return ModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return Espaces; }
  bool PlusieursParametresPossibles() override { return FPlusieursParametresPossibles; }
  QList<IPtr<IParametresASDelegation>> GetParametres() override { return Parametres; }

  TypeDelegationAuthentification Protocole = TypeDelegationAuthentification::daAucune;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
  bool FPlusieursParametresPossibles = false;
  QList<IPtr<IParametresASDelegation>> Parametres;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The base's fields, then the service address proposed for a new set.
class TDelegationSamlAS : public TDelegationAuthentificationAS, public IDelegationSamlAS {
  OV_CLASSE_SERIALISABLE(TDelegationSamlAS, TDelegationAuthentificationAS, "TDELEGATIONSAMLAS")
  explicit TDelegationSamlAS(bool liberationAuto = true) : TDelegationAuthentificationAS(liberationAuto) {}
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  QString GetUrlDeService() override { return UrlDeService; }
  QString UrlDeService;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TDelegationWsFedAS : public TDelegationAuthentificationAS, public IDelegationWsFedAS {
  OV_CLASSE_SERIALISABLE(TDelegationWsFedAS, TDelegationAuthentificationAS, "TDELEGATIONWSFEDAS")
  explicit TDelegationWsFedAS(bool liberationAuto = true) : TDelegationAuthentificationAS(liberationAuto) {}
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  QString GetUrlDeService() override { return UrlDeService; }
  QString UrlDeService;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TDelegationCASAS : public TDelegationAuthentificationAS, public IDelegationCASAS {
  OV_CLASSE_SERIALISABLE(TDelegationCASAS, TDelegationAuthentificationAS, "TDELEGATIONCASAS")
  explicit TDelegationCASAS(bool liberationAuto = true) : TDelegationAuthentificationAS(liberationAuto) {}
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  QString GetUrlDeService() override { return UrlDeService; }
  QString UrlDeService;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Exactly the base's fields.
class TDelegationEduConnectAS : public TDelegationAuthentificationAS, public IDelegationEduConnectAS {
  OV_CLASSE_SERIALISABLE(TDelegationEduConnectAS, TDelegationAuthentificationAS, "TDELEGATIONEDUCONNECTAS")
  explicit TDelegationEduConnectAS(bool liberationAuto = true) : TDelegationAuthentificationAS(liberationAuto) {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Declares the eight concrete classes to the catalogue, in the wire order:
// CAS, EduConnect, WS-Federation, SAML 2, each delegation before its parameters.
void DeclarerClassesDelegationAS();

}  // namespace orvane
