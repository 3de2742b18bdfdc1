// Helpers of the metadata tests: a binary formatter over its own memory
// stream and the bytes written so far; the wire form of single values comes
// with it.
#pragma once

#include "serialisation/formatters/formateur_binaire.h"
#include "testing/formateur_binaire_essai.h"

#include <QBuffer>
#include <QByteArray>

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

}  // namespace orvane::test
