#include "console/ecrans/application_config_admin_windows.h"

#include "application/skin/gestion_cache_images.h"
#include "testing/application_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The mode as it starts, its window replaced by its end.
class TModeEssai : public TApplicationConfigAdminWindows {
 public:
  using TApplicationConfigAdminWindows::TApplicationConfigAdminWindows;

 protected:
  void Demarrer() override { Terminer(); }
};

// The image cache comes after the skin manager and the message stack, and
// goes before them.
TEST(ApplicationConfigAdminWindows, LeCacheDImagesApresLaPileDeMessages) {
  test::TRacinesTemporaires racines;
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  test::TDictionnaireEnregistreur dictionnaire;
  {
    TModeEssai mode(identite.get(), QString(), &dictionnaire);
    mode.Execute();
  }
  const QStringList& j = dictionnaire.Journal;
  const QString cache = IGestionCacheImages::IID.ToString();
  const qsizetype ajout = j.indexOf(u'+' + cache);
  const qsizetype retrait = j.indexOf(u'-' + cache);
  ASSERT_GE(ajout, 0) << qPrintable(j.join(u' '));
  ASSERT_GE(retrait, 0) << qPrintable(j.join(u' '));
  EXPECT_EQ(ajout - 1, j.indexOf(u"+IPileGestionMessageSimple"_qs));
  EXPECT_LT(j.indexOf(u"+IGestionSkin"_qs), ajout);
  EXPECT_EQ(retrait + 1, j.indexOf(u"-IPileGestionMessageSimple"_qs));
}

}  // namespace
}  // namespace orvane
