// The clear header of an envelope as tests write it by hand, to feed a
// reader envelopes of every shape, well-formed or not:
//
//   QByteArray e = EnteteEnveloppeEssai(14, AutorisationRequete, 1, 48) + QByteArray(48, 'x');
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace orvane::test {

// Protocol, flags, exchange number and length of what follows, each on four
// little-endian bytes.
inline QByteArray EnteteEnveloppeEssai(uint32_t protocole, int32_t autorisations, int32_t numero, uint32_t longueur) {
  QByteArray e(16, '\0');
  qToLittleEndian<uint32_t>(protocole, e.data());
  qToLittleEndian<int32_t>(autorisations, e.data() + 4);
  qToLittleEndian<int32_t>(numero, e.data() + 8);
  qToLittleEndian<uint32_t>(longueur, e.data() + 12);
  return e;
}

}  // namespace orvane::test
