// The pictures of the program: each is drawn for this project as an SVG
// source kept beside this file (images/<name>.svg) and built into the
// program's resources (":/images/"); PNG, bitmap and JPEG files put there are
// read too. Names are looked up without regard to case, through one index
// built once; a name is never a path. The loaders render a picture at its
// own size (LoadFromResourceNameNoDPI) or scaled to a screen above 96 DPI
// (LoadFromResourceName). A name without picture gives a 20 x 20 red
// square, traced once per name, never an exception. Button strips hold their
// states side by side, each Trunc(width / count) wide; palette and grey PNG
// strips are not cut (their colour type is read from the PNG header, as Qt
// converts every picture it decodes).
//
//   TOvPngImage serveur = ChargerPNGRessource(u"IconeServeur"_qs);
//   TGraphicsEtats etats;
//   TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Down, 6);
//
// Main thread only (the image debugger's trace).
#pragma once

#include "application/skin/gestion_cache_images.h"
#include "foundation/base/interface.h"
#include "ui/drawing/fonds_etats.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

class QPixmap;

namespace orvane {

class TCanvas;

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

  // Draws the picture unscaled, its top-left moved by half the free width
  // and height of the rectangle (0 where the picture is not smaller).
  void DessinerCentre(TCanvas canvas, const QRect& rectangle) const;

 private:
  QImage FImage;
};

// The colour types of a PNG header.
inline constexpr uint8_t kPngGris = 0;
inline constexpr uint8_t kPngCouleurs = 2;
inline constexpr uint8_t kPngPalette = 3;
inline constexpr uint8_t kPngGrisAlpha = 4;
inline constexpr uint8_t kPngCouleursAlpha = 6;
// The largest side of a picture read from bytes.
inline constexpr int32_t kCoteMaximalImage = 8192;

// What the header of PNG bytes says: the colour type and size; false for
// bytes that do not begin with a PNG signature and a valid header chunk.
struct TypeEntetePng {
  uint8_t TypeCouleur = kPngCouleursAlpha;
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
};
bool LireEntetePng(const QByteArray& octets, TypeEntetePng& entete);

// A picture that remembers the resource it came from. Its colour type is
// the one of the PNG it was read from; a picture made otherwise takes the
// type that its pixel format stands for.
class TOvPngImage : public TGraphic {
 public:
  TOvPngImage() = default;
  explicit TOvPngImage(QImage image);

  // Loads the picture of that name at its own size and remembers the name;
  // false, leaving the picture empty, when there is none.
  bool LoadFromResourceNameNoDPI(const QString& nom);
  // LoadFromResourceNameNoDPI, counted; above 96 DPI the picture is made
  // MettreAEchelle of its size (a drawing is rendered at that size, other
  // pictures resized) and keeps its logical size for Qt's painters.
  bool LoadFromResourceName(const QString& nom);
  // Reads PNG bytes (at most kCoteMaximalImage a side); false, leaving the
  // picture as it was, for anything else.
  bool LoadFromBytes(const QByteArray& octets);
  // A new picture loaded again from the same resource, unscaled or scaled,
  // with the same treatment, applied.
  std::unique_ptr<TOvPngImage> CloneNoDPI() const;
  std::unique_ptr<TOvPngImage> CloneDPI() const;
  // The picture of the source; the fields of another TOvPngImage, reset from
  // any other source.
  void Assign(const TGraphic& source);
  // The picture stretched into the rectangle; its resource name is traced
  // for the image debugger.
  void Draw(TCanvas canvas, const QRect& rectangle) const;
  // Applies the treatment, when there is one, to the whole picture.
  void ExecuterTraitement();
  void ExecuterTraitementNoDPI();
  // The picture drawn on a bitmap of its size filled with that colour, then
  // that colour made transparent.
  QImage InitTransparentBitmap(const QColor& transparente) const;

  const QString& NomRessource() const { return FNomRessource; }
  void SetNomRessource(const QString& nom) { FNomRessource = nom; }
  const IPtr<ITraitementImage>& Traitement() const { return FTraitement; }
  void SetTraitement(IPtr<ITraitementImage> traitement) { FTraitement = std::move(traitement); }
  bool Upscaled() const { return FUpscaled; }
  int32_t UpscaleCnt() const { return FUpscaleCnt; }
  uint8_t TypeCouleur() const { return FTypeCouleur; }
  void SetTypeCouleur(uint8_t type) { FTypeCouleur = type; }

 private:
  bool Charger(const QString& nom, int32_t echelleDpi);

  IPtr<ITraitementImage> FTraitement;
  QString FNomRessource;
  bool FUpscaled = false;
  int32_t FUpscaleCnt = 0;
  uint8_t FTypeCouleur = kPngCouleursAlpha;
};

// A button's pictures, one per state (EnumFBITypeImage); empty slots until cut.
using TGraphicsEtats = std::array<std::unique_ptr<TOvPngImage>, 6>;

class TGestionPngImage {
 public:
  // Copies state n (from 0) of a horizontal strip of count states into
  // etat: one state is the whole strip; a palette or grey strip is not cut
  // (etat keeps its content), nor a strip narrower than its count. A state
  // keeps the strip's alpha and, then only, its resource name.
  static void CopierGraphicEtatDepuisGraphicComplet(TOvPngImage& etat, const TOvPngImage& complet, int32_t numero,
                                                    int32_t nombre);
  // The rectangle of state n in a strip that wide and high (Trunc(width / count) wide).
  static QRect RectangleEtat(int32_t largeur, int32_t hauteur, int32_t numero, int32_t nombre);
  // Cuts the state out of the strip into its slot, scaled to the screen,
  // unless the slot already holds it at this resolution (its height is the
  // strip's, scaled). Nothing without a strip or for an empty one.
  static void AddOrUpdateState(TGraphicsEtats& etats, const TOvPngImage* complet, EnumFBITypeImage etat,
                               int32_t nombre);
  // The strip that stands for one that cannot be loaded: 6 x hauteur wide,
  // six squares #C0DCC0, #C0C0C0, #A6CAF0, #8B0000, #ADFF2F, #FA8072, each
  // crossed in black. Nothing without a picture.
  static void GenericPngLoadFromRessError(TOvPngImage* image, int32_t hauteur);
};

// Resizes the picture in place, smoothly; nothing when a side is 1 or less
// or the size is already that one. False, the picture unchanged, when the
// image could not be made (the failure is traced).
bool RedimensionnerGraphic(TGraphic& image, int32_t largeur, int32_t hauteur);
// The trace of a failed resize.
inline constexpr char16_t kErreurCodecImages[] = u"Erreur lors de l'utilisation du codec d'images (ERR %1)";

// True when a picture of that name is among the program's resources (case ignored).
bool RessourceImageExiste(const QString& nom);
// The resource path of the picture of that name, case ignored; empty when none.
QString CheminRessourceImage(const QString& nom);
// The picture of that name (LoadFromResourceName: scaled above 96 DPI), its
// name traced for the image debugger; the red 20 x 20 square (traced once)
// when there is none or it cannot be read.
TOvPngImage ChargerPNGRessource(const QString& nom);
// The picture of that name as a bitmap (opaque, on white); an empty picture
// when there is none.
TGraphic ChargerBitmapRessource(const QString& nom);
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
