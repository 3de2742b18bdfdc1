/*
 * Keeps the counted certificate context alive and reads what belongs to it: the X.509 certificate
 * from DER or PEM, its encoding and thumbprint, its private key and its friendly name. The key and
 * the name may live in files, which are read again at each request and never cached in the
 * context. The readers clear the library's error queue after a failed attempt, so that a stale
 * error is not mistaken later for the failure of another operation on the same thread.
 */
#include "foundation/crypto/contexte_certificat.h"

#include "platform/systeme/fichiers_systeme.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace orvane {

TContexteCertificat* CreerContexteCertificat(X509* certificat) {
  auto* contexte = new TContexteCertificat;
  contexte->Certificat = certificat;
  return contexte;
}

TContexteCertificat* DupliquerContexteCertificat(TContexteCertificat* contexte) {
  // Relaxed order is enough: the caller already holds the context, so it cannot be freed during
  // the increment.
  if (contexte) contexte->References.fetch_add(1, std::memory_order_relaxed);
  return contexte;
}

void LibererContexteCertificat(TContexteCertificat* contexte) {
  if (!contexte) return;
  // fetch_sub answers the count before the subtraction, so 1 means that this was the last holder.
  // The acquire-release order makes what other holders wrote visible before the members are freed.
  if (contexte->References.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  X509_free(contexte->Certificat);
  EVP_PKEY_free(contexte->ClePrivee);  // the library wipes the key material
  sk_X509_pop_free(contexte->Compagnons, X509_free);
  delete contexte;
}

X509* LireCertificatX509(const QByteArray& octets) {
  if (octets.isEmpty()) return nullptr;
  const auto* debut = reinterpret_cast<const unsigned char*>(octets.constData());
  // d2i_X509 moves this pointer past what it parsed, so debut is kept apart to measure how much
  // was used.
  const unsigned char* p = debut;
  // DER: the whole buffer must be the one certificate.
  if (X509* x = d2i_X509(nullptr, &p, static_cast<long>(octets.size()))) {
    // A certificate followed by further bytes is not accepted as DER; it is dropped and the buffer
    // is tried as PEM.
    if (p == debut + octets.size()) return x;
    X509_free(x);
  }
  ERR_clear_error();
  BIO* bio = BIO_new_mem_buf(octets.constData(), static_cast<int>(octets.size()));
  if (!bio) return nullptr;
  X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ERR_clear_error();
  return x;
}

QByteArray CertificatX509EnDer(const X509* certificat) {
  // A null pointer makes i2d_X509 allocate the output itself, which is why it is copied and then
  // released with OPENSSL_free.
  unsigned char* der = nullptr;
  const int longueur = i2d_X509(certificat, &der);
  if (longueur <= 0) return QByteArray();
  QByteArray resultat(reinterpret_cast<const char*>(der), longueur);
  OPENSSL_free(der);
  return resultat;
}

QByteArray EmpreinteSha1X509(const X509* certificat) {
  unsigned char empreinte[EVP_MAX_MD_SIZE];
  unsigned int longueur = 0;
  if (!certificat || X509_digest(certificat, EVP_sha1(), empreinte, &longueur) != 1 || longueur != 20)
    return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(empreinte), 20);
}

namespace {

// Supplies no passphrase: a protected key fails to read instead of the
// library asking on the terminal or reading standard input.
int SansPhraseSecrete(char* /*tampon*/, int /*taille*/, int /*ecriture*/, void* /*donnees*/) { return -1; }

}  // namespace

EVP_PKEY* ClePriveeContexte(const TContexteCertificat* contexte) {
  if (!contexte) return nullptr;
  if (contexte->ClePrivee) {
    // The extra reference lets the caller free the key in the same way whether it came from memory
    // or from the file.
    EVP_PKEY_up_ref(contexte->ClePrivee);
    return contexte->ClePrivee;
  }
  if (contexte->FichierCle.isEmpty()) return nullptr;
  QByteArray pem;
  if (!plateforme::LireFichierRegulier(contexte->FichierCle, kTailleMaxFichierCertificat, false, pem)) return nullptr;
  BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
  EVP_PKEY* cle = bio ? PEM_read_bio_PrivateKey(bio, nullptr, SansPhraseSecrete, nullptr) : nullptr;
  BIO_free(bio);
  // The buffer holds the private key's file text, so it is wiped whether or not the parsing
  // succeeded.
  OPENSSL_cleanse(pem.data(), static_cast<size_t>(pem.size()));
  ERR_clear_error();
  // A key that does not belong to the certificate is no key of it.
  if (cle && X509_check_private_key(contexte->Certificat, cle) != 1) {
    EVP_PKEY_free(cle);
    ERR_clear_error();
    return nullptr;
  }
  return cle;
}

QString NomConvivialContexte(const TContexteCertificat* contexte) {
  if (!contexte) return QString();
  // A file that can be read wins even when it is empty; a failed read falls back to the name held
  // in the context, then to the alias.
  if (!contexte->FichierNom.isEmpty()) {
    QByteArray nom;
    if (plateforme::LireFichierRegulier(contexte->FichierNom, kTailleMaxFichierCertificat, false, nom))
      return QString::fromUtf8(nom);
  }
  if (!contexte->NomConvivial.isEmpty()) return contexte->NomConvivial;
  int longueur = 0;
  // The alias stays owned by the certificate, so it is copied by its length and not freed.
  const unsigned char* alias = X509_alias_get0(contexte->Certificat, &longueur);
  return alias ? QString::fromUtf8(reinterpret_cast<const char*>(alias), longueur) : QString();
}

}  // namespace orvane
