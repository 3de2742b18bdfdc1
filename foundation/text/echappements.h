// Character escapes and encodings: texts turned into a form that another
// medium accepts, and back. XML escaping of the sensitive characters,
// characters that a character set cannot hold replaced by entity references
// (and references decoded), hexadecimal text of bytes, Base64 of a text
// and of bytes in lines.
//
//   EchapperXml(u"a<b"_qs, false);                                   // "a&lt;b"
//   RemplacerCaracteresNonEncodables(u"café"_qs, *TEncodage::ASCII(), html);  // "caf&eacute;"
//   DecoderEntites(u"caf&eacute;"_qs, html, false);                   // "café"
//
// Stateless; the entity tables are those of entites_sgml.h.
#pragma once

#include "foundation/text/encodage.h"
#include "foundation/text/entites_sgml.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane {

// "&" as "&amp;", then "<" as "&lt;", ">" as "&gt;" and, with guillemets, the
// double quote as "&quot;". The ampersand goes first, so the references made
// afterwards are not escaped again.
QString EchapperXml(QStringView texte, bool guillemets);
// The reverse, "&amp;" last: "&amp;lt;" gives "&lt;", never "<".
QString DesechapperXml(QStringView texte, bool guillemets);

// The text in which every character that the encoding cannot hold is
// replaced, at all its occurrences, by its reference from the table (named
// when the table names it, else numeric). Raises Exception "Erreur de
// conversion UTF-16 vers UCS-4." when the encoding changes the text in a way
// that no character replacement can mend.
QString RemplacerCaracteresNonEncodables(QStringView texte, const TEncodage& encodage, const TEntitesSgml& entites);

// The text with its references ("&name;", "&#233;", "&#xE9;") replaced by
// their characters. With nonAsciiSeulement, only references to characters
// above U+007F are decoded. An ampersand produced by decoding never starts a
// new reference. Raises Exception "Une entité n'est pas terminée dans la
// chaîne "%0:s"." for an "&" without a ";" after it, and the table's "L'entité
// '%s' est inconnue" for an unknown name.
QString DecoderEntites(QStringView texte, const TEntitesSgml& entites, bool nonAsciiSeulement);

// Two upper-case hexadecimal digits per byte, high nibble first.
QString OctetsEnHexa(const void* tampon, qsizetype longueur);
inline QString OctetsEnHexa(QByteArrayView octets) { return OctetsEnHexa(octets.data(), octets.size()); }
// The value of one of the digits 0-9 and A-F (lower-case letters are refused).
bool ChiffreHexa(QChar c, uint8_t& valeur);
// Decodes exactly longueur bytes from 2 × longueur digits into the buffer.
// False when the length differs or at the first character that is not a
// digit (the bytes before it are already written).
bool TryHexaEnOctets(QStringView texte, void* tampon, qsizetype longueur);
// As above; raises EConvertError "Valeur héxadécimale incorrecte" on failure.
void HexaEnOctets(QStringView texte, void* tampon, qsizetype longueur);

// The text in the ANSI code page (windows-1252), in standard Base64 with "="
// padding and no line break.
QString ChaineEnBase64(QStringView texte);

// The bytes in standard Base64 with "=" padding, in lines of longueurLigne
// characters separated by CR LF (none after the last line).
QString OctetsEnBase64EnLignes(QByteArrayView octets, qsizetype longueurLigne = 76);
// The bytes of Base64 text; every character outside the alphabet (line
// breaks, blanks, anything else) is skipped.
QByteArray Base64EnOctets(QStringView texte);

}  // namespace orvane
