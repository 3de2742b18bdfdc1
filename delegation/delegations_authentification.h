// The console's side of the delegation of authentication, as far as the
// server models need it: the provider factory of one protocol
// (IInstanciateurFournisseurInformationDelegation) with the product's three
// (CAS, WS-Federation, SAML 2), and the manager of a server's delegations
// (TGestionASDelegationsAuthentification), which registers itself on the
// model like the other page managers.
//
//   InstallerDelegationAuthentification();   // before the console runs
//   ...
//   auto* g = modele->GetObjet<TGestionASDelegationsAuthentification>();
//   IPtr<IInstanciateurFournisseurInformationDelegation> cas = g->Fournisseur(1);
//
// Main thread only.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

class IMonsieurFiche;
class TGestionServeurAdministre;

// The factory of a delegation information provider for one protocol.
class IInstanciateurFournisseurInformationDelegation : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurFournisseurInformationDelegation, IInterface, "{3C277E42-7180-45F6-AECE-CB896CEFBDA8}")
  // The protocol: 1 CAS, 2 WS-Federation, 4 SAML 2.
  virtual uint8_t GenreDelegation() = 0;
  // The class of the information provider paired with the settings frame.
  virtual TClass ClasseFournisseurInformations() = 0;
  // The console's product text, read from the server model.
  virtual QString ProduitConsole() = 0;
};

// The information providers of the three protocols, paired with their
// settings frames; the delegation's own code gives them their work.
class TInstanciateurFournisseurInformationsCasKelSimple : public TObject {};
class TInstanciateurFournisseurInformationsWsFed : public TObject {};
class TInstanciateurFournisseurInformationsSaml : public TObject {};

// The provider of a protocol's settings frame, made over the server model
// (not held: the model owns its managers) and the information-sheet service.
class TFournisseurFrameParametresDelegation : public TObjetInterfacable,
                                              public IInstanciateurFournisseurInformationDelegation {
 public:
  TFournisseurFrameParametresDelegation(uint8_t genre, TGestionServeurAdministre* modele, IMonsieurFiche* fiches,
                                        TClass classeInformations);
  ~TFournisseurFrameParametresDelegation() override;

  uint8_t GenreDelegation() override { return FGenre; }
  TClass ClasseFournisseurInformations() override { return FClasseInformations; }
  QString ProduitConsole() override;
  TGestionServeurAdministre* Modele() const { return FModele; }
  IMonsieurFiche* MonsieurFiche() const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  uint8_t FGenre;
  TGestionServeurAdministre* FModele;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  TClass FClasseInformations;
};

class TFournisseurFrameParametresDelegationCasKel : public TFournisseurFrameParametresDelegation {
 public:
  TFournisseurFrameParametresDelegationCasKel(TGestionServeurAdministre* modele, IMonsieurFiche* fiches,
                                              TClass classeInformations)
      : TFournisseurFrameParametresDelegation(1, modele, fiches, classeInformations) {}
};
class TFournisseurFrameParametresDelegationWsFedKel : public TFournisseurFrameParametresDelegation {
 public:
  TFournisseurFrameParametresDelegationWsFedKel(TGestionServeurAdministre* modele, IMonsieurFiche* fiches,
                                                TClass classeInformations)
      : TFournisseurFrameParametresDelegation(2, modele, fiches, classeInformations) {}
};
class TFournisseurFrameParametresDelegationSamlKel : public TFournisseurFrameParametresDelegation {
 public:
  TFournisseurFrameParametresDelegationSamlKel(TGestionServeurAdministre* modele, IMonsieurFiche* fiches,
                                               TClass classeInformations)
      : TFournisseurFrameParametresDelegation(4, modele, fiches, classeInformations) {}
};

// The manager of one server's delegations, over the model with the provider
// factories of the kinds 1 to 4 (each may be none). It registers itself on
// the model, which owns it from then on.
class TGestionASDelegationsAuthentification : public TObjetInterfacable {
 public:
  TGestionASDelegationsAuthentification(TGestionServeurAdministre* modele,
                                        IInstanciateurFournisseurInformationDelegation* cas,
                                        IInstanciateurFournisseurInformationDelegation* wsFederation,
                                        IInstanciateurFournisseurInformationDelegation* aucun,
                                        IInstanciateurFournisseurInformationDelegation* saml2);
  ~TGestionASDelegationsAuthentification() override;

  // The provider factory of kind 1 to 4; none outside them.
  IInstanciateurFournisseurInformationDelegation* Fournisseur(uint8_t genre) const;
  TGestionServeurAdministre* Modele() const { return FModele; }

 private:
  TGestionServeurAdministre* FModele;
  std::array<IPtr<IInstanciateurFournisseurInformationDelegation>, 4> FFournisseurs;
};

// Fills the server models' places of the delegation: the product's three
// provider factories and the manager's construction (given the providers of
// 1, 2, none and 4). Run by the program's entry before the console.
void InstallerDelegationAuthentification();

}  // namespace orvane
