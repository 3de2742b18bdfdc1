// The program's HTML subset as data: the tags of block and inline nodes,
// the attributes and CSS properties with their codes, and the keyword
// tables of CSS values, each keyword at the position of its enumeration
// value. The parser and the nodes compare names against these tables,
// exactly and with case: callers lower-case tag names, attribute names and
// CSS values first.
//
//   TypeHtmlBlock bloc;
//   if (BlockDeNom(u"td", bloc)) ...                       // hbTd
//   const int32_t code = CodeProprieteCSS(u"margin-left");  // pcMarginLeft (21)
//   TypeHAlignment a;
//   if (ChercherMotCle(kMotsClesTextAlign, u"center", a)) ...
//
// Constant tables only; any thread.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/base/exceptions.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/css_html.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>

namespace orvane {

// The tags of block nodes, in the order of kBalisesBlock.
enum TypeHtmlBlock : uint8_t {
  hbDiv,
  hbP,
  hbTable,
  hbTr,
  hbTd,
  hbTh,
  hbHead,
  hbMeta,
  hbScript,
  hbLink,
  hbH1,
  hbH2,
  hbH3,
  hbH4,
  hbH5,
  hbH6,
  hbUl,
  hbOl,
  hbLi,
  hbBlockquote,
  hbFieldSet,
  hbLegend,
  hbCaption
};
inline constexpr std::array<const char16_t*, 23> kBalisesBlock = {
    u"div", u"p",  u"table", u"tr", u"td", u"th", u"head", u"meta",       u"script",   u"link",   u"h1",     u"h2",
    u"h3",  u"h4", u"h5",    u"h6", u"ul", u"ol", u"li",   u"blockquote", u"fieldset", u"legend", u"caption"};

// The tags of inline nodes, in the order of kBalisesInLine; hiText holds a
// run of text and is named "txt".
enum TypeHtmlInLine : uint8_t {
  hiSpan,
  hiA,
  hiSub,
  hiSup,
  hiStrong,
  hiEm,
  hiText,
  hiB,
  hiI,
  hiBr,
  hiHr,
  hiDel,
  hiIns,
  hiMark,
  hiDfn,
  hiCode,
  hiCite,
  hiVar,
  hiKbd,
  hiSamp,
  hiAddress,
  hiInput,
  hiSelect,
  hiOption,
  hiTextArea,
  hiPre,
  hiImg,
  hiOrvaFont
};
inline constexpr std::array<const char16_t*, 28> kBalisesInLine = {
    u"span",    u"a",     u"sub",    u"sup",    u"strong",   u"em",   u"txt",  u"b",       u"i",   u"br",
    u"hr",      u"del",   u"ins",    u"mark",   u"dfn",      u"code", u"cite", u"var",     u"kbd", u"samp",
    u"address", u"input", u"select", u"option", u"textarea", u"pre",  u"img",  u"orvafont"};

// A set of tag values (at most 32 of them).
template <typename Type>
class TypeEnsembleBalises {
 public:
  constexpr TypeEnsembleBalises() = default;
  constexpr TypeEnsembleBalises(std::initializer_list<Type> valeurs) {
    for (const Type v : valeurs) bits_ |= uint32_t{1} << v;
  }
  constexpr bool Contains(Type valeur) const { return (bits_ >> valeur & 1) != 0; }
  constexpr bool Vide() const { return bits_ == 0; }
  friend constexpr bool operator==(TypeEnsembleBalises, TypeEnsembleBalises) = default;

