#include "application/ecrans/application_import_certificat.h"

#include "testing/application_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The import mode with the rights of the test's choosing and a dialog that
// records the store it is given.
class TImportEssai : public TApplicationImportCertificat {
 public:
  TImportEssai(IInformationApplication* identite, TDictionnaireExtensions* d, bool administrateur)
      : TApplicationImportCertificat(identite, d), administrateur_(administrateur) {}

  int Assistants = 0;
  bool MagasinRecu = false;

 protected:
  bool EstAdministrateur() override { return administrateur_; }
  void LancerAssistant(IMagasinCertificats* magasin) override {
    ++Assistants;
    MagasinRecu = magasin != nullptr;
  }

 private:
  bool administrateur_;
};

TEST(ApplicationImportCertificat, LeDialogueSeulementPourLAdministrateurPuisFin) {
  for (const bool administrateur : {false, true}) {
    test::TRacinesTemporaires racines;
    test::TDictionnaireEnregistreur dictionnaire;
    const IPtr<IInformationApplication> identite =
        Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
    TImportEssai mode(identite.get(), &dictionnaire, administrateur);
    mode.Execute();  // returns: the loop ended by itself
    EXPECT_FALSE(mode.EchecSignale()) << administrateur;
    EXPECT_EQ(mode.Assistants, administrateur ? 1 : 0);
    EXPECT_EQ(mode.MagasinRecu, administrateur);
  }
}

}  // namespace
}  // namespace orvane
