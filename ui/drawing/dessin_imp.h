// The drawing routines of printed pages, on a canvas measured in the
// device's own pixels: lines and frames, texts cut, fitted or wrapped to a
// rectangle, rotated fonts, pictures stretched into a rectangle. Font
// heights are pixel sizes of the canvas font (a font given in points is
// counted at the device's resolution).
//
//   TDessinImp::EcrireTexte(canvas, cellule, texte, kAlignementGauche, kAlignementCentre, true, u"."_qs);
//   QStringList lignes;
//   TDessinImp::DecomposerTexte(canvas, texte, cellule.width(), u" "_qs, &lignes, true);
//
// Rectangles follow the canvas's convention: right and bottom exclusive
// (left + width, top + height). Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace orvane {

class TGraphic;

enum TypeTraitCellule : uint8_t { impTraitHaut, impTraitBas, impTraitGauche, impTraitDroite, impTraitCadre };

// A set of TypeTraitCellule.
class TypeTraitsCellule {
 public:
  constexpr TypeTraitsCellule() = default;
  constexpr TypeTraitsCellule(std::initializer_list<TypeTraitCellule> traits) {  // NOLINT(google-explicit-constructor)
    for (const TypeTraitCellule trait : traits) FBits = static_cast<uint8_t>(FBits | (1u << trait));
  }
  constexpr bool Contient(TypeTraitCellule trait) const { return (FBits & (1u << trait)) != 0; }

 private:
  uint8_t FBits = 0;
};

// Alignments are those of dessin.h: 0 left (top), 1 right (bottom), 2 centre.
class TDessinImp {
 public:
  // False when the font already counts its pixels at that resolution;
  // otherwise keeps its point size, takes the resolution and becomes the
  // pixel size that the point size gives there; true.
  static bool AdapterResolutionFont(int32_t pixelsParPouce, TPolice& police);
  // With impTraitCadre the closed outline; otherwise each side asked, each a
  // line from its first corner to its second (top left to right, right side
  // top to bottom, bottom right to left, left side bottom to top) in the
  // canvas pen, the end pixel excluded. The right and bottom sides lie on
  // the rectangle's exclusive right and bottom.
  static void EncadrerRect(TCanvas canvas, const QRect& rectangle, TypeTraitsCellule traits);
  // A line from (x1, y1) to (x2, y2) in the canvas pen.
  static void TracerTrait(TCanvas canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // A font like the model (name, size, resolution, colour, character set,
  // bold as weight 700 else 400, italic, underline, strike-out, pitch)
  // whose baseline turns by the angle, in tenths of a degree.
  static std::unique_ptr<TPolice> CreerPoliceInclinee(const TPolice& modele, int32_t angle);
  // The text when it fits the width; otherwise its longest beginning that,
  // followed by the mark, fits, or the mark alone.
  static QString CouperTexte(TCanvas canvas, int32_t largeur, const QString& texte, const QString& marque);
  // Writes the text on one line in the rectangle by the alignments, on a
  // clear brush (the brush style is kept), first cut to the width when
  // asked. Nothing clips it. The orientation (tenths of a degree) turns
  // the text about its origin; at 900 vertical centring uses the text's
  // width and horizontal centring sets the height only.
  static void EcrireTexte(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t horizontal,
                          int32_t vertical, bool couper, const QString& marque, int32_t orientation = 0);
  // The pixel height at which the text fits the rectangle (0 for an empty
  // one): the font's height brought down to the rectangle's, then in
  // proportion to the width (at least 1), then one less when still too
  // wide. The canvas font is kept.
  static int32_t CalculerTaillePolice(TCanvas canvas, const QRect& rectangle, const QString& texte);
  // EcrireTexte in the height CalculerTaillePolice gives, not below the
  // minimum; a minimum of 0 or less writes in the font as it is. The font
  // is kept.
  static void EcrireTexteAjuste(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t hauteurMin,
                                int32_t horizontal, int32_t vertical, bool couper, const QString& marque);
  // The left text left-justified and the right one right-justified on one
  // line, both cut with "."; when they do not fit together the canvas font
  // shrinks in proportion, not below |minimum|, and stays so.
  static void EcrireTextesDroiteEtGaucheAjustes(TCanvas canvas, const QRect& rectangle, const QString& droite,
                                                const QString& gauche, int32_t hauteurMin, int32_t vertical);
  // Wraps the text to the width into the list, breaking after any of the
  // separator characters; a word wider than a line is cut by characters,
  // or kept whole on its line without couperMots. False without a list,
  // and when a word had to be cut and no line followed.
  static bool DecomposerTexte(TCanvas canvas, const QString& texte, int32_t largeurMax, const QString& separateurs,
                              QStringList* liste, bool couperMots);
  // DecomposerTexte of each CR LF paragraph of the trimmed text into the
  // same list; true when every paragraph wrapped.
  static bool DecomposerTexteAvecRetourChariot(TCanvas canvas, const QString& texte, int32_t largeurMax,
                                               const QString& separateurs, QStringList* liste, bool couperMots);
  // Writes the text wrapped to the rectangle, one line per font height plus
  // the vertical margin, lines that do not fit joined to the last that
  // does. False, drawing nothing, when not one line fits or the text is
  // blank; false also when wrapping failed (the text is then written on
  // one line, cut).
  static bool EcrireTexteMultiligne(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t horizontal,
                                    int32_t vertical, int32_t margeVerticale, const QString& separateurs,
                                    const QString& marque, bool couperMots);
  // Name, and the pixel height of those points through the current converter.
  static void FixerPolice(QFont& police, const QString& nom, double hauteurPoints);
  // The rectangle shrunk around its centre to that rate of its size; a side
  // never passes the opposite one.
  static QRect ReduireRect(const QRect& rectangle, double taux);
  // The picture flattened on the background (clNone: the canvas brush's
  // colour), grey when asked (0.3 R + 0.59 G + 0.11 B), stretched smoothly
  // into the rectangle. Nothing without a picture.
  static void DessinerImageSurCanvas(TCanvas canvas, const QRect& rectangle, const TGraphic* image, bool gris,
                                     TColor fond = clNone);
};

// The text without the characters up to the space (control characters
// included) at both ends.
QString RognerBlancs(const QString& texte);

// The canvas font's height in pixels (a point size counted at the device's
// resolution), and its setter (a pixel size, at least 1).
int32_t HauteurPoliceCanvas(const TCanvas& canvas);
void SetHauteurPoliceCanvas(TCanvas& canvas, int32_t hauteur);

// Keeps a copy of the font and puts it back when it goes.
class TFontSauvegarde {
 public:
  explicit TFontSauvegarde(TPolice& police) : FFontReference(police), FFontSauvegarde(police) {}
  ~TFontSauvegarde() { FFontReference = FFontSauvegarde; }
  TFontSauvegarde(const TFontSauvegarde&) = delete;
  TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;

 private:
  TPolice& FFontReference;
  TPolice FFontSauvegarde;
};

}  // namespace orvane
