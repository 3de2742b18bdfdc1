// The icon of a display object's tab, made of a glyph descriptor of the icon
// font.
//
//   page->SetIcone(CreerIconeAffichage(TypeInfoChar::CreateBasic(C_icon_cog, clNone, efsNormal, rNormal)).get());
//   const TypeInfoChar glyphe = GlypheAffichage(page);   // empty for a text tab
//
// Main thread only.
#pragma once

#include "application/skin/objet_affichage.h"
#include "ui/drawing/info_char.h"

namespace orvane {

// Null for a descriptor that holds no glyph (the object keeps a text tab).
IPtr<IIconeAffichage> CreerIconeAffichage(const TypeInfoChar& glyphe);
// The glyph of the object's icon; an empty descriptor for none or no object.
TypeInfoChar GlypheAffichage(const TObjetAffichage* objet);

}  // namespace orvane
