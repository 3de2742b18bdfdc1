// The grid's colour table in both themes, written from the rules of the
// colour set and the skin's greys.
#include "ui/lists/grille/orvane_liste.h"

#include "testing/ecrans/theme_essai.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace orvane {
namespace {

// Compares the table a grid derives from one colour set with values worked out by hand, once per
// theme. The set's four colours, the background and the greys all differ, so an entry taken from
// the wrong source shows up. The background enters the table only when a set is applied, which
// fixes the order of calls: SetCouleurFond first, then AppliquerJeuxCouleurs. The second test
// covers a grid that was given no set by its caller.
TEST(CouleursGrille, TableDesCouleursSelonLeTheme) {
  const TJeuxCouleurs jeu{0x112233, 0x445566, 0x778899, 0xAABBCC, u"ESSAI"_qs};
  const TColor C = 0x112233, M = 0x445566, F = 0x778899, S = 0xAABBCC, W = 0xFFFFFF, K = 0x000000;
  // The set's colours above are raw TColor values, while the greys pass through CouleurRGB. G4 and
  // G7 have unequal channels, so a mistake in channel order would show on them; on the even greys
  // it cannot.
  const TColor G1 = CouleurRGB(0xF6F6F6), G2 = CouleurRGB(0xEDEDED), G3 = CouleurRGB(0xE2E2E2),
               G4 = CouleurRGB(0xD9DBDC), G5 = CouleurRGB(0xC5C5C5), G7 = CouleurRGB(0x6B6E77),
               G8 = CouleurRGB(0x4B4B4B);
  for (const bool sombre : {false, true}) {
    SCOPED_TRACE(sombre ? "sombre" : "clair");
    // Declared before the grid, so the theme is in place when the grid is built and is still there
    // when it is destroyed.
    const TThemeEssai theme(sombre);
    TOrvaneListe liste;
    const TColor fond = 0x010203;
    // Must come before the set is applied: in the light theme entry 36 takes the background known
    // at that moment.
    liste.SetCouleurFond(fond);
    liste.AppliquerJeuxCouleurs(jeu);
    // Entry i of the table, by the rules' groups.
    const std::array<TColor, TOrvaneListe::kNombreCouleurs> attendu = {C,
                                                                       M,
                                                                       C,
                                                                       G4,
                                                                       G3,
                                                                       F,
                                                                       M,
                                                                       C,
                                                                       G4,
                                                                       G3,  // 0-9
                                                                       sombre ? G1 : G7,
                                                                       W,
                                                                       G7,
                                                                       G8,
                                                                       G7,
                                                                       G7,
                                                                       W,
                                                                       F,
                                                                       W,
                                                                       G4,  // 10-19
                                                                       G5,
                                                                       G7,
                                                                       G8,
                                                                       G7,
                                                                       W,
                                                                       G3,
                                                                       G3,
                                                                       G2,
                                                                       K,
                                                                       G3,  // 20-29
                                                                       G3,
                                                                       G2,
                                                                       K,
                                                                       sombre ? G5 : G2,
                                                                       sombre ? G2 : G5,
                                                                       G4,  // 30-35
                                                                       sombre ? S : fond,
                                                                       sombre ? W : F,
                                                                       sombre ? C : F};  // 36-38
    // The array takes its size from kNombreCouleurs and lists 39 values. With a larger constant
    // the added entries would be zero and expected black; with a smaller one the list would not
    // compile.
    for (int32_t i = 0; i < TOrvaneListe::kNombreCouleurs; ++i)
      EXPECT_EQ(liste.Couleur(i), attendu[static_cast<size_t>(i)]) << "entree " << i;
    // These depend on the theme alone: neither the set's colours nor the background appear among
    // them.
    const TCouleursEtat etats =
        sombre ? TCouleursEtat{CouleurRGB(0x4B4B4B), CouleurRGB(0x6B6E77), CouleurRGB(0x4B4B4B), CouleurRGB(0x6B6E77),
                               CouleurRGB(0x9C9C9C), CouleurRGB(0x000000), CouleurRGB(0x4B4B4B), CouleurRGB(0x000000)}
               : TCouleursEtat{CouleurRGB(0xE2E2E2), CouleurRGB(0xEDEDED), CouleurRGB(0xE2E2E2), CouleurRGB(0xEDEDED),
                               CouleurRGB(0xF8F8F8), CouleurRGB(0xFFFFFF), CouleurRGB(0xE2E2E2), CouleurRGB(0xFFFFFF)};
    EXPECT_EQ(liste.CouleursEtats(), etats);
    EXPECT_EQ(liste.JeuCouleurs(), jeu);

    // A later background does not move entry 36 until a set is applied again.
    liste.SetCouleurFond(0x040506);
    // In the light theme this is still 0x010203, although the grid's background is already
    // 0x040506. In the dark theme the entry is S before and after.
    EXPECT_EQ(liste.Couleur(36), sombre ? S : fond);
    liste.AppliquerJeuxCouleurs(jeu);
    EXPECT_EQ(liste.Couleur(36), sombre ? S : 0x040506);
  }
}

TEST(CouleursGrille, UnJeuALaConstruction) {
  TOrvaneListe liste;
  EXPECT_FALSE(liste.JeuCouleurs().Nom.isEmpty());
  // Entry 0 is the set's first colour in both themes, so this holds whatever theme is active. It
  // shows that the constructor fills the table too, besides storing a set.
  EXPECT_EQ(liste.Couleur(0), static_cast<TColor>(liste.JeuCouleurs().CouleurClaire));
}

}  // namespace
}  // namespace orvane
