/*
 * Turns OpenSSL failures into exceptions with a formatted message. The raising forms go through
 * TexteDerniereErreurCrypto, which takes the error from the calling thread's queue and empties it,
 * so a second report of the same failure would find code 0.
 */
#include "foundation/crypto/exception_chiffrement.h"

#include "foundation/base/format.h"

#include <openssl/err.h>

namespace orvane {

EExceptionChiffrement ExceptionChiffrement(const MotifErreurSysteme& motif, int32_t code, QStringView complement) {
  return EExceptionChiffrement(TexteErreurSysteme(motif, code, complement));
}

EExceptionChiffrement ExceptionEchecChiffrement() { return EExceptionChiffrement(SEchecOperationChiffrement); }

uint32_t DerniereErreurCrypto() {
  // The first error queued is the one that explains the failure.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  return static_cast<uint32_t>(code);
}

QString TexteErreurCrypto(uint32_t code) {
  // Code 0 means that nothing was queued.
  if (code == 0) return QString();
  const char* raison = ERR_reason_error_string(code);
  return raison ? QString::fromUtf8(raison) : QString();
}

QString TexteDerniereErreurCrypto(const MotifErreurSysteme& motif, QStringView appel) {
  // Read once into a local: the message needs the code twice, and reading it clears the queue.
  const uint32_t code = DerniereErreurCrypto();
  return Format(motif.Charger(), {code, TexteErreurCrypto(code), appel.toString()});
}

Exception ExceptionErreurCrypto(const MotifErreurSysteme& motif, QStringView appel) {
  return Exception(TexteDerniereErreurCrypto(motif, appel));
}

Exception ExceptionErreurCrypto(QStringView appel) { return ExceptionErreurCrypto(SErreurInterneSysteme, appel); }

EExceptionChiffrement ExceptionChiffrementCrypto(const MotifErreurSysteme& motif, QStringView appel) {
  return EExceptionChiffrement(TexteDerniereErreurCrypto(motif, appel));
}

// An entry left behind would be the oldest one, and so be reported as the cause of a later,
// unrelated failure.
void OublierErreursCrypto() { ERR_clear_error(); }

}  // namespace orvane
