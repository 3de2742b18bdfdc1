/*
 * Converts colours between packed RGB, HSV and HLS, and builds on that to choose readable text,
 * shade colours and recolour pictures. The HLS path works in integers and serves shading and
 * contrasting text; the HSV path serves TBitmapChangeColor. That class collects colour pairs,
 * turns them into curves at its first ChangeImage, then passes each pixel through Recolorer, which
 * remembers the colours it has computed. The conversions read the three low bytes as they stand,
 * so system colours must be resolved beforehand.
 */
#include "ui/drawing/skin/utilitaires_couleur.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

int32_t Rouge(TColor c) { return c & 0xFF; }
int32_t Vert(TColor c) { return (c >> 8) & 0xFF; }
int32_t Bleu(TColor c) { return (c >> 16) & 0xFF; }

// Rounds to the nearest whole number, halves to even.
double Arrondi(double x) { return std::nearbyint(x); }

uint8_t Octet(double unite) { return static_cast<uint8_t>(std::clamp(Arrondi(unite * 255), 0.0, 255.0)); }

// The hue-to-value step of the HLS conversion.
int32_t ValeurDeTeinte(int32_t u, int32_t w, int32_t h) {
  // One correction each way is enough for hues from -240 to 480; HLStoRGB passes a hue shifted by
  // at most 80.
  if (h < 0) h += 240;
  if (h > 240) h -= 240;
  // Rises from u to w over 0..40, stays at w until 120, falls back by 160. The added 20 rounds the
  // division: u = 0, w = 240, h = 20 gives 4820 / 40 = 120.
  if (h < 40) return u + ((w - u) * h + 20) / 40;
  if (h < 120) return w;
  if (h < 160) return u + ((w - u) * (160 - h) + 20) / 40;
  return u;
}

// The picture as 32-bit pixels, alpha kept when it has one.
QImage En32Bits(const QImage& image) {
  // Callers read the rows as QRgb, which holds for these two formats without conversion.
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

}  // namespace

uint32_t TUtilitairesCouleur::GetRGB(TColor couleur) { return RGBDeCouleur(couleur) & 0xFFFFFFu; }

TColor TUtilitairesCouleur::SetRGB(uint8_t rouge, uint8_t vert, uint8_t bleu) {
  // Red goes in the low byte: (255, 0, 0) gives 0x0000FF.
  return static_cast<TColor>(rouge | (vert << 8) | (bleu << 16));
}

TColor TUtilitairesCouleur::SetRGB(uint32_t rgb) { return CouleurRGB(rgb & 0xFFFFFFu); }

void TUtilitairesCouleur::RGBtoHSV(TColor couleur, double& teinte, double& saturation, double& valeur) {
  const float r = static_cast<float>(Rouge(couleur)) / 255.0f;
  const float g = static_cast<float>(Vert(couleur)) / 255.0f;
  const float b = static_cast<float>(Bleu(couleur)) / 255.0f;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float d = max - min;
  float h = 0;
  float s = 0;
  // A grey skips the divisions and keeps hue and saturation 0. Black is a grey too, so max is
  // above zero in d / max.
  if (d != 0) {
    // Each channel's distance from the maximum, in sixths of the hue circle; the d / 2 terms
    // cancel in the subtractions below. Pure green has dr = db = 2/3, so h = 1/3, or 120 degrees.
    const float dr = ((max - r) / 6 + d / 2) / d;
    const float dg = ((max - g) / 6 + d / 2) / d;
    const float db = ((max - b) / 6 + d / 2) / d;
    if (r == max) {
      h = db - dg;
    } else if (g == max) {
      h = 1.0f / 3 + dr - db;
    } else {
      h = 2.0f / 3 + dg - dr;
    }
    // Reds leaning to blue come out negative: (255, 0, 128) gives about -0.084, which wraps to 330
    // degrees.
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    s = d / max;
  }
  teinte = Arrondi(static_cast<double>(h * 360));
  saturation = Arrondi(static_cast<double>(s * 100));
  valeur = Arrondi(static_cast<double>(max * 100));
}

