// The icon font "Orva-Font": the glyphs that flat buttons and lists draw.
// It is generated at build time from the code table (codes_orva_font.txt)
// and the project's own SVG glyph sources (tools/police_icones/) into the
// resource ":/OrvaFont": every code point of the table has a glyph, a code
// point without drawing the font's own placeholder; every glyph is as wide
// as the font is high. Loading adds it to the fonts of the process. Should
// the font be missing, the lock glyphs are drawn by a painter of their own
// (DessinerGlypheDeSecours), never as raw characters.
//
//   ChargerPoliceOrvaFont();                     // once, after the application
//   bouton->SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor());
//
// Main thread only, once the graphical application exists.
#pragma once

#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/codes_orva_font.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

namespace orvane {

// The resource of the icon font.
inline constexpr char16_t kRessourcePoliceIcones[] = u":/OrvaFont";

// Adds the icon font to the process's fonts; false, doing nothing, when the
// resource is missing or is not a font (never raises).
bool ChargerPoliceOrvaFont();
// Registers the font of that resource; false when it is missing or is not a font.
bool EnregistrerPoliceRessource(const QString& ressource);
// True once the icon font is among the fonts of the process (without it a
// glyph would show as a plain character). Looked up again only when the
// fonts of the process change.
bool PoliceIconesDisponible();
// A number that changes whenever the fonts of the process change (a font
// registered here, or the graphical application telling that its font
// database changed): what was measured with the fonts before is stale then.
uint32_t GenerationPolices();
// The icon font at that pixel size, without merging: a code point it lacks
// shows its own placeholder, never a character of another face.
QFont PoliceOrvaFont(int32_t taillePixels);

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
