/*
 * Checks that colours and fonts follow the active light or dark theme. A scoped TThemeEssai
 * selects the theme, and the routines are called while it is alive, with tables giving one
 * expected value per theme. Two layers are tested: routines that return a TColor, which may be a
 * symbolic system colour, and CouleurQt, which resolves it to real RGB. Colour descriptions, the
 * choice of a colour from state bits and the font initialisers are checked too.
 */
#include "ui/drawing/skin/couleurs_skin.h"

#include "application/skin/description_theme.h"
#include "application/parametres/options_orvane.h"
#include "testing/ecrans/theme_essai.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QLabel>

#include <functional>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Routine is stored as a callable, not a result, because the same row has to be evaluated again
// under each theme.
struct CasCouleur {
  const char* Nom;
  std::function<TColor()> Routine;
  TColor Clair;
  TColor Sombre;
};

// Lets the tables write colours as 0xRRGGBB. A TColor keeps red in its low byte, so C(0x123456) is
// described as $00563412.
constexpr TColor C(uint32_t rgb) { return CouleurRGB(rgb); }

TEST(CouleursSkin, ChaqueRoutineDansLesDeuxThemes) {
  const std::vector<CasCouleur> cas = {
      {"CouleurTexte actif", [] { return CouleurTexte(true); }, clWindowText, C(0xFFFFFF)},
      {"CouleurTexte inactif", [] { return CouleurTexte(false); }, C(0x6B6E77), C(0x808080)},
      {"CouleurFondSaisie lecture seule", [] { return CouleurFondSaisie(true); }, C(0xEDEDED), C(0x6B6E77)},
      {"CouleurFondSaisie modifiable", [] { return CouleurFondSaisie(false); }, C(0xFFFFFF), C(0x000000)},
      {"CouleurFondSaisieInactive", [] { return CouleurFondSaisieInactive(); }, C(0xEFEFEF), C(0xEFEFEF)},
      {"CouleurGlyphe actif", [] { return CouleurGlyphe(true); }, C(0x4B4B4B), C(0xFFFFFF)},
      {"CouleurGlyphe inactif", [] { return CouleurGlyphe(false); }, C(0xC5C5C5), C(0x6B6E77)},
      {"CouleurLien", [] { return CouleurLien(); }, C(0x1452D2), C(0x5889EF)},
      {"CouleurGrise pâle", [] { return CouleurGrise(true); }, C(0xD9DBDC), C(0xD9DBDC)},
      {"CouleurGrise", [] { return CouleurGrise(false); }, C(0x6B6E77), C(0xD9DBDC)},
      {"CouleurOrange pâle", [] { return CouleurOrange(true); }, C(0xFF7F50), C(0xFF7F50)},
      {"CouleurOrange", [] { return CouleurOrange(false); }, C(0xFFA500), C(0xFF7F50)},
      {"CouleurRouge pâle", [] { return CouleurRouge(true); }, C(0xF58B91), C(0xF58B91)},
      {"CouleurRouge", [] { return CouleurRouge(false); }, C(0xDC001E), C(0xF58B91)},
      {"CouleurVerte pâle", [] { return CouleurVerte(true); }, C(0xC0DCC0), C(0xC0DCC0)},
      {"CouleurVerte", [] { return CouleurVerte(false); }, C(0x008000), C(0xC0DCC0)},
      {"CouleurBleue pâle", [] { return CouleurBleue(true); }, C(0x87CEFA), C(0x87CEFA)},
      {"CouleurBleue", [] { return CouleurBleue(false); }, C(0x0000FF), C(0x87CEFA)},
      {"CouleurSelection", [] { return CouleurSelection(); }, clHighlight, clHighlight},
      {"CouleurTexteSelection", [] { return CouleurTexteSelection(); }, clHighlightText, clHighlightText},
      {"CouleurBordureSaisie", [] { return CouleurBordureSaisie(); }, C(0x6B6E77), C(0xF6F6F6)},
      {"CouleurFondMenu", [] { return CouleurFondMenu(); }, clMenu, clMenu},
      {"CouleurTrait", [] { return CouleurTrait(); }, C(0xC5C5C5), C(0xFFFFFF)},
      {"CouleurPremierPlan", [] { return CouleurPremierPlan(); }, C(0x000000), C(0xFFFFFF)},
      {"CouleurFond", [] { return CouleurFond(); }, C(0xFFFFFF), C(0x000000)},
      {"CouleurFondContenu", [] { return CouleurFondContenu(); }, C(0xFFFFFF), C(0x6B6E77)},
      {"CouleurFondNeutre", [] { return CouleurFondNeutre(); }, C(0xE2E2E2), C(0x4B4B4B)},
      {"CouleurFondPanneau", [] { return CouleurFondPanneau(); }, C(0xF8F8F8), C(0x000000)},
  };
  for (const bool sombre : {false, true}) {
    // Must be declared inside the loop: each pass needs its own theme in force before any routine
    // is called.
    const TThemeEssai theme(sombre);
    EXPECT_EQ(EstModeSombre(), sombre);
    for (const CasCouleur& c : cas) {
      SCOPED_TRACE(std::string(c.Nom) + (sombre ? " (sombre)" : " (clair)"));
      // Compares the TColor values themselves, so a system colour such as clHighlight must come
      // back as the symbol, not as the RGB it stands for in the theme.
      EXPECT_EQ(c.Routine(), sombre ? c.Sombre : c.Clair);
    }
  }
}

