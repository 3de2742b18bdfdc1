// The builders of the program's HTML subset that take the toolkit's
// colours, fonts, pictures and glyphs: CSS colours written and read, font
// styles and control colours as declarations, spans and margins, pictures
// as image elements with "data:" sources, and icon-font glyphs as orvafont
// elements (and their attributes read back). The pure-text helpers are in
// foundation/text/texte_html.h.
//
//   source += u"<td style=\""_qs + CtrlColorsVersCSS(TCtrlColors::CreateMulti(fond, texte, clNone)) + u"\">"_qs;
//   TColor couleur = clNone;
//   if (!LireCouleurCSS(u"rgb(255, 128, 0)", couleur, clBlack)) ...
//   source += GlyphVersHTML(C_icon_lock, clRed, u"Verrouillé"_qs, 10, QString());
//
// Stateless; system colours are those of the active theme. None of these
// raises on any text.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QMargins>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace orvane {

class TGraphic;

// The kinds of pictures in "data:" sources; the value is the position of
// the kind's prefix in kPrefixesDonneesImage.
enum TypeImageHTML : uint8_t { tihPng, tihJpg, tihGif, tihTiff, tihBmp, tihWmf, tihEmf };
inline constexpr std::array<const char16_t*, 7> kPrefixesDonneesImage = {
    u"data:image/png;base64,", u"data:image/jpg;base64,",   u"data:image/gif;base64,",  u"data:image/tiff;base64,",
    u"data:image/bmp;base64,", u"data:image/x-wmf;base64,", u"data:image/x-emf;base64,"};

// The 147 colour keywords of CSS, in alphabetical order, lower case, with
// their red-green-blue values (0xRRGGBB).
struct TypeMotCleCouleur {
  const char16_t* Nom;
  uint32_t Rgb;
};
extern const std::array<TypeMotCleCouleur, 147> kMotsClesCouleurs;

// "white" for clNone; else, a system colour resolved by the theme, the
// colour's CSS keyword with a capital initial ("Red", "Aliceblue"; the first
// in alphabetical order when several share it), or "#" and its red, green
// and blue as upper-case hexadecimal digits.
QString CouleurVersCSS(TColor couleur);
// Reads a CSS colour: "#" or "x" and hexadecimal digits (3, 4, 6 or 8: the
// short forms expanded as CSS does, the alpha digits dropped), a keyword in
// any letter case, a decimal or "$"-hexadecimal number read as 0xRRGGBB, or
// "rgb(…)" and "hsl(…)" (their first three runs of digits: red, green and
// blue kept to a byte; hue in degrees, saturation and lightness in per
// cent; missing numbers 0). Any other text (a blank around a keyword or a
// number included): couleur := defaut, false.
bool LireCouleurCSS(QStringView texte, TColor& couleur, TColor defaut);
// The styles as "property:value;" declarations joined by spaces:
// "font-weight:bold;" (or "font-weight:normal;"), then "font-style:italic;",
// "text-decoration:underline;" and "text-decoration:line-through;" for
// those in the set. The empty set: "text-decoration:none; font-weight:
// normal; font-style: normal;".
QString StylePoliceVersCSS(TFontStyles styles);
// "color: c;" with the record's Client colour, then "background-color: c;"
// with its Police colour, each when set, then "border: 1px c solid;" with
// its Bordure colour when set: the order in which the diagnostics'
// debugger fills the record (background in Police, text in Client).
QString CtrlColorsVersCSS(const TCtrlColors& couleurs);
// A record with the three colours clNone.
TCtrlColors CtrlColorsVides();
// The text as it is when the three colours are clNone, else
// <span attributs style="CtrlColorsVersCSS">texte</span>.
QString TexteEnSpanCouleurs(const QString& texte, const TCtrlColors& couleurs, const QString& attributs);
// Empty for no margins, else "margin: Tpx Rpx Bpx Lpx;", as style="…" with
// entourer.
QString MargesVersCSS(const QMargins& marges, bool entourer);

// A text alignment of HTML; its first three values are the toolkit's
// horizontal alignments (left 0, right 1, centre 2).
enum TypeHAlignment : uint8_t { haLeft, haRight, haCenter, haJustify, haInherit };
// The CSS name of the alignment ("left", "right", "center", "justify",
// "inherit"), as written in "text-align: %s;".
QString NomAlignementCSS(TypeHAlignment alignement);

// <img [id="id" ][title="title" ][style="margin: …;"] src="prefix data"/>,
// the id and title escaped, the prefix that of the kind.
QString DonneesVersHTMLImg(const QString& base64, TypeImageHTML genre, const QMargins& marges, const QString& titre,
                           const QString& id);
// The picture as DonneesVersHTMLImg, its bytes in Base64 in lines of 76
// characters (CR LF between them): written in the kind's format when Qt
// writes it (PNG, JPEG, BMP, TIFF), else as PNG with the PNG prefix, so the
// prefix always tells the bytes. A picture scaled up for the screen from a
// resource is written unscaled. Empty for a missing or empty picture.
QString GraphicVersHTMLImg(const TGraphic* image, TypeImageHTML genre = tihPng, const QMargins& marges = QMargins(),
                           const QString& titre = QString(), const QString& id = QString());

// The enumeration names written in the "orvasup" and "orvasupclr"
// attributes ("fsLock", "fcRed"), and the values of such names (false,
// value unchanged, for a name of no value).
QString NomSuperposition(TypeOrvaFontSuperposition superposition);
QString NomCouleurSuperposition(TypeOrvaFontColor couleur);
bool SuperpositionDeNom(QStringView nom, TypeOrvaFontSuperposition& superposition);
bool CouleurSuperpositionDeNom(QStringView nom, TypeOrvaFontColor& couleur);

// The attributes of an orvafont element for the glyph:
// [title="…" ][orvasuptxt="…" | orvasup="fsX" ]orvacode="c" style="…"; the
// style holds "font-size: Npt;" (when taillePoints > 0), "color: c; ",
// "vertical-align: bottom;" or "center;" for the overlay's place,
// "background-color: c;", then styleSupplementaire. Every text is escaped.
// The overlay colour and the state are not written.
QString InfoCharVersAttributsHTML(const TypeInfoChar& info, const QString& titre, int32_t taillePoints,
                                  const QString& styleSupplementaire);
// "<orvafont attributes extra/>".
QString InfoCharVersHTML(const TypeInfoChar& info, const QString& titre, int32_t taillePoints,
                         const QString& styleSupplementaire, const QString& attributsSupplementaires);
// The orvafont element of a plain glyph in that colour.
QString GlyphVersHTML(TypeCodeChar code, TColor couleur, const QString& titre, int32_t taillePoints,
                      const QString& styleSupplementaire);
// Applies one attribute of an orvafont element, as written by
// InfoCharVersAttributsHTML and taken as written (values unescaped by the
// reader), to the descriptor: "orvacode" (its first character), "orvasup",
// "orvasuptxt", "orvasupclr", "title" (into HintCommentaire) and "style"
// ("color", "background-color", "vertical-align"; other properties
// skipped). False for any other name, or a value of these that reads as
// nothing; the descriptor is then unchanged.
bool LireAttributInfoChar(TypeInfoChar& info, QStringView nom, QStringView valeur);

}  // namespace orvane