 private:
  uint32_t bits_ = 0;
};
using TypeHtmlsBlock = TypeEnsembleBalises<TypeHtmlBlock>;
using TypeHtmlsInLine = TypeEnsembleBalises<TypeHtmlInLine>;

// The CSS properties; the value is the code the nodes' CSS operation takes.
enum TypeProprieteCSS : uint8_t {
  pcFontFamily,
  pcFontSize,
  pcFontStyle,
  pcFontWeight,
  pcTextDecoration,
  pcTextAlign,
  pcVerticalAlign,
  pcLineHeight,
  pcColor,
  pcBackgroundColor,
  pcWidth,
  pcHeight,
  pcBorderWidth,
  pcBorderStyle,
  pcBorderColor,
  pcBorderRadius,
  pcOutlineWidth,
  pcOutlineStyle,
  pcOutlineColor,
  pcOutline,
  pcMargin,
  pcMarginLeft,
  pcMarginTop,
  pcMarginRight,
  pcMarginBottom,
  pcBorder,
  pcBorderLeft,
  pcBorderTop,
  pcBorderRight,
  pcBorderBottom,
  pcPadding,
  pcPaddingLeft,
  pcPaddingTop,
  pcPaddingRight,
  pcPaddingBottom,
  pcListStyleType,
  pcTextShadow,
  pcTransform,
  pcOverflow,
  pcTextOverflow,
  pcWhiteSpace
};
inline constexpr std::array<const char16_t*, 41> kProprietesCSS = {
    u"font-family",    u"font-size",    u"font-style",   u"font-weight",      u"text-decoration", u"text-align",
    u"vertical-align", u"line-height",  u"color",        u"background-color", u"width",           u"height",
    u"border-width",   u"border-style", u"border-color", u"border-radius",    u"outline-width",   u"outline-style",
    u"outline-color",  u"outline",      u"margin",       u"margin-left",      u"margin-top",      u"margin-right",
    u"margin-bottom",  u"border",       u"border-left",  u"border-top",       u"border-right",    u"border-bottom",
    u"padding",        u"padding-left", u"padding-top",  u"padding-right",    u"padding-bottom",  u"list-style-type",
    u"text-shadow",    u"transform",    u"overflow",     u"text-overflow",    u"white-space"};

// The attributes; the value is the code the nodes' attribute operation takes.
enum TypeAttributHtml : uint8_t {
  ahId,
  ahStyle,
  ahTObject,
  ahHref,
  ahType,
  ahValue,
  ahBorder,
  ahChecked,
  ahDisabled,
  ahDown,
  ahReadOnly,
  ahName,
  ahTitle,
  ahRows,
  ahCols,
  ahMaxLength,
  ahSize,
  ahSrc,
  ahRowSpan,
  ahColSpan,
  ahClass,
  ahOnClick,
  ahOnMouseOver,
  ahOnMouseOut,
  ahHidden,
  ahCellPadding,
  ahResourceId,
  ahOrvaCode,
  ahOrvaSup,
  ahOrvaSupTxt,
  ahOrvaSupClr,
  ahOverrideFtSize,
  ahTag
};
inline constexpr std::array<const char16_t*, 33> kAttributsHtml = {
    u"id",         u"style",          u"tobject",    u"href",      u"type",        u"value",
    u"border",     u"checked",        u"disabled",   u"down",      u"readonly",    u"name",
    u"title",      u"rows",           u"cols",       u"maxlength", u"size",        u"src",
    u"rowspan",    u"colspan",        u"class",      u"onclick",   u"onmouseover", u"onmouseout",
    u"hidden",     u"cellpadding",    u"resourceid", u"orvacode",  u"orvasup",     u"orvasuptxt",
    u"orvasupclr", u"overrideftsize", u"tag"};
// The attributes that may stand without a value ("down" needs one).
inline constexpr std::array<TypeAttributHtml, 5> kAttributsSansValeur = {ahChecked, ahDisabled, ahReadOnly, ahHidden,
                                                                         ahOverrideFtSize};

// The keyword tables of CSS values: a keyword's position is its value.
enum TypeFontStyle : uint8_t { ftsNormal, ftsItalic, ftsOblique, ftsNone, ftsInherit };
inline constexpr std::array<const char16_t*, 5> kMotsClesFontStyle = {u"normal", u"italic", u"oblique", u"none",
                                                                      u"inherit"};
enum TypeFontWeight : uint8_t { fwNormal, fwBold, fwBolder, fwLighter, fwInherit, fwSize };
inline constexpr std::array<const char16_t*, 6> kMotsClesFontWeight = {u"normal",  u"bold",    u"bolder",
                                                                       u"lighter", u"inherit", u"size"};
enum TypeTextDecoration : uint8_t { tdInherit, tdUnderline, tdLineThrough, tdNone };
inline constexpr std::array<const char16_t*, 4> kMotsClesTextDecoration = {u"inherit", u"underline", u"line-through",
                                                                           u"none"};
inline constexpr std::array<const char16_t*, 5> kMotsClesTextAlign = {u"left", u"right", u"center", u"justify",
                                                                      u"inherit"};
enum TypeVAlignment : uint8_t { vaInherit, vaAlignTop, vaAlignCenter, vaAlignBottom };
inline constexpr std::array<const char16_t*, 4> kMotsClesVerticalAlign = {u"inherit", u"top", u"center", u"bottom"};
enum TypeOverflowAttribute : uint8_t { oaVisible, oaHidden, oaInherit };
inline constexpr std::array<const char16_t*, 3> kMotsClesOverflow = {u"visible", u"hidden", u"inherit"};
enum TypeTxtOverflowAttr : uint8_t { toaClip, toaEllipsis, toaInherit };
inline constexpr std::array<const char16_t*, 3> kMotsClesTextOverflow = {u"clip", u"ellipsis", u"inherit"};
enum TypeWhiteSpace : uint8_t { whsNormal, whsNoWrap, whsInherit };
inline constexpr std::array<const char16_t*, 3> kMotsClesWhiteSpace = {u"normal", u"nowrap", u"inherit"};
// The unit of a length; puNotDefined's empty keyword matches nothing.
enum TypeParamUnit : uint8_t { puPt, puPx, puPerCent, puNotDefined };
inline constexpr std::array<const char16_t*, 4> kMotsClesUnites = {u"pt", u"px", u"%", u""};
// The numbering of an ol (its "type", compared as written).
enum class TypeOlAttribute : uint8_t { Numeric, ABCUpper, ABCLower, RomanUpper, RomanLower };
inline constexpr std::array<const char16_t*, 5> kMotsClesOl = {u"1", u"A", u"a", u"I", u"i"};
// The bullets of a ul ("type" and list-style-type); ulNone's empty keyword
// matches nothing, and "none" is no bullet keyword.
enum class TypeUlAttribute : uint8_t { Disc, Square, Circle, Dash, Arrow, ulNone };
inline constexpr std::array<const char16_t*, 6> kMotsClesUl = {u"disc", u"square", u"circle", u"dash", u"arrow", u""};
enum TypeInputAttribute : uint8_t {
  iaText,
  iaSubmit,
  iaButton,
  iaCheckbox,
  iaRadio,
  iaToggleSwitch,
  iaChips,
  iaFlat,
  iaHidden
};
inline constexpr std::array<const char16_t*, 9> kMotsClesInput = {
    u"text", u"submit", u"button", u"checkbox", u"radio", u"toggleswitch", u"chips", u"flat", u"hidden"};
// The "class" of a link.
enum TypeUrlType : uint8_t { utDefault, utRollOver };
inline constexpr std::array<const char16_t*, 2> kMotsClesClasseLien = {u"default", u"over"};

// The font-size keywords and the size step each sets (TypeEffetTaillePolice).
enum class TypeEffetTaillePolice : uint8_t { Fixe, Moins, Plus, Aucun };
struct TypeMotCleTaillePolice {
  const char16_t* Nom;
  TypeEffetTaillePolice Effet;
  int8_t Pas;  // the step set by a Fixe keyword
};
inline constexpr std::array<TypeMotCleTaillePolice, 12> kMotsClesTaillePolice = {{
    {u"xx-small", TypeEffetTaillePolice::Fixe, -2},
    {u"x-small", TypeEffetTaillePolice::Fixe, -1},
    {u"small", TypeEffetTaillePolice::Fixe, 0},
    {u"medium", TypeEffetTaillePolice::Fixe, 1},
    {u"large", TypeEffetTaillePolice::Fixe, 2},
    {u"x-large", TypeEffetTaillePolice::Fixe, 3},
    {u"xx-large", TypeEffetTaillePolice::Fixe, 4},
    {u"smaller", TypeEffetTaillePolice::Moins, 0},
    {u"larger", TypeEffetTaillePolice::Plus, 0},
    {u"length", TypeEffetTaillePolice::Aucun, 0},
    {u"%", TypeEffetTaillePolice::Aucun, 0},
    {u"inherit", TypeEffetTaillePolice::Aucun, 0},
}};
// The size step after a font-size keyword from the given step; false, the
// step unchanged, for a word that is no keyword.
bool AppliquerMotCleTaillePolice(QStringView mot, int32_t& pas);

// The border-style keywords and the pen each gives (psClear: no line).
struct TypeMotCleStyleBordure {
  const char16_t* Nom;
  TPenStyle Style;
};
inline constexpr std::array<TypeMotCleStyleBordure, 10> kMotsClesStyleBordure = {{
    {u"dotted", psDot},
    {u"dashed", psDash},
    {u"solid", psSolid},
    {u"double", psSolid},
    {u"groove", psSolid},
    {u"ridge", psSolid},
    {u"inset", psSolid},
    {u"outset", psSolid},
    {u"none", psClear},
    {u"hidden", psClear},
}};

// The colour functions, in the order they are looked for.
inline constexpr std::array<const char16_t*, 2> kFonctionsCouleur = {u"rgb", u"hsl"};

// The background, text and frame colours of a node.
enum TypeFontColorStyle : uint8_t { fcsBkg, fcsFont, fcsFrame };
using TColorsArray = std::array<TColor, 3>;
// The sides of a box, in the order of the CSS box shorthands.
enum TypeBorder : uint8_t { bTop, bRight, bBottom, bLeft };
using TBorderPixels = std::array<int32_t, 4>;
using TBorderColors = std::array<TColor, 4>;
using TBorderStyles = std::array<TPenStyle, 4>;
// Whether a node still takes children.
enum class TypeBlockState : uint8_t { opened, closed };
// A three-state switch (text shadow).
enum class TypeOnOffNot : uint8_t { SetOn, SetOff, NotDefined };

// Errors of the document's page mode, and of content met during a walk.
OV_DECLARER_EXCEPTION(EMultiPageException, Exception);
OV_DECLARER_EXCEPTION(EContentException, Exception);

// The position of the name in a keyword table, or -1; exact comparison,
// an empty name never found.
template <size_t N>
int32_t PositionMotCle(const std::array<const char16_t*, N>& table, QStringView nom) {
  if (nom.isEmpty()) return -1;
  for (size_t i = 0; i < N; ++i)
    if (nom == QStringView(table[i])) return static_cast<int32_t>(i);
  return -1;
}
// The value of the name in a keyword table; false, valeur unchanged, when
// the name is not there.
template <size_t N, typename Type>
bool ChercherMotCle(const std::array<const char16_t*, N>& table, QStringView nom, Type& valeur) {
  const int32_t position = PositionMotCle(table, nom);
  if (position < 0) return false;
  valeur = static_cast<Type>(position);
  return true;
}

inline bool BlockDeNom(QStringView nom, TypeHtmlBlock& type) { return ChercherMotCle(kBalisesBlock, nom, type); }
inline bool InLineDeNom(QStringView nom, TypeHtmlInLine& type) { return ChercherMotCle(kBalisesInLine, nom, type); }
// The property's or attribute's code, or -1.
inline int32_t CodeProprieteCSS(QStringView nom) { return PositionMotCle(kProprietesCSS, nom); }
inline int32_t CodeAttributHtml(QStringView nom) { return PositionMotCle(kAttributsHtml, nom); }
bool EstAttributSansValeur(TypeAttributHtml attribut);
// The pen of a border-style keyword; false for another word.
bool StyleBordureDeNom(QStringView nom, TPenStyle& style);
inline QString NomBlock(TypeHtmlBlock type) { return QString::fromUtf16(kBalisesBlock[type]); }
inline QString NomInLine(TypeHtmlInLine type) { return QString::fromUtf16(kBalisesInLine[type]); }

}  // namespace orvane
