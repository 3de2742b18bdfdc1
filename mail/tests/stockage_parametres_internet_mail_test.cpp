#include "mail/stockage_parametres_internet_mail.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The console's makers: the store over the shared settings' level with its
// legacy editor attached, the sending manager with its SMTP builder; the
// store keeps the manager it is handed until it is taken back.
TEST(StockageParametresInternet, CreationsPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationsEMail(creations);
  ASSERT_TRUE(creations.StockageParametresInternet);
  ASSERT_TRUE(creations.GestionnaireEnvoiEMail);
  const IPtr<IStockageParametresInternet> stockage =
      creations.StockageParametresInternet(nullptr, nullptr, nullptr, nullptr, nullptr);
  const auto* concret = dynamic_cast<TStockageParametresInternet*>(stockage.get());
  ASSERT_NE(concret, nullptr);
  EXPECT_EQ(concret->Genre(), 0);
  EXPECT_EQ(concret->Niveau(), NDS_AppliVersionnee);
  ASSERT_NE(concret->Editeur(), nullptr);
  EXPECT_EQ(concret->Editeur()->Mode(), 1);

  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire = creations.GestionnaireEnvoiEMail(nullptr);
  const auto* envoi = dynamic_cast<TGestionnaireMethodeEnvoiEMail*>(gestionnaire.get());
  ASSERT_NE(envoi, nullptr);
  EXPECT_EQ(envoi->NombreConstructeurs(), 1u);
  stockage->SetGestionnaireEnvoi(gestionnaire.get());
  EXPECT_EQ(stockage->GetGestionnaireEnvoi(), gestionnaire);
  stockage->SetGestionnaireEnvoi(nullptr);
  EXPECT_EQ(stockage->GetGestionnaireEnvoi(), nullptr);
}

}  // namespace
}  // namespace orvane
