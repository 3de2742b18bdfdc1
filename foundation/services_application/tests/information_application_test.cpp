#include "foundation/services_application/service_dossiers.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/options_librairies.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(InformationApplication, CodesDesPays) {
  const std::vector<std::pair<TypePays, QString>> cas = {
      {paysFrance, u"FR"_qs},    {paysItalie, u"IT"_qs},      {paysBelgique, u"BE"_qs},
      {paysSuisse, u"CH"_qs},    {paysPaysBas, u"NL"_qs},     {paysAllemagne, u"DE"_qs},
      {paysRoyaumeUni, u"GB"_qs}, {paysMaroc, u"MA"_qs},      {paysCanada, u"CA"_qs},
      {paysEtatsUnis, u"US"_qs},
  };
  for (const auto& [pays, code] : cas) EXPECT_EQ(CodePays(pays), code) << static_cast<int>(pays);
  EXPECT_TRUE(CodePays(static_cast<TypePays>(10)).isEmpty());
}

// An application identity and data folder as the application gives them.
class TApplicationTemoin : public TObjetInterfacable, public IInformationApplication, public IDossierSpecial {
 public:
  TApplicationTemoin() : TObjetInterfacable(true) {}
  QString GetNomApplication() override { return u"Console"_qs; }
  TypeVersion GetVersion() override { return TypeVersion{2024, 1, 0, 130}; }
  TypePays GetPays() override { return paysBelgique; }
  QString GetDossierDonneesApplication() override {
    ++calculs_;
    return u"/tmp/donnees"_qs;
  }
  int calculs_ = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInformationApplication, IDossierSpecial>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(InformationApplication, InterfacesParGuid) {
  EXPECT_EQ(IDossierSpecial::IID.ToString(), u"{97D44588-E77B-4674-AF7C-41BC63C241CF}"_qs);
  IPtr<IInterface> application = static_cast<IInformationApplication*>(Creer<TApplicationTemoin>());
  IPtr<IInformationApplication> info = Interroger<IInformationApplication>(application);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetNomApplication(), u"Console"_qs);
  EXPECT_EQ(info->GetVersion().EnChaine(u"."_qs), u"2024.1.0.130"_qs);
  EXPECT_TRUE(info->GetVersion().EstVersionMarquee());
  EXPECT_EQ(CodePays(info->GetPays()), u"BE"_qs);
  IPtr<IDossierSpecial> dossier = Interroger<IDossierSpecial>(info);
  ASSERT_TRUE(dossier);
  EXPECT_EQ(dossier->GetDossierDonneesApplication(), u"/tmp/donnees"_qs);
}

TEST(OptionsLibrairies, ValeurParDefaut) {
  EXPECT_EQ(OptionsLibrairies().TempsRalentissementArretServiceWindows, 0);
  OptionsLibrairies().TempsRalentissementArretServiceWindows = 3;
  EXPECT_EQ(OptionsLibrairies().TempsRalentissementArretServiceWindows, 3);
  OptionsLibrairies().TempsRalentissementArretServiceWindows = 0;
}

}  // namespace
}  // namespace orvane