TColor TUtilitairesCouleur::HSVtoRGB(double teinte, double saturation, double valeur) {
  const double s = saturation / 100;
  const double v = valeur / 100;
  if (s == 0) return SetRGB(Octet(v), Octet(v), Octet(v));
  // The sector stays within the six, so that 360 is red again.
  const double h = teinte / 360 * 6;
  const double plancher = std::floor(h);
  const double f = h - plancher;
  // The second modulo brings negative hues into 0..5: -60 gives sector -1, then 5, which is
  // magenta, as for 300.
  const auto i = ((static_cast<int64_t>(plancher) % 6) + 6) % 6;
  // p is the lowest channel, q the falling one and t the rising one. Hue 30 at full saturation and
  // value has f = 0.5, so t = 0.5 and the result is (255, 128, 0).
  const double p = v * (1 - s);
  const double q = v * (1 - s * f);
  const double t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return SetRGB(Octet(v), Octet(t), Octet(p));
    case 1: return SetRGB(Octet(q), Octet(v), Octet(p));
    case 2: return SetRGB(Octet(p), Octet(v), Octet(t));
    case 3: return SetRGB(Octet(p), Octet(q), Octet(v));
    case 4: return SetRGB(Octet(t), Octet(p), Octet(v));
    default: return SetRGB(Octet(v), Octet(p), Octet(q));
  }
}

bool TUtilitairesCouleur::EstUnNiveauDeGris(TColor couleur) {
  return Rouge(couleur) == Vert(couleur) && Vert(couleur) == Bleu(couleur);
}

bool TUtilitairesCouleur::CouleursIdentique(TColor a, TColor b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

TColor TUtilitairesCouleur::CouleurDominante(const QImage& image) {
  const QImage pixels = En32Bits(image);
  std::unordered_map<TColor, int64_t> comptes;
  TColor dominante = clBlack;
  int64_t meilleur = 0;
  for (int32_t y = 0; y < pixels.height(); ++y) {
    const auto* ligne = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int32_t x = 0; x < pixels.width(); ++x) {
      // The alpha is dropped here, so transparent pixels count as much as visible ones.
      const TColor c = SetRGB(ligne[x]);
      const int64_t n = ++comptes[c];
      if (n > meilleur) {
        meilleur = n;
        dominante = c;
      }
    }
  }
  return dominante;
}

TypeCouleurHLS RGBtoHLS(TColor couleur) {
  const int32_t r = Rouge(couleur);
  const int32_t g = Vert(couleur);
  const int32_t b = Bleu(couleur);
  const int32_t max = std::max({r, g, b});
  const int32_t min = std::min({r, g, b});
  TypeCouleurHLS hls;
  const int32_t l = ((max + min) * 240 + 255) / 510;
  hls.Luminance = static_cast<uint16_t>(l);
  // Leaves before the divisions by d; the saturation stays 0, and HLStoRGB then ignores the hue.
  if (max == min) {
    hls.Teinte = 160;
    return hls;
  }
  const int32_t d = max - min;
  const int32_t somme = max + min;
  // Neither divisor can be zero here: the sum is at least d, and with max different from min it
  // stays below 510.
  hls.Saturation =
      static_cast<uint16_t>(l <= 120 ? (d * 240 + somme / 2) / somme : (d * 240 + (510 - somme) / 2) / (510 - somme));
  // Same scheme as in RGBtoHSV with a sixth of the circle worth 40, so red sits at 0, green at 80
  // and blue at 160.
  const int32_t dr = ((max - r) * 40 + d / 2) / d;
  const int32_t dg = ((max - g) * 40 + d / 2) / d;
  const int32_t db = ((max - b) * 40 + d / 2) / d;
  int32_t h = 0;
  if (r == max) {
    h = db - dg;
  } else if (g == max) {
    h = 80 + dr - db;
  } else {
    h = 160 + dg - dr;
  }
  if (h < 0) h += 240;
  if (h > 240) h -= 240;
  hls.Teinte = static_cast<uint16_t>(h);
  return hls;
}

