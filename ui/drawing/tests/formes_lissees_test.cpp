/*
 * Checks the smoothed shapes: colour and pen conversion, rounded rectangles, check box, switch,
 * pills, arrow label and shapes with text. Shapes are drawn on white pictures and probed at chosen
 * pixels, with thresholds where antialiasing blends the edge. The label and the text shapes are
 * checked through the rectangles and colours they return. Expected text sizes are measured on the
 * same canvas, so they follow the font in use.
 */
#include "ui/drawing/formes_lissees.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QImage>
#include <QPainter>

#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A white picture at 96 DPI.
QImage Blanche(int32_t largeur, int32_t hauteur) {
  // The canvas draws straight into the picture it is given, so callers keep this one in a variable
  // that outlives their canvas.
  QImage image(largeur, hauteur, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

TEST(FormesLissees, CouleursPinceauxEtCrayons) {
  // Zero means "no alpha given", so a caller cannot ask for full transparency this way; 1 is the
  // lowest alpha taken literally.
  EXPECT_EQ(CouleurGDIPlus(Qt::red, 0).alpha(), 255) << "alpha 0 is opaque";
  EXPECT_EQ(CouleurGDIPlus(Qt::red, 1).alpha(), 1);
  // The inset is half the pen width, rounded up: a pen of 3 takes 2 from each side (20 - 4 = 16),
  // a pen of 2 takes 1 (20 - 2 = 18).
  EXPECT_EQ(RectAjusteCrayon(QRect(0, 0, 20, 20), 3), QRect(2, 2, 16, 16));
  EXPECT_EQ(RectAjusteCrayon(QRect(0, 0, 20, 20), 2), QRect(1, 1, 18, 18));
  QImage image = Blanche(8, 8);
  TCanvas canvas(&image);
  canvas.SetPenColor(Qt::black);
  canvas.SetPenStyle(psDashDot);
  canvas.SetBrushColor(Qt::white);
  EXPECT_EQ(CrayonGDIPlus(canvas).style(), Qt::DashDotLine);
  EXPECT_EQ(PinceauGDIPlus(canvas, 0, kHachurePleine).style(), Qt::SolidPattern);
  // The dark upward diagonal: half the cell in the pen's colour, in rising lines.
  const QImage motif = PinceauGDIPlus(canvas, 0, kHachureDiagonaleMonteeFoncee).textureImage();
  // Stops the test here on a wrong size, since the loops below read all 8 x 8 pixels.
  ASSERT_EQ(motif.size(), QSize(8, 8));
  int32_t encre = 0;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      encre += motif.pixel(x, y) == qRgb(0, 0, 0);
      // Keeps the neighbour at (x - 1, y + 1) inside the cell. As y grows downwards, equal pixels
      // along that direction form lines rising to the right.
      if (x > 0 && y < 7) {
        EXPECT_EQ(motif.pixel(x, y), motif.pixel(x - 1, y + 1)) << x << "," << y;
      }
    }
  // Half of the 64 pixels.
  EXPECT_EQ(encre, 32);
}

TEST(FormesLissees, RectArrondiAuCrayonEpais) {
  // Square corners (radius 0): each outline shows along the left edge, half
  // a pixel either side of its x.
  for (const int32_t largeur : {1, 3}) {
    QImage image = Blanche(40, 30);
    {
      TCanvas canvas(&image);
      canvas.SetPenColor(Qt::black);
      canvas.SetPenWidth(largeur);
      canvas.SetBrushStyle(bsClear);
      DessinerRectArrondi(canvas, QRect(2, 2, 30, 20), 0, 0);
    }
    // Row 12 is midway down the rectangle, away from its top and bottom edges, so only the left
    // edge shows.
    const auto gris = [&image](int32_t x) { return qGray(image.pixel(x, 12)); };
    EXPECT_EQ(gris(0), 255) << largeur;
    // One outline at x = 2 covers half of that pixel, giving a mid grey. With a width of 3, the
    // outline at x = 3 covers the other half, so the pixel gets much darker.
    EXPECT_LT(gris(2), largeur == 1 ? 200 : 80) << largeur;
    // One line serves both widths: pixel 4 must be dark for 3 and must not be for 1.
    EXPECT_EQ(gris(4) < 200, largeur == 3) << largeur << ": the third outline at x = 4";
    EXPECT_EQ(gris(largeur == 3 ? 5 : 3), 255) << largeur;
  }
  // Filled with the brush at an alpha, corners rounded.
  QImage image = Blanche(40, 30);
  {
    TCanvas canvas(&image);
    canvas.SetPenStyle(psClear);
    canvas.SetBrushColor(Qt::black);
    // Undoes the screen scaling in the radius: if 96 scales to 96 the value is 16, if it scales to
    // 192 it is 8. The maximum guards against dividing by zero.
    DessinerRectArrondi(canvas, QRect(0, 0, 40, 30), 128, 16 * 96 / std::max(1, MettreAEchelle(96)));
  }
  // Black at alpha 128 over white leaves 255 - 128 = 127.
  EXPECT_NEAR(qGray(image.pixel(20, 15)), 127, 3);
  EXPECT_EQ(qGray(image.pixel(0, 0)), 255) << "the corner is rounded";
}

TEST(FormesLissees, CaseACocherDansUnRectangleLarge) {
  QImage image = Blanche(40, 16);
  {
    TCanvas canvas(&image);
    // The box takes its side from the height, 16, and sits at the left: columns 0 and 15 are
    // frame, column 16 is still white.
    DessinerCaseACocher(canvas, QRect(0, 0, 40, 16), {.Coche = true});
  }
  EXPECT_EQ(image.pixel(0, 8), qRgb(0xB0, 0xB0, 0xB0)) << "the frame at the left";
  EXPECT_EQ(image.pixel(15, 8), qRgb(0xB0, 0xB0, 0xB0)) << "a 16 x 16 box";
  EXPECT_EQ(image.pixel(16, 8), qRgb(255, 255, 255));
}

TEST(FormesLissees, InterrupteurEtSymboles) {
  for (const bool coche : {false, true}) {
    QImage image = Blanche(40, 20);
    {
      TCanvas canvas(&image);
      DessinerInterrupteur(canvas, QRect(0, 0, 40, 20), {.Coche = coche}, 1);
    }
    // The knob (two thirds of the height, black) at its end.
    EXPECT_LT(qGray(image.pixel(coche ? 30 : 10, 10)), 40) << coche;
    EXPECT_GT(qGray(image.pixel(coche ? 10 : 30, 10)), 220) << coche;
  }
  QImage image = Blanche(60, 20);
  {
    TCanvas canvas(&image);
    DessinerPlusDansCercle(canvas, clBlue, QRect(0, 0, 20, 20));
    canvas.DessinerTroisPoints(QRect(20, 0, 40, 20), 6, clRed);
  }
  EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255)) << "the plus's centre";
  EXPECT_EQ(image.pixel(7, 7), qRgb(255, 255, 255)) << "beside the bars";
  // Three disks of 6 with gaps of 2 (22 wide) centred in 40: at 29, 37 and 45.
  EXPECT_EQ(image.pixel(32, 10), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(40, 10), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(48, 10), qRgb(255, 0, 0));
  // The first disk covers 29 to 34 and the second starts at 37, so 36 falls in the gap.
  EXPECT_EQ(image.pixel(36, 10), qRgb(255, 255, 255));
}

