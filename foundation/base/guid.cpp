/*
 * Converts a TGUID between its registry text, its 16-byte layout and the two words used for
 * ordering and hashing. Text is checked by TryFromString and parsed by Lire; FromString turns a
 * refusal into EConvertError. ToBytes, FromBytes and Mots agree on one byte order, so the sort
 * order is that of the stored bytes on any machine.
 */
#include "foundation/base/guid.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/octets_guid.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace orvane {

OV_TEXTE_RESSOURCE(SGuidIncorrect, "'%s' n'est pas une valeur GUID correcte");
OV_TEXTE_RESSOURCE(SGuidLongueurIncorrecte, "Un GUID occupe 16 octets, pas %d");

bool TGUID::TryFromString(const QString& texte, TGUID& resultat) {
  if (texte.size() != static_cast<qsizetype>(TailleTexte)) return false;
  char latin[TailleTexte];
  for (size_t i = 0; i < TailleTexte; ++i) {
    const char16_t c = texte.at(static_cast<qsizetype>(i)).unicode();
    // Refused before the cast to char: cut to one byte, U+0141 would become 0x41 and pass for the
    // digit 'A'.
    if (c > 0x7F) return false;
    latin[i] = static_cast<char>(c);
  }
  // Lire fills the fields as it goes, so it works on a local value; a text that fails halfway
  // leaves resultat as it was.
  TGUID g;
  if (!Lire(std::string_view(latin, TailleTexte), g)) return false;
  resultat = g;
  return true;
}

TGUID TGUID::FromString(const QString& texte) {
  TGUID g;
  if (!TryFromString(texte, g)) throw EConvertError(SGuidIncorrect, {texte});
  return g;
}

TGUID TGUID::FromBytes(const QByteArray& octets) {
  if (octets.size() != static_cast<qsizetype>(TailleOctets))
    throw EConvertError(SGuidLongueurIncorrecte, {static_cast<int>(octets.size())});
  // LireOctetsGuid reads 16 bytes without knowing the length, hence the test above.
  return LireOctetsGuid(octets.constData());
}

QString TGUID::ToString() const {
  static constexpr char chiffres[] = "0123456789ABCDEF";
  char t[TailleTexte];
  // Writes from the lowest digit backwards, which keeps leading zeros: D2 = 0x1D75 at position 10
  // puts '5' at 13 and '1' at 10.
  auto ecrire = [&](size_t position, uint64_t valeur, size_t count) {
    for (size_t i = 0; i < count; ++i) t[position + count - 1 - i] = chiffres[(valeur >> (4 * i)) & 0xF];
  };
  t[0] = '{';
  ecrire(1, D1, 8);
  t[9] = '-';
  ecrire(10, D2, 4);
  t[14] = '-';
  ecrire(15, D3, 4);
  t[19] = '-';
  ecrire(20, D4[0], 2);
  ecrire(22, D4[1], 2);
  t[24] = '-';
  for (size_t i = 2; i < 8; ++i) ecrire(25 + 2 * (i - 2), D4[i], 2);
  t[37] = '}';
  return QString::fromLatin1(t, TailleTexte);
}

void EcrireOctetsGuid(const TGUID& guid, void* sortie) {
  auto* o = static_cast<uint8_t*>(sortie);
  for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(guid.D1 >> (8 * i));
  o[4] = static_cast<uint8_t>(guid.D2);
  o[5] = static_cast<uint8_t>(guid.D2 >> 8);
  o[6] = static_cast<uint8_t>(guid.D3);
  o[7] = static_cast<uint8_t>(guid.D3 >> 8);
  std::memcpy(o + 8, guid.D4.data(), 8);
}

TGUID LireOctetsGuid(const void* entree) {
  const auto* o = static_cast<const uint8_t*>(entree);
  TGUID g;
  // Each byte is widened before its shift; as an int, a byte of 0x80 or more shifted by 24 would
  // not fit.
  g.D1 = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
  g.D2 = static_cast<uint16_t>(o[4] | o[5] << 8);
  g.D3 = static_cast<uint16_t>(o[6] | o[7] << 8);
  std::memcpy(g.D4.data(), o + 8, 8);
  return g;
}

namespace {
// The 16-byte layout as two words whose order is the layout's byte order.
struct TMotsGuid {
  uint64_t haut;
  uint64_t bas;
  friend constexpr auto operator<=>(const TMotsGuid&, const TMotsGuid&) = default;
};
TMotsGuid Mots(const TGUID& g) {
  uint8_t o[TGUID::TailleOctets];
  if constexpr (std::endian::native == std::endian::little && sizeof(TGUID) == TGUID::TailleOctets)
    std::memcpy(o, &g, sizeof o);  // the layout is the object's own bytes
  else
    EcrireOctetsGuid(g, o);
  // Read big-endian so that the first byte weighs most. D1 = 256 is stored 00 01 00 00 and
  // therefore sorts before D1 = 1, stored 01 00 00 00.
  return {qFromBigEndian<uint64_t>(o), qFromBigEndian<uint64_t>(o + 8)};
}
}  // namespace

bool operator<(const TGUID& a, const TGUID& b) { return Mots(a) < Mots(b); }

QByteArray TGUID::ToBytes() const {
  QByteArray octets(static_cast<qsizetype>(TailleOctets), Qt::Uninitialized);
  EcrireOctetsGuid(*this, octets.data());
  return octets;
}

}  // namespace orvane

size_t std::hash<orvane::TGUID>::operator()(const orvane::TGUID& g) const noexcept {
  const auto m = orvane::Mots(g);
  // Unsigned products wrap modulo 2^64; the shifts bring high bits down, so that the low bits
  // depend on them too.
  uint64_t h = m.haut ^ (m.bas * 0x9E3779B97F4A7C15u);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9u;
  h ^= h >> 29;
  return static_cast<size_t>(h);
}
