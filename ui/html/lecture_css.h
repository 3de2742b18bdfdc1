// The readers of the HTML engine's source: positions in a source text that
// ends with NUL (shared with the parser), the scanner of a tag's attribute
// text and of a "style" value, and the readers of CSS numbers, lengths,
// boxes, borders and colours that the nodes apply. Lengths come out in
// pixels at 96 DPI multiplied by the resolution ratio where the unit asks
// for it; zoom is applied later, at use.
//
//   TBorderPixels marges;
//   TRect pourCent;
//   LireBoite(u"5px 10px", marges, pourCent, 1.0);    // top 5, right 10, bottom and left 0
//   int32_t largeur = 0, pc = 0;
//   LireLongueur(u"12pt", largeur, pc, false, 1.5);  // largeur 24
//
// Stateless; none of these raises or reads past the end of its text.
#pragma once

#include "ui/drawing/bases/rectangle.h"
#include "ui/html/vocabulaire_html.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

namespace orvane {

// True when the character at the position is NUL (or the position is past
// the text, which counts as its end).
bool FinDeSource(QStringView source, qsizetype position);
// Moves the position one character on unless it stands on the end; false
// once the position is past fin (the range being read has ended).
bool AvancerPosition(QStringView source, qsizetype& position, qsizetype fin);
// The text from debut to fin (excluded); empty when fin is not after debut.
QString TexteEntre(QStringView source, qsizetype debut, qsizetype fin);
// The text from the position up to the first character of the set; the
// position stops on that character. At the end of the source first: empty,
// the position on the end.
QString LireJusquA(QStringView source, qsizetype& position, QStringView ensemble);

// The text with tabs, LF and CR deleted and every run of spaces made one.
QString BlancsReduits(QStringView texte);
// The text without the characters of the set.
QString SansCaracteres(QStringView texte, QStringView caracteres);

// Reads the attribute text of a tag, from the end of its name to just after
// its ">" (debut to fin), and calls applique(name, code, start, end) for
// each attribute, the value from start to end in the source: names are
// lower-cased and unknown ones skipped with the character that ended them;
// a known name with "=" needs a double-quoted value at once (anything else
// ends the reading of the tag's attributes); a bare "checked", "disabled",
// "readonly", "hidden" or "overrideftsize" is applied with an empty value,
// other bare names are ignored. A "style" value is split into its
// declarations, each applied as (property name, code of "style", value
// start, value end); a declaration without ":" gives an empty name. The
// scan ends at fin or at a NUL.
using TypeApplicationAttribut =
    std::function<void(const QString& nomPropriete, int32_t code, qsizetype debut, qsizetype fin)>;
void LireAttributsBalise(QStringView source, qsizetype debut, qsizetype fin, const TypeApplicationAttribut& applique);

// The unit after the last digit: "pt", "px" or "%" in any case; else
// puNotDefined.
TypeParamUnit UniteDeLongueur(QStringView texte);
// The integer at the start of the text (leading spaces and a sign allowed);
// 0 when the first character already fails; followed by "%", that per cent
// of the reference, rounded. Digits beyond nine are ignored.
int32_t LireEntier(QStringView texte, int32_t reference);
// The absolute value of LireEntier with reference 0 (a percentage reads 0).
int32_t LireEntierPositif(QStringView texte);
// The whole text as a decimal number, "." or "," as separator; 0 when it
// is not one.
double LireReel(QStringView texte);
// The length by its unit: pt sets pixels to n × ratio × 96 / 72 and px to
// n × ratio (truncated), % sets pourCent to n; without unit pixels := n
// when sansUnite. The output not written keeps its value.
TypeParamUnit LireLongueur(QStringView texte, int32_t& pixels, int32_t& pourCent, bool sansUnite, double ratio);
// The box shorthand: both outputs cleared, then one item for the four
// sides, or two to four items for top, right, bottom, left (the missing
// sides 0: the two- and three-value forms are not expanded); items are
// separated by single spaces. False for an empty text.
bool LireBoite(QStringView texte, TBorderPixels& pixels, TRect& pourCent, double ratio);
// The pen of a border style keyword; false for another word.
bool LireStyleBordure(QStringView texte, TPenStyle& style);
// The border shorthand: the first item that starts with a digit is the
// width (a length in px or pt, else the width unchanged); without one,
// false and nothing read. Then the first other item that is a style
// keyword (else psSolid), and the first remaining one that reads as a
// colour (else CouleurTrait()).
bool LireBordure(QStringView texte, int32_t& largeur, TPenStyle& style, TColor& couleur, double ratio);
// LireBordure from a width of 0 on all four sides; on failure widths 0,
// styles clear and colours clNone.
void LireBordureComplete(QStringView texte, TBorderPixels& largeurs, TBorderStyles& styles, TBorderColors& couleurs,
                         double ratio);
// The colour, or the default when it reads as none, on all four sides.
void LireCouleursBordure(QStringView texte, TBorderColors& couleurs, TColor defaut);

}  // namespace orvane
