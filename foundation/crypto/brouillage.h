// The scrambling of logins and passwords kept by the program: the bytes,
// padded to a multiple of 16, are combined with a keystream of the program's
// own keyed by a random 32-bit seed stored in front of them. It is an
// obfuscation against casual reading, not a cipher with a secret key:
// everything needed to undo it is in the stored value and in the program.
//
//   QByteArray b = BrouillerTexte(u"  secret "_qs);   // 4 + 16 bytes, seed first
//   QString s;
//   DebrouillerTexte(b, s);                            // true, s == "secret"
//
// Stateless and thread-safe; the seed comes from the process-wide generator.
// Buffers that held clear bytes inside these routines are wiped before they
// are freed; the caller wipes what it gets back.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/text/comparaisons.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurDechiffrement, "Erreur de déchiffrement.");
OV_TEXTE_RESSOURCE(STamponChiffrementImpair, "La mémoire tampon de chiffrement doit être de taille paire");

// The text without its leading and trailing characters up to U+0020 (blanks
// and control characters).
QString SupprimerBlancsEtControles(QStringView texte);

// Seed (4 bytes, little-endian) followed by the bytes and 1 to 16 padding
// bytes, each holding the padding length, combined with the keystream:
// 4 + 16·(L div 16 + 1) bytes for L bytes.
QByteArray Brouiller(const QByteArray& octets);
// The UTF-8 bytes (no byte-order mark) of the text without its surrounding
// blanks and control characters, scrambled.
QByteArray BrouillerTexte(QStringView texte);
// The bytes back; False (and an empty result) when the length is not 4 plus
// a positive multiple of 16 or the padding is wrong.
bool Debrouiller(const QByteArray& brouille, QByteArray& resultat);
// As above, the bytes decoded from UTF-8.
bool DebrouillerTexte(const QByteArray& brouille, QString& resultat);
// The text back; raises the general exception "Erreur de déchiffrement." on
// False.
QString TexteDebrouille(const QByteArray& brouille);

// -1, 0 or 1: equal when both are the same bytes; otherwise the unscrambled
// texts (TexteDebrouille, raising) compared linguistically in the current
// regional settings, ignoring case with coIgnoreCase and accents with
// coIgnoreNonSpace (other options are not used).
int32_t ComparerBrouilles(const QByteArray& a, const QByteArray& b, TCompareOptions options);

// Combines nombre bytes of the source with the keystream keyed by the key's
// bytes (at least one), as 16-bit little-endian words, into the destination
// (which may be the source). Raises ERangeError "La mémoire tampon de
// chiffrement doit être de taille paire" for an odd count.
void AppliquerFlux(const void* source, void* destination, qsizetype nombre, const void* cle, int32_t longueurCle);

// The text of the legacy scrambled form: seed, then UTF-16 units combined
// with the keystream, no padding, cut before the first zero unit. Fewer than
// 4 bytes give an empty text; an odd count after the seed raises the
// ERangeError above.
QString TexteDepuisAncienChiffrement(const void* octets, qsizetype longueur);

}  // namespace orvane
