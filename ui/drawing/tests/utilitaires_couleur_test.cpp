/*
 * Pins the colour arithmetic of the skin to exact values: packing between TColor and RGB numbers,
 * HSV and HLS conversions, contrast choices, the dominant colour of an image, a point-in-polygon
 * test and the recolouring of bitmaps. A TColor keeps red in its low byte while CouleurRGB and
 * qRgb take red first, so colours are written in two orders here. The conversions are checked in
 * both directions from tables, and each recolouring test registers its colour pair before
 * ChangeImage alters the image in place. The tests share no state.
 */
#include "ui/drawing/skin/utilitaires_couleur.h"

#include "application/parametres/options_orvane.h"

#include <QImage>

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using U = TUtilitairesCouleur;

struct Hsv {
  double H;
  double S;
  double V;
};

// RGBtoHSV writes through its three double arguments; this wrapper lets a test read the result as
// one value.
Hsv EnHsv(TColor c) {
  Hsv r{};
  U::RGBtoHSV(c, r.H, r.S, r.V);
  return r;
}

TEST(UtilitairesCouleur, ValeursRGB) {
  // Red is the low byte 0x56 of the TColor and becomes the high byte of the plain number: 0x123456
  // gives 0x563412, and SetRGB swaps the two ends back.
  EXPECT_EQ(U::GetRGB(0x00123456), 0x563412u);
  EXPECT_EQ(U::SetRGB(0x563412u), 0x00123456);
  EXPECT_EQ(U::SetRGB(0xAB563412u), 0x00123456) << "high byte dropped";
  EXPECT_EQ(U::SetRGB(0x12, 0x34, 0x56), CouleurRGB(0x123456));
  EXPECT_TRUE(U::EstUnNiveauDeGris(CouleurRGB(0x7F7F7F)));
  EXPECT_FALSE(U::EstUnNiveauDeGris(CouleurRGB(0x7F7F7E)));
  // The first pair differs only in the high byte, which the comparison ignores; one unit of red is
  // enough to tell the second pair apart.
  EXPECT_TRUE(U::CouleursIdentique(0x7F123456, 0x00123456));
  EXPECT_FALSE(U::CouleursIdentique(0x00123456, 0x00123457));
}

// Hue goes up to 360, saturation and value up to 100, rounded to whole numbers, which is why
// doubles can be compared with EXPECT_EQ. clGray shows the rounding: 128 / 255 is 50.2 %, stored
// as 50, and 50 % of 255 is 127.5, which goes back up to 128.
TEST(UtilitairesCouleur, HsvAuxBordsDesEchelles) {
  struct Cas {
    TColor Couleur;
    Hsv Attendu;
  };
  const std::vector<Cas> cas = {
      {clRed, {0, 100, 100}},       {clLime, {120, 100, 100}}, {clBlue, {240, 100, 100}},
      {clWhite, {0, 0, 100}},       {clBlack, {0, 0, 0}},      {clYellow, {60, 100, 100}},
      {clFuchsia, {300, 100, 100}}, {clAqua, {180, 100, 100}}, {clGray, {0, 0, 50}},
  };
  for (const Cas& c : cas) {
    const Hsv h = EnHsv(c.Couleur);
    EXPECT_EQ(h.H, c.Attendu.H) << std::hex << c.Couleur;
    EXPECT_EQ(h.S, c.Attendu.S) << std::hex << c.Couleur;
    EXPECT_EQ(h.V, c.Attendu.V) << std::hex << c.Couleur;
    EXPECT_EQ(U::HSVtoRGB(c.Attendu.H, c.Attendu.S, c.Attendu.V), c.Couleur) << std::hex << c.Couleur;
  }
  EXPECT_EQ(U::HSVtoRGB(120, 100, 100), clLime);
}

