// The drawing routines of the toolkit: a picture in a rectangle, a text
// centred vertically in a rectangle, a rectangle with two rounded corners.
// Where to draw is plain geometry (the Rectangle* functions), which tests
// check without painting.
//
//   DessinerImageDansRectangle(peintre, *image, cellule, kAlignementGauche, kAlignementCentre);
//   DessinerTexteCentreVerticalement(peintre, cellule, texte, kAlignementCentre);
//   peintre.setBrush(couleur);
//   RemplirRectDemiArrondi(peintre, onglet, kCoteHaut, 8, 0);
//
// Main thread only (the screen's DPI).
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

namespace orvane {

class TGraphic;

// Horizontal alignments: 0 left, 1 right, 2 centre; vertical: 0 top, 1 bottom, 2 centre.
inline constexpr int32_t kAlignementGauche = 0;
inline constexpr int32_t kAlignementDroite = 1;
inline constexpr int32_t kAlignementCentre = 2;
inline constexpr int32_t kAlignementHaut = 0;
inline constexpr int32_t kAlignementBas = 1;

// The sides of a rectangle.
inline constexpr int32_t kCoteHaut = 0;
inline constexpr int32_t kCoteDroit = 1;
inline constexpr int32_t kCoteBas = 2;
inline constexpr int32_t kCoteGauche = 3;

// Where a picture of that size goes in the rectangle: at its natural size
// when it fits, else scaled down keeping its proportions; then aligned.
QRect RectangleImageDansRectangle(const QSize& image, const QRect& rectangle, int32_t horizontal, int32_t vertical);
void DessinerImageDansRectangle(QPainter& peintre, const TGraphic& image, const QRect& rectangle,
                                int32_t horizontal = kAlignementGauche, int32_t vertical = kAlignementCentre);

// Where a text of that size goes: centred vertically, aligned horizontally;
// a text wider than the rectangle starts at its left.
QRect RectangleTexteCentreVerticalement(const QSize& texte, const QRect& rectangle, int32_t alignement);
// Draws the text so, clipped to the rectangle, in the painter's font and pen.
void DessinerTexteCentreVerticalement(QPainter& peintre, const QRect& rectangle, const QString& texte,
                                      int32_t alignement);

// Fills the rectangle with the painter's brush colour, its two corners of
// that side rounded with that diameter (pixels at 96 DPI, scaled); alpha 0
// is opaque, else the fill's opacity (1 to 255).
void RemplirRectDemiArrondi(QPainter& peintre, const QRect& rectangle, int32_t cote, int32_t diametre, int32_t alpha);

}  // namespace orvane
