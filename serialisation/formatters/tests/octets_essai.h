// Helpers of the metadata tests: a binary formatter over its own memory
// stream, the bytes written so far, and the wire form of a few values, to
// write expected byte sequences by hand.
#pragma once

#include "serialisation/formatters/formateur_binaire.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane::test {

inline IPtr<IBinaryFormatter> NouveauFormateur() { return Creer<TBinaryFormatter>(); }

// Everything written on the formatter's memory stream.
inline QByteArray Octets(IFormatter* f) { return static_cast<QBuffer*>(f->GetFlux())->data(); }

// Goes back to the start, to read what was written.
inline void Rembobiner(IFormatter* f) { f->GetFlux()->seek(0); }

// A formatter over these bytes, ready to read them.
inline IPtr<IBinaryFormatter> FormateurSur(const QByteArray& octets) {
  IPtr<IBinaryFormatter> f = NouveauFormateur();
  f->GetFlux()->write(octets);
  Rembobiner(f.get());
  return f;
}

// A signed 32-bit value, little-endian.
inline QByteArray Entier(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  QByteArray octets;
  for (int i = 0; i < 4; ++i) octets.append(static_cast<char>((u >> (8 * i)) & 0xFF));
  return octets;
}

// A string: its UTF-8 length, then its bytes.
inline QByteArray Chaine(const QString& texte) {
  const QByteArray utf8 = texte.toUtf8();
  return Entier(static_cast<int32_t>(utf8.size())) + utf8;
}

}  // namespace orvane::test
