// The keyboard's virtual-key numbers, as Windows numbers them: screens and
// key validators compare keys with these numbers, so a Qt key goes through
// ToucheVirtuelle once, where the key event arrives.
//
//   if (ToucheVirtuelle(evenement->key(), evenement->modifiers()) == VK_RETURN) ...
//
// Plain functions, any thread.
#pragma once

#include <Qt>

#include <cstdint>

namespace orvane {

// A virtual-key number; 0 for a key without one.
using TypeToucheVirtuelle = uint16_t;

inline constexpr TypeToucheVirtuelle VK_BACK = 0x08;
inline constexpr TypeToucheVirtuelle VK_TAB = 0x09;
inline constexpr TypeToucheVirtuelle VK_RETURN = 0x0D;
inline constexpr TypeToucheVirtuelle VK_SHIFT = 0x10;
inline constexpr TypeToucheVirtuelle VK_CONTROL = 0x11;
inline constexpr TypeToucheVirtuelle VK_MENU = 0x12;
inline constexpr TypeToucheVirtuelle VK_PAUSE = 0x13;
inline constexpr TypeToucheVirtuelle VK_CAPITAL = 0x14;
inline constexpr TypeToucheVirtuelle VK_ESCAPE = 0x1B;
inline constexpr TypeToucheVirtuelle VK_SPACE = 0x20;
inline constexpr TypeToucheVirtuelle VK_PRIOR = 0x21;
inline constexpr TypeToucheVirtuelle VK_NEXT = 0x22;
inline constexpr TypeToucheVirtuelle VK_END = 0x23;
inline constexpr TypeToucheVirtuelle VK_HOME = 0x24;
inline constexpr TypeToucheVirtuelle VK_LEFT = 0x25;
inline constexpr TypeToucheVirtuelle VK_UP = 0x26;
inline constexpr TypeToucheVirtuelle VK_RIGHT = 0x27;
inline constexpr TypeToucheVirtuelle VK_DOWN = 0x28;
inline constexpr TypeToucheVirtuelle VK_INSERT = 0x2D;
inline constexpr TypeToucheVirtuelle VK_DELETE = 0x2E;
// The digits '0' to '9' are 0x30 to 0x39 and the letters 'A' to 'Z' 0x41
// to 0x5A, whatever the shift.
inline constexpr TypeToucheVirtuelle VK_NUMPAD0 = 0x60;
inline constexpr TypeToucheVirtuelle VK_NUMPAD9 = 0x69;
inline constexpr TypeToucheVirtuelle VK_MULTIPLY = 0x6A;
inline constexpr TypeToucheVirtuelle VK_ADD = 0x6B;
inline constexpr TypeToucheVirtuelle VK_SUBTRACT = 0x6D;
inline constexpr TypeToucheVirtuelle VK_DECIMAL = 0x6E;
inline constexpr TypeToucheVirtuelle VK_DIVIDE = 0x6F;
inline constexpr TypeToucheVirtuelle VK_F1 = 0x70;
inline constexpr TypeToucheVirtuelle VK_F12 = 0x7B;
inline constexpr TypeToucheVirtuelle VK_OEM_PLUS = 0xBB;
inline constexpr TypeToucheVirtuelle VK_OEM_COMMA = 0xBC;
inline constexpr TypeToucheVirtuelle VK_OEM_MINUS = 0xBD;
inline constexpr TypeToucheVirtuelle VK_OEM_PERIOD = 0xBE;

// The virtual key of a Qt key. The keypad's keys (the keypad modifier) give
// the keypad's numbers (Enter gives VK_RETURN; with Num Lock off its arrows
// and Home, End, Page Up and Down, Insert, Delete give those keys); Shift+Tab
// (Qt's back-tab) gives VK_TAB; the shifted digits of a US keyboard give
// their digit. 0 when the key has no virtual key.
TypeToucheVirtuelle ToucheVirtuelle(int toucheQt, Qt::KeyboardModifiers modificateurs);

}  // namespace orvane