TEST(FormesLissees, PiluleEtBoutonPilule) {
  QImage image = Blanche(60, 40);
  {
    TCanvas canvas(&image);
    canvas.SetBrushColor(Qt::blue);
    // Without a pen the first pill is fill alone; the pen comes back, in red, before the button is
    // drawn.
    canvas.SetPenStyle(psClear);
    canvas.DessinerPilule(QRect(0, 0, 60, 20), 0);
    canvas.SetPenStyle(psSolid);
    canvas.SetPenColor(Qt::red);
    DessinerBoutonPilule(canvas, QRect(0, 20, 60, 20), QString(), nullptr, 0);
    DessinerBoutonPilule(canvas, QRect(0, 20, 60, 20), u"x"_qs, nullptr, 2);
  }
  EXPECT_EQ(image.pixel(30, 10), qRgb(0, 0, 255)) << "filled";
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "round ends";
  EXPECT_EQ(image.pixel(59, 19), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(30, 30), qRgb(0, 0, 255)) << "the button's pill in the brush";
  // The blue fill has no red in it, so red this close to the top edge comes from the outline.
  EXPECT_GT(qRed(image.pixel(30, 22)), 80) << "outlined in the pen's colour (the pen shows)";
  EXPECT_EQ(image.pixel(1, 21), qRgb(255, 255, 255));
}

