#include "assistance/gestion_rapport_erreur_app_graphique.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The console's makers: the error-report manager, and the static choice of
// the support-mail method installed program-wide with the console's value.
TEST(GestionRapportErreur, CreationsPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationsAssistance(creations);
  ASSERT_TRUE(creations.GestionRapportErreur);
  ASSERT_TRUE(creations.StrategieEnvoiAssistance);
  EXPECT_NE(dynamic_cast<TGestionRapportErreurAppGraphique*>(creations.GestionRapportErreur().get()), nullptr);

  const IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA> avant =
      InstallerStrategieApplicativeMethodeEnvoiCA(nullptr);
  creations.StrategieEnvoiAssistance(1);
  const IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA> strategie = StrategieApplicativeMethodeEnvoiCA();
  ASSERT_NE(strategie, nullptr);
  EXPECT_EQ(strategie->Valeur(), 1);
  InstallerStrategieApplicativeMethodeEnvoiCA(avant.get());
}

}  // namespace
}  // namespace orvane
