// The UTC text form of instants arrives in settings files and from servers:
// any text either reads back as an instant that writes the same text, or is
// refused with EConvertError.
#include "foundation/base/exceptions.h"
#include "foundation/values/instants.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const auto instant = orvane::ChaineIso8601EnInstantSysteme(texte);
    const QString ecrit = orvane::InstantSystemeEnChaineIso8601(instant);
    if (orvane::ChaineIso8601EnInstantSysteme(ecrit) != instant) __builtin_trap();
  } catch (const orvane::Exception&) {
  }
  return 0;
}
