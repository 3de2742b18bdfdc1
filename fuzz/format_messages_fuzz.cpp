// Message patterns and GUID texts come from translation dictionaries and
// settings files: any text must either format or raise EConvertError.
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/base/guid.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    (void)orvane::Format(texte, {-2, 5u, 3.25, QStringLiteral("abc"), static_cast<long long>(1) << 40});
  } catch (const orvane::EConvertError&) {
  }
  orvane::TGUID g;
  if (orvane::TGUID::TryFromString(texte, g) && orvane::TGUID::FromString(g.ToString()) != g) __builtin_trap();
  return 0;
}
