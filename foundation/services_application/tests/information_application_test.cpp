/*
 * Checks the country codes, the lookup of an application's identity and folders by interface, and
 * the default of one foundation option. A stand-alone witness object plays the application: it
 * inherits an identity and adds the folder interface, so that one object answers for both. The
 * tests reach it through interface queries, as a caller that holds just a reference would.
 */
#include "foundation/services_application/service_dossiers.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/options_fondation.h"
#include "testing/information_application_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(InformationApplication, CodesDesPays) {
  struct Cas {
    TypePaysDistribution pays;
    const char16_t* code;
    bool etranger;
  };
  // France is the one country that is not foreign. The flag name is built from the code: BELGIQUE
  // gives "BE", then "flagBE".
  const std::vector<Cas> cas = {
      {FRANCE, u"FR", false}, {ITALIE, u"IT", true},    {BELGIQUE, u"BE", true},   {SUISSE, u"CH", true},
      {PAYSBAS, u"NL", true}, {ALLEMAGNE, u"DE", true}, {ANGLETERRE, u"GB", true}, {MAROC, u"MA", true},
      {CANADA, u"CA", true},  {USA, u"US", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.pays));
    EXPECT_EQ(CodePays(c.pays), QString::fromUtf16(c.code));
    EXPECT_EQ(PaysDistributionEnDrapeau(c.pays), u"flag"_qs + QString::fromUtf16(c.code));
    EXPECT_EQ(PaysDistributionEtranger(c.pays), c.etranger);
  }
  // A value outside the countries above gives an empty code, not a failure.
  EXPECT_TRUE(CodePays(static_cast<TypePaysDistribution>(10)).isEmpty());
}

// An application identity and data folder as the application gives them.
class TApplicationTemoin : public test::TInformationApplicationTemoin, public IDossierSpecial {
 public:
  TApplicationTemoin() : TInformationApplicationTemoin(u"Console"_qs, TypeVersion{2024, 1, 0, 130}, BELGIQUE) {}
  QString Dossier(uint8_t, TypeNiveauDossierSpecial, uint8_t, const QString&) override { return QString(); }
  QString DossierApplication(const QString&, uint8_t, TypeNiveauDossierSpecial, uint8_t, const QString&) override {
    return QString();
  }
  QString DossierContexte(IContexteExecution*) override { return QString(); }
  QString DossierCourant() override {
    ++calculs_;
    return u"/tmp/donnees"_qs;
  }
  bool SetDossierCourant(const QString&) override { return false; }
  int calculs_ = 0;

 protected:
  // Answers for the folder interface first, then leaves the other identifiers to the base class,
  // which knows the identity.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDossierSpecial>(this, iid, objet) ||
           TInformationApplicationTemoin::GetInterface(iid, objet);
  }
};

TEST(InformationApplication, InterfacesParGuid) {
  EXPECT_EQ(IDossierSpecial::IID.ToString(), u"{97D44588-E77B-4674-AF7C-41BC63C241CF}"_qs);
  EXPECT_EQ(IInformationApplication::IID.ToString(), u"{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}"_qs);
  // Held as a plain IInterface, so that both interfaces have to be found by query: the identity
  // from it, then the folders from the identity.
  IPtr<IInterface> application = static_cast<IInformationApplication*>(Creer<TApplicationTemoin>());
  IPtr<IInformationApplication> info = Interroger<IInformationApplication>(application);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Nom(), u"Console"_qs);
  EXPECT_EQ(info->Version().EnChaine(u"."_qs), u"2024.1.0.130"_qs);
  EXPECT_TRUE(info->Version().EstVersionMarquee());
  EXPECT_EQ(CodePays(info->Pays()), u"BE"_qs);
  IPtr<IDossierSpecial> dossier = Interroger<IDossierSpecial>(info);
  ASSERT_TRUE(dossier);
  EXPECT_EQ(dossier->DossierCourant(), u"/tmp/donnees"_qs);
}

TEST(OptionsFondation, ValeurParDefaut) {
  EXPECT_EQ(OptionsFondation().TempsRalentissementArretServiceWindows, 0);
  OptionsFondation().TempsRalentissementArretServiceWindows = 3;
  EXPECT_EQ(OptionsFondation().TempsRalentissementArretServiceWindows, 3);
  // The option outlives the test: the value 3 would make the default check fail if the tests were
  // repeated in the same process.
  OptionsFondation().TempsRalentissementArretServiceWindows = 0;
}

}  // namespace
}  // namespace orvane
