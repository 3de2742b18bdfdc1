// Certificates made by the tests themselves: keys, self-signed roots,
// intermediates and leaves with or without key usages, PFX files, and the
// certificate objects of the system built on them. Nothing is read from the
// machine; stores are moved under temporary roots (platform's
// racines_temporaires_essai.h).
//
//   TCertificatEssai racine = Emettre(Options().Cn(u"Racine"_qs).Ca(true), nullptr);
//   TCertificatEssai serveur =
//       Emettre(Options().Cn(u"localhost"_qs).Dns({u"localhost"_qs}).Eku("serverAuth"), &racine);
//   IPtr<ICertificat> c = serveur.AvecCle();
#pragma once

#include "foundation/crypto/certificat.h"
#include "foundation/crypto/contexte_certificat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

// A new EC P-256 key (fast to make).
inline EVP_PKEY* NouvelleCleEc() { return EVP_EC_gen("P-256"); }

// One RSA-2048 key for the whole program (slow to make), a new reference each call.
inline EVP_PKEY* CleRsaPartagee() {
  static EVP_PKEY* const cle = EVP_RSA_gen(2048);
  EVP_PKEY_up_ref(cle);
  return cle;
}

// What a test certificate holds; set with the chained setters below.
struct OptionsCertificat {
  QString cn;
  QString o;
  QStringList dns;
  QStringList ip;
  bool ca = false;
  // Comma-separated names, as the library's configuration writes them
  // ("serverAuth,clientAuth", "digitalSignature,keyEncipherment"); empty: no extension.
  std::string eku;
  std::string ku;
  // Validity, in seconds from now.
  long debut = -3600;
  long fin = 365L * 24 * 3600;
  // The serial, most significant byte first (DER content).
  QByteArray serie = QByteArray::fromHex("1001");
  bool rsa = false;

  OptionsCertificat& Cn(const QString& v) {
    cn = v;
    return *this;
  }
  OptionsCertificat& O(const QString& v) {
    o = v;
    return *this;
  }
  OptionsCertificat& Dns(const QStringList& v) {
    dns = v;
    return *this;
  }
  OptionsCertificat& Ip(const QStringList& v) {
    ip = v;
    return *this;
  }
  OptionsCertificat& Ca(bool v) {
    ca = v;
    return *this;
  }
  OptionsCertificat& Eku(const std::string& v) {
    eku = v;
    return *this;
  }
  OptionsCertificat& Ku(const std::string& v) {
    ku = v;
    return *this;
  }
  OptionsCertificat& Debut(long v) {
    debut = v;
    return *this;
  }
  OptionsCertificat& Fin(long v) {
    fin = v;
    return *this;
  }
  OptionsCertificat& Serie(const QByteArray& v) {
    serie = v;
    return *this;
  }
  OptionsCertificat& Rsa(bool v) {
    rsa = v;
    return *this;
  }
};
inline OptionsCertificat Options() { return OptionsCertificat(); }

// A certificate and its private key, owned.
class TCertificatEssai {
 public:
  TCertificatEssai() = default;
  TCertificatEssai(X509* x, EVP_PKEY* cle) : x_(x), cle_(cle) {}
  TCertificatEssai(TCertificatEssai&& autre) noexcept
      : x_(std::exchange(autre.x_, nullptr)), cle_(std::exchange(autre.cle_, nullptr)) {}
  TCertificatEssai& operator=(TCertificatEssai&& autre) noexcept {
    std::swap(x_, autre.x_);
    std::swap(cle_, autre.cle_);
    return *this;
  }
  ~TCertificatEssai() {
    X509_free(x_);
    EVP_PKEY_free(cle_);
  }

  X509* X() const { return x_; }
  EVP_PKEY* Cle() const { return cle_; }

