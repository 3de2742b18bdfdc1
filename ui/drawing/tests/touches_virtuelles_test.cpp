/*
 * Checks the translation of a Qt key and its modifiers into a Windows virtual-key number, from a
 * table of named cases run through one loop. The modifiers count as much as the key: the keypad
 * flag separates keys that Qt gives the same code, and Shift leads back from a typed sign to the
 * digit key that bears it.
 */
#include "ui/drawing/bases/touches_virtuelles.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(ToucheVirtuelle, NumerosWindows) {
  struct Cas {
    const char* nom;
    int toucheQt;
    Qt::KeyboardModifiers modificateurs;
    TypeToucheVirtuelle attendue;
  };
  // Letters and top-row digits are their own ASCII codes, while the keypad's digits start at 0x60,
  // so 7 gives '7' (0x37) or 0x67. Function keys follow one another from 0x70: F12 is 0x70 + 11 =
  // 0x7B. A key with no equivalent gives 0.
  const std::vector<Cas> cas = {
      {"Retour", Qt::Key_Return, Qt::NoModifier, 0x0D},
      {"Entrée du pavé", Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, 0x09},
      {"Maj+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
      {"Échap", Qt::Key_Escape, Qt::NoModifier, 0x1B},
      {"Retour arrière", Qt::Key_Backspace, Qt::NoModifier, 0x08},
      {"Page précédente", Qt::Key_PageUp, Qt::NoModifier, 0x21},
      {"Page suivante", Qt::Key_PageDown, Qt::NoModifier, 0x22},
      {"Fin", Qt::Key_End, Qt::ControlModifier, 0x23},
      {"Début", Qt::Key_Home, Qt::NoModifier, 0x24},
      {"Gauche", Qt::Key_Left, Qt::NoModifier, 0x25},
      {"Haut", Qt::Key_Up, Qt::ShiftModifier, 0x26},
      {"Droite", Qt::Key_Right, Qt::NoModifier, 0x27},
      {"Bas", Qt::Key_Down, Qt::NoModifier, 0x28},
      {"Suppr", Qt::Key_Delete, Qt::NoModifier, 0x2E},
      // Num Lock off: the keypad's arrows are the arrows.
      {"Gauche du pavé", Qt::Key_Left, Qt::KeypadModifier, 0x25},
      {"Début du pavé", Qt::Key_Home, Qt::KeypadModifier, 0x24},
      {"chiffre", Qt::Key_7, Qt::NoModifier, '7'},
      {"chiffre du pavé", Qt::Key_7, Qt::KeypadModifier, 0x67},
      {"moins du pavé", Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
      {"plus du pavé", Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
      {"virgule du pavé", Qt::Key_Comma, Qt::KeypadModifier, 0x6E},
      {"moins", Qt::Key_Minus, Qt::NoModifier, 0xBD},
      {"lettre", Qt::Key_A, Qt::NoModifier, 'A'},
      {"lettre majuscule", Qt::Key_Z, Qt::ShiftModifier, 'Z'},
      {"Maj+1", Qt::Key_Exclam, Qt::ShiftModifier, '1'},
      {"Maj+0", Qt::Key_ParenRight, Qt::ShiftModifier, '0'},
      {"F1", Qt::Key_F1, Qt::NoModifier, 0x70},
      {"F12", Qt::Key_F12, Qt::NoModifier, 0x7B},
      {"sans équivalent", Qt::Key_MediaPlay, Qt::NoModifier, 0},
  };
  // The case's name goes into the message, since the numbers alone would not tell which row
  // failed.
  for (const Cas& c : cas) EXPECT_EQ(ToucheVirtuelle(c.toucheQt, c.modificateurs), c.attendue) << c.nom;
}

}  // namespace
}  // namespace orvane
