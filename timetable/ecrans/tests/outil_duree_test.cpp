#include "timetable/ecrans/outil_duree.h"

#include "ui/lists/types_liste.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(OutilDuree, HeuresMinutesParDefautEtVuParLesCellules) {
  const IPtr<IOutilDuree> outil(Creer<TOutilDuree>());
  EXPECT_EQ(outil->DureeEnChaine(95.0 / 1440), u"1h35"_qs);
  EXPECT_EQ(outil->DureeEnChaineFormat(95.0 / 1440, fdcSequences), u"1h35"_qs);
  EXPECT_NE(outil->DureeEnChaineFormat(80.0 / 1440, fdcHeuresCentiemes), u"1h20"_qs);
  const IPtr<IOutilDureeCP> cp = Interroger<IOutilDureeCP>(outil.get());
  ASSERT_TRUE(cp);
  EXPECT_EQ(TypeInfosCell::CreateDuree(95.0 / 1440, cp.get()).ToString(), u"1h35"_qs);
}

}  // namespace
}  // namespace orvane
