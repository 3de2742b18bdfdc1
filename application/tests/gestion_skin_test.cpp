/*
 * Checks the colour set and theme manager: its sorted lists, its two slots and the sets kept by
 * key, the predefined sets, the window colour event and the theme picked at construction. Slots
 * and key sets are stored apart: setting a key also updates its slot, while the event changes slot
 * 1 only. The active theme is global state that outlives the manager, so the theme test sets the
 * options first, creates a manager to apply them, then reads ThemeActif.
 */
#include "application/skin/gestion_skin.h"

#include "application/skin/description_theme.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/options_orvane.h"
#include "foundation/base/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Restores the theme options and forgets the active theme.
class GestionSkin : public ::testing::Test {
 protected:
  // Only the theme options are saved, as they are the ones the tests change.
  void SetUp() override { FThemes = OptionsLibrairies().GestionThemesVCL; }
  void TearDown() override {
    OptionsLibrairies().GestionThemesVCL = FThemes;
    OublierThemeActif();
  }
  decltype(TypeOptionsLibrairies::GestionThemesVCL) FThemes;
};

// Reads one of the two lists through its count and name-by-position calls, so their agreement is
// checked too.
QStringList Noms(IGestionSkin* skin, bool fenetres) {
  QStringList noms;
  const int32_t n = fenetres ? skin->NombreJeuxCouleursFenetre() : skin->NombreJeuxCouleurs();
  for (int32_t i = 0; i < n; ++i) noms << (fenetres ? skin->NomJeuCouleursFenetre(i) : skin->NomJeuCouleurs(i));
  return noms;
}

TEST_F(GestionSkin, ListesTrieesEtRequetesParNomEtPosition) {
  const IPtr<TGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  EXPECT_EQ(Noms(skin.get(), false),
            (QStringList{u"Bleu"_qs, u"Bleu canard"_qs, u"Bleu océan"_qs, u"Chocolat"_qs, u"Citrouille"_qs,
                         u"Emeraude"_qs, u"Feuille"_qs, u"Fraise"_qs, u"Framboise"_qs, u"Lavande"_qs, u"Mandarine"_qs,
                         u"Mûre"_qs, u"Prune"_qs, u"Taupe"_qs}));
  EXPECT_EQ(Noms(skin.get(), true),
            (QStringList{u"Bleu"_qs, u"Bordeaux"_qs, u"Jaune"_qs, u"Turquoise"_qs, u"Vert"_qs, u"Violet"_qs}));
  // Past the lists: empty names, NEUTRE and the window set "Bleu".
  EXPECT_TRUE(skin->NomJeuCouleurs(14).isEmpty());
  EXPECT_TRUE(skin->NomJeuCouleurs(-1).isEmpty());
  // The list holds 14 sets at positions 0 to 13, so 14 is the first one out of range; for the 6
  // window sets it is 6.
  EXPECT_EQ(skin->GetJeuCouleurs(14).Nom, u"NEUTRE"_qs);
  EXPECT_EQ(skin->GetJeuCouleursFenetre(6).Nom, u"Bleu"_qs);
  EXPECT_EQ(skin->GetJeuCouleursFenetre(6).CouleurMoyen, CouleurRGB(0x0E78D5));
  TJeuxCouleurs jeu;
  EXPECT_TRUE(skin->TrouverJeuCouleurs(u"citrouille"_qs, jeu));
  EXPECT_EQ(jeu.CouleurFoncee, CouleurRGB(0xD05722));
  EXPECT_TRUE(skin->TrouverJeuCouleurs(u"MÛRE"_qs, jeu));
  // GRIS is a predefined set but not a listed one. The failed search also empties jeu, which still
  // held MÛRE, as the next check shows.
  EXPECT_FALSE(skin->TrouverJeuCouleurs(u"GRIS"_qs, jeu));
  EXPECT_EQ(jeu, TJeuxCouleurs());
  EXPECT_TRUE(skin->TrouverJeuCouleursFenetre(u"violet"_qs, jeu));
  EXPECT_FALSE(skin->TrouverJeuCouleursFenetre(u"Citrouille"_qs, jeu));
}

TEST_F(GestionSkin, EmplacementsEtJeuxParCle) {
  const IPtr<TGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  EXPECT_EQ(skin->GetSkinData(0)->JeuCouleurs.Nom, u"Citrouille"_qs);
  EXPECT_EQ(skin->GetSkinData(0)->JeuCouleursInitial.Nom, u"NEUTRE"_qs);
  EXPECT_EQ(skin->GetJeuCouleursSkinData(1).CouleurClaire, CouleurRGB(0xE2E2E2));
  EXPECT_THROW(skin->GetSkinData(2), EArgumentOutOfRangeException);
  EXPECT_THROW(skin->GetSkinData(-1), EArgumentOutOfRangeException);
  EXPECT_THROW(skin->GetJeuCouleursSkinData(2), EArgumentOutOfRangeException);
  // Slots are checked by range, keys by lookup, hence the different exception for an unknown key.
  EXPECT_THROW(skin->GetJeuCouleursDeCle(7), EListError);
  // Key 1 changes slot 1's set.
  const TJeuxCouleurs produit = JeuCouleursPredefini(u"Velmo"_qs);
  skin->SetJeuCouleursDeCle(1, produit);
  EXPECT_EQ(skin->GetJeuCouleursSkinData(1), produit);
  EXPECT_EQ(skin->GetJeuCouleursDeCle(1), produit);
  // A key that is no slot is refused before anything is stored.
  EXPECT_THROW(skin->SetJeuCouleursDeCle(5, produit), EArgumentOutOfRangeException);
  // The lookup failing shows that the refused call above stored nothing under key 5.
  EXPECT_THROW(skin->GetJeuCouleursDeCle(5), EListError);
  // The current set, empty until given; nothing else follows it.
  EXPECT_EQ(skin->GetJeuCouleursCourant(), TJeuxCouleurs());
  skin->SetJeuCouleursCourant(produit);
  EXPECT_EQ(skin->GetJeuCouleursCourant(), produit);
  EXPECT_EQ(skin->GetJeuCouleursSkinData(0).Nom, u"Citrouille"_qs);
}