TColor HLStoRGB(const TypeCouleurHLS& hls) {
  const int32_t l = hls.Luminance;
  const int32_t s = hls.Saturation;
  const int32_t h = hls.Teinte;
  if (s == 0) {
    // Truncates where the coloured branch rounds: luminance 120 gives 127.
    const auto v = static_cast<uint8_t>(std::min(255, l * 255 / 240));
    return TUtilitairesCouleur::SetRGB(v, v, v);
  }
  // m2 is the highest channel level and m1 the lowest, on the 0..240 scale. Pure red (luminance
  // 120, saturation 240, hue 0) gives 240 and 0, and the three shifted hues then yield 255, 0, 0.
  const int32_t m2 = l > 120 ? l + s - (l * s + 120) / 240 : (l * (240 + s) + 120) / 240;
  const int32_t m1 = 2 * l - m2;
  const auto composante = [&](int32_t teinte) {
    return static_cast<uint8_t>(std::clamp((ValeurDeTeinte(m1, m2, teinte) * 255 + 120) / 240, 0, 255));
  };
  return TUtilitairesCouleur::SetRGB(composante(h + 80), composante(h), composante(h - 80));
}

TColor CouleurTexteContrastee(TColor couleur) {
  const TColor rgb = EstCouleurSysteme(couleur) ? TUtilitairesCouleur::SetRGB(CouleurQt(couleur).rgb()) : couleur;
  const TypeCouleurHLS hls = RGBtoHLS(rgb);
  // Between 96 and 160 the hue decides: blues and purples take white, reds and greens black. Greys
  // carry hue 160, so a mid grey (128, 128, 128), luminance 120, takes white.
  const bool blanc = hls.Luminance < 96 || (hls.Luminance <= 160 && hls.Teinte > 120);
  return blanc ? clWhite : clBlack;
}

