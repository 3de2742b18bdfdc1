/*
 * Turns a Qt key code and its modifiers into a Windows virtual-key number by trying rules in
 * order: the keypad's own numbers, then the ranges that map by arithmetic, then two lone shifted
 * digits, then a table searched in sequence. The first match wins, so the keypad has to be tried
 * before the main digits and the table, which hold some of the same Qt keys. Nothing is kept
 * between calls.
 */
#include "ui/drawing/bases/touches_virtuelles.h"

#include <array>
#include <utility>

namespace orvane {

namespace {

// The keys whose number does not follow from a range.
constexpr std::array<std::pair<int, TypeToucheVirtuelle>, 36> kTouches = {{
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},        {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},  {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},         {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},       {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Plus, VK_OEM_PLUS},   {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Exclam, '1'},         {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},       {Qt::Key_Dollar, '4'},         {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},      {Qt::Key_Ampersand, '7'},      {Qt::Key_ParenLeft, '9'},
}};

// The keypad's own numbers (digits and operators); 0 for a keypad key that
// acts as the main keyboard's (Enter, arrows).
TypeToucheVirtuelle TouchePaveNumerique(int toucheQt) {
  // Keypad 5 gives 0x60 + 5 = 0x65, where the main row's 5 gives 0x35.
  if (toucheQt >= Qt::Key_0 && toucheQt <= Qt::Key_9)
    return static_cast<TypeToucheVirtuelle>(VK_NUMPAD0 + (toucheQt - Qt::Key_0));
  switch (toucheQt) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    // Zero sends ToucheVirtuelle on to its other rules, so keypad Enter ends as VK_RETURN from the
    // table.
    default: return 0;
  }
}

}  // namespace

TypeToucheVirtuelle ToucheVirtuelle(int toucheQt, Qt::KeyboardModifiers modificateurs) {
  if (modificateurs.testFlag(Qt::KeypadModifier))
    if (const TypeToucheVirtuelle pave = TouchePaveNumerique(toucheQt)) return pave;
  // Qt numbers the digits and capital letters by their ASCII codes, as Windows does, so the value
  // passes unchanged: Qt::Key_A is 0x41 on both sides.
  if (toucheQt >= Qt::Key_0 && toucheQt <= Qt::Key_9) return static_cast<TypeToucheVirtuelle>(toucheQt);
  if (toucheQt >= Qt::Key_A && toucheQt <= Qt::Key_Z) return static_cast<TypeToucheVirtuelle>(toucheQt);
  // F5 gives 0x70 + 4 = 0x74.
  if (toucheQt >= Qt::Key_F1 && toucheQt <= Qt::Key_F12)
    return static_cast<TypeToucheVirtuelle>(VK_F1 + (toucheQt - Qt::Key_F1));
  // Shift+8 and Shift+0 of a US keyboard: '*' and ')' (a lone '*' is the keypad's).
  if (toucheQt == Qt::Key_Asterisk) return '8';
  if (toucheQt == Qt::Key_ParenRight) return '0';
  for (const auto& [qt, virtuelle] : kTouches)
    if (qt == toucheQt) return virtuelle;
  return 0;
}

}  // namespace orvane