TEST(FormesLissees, EtiquetteFlecheDesDeuxCotes) {
  QImage image = Blanche(200, 40);
  TCanvas canvas(&image);
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(13);
  canvas.SetFont(police);
  const QRect ancre(100, 20, 10, 10);
  const QRect gauche = DessinerEtiquetteFleche(canvas, ancre, 0, u"Texte"_qs, 1, clYellow, clBlack);
  // QRect::right() is left + width - 1, hence the sum. The label touches the anchor without
  // covering its first column.
  EXPECT_EQ(gauche.left() + gauche.width(), 100) << "side 1 ends at the anchor's left";
  const QRect droite = DessinerEtiquetteFleche(canvas, ancre, 30, u"Texte"_qs, 0, clYellow, clBlack);
  EXPECT_EQ(droite.left(), 100);
  EXPECT_EQ(droite.width(), 30) << "no wider than asked";
  // An odd height has a middle row, and that row lands on the anchor's top, not on its centre:
  // with h = 19 the label runs from 11 to 29 around 20.
  const int32_t h = RendreImpair(static_cast<int32_t>(1.2 * canvas.TextHeight(u"Texte"_qs)), true);
  EXPECT_EQ(gauche.height(), h);
  EXPECT_EQ(gauche.top(), 20 - h / 2);
  // Asked for a width of 0, the label takes its natural one from its height and text.
  EXPECT_EQ(gauche.width(), 2 * h + canvas.TextWidth(u"Texte"_qs) - 2);
}

TEST(FormesLissees, FormeAvecTexte) {
  QImage image = Blanche(120, 40);
  TCanvas canvas(&image);
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(13);
  canvas.SetFont(police);
  canvas.SetPenWidth(3);
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clBlack, clYellow, clBlue);
  // Five letters in a narrow circle: the font shrinks, then letters go, one kept.
  const QRect etroit(0, 0, 12, 30);
  // The next-to-last flag asks for measuring; the second call repeats the arguments with it off,
  // to draw.
  const TypeResultatForme mesure =
      DessinerFormeAvecTexte(canvas, csCircle, etroit, couleurs, u"ABCDE"_qs, sRemplie, pSans, true, true);
  EXPECT_EQ(canvas.Font(), police) << "the font is given back";
  // The circle takes the smaller side, 12, and stays at the top of the 30 high rectangle.
  EXPECT_EQ(mesure.RectForme, QRect(0, 0, 12, 12)) << "a circle as high as wide";
  EXPECT_GT(mesure.RectTexte.width(), 0);
  EXPECT_LE(mesure.RectTexte.width(), 12);
  const TypeResultatForme dessin =
      DessinerFormeAvecTexte(canvas, csCircle, etroit, couleurs, u"ABCDE"_qs, sRemplie, pSans, false, true);
  EXPECT_EQ(dessin.RectTexte, mesure.RectTexte) << "measuring and drawing agree";
  EXPECT_EQ(dessin.CouleurFond, CouleurQt(clYellow));
  EXPECT_EQ(dessin.CouleurBordure, CouleurQt(clBlue));
  EXPECT_EQ(canvas.PenWidth(), 3) << "the pen width is given back";
  // A rectangle grows to its text; a framed shape is white inside.
  const TypeResultatForme rect =
      DessinerFormeAvecTexte(canvas, csRect, QRect(30, 0, 10, 20), couleurs, u"WWW"_qs, sEncadree, pSans, false, false);
  EXPECT_GE(rect.RectForme.width(), rect.RectTexte.width() + 4 * MettreAEchelle(2));
  EXPECT_EQ(rect.CouleurFond, QColor(Qt::white));
  // pLisere overrides the border: white here, where pSans above gave the blue of the colour set.
  EXPECT_EQ(
      DessinerFormeAvecTexte(canvas, csLosange, QRect(80, 0, 20, 20), couleurs, u"A"_qs, sRemplie, pLisere, false, true)
          .CouleurBordure,
      QColor(Qt::white))
      << "a filled shape edged in white";
}

}  // namespace
}  // namespace orvane
