// Glyph descriptors of the icon font and their painters: a glyph with its
// colour, state and size ratio, optionally with a smaller glyph laid over
// its lower corner; painted centred in a rectangle, into a new picture, or
// by a small control that shows one glyph.
//
//   const TypeInfoChar titre = TypeInfoChar::CreateBasic(61530, clWhite, 0, 1);
//   DessinerInfoChar(peintre, cellule, titre, kAlignementCentre);
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"

#include "application/couleur.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>

namespace orvane {

struct TypeInfoChar {
  uint32_t Code = 0;
  // The glyph laid over the lower right corner (0: none), its vertical
  // alignment (0 top, 1 bottom, 2 centred) and colour.
  uint32_t Superposition = 0;
  int32_t AlignementSuperposition = 1;
  TColor CouleurSuperposition = clNone;
  // The glyph's colour (clNone: the painter's pen), its state (0 normal)
  // and its size over the rectangle's height.
  TColor Couleur = clNone;
  int32_t Etat = 0;
  double Ratio = 1.0;

  static TypeInfoChar CreateFull(uint32_t code, uint32_t superposition, int32_t alignementSuperposition,
                                 TColor couleurSuperposition, int32_t etat);
  static TypeInfoChar CreateBasic(uint32_t code, TColor couleur, int32_t etat, double ratio);
  // The descriptor holds a glyph.
  bool Initialized() const { return Code != 0; }
};

// The glyph centred in the rectangle (aligned horizontally as asked), at
// the ratio of its height; a disabled state (1) is painted in the disabled
// text colour. Nothing for an empty descriptor.
void DessinerInfoChar(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info, int32_t alignement);
// A new picture of that size: the glyph over the background colour.
QImage CreerBitmapInfoChar(const TypeInfoChar& info, const QSize& taille, TColor fond);

// A control that shows one glyph at its glyph size (18 by default).
class TOvOrvaFontImage : public QWidget {
 public:
  explicit TOvOrvaFontImage(QWidget* parent = nullptr);
  void SetInfoChar(const TypeInfoChar& info);
  const TypeInfoChar& InfoChar() const { return FInfo; }
  void SetTailleGlyphe(int32_t taille);
  int32_t TailleGlyphe() const { return FTaille; }
  QSize sizeHint() const override { return QSize(FTaille, FTaille); }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TypeInfoChar FInfo;
  int32_t FTaille = 18;
};

}  // namespace orvane
