// What a cell of the list control shows: its text, colour and style, and
// whether it also covers the next column. A plain value, without widgets,
// so that the logic behind a list computes its cells headless.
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
};

}  // namespace orvane
