#include "ui/drawing/gauge_infinie.h"

#include "application/skin/gestion_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

QImage Rendu(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  w.render(&image);
  return image;
}

TColor PixelGaugeInfinie(const QImage& image, int32_t x, int32_t y) {
  return TUtilitairesCouleur::SetRGB(image.pixel(x, y));
}

TEST(GaugeInfinie, PositionsDeLaRangee) {
  struct Cas {
    const char* nom;
    int32_t largeur, hauteur, nbImage, marge;
    int64_t numero;
    int32_t cote, traversee, position;
  } cas[] = {
      // 100 x 20 at 96 DPI: squares of 16, the row enters from -52 and
      // leaves once its left reaches 98, every 150 frames of one pixel.
      {"avant la premiere image", 100, 20, 3, 2, 0, 16, 150, -52},
      {"premiere image", 100, 20, 3, 2, 1, 16, 150, -51},
      {"au bord droit", 100, 20, 3, 2, 150, 16, 150, 98},
      {"reprend a gauche", 100, 20, 3, 2, 151, 16, 150, -51},
      {"deuxieme traversee", 100, 20, 3, 2, 300, 16, 150, 98},
      // Twice the resolution: two pixels a frame.
      {"marge 4", 200, 40, 3, 4, 1, 32, 150, -102},
      {"marge 4 au bord", 200, 40, 3, 4, 150, 32, 150, 196},
      // A course that the step does not divide: the row overshoots once.
      {"pas impair", 101, 20, 3, 4, 71, 12, 71, 98},
      {"pas impair, reprise", 101, 20, 3, 4, 72, 12, 71, -42},
      // NbImage 0 or below counts as 1.
      {"nbImage 0", 100, 20, 0, 2, 0, 16, 114, -16},
      {"nbImage negatif", 100, 20, -5, 2, 115, 16, 114, -15},
  };
  for (const Cas& c : cas) {
    const auto g = TGeometrieGaugeInfinie::Calculer(c.largeur, c.hauteur, c.nbImage, c.marge);
    EXPECT_EQ(g.Cote, c.cote) << c.nom;
    EXPECT_EQ(g.ImagesParTraversee(), c.traversee) << c.nom;
    EXPECT_EQ(g.PositionImage(c.numero), c.position) << c.nom;
    EXPECT_GE(g.NbImage, 1) << c.nom;
  }
  // Too low for its margins: no row, and no negative width anywhere.
  const auto bas = TGeometrieGaugeInfinie::Calculer(100, 4, 3, 2);
  EXPECT_FALSE(bas.AvecRangee());
  EXPECT_GE(bas.ImagesParTraversee(), 1);
}

TEST(GaugeInfinie, DemarrageEtArretSuiventLAffichage) {
  QWidget fiche;
  fiche.resize(200, 100);
  auto* gauge = new TOvGaugeInfinie(&fiche);
  EXPECT_EQ(gauge->size(), QSize(100, 20));
  EXPECT_EQ(gauge->NbImage(), 3);
  EXPECT_EQ(gauge->Couleur(), clRed);
  EXPECT_EQ(gauge->CouleurFond(), clWhite);
  EXPECT_EQ(gauge->CouleurTransparente(), clFuchsia);
  EXPECT_FALSE(gauge->StartAuto());
  EXPECT_FALSE(gauge->ChangeCouleurPicture());

  // Without StartAuto, showing starts nothing.
  fiche.show();
  EXPECT_FALSE(gauge->EnCours());
  EXPECT_FALSE(gauge->MinuterieActive());
  fiche.hide();

  gauge->SetStartAuto(true);
  EXPECT_FALSE(gauge->EnCours()) << "StartAuto only stores";
  fiche.show();
  EXPECT_TRUE(gauge->EnCours());
  EXPECT_TRUE(gauge->MinuterieActive());
  for (int32_t i = 0; i < 5; ++i) gauge->Avancer();
  EXPECT_EQ(gauge->NumeroImage(), 5);
  // Paired: a second start does not restart the row.
  gauge->Demarrer();
  EXPECT_EQ(gauge->NumeroImage(), 5);
  fiche.hide();
  EXPECT_FALSE(gauge->EnCours());
  EXPECT_FALSE(gauge->MinuterieActive());
  EXPECT_EQ(gauge->NumeroImage(), 0);
  gauge->Avancer();
  EXPECT_EQ(gauge->NumeroImage(), 0) << "stopped: no frame";
  // The window re-created while shown (made a top-level and back): it goes on.
  fiche.show();
  gauge->setParent(nullptr);
  gauge->setParent(&fiche);
  gauge->show();
  EXPECT_TRUE(gauge->EnCours());
  EXPECT_TRUE(gauge->MinuterieActive());

  // Started by hand while hidden: the timer waits for the show.
  gauge->SetStartAuto(false);
  gauge->Arreter();
  gauge->Arreter();
  gauge->hide();
  gauge->Demarrer();
  EXPECT_TRUE(gauge->EnCours());
  EXPECT_FALSE(gauge->MinuterieActive());
  gauge->show();
  EXPECT_TRUE(gauge->MinuterieActive());

  // Destroyed while running: its timer goes with it.
  QPointer<TOvGaugeInfinie> garde(gauge);
  delete gauge;
  EXPECT_TRUE(garde.isNull());
}

