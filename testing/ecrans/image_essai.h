// Reading rendered pictures in screen tests: whether a colour shows in a
// rectangle, within a tolerance (anti-aliased edges and text), and how well
// what is drawn in a rectangle stands out from its background.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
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
              std::abs(p.blue() - couleur.blue()) <
          tolerance)
        return true;
    }
  return false;
}

// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
inline double LuminanceRelative(const QColor& c) {
  const auto canal = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
}

// The contrast ratio of two colours, 1 (same) to 21 (black on white).
inline double Contraste(const QColor& a, const QColor& b) {
  const double la = LuminanceRelative(a);
  const double lb = LuminanceRelative(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between the rectangle's pixels and its background
// colour: how well the text or glyph drawn there reads.
inline double ContrasteSurFond(const QImage& image, const QRect& r, const QColor& fond) {
  double meilleur = 1.0;
  const QRect zone = r.intersected(image.rect());
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x)
      meilleur = std::max(meilleur, Contraste(image.pixelColor(x, y), fond));
  return meilleur;
}

}  // namespace orvane::test
