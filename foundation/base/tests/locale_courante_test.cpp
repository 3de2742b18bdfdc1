#include "foundation/base/locale_courante.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace orvane {
namespace {

// Each change is the default locale at once and counts one more.
TEST(LocaleCourante, ChaqueChangementCompte) {
  const QLocale avant;
  const uint64_t depart = GenerationLocaleCourante();
  const QLocale locales[] = {QLocale(QLocale::German, QLocale::Germany), QLocale::c(), avant};
  uint64_t attendue = depart;
  for (const QLocale& l : locales) {
    DefinirLocaleCourante(l);
    ++attendue;
    EXPECT_EQ(QLocale(), l) << l.name().toStdString();
    EXPECT_EQ(GenerationLocaleCourante(), attendue) << l.name().toStdString();
  }
  VerifierLocaleSuivie(avant);
}

#ifndef NDEBUG
// The locale set without DefinirLocaleCourante stops a debug build where a
// cache built for the former one is used.
TEST(LocaleCouranteMauvaisUsage, ChangementNonCompte) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        const QLocale vue;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        VerifierLocaleSuivie(vue);
      },
      "without DefinirLocaleCourante");
}
#endif

}  // namespace
}  // namespace orvane
