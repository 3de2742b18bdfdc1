// Certificate chains and trust: which certificates the system trusts and
// how a certificate's chain of issuers is found. Trust anchors are the
// certificates of the "ROOT" stores and the anchors that the system itself
// trusts (its CA bundle); intermediates are taken from the "CA" stores and
// from the certificates that came with the certificate in its PFX. The
// machine's chain engine reads the machine's stores only; the user's reads
// the user's stores as well.
//
//   STACK_OF(X509)* chaine = ConstruireChaineX509(contexte, false);   // leaf first
//   ...
//   sk_X509_pop_free(chaine, X509_free);
//
// The stores are read at each call; nothing is cached. Thread-safe.
#pragma once

#include "foundation/crypto/contexte_certificat.h"

#include <openssl/types.h>
#include <openssl/x509.h>

namespace orvane {

// A new X.509 store of the trust anchors (the caller frees it).
X509_STORE* CreerMagasinAncres(bool avecUtilisateur);
// The intermediates of the "CA" stores (the caller frees the stack and its certificates).
STACK_OF(X509) * CertificatsIntermediaires(bool avecUtilisateur);
// The chain of the context's certificate, leaf first, as far as the anchors
// and intermediates reach, whatever its validity; the leaf alone when no
// issuer is found. nullptr only when the library fails (allocation).
STACK_OF(X509) * ConstruireChaineX509(const TContexteCertificat* contexte, bool avecUtilisateur);
// True when the certificate is one of the system's own anchors.
bool EstAncreSysteme(X509* certificat);

}  // namespace orvane
