#include "timetable/infos_export_velmo_vers_ent.h"

#include "testing/application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// For each kind the banner offers, the configuration, not in this
// console, says so under the export's title, once.
TEST(InfosExportVelmoVersENTAS, EachKindSaysItsSettingsAreNotAvailableUnderItsTitle) {
  const IPtr<IExportAutomatiseAS> maker(Creer<TExportAutomatiseAS>());
  const struct {
    TypeExportGenre genre;
    QString titre;
  } cas[] = {
      {TypeExportGenre::ExportENT, u"Export automatisé vers l'ENT"_qs},
      {TypeExportGenre::Brelcam, u"Transfert automatisé vers Brelcam"_qs},
      {TypeExportGenre::Brelcam2012, u"Export automatisé vers les autres versions de Brelcam"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.genre));
    test::TMessagesProgramme messages;
    maker->ConfigurerExport(nullptr, c.genre);
    EXPECT_EQ(messages->Messages,
              QStringList{u"0|"_qs + c.titre +
                          u"|Les paramètres de cet export ne sont pas disponibles dans cette console."_qs});
  }
}

}  // namespace
}  // namespace orvane
