// Digests (MD5, SHA-1, SHA-256, SHA-384): one routine over a buffer, a byte
// array, a text or a stream, the fixed-size digest values with their
// upper-case hexadecimal text forms, and the digest-size check every caller
// relies on. Digests serve as certificate thumbprints, integrity checks and
// key derivation.
//
//   TypeEmpreinteSha256 e = EmpreinteSha256DeChaine(u"abc"_qs);
//   EmpreinteSha256EnHexa(e);     // "BA7816BF8F01CFEA..."
//   CalculerEmpreinte(BCRYPT_SHA384_ALG_HANDLE, p, n, sortie, 48);
//
// Stateless; algorithms come from the calling thread's cache. A stream must
// not be used by another thread while it is hashed.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/crypto/algorithmes_crypto.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(STailleEmpreinteIncorrecte, "La valeur de hachage n'a pas la taille attendue");

using TypeEmpreinteMd5 = std::array<uint8_t, 16>;
using TypeEmpreinteSha256 = std::array<uint8_t, 32>;
using TValeurEmpreinteSha1 = std::array<uint8_t, 20>;

// The key of certificate lookups and caches.
struct TypeEmpreinteSha1 {
  TValeurEmpreinteSha1 Valeur{};

  friend bool operator==(const TypeEmpreinteSha1&, const TypeEmpreinteSha1&) = default;
};

// The general exception "La valeur de hachage n'a pas la taille attendue".
Exception ExceptionTailleEmpreinte();

// The digest length of the algorithm in bytes.
int32_t LongueurEmpreinte(TypeAlgorithmeCrypto algorithme);

// Writes the digest of the data into the output, whose length must be the
// algorithm's digest length (else ExceptionTailleEmpreinte, before anything
// is hashed). Library failures raise "Échec de l'opération de hachage
// (%2:s, 0x%0:.8x) : %1:s".
void CalculerEmpreinte(TypeAlgorithmeCrypto algorithme, const void* donnees, qsizetype longueur, void* sortie,
                       int32_t longueurSortie);
void CalculerEmpreinteOctets(TypeAlgorithmeCrypto algorithme, const QByteArray& octets, void* sortie,
                             int32_t longueurSortie);
// The digest of the text's UTF-8 bytes, without a byte-order mark.
void CalculerEmpreinteTexte(TypeAlgorithmeCrypto algorithme, QStringView texte, void* sortie, int32_t longueurSortie);
// The digest of the whole stream, whatever its position. A memory stream
// (QBuffer) is hashed in place; any other stream is read from 0 in chunks of
// 16384 bytes and put back at its position, also when a read fails
// (EReadError "Erreur de lecture du flux").
void CalculerEmpreinteFlux(TypeAlgorithmeCrypto algorithme, QIODevice& flux, void* sortie, int32_t longueurSortie);

TypeEmpreinteMd5 EmpreinteMd5(const void* donnees, qsizetype longueur);
TypeEmpreinteMd5 EmpreinteMd5DeChaine(QStringView texte);
TypeEmpreinteMd5 EmpreinteMd5DeFlux(QIODevice& flux);
TypeEmpreinteSha256 EmpreinteSha256DeOctets(const QByteArray& octets);
TypeEmpreinteSha256 EmpreinteSha256DeChaine(QStringView texte);
TypeEmpreinteSha256 EmpreinteSha256DeFlux(QIODevice& flux);

// Upper-case hexadecimal, first byte first.
QString EmpreinteMd5EnHexa(const TypeEmpreinteMd5& empreinte);
QString EmpreinteSha256EnHexa(const TypeEmpreinteSha256& empreinte);
QString EmpreinteSha1EnHexa(const TypeEmpreinteSha1& empreinte);
// The value of exactly 64 (40) upper-case hexadecimal digits; anything else
// raises EConvertError "Valeur héxadécimale incorrecte".
TypeEmpreinteSha256 EmpreinteSha256DepuisHexa(QStringView texte);
TypeEmpreinteSha1 EmpreinteSha1DepuisHexa(QStringView texte);

bool EmpreintesSha256Egales(const TypeEmpreinteSha256& a, const TypeEmpreinteSha256& b);
bool EmpreintesSha256Differentes(const TypeEmpreinteSha256& a, const TypeEmpreinteSha256& b);

}  // namespace orvane