TEST(UtilitairesCouleur, HsvGrisEtRougePresquePurFontLAllerRetour) {
  for (int32_t g = 0; g < 256; ++g) {
    const TColor gris = U::SetRGB(static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g));
    const Hsv h = EnHsv(gris);
    EXPECT_EQ(h.S, 0) << g;
    // Only greyness is required on the way back: 256 levels share 101 whole values of V, so the
    // exact level cannot always return.
    EXPECT_TRUE(U::EstUnNiveauDeGris(U::HSVtoRGB(h.H, h.S, h.V))) << g;
  }
  // A red with a touch of blue has a hue that rounds to 360: it stays red.
  const Hsv h = EnHsv(U::SetRGB(255, 0, 1));
  // The exact hue is 360 - 60 / 255, about 359.8, rounded up to 360. HSVtoRGB has to treat 360 as
  // 0, and the single unit of blue is lost.
  EXPECT_EQ(h.H, 360);
  EXPECT_EQ(U::HSVtoRGB(h.H, h.S, h.V), clRed);
  EXPECT_EQ(U::HSVtoRGB(360, 100, 100), clRed);
}

// HLS uses a scale of 240 on its three axes. A grey has no hue of its own and gets 160 by
// convention, so white and black carry 160 in the table too. A pure colour such as red sits at
// luminance 120, halfway between black and white.
TEST(UtilitairesCouleur, HlsAllerRetourEtBords) {
  for (int32_t g = 0; g < 256; ++g) {
    const TColor gris = U::SetRGB(static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g));
    const TypeCouleurHLS hls = RGBtoHLS(gris);
    EXPECT_EQ(hls.Saturation, 0) << g;
    EXPECT_EQ(hls.Teinte, 160) << g;
  }
  struct Cas {
    TColor Couleur;
    TypeCouleurHLS Hls;
  };
  const std::vector<Cas> cas = {
      {clRed, {0, 120, 240}}, {clLime, {80, 120, 240}},   {clBlue, {160, 120, 240}},    {clWhite, {160, 240, 0}},
      {clBlack, {160, 0, 0}}, {clYellow, {40, 120, 240}}, {clFuchsia, {200, 120, 240}}, {clAqua, {120, 120, 240}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(RGBtoHLS(c.Couleur), c.Hls) << std::hex << c.Couleur;
    EXPECT_EQ(HLStoRGB(c.Hls), c.Couleur) << std::hex << c.Couleur;
  }
}

TEST(UtilitairesCouleur, ContrasteEtNuances) {
  EXPECT_EQ(CouleurTexteContrastee(clBlack), clWhite);
  EXPECT_EQ(CouleurTexteContrastee(clWhite), clBlack);
  // Yellow and blue both have luminance 120, so luminance cannot decide between them: hue 40 gets
  // black text, hue 160 white.
  EXPECT_EQ(CouleurTexteContrastee(clYellow), clBlack);
  EXPECT_EQ(CouleurTexteContrastee(clBlue), clWhite) << "mid luminance, hue above 120";
  EXPECT_EQ(CouleurTexteContrastee(clNavy), clWhite);
  // System colours are resolved by the theme (clHighlight is dark blue, clWindow white).
  EXPECT_EQ(CouleurTexteContrastee(clHighlight), clWhite);
  EXPECT_EQ(CouleurTexteContrastee(clWindow), clBlack);

  // Luminance 200 plus 80 would be 280 and stops at 240, which is white; 200 minus 240 stops at 0,
  // black. Red starts at 120, so a step of 60 lands on 60 or 180.
  const TColor claire = HLStoRGB({40, 200, 240});
  EXPECT_EQ(EclaircirCouleur(claire, 80), clWhite);
  EXPECT_EQ(AssombrirCouleur(claire, 240), clBlack);
  EXPECT_EQ(RGBtoHLS(AssombrirCouleur(clRed, 60)).Luminance, 60);
  EXPECT_EQ(RGBtoHLS(EclaircirCouleur(clRed, 60)).Luminance, 180);
}

