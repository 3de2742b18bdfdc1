/*
 * Checks when a workstation counts as internal: the user's MY store must hold a certificate whose
 * subject matches the console entry, and the user's registry must not carry a derogation. Each
 * case prepares the store and the registry before asking EstPosteInterne.
 */
#include "foundation/crypto/poste_interne.h"

#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/registre.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// The maker's certificate of the entry makes an internal workstation,
// unless the user set a derogation.
TEST(PosteInterne, CertificatEtDerogation) {
  struct Cas {
    const char* nom;
    QString sujet;  // the certificate added to the user's store; none when empty
    QString derogation;
    bool interne;
  };
  // Only the derogation "1" lifts the status; "0" acts as if none were set. The subject ending in
  // 20231 begins with the expected name, so a match on the prefix alone would wrongly accept it.
  const std::vector<Cas> cas = {
      {"magasin vide", QString(), QString(), false},
      {"certificat de l'entrée", u"Orvane Poste Interne 2023"_qs, QString(), true},
      {"dérogation à 0", u"Orvane Poste Interne 2023"_qs, u"0"_qs, true},
      {"dérogation", u"Orvane Poste Interne 2023"_qs, u"1"_qs, false},
      {"autre entrée", u"Orvane Poste Interne 2022"_qs, QString(), false},
      {"entrée prolongée", u"Orvane Poste Interne 20231"_qs, QString(), false},
      {"autre sujet", u"Poste 2023"_qs, QString(), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // New roots for each case, so that no certificate or registry value of an earlier row is still
    // there.
    test::TRacinesTemporaires racines;
    if (!c.sujet.isEmpty()) {
      const test::TCertificatEssai certificat = test::Emettre(test::Options().Cn(c.sujet), nullptr);
      // The certificate is added without its private key, and that is enough for recognition.
      OuvrirMagasinCertificats(u"MY"_qs, false)->Ajouter(certificat.SansCle().get(), QString());
    }
    if (!c.derogation.isEmpty()) {
      TRegistre registre;
      registre.EcrireUserClef(QString::fromUtf16(kClePosteInterne), QString::fromUtf16(kValeurDerogationPosteInterne),
                              c.derogation);
      // Without the written value the row would silently test the case with no derogation, so the
      // test stops here.
      ASSERT_FALSE(registre.WasError()) << qPrintable(registre.ErrorMessage());
    }
    EXPECT_EQ(EstPosteInterne(kEntreePosteInterneConsole), c.interne);
  }
}

}  // namespace
}  // namespace orvane
