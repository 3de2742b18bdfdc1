// The pictures of the program: each is drawn for this project as an SVG
// source kept beside this file (images/<name>.svg) and built into the
// program's resources; the loaders render it at its own size. A name
// without picture gives a 20 x 20 red square, traced once per name, never an
// exception. Button strips hold their states side by side, each
// Trunc(width / count) wide.
//
//   TOvPngImage serveur = ChargerPNGRessource(u"IconeServeur"_qs);
//   TOvPngImage etat;
//   TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, 1, 3);
//
// Main thread only (the image debugger's trace).
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <utility>

class QPixmap;

namespace orvane {

// A picture (the image cache hands pictures out as TGraphic).
class TGraphic {
 public:
  TGraphic() = default;
  explicit TGraphic(QImage image) : FImage(std::move(image)) {}
  virtual ~TGraphic() = default;
  TGraphic(const TGraphic&) = default;
  TGraphic& operator=(const TGraphic&) = default;

  const QImage& Image() const { return FImage; }
  void SetImage(QImage image) { FImage = std::move(image); }
  bool Vide() const { return FImage.isNull(); }
  int32_t Largeur() const { return FImage.width(); }
  int32_t Hauteur() const { return FImage.height(); }

 private:
  QImage FImage;
};

// A picture that remembers the resource it came from.
class TOvPngImage : public TGraphic {
 public:
  TOvPngImage() = default;
  explicit TOvPngImage(QImage image) : TGraphic(std::move(image)) {}

  // Loads the picture of that name at its own size and remembers the name;
  // false, leaving the picture empty, when there is none.
  bool LoadFromResourceNameNoDPI(const QString& nom);
  const QString& NomRessource() const { return FNomRessource; }
  void SetNomRessource(const QString& nom) { FNomRessource = nom; }

 private:
  QString FNomRessource;
};

class TGestionPngImage {
 public:
  // Copies state n (from 0) of a horizontal strip of count states into
  // etat: one state is the whole strip; a palette or grey picture is not
  // cut (etat keeps its content), nor a strip narrower than its count.
  static void CopierGraphicEtatDepuisGraphicComplet(TOvPngImage& etat, const TOvPngImage& complet, int32_t numero,
                                                    int32_t nombre);
  // The rectangle of state n in a strip that wide and high (Trunc(width / count) wide).
  static QRect RectangleEtat(int32_t largeur, int32_t hauteur, int32_t numero, int32_t nombre);
};

// True when a picture of that name is among the program's resources.
bool RessourceImageExiste(const QString& nom);
// The picture of that name; the red 20 x 20 square (traced once) when there is none.
TOvPngImage ChargerPNGRessource(const QString& nom);
// The picture of that name as a JPEG would give it: opaque, on white; the
// red square when there is none.
TOvPngImage ChargerJPEGRessource(const QString& nom);
// The small shield of the commands that need the administrator's rights, as
// a transparent picture; false when it cannot be given.
bool ChargerIconeBouclier(QPixmap& bitmap);

// Whether the colour-blind variants ("Daltonien" + name) are looked up
// first. No option holds that choice yet: off.
inline constexpr bool kVariantesDaltonien = false;

}  // namespace orvane
