// TGUID: the 128-bit identifier of interfaces, services and classes.
// Its text form is the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// (38 characters, upper-case hexadecimal); its byte form is the 16-byte
// memory layout: D1, D2 and D3 little-endian, then the 8 bytes of D4.
//
//   static constexpr TGUID IID = TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}");
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace orvane {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  static constexpr size_t TailleTexte = 38;
  static constexpr size_t TailleOctets = 16;

  // The GUID of a registry text, at compile time; a malformed text does not compile.
  static consteval TGUID Parse(std::string_view texte) {
    TGUID g;
    if (!Lire(texte, g)) throw "GUID mal formé";
    return g;
  }
  // The GUID of a registry text; raises EConvertError
  // "'%s' n'est pas une valeur GUID correcte" when malformed.
  static TGUID FromString(const QString& texte);
  // False, and nothing changed, when the text is not a registry-form GUID.
  static bool TryFromString(const QString& texte, TGUID& resultat);
  // The GUID of its 16-byte memory layout; raises EConvertError on another length.
  static TGUID FromBytes(const QByteArray& octets);

  QString ToString() const;
  QByteArray ToBytes() const;
  constexpr bool IsNull() const { return *this == TGUID{}; }

  // Compared as two words: the defaulted comparison calls memcmp for D4.
  friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
    const auto x = std::bit_cast<std::array<uint64_t, 2>>(a);
    const auto y = std::bit_cast<std::array<uint64_t, 2>>(b);
    return x[0] == y[0] && x[1] == y[1];
  }
  // Ordered by the 16-byte memory layout, byte by byte.
  friend bool operator<(const TGUID& a, const TGUID& b);

 private:
  static constexpr int Hexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }
  // Reads count hexadecimal digits at position; false on a non-digit.
  static constexpr bool LireHexa(std::string_view t, size_t position, size_t count, uint64_t& valeur) {
    valeur = 0;
    for (size_t i = 0; i < count; ++i) {
      const int h = Hexa(t[position + i]);
      if (h < 0) return false;
      valeur = valeur * 16 + static_cast<uint64_t>(h);
    }
    return true;
  }

 public:
  // Parses the registry form from Latin-1 text; false when malformed.
  static constexpr bool Lire(std::string_view t, TGUID& g) {
    if (t.size() != TailleTexte || t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' || t[19] != '-' ||
        t[24] != '-')
      return false;
    uint64_t v = 0;
    if (!LireHexa(t, 1, 8, v)) return false;
    g.D1 = static_cast<uint32_t>(v);
    if (!LireHexa(t, 10, 4, v)) return false;
    g.D2 = static_cast<uint16_t>(v);
    if (!LireHexa(t, 15, 4, v)) return false;
    g.D3 = static_cast<uint16_t>(v);
    for (size_t i = 0; i < 8; ++i) {
      const size_t position = i < 2 ? 20 + 2 * i : 25 + 2 * (i - 2);
      if (!LireHexa(t, position, 2, v)) return false;
      g.D4[i] = static_cast<uint8_t>(v);
    }
    return true;
  }
};

static_assert(sizeof(TGUID) == TGUID::TailleOctets);

// The GUID of IInterface, the root of every interface.
inline constexpr TGUID IID_IInterface = TGUID::Parse("{00000000-0000-0000-C000-000000000046}");

}  // namespace orvane

template <>
struct std::hash<orvane::TGUID> {
  size_t operator()(const orvane::TGUID& g) const noexcept;
};
