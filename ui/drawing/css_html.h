// CSS declarations written from the toolkit's colours and font styles, for
// the HTML sources of captions, hints and grids.
//
//   source += u"<td style=\""_qs + CtrlColorsVersCSS(fond, texte, clNone) + u"\">"_qs;
//
// Stateless; system colours are those of the active theme.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/polices_skin.h"

#include <QMargins>
#include <QString>

#include <cstdint>

namespace orvane {

class TGraphic;
struct TypeInfoChar;

// "white" for clNone, else "#" and the red, green and blue components as two
// lower-case hexadecimal digits each (a system colour's as the theme gives
// it).
QString CouleurVersCSS(TColor couleur);
// "background-color: c;" and "color: c;" for the colours that are not
// clNone, then "border: 1px c solid;" when a border colour is set, in that
// order.
QString CtrlColorsVersCSS(TColor fond, TColor texte, TColor bordure);
// The styles as "property:value;" declarations joined by spaces:
// "font-weight:bold;" (or "font-weight:normal;"), then "font-style:italic;",
// "text-decoration:underline;" and "text-decoration:line-through;" for
// those in the set. The empty set: "text-decoration:none; font-weight:
// normal; font-style: normal;".
QString StylePoliceVersCSS(TFontStyles styles);

// A text alignment of HTML; its first three values are the toolkit's
// horizontal alignments (left 0, right 1, centre 2).
enum TypeHAlignment : uint8_t { haLeft, haRight, haCenter, haJustify, haInherit };
// The CSS name of the alignment ("left", "right", "center", "justify",
// "inherit"), as written in "text-align: %s;".
QString NomAlignementCSS(TypeHAlignment alignement);

// The picture as an HTML image element whose source is its PNG in a
// base64 "data:" URI (never an outside address): <img [id="id" ][title="title"
// ][style="margin: T R B L;" ]src="data:image/png;base64,..."/>, the title
// and id escaped. A picture scaled up for the screen from a resource is
// written unscaled. Empty for a missing or empty picture.
QString GraphicVersHTMLImg(const TGraphic* image, const QMargins& marges = QMargins(), const QString& titre = QString(),
                           const QString& id = QString());
// The glyph as an HTML element "<%s %s %s/>": img, its PNG source (square of
// that side, transparent, in that colour when it has none) and its size.
// Empty for an empty descriptor.
QString GlypheVersHTML(const TypeInfoChar& glyphe, int32_t taille = 16, TColor couleur = clNone);

}  // namespace orvane
