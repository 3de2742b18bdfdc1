/*
 * Computes lines from a point and a direction vector, and chains them into a piecewise linear
 * function. Segments are built from the sorted points at the first evaluation and kept until
 * another point is added.
 */
#include "ui/drawing/bases/point_2d.h"

#include <algorithm>

namespace orvane {

TDroite2D::TDroite2D(const TPoint2D& a, const TPoint2D& b, bool estVecteur) {
  if (estVecteur) {
    FVecteur = a;
    FPoint = b;
  } else {
    ConstructFrom2Point(a, b);
  }
}

void TDroite2D::ConstructFrom2Point(const TPoint2D& a, const TPoint2D& b) {
  FVecteur = b.Moins(a);
  FPoint = a;
}

bool TDroite2D::GetEquationForme(double& a, double& b, double& c) const {
  if (FVecteur.EstVecteurNul()) {
    a = b = c = 0;
    return false;
  }
  a = FVecteur.Y();
  b = -FVecteur.X();
  // Makes ax + by + c = 0 hold at FPoint: vector (3,4) through (1,2) gives a = 4, b = -3, c = 2.
  c = FVecteur.X() * FPoint.Y() - FPoint.X() * FVecteur.Y();
  return true;
}

bool TDroite2D::CalcYFromX(double x, double& y) const {
  double a = 0;
  double b = 0;
  double c = 0;
  if (!GetEquationForme(a, b, c) || b == 0) return false;
  y = -(a * x + c) / b;
  return true;
}

bool TDroite2D::CalcXFromY(double y, double& x) const {
  double a = 0;
  double b = 0;
  double c = 0;
  if (!GetEquationForme(a, b, c) || a == 0) return false;
  x = -(b * y + c) / a;
  return true;
}

void TDroitesParMorceaux::AjoutePoint(double x, double y) {
  // The first point given for an x wins, so no segment is vertical and each can be solved for y.
  if (std::any_of(FPoints.begin(), FPoints.end(), [x](const TPoint2D& p) { return p.X() == x; })) return;
  const auto apres = std::find_if(FPoints.begin(), FPoints.end(), [x](const TPoint2D& p) { return p.X() > x; });
  FPoints.insert(apres, TPoint2D(x, y));
  FDroites.clear();
}

bool TDroitesParMorceaux::CalculeYFromX(double x, double& y) {
  if (FDroites.empty()) {
    for (size_t i = 1; i < FPoints.size(); ++i) FDroites.emplace_back(FPoints[i - 1], FPoints[i], false);
  }
  if (FDroites.empty()) return false;
  // The last segment also serves any x beyond the last point, and the first any x before the first
  // point, so both ends are extrapolated.
  size_t segment = FDroites.size() - 1;
  for (size_t i = 0; i + 1 < FPoints.size(); ++i) {
    if (x < FPoints[i + 1].X()) {
      segment = i;
      break;
    }
  }
  return FDroites[segment].CalcYFromX(x, y);
}

}  // namespace orvane
