// The grid's small types that code outside the grid names without calling
// the grid: what a picture cell's painter answers, a painted zone's hint,
// the grid's mouse states, and the sizes' rounding. Including this header
// costs nothing of the grid (orvane_liste.h includes it).
//
//   TRectsImageCellule r = liste->DrawPicCell(...);
//   if (r.NonContenu) ...                        // the text did not fit
//   MulDiv(largeur, 144, 96);                    // the width at 144 DPI
//
// Plain values; any thread.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

namespace orvane {

// A picture cell's result.
struct TRectsImageCellule {
  QRect Texte;
  QRect Image;
  // The text did not fit beside the picture (a title: in its long form).
  bool NonContenu = false;
  // A title's text did not fit even in its short form.
  bool CourtNonContenu = false;
};

// A zone whose hint a painter registered: a picture's (FPicto) or a text's.
struct TypeDrawHint {
  bool FPicto = false;
  QString FTexte;
  QRect FRect;
};

// The grid's mouse states: sizing or moving a row or a column.
enum class TypeEtatGrille : uint8_t { egNormal, egDimLigne, egDimColonne, egDeplLigne, egDeplColonne };

// valeur x m / d, rounded: the sizes taken to another resolution.
int32_t MulDiv(int32_t valeur, int32_t m, int32_t d);

}  // namespace orvane
