// The certificate context: what the system keeps for one certificate, the
// counterpart of the Windows certificate context. It holds the
// X.509 certificate, its private key (in memory after a PFX import, or in
// the key file of a folder store, read on demand), its properties (the
// friendly name and any other identified property) and the certificates
// that came with it in its PFX, which chain building may use.
//
//   TContexteCertificat* c = CreerContexteCertificat(x509);   // takes x509 over
//   TContexteCertificat* d = DupliquerContexteCertificat(c);  // one more holder
//   LibererContexteCertificat(c);
//   LibererContexteCertificat(d);                             // freed here
//
// A context is counted (atomically): duplicating adds a holder, and the
// context goes with its last holder, so duplicates share one set of
// properties. Its content is used by one thread at a time.
#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/types.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdint>
#include <map>

namespace orvane {

// The largest certificate, key or friendly-name file that a store reads:
// larger files (and anything but a regular file) are not read.
inline constexpr uint64_t kTailleMaxFichierCertificat = uint64_t{1} << 20;

// Property identifiers.
inline constexpr uint32_t CERT_KEY_PROV_INFO_PROP_ID = 2;
inline constexpr uint32_t CERT_HASH_PROP_ID = 3;  // the SHA-1 thumbprint
inline constexpr uint32_t CERT_FRIENDLY_NAME_PROP_ID = 11;

struct TContexteCertificat {
  // The certificate (one reference, owned).
  X509* Certificat = nullptr;
  // A private key held in memory (owned), or nullptr.
  EVP_PKEY* ClePrivee = nullptr;
  // False when the key may live only in this process (a PFX imported
  // without persistence): adding the certificate to a store writes no key.
  bool ClePersistante = true;
  // The files of a folder store that hold the key and the friendly name
  // (empty outside a folder store; the files need not exist).
  QString FichierCle;
  QString FichierNom;
  // Properties other than the thumbprint and the friendly name.
  std::map<uint32_t, QByteArray> Proprietes;
  // The friendly name when it does not live in a file.
  QString NomConvivial;
  // The other certificates of the PFX the certificate came from (owned), or nullptr.
  STACK_OF(X509) * Compagnons = nullptr;

  std::atomic<int32_t> References{1};
};

// A new context on the certificate, which it takes over; one holder.
TContexteCertificat* CreerContexteCertificat(X509* certificat);
// Adds a holder and answers the same context.
TContexteCertificat* DupliquerContexteCertificat(TContexteCertificat* contexte);
// Drops a holder; the last one frees the context. nullptr is ignored.
void LibererContexteCertificat(TContexteCertificat* contexte);

// The certificate of DER bytes or of PEM text; nullptr when the bytes hold neither.
X509* LireCertificatX509(const QByteArray& octets);
// The DER bytes of the certificate.
QByteArray CertificatX509EnDer(const X509* certificat);
// The SHA-1 digest of the DER bytes (20 bytes); empty on failure.
QByteArray EmpreinteSha1X509(const X509* certificat);

// The private key of the context, one reference for the caller: the key in
// memory, else the one read from the key file; nullptr when there is none
// (or the file cannot be read, or its key is protected by a passphrase:
// none is ever asked for).
EVP_PKEY* ClePriveeContexte(const TContexteCertificat* contexte);

// The friendly name: the file's, else the one held, else the alias the
// certificate carried in its PFX; empty when none.
QString NomConvivialContexte(const TContexteCertificat* contexte);

}  // namespace orvane
