#include "update/client_svc_maj_graphique.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The console's maker gives a secondary client that answers both update
// interfaces, over a low-level client of the shared settings it was given.
TEST(ClientSvcMajGraphique, CreationPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationClientSvcMaj(creations);
  ASSERT_TRUE(creations.ClientSvcMaj);
  const IPtr<IClientSvcMajSecondaire> client = creations.ClientSvcMaj(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_NE(Interroger<IClientSvcMaj>(client), nullptr);
  const auto* secondaire = dynamic_cast<TClientSvcMajGraphiqueSecondaire*>(client.get());
  ASSERT_NE(secondaire, nullptr);
  EXPECT_NE(secondaire->BasNiveau(), nullptr);
}

}  // namespace
}  // namespace orvane