  QByteArray Der() const { return CertificatX509EnDer(x_); }
  // The certificate without key.
  IPtr<ICertificat> SansCle() const {
    X509_up_ref(x_);
    return CertificatDepuisContexte(CreerContexteCertificat(x_), false);
  }
  // The certificate with its key in memory, and companions for its chain.
  IPtr<ICertificat> AvecCle(const std::vector<const TCertificatEssai*>& compagnons = {}) const {
    X509_up_ref(x_);
    TContexteCertificat* c = CreerContexteCertificat(x_);
    EVP_PKEY_up_ref(cle_);
    c->ClePrivee = cle_;
    if (!compagnons.empty()) {
      c->Compagnons = sk_X509_new_null();
      for (const TCertificatEssai* a : compagnons) {
        X509_up_ref(a->X());
        sk_X509_push(c->Compagnons, a->X());
      }
    }
    return CertificatDepuisContexte(c, false);
  }
  // A PFX of the certificate, its key and the others, under the password.
  QByteArray Pfx(const char* motDePasse, const std::vector<const TCertificatEssai*>& autres = {},
                 const char* nom = nullptr) const {
    STACK_OF(X509)* pile = sk_X509_new_null();
    for (const TCertificatEssai* a : autres) sk_X509_push(pile, a->X());
    PKCS12* p12 = PKCS12_create(motDePasse, nom, cle_, x_, pile, 0, 0, 0, 0, 0);
    sk_X509_free(pile);
    unsigned char* der = nullptr;
    const int n = p12 ? i2d_PKCS12(p12, &der) : -1;
    QByteArray octets = n > 0 ? QByteArray(reinterpret_cast<const char*>(der), n) : QByteArray();
    OPENSSL_free(der);
    PKCS12_free(p12);
    return octets;
  }

 private:
  X509* x_ = nullptr;
  EVP_PKEY* cle_ = nullptr;
};

inline void AjouterExtension(X509* x, X509V3_CTX* ctx, int nid, const std::string& valeur) {
  X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, ctx, nid, valeur.c_str());
  ASSERT_NE(e, nullptr) << valeur;
  X509_add_ext(x, e, -1);
  X509_EXTENSION_free(e);
}

// A certificate signed by the issuer, or self-signed without one.
inline TCertificatEssai Emettre(const OptionsCertificat& o, const TCertificatEssai* emetteur) {
  EVP_PKEY* cle = o.rsa ? CleRsaPartagee() : NouvelleCleEc();
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER* serie = ASN1_INTEGER_new();
  ASN1_STRING_set(serie, o.serie.constData(), static_cast<int>(o.serie.size()));
  X509_set_serialNumber(x, serie);
  ASN1_INTEGER_free(serie);
  X509_gmtime_adj(X509_getm_notBefore(x), o.debut);
  X509_gmtime_adj(X509_getm_notAfter(x), o.fin);
  X509_NAME* nom = X509_get_subject_name(x);
  if (!o.o.isEmpty())
    X509_NAME_add_entry_by_txt(nom, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(o.o.toUtf8().constData()), -1, -1, 0);
  X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(o.cn.toUtf8().constData()), -1, -1, 0);
  X509_set_issuer_name(x, emetteur ? X509_get_subject_name(emetteur->X()) : nom);
  X509_set_pubkey(x, cle);

  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, emetteur ? emetteur->X() : x, x, nullptr, nullptr, 0);
  AjouterExtension(x, &ctx, NID_basic_constraints, o.ca ? "critical,CA:TRUE" : "CA:FALSE");
  AjouterExtension(x, &ctx, NID_subject_key_identifier, "hash");
  if (emetteur) AjouterExtension(x, &ctx, NID_authority_key_identifier, "keyid:always");
  std::string ku = o.ku;
  if (ku.empty() && o.ca) ku = "critical,keyCertSign,cRLSign";
  if (!ku.empty()) AjouterExtension(x, &ctx, NID_key_usage, ku);
  if (!o.eku.empty()) AjouterExtension(x, &ctx, NID_ext_key_usage, o.eku);
  QStringList noms;
  for (const QString& d : o.dns) noms << u"DNS:"_qs + d;
  for (const QString& i : o.ip) noms << u"IP:"_qs + i;
  if (!noms.isEmpty()) AjouterExtension(x, &ctx, NID_subject_alt_name, noms.join(u',').toStdString());

  X509_sign(x, emetteur ? emetteur->Cle() : cle, EVP_sha256());
  return TCertificatEssai(x, cle);
}

// The standard hierarchy of the tests: a root, an intermediate it signed,
// and leaves signed by the intermediate.
struct TPkiEssai {
  TCertificatEssai racine = Emettre(Options().Cn(u"Racine Essai"_qs).O(u"Orvane Essais"_qs).Ca(true), nullptr);
  TCertificatEssai intermediaire = Emettre(
      Options().Cn(u"Intermediaire Essai"_qs).O(u"Orvane Essais"_qs).Ca(true).Serie(QByteArray::fromHex("2002")),
      &racine);
  TCertificatEssai serveur = Emettre(Options()
                                         .Cn(u"localhost"_qs)
                                         .Dns({u"localhost"_qs})
                                         .Ip({u"127.0.0.1"_qs})
                                         .Eku("serverAuth")
                                         .Ku("critical,digitalSignature,keyEncipherment")
                                         .Serie(QByteArray::fromHex("3003")),
                                     &intermediaire);
};

}  // namespace orvane::test
