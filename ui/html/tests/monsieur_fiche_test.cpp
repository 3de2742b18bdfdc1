#include "ui/html/monsieur_fiche.h"

#include "foundation/text/flux_texte.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MonsieurFiche, UneFicheVideOuAbsenteRepondZeroSansLever) {
  const IPtr<IMonsieurFiche> fiches = Creer<TMonsieurFiche>();
  EXPECT_EQ(fiches->AfficherFiche(QString()), 0);
  EXPECT_EQ(fiches->AfficherFiche(u"MFicheQuiNExistePas"_qs), 0);
  EXPECT_EQ(fiches->AfficherAide(u"MFicheQuiNExistePas"_qs), 0);
  // The title of a missing sheet is an error for its caller.
  EXPECT_THROW(fiches->TitreFiche(u"MFicheQuiNExistePas"_qs), EResNotFound);
}

}  // namespace
}  // namespace orvane
