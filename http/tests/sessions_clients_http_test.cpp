#include "http/sessions_clients_http.h"

#include "testing/information_application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The console's maker gives a pool for the application and the workstation
// it is asked for.
TEST(SessionsClientsHttp, CreationPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationSessionsClientsHttp(creations);
  ASSERT_TRUE(creations.SessionsClientsHttp);
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  for (const bool interne : {false, true}) {
    const IPtr<ISessionsClientsHttp> pool = creations.SessionsClientsHttp(identite.get(), nullptr, interne);
    const auto* graphique = dynamic_cast<TSessionsClientsHttpAppGraphique*>(pool.get());
    ASSERT_NE(graphique, nullptr);
    EXPECT_EQ(graphique->Identite(), identite.get());
    EXPECT_EQ(graphique->PosteInterne(), interne);
  }
}

}  // namespace
}  // namespace orvane
