// The table of the test server's services: one line per service, its name
// (what a scenario enables), whether the server publishes it without being
// asked, and the factory that registers the service in the list of proxies
// of the server's interlocutor, scripted by the scenario.
//
//   for (const QString& nom : scenario.services)
//     ServiceEssaiDeNom(nom)->fabrique(proxies, scenario);
//
// Adding a service: its contract, its class, and one line in the table.
// Main thread only (the factories); the table itself is constant.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace orvane {
class TListeProxiesServicesInvocables;
}

namespace orvane::test {

struct TScenarioEssai;

using TFabriqueServiceEssai =
    std::function<void(TListeProxiesServicesInvocables& proxies, const TScenarioEssai& scenario)>;

struct TEntreeServiceEssai {
  QString nom;
  bool parDefaut;
  TFabriqueServiceEssai fabrique;
};

// The table, in the order services are registered.
const std::vector<TEntreeServiceEssai>& TableServicesEssai();
// The entry of a name; nullptr when the table has none.
const TEntreeServiceEssai* ServiceEssaiDeNom(const QString& nom);

}  // namespace orvane::test
