// The CAS parameter set: the delegation's common settings and one
// TypeParamAuthCas record, stored with the record's elements after the
// common form and serialised with the record as the text of a "Cas"
// document.
//
//   IPtr<IParametresDelegationAuthentificationCAS> c = ...;
//   TypeParamAuthCas p = c->GetParamAuthCas();
//   p.UrlServeurCas = u"https://ent.fr/cas"_qs;
//   c->SetParamAuthCas(p);
//
// Main thread only.
#pragma once

#include "delegation/param_auth_cas.h"
#include "delegation/parametres_delegation_authentification.h"

namespace orvane {

class IParametresDelegationAuthentificationCAS : public virtual IParametresDelegationAuthentification {
 public:
  OV_INTERFACE(IParametresDelegationAuthentificationCAS, IParametresDelegationAuthentification,
               "{4A32DC48-2D4B-4CAC-8C3D-81F7FF60BBDD}")
  // A copy of the record.
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual void SetParamAuthCas(const TypeParamAuthCas& AValeur) = 0;
};

class TParametresDelegationCas : public TParametresDelegationAuthentification,
                                 public IParametresDelegationAuthentificationCAS {
  OV_CLASSE_PARAMETRES_DELEGATION(TParametresDelegationCas, TParametresDelegationAuthentification,
                                  "TPARAMETRESDELEGATIONCAS")
  // The record at its defaults (Initialiser).
  TParametresDelegationCas(bool liberationAuto, IAccesseurEspacesModesDeLogin* AAccesseur);

  static void DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfoClasse);

  // The base's values, then the record as the unformatted text of a "Cas"
  // document; reading a text that is not XML raises EDOMParseError.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  bool GetAccesInviteSansDelegation() override { return ParamAuthCas.AccesInviteSansCAS; }
  void SetAccesInviteSansDelegation(bool AValeur) override { ParamAuthCas.AccesInviteSansCAS = AValeur; }
  // The base's form; when AComplet, the record's elements.
  void SerialiserDansXml(const TNoeudDom& ANoeud, bool AComplet) override;
  // The base's reading, then the record; in version 2, "Actif" from the
  // child "ActiverAuth".
  bool DeserialiserDepuisXml(const TNoeudDom& ANoeud, int32_t AVersion) override;
  bool GetLoginDirect() override { return ParamAuthCas.LoginDirect; }
  // The protocol check (raises on another protocol), then every field of
  // both records (filters order free).
  bool VerifierMemesParametres(IParametresDelegationAuthentification* AAutre) override;
  // The same protocol and the same CAS server: its address in the standard
  // configuration, its login and validation addresses otherwise.
  bool ConcerneMemeServeur(IParametresDelegationAuthentification* AAutre) override;
  // Copies AAutre's record; raises when AAutre is no CAS set.
  void Assigner(IParametresDelegationAuthentification* AAutre) override;

  TypeParamAuthCas GetParamAuthCas() override { return ParamAuthCas; }
  void SetParamAuthCas(const TypeParamAuthCas& AValeur) override { ParamAuthCas = AValeur; }

  TypeParamAuthCas ParamAuthCas;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The CAS instantiator: an empty name becomes "CAS".
class TInstanciateurParametresDelegationCas : public TInstanciateurParametresDelegationAuthentification {
 public:
  using TInstanciateurParametresDelegationAuthentification::Instancier;
  using TInstanciateurParametresDelegationAuthentification::TInstanciateurParametresDelegationAuthentification;

  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& AIdParametres, const QString& ANom,
                                                         const TGUID& AIdSourceIdentifiant) override;
};

}  // namespace orvane
