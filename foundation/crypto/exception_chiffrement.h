// The failures of the cryptographic layer: EExceptionChiffrement for failed
// encipherment, decipherment and signature, and the raising forms of the
// cryptographic library's calls, whose messages name the failing call, give
// the library's error code in hexadecimal and its text for that code.
//
//   if (!ok) throw ExceptionEchecChiffrement();
//   if (EVP_DigestUpdate(...) != 1) throw ExceptionErreurCrypto(SEchecHachage, u"EVP_DigestUpdate");
//
// Messages never carry key material or clear data: only call names, codes and
// the library's own texts. Stateless; the error queue read is the calling
// thread's.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/base/erreurs_systeme.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane {

// Not a serialisable exception: it never crosses the client-server link.
OV_DECLARER_EXCEPTION(EExceptionChiffrement, Exception);

OV_TEXTE_RESSOURCE(SEchecOperationChiffrement, "Échec de l'opération de chiffrement");
OV_TEXTE_RESSOURCE(SChiffrementImpossible, "Chiffrement impossible (%2:s, 0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SVerificationSignatureEchouee, "La vérification de la signature a échoué (%2:s, 0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SEchecHachage, "Échec de l'opération de hachage (%2:s, 0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SSignatureImpossible, "Signature impossible (%2:s, 0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SNomCertificatImpossible, "Impossible d'obtenir le nom du certificat (%2:s, 0x%0:.8x) : %1:s");

// The pattern (%0 code, %1 the system's text, %2 complement) formatted as a
// system error report (TexteErreurSysteme).
EExceptionChiffrement ExceptionChiffrement(const MotifErreurSysteme& motif, int32_t code, QStringView complement);
// "Échec de l'opération de chiffrement".
EExceptionChiffrement ExceptionEchecChiffrement();

// The oldest error of the calling thread's cryptographic-library queue (0 when
// empty); the queue is cleared.
uint32_t DerniereErreurCrypto();
// The library's text for an error code; empty when it has none.
QString TexteErreurCrypto(uint32_t code);
// The pattern formatted with the thread's last library error, its text and
// the name of the failing call; the queue is cleared.
QString TexteDerniereErreurCrypto(const MotifErreurSysteme& motif, QStringView appel);
// The general exception with that text (the standard pattern unless told).
Exception ExceptionErreurCrypto(const MotifErreurSysteme& motif, QStringView appel);
Exception ExceptionErreurCrypto(QStringView appel);
// EExceptionChiffrement with that text.
EExceptionChiffrement ExceptionChiffrementCrypto(const MotifErreurSysteme& motif, QStringView appel);

// Forgets the calling thread's pending library errors (after a failure that
// is answered with False rather than raised).
void OublierErreursCrypto();

}  // namespace orvane
