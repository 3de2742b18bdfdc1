// The contact directory by distribution country: who answers, which
// after-sales addresses and services are set; and its registration for the
// console's About box.
#include "assistance/infos_orvane.h"

#include "assistance/gestion_rapport_erreur_app_graphique.h"
#include "foundation/base/exceptions.h"
#include "testing/information_application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TypeInfosOrvane Infos(TypePaysDistribution pays) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3}, pays);
  return GetInfosOrvane(identite.get());
}

TEST(InfosOrvane, ParPays) {
  const TypeInfosOrvane france = Infos(FRANCE);
  EXPECT_EQ(france.Nom, u"Orvane"_qs);
  EXPECT_TRUE(france.Adresse1.isEmpty());
  EXPECT_FALSE(france.Adresse2.isEmpty());
  EXPECT_FALSE(france.AdresseMail(POV_BRELCAMPRIM).isEmpty());
  EXPECT_NE(france.AdresseMail(POV_BRELCAMPRIM), france.AdresseMail(POV_VELMO));
  EXPECT_FALSE(france.UrlAssistance.isEmpty());
  EXPECT_TRUE(france.UrlServiceWebRGPD.endsWith(u"/FR/InterventionSAVClient.asmx"_qs));

  // Canada: only VELMO's after-sales address, no services.
  const TypeInfosOrvane canada = Infos(CANADA);
  for (size_t p = 0; p < kNombreProduitsOrvane; ++p) EXPECT_EQ(canada.AdresseMailSAV[p].isEmpty(), p != POV_VELMO) << p;
  EXPECT_TRUE(canada.UrlAssistance.isEmpty());
  EXPECT_TRUE(canada.UrlServiceWebRGPD.isEmpty());
  EXPECT_NE(canada.Nom, france.Nom);

  // Italy: the subsidiary's support and after-sales services.
  const TypeInfosOrvane italie = Infos(ITALIE);
  EXPECT_FALSE(italie.UrlAssistance.isEmpty());
  EXPECT_NE(italie.UrlAssistance, france.UrlAssistance);
  EXPECT_TRUE(italie.UrlServiceWebRGPD.endsWith(u"/IT/InterventionSAVClient.asmx"_qs));

  // Switzerland: the maker with its international numbers, "FRANCE" below the city.
  const TypeInfosOrvane suisse = Infos(SUISSE);
  EXPECT_EQ(suisse.Nom, france.Nom);
  EXPECT_EQ(suisse.Adresse1, france.Adresse2);
  EXPECT_EQ(suisse.Adresse2, u"FRANCE"_qs);
  EXPECT_TRUE(suisse.Telephone.startsWith(u"+33"_qs));
  EXPECT_TRUE(suisse.Fax.startsWith(u"+33"_qs));

  // Distributors: their own addresses, no support service.
  for (const TypePaysDistribution pays : {BELGIQUE, PAYSBAS}) {
    const TypeInfosOrvane d = Infos(pays);
    EXPECT_NE(d.Nom, france.Nom);
    EXPECT_FALSE(d.AdresseMail(POV_VELMO).isEmpty());
    EXPECT_TRUE(d.AdresseMail(POV_BRELCAMPRIM).isEmpty());
    EXPECT_TRUE(d.UrlAssistance.isEmpty());
    EXPECT_TRUE(d.UrlServiceWebRGPD.isEmpty());
  }
  // Every country has a web site and a legal-notices page.
  for (int p = FRANCE; p <= USA; ++p) {
    const TypeInfosOrvane i = Infos(static_cast<TypePaysDistribution>(p));
    EXPECT_FALSE(i.SiteWEB.isEmpty()) << p;
    EXPECT_FALSE(i.SiteWEBML.isEmpty()) << p;
  }
}

TEST(InfosOrvane, ServiceDeLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationsAssistance(creations);
  ASSERT_TRUE(creations.AssistanceAPropos);
  const IPtr<IAssistanceAPropos> assistance = creations.AssistanceAPropos();
  ASSERT_TRUE(assistance);
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3}, ITALIE);
  EXPECT_EQ(assistance->GetInfosOrvane(identite.get()).Nom, GetInfosOrvane(identite.get()).Nom);
  EXPECT_THROW(assistance->AfficherMentionsLegales(1, u"Console"_qs), Exception);
}

}  // namespace
}  // namespace orvane