TEST_F(GestionSkin, JeuxPredefinis) {
  TOvJeuxCouleursArr jeux = JeuxCouleursPredefinis();
  ASSERT_EQ(jeux.size(), 17u);
  EXPECT_EQ(jeux.front().Nom, u"GRIS"_qs);
  EXPECT_EQ(jeux.back().Nom, u"Velmo"_qs);
  EXPECT_EQ(jeux.back().CouleurFoncee, jeux.back().CouleurSombre);
  // A new array at each call.
  jeux.clear();
  EXPECT_EQ(JeuxCouleursPredefinis().size(), 17u);
  EXPECT_EQ(JeuxCouleursFenetrePredefinis().size(), 6u);
  // Colours are stored 0x00BBGGRR.
  EXPECT_EQ(JeuCouleursPredefini(u"Bleu"_qs).CouleurSombre, 0x884B11);
}

TEST_F(GestionSkin, EvenementJeuFenetreVersEmplacementUnPuisDesabonnement) {
  // Declared outside the block, so it outlives the skin manager, whose destruction must
  // unsubscribe from it.
  TGestionnaireInvocateursMultiples gestionnaire(geiAbandonner);
  const IPtr<IInvocateurMultiple> invocateur = gestionnaire.GetInvocateur<TJeuCouleursFenetreChangeEvent>();
  {
    const IPtr<TGestionSkin> skin = Creer<TGestionSkin>(&gestionnaire);
    ASSERT_EQ(invocateur->NombreAbonnes(), 1);
    // Position 5 is the last window set, Violet.
    const TJeuxCouleurs violet = skin->GetJeuCouleursFenetre(5);
    InvocateurDe<TJeuCouleursFenetreChangeEvent>(invocateur)->JeuCouleursFenetreChange(violet);
    EXPECT_EQ(skin->GetJeuCouleursSkinData(1), violet);
    // The key's set is not touched.
    EXPECT_EQ(skin->GetJeuCouleursDeCle(1).Nom, u"NEUTRE"_qs);
  }
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
}

TEST_F(GestionSkin, ThemeActiveSelonLesOptions) {
  auto& themes = OptionsLibrairies().GestionThemesVCL;
  themes.themeactif = false;
  themes.ModeSombre = true;
  // Drops whatever theme an earlier test left active, so the fallback is what answers.
  OublierThemeActif();
  { const IPtr<TGestionSkin> skin = Creer<TGestionSkin>(nullptr); }
  // Without an activated theme the built-in one of the dark flag answers.
  EXPECT_EQ(ThemeActif().Nom, u"THEME_OVSOMBRE"_qs);
  // The fallback is chosen again at each ThemeActif call, so changing the flag is enough; no new
  // manager is needed.
  themes.ModeSombre = false;
  EXPECT_EQ(ThemeActif().Nom, u"THEME_OV"_qs);

  themes.themeactif = true;
  themes.ModeSombre = true;
  { const IPtr<TGestionSkin> skin = Creer<TGestionSkin>(nullptr); }
  // An activated theme was fixed at construction, so the flag no longer changes the answer.
  themes.ModeSombre = false;
  EXPECT_EQ(ThemeActif().Nom, u"THEME_OVSOMBRE"_qs);
  EXPECT_TRUE(ThemeActif().Sombre);

  // From a file; one that cannot be read stops the construction, named.
  QTemporaryDir dossier;
  const QString fichier = QDir(dossier.path()).filePath(u"theme.json"_qs);
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Gives one colour and one key the loader does not know, which must not stop the load.
  f.write(R"({"nom": "perso", "couleurs": {"clHighlight": "#112233"}, "inconnu": [1]})");
  // Closing writes out the buffered text before the manager reads the file.
  f.close();
  themes.chargementdepuisfichier = true;
  themes.fichier = fichier;
  { const IPtr<TGestionSkin> skin = Creer<TGestionSkin>(nullptr); }
  EXPECT_EQ(ThemeActif().Nom, u"perso"_qs);
  // #112233 reads back with red in the high byte, unlike the 0x00BBGGRR of the colour sets.
  EXPECT_EQ(ThemeActif().CouleurSysteme(clHighlight), 0x112233u);
  EXPECT_EQ(ThemeActif().CouleurSysteme(clWindowText), 0x000000u);
  themes.fichier = fichier + u".absent"_qs;
  try {
    // Construction itself must throw; a manager that comes out is a failure.
    Creer<TGestionSkin>(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EChargementTheme& e) {
    EXPECT_TRUE(e.Message().contains(themes.fichier)) << e.Message().toStdString();
  }
}

}  // namespace
}  // namespace orvane
