// Colour arithmetic of the drawing toolkit: RGB values, HSV (hue 0..360,
// saturation and value 0..100) and HLS (0..240) conversions, the contrasting
// text colour, lighter and darker shades, the dominant colour of a picture,
// the point-in-polygon test, and the recolourer that tints a picture through
// two curves learnt from a few colour pairs (brightness and saturation).
//
// An RGB value is 0xRRGGBB, as a 32-bit pixel holds it (QRgb's low three
// bytes); a TColor is 0x00BBGGRR.
//
//   TBitmapChangeColor recolore;
//   recolore.AjouterCouleursEnCorrespondance(TUtilitairesCouleur::CouleurDominante(image), clBlue);
//   recolore.ChangeImage(image);
//
// Stateless but the recolourer, which one thread uses at a time.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/bases/point_2d.h"

#include <QPoint>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

class QImage;

namespace orvane {

// One 32-bit pixel, in memory order.
struct TypeCouleurRGB {
  uint8_t Bleu = 0;
  uint8_t Vert = 0;
  uint8_t Rouge = 0;
  uint8_t Reserved = 0;
};

// Hue, luminance and saturation, each 0..240.
struct TypeCouleurHLS {
  uint16_t Teinte = 0;
  uint16_t Luminance = 0;
  uint16_t Saturation = 0;
  friend bool operator==(const TypeCouleurHLS&, const TypeCouleurHLS&) = default;
};

class TUtilitairesCouleur {
 public:
  // The RGB value of a colour (the high byte dropped).
  static uint32_t GetRGB(TColor couleur);
  static TColor SetRGB(uint8_t rouge, uint8_t vert, uint8_t bleu);
  // The colour of an RGB value (the high byte dropped).
  static TColor SetRGB(uint32_t rgb);
  // Hue 0..360, saturation and value 0..100, each a whole number.
  static void RGBtoHSV(TColor couleur, double& teinte, double& saturation, double& valeur);
  // The hue wraps around 360 (360 is red again).
  static TColor HSVtoRGB(double teinte, double saturation, double valeur);
  // Its three low bytes equal.
  static bool EstUnNiveauDeGris(TColor couleur);
  static bool CouleursIdentique(TColor a, TColor b);
  // The most frequent colour of the picture; on a tie, the colour that
  // reached the count first, reading rows from the top. Black for an empty
  // picture.
  static TColor CouleurDominante(const QImage& image);
};

// The classic 0..240 conversions, in integers; a grey's hue is 160.
TypeCouleurHLS RGBtoHLS(TColor couleur);
TColor HLStoRGB(const TypeCouleurHLS& hls);
// White or black, whichever reads on that colour (system colours resolved
// by the theme).
TColor CouleurTexteContrastee(TColor couleur);
// The contrast ratio of two RGB colours as the web's accessibility rules
// count it: 1 (same luminance) to 21 (black on white); text reads from 4.5.
double RapportContraste(TColor a, TColor b);
inline constexpr double kContrasteTexteLisible = 4.5;
// The colour wanted when it reads on the background; else, of the dark
// colour given and black, or of white, the first that reads (black or white
// at worst). RGB colours only.
TColor CouleurTexteLisible(TColor voulue, TColor fond, TColor sombre = 0);
// The colour with its luminance lowered (not below 0) or raised (not above
// 240) by the amount; an RGB colour only.
TColor AssombrirCouleur(TColor couleur, int32_t quantite);
TColor EclaircirCouleur(TColor couleur, int32_t quantite);

// Whether (x, y) is inside the polygon (odd crossings to its right; a point
// on a vertex may count twice).
bool PointDansPolygone(int32_t x, int32_t y, std::span<const QPoint> polygone);

// Tints a picture: recorded colours become their destinations; any other
// colour keeps its place on two curves (value and saturation) learnt from
// the recorded pairs, with the destinations' hue. By default the
// transparent colour (magenta), greys, white and black are left as they are.
class TBitmapChangeColor {
 public:
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent) { FTransparent = transparent; }
  TColor TransparentColor() const { return TUtilitairesCouleur::SetRGB(FColorTransparent); }
  void SetTransparentColor(TColor couleur) { FColorTransparent = TUtilitairesCouleur::GetRGB(couleur); }
  bool IgnoreNiveauxGris() const { return FIgnoreGris; }
  void SetIgnoreNiveauxGris(bool ignore) { FIgnoreGris = ignore; }
  bool ChangeSeulementCouleursDuJeuDeCouleur() const { return FChangeSeulementCouleursDuJeuDeCouleur; }
  void SetChangeSeulementCouleursDuJeuDeCouleur(bool seulement) { FChangeSeulementCouleursDuJeuDeCouleur = seulement; }

  // The source colour becomes the destination (black is a destination like
  // any other).
  void AjouterCouleursEnCorrespondance(TColor source, TColor destination);
  // Recolours the picture in place (made 32-bit, its alpha kept); false for
  // an empty picture.
  bool ChangeImage(QImage& image);

 private:
  void ConstruireCourbes();
  uint32_t Recolorer(uint32_t rgb);

  bool FTransparent = true;
  uint32_t FColorTransparent = 0xFF00FF;
  bool FIgnoreGris = true;
  bool FChangeSeulementCouleursDuJeuDeCouleur = false;
  double FTeinte = 0;
  std::unordered_map<TColor, TColor> FCorrespondances;  // given pairs, then learnt ones
  std::vector<std::pair<TColor, TColor>> FPaires;       // the given pairs, in order
  TDroitesParMorceaux FCourbeValeur;
  TDroitesParMorceaux FCourbeSaturation;
};

}  // namespace orvane
