// What a cell of the list control shows: its text, colour, style and
// alignment, and whether it also covers the next column; and the hint of a
// cell. Plain values, without widgets, so that the logic behind a list
// computes its cells headless.
#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

struct TypeCelluleListe {
  QString Texte;
  // 0x00BBGGRR; -1 for the list's colour.
  int32_t Couleur = -1;
  bool Italique = false;
  // The cell also covers the next column.
  bool Fusionnee = false;
  // Centred, else left aligned.
  bool Centree = false;
};

// The hint of a cell: plain text, or an HTML document laid out at a width
// (the HTML marking of the skinned controls).
struct TypeHintCelluleListe {
  QString Texte;
  // The width of an HTML hint in pixels; 0 for a plain one.
  int32_t LargeurHTML = 0;
  // Shown also when the cell's text is not cut.
  bool Toujours = false;
};

}  // namespace orvane
