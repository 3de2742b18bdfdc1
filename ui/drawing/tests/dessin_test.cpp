#include "ui/drawing/dessin.h"

#include "ui/drawing/flat_bouton_image.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(Dessin, ImageDansRectangle) {
  struct Cas {
    const char* nom;
    QSize image;
    int32_t horizontal, vertical;
    QRect attendu;
  };
  const QRect cellule(10, 20, 100, 50);
  const std::vector<Cas> cas = {
      {"tient: taille naturelle, à gauche, centrée", {16, 16}, 0, 2, {10, 37, 16, 16}},
      {"tient: à droite, en bas", {16, 16}, 1, 1, {94, 54, 16, 16}},
      {"tient: centrée, en haut", {20, 10}, 2, 0, {50, 20, 20, 10}},
      {"trop haute: réduite en gardant les proportions", {40, 100}, 0, 2, {10, 20, 20, 50}},
      {"trop large: réduite, centrée verticalement", {400, 100}, 0, 2, {10, 32, 100, 25}},
      {"vide", {0, 0}, 0, 2, {10, 20, 0, 0}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RectangleImageDansRectangle(c.image, cellule, c.horizontal, c.vertical), c.attendu) << c.nom;
}

TEST(Dessin, TexteCentreVerticalement) {
  struct Cas {
    const char* nom;
    QSize texte;
    int32_t alignement;
    QRect attendu;
  };
  const QRect cellule(0, 0, 100, 30);
  const std::vector<Cas> cas = {
      {"à gauche", {40, 10}, kAlignementGauche, {0, 10, 40, 10}},
      {"à droite", {40, 10}, kAlignementDroite, {60, 10, 40, 10}},
      {"centré", {40, 10}, kAlignementCentre, {30, 10, 40, 10}},
      {"plus large que le rectangle, centré: à gauche", {150, 10}, kAlignementCentre, {0, 10, 150, 10}},
      {"plus large, à droite: à gauche", {150, 10}, kAlignementDroite, {0, 10, 150, 10}},
      {"plus haut que le rectangle", {40, 40}, kAlignementGauche, {0, -5, 40, 40}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RectangleTexteCentreVerticalement(c.texte, cellule, c.alignement), c.attendu) << c.nom;
}

TEST(Dessin, TexteTropLargeCoupeAuRectangle) {
  QImage image(60, 20, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    DessinerTexteCentreVerticalement(peintre, QRect(10, 0, 20, 20), u"MMMMMMMMMMMM"_qs, kAlignementCentre);
  }
  int32_t dedans = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 60; ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      EXPECT_TRUE(x >= 10 && x < 30) << x << "," << y;
      ++dedans;
    }
  EXPECT_GT(dedans, 0);
}

// The fill as a mask: '#' where it covers more than half a pixel.
QStringList Masque(int32_t cote) {
  QImage image(12, 8, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setBrush(QColor(0, 0, 200));
    RemplirRectDemiArrondi(peintre, QRect(1, 1, 10, 6), cote, 6 * 96 / std::max(1, MettreAEchelle(96)), 0);
  }
  QStringList lignes;
  for (int32_t y = 0; y < image.height(); ++y) {
    QString ligne;
    for (int32_t x = 0; x < image.width(); ++x) ligne += qAlpha(image.pixel(x, y)) > 127 ? u'#' : u'.';
    lignes.append(ligne);
  }
  return lignes;
}

TEST(Dessin, RectangleDemiArrondi) {
  // The top corners rounded (diameter 6), the bottom ones square.
  const QStringList haut = {
      u"............"_qs,  //
      u"...######..."_qs,  //
      u"..########.."_qs,  //
      u".##########."_qs,  //
      u".##########."_qs,  //
      u".##########."_qs,  //
      u".##########."_qs,  //
      u"............"_qs,
  };
  EXPECT_EQ(Masque(kCoteHaut), haut);
  QStringList bas = haut;
  std::reverse(bas.begin(), bas.end());
  EXPECT_EQ(Masque(kCoteBas), bas);
}

TEST(Dessin, RemplissageTransparent) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setBrush(QColor(255, 0, 0));
    RemplirRectDemiArrondi(peintre, QRect(0, 0, 4, 4), kCoteGauche, 0, 128);
  }
  EXPECT_NEAR(qAlpha(image.pixel(2, 2)), 128, 1);
}

}  // namespace
}  // namespace orvane