TEST(GaugeInfinie, BoiteImmobileEtCarresSansPicture) {
  TOvGaugeInfinie gauge;
  gauge.SetPicture(QImage());
  gauge.show();
  const TColor cadre = static_cast<TColor>(JeuCouleursPredefini(u"NEUTRE"_qs).CouleurMoyen);
  QImage image = Rendu(gauge);
  // A still box: the frame, the four corner dots, the background inside.
  for (const QPoint& p :
       {QPoint(0, 0), QPoint(99, 19), QPoint(50, 0), QPoint(1, 1), QPoint(1, 18), QPoint(98, 1), QPoint(98, 18)})
    EXPECT_EQ(PixelGaugeInfinie(image, p.x(), p.y()), cadre) << p.x() << "," << p.y();
  for (int32_t x = 2; x < 98; ++x) EXPECT_EQ(PixelGaugeInfinie(image, x, 10), clWhite) << x;

  // Started, 60 frames: the row's left at 8 from the inner area (10 in the
  // box), three squares of 16 two apart.
  gauge.Demarrer();
  for (int32_t i = 0; i < 60; ++i) gauge.Avancer();
  image = Rendu(gauge);
  EXPECT_EQ(PixelGaugeInfinie(image, 9, 10), clWhite);
  EXPECT_EQ(PixelGaugeInfinie(image, 10, 2), clRed);
  EXPECT_EQ(PixelGaugeInfinie(image, 25, 17), clRed);
  EXPECT_EQ(PixelGaugeInfinie(image, 26, 10), clWhite) << "the gap";
  EXPECT_EQ(PixelGaugeInfinie(image, 28, 10), clRed);
  EXPECT_EQ(PixelGaugeInfinie(image, 61, 10), clRed);
  EXPECT_EQ(PixelGaugeInfinie(image, 62, 10), clWhite);
  EXPECT_EQ(PixelGaugeInfinie(image, 10, 1), clWhite) << "the margin stays the box's";

  // Couleur without ChangeCouleurPicture still changes the squares.
  gauge.SetCouleur(clBlue);
  EXPECT_EQ(PixelGaugeInfinie(Rendu(gauge), 10, 10), clBlue);

  // Near the right edge the row is cut at the inner area.
  gauge.Arreter();
  gauge.Demarrer();
  for (int32_t i = 0; i < 140; ++i) gauge.Avancer();
  image = Rendu(gauge);
  EXPECT_EQ(PixelGaugeInfinie(image, 97, 10), clBlue);
  EXPECT_EQ(PixelGaugeInfinie(image, 98, 10), clWhite);
  EXPECT_EQ(PixelGaugeInfinie(image, 99, 10), cadre);

  // Too low for a square: only the box.
  gauge.resize(100, 4);
  image = Rendu(gauge);
  EXPECT_EQ(PixelGaugeInfinie(image, 50, 0), cadre);
}

TEST(GaugeInfinie, PictureRecoloreeEtBande) {
  TOvGaugeInfinie gauge;
  const QImage origine = gauge.Picture();
  ASSERT_FALSE(origine.isNull());
  EXPECT_EQ(PixelGaugeInfinie(origine, 0, 0), clFuchsia) << "the transparent colour around the picture";
  const TColor dominante = TUtilitairesCouleur::CouleurDominante(origine);
  EXPECT_NE(dominante, clFuchsia);

  // The strip: NbImage squares of the box's inner height, white gaps, the
  // transparent colour let through.
  ASSERT_FALSE(gauge.Bande().isNull());
  EXPECT_EQ(gauge.Bande().size(), QSize(3 * 16 + 2 * 2, 16));
  EXPECT_EQ(qAlpha(gauge.Bande().pixel(0, 0)), 0);
  EXPECT_EQ(gauge.Bande().pixel(17, 8), qRgb(255, 255, 255));
  gauge.SetNbImage(0);
  EXPECT_EQ(gauge.NbImage(), 1);
  EXPECT_EQ(gauge.Bande().width(), 16);
  gauge.SetNbImage(3);

  // Couleur alone leaves the picture as it is.
  gauge.SetCouleur(CouleurRGB(0x00C000));
  EXPECT_EQ(gauge.Picture(), origine);
  // ChangeCouleurPicture recolours the dominant colour to Couleur, in place.
  gauge.SetChangeCouleurPicture(true);
  EXPECT_EQ(TUtilitairesCouleur::CouleurDominante(gauge.Picture()), CouleurRGB(0x00C000));
  EXPECT_EQ(PixelGaugeInfinie(gauge.Picture(), 0, 0), clFuchsia);
  gauge.SetCouleur(CouleurRGB(0x2040E0));
  EXPECT_EQ(TUtilitairesCouleur::CouleurDominante(gauge.Picture()), CouleurRGB(0x2040E0));
  // Switched off, it recolours once more (to the same colour: no change).
  const QImage bleue = gauge.Picture();
  gauge.SetChangeCouleurPicture(false);
  EXPECT_EQ(gauge.Picture(), bleue);
  gauge.SetCouleur(clRed);
  EXPECT_EQ(gauge.Picture(), bleue);

  // Rendered: the recoloured picture in the row, the background through
  // its transparent corner.
  gauge.show();
  gauge.Demarrer();
  for (int32_t i = 0; i < 60; ++i) gauge.Avancer();  // row at 10 in the box
  const QImage image = Rendu(gauge);
  EXPECT_EQ(PixelGaugeInfinie(image, 10 + 8, 2 + 12), CouleurRGB(0x2040E0));
  EXPECT_EQ(PixelGaugeInfinie(image, 10, 2), clWhite) << "the picture's transparent corner";
}

}  // namespace
}  // namespace orvane
