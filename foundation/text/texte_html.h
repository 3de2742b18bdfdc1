// The small HTML text helpers of captions and hints: the marker by which a
// hint text says it is HTML (with the width to lay it out at), and the
// escaping of a plain text into HTML source.
//
//   const QString hint = MarquerTexteHTML(u"<b>Serveur</b>"_qs, 300);   // "<orvanehtml!>[300]<b>…"
//   int32_t largeur = 0;
//   if (EstTexteHTML(hint)) source = ExtraireTexteHTML(hint, largeur, 250);
//   TexteVersHTML(u"a < b\r\nc"_qs);                                  // "a &lt; b<br />c"
//   HTMLVersTexte(u"<b>a&nbsp;&amp;</b> "_qs);                        // "a &"
//
// Stateless.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

namespace orvane {

// The marker that starts a text meant as HTML.
inline constexpr char16_t kMarqueurTexteHTML[] = u"<orvanehtml!>";

// True when the text starts with the marker.
bool EstTexteHTML(QStringView texte);
// The text without the marker and, when the marker is followed by a width
// in brackets ("[300]"), without it either; largeur takes that width, or
// the default when there is none (or it is not a whole number). A text
// without the marker comes back as it is, with the default width.
QString ExtraireTexteHTML(QStringView texte, int32_t& largeur, int32_t largeurParDefaut);
// The marker, "[" value "]", then the text; an empty text gives an empty
// string.
QString MarquerTexteHTML(const QString& texte, int32_t valeur);
// & < > and the double quote as &amp; &lt; &gt; &quot;.
QString EchapperHTML(QStringView texte);
// EchapperHTML, then each CR LF as "<br />".
QString TexteVersHTML(QStringView texte);

// The plain text of an HTML text: tags removed, character entities decoded
// (named ones of the usual set, decimal and hexadecimal), non-breaking
// spaces made spaces, the result trimmed. An unknown entity stays as it is.
QString HTMLVersTexte(QStringView texte);

// The text with each match of the expression replaced by what the function
// makes of it (the rest copied as it is).
QString RemplacerCorrespondances(const QString& texte, const QRegularExpression& expression,
                                 const std::function<QString(const QRegularExpressionMatch&)>& remplacement);

}  // namespace orvane