// The web's contrast ratio (black on white 21, a colour on itself 1) and
// the readable text colour: the one wanted when it reads (4.5 or more),
// else the dark one given, else black, else white.
TEST(UtilitairesCouleur, TexteLisibleSurSonFond) {
  // Luminance is 1 for white and 0 for black, each offset by 0.05: 1.05 / 0.05 = 21. The order of
  // the arguments makes no difference.
  EXPECT_NEAR(RapportContraste(clBlack, clWhite), 21.0, 1e-9);
  EXPECT_NEAR(RapportContraste(clWhite, clBlack), 21.0, 1e-9);
  EXPECT_NEAR(RapportContraste(clRed, clRed), 1.0, 1e-9);
  // #767676 is the lightest grey that reads on white.
  EXPECT_GE(RapportContraste(0x767676, clWhite), 4.5);
  EXPECT_LT(RapportContraste(0x777777, clWhite), 4.5);
  const TColor gris = 0x595451;  // RGB 51 54 59 as a TColor
  const struct {
    const char* nom;
    TColor voulue, fond, attendue;
  } cas[] = {
      {"blanc sur sombre", clWhite, 0x4B4B4B, clWhite},   {"blanc sur gris clair", clWhite, 0xDCDBD9, gris},
      {"blanc sur bleu clair", clWhite, 0xF9D6B5, gris},  {"gris sur gris moyen", gris, 0x777777, clBlack},
      {"noir voulu sur noir", clBlack, clBlack, clWhite},
  };
  // The background 0x777777 traces the fallback: the wanted dark grey gives about 1.7, so black is
  // tried and gives about 4.7. On black, black gives 1 and the dark grey about 2.8, which leaves
  // white.
  for (const auto& c : cas) {
    EXPECT_EQ(CouleurTexteLisible(c.voulue, c.fond, gris), c.attendue) << c.nom;
    EXPECT_GE(RapportContraste(CouleurTexteLisible(c.voulue, c.fond, gris), c.fond), 4.5) << c.nom;
  }
}

// The first image is a tie as well: red and the fill colour cover 6 of the 12 pixels each. Read
// row by row, red reaches 6 in the middle of the last row, before the last two pixels bring the
// fill colour to 6.
TEST(UtilitairesCouleur, CouleurDominante) {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(qRgb(0x10, 0x20, 0x30));
  for (int32_t x = 0; x < 4; ++x) image.setPixel(x, 1, qRgb(0xFF, 0, 0));
  for (int32_t x = 0; x < 2; ++x) image.setPixel(x, 2, qRgb(0xFF, 0, 0));
  EXPECT_EQ(U::CouleurDominante(image), clRed);

  // A tie: the colour that reached the count first wins.
  QImage egalite(2, 2, QImage::Format_RGB32);
  egalite.setPixel(0, 0, qRgb(0, 0, 0xFF));
  egalite.setPixel(1, 0, qRgb(0, 0xFF, 0));
  egalite.setPixel(0, 1, qRgb(0, 0xFF, 0));
  egalite.setPixel(1, 1, qRgb(0, 0, 0xFF));
  // The third pixel brings green to 2 and the fourth brings blue to 2, so green wins although blue
  // was seen first.
  EXPECT_EQ(U::CouleurDominante(egalite), clLime);

  // Rows are read one by one, whatever the padding between them.
  QImage indexee(3, 2, QImage::Format_Indexed8);
  indexee.setColorTable({qRgb(1, 2, 3), qRgb(9, 8, 7)});
  indexee.fill(1);
  indexee.setPixel(0, 0, 0);
  EXPECT_EQ(U::CouleurDominante(indexee), CouleurRGB(0x090807));
  EXPECT_EQ(U::CouleurDominante(QImage()), clBlack);
}

