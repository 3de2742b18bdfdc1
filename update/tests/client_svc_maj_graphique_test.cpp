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
  const auto* secondaire = dynamic_cast<TClientSvcMajGraphiqueSecondaire*>(client.get());
  ASSERT_NE(secondaire, nullptr);
  EXPECT_NE(secondaire->BasNiveau(), nullptr);

  // The targeted version is kept and each update request recorded.
  EXPECT_TRUE(client->GetVersionCiblee().Numeros.empty());
  client->SetVersionCiblee(TypeVersion{2024, 1, 4});
  EXPECT_EQ(client->GetVersionCiblee(), (TypeVersion{2024, 1, 4}));
  client->DemanderMiseAJour(TypeVersion{2024, 1, 4}, false, true);
  ASSERT_EQ(secondaire->Demandes().size(), 1u);
  EXPECT_EQ(secondaire->Demandes()[0].Version, (TypeVersion{2024, 1, 4}));
  EXPECT_FALSE(secondaire->Demandes()[0].MemesVersions);
  EXPECT_TRUE(secondaire->Demandes()[0].Interactive);
}

}  // namespace
}  // namespace orvane
