// The icon font: the glyphs that flat buttons and lists draw. It is a
// resource of the program named "OrvaFont"; loading adds it to the fonts of
// the process. Main thread only, once the graphical application exists.
#pragma once

#include <QString>

namespace orvane {

// The resource of the icon font.
inline constexpr char16_t kRessourcePoliceIcones[] = u":/OrvaFont";

// Adds the icon font to the process's fonts; false, doing nothing, when the
// resource is missing or is not a font.
bool ChargerPoliceIcones();
// True once the icon font is among the fonts of the process (without it a
// glyph would show as a plain character).
bool PoliceIconesDisponible();

}  // namespace orvane
