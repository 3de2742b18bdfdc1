#include "application/gestion_skin.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(GestionSkin, EmplacementsJeuxParCleEtListes) {
  const IPtr<TGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  // Slot 0 orange, slot 1 neutral grey; nothing past them.
  EXPECT_EQ(skin->GetSkinData(0)->JeuCouleurs.Nom, u"Citrouille"_qs);
  EXPECT_EQ(skin->GetSkinData(1)->JeuCouleurs.Nom, u"NEUTRE"_qs);
  EXPECT_EQ(skin->GetSkinData(1)->JeuCouleursInitial.Nom, u"NEUTRE"_qs);
  EXPECT_EQ(skin->GetSkinData(2), nullptr);
  EXPECT_EQ(skin->GetJeuCouleursDeCle(1).CouleurClaire, 0xE2E2E2u);
  EXPECT_THROW(skin->GetJeuCouleursDeCle(7), EListError);
  // A set registered under key 0 goes to slot 0.
  const TJeuxCouleurs produit = JeuCouleursPredefini(u"Velmo"_qs);
  skin->SetJeuCouleursDeCle(0, produit);
  EXPECT_EQ(skin->GetJeuCouleursSkinData(0), produit);
  EXPECT_EQ(skin->GetJeuCouleursDeCle(0), produit);
  // The default colour set, empty until given.
  EXPECT_TRUE(skin->GetJeuCouleursCourant().Nom.isEmpty());
  skin->SetJeuCouleursCourant(produit);
  EXPECT_EQ(skin->GetJeuCouleursCourant(), produit);
  // Fourteen selectable sets sorted by name, six window sets.
  ASSERT_EQ(skin->NombreJeuxCouleurs(), 14);
  EXPECT_EQ(skin->NomJeuCouleurs(0), u"Bleu"_qs);
  EXPECT_TRUE(skin->NomJeuCouleurs(14).isEmpty());
  EXPECT_EQ(skin->GetJeuCouleurs(99).Nom, u"NEUTRE"_qs);
  TJeuxCouleurs jeu;
  EXPECT_TRUE(skin->TrouverJeuCouleurs(u"mûre"_qs, jeu));
  EXPECT_EQ(jeu.CouleurFoncee, 0x9D447Fu);
  EXPECT_FALSE(skin->TrouverJeuCouleurs(u"GRIS"_qs, jeu));
  EXPECT_EQ(skin->NombreJeuxCouleursFenetre(), 6);
  EXPECT_EQ(skin->GetJeuCouleursFenetre(-1).Nom, u"Bleu"_qs);
}

}  // namespace
}  // namespace orvane