TEST(CouleursSkin, CouleursSystemeDuTheme) {
  OublierThemeActif();
  struct Cas {
    TColor Couleur;
    QColor Clair;
    QColor Sombre;
  };
  const Cas cas[] = {
      {clWindowText, QColor(0, 0, 0), QColor(255, 255, 255)},
      {clHighlight, QColor(0x00, 0x78, 0xD7), QColor(0x00, 0x78, 0xD7)},
      {clHighlightText, QColor(255, 255, 255), QColor(255, 255, 255)},
      {clMenu, QColor(0xF0, 0xF0, 0xF0), QColor(0x2B, 0x2B, 0x2B)},
      {clBtnFace, QColor(0xF0, 0xF0, 0xF0), QColor(0x3C, 0x3C, 0x3C)},
      {clGrayText, QColor(0x6D, 0x6D, 0x6D), QColor(0x94, 0x94, 0x94)},
  };
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    for (const Cas& c : cas) {
      SCOPED_TRACE(ColorToString(c.Couleur).toStdString() + (sombre ? " (sombre)" : " (clair)"));
      // Here the symbol is resolved, so the same clWindowText is black in the light theme and
      // white in the dark one.
      EXPECT_EQ(CouleurQt(c.Couleur), sombre ? c.Sombre : c.Clair);
    }
  }
  EXPECT_EQ(CouleurQt(C(0x123456)), QColor(0x12, 0x34, 0x56));
  // The two special values differ: clNone becomes a fully transparent colour, while clDefault
  // becomes an invalid QColor.
  EXPECT_EQ(CouleurQt(clNone).alpha(), 0);
  EXPECT_FALSE(CouleurQt(clDefault).isValid());
}

