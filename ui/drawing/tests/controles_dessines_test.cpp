/*
 * Exercises the owner-drawn zone and the painter that turns a glyph descriptor into an image, by
 * reading back rendered pixels. The zone test grabs one widget repeatedly and counts its draw
 * callbacks, so its steps build on each other. The glyph test needs the icon font loaded before it
 * renders.
 */
#include "ui/drawing/controles_dessines.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/police_icones.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Counts exact colour matches only, so blended pixels at a glyph's edge are left out. QRect's
// bottom and right are inclusive, hence the <= bounds.
int32_t PixelsDeCouleur(const QImage& image, const QColor& couleur, const QRect& zone) {
  int32_t n = 0;
  for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
    for (int32_t x = zone.left(); x <= zone.right(); ++x)
      if (image.pixelColor(x, y) == couleur) ++n;
  return n;
}

TEST(ControlesDessines, ZoneDeDessinEtSonOverlay) {
  TOvDrawingZone zone;
  zone.resize(40, 20);
  int32_t peintures = 0;
  zone.OnCustomDraw = [&](TOvDrawingZone*, TCanvas canvas, TDrawContexts) {
    QPainter& p = canvas.Peintre();
    ++peintures;
    p.fillRect(0, 0, 40, 20, Qt::blue);
  };
  QImage image = zone.grab().toImage();
  EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::blue));
  EXPECT_EQ(peintures, 1);
  zone.SetOverlay([](TCanvas canvas) { canvas.Peintre().fillRect(0, 0, 5, 5, Qt::red); });
  image = zone.grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(peintures, 1) << "le tampon sert tel quel";
  // Drops the overlay but keeps the painted buffer: the two remaining grabs add just one paint,
  // bringing the count from 1 to 2.
  zone.FlushBuffer();
  EXPECT_FALSE(zone.AOverlay());
  image = zone.grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::blue));
  zone.Repeindre();
  zone.grab();
  EXPECT_EQ(peintures, 2);
}

TEST(ControlesDessines, DescripteurDeGlyphe) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  EXPECT_FALSE(TypeInfoChar().Initialized());
  const TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_cog, clRed, efsNormal, rNormal);
  EXPECT_TRUE(info.Initialized());
  const QImage image = CreerBitmapInfoChar(info, QSize(24, 24), clWhite);
  EXPECT_EQ(image.size(), QSize(24, 24));
  EXPECT_GT(PixelsDeCouleur(image, QColor(Qt::red), image.rect()), 10);
  // The fill colour is the transparent colour.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  const QImage vide = CreerBitmapInfoChar(TypeInfoChar(), QSize(8, 8), clWhite);
  // 64 is the whole 8 x 8 image: an uninitialised descriptor draws nothing.
  EXPECT_EQ(PixelsDeCouleur(vide, QColor(Qt::transparent), vide.rect()), 64);
  // The size class is the list's business: the painter ignores it.
  const QImage petit =
      CreerBitmapInfoChar(TypeInfoChar::CreateBasic(C_icon_cog, clRed, efsNormal, rPetit), {24, 24}, clWhite);
  EXPECT_EQ(petit, image);
}

}  // namespace
}  // namespace orvane
