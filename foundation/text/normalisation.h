// Normalisation of texts: folding (composed or decomposed accents, expanded
// ligatures, plain digits), accent removal and the preparation of a text for
// a search, a round trip through an encoding, and plain ASCII file names.
//
//   SupprimerAccents(u"Élève"_qs);                       // "Eleve"
//   NormaliserPourRecherche(t, coIgnoreCase | coIgnoreNonSpace, true);
//   NomFichierAsciiSansEspaces(u"Relevé: 1er trimestre"_qs);  // "Relev_1er_trimestre"
//
// Stateless and thread-safe.
#pragma once

#include "foundation/text/comparaisons.h"
#include "foundation/text/encodage.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>

namespace orvane {

// Folding flags of PlierChaine.
inline constexpr uint32_t MAP_FOLDCZONE = 0x10;           // compatibility characters to their standard form
inline constexpr uint32_t MAP_PRECOMPOSED = 0x20;         // accents composed with their letter
inline constexpr uint32_t MAP_COMPOSITE = 0x40;           // accents as separate combining marks
inline constexpr uint32_t MAP_FOLDDIGITS = 0x80;          // every digit to 0-9
inline constexpr uint32_t MAP_EXPAND_LIGATURES = 0x2000;  // æ to ae, œ to oe, ß to ss, ﬁ to fi...

// The text folded by the flags. An empty text gives an empty text; for any
// other, flags that are empty, unknown or that contradict each other
// (composed with decomposed, ligatures with either) raise the system-error
// exception naming "FoldString".
QString PlierChaine(QStringView texte, uint32_t options);
// PlierChaine with MAP_EXPAND_LIGATURES.
QString DeveloperLigatures(QStringView texte);
// The text without its combining diacritical marks (U+0300 to U+036F) once
// decomposed, composed again. Never fails. A text of Latin letters (below
// U+0250) is done letter by letter from a table made by the same rule.
QString SupprimerAccents(QStringView texte);
// SupprimerAccents of a text of Latin letters (below U+0250) into resultat,
// without allocating for short texts; false, resultat unspecified, for a
// text with any other character.
bool SupprimerAccentsLatins(QStringView texte, QVarLengthArray<char16_t, 64>& resultat);
// The character below U+0250 as SupprimerAccentsLatins turns it; 0 when it
// takes the general way, or lies at or above U+0250.
char16_t LettreLatineSansAccent(char16_t c);
// The Turkish dotless i (U+0131) as "i", the capital I with dot (U+0130) as "I".
QString NormaliserITurc(QStringView texte);
// The text prepared for a search: NormaliserITurc first when turc and any
// option is given; accents removed with coIgnoreNonSpace; lower-cased,
// character by character and whatever the regional settings, with
// coIgnoreCase.
QString NormaliserPourRecherche(QStringView texte, TCompareOptions options, bool turc);

// The text turned into bytes with the encoding and back: characters that the
// encoding cannot hold come back as "?".
QString ConvertirParEncodage(QStringView texte, const TEncodage& encodage);

// A plain ASCII file name made of a text: ligatures expanded, converted to
// ASCII (other characters become "?"), then every ? * , " ~ / \ < > : | and
// every control character removed. Raises EArgumentException when what is
// left is empty, "." or "..", which name no file of their own.
QString NomFichierAscii(QStringView texte);
// The same, with each blank made "_" before the removal.
QString NomFichierAsciiSansEspaces(QStringView texte);

}  // namespace orvane