TEST(CouleursSkin, Description) {
  struct Cas {
    const char* Nom;
    TColor Couleur;
    QString Attendu;
  };
  // The text starts with the colour's identifier, or its value in blue-green-red order: 0x9D447F
  // gives $007F449D. The set and shade names follow if there are any; otherwise the separating
  // space stays at the end. A shade shared by several sets is reported under one set only.
  const Cas cas[] = {
      {"nuance d'un jeu", C(0x9D447F), u"$007F449D [JCMûre] Fonce"_qs},
      {"jeu avant gris", C(0x6B6E77), u"$00776E6B [JCNEUTRE] Fonce"_qs},
      {"partagée, premier jeu", C(0xDAE5F2), u"$00F2E5DA [JCBleu] Claire"_qs},
      {"sombre répété", C(0x7A5C0D), u"$000D5C7A [JCVelmo] Fonce"_qs},
      {"gris décrit", C(0xF8F8F8), u"$00F8F8F8 [JCNeutre] Light"_qs},
      {"gris décrit 5", C(0xC5C5C5), u"$00C5C5C5 [JCNeutre] Moyen2"_qs},
      {"gris non décrit", C(0x949494), u"$00949494 "_qs},
      {"inconnue", C(0x123456), u"$00563412 "_qs},
      {"nommée", clWhite, u"clWhite "_qs},
      {"système", clHighlight, u"clHighlight "_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(DescriptionCouleur(c.Couleur), c.Attendu);
  }
}

TEST(CouleursSkin, CouleurSelonEtat) {
  // Each entry equals its position plus one, so the result tells which slot was chosen.
  const TCouleursEtat couleurs = {1, 2, 3, 4, 5, 6, 7, 8};
  // Bit 0x10 selects the first four entries, its absence the last four. Within a half, 0x04 wins
  // over 0x08, which wins over 0x02, and no bit takes the last entry: 0x04 | 0x08 | 0x02 gives 5,
  // and 0x10 | 0x08 | 0x02 gives 2.
  const std::pair<uint32_t, TColor> cas[] = {
      {0x10 | 0x04, 1}, {0x10 | 0x08, 2},        {0x10 | 0x02, 3},        {0x10, 4}, {0x04, 5}, {0x08, 6}, {0x02, 7},
      {0x00, 8},        {0x04 | 0x08 | 0x02, 5}, {0x10 | 0x08 | 0x02, 2},
  };
  for (const auto& [etat, attendu] : cas) EXPECT_EQ(CouleurSelonEtat(etat, couleurs), attendu) << etat;
}

TEST(PolicesSkin, InitialiseursEtTailles) {
  EXPECT_EQ(TaillePoliceSelonIndice(0), 8);
  EXPECT_EQ(TaillePoliceSelonIndice(3), 11);
  // Index 7 gives the same size as index 3.
  EXPECT_EQ(TaillePoliceSelonIndice(7), 11);
  EXPECT_EQ(IndiceTaillePoliceListe(), 0);
  InitialiserPolice(nullptr, fsBold, 8, clRed);  // ignored
  // One font record is reused for all the calls below, so every initialiser also has to overwrite
  // what the previous one left, such as bold or the point size.
  TPolice police;
  InitialiserPolice(&police, fsBold | fsItalic, 10, clRed);
  EXPECT_EQ(police.Police.family(), u"Arial"_qs);
  EXPECT_EQ(police.Police.pointSize(), 10);
  EXPECT_TRUE(police.Police.bold());
  EXPECT_TRUE(police.Police.italic());
  EXPECT_EQ(police.Couleur, clRed);
  EXPECT_EQ(police.Charset, DEFAULT_CHARSET);
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    // clWindowText is replaced by white in the dark theme, whereas an explicit colour such as
    // clRed is kept in both.
    AppliquerPoliceGras(&police, clWindowText);
    EXPECT_EQ(police.Couleur, sombre ? C(0xFFFFFF) : clWindowText);
    EXPECT_TRUE(police.Police.bold());
    AppliquerPoliceGras(&police, clRed);
    EXPECT_EQ(police.Couleur, clRed);
    AppliquerPoliceParDefaut(&police);
    EXPECT_FALSE(police.Police.bold());
    EXPECT_EQ(police.Police.pointSize(), 8);
    EXPECT_EQ(police.Couleur, CouleurTexte(true));
    AppliquerPoliceMessage(&police);
    EXPECT_EQ(police.Police.pointSize(), 9);
    // The message font keeps clWindowText under both themes, unlike the default font just above,
    // which takes CouleurTexte(true).
    EXPECT_EQ(police.Couleur, clWindowText);
    AppliquerPoliceListe(&police);
    EXPECT_EQ(police.Police.pointSize(), 8);
  }
  QLabel label;
  AppliquerPoliceGras(&police, clRed);
  AppliquerPolice(&label, police);
  EXPECT_TRUE(label.font().bold());
  // The text colour reaches the widget through its palette, not through its QFont, so it is
  // checked separately.
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(CouleursSkin, NuancesDeGrisEtCellulesSelonLeTheme) {
  // The greys are checked at both ends and at index 6, going from the lightest to the darkest.
  EXPECT_EQ(NuancesDeGris().front(), CouleurRGB(0xF8F8F8));
  EXPECT_EQ(NuancesDeGris()[6], CouleurRGB(0x949494));
  EXPECT_EQ(NuancesDeGris().back(), CouleurRGB(0x4B4B4B));
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    // Not editable (0x10): entries 0 to 3; else 4 (first alternate), 5, 6 (fixed), 7.
    EXPECT_EQ(CouleurSelonEtat(0x04, CouleursCellules()), CouleurRGB(sombre ? 0x9C9C9C : 0xF8F8F8)) << sombre;
    // State 0 reads entry 7 and 0x10 | 0x08 reads entry 1. CouleursCellules() is called again in
    // each pass because its entries depend on the theme.
    EXPECT_EQ(CouleurSelonEtat(0, CouleursCellules()), CouleurRGB(sombre ? 0x000000 : 0xFFFFFF)) << sombre;
    EXPECT_EQ(CouleurSelonEtat(0x10 | 0x08, CouleursCellules()), CouleurRGB(sombre ? 0x6B6E77 : 0xEDEDED)) << sombre;
  }
}

}  // namespace
}  // namespace orvane
