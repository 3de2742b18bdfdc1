// The incorrect addresses come from a server: whatever the clear content,
// reading either raises the reader's exception or gives entries that each
// took at least their three length fields, never more than the content.
#include "foundation/base/exceptions.h"
#include "mail/composition/adresses_incorrectes.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  try {
    const std::vector<TypeAdresseIncorrecte> adresses = LireAdressesIncorrectes(octets);
    if (adresses.size() * 12 > taille) __builtin_trap();
  } catch (const Exception&) {
  }
  return 0;
}
