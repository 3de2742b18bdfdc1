/*
 * Rounds doubles with a tolerance, computes CRC-16 and CRC-32 checksums, counts set bits and
 * orders doubles. DoubleEnEntier filters NaN and out-of-range values before it relies on Arrondir,
 * and the CRC-32 routines all end in zlib's crc32, with the running value passed from call to
 * call.
 */
#include "foundation/values/methodes_mathematiques.h"

#include "foundation/text/comparaisons.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace orvane {

namespace {

constexpr double kEntierMax = 2147483647.0;

// The CRC-16/ARC table: polynomial 0x8005 reflected (0xA001).
constexpr std::array<uint16_t, 256> TableCrc16() {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i;
    // One step per bit of the index: entry 1 becomes 0xA001, then 0xF001, and ends at 0xC0C1 after
    // eight steps.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    table[i] = static_cast<uint16_t>(crc);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTableCrc16 = TableCrc16();

// zlib's crc32 takes its length as a 32-bit unsigned count.
uint32_t Crc32Zlib(uint32_t valeur, const void* tampon, uint32_t taille) {
  return static_cast<uint32_t>(crc32(valeur, static_cast<const Bytef*>(tampon), taille));
}

}  // namespace

double TMethodesMathematique::Arrondir(double valeur, TRoundingMode mode) {
  if (!std::isfinite(valeur)) return valeur;
  switch (mode) {
    case rmNearest: return std::floor(valeur + 0.5 + Tolerance);
    // 2.9999999999999 lies 1e-13 below 3, so adding 1e-12 carries it past 3 and floor gives 3.
    case rmDown: return std::floor(valeur + Tolerance);
    case rmUp: return std::ceil(valeur - Tolerance);
    case rmTruncate: break;
  }
  // The tolerance must push away from zero: -2.9999999999999 has to move down to be cut to -3.
  const double signe = valeur > 0 ? 1.0 : (valeur < 0 ? -1.0 : 0.0);
  return std::trunc(valeur + signe * Tolerance);
}

int32_t TMethodesMathematique::DoubleEnEntier(double valeur, TRoundingMode mode) {
  // NaN fails both comparisons below and would reach the integer cast, whose result is then
  // undefined; the infinities are caught by the limits.
  if (std::isnan(valeur)) return 0;
  if (valeur > kEntierMax) return 2147483647;
  if (valeur < -kEntierMax) return -2147483647;
  // Within the range the rounded value stays within it too.
  return static_cast<int32_t>(Arrondir(valeur, mode));
}

uint16_t TMethodesMathematique::Crc16(const void* tampon, uint32_t taille) {
  const auto* octets = static_cast<const uint8_t*>(tampon);
  uint16_t crc = 0;
  for (uint32_t i = 0; i < taille; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ kTableCrc16[(crc ^ octets[i]) & 0xFF]);
  return crc;
}

uint32_t TMethodesMathematique::Crc32(const void* tampon, int32_t taille, uint32_t valeurInitiale) {
  if (taille <= 0) return valeurInitiale;
  return Crc32Zlib(valeurInitiale, tampon, static_cast<uint32_t>(taille));
}

uint32_t TMethodesMathematique::Crc32(const QByteArray& donnees, uint32_t valeurInitiale) {
  uint32_t crc = valeurInitiale;
  // By pieces, so that arrays beyond 2 GiB are covered whole.
  constexpr qsizetype kMorceau = qsizetype{1} << 30;
  // An empty array skips the loop and gives back valeurInitiale.
  for (qsizetype debut = 0; debut < donnees.size(); debut += kMorceau) {
    const qsizetype n = std::min(kMorceau, donnees.size() - debut);
    crc = Crc32Zlib(crc, donnees.constData() + debut, static_cast<uint32_t>(n));
  }
  return crc;
}

uint32_t TMethodesMathematique::Crc32_Old(const QString& chaine) {
  QByteArray octets;
  octets.reserve(chaine.size() * 2);
  for (const QChar c : chaine) {
    // Low byte first whatever the machine's byte order, so the checksum of a text is the same
    // everywhere.
    octets.append(static_cast<char>(c.unicode() & 0xFF));
    octets.append(static_cast<char>(c.unicode() >> 8));
  }
  // zlib inverts the register on entry and on exit: 0xFFFFFFFF makes it start at 0, and the outer
  // inversion undoes the last one. An empty text gives 0.
  return ~Crc32(octets, 0xFFFFFFFFu);
}

int32_t TMethodesMathematique::CompterElements(const void* ensemble, int32_t taille) {
  const auto* octets = static_cast<const uint8_t*>(ensemble);
  int32_t n = 0;
  for (int32_t i = 0; i < taille; ++i) n += std::popcount(octets[i]);
  return n;
}

int32_t CompareDoubles(double a, double b) {
  int32_t r = 0;
  ComparerReelsOrdreTotal(a, b, r);
  return r;
}

}  // namespace orvane
