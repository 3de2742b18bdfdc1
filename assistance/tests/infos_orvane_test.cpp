// The contact directory by distribution country: who answers, which
// after-sales addresses and services are set; and its registration for the
// console's About box.
#include "assistance/infos_orvane.h"

#include "application/identite/information_application_programme.h"
#include "assistance/gestion_rapport_erreur_app_graphique.h"
#include "foundation/base/exceptions.h"
#include "testing/information_application_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Which organisation answers each country, which of its fields and
// after-sales addresses are set and where its services are.
TEST(InfosOrvane, TableDesPays) {
  enum Organisation { Editeur, Filiale, Distributeur };
  enum Service { Aucun, Francais, Italien };
  const std::vector<TypeProduitOrvane> six = {
      POV_VELMO, POV_BRELCAM, POV_SORVIK, POV_CONSOLEHEBSORVIK, POV_CONSOLEHEBBRELCAM, POV_CONSOLEHEBVELMO};
  std::vector<TypeProduitOrvane> huit = six;
  huit.push_back(POV_CONSOLEHEBBRELCAMPRIM);
  huit.push_back(POV_BRELCAMPRIM);
  const struct {
    TypePaysDistribution pays;
    Organisation organisation;
    bool adresse1Vide;
    bool numerosInternationaux;
    bool deuxiemeLigneFrance;
    std::vector<TypeProduitOrvane> produitsSAV;
    Service assistance;
    Service sav;
  } cas[] = {
      {FRANCE, Editeur, true, false, false, huit, Francais, Francais},
      {ITALIE, Filiale, false, true, false, six, Italien, Italien},
      {BELGIQUE, Distributeur, false, true, false, six, Aucun, Aucun},
      {SUISSE, Editeur, false, true, true, six, Francais, Francais},
      {PAYSBAS, Distributeur, false, true, false, six, Aucun, Aucun},
      {ALLEMAGNE, Editeur, false, true, true, six, Francais, Francais},
      {ANGLETERRE, Editeur, false, true, true, six, Francais, Francais},
      {MAROC, Editeur, false, true, true, six, Francais, Francais},
      {CANADA, Distributeur, false, true, false, {POV_VELMO}, Aucun, Aucun},
      {USA, Editeur, true, true, false, six, Francais, Francais},
  };
  static_assert(std::size(cas) == USA + 1);
  const TypeInfosOrvane france = Infos(FRANCE);
  const TypeInfosOrvane italie = Infos(ITALIE);
  QStringList distributeurs;
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.pays));
    const TypeInfosOrvane i = Infos(c.pays);
    EXPECT_EQ(i.Nom == france.Nom, c.organisation == Editeur);
    if (c.organisation == Distributeur) distributeurs.append(i.Nom);
    EXPECT_EQ(i.Adresse1.isEmpty(), c.adresse1Vide);
    EXPECT_FALSE(i.Adresse2.isEmpty());
    EXPECT_EQ(i.Adresse2 == u"FRANCE"_qs, c.deuxiemeLigneFrance);
    EXPECT_EQ(i.Telephone.startsWith(u'+'), c.numerosInternationaux);
    EXPECT_EQ(i.Fax.startsWith(u'+'), c.numerosInternationaux);
    EXPECT_FALSE(i.SiteWEB.isEmpty());
    EXPECT_FALSE(i.SiteWEBML.isEmpty());
    for (size_t p = 0; p < kNombreProduitsOrvane; ++p) {
      const bool attendu = std::find(c.produitsSAV.begin(), c.produitsSAV.end(), p) != c.produitsSAV.end();
      EXPECT_EQ(!i.AdresseMailSAV[p].isEmpty(), attendu) << p;
    }
    // The after-sales addresses and the fax come from the organisation that answers.
    EXPECT_EQ(i.AdresseMail(POV_VELMO) == france.AdresseMail(POV_VELMO), c.organisation == Editeur);
    const QString assistance = c.assistance == Aucun      ? QString()
                               : c.assistance == Francais ? france.UrlAssistance
                                                          : italie.UrlAssistance;
    EXPECT_EQ(i.UrlAssistance, assistance);
    EXPECT_TRUE(i.UrlAssistance.isEmpty() || i.UrlAssistance.endsWith(u"/assistance/v1/"_qs))
        << i.UrlAssistance.toStdString();
    EXPECT_EQ(i.UrlServiceWebRGPD, GetUrlServiceSAV(c.pays));
    const QString sav = c.sav == Aucun      ? QString()
                        : c.sav == Francais ? u"/FR/InterventionSAVClient.asmx"_qs
                                            : u"/IT/InterventionSAVClient.asmx"_qs;
    EXPECT_TRUE(sav.isEmpty() ? i.UrlServiceWebRGPD.isEmpty() : i.UrlServiceWebRGPD.endsWith(sav));
  }
  EXPECT_NE(france.UrlAssistance, italie.UrlAssistance);
  EXPECT_EQ(distributeurs.size(), 3);
  distributeurs.removeDuplicates();
  EXPECT_EQ(distributeurs.size(), 3);
}

// The update download page goes through the redirection page.
TEST(InfosOrvane, PageDeTelechargement) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3}, ITALIE);
  EXPECT_EQ(UrlTelechargementMAJ(identite.get(), u"1"_qs),
            UrlRedirectionPage(identite.get(), u"TelechMAJ"_qs, u"fr"_qs, u"1"_qs));
  EXPECT_TRUE(UrlTelechargementMAJ(identite.get(), QString()).contains(u"page=TelechMAJ"_qs));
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
