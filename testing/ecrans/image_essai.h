// Reading rendered pictures in screen tests: whether a colour shows in a
// rectangle, within a tolerance (anti-aliased edges and text).
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace orvane::test {

// Whether some pixel of the rectangle is within that distance (the sum of
// the three channels' differences) of the colour.
inline bool ContientCouleur(const QImage& image, const QRect& r, const QColor& couleur, int tolerance = 60) {
  const QRect zone = r.intersected(image.rect());
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - couleur.red()) + std::abs(p.green() - couleur.green()) +
              std::abs(p.blue() - couleur.blue()) < tolerance)
        return true;
    }
  return false;
}

}  // namespace orvane::test
