// Plain 2-D geometry for the colour tools: a point (or vector), a line given
// by a direction and a point, and a piecewise-linear curve through sorted
// points, which extrapolates along its end segments. Values, no sharing; any
// thread.
//
//   TDroitesParMorceaux courbe;
//   courbe.AjoutePoint(0, 0); courbe.AjoutePoint(50, 80); courbe.AjoutePoint(100, 100);
//   double y = 0;
//   courbe.CalculeYFromX(25, y);   // true, y == 40
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

class TPoint2D {
 public:
  TPoint2D() = default;
  TPoint2D(double x, double y) : FCoord{x, y} {}

  void Assign(const TPoint2D& autre) { FCoord = autre.FCoord; }
  // Coordinate 0 is X, 1 is Y.
  double GetCoordonnee(int32_t indice) const { return FCoord.at(static_cast<std::size_t>(indice)); }
  void SetCoordonnee(int32_t indice, double valeur) { FCoord.at(static_cast<std::size_t>(indice)) = valeur; }
  double X() const { return FCoord[0]; }
  double Y() const { return FCoord[1]; }
  // This point minus the other.
  TPoint2D Moins(const TPoint2D& autre) const { return {X() - autre.X(), Y() - autre.Y()}; }
  void SetNull() { FCoord = {0, 0}; }
  // Both coordinates exactly 0.
  bool EstVecteurNul() const { return FCoord[0] == 0 && FCoord[1] == 0; }

 private:
  std::array<double, 2> FCoord{0, 0};
};

// A line: a direction vector and a point on it.
class TDroite2D {
 public:
  TDroite2D() = default;
  // With estVecteur, a is the direction and b the point; else the line goes
  // through a and b.
  TDroite2D(const TPoint2D& a, const TPoint2D& b, bool estVecteur);

  void ConstructFrom2Point(const TPoint2D& a, const TPoint2D& b);
  const TPoint2D& Vecteur() const { return FVecteur; }
  void SetVecteur(const TPoint2D& vecteur) { FVecteur = vecteur; }
  const TPoint2D& Point() const { return FPoint; }
  void SetPoint(const TPoint2D& point) { FPoint = point; }

  // The line as a·x + b·y + c = 0; false (all 0) for a null direction.
  bool GetEquationForme(double& a, double& b, double& c) const;
  // False for a vertical line or a null direction.
  bool CalcYFromX(double x, double& y) const;
  // False for a horizontal line or a null direction.
  bool CalcXFromY(double y, double& x) const;

 private:
  TPoint2D FVecteur;
  TPoint2D FPoint;
};

// A curve through points sorted by X, one segment between each pair of
// neighbours; before the first point and past the last the end segments go
// on.
class TDroitesParMorceaux {
 public:
  // Inserts the point in X order; a point on an X already present changes nothing.
  void AjoutePoint(double x, double y);
  // The curve's value at x; false with fewer than two points.
  bool CalculeYFromX(double x, double& y);
  int32_t NombrePoints() const { return static_cast<int32_t>(FPoints.size()); }

 private:
  std::vector<TPoint2D> FPoints;
  std::vector<TDroite2D> FDroites;  // built on demand, cleared by AjoutePoint
};

}  // namespace orvane
