/*
 * Holds the out-of-line parts of the exception base: the recorded address, the lazily built UTF-8
 * text and the raising of EAbort.
 */
#include "foundation/base/exceptions.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SOperationAbandonnee, "Opération abandonnée");

Exception::~Exception() = default;

const void* Exception::AdresseAppelant() noexcept { return __builtin_extract_return_addr(__builtin_return_address(0)); }

QString MessageException(const std::exception& e) {
  if (const auto* exception = dynamic_cast<const Exception*>(&e)) return exception->Message();
  return QString::fromUtf8(e.what());
}

const char* Exception::what() const noexcept {
  try {
    // Converted at the first call and kept; the returned pointer is valid until SetMessage or the
    // exception's end.
    if (utf8_.isEmpty() && !message_.isEmpty()) utf8_ = message_.toUtf8();
    return utf8_.constData();
  } catch (...) {
    // The conversion allocates and may throw, which in a noexcept function would end the process.
    return "Exception";
  }
}

EAbort::EAbort() : Exception(SOperationAbandonnee) {}

void Abort() { throw EAbort(); }

}  // namespace orvane