namespace {

// The relative luminance of an RGB colour (sRGB), 0 for black to 1 for white.
double LuminanceRelative(TColor couleur) {
  const auto canal = [](uint32_t v) {
    const double x = static_cast<double>(v & 0xFF) / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const auto c = static_cast<uint32_t>(couleur);
  // canal masks its argument, so the shifted values need no mask of their own; red comes first as
  // the low byte.
  return 0.2126 * canal(c) + 0.7152 * canal(c >> 8) + 0.0722 * canal(c >> 16);
}

}  // namespace

double RapportContraste(TColor a, TColor b) {
  const double la = LuminanceRelative(a);
  const double lb = LuminanceRelative(b);
  // The lighter colour goes on top, so argument order does not matter; 0.05 keeps the quotient
  // finite on black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor CouleurTexteLisible(TColor voulue, TColor fond, TColor sombre) {
  for (const TColor c : {voulue, sombre, static_cast<TColor>(clBlack)})
    if (RapportContraste(c, fond) >= kContrasteTexteLisible) return c;
  // Black and white ratios against one background multiply to 21. Black has failed at 4.5 by now,
  // so white stands above 4.66 and is what comes out.
  return RapportContraste(clWhite, fond) > RapportContraste(clBlack, fond) ? clWhite : clBlack;
}

TColor AssombrirCouleur(TColor couleur, int32_t quantite) {
  TypeCouleurHLS hls = RGBtoHLS(couleur);
  // Bounded as a signed integer before the cast, or 10 minus 20 would wrap to 65526. The amount is
  // expected not to be negative, as only the lower end is held.
  hls.Luminance = static_cast<uint16_t>(std::max(0, hls.Luminance - quantite));
  return HLStoRGB(hls);
}

TColor EclaircirCouleur(TColor couleur, int32_t quantite) {
  TypeCouleurHLS hls = RGBtoHLS(couleur);
  hls.Luminance = static_cast<uint16_t>(std::min(240, hls.Luminance + quantite));
  return HLStoRGB(hls);
}

bool PointDansPolygone(int32_t x, int32_t y, std::span<const QPoint> polygone) {
  int32_t croisements = 0;
  const size_t n = polygone.size();
  for (size_t i = 0; i < n; ++i) {
    const QPoint& a = polygone[i];
    // The modulo joins the last point to the first, so the polygon need not repeat its start.
    const QPoint& b = polygone[(i + 1) % n];
    const TDroite2D cote(TPoint2D(a.x(), a.y()), TPoint2D(b.x(), b.y()), false);
    double xCroisement = 0;
    if (!cote.CalcXFromY(y, xCroisement)) continue;
    // The range test keeps the crossing on the edge itself. In a square from 0 to 10, the point
    // (5, 5) meets only the right side, one crossing, so inside; on the right side itself nothing
    // lies further right, so outside.
    if (y >= std::min(a.y(), b.y()) && y <= std::max(a.y(), b.y()) && xCroisement > x) ++croisements;
  }
  return croisements % 2 == 1;
}

void TBitmapChangeColor::AjouterCouleursEnCorrespondance(TColor source, TColor destination) {
  // The map serves exact matches, where a repeated source keeps its last destination; the list
  // feeds the curves with every pair.
  FCorrespondances[source] = destination;
  FPaires.emplace_back(source, destination);
}

void TBitmapChangeColor::ConstruireCourbes() {
  for (const auto& [source, destination] : FPaires) {
    double hs = 0, ss = 0, vs = 0, hd = 0, sd = 0, vd = 0;  // NOLINT(readability-isolate-declaration)
    TUtilitairesCouleur::RGBtoHSV(source, hs, ss, vs);
    TUtilitairesCouleur::RGBtoHSV(destination, hd, sd, vd);
    FCourbeValeur.AjoutePoint(vs, vd);
    FCourbeSaturation.AjoutePoint(ss, sd);
    // Zero stands for not yet found, so the first destination with a non-zero hue sets the tint;
    // red and grey destinations are passed over.
    if (FTeinte == 0) FTeinte = hd;
  }
  for (TDroitesParMorceaux* courbe : {&FCourbeValeur, &FCourbeSaturation}) {
    // The end points make the curves cover 0 to 100, the range RGBtoHSV answers.
    courbe->AjoutePoint(0, 0);
    courbe->AjoutePoint(100, 100);
  }
}

uint32_t TBitmapChangeColor::Recolorer(uint32_t rgb) {
  // The order of the tests sets priority: the transparent colour, ignored greys, then white and
  // black stay as they are even when recorded as sources.
  if (FTransparent && rgb == FColorTransparent) return rgb;
  const TColor c = TUtilitairesCouleur::SetRGB(rgb);
  if (FIgnoreGris && TUtilitairesCouleur::EstUnNiveauDeGris(c)) return rgb;
  const auto trouvee = FCorrespondances.find(c);
  // Learnt colours share this map, so those computed in an earlier run with the option off also
  // count as known.
  if (FChangeSeulementCouleursDuJeuDeCouleur && trouvee == FCorrespondances.end()) return rgb;
  if (c == clWhite || c == clBlack) return rgb;
  if (trouvee != FCorrespondances.end()) return TUtilitairesCouleur::GetRGB(trouvee->second);
  double h = 0, s = 0, v = 0;  // NOLINT(readability-isolate-declaration)
  TUtilitairesCouleur::RGBtoHSV(c, h, s, v);
  double nouvelleValeur = 0;
  double nouvelleSaturation = 0;
  if (!FCourbeValeur.CalculeYFromX(v, nouvelleValeur) || !FCourbeSaturation.CalculeYFromX(s, nouvelleSaturation)) {
    return rgb;
  }
  const TColor nouvelle = TUtilitairesCouleur::HSVtoRGB(FTeinte, nouvelleSaturation, nouvelleValeur);
  // Kept so that a colour met again is looked up instead of computed.
  FCorrespondances.emplace(c, nouvelle);
  return TUtilitairesCouleur::GetRGB(nouvelle);
}

bool TBitmapChangeColor::ChangeImage(QImage& image) {
  if (image.isNull()) return false;
  image = En32Bits(image);
  // Runs once, so pairs added after the first picture match exactly but no longer shape the
  // curves.
  if (FCourbeValeur.NombrePoints() == 0) ConstruireCourbes();
  for (int32_t y = 0; y < image.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < image.width(); ++x) {
      // Recolorer works on 24 bits, which its comparison with the transparent colour relies on;
      // the pixel's alpha is put back here.
      ligne[x] = (ligne[x] & 0xFF000000u) | Recolorer(ligne[x] & 0xFFFFFFu);
    }
  }
  return true;
}

}  // namespace orvane
