#include "foundation/base/exceptions.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SOperationAbandonnee, "Opération abandonnée");

Exception::~Exception() = default;

const char* Exception::what() const noexcept {
  try {
    if (utf8_.isEmpty() && !message_.isEmpty()) utf8_ = message_.toUtf8();
    return utf8_.constData();
  } catch (...) {
    return "Exception";
  }
}

EAbort::EAbort() : Exception(SOperationAbandonnee) {}

void Abort() { throw EAbort(); }

}  // namespace orvane
