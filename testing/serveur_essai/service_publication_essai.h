// The publication service of an administered server as the test server
// publishes it (scenario "services": ["publication"], scripted by the
// scenario's "publication": scenario_essai.h): it works on the
// double of testing/services_serveur_administre_essai.h, which a test in
// process reads through PublicationEssai, and with the scenario's
// "fichier_appels" appends each call to that file as one JSON line:
//
//   {"methode":"SetPortTCP","port":8200}
//   {"methode":"MettreEnService","verifier_emplacement_base":true,"verifier_archive_sauvegarde":true}
//   {"methode":"ArreterMiseEnService","motif":4,"verifier_clients":false,"resultat":"refus",
//    "classe":"EERREURARRETMISEENSERVICECLIENTSCONNECTES"}
//
// Frees itself with its proxy. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/services_serveur_administre_essai.h"

namespace orvane::test {

class TServicePublicationServeurEssai : public TServiceInvocable, public IServiceASPublicationServeur {
 public:
  TServicePublicationServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  TypeParametresPublication GetParametresPublication() override { return FEtat->GetParametresPublication(); }
  void SetActiverUDP(bool activer) override { FEtat->SetActiverUDP(activer); }
  void SetPortUDP(uint16_t portUDP) override { FEtat->SetPortUDP(portUDP); }
  void SetAdresseGroupeMulticastIPV4(const QString& adresse) override { FEtat->SetAdresseGroupeMulticastIPV4(adresse); }
  void SetPortTCP(uint16_t portTCP) override { FEtat->SetPortTCP(portTCP); }
  void SetAdresseEcoute(const QString& adresseEcoute) override { FEtat->SetAdresseEcoute(adresseEcoute); }
  void Reserve6() override { FEtat->Reserve6(); }
  void InitialiserParametres() override { FEtat->InitialiserParametres(); }
  void MettreEnService(const TypeContexteActivation& contexte) override { FEtat->MettreEnService(contexte); }
  void ArreterMiseEnService(const TypeContexteDesactivation& contexte) override {
    FEtat->ArreterMiseEnService(contexte);
  }
  TypeInfosEtatServeur GetInfosEtatServeur() override { return FEtat->GetInfosEtatServeur(); }
  void Reserve11() override { FEtat->Reserve11(); }

  TServicePublicationEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServicePublicationEssai> FEtat;
  std::shared_ptr<TFichierAppelsEssai> FAppels;
};

// The exception of a scripted refusal (a class of the activation family
// with its fields); raises Exception for a class outside the family.
std::unique_ptr<EExceptionSerialisable> CreerRefusPublicationEssai(const TRefusPublicationScenarioEssai& refus);

// The double behind the publication service published in the list; nullptr without one.
TServicePublicationEssai* PublicationEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
