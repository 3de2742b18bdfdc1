// The checks of identity providers' metadata as the test server publishes
// them (scenario "services": ["integration_delegation"], scripted by the
// scenario's "integration_delegation": scenario_essai.h): VerifierUrlMetadata
// of both protocols answers the calling console alone with the success
// notification (the scenario's login address and claims) for an address
// the scenario knows, else with the failure notification and the
// scenario's status; GetFederationMetadata answers the scenario's text.
// With "fichier_appels" each call is one JSON line:
//
//   {"methode":"VerifierUrlMetadata","protocole":"saml","id_appel":"{…}","nom":"ADFS","url":"https://…"}
//
// Main thread only.
#pragma once

#include "delegation/integration_delegation_contrat.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/services_essai.h"

#include <QString>

namespace orvane::test {

// What both protocols' services share: the scenario, the calls noted and
// the check answered through the protocol's notifications.
class TServiceIntegrationEssai : public TServiceAttacheServeurEssai {
 public:
  TServiceIntegrationEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario, bool wsFed);
  void Attacher(TServeurEssai* serveur) override;

 protected:
  void Verifier(const TGUID& idAppel, const QString& nom, const QString& url);
  // The proxy of the service's interface.
  void EnregistrerProxyDe(const TInfosInterface* infos);

  TIntegrationDelegationScenarioEssai FScenario;
  TFichierAppelsEssai FAppels;

 private:
  bool FWsFed;
  IPtr<IProxyServiceInvocable> FNotifications;
};

class TServiceIntegrationSamlEssai : public TServiceIntegrationEssai, public IServiceASIntegrationSaml {
 public:
  TServiceIntegrationSamlEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario)
      : TServiceIntegrationEssai(proxies, scenario, false) {}
  void VerifierUrlMetadata(const TGUID& idAppel, const TGUID&, const QString& nom, const QString& url) override {
    Verifier(idAppel, nom, url);
  }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TServiceIntegrationWsFedEssai : public TServiceIntegrationEssai, public IServiceASIntegrationWsFed {
 public:
  TServiceIntegrationWsFedEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario)
      : TServiceIntegrationEssai(proxies, scenario, true) {}
  QString GetFederationMetadata(const TGUID& identifiant, const QString& nom) override;
  void VerifierUrlMetadata(const TGUID& idAppel, const TGUID&, const QString& nom, const QString& url) override {
    Verifier(idAppel, nom, url);
  }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane::test
