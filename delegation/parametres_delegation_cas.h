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
  virtual void SetParamAuthCas(const TypeParamAuthCas& valeur) = 0;
};

class TParametresDelegationCas : public TParametresDelegationAuthentification,
                                 public IParametresDelegationAuthentificationCAS {
  OV_CLASSE_PARAMETRES_DELEGATION(TParametresDelegationCas, TParametresDelegationAuthentification,
                                  "TPARAMETRESDELEGATIONCAS")
  // The record at its defaults (Initialiser).
  TParametresDelegationCas(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur);

  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse);

  // The base's values, then the record as the unformatted text of a "Cas"
  // document; reading a text that is not XML raises EDOMParseError.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  bool GetAccesInviteSansDelegation() override { return ParamAuthCas.AccesInviteSansCAS; }
  void SetAccesInviteSansDelegation(bool valeur) override { ParamAuthCas.AccesInviteSansCAS = valeur; }
  // The base's form; when complet, the record's elements.
  void SerialiserDansXml(const TNoeudDom& noeud, bool complet) override;
  // The base's reading, then the record; in version 2, "Actif" from the
  // child "ActiverAuth".
  bool DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) override;
  bool GetLoginDirect() override { return ParamAuthCas.LoginDirect; }
  // The protocol check (raises on another protocol), then every field of
  // both records (filters order free).
  bool VerifierMemesParametres(IParametresDelegationAuthentification* autre) override;
  // The same protocol and the same CAS server: its address in the standard
  // configuration, its login and validation addresses otherwise.
  bool ConcerneMemeServeur(IParametresDelegationAuthentification* autreParam) override;
  // Copies autre's record; raises when autre is no CAS set.
  void Assigner(IParametresDelegationAuthentification* autre) override;

  TypeParamAuthCas GetParamAuthCas() override { return ParamAuthCas; }
  void SetParamAuthCas(const TypeParamAuthCas& valeur) override { ParamAuthCas = valeur; }

  TypeParamAuthCas ParamAuthCas;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The CAS instantiator: an empty name becomes "CAS".
class TInstanciateurParametresDelegationCas : public TInstanciateurParametresDelegationAuthentification {
 public:
  using TInstanciateurParametresDelegationAuthentification::Instancier;
  using TInstanciateurParametresDelegationAuthentification::TInstanciateurParametresDelegationAuthentification;

  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& idParametres, const QString& nom,
                                                         const TGUID& idSourceIdentifiant) override;
};

}  // namespace orvane
