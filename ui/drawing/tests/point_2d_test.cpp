/*
 * Checks lines built from two points or from a direction and a point, then a curve of straight
 * segments built point by point. The solvers return a success flag and write the result through a
 * reference, so the flag is asserted before a value is read.
 */
#include "ui/drawing/bases/point_2d.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(Droite2D, EquationsEtCasSansSolution) {
  const TDroite2D oblique(TPoint2D(0, 1), TPoint2D(2, 5), false);  // y = 2x + 1
  double y = 0;
  ASSERT_TRUE(oblique.CalcYFromX(3, y));
  EXPECT_DOUBLE_EQ(y, 7);
  double x = 0;
  ASSERT_TRUE(oblique.CalcXFromY(3, x));
  EXPECT_DOUBLE_EQ(x, 1);

  const TDroite2D verticale(TPoint2D(4, 0), TPoint2D(4, 9), false);
  EXPECT_FALSE(verticale.CalcYFromX(4, y));
  const TDroite2D horizontale(TPoint2D(0, 2), TPoint2D(5, 2), false);
  EXPECT_FALSE(horizontale.CalcXFromY(2, x));

  const TDroite2D nulle;
  // Starting at 1 makes the zeros below prove that a failed call still writes all three
  // coefficients.
  double a = 1, b = 1, c = 1;  // NOLINT(readability-isolate-declaration)
  EXPECT_FALSE(nulle.GetEquationForme(a, b, c));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);

  // Given as a direction and a point.
  const TDroite2D parVecteur(TPoint2D(1, 1), TPoint2D(0, 3), true);  // y = x + 3
  ASSERT_TRUE(parVecteur.CalcYFromX(2, y));
  EXPECT_DOUBLE_EQ(y, 5);
}

TEST(DroitesParMorceaux, InterpoleEtExtrapoleParLesSegmentsExtremes) {
  TDroitesParMorceaux courbe;
  // The points come in out of X order: the curve has to sort them by itself.
  courbe.AjoutePoint(100, 100);
  double y = 0;
  EXPECT_FALSE(courbe.CalculeYFromX(50, y)) << "one point is no curve";
  courbe.AjoutePoint(0, 0);
  courbe.AjoutePoint(50, 80);
  courbe.AjoutePoint(50, 10);  // same X: ignored
  EXPECT_EQ(courbe.NombrePoints(), 3);

  struct Cas {
    double X;
    double Y;
  };
  // The slopes are 80/50 = 1.6, then 20/50 = 0.4: X = 75 gives 80 + 25 × 0.4 = 90, and beyond the
  // ends -10 gives -16 and 120 gives 100 + 20 × 0.4 = 108.
  for (const Cas& c : {Cas{25, 40}, Cas{75, 90}, Cas{50, 80}, Cas{0, 0}, Cas{100, 100}, Cas{-10, -16}, Cas{120, 108}}) {
    ASSERT_TRUE(courbe.CalculeYFromX(c.X, y)) << c.X;
    EXPECT_DOUBLE_EQ(y, c.Y) << c.X;
  }
}

}  // namespace
}  // namespace orvane
