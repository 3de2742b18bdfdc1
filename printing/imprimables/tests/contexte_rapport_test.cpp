/*
 * Checks how a sheet is cut into equal blocks, with and without gutters.
 */
#include "printing/imprimables/contexte_rapport.h"

#include "testing/ecrans/imprimable_essai.h"

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::TConvertisseurEssai;

TEST(PlacementBlocs, DecoupageRegulier) {
  TConvertisseurEssai convertisseur;
  TGouttieres gouttieres(0.5, 0.3);
  // Only inner gutters count, here 50 and 30 pixels: (2100 - 2 x 50) / 3 gives 666 and (2970 - 30)
  // / 2 gives 1470. Fractions are dropped.
  EXPECT_EQ(IContexteRapport::DecoupageRegulier(3, 2, &gouttieres, QSize(2100, 2970)), QSize(666, 1470));
  EXPECT_EQ(IContexteRapport::DecoupageRegulier(1, 1, &gouttieres, QSize(2100, 2970)), QSize(2100, 2970));
  EXPECT_EQ(IContexteRapport::DecoupageRegulier(2, 4, nullptr, QSize(2101, 2970)), QSize(1050, 742));
}

}  // namespace
}  // namespace orvane::impression