TEST(UtilitairesCouleur, PointDansPolygone) {
  const std::array<QPoint, 4> carre = {QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)};
  EXPECT_TRUE(PointDansPolygone(5, 5, carre));
  EXPECT_FALSE(PointDansPolygone(15, 5, carre));
  EXPECT_FALSE(PointDansPolygone(-1, 5, carre));
  EXPECT_FALSE(PointDansPolygone(5, -1, carre));
  EXPECT_FALSE(PointDansPolygone(5, 12, carre));
  const std::array<QPoint, 3> triangle = {QPoint(0, 0), QPoint(20, 10), QPoint(0, 20)};
  // At y = 8 the upper edge is at x = 16, so 5 is inside; at y = 3 it is at x = 6, so 18 is
  // outside.
  EXPECT_TRUE(PointDansPolygone(5, 8, triangle));
  EXPECT_FALSE(PointDansPolygone(18, 3, triangle));
  EXPECT_FALSE(PointDansPolygone(5, 10, triangle)) << "the vertex (20, 10) counts for both its edges";
}

TEST(BitmapChangeColor, ReglagesParDefautLaissentMagentaGrisBlancNoir) {
  const std::array<QRgb, 5> inchanges = {qRgb(0xFF, 0, 0xFF), qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0xFF, 0xFF),
                                         qRgb(0, 0, 0), qRgb(0x33, 0x33, 0x33)};
  // The extra last pixel holds the mapped colour: its change proves that the recolouring ran while
  // the first five kept their values.
  QImage image(static_cast<int32_t>(inchanges.size()) + 1, 1, QImage::Format_RGB32);
  for (size_t i = 0; i < inchanges.size(); ++i) image.setPixel(static_cast<int32_t>(i), 0, inchanges[i]);
  image.setPixel(static_cast<int32_t>(inchanges.size()), 0, qRgb(0xC0, 0x20, 0x20));
  TBitmapChangeColor recolore;
  recolore.AjouterCouleursEnCorrespondance(CouleurRGB(0xC02020), clBlue);
  ASSERT_TRUE(recolore.ChangeImage(image));
  for (size_t i = 0; i < inchanges.size(); ++i) {
    EXPECT_EQ(image.pixel(static_cast<int32_t>(i), 0), inchanges[i]) << i;
  }
  EXPECT_EQ(image.pixel(static_cast<int32_t>(inchanges.size()), 0), qRgb(0, 0, 0xFF));
  QImage vide;
  EXPECT_FALSE(recolore.ChangeImage(vide));
}

TEST(BitmapChangeColor, TeinteLesAutresCouleursParLesCourbes) {
  // Red to blue: a darker red becomes a blue of the same value and saturation.
  TBitmapChangeColor recolore;
  recolore.AjouterCouleursEnCorrespondance(clRed, clBlue);
  // ARGB32 is needed for the alpha check, since RGB32 reads back as opaque. The first pixel has no
  // exact pair and takes the shifted hue; the second is the registered red itself.
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0x80, 0, 0, 0x40));
  image.setPixel(1, 0, qRgb(0xFF, 0, 0));
  ASSERT_TRUE(recolore.ChangeImage(image));
  EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 0x80, 0x40)) << "alpha kept";
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0xFF));
}

// clBlack is the TColor 0, so a target of 0 must not pass for a missing pair. With the change
// limited to the registered colours, a pixel without a pair keeps its value instead of being
// shifted in hue.
TEST(BitmapChangeColor, UneCorrespondanceVersLeNoirEstGardee) {
  TBitmapChangeColor recolore;
  recolore.SetChangeSeulementCouleursDuJeuDeCouleur(true);
  recolore.AjouterCouleursEnCorrespondance(CouleurRGB(0x336699), clBlack);
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(0x33, 0x66, 0x99));
  image.setPixel(1, 0, qRgb(0x99, 0x66, 0x33));
  ASSERT_TRUE(recolore.ChangeImage(image));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0x99, 0x66, 0x33)) << "not in the set: unchanged";
  EXPECT_EQ(recolore.TransparentColor(), clFuchsia);
}

}  // namespace
}  // namespace orvane
