// The icon font "Orva-Font": the glyphs that flat buttons and lists draw.
// It is generated at build time from the project's own SVG glyph sources
// (tools/police_icones/) into the resource ":/OrvaFont"; loading adds it to
// the fonts of the process. The glyph table names the codes that screens
// draw. Should the font be missing, the lock glyphs are drawn by a painter
// of their own (DessinerGlypheDeSecours), never as raw characters.
//
//   ChargerPoliceIcones();                       // once, after the application
//   bouton->SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor());
//
// Main thread only, once the graphical application exists.
#pragma once

#include "ui/drawing/canvas.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>

namespace orvane {

// The resource of the icon font.
inline constexpr char16_t kRessourcePoliceIcones[] = u":/OrvaFont";

// The glyph table (OvOrvaFontCodes): the codes that this program draws.
inline constexpr uint32_t C_icon_lock = 0xF023;
inline constexpr uint32_t C_icon_unlock = 0xF09C;
inline constexpr uint32_t C_icon_cog = 0xF013;
inline constexpr uint32_t C_icon_question = 0xF128;
inline constexpr uint32_t C_icon_arrow_right = 0xE9D5;
inline constexpr uint32_t C_icon_arrow_left = 0xE9D6;

// Adds the icon font to the process's fonts; false, doing nothing, when the
// resource is missing or is not a font.
bool ChargerPoliceIcones();
// True once the icon font is among the fonts of the process (without it a
// glyph would show as a plain character).
bool PoliceIconesDisponible();

// True when the icon font is there and draws that code; a code of the
// private-use area (from U+E000) that it does not draw is never shown as a
// character of another font.
bool GlypheDansPoliceIcones(uint32_t code);
// The characters that a painter of icon-font glyphs writes: the text less
// the private-use codes that the font does not draw.
QString CaracteresAffichables(const QString& caracteres);

// True for the glyphs drawn without the font (the lock glyphs).
bool EstGlypheDessinable(uint32_t code);
// Draws that glyph centred in the rectangle in the colour, without the font.
void DessinerGlypheDeSecours(TCanvas canvas, const QRect& rectangle, uint32_t code, const QColor& couleur);

}  // namespace orvane
