// The binary formatter in tests: bytes as hexadecimal text and back, the
// wire form of single values (to write expected byte sequences field by
// field), and a binary formatter over a memory stream that the test keeps.
//
//   Binaire b;
//   b.f->EcrireInteger(7);
//   EXPECT_EQ(Hex(b.Ecrits()), Hex(Entier(7)));
#pragma once

#include "foundation/base/guid.h"
#include "serialisation/formatters/formateur_binaire.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace orvane::test {

// "FE FF" for the bytes FE FF.
inline QString Hex(const QByteArray& octets) { return QString::fromLatin1(octets.toHex(' ').toUpper()); }
inline QByteArray Octets(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }

// A signed 32-bit value, little-endian.
inline QByteArray Entier(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  QByteArray octets;
  for (int i = 0; i < 4; ++i) octets.append(static_cast<char>((u >> (8 * i)) & 0xFF));
  return octets;
}
inline QByteArray Octet(uint8_t v) { return QByteArray(1, static_cast<char>(v)); }
inline QByteArray Booleen(bool v) { return Octet(v ? 1 : 0); }
// A string: its UTF-8 length, then its bytes.
inline QByteArray Chaine(const QString& texte) {
  const QByteArray utf8 = texte.toUtf8();
  return Entier(static_cast<int32_t>(utf8.size())) + utf8;
}
inline QByteArray Guid(const TGUID& g) { return g.ToBytes(); }
inline QByteArray Double(double v) {
  QByteArray octets(8, 0);
  std::memcpy(octets.data(), &v, 8);
  return octets;
}

// A binary formatter over a memory stream that the test keeps.
struct Binaire {
  explicit Binaire(const QByteArray& donnees = {}) {
    tampon.setData(donnees);
    tampon.open(QIODevice::ReadWrite);
    f = Creer<TBinaryFormatter>(&tampon);
  }
  QByteArray Ecrits() const { return tampon.data(); }
  // Back to the start, to read what was written.
  void Relire() { tampon.seek(0); }
  bool Fini() const { return tampon.atEnd(); }

  QBuffer tampon;
  IPtr<IBinaryFormatter> f;
};

}  // namespace orvane::test
