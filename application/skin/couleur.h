// Colours as the skinned look stores them (TColor): a 32-bit value whose
// low three bytes are red, green and blue (#RRGGBB is stored 0x00BBGGRR),
// or a system colour (high byte 0xFF, low byte the number of the system
// colour, answered by the active theme's palette). Kept as values so that
// colour sets, descriptions and the decimal colours written into HTML stay
// exact; the drawing toolkit turns them into QColor when it paints.
//
//   const TColor c = CouleurRGB(0x6B6E77);   // #6B6E77
//   ColorToString(clWindowText);             // "clWindowText"
//   ColorToString(CouleurRGB(0x123456));     // "$00563412"
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace orvane {

using TColor = int32_t;

// The TColor of #RRGGBB.
constexpr TColor CouleurRGB(uint32_t rrggbb) {
  return static_cast<TColor>(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF));
}
// The #RRGGBB of an RGB TColor (a system colour's low bytes as they are).
constexpr uint32_t RGBDeCouleur(TColor couleur) {
  const auto c = static_cast<uint32_t>(couleur);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline constexpr TColor kSystemeCouleur = static_cast<TColor>(0xFF000000u);
constexpr bool EstCouleurSysteme(TColor couleur) {
  return (static_cast<uint32_t>(couleur) & 0xFF000000u) == 0xFF000000u;
}
// The number of a system colour (0 to 30).
constexpr int32_t IndiceCouleurSysteme(TColor couleur) { return static_cast<int32_t>(couleur & 0xFF); }

// Named colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours.
inline constexpr TColor clScrollBar = kSystemeCouleur | 0;
inline constexpr TColor clBackground = kSystemeCouleur | 1;
inline constexpr TColor clActiveCaption = kSystemeCouleur | 2;
inline constexpr TColor clInactiveCaption = kSystemeCouleur | 3;
inline constexpr TColor clMenu = kSystemeCouleur | 4;
inline constexpr TColor clWindow = kSystemeCouleur | 5;
inline constexpr TColor clWindowFrame = kSystemeCouleur | 6;
inline constexpr TColor clMenuText = kSystemeCouleur | 7;
inline constexpr TColor clWindowText = kSystemeCouleur | 8;
inline constexpr TColor clCaptionText = kSystemeCouleur | 9;
inline constexpr TColor clActiveBorder = kSystemeCouleur | 10;
inline constexpr TColor clInactiveBorder = kSystemeCouleur | 11;
inline constexpr TColor clAppWorkSpace = kSystemeCouleur | 12;
inline constexpr TColor clHighlight = kSystemeCouleur | 13;
inline constexpr TColor clHighlightText = kSystemeCouleur | 14;
inline constexpr TColor clBtnFace = kSystemeCouleur | 15;
inline constexpr TColor clBtnShadow = kSystemeCouleur | 16;
inline constexpr TColor clGrayText = kSystemeCouleur | 17;
inline constexpr TColor clBtnText = kSystemeCouleur | 18;
inline constexpr TColor clInactiveCaptionText = kSystemeCouleur | 19;
inline constexpr TColor clBtnHighlight = kSystemeCouleur | 20;
inline constexpr TColor cl3DDkShadow = kSystemeCouleur | 21;
inline constexpr TColor cl3DLight = kSystemeCouleur | 22;
inline constexpr TColor clInfoText = kSystemeCouleur | 23;
inline constexpr TColor clInfoBk = kSystemeCouleur | 24;
inline constexpr TColor clHotLight = kSystemeCouleur | 26;
inline constexpr TColor clGradientActiveCaption = kSystemeCouleur | 27;
inline constexpr TColor clGradientInactiveCaption = kSystemeCouleur | 28;
inline constexpr TColor clMenuHighlight = kSystemeCouleur | 29;
inline constexpr TColor clMenuBar = kSystemeCouleur | 30;

// The number of system colours (indices 0 to 30; 25 has none).
inline constexpr int32_t kNombreCouleursSysteme = 31;

// The colour's name ("clWhite", "clHighlight"...), or "$" and eight
// upper-case hexadecimal digits of the value.
QString ColorToString(TColor couleur);
// The colour of a name of ColorToString (names, "$" hexadecimal or a
// decimal number); none when the text is neither.
std::optional<TColor> StringToColor(const QString& texte);

}  // namespace orvane
