#include "update/client_svc_maj_graphique.h"

#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The console's maker gives a secondary client that answers both update
// interfaces, over a low-level client of the shared settings it was given.
TEST(ClientSvcMajGraphique, CreationPourLaConsole) {
  test::TRacinesTemporaires racines;
  TypeCreationsServicesConsole creations;
  InstallerCreationClientSvcMaj(creations);
  ASSERT_TRUE(creations.ClientSvcMaj);
  const IPtr<IClientSvcMajSecondaire> client = creations.ClientSvcMaj(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_NE(Interroger<IClientSvcMaj>(client), nullptr);
  ASSERT_NE(dynamic_cast<TClientSvcMajGraphiqueSecondaire*>(client.get()), nullptr);
  const IPtr<IClientBasNiveauSvcMaj> basNiveau = client->GetClientBasNiveau();
  ASSERT_NE(dynamic_cast<TClientBasNiveauSvcMajGraphique*>(basNiveau.get()), nullptr);

  // The client's best version is the low-level client's.
  EXPECT_TRUE(client->GetMeilleureVersion().Numeros.empty());
  client->SetMeilleureVersion(TypeVersion{2024, 1, 4});
  EXPECT_EQ(basNiveau->GetMeilleureVersion(), (TypeVersion{2024, 1, 4}));
}

}  // namespace
}  // namespace orvane
