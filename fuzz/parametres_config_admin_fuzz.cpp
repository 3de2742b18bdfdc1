// The configuration mode's parameter text arrives on the command line of an
// elevated process: any text either decodes, and then its encoding is a
// fixed point of decoding and encoding again, or is refused by an exception.
#include "application/config_systeme/param_config_admin_windows.h"
#include "foundation/base/exceptions.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TypeParamConfigAdminWindows p;
  try {
    p = DecoderParamConfigAdminWindows(texte);
  } catch (const Exception&) {
    return 0;
  }
  const QString encode = EncoderParamConfigAdminWindows(p);
  try {
    if (!(DecoderParamConfigAdminWindows(encode) == p)) std::abort();
  } catch (const Exception&) {
    std::abort();
  }
  if (EncoderParamConfigAdminWindows(DecoderParamConfigAdminWindows(encode)) != encode) std::abort();
  return 0;
}
