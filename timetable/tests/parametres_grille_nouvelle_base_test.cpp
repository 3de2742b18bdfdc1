#include "timetable/parametres_grille_nouvelle_base.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane {
namespace {

TEST(ParametresGrilleNouvelleBase, DefautsSelonPaysEtProduit) {
  const struct {
    TypePaysDistribution pays;
    TypeProduitOrvane produit;
    uint32_t sequences;
    uint32_t places;
    std::array<bool, 7> jours;
  } cas[] = {
      {FRANCE, POV_VELMO, 10, 2, {true, true, true, true, true, true, false}},
      {ALLEMAGNE, POV_VELMO, 8, 4, {true, true, true, true, true, true, false}},
      {ITALIE, POV_VELMO, 10, 1, {true, true, true, true, true, true, false}},
      {CANADA, POV_VELMO, 10, 2, {true, true, true, true, true, true, false}},
      {FRANCE, POV_BRELCAMPRIM, 8, 12, {true, true, false, true, true, false, false}},
      {static_cast<TypePaysDistribution>(15), POV_VELMO, 10, 2, {true, true, true, true, true, true, false}},
  };
  for (const auto& c : cas) {
    TypeParametresGrilleNouvelleBase p{};
    p.NbJoursOuvresParcycle = 99;
    InitSelonPays(p, c.pays, c.produit);
    EXPECT_EQ(p.SequencesParJour, c.sequences) << c.pays;
    EXPECT_EQ(p.PlacesParSequence, c.places) << c.pays;
    EXPECT_EQ(p.JoursOuvres.Jours, c.jours) << c.pays;
    EXPECT_EQ(p.PremierJourSemaine, 2u);
    EXPECT_DOUBLE_EQ(p.DureeSequence, 1.0 / 24);
    EXPECT_EQ(p.GrillesVelmoEnCycle, TypeModeGrillesVelmo::TMG_CycleHebdomadaire);
    EXPECT_EQ(p.NbJoursOuvresParcycle, c.produit == POV_BRELCAMPRIM ? 5u : 6u);
    EXPECT_EQ(p.SeuilFeriesAMasquer, 1);
  }
}

}  // namespace
}  // namespace orvane
