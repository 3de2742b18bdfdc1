// The interfaces of the delegation objects (delegation_authentification_as.contrat):
// the parameter objects of each protocol and the delegation objects that
// hold them.
#pragma once

#include "delegation/delegation_authentification_contrat.h"
#include "delegation/param_auth_cas.h"
#include "delegation/param_auth_ws_fed.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// Declares getter-only contracts for what a server reports about delegated authentication, in two
// families: a delegation object for a protocol, and the parameter sets it lists through
// GetParametres. A caller works first through the two protocol-independent bases, then queries a
// protocol's own interface for the fields that only that protocol has. There are no setters, so a
// change has to travel by another path and come back as newly read objects. Inheritance is
// virtual, so an implementation that reaches a base by several routes still contains it once.
class IParametresASDelegation : public virtual IInterface {
 public:
  OV_INTERFACE(IParametresASDelegation, IInterface, "{FE24367E-94DD-4844-B8D3-A137EA644709}")
  virtual TGUID GetIdParametres() = 0;
  virtual QString GetNom() = 0;
  virtual bool GetActif() = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
};

// The manager's create and modify calls take the addresses of service and metadata, the unique
// identifier and the three direct-login flags one by one. The contact status, the server flag, the
// login address and the claims are not among their arguments.
class IParametresASDelegationSaml : public virtual IParametresASDelegation {
 public:
  OV_INTERFACE(IParametresASDelegationSaml, IParametresASDelegation, "{8E246359-249B-4C0F-BDEF-31ACBB5E8444}")
  virtual QString GetUrlDeService() = 0;
  // The value scs_EnCours means that the check is still running; the wait after a creation goes on
  // while a provider reports it.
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
  // What the protocol may offer, kept by the manager as the possible modes. The modes of one
  // parameter set come from that set.
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual bool PlusieursParametresPossibles() = 0;
  // A reader has to allow for nil entries, as Actualiser does by skipping them.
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
// The separate GUID still lets a query tell an EduConnect delegation from the others.
class IDelegationEduConnectAS : public virtual IDelegationAuthentificationAS {
 public:
  OV_INTERFACE(IDelegationEduConnectAS, IDelegationAuthentificationAS, "{E325E2C3-D260-4F5A-8E70-3CBF111F62C2}")
};

}  // namespace orvane
