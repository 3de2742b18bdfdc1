// The text helpers of the program's HTML subset: the marker by which a
// caption or hint says it is HTML (with the width to lay it out at), the
// escaping of a plain text into HTML source, and the plain text of an HTML
// text. Colours, fonts, pictures and glyphs are written by ui/drawing's
// css_html.h.
//
//   const QString hint = MarquerTexteHTML(u"<b>Serveur</b>"_qs, 300);   // "<orvanehtml!>[300]<b>…"
//   int32_t largeur = 0;
//   if (EstTexteHTML(hint)) source = ExtraireTexteHTML(hint, largeur, 450);
//   TexteVersHTML(u"a < b\r\nc"_qs);                                  // "a &lt; b<br />c"
//   HTMLVersTexte(u"<b>a&nbsp;&amp;</b> "_qs);                        // "a &"
//
// Stateless; none of these raises on any text.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

// The marker that starts a text meant as HTML.
inline constexpr char16_t kMarqueurTexteHTML[] = u"<orvanehtml!>";

// The tags that stand for a line end in the plain text of HTML, compared as
// prefixes of a tag's text (what follows its "<").
inline constexpr std::array<const char16_t*, 11> kBalisesFinDeLigne = {u"br /", u"ol", u"/ol", u"ul",   u"/ul", u"/li",
                                                                       u"p",    u"/p", u"div", u"/div", u"br/"};

// True when the text starts with the marker, in any letter case.
bool EstTexteHTML(QStringView texte);
// The text after the marker and the bracketed width that follows it
// ("<orvanehtml!>[300]…"); largeur takes the width, read as the digits
// after "[" up to the first other character, or the default when it reads
// as 0. A marker without "[" is removed alone; a "[" without "]" leaves the
// marker's removal only. A text without the marker comes back as it is.
QString ExtraireTexteHTML(QStringView texte, int32_t& largeur, int32_t largeurParDefaut);
// The marker, "[" the width "]", then the text; an empty text gives an
// empty string. A width of 0 leaves the choice to the receiving control.
QString MarquerTexteHTML(const QString& texte, int32_t largeur);
// & < > and the double quote as &amp; &lt; &gt; &quot;.
QString EchapperHTML(QStringView texte);
// EchapperHTML, then each CR LF as "<br />".
QString TexteVersHTML(QStringView texte);
// EchapperHTML, every CR removed, then each LF as "<br />".
QString TexteMultiligneVersHTML(QStringView texte);
// Removes every character of the set; without garderEspaces, every space
// that follows a space is removed too (runs of spaces become one).
void SupprimerCaracteres(QString& texte, QStringView caracteres, bool garderEspaces);
// The text trimmed, each run of spaces made one space.
QString CompacterEspaces(QStringView texte);

// The plain text of an HTML text: each tag ("<" to the next ">") removed, a
// line-ending tag (kBalisesFinDeLigne, checked only when more than 6
// characters follow the tag) made one space; then the named (HTML 4.01 and
// "apos") and numeric character references decoded, a reference that is
// not one (a bare "&", an unknown name, no character) left as written;
// no-break spaces made spaces; the result trimmed. Linear in the text.
QString HTMLVersTexte(QStringView texte);

// The text with each match of the expression replaced by what the function
// makes of it (the rest copied as it is).
QString RemplacerCorrespondances(const QString& texte, const QRegularExpression& expression,
                                 const std::function<QString(const QRegularExpressionMatch&)>& remplacement);

}  // namespace orvane
