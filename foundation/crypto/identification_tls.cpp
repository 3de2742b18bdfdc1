#include "foundation/crypto/identification_tls.h"

#include "foundation/base/format.h"
#include "foundation/crypto/chaine_certificats.h"
#include "foundation/crypto/magasin_certificats.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace orvane {

namespace {

// The connection's mark: a client-certificate request has been answered.
int IndexReponseCertificat() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// A client is asked for a certificate: it goes on with the one it has or
// the answer already decided, else the step returns
// SEC_I_INCOMPLETE_CREDENTIALS so that new credentials are chosen.
int RappelCertificatClient(SSL* connexion, void* /*argument*/) {
  if (SSL_get_certificate(connexion) || SSL_get_ex_data(connexion, IndexReponseCertificat())) return 1;
  return -1;
}

// Verifies the peer's chain with the "CA" stores' certificates as extra
// intermediates beside those the peer sent.
int VerifierAvecIntermediaires(X509_STORE_CTX* ctx, void* argument) {
  const bool avecUtilisateur = argument != nullptr;
  STACK_OF(X509)* envoyes = X509_STORE_CTX_get0_untrusted(ctx);
  STACK_OF(X509)* intermediaires = CertificatsIntermediaires(avecUtilisateur);
  STACK_OF(X509)* tous = envoyes ? sk_X509_dup(envoyes) : sk_X509_new_null();
  if (!intermediaires || !tous) {
    sk_X509_pop_free(intermediaires, X509_free);
    sk_X509_free(tous);
    return X509_verify_cert(ctx);
  }
  for (int i = 0; i < sk_X509_num(intermediaires); ++i) sk_X509_push(tous, sk_X509_value(intermediaires, i));
  X509_STORE_CTX_set0_untrusted(ctx, tous);
  const int resultat = X509_verify_cert(ctx);
  X509_STORE_CTX_set0_untrusted(ctx, envoyes);
  sk_X509_free(tous);
  sk_X509_pop_free(intermediaires, X509_free);
  return resultat;
}

// The library's own security checks, which the contexts' security callback
// keeps for everything but the versions and suites below.
using RappelSecurite = int (*)(const SSL*, const SSL_CTX*, int, int, int, void*, void*);

// The lowest security level of every context: keys, signatures and groups
// of at least 112 bits.
constexpr int kNiveauSecuriteMin = 2;

// What a context's security callback allows beyond the library's checks.
struct PolitiqueSuites {
  RappelSecurite defaut = nullptr;
  bool anciennesVersions = false;
};

// The library refuses TLS 1.0 and 1.1 at any security level above 0, and
// level 0 drops every other check with them (short keys, SHA-1 signatures,
// static RSA...). The contexts therefore keep their level and answer here:
// TLS 1.0 and 1.1 (and the handshake signature they prescribe) are let
// through when old versions are accepted; suites
// with static RSA key exchange are never offered nor taken; suites with a
// SHA-1 MAC (CBC) only serve TLS 1.0 and 1.1, offered only when those are
// accepted and refused once a later version is negotiated. Everything else
// goes to the library's own checks at the context's level.
int RappelSecuriteSuites(const SSL* connexion, const SSL_CTX* contexte, int operation, int bits, int nid, void* autre,
                         void* donnees) {
  const auto* politique = static_cast<const PolitiqueSuites*>(donnees);
  const int genre = operation & ~SSL_SECOP_PEER;
  switch (genre) {
    case SSL_SECOP_VERSION:
      if (politique->anciennesVersions && (nid == TLS1_VERSION || nid == TLS1_1_VERSION)) return 1;
      break;
    case SSL_SECOP_SIGALG_SUPPORTED:
    case SSL_SECOP_SIGALG_SHARED:
    case SSL_SECOP_SIGALG_CHECK:
      // The handshake signature that TLS 1.0 and 1.1 prescribe (MD5 and
      // SHA-1, or SHA-1), once one of them has been negotiated.
      if (politique->anciennesVersions && connexion && SSL_version(connexion) < TLS1_2_VERSION &&
          (nid == NID_md5_sha1 || nid == NID_sha1))
        return 1;
      break;
    case SSL_SECOP_CIPHER_SUPPORTED:
    case SSL_SECOP_CIPHER_SHARED:
    case SSL_SECOP_CIPHER_CHECK: {
      const auto* suite = static_cast<const SSL_CIPHER*>(autre);
      if (SSL_CIPHER_get_kx_nid(suite) == NID_kx_rsa) return 0;
      if (!SSL_CIPHER_is_aead(suite) && SSL_CIPHER_get_digest_nid(suite) == NID_sha1) {
        if (!politique->anciennesVersions) return 0;
        // Offered for the old versions; refused once a later one is chosen.
        if (genre != SSL_SECOP_CIPHER_SUPPORTED && connexion && SSL_version(connexion) >= TLS1_2_VERSION) return 0;
      }
      break;
    }
    default: break;
  }
  return politique->defaut(connexion, contexte, operation, bits, nid, autre, nullptr);
}

// The library's version bounds of a protocol mask; false when it has none.
bool BornesVersions(uint32_t masque, int& minimum, int& maximum) {
  struct Version {
    uint32_t bits;
    int version;
  };
  static constexpr Version kVersions[] = {{SP_PROT_TLS1_0_SERVER | SP_PROT_TLS1_0_CLIENT, TLS1_VERSION},
                                          {SP_PROT_TLS1_1_SERVER | SP_PROT_TLS1_1_CLIENT, TLS1_1_VERSION},
                                          {SP_PROT_TLS1_2_SERVER | SP_PROT_TLS1_2_CLIENT, TLS1_2_VERSION},
                                          {SP_PROT_TLS1_3_SERVER | SP_PROT_TLS1_3_CLIENT, TLS1_3_VERSION}};
  minimum = maximum = 0;
  for (const Version& v : kVersions) {
    if (!(masque & v.bits)) continue;
    if (minimum == 0) minimum = v.version;
    maximum = v.version;
  }
  return minimum != 0;
}

}  // namespace

int32_t StatutEchecTLS(SSL* connexion, QString& detail) {
  const unsigned long erreur = ERR_peek_error();
  const long verification = SSL_get_verify_result(connexion);
  int32_t statut = SEC_E_ILLEGAL_MESSAGE;
  if (ERR_GET_REASON(erreur) == SSL_R_CERTIFICATE_VERIFY_FAILED && verification != X509_V_OK) {
    detail = QString::fromUtf8(X509_verify_cert_error_string(verification));
    switch (verification) {
      case X509_V_ERR_HOSTNAME_MISMATCH:
      case X509_V_ERR_IP_ADDRESS_MISMATCH: statut = SEC_E_WRONG_PRINCIPAL; break;
      case X509_V_ERR_CERT_HAS_EXPIRED:
      case X509_V_ERR_CERT_NOT_YET_VALID: statut = SEC_E_CERT_EXPIRED; break;
      case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
      case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
      case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
      case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      case X509_V_ERR_CERT_UNTRUSTED: statut = SEC_E_UNTRUSTED_ROOT; break;
      default: statut = SEC_E_CERT_UNKNOWN;
    }
  } else if (erreur != 0) {
    const char* raison = ERR_reason_error_string(erreur);
    detail = raison ? QString::fromUtf8(raison) : QString();
    switch (ERR_GET_REASON(erreur)) {
      case SSL_R_NO_SHARED_CIPHER:
      case SSL_R_UNSUPPORTED_PROTOCOL:
      case SSL_R_NO_PROTOCOLS_AVAILABLE:
      case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
      case SSL_R_SSLV3_ALERT_HANDSHAKE_FAILURE: statut = SEC_E_ALGORITHM_MISMATCH; break;
      case SSL_R_DECRYPTION_FAILED_OR_BAD_RECORD_MAC: statut = SEC_E_MESSAGE_ALTERED; break;
      default: break;
    }
  } else {
    statut = SEC_E_INTERNAL_ERROR;
  }
  ERR_clear_error();
  return statut;
}

namespace {

// Old versions lower nothing else: the level stays, and the callback lets
// them through (RappelSecuriteSuites).
void AppliquerPolitique(SSL_CTX* contexte, bool anciennesVersions) {
  if (SSL_CTX_get_security_level(contexte) < kNiveauSecuriteMin)
    SSL_CTX_set_security_level(contexte, kNiveauSecuriteMin);
  static const PolitiqueSuites kRecentes{SSL_CTX_get_security_callback(contexte), false};
  static const PolitiqueSuites kAnciennes{kRecentes.defaut, true};
  SSL_CTX_set_security_callback(contexte, RappelSecuriteSuites);
  SSL_CTX_set0_security_ex_data(contexte, const_cast<PolitiqueSuites*>(anciennesVersions ? &kAnciennes : &kRecentes));
}

// The peer's chain verified against the anchors, with the "CA" stores'
// intermediates; false when the anchors cannot be read.
bool VerifierPair(SSL_CTX* contexte, bool client) {
  X509_STORE* ancres = CreerMagasinAncres(client);
  if (!ancres) return false;
  SSL_CTX_set_cert_store(contexte, ancres);
  SSL_CTX_set_cert_verify_callback(contexte, VerifierAvecIntermediaires, client ? reinterpret_cast<void*>(1) : nullptr);
  SSL_CTX_set_verify(contexte, SSL_VERIFY_PEER, nullptr);
  return true;
}

// The X.509 certificate and private key of a certificate; raises
// SEC_E_NO_CREDENTIALS when it has no usable key.
void Identite(ICertificat* certificat, X509*& x509, EVP_PKEY*& cle) {
  TContexteCertificat* contexte = certificat->Contexte(false);
  x509 = contexte->Certificat;
  cle = certificat->AClePrivee() ? ClePriveeContexte(contexte) : nullptr;
  if (!cle) throw ExceptionTLS(SEC_E_NO_CREDENTIALS);
}

// A certificate request's answer for a client: the certificate of the
// user's "MY" store whose chain reaches one of the issuers the server
// accepts, with a private key and the client-authentication role (or no
// extended usage at all); nil when none.
// Hands the certificate's issuers, up to (not including) a self-signed
// anchor, to ajouter: they are sent with the certificate.
template <class F>
void AjouterEmetteurs(ICertificat* certificat, bool avecUtilisateur, F&& ajouter) {
  STACK_OF(X509)* chaine = ConstruireChaineX509(certificat->Contexte(false), avecUtilisateur);
  for (int i = 1; chaine && i < sk_X509_num(chaine); ++i) {
    X509* emetteur = sk_X509_value(chaine, i);
    if (X509_check_issued(emetteur, emetteur) == X509_V_OK) break;
    ajouter(emetteur);
  }
  sk_X509_pop_free(chaine, X509_free);
  ERR_clear_error();
}

IPtr<ICertificat> CertificatClientPourEmetteurs(const STACK_OF(X509_NAME) * emetteurs) {
  if (!emetteurs || sk_X509_NAME_num(emetteurs) == 0) return nullptr;
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, false);
  for (const IPtr<ICertificat>& candidat : my->Certificats()) {
    TContexteCertificat* contexte = candidat->Contexte(false);
    const uint32_t usages = X509_get_extended_key_usage(contexte->Certificat);
    if (usages != UINT32_MAX && !(usages & XKU_SSL_CLIENT)) continue;
    if (!candidat->AClePrivee()) continue;
    STACK_OF(X509)* chaine = ConstruireChaineX509(contexte, true);
    bool accepte = false;
    for (int i = 0; chaine && !accepte && i < sk_X509_num(chaine); ++i) {
      const X509_NAME* emetteur = X509_get_issuer_name(sk_X509_value(chaine, i));
      for (int j = 0; !accepte && j < sk_X509_NAME_num(emetteurs); ++j)
        accepte = X509_NAME_cmp(emetteur, sk_X509_NAME_value(emetteurs, j)) == 0;
    }
    sk_X509_pop_free(chaine, X509_free);
    if (accepte) return candidat;
  }
  return nullptr;
}

bool EstAdresseIP(const QByteArray& nom) {
  ASN1_OCTET_STRING* adresse = a2i_IPADDRESS(nom.constData());
  ERR_clear_error();
  ASN1_OCTET_STRING_free(adresse);
  return adresse != nullptr;
}

}  // namespace

bool PreparerContexteClientTLS(SSL_CTX* contexte, bool anciennesVersions) {
  AppliquerPolitique(contexte, anciennesVersions);
  return VerifierPair(contexte, true);
}

std::function<bool(SSL_CTX*)> PreparationCertificatClientTLS(ICertificat* certificat) {
  X509* x509 = nullptr;
  EVP_PKEY* cle = nullptr;
  Identite(certificat, x509, cle);
  X509_up_ref(x509);
  std::shared_ptr<X509> c(x509, X509_free);
  std::shared_ptr<EVP_PKEY> k(cle, EVP_PKEY_free);
  std::shared_ptr<STACK_OF(X509)> emetteurs(sk_X509_new_null(),
                                            [](STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); });
  if (!emetteurs) throw ExceptionTLS(SEC_E_INTERNAL_ERROR);
  AjouterEmetteurs(certificat, true, [&emetteurs](X509* x) {
    if (X509_up_ref(x) == 1 && !sk_X509_push(emetteurs.get(), x)) X509_free(x);
  });
  return [c, k, emetteurs](SSL_CTX* contexte) {
    bool ok = SSL_CTX_use_certificate(contexte, c.get()) == 1 && SSL_CTX_use_PrivateKey(contexte, k.get()) == 1;
    for (int i = 0; ok && i < sk_X509_num(emetteurs.get()); ++i)
      ok = SSL_CTX_add1_chain_cert(contexte, sk_X509_value(emetteurs.get(), i)) == 1;
    ERR_clear_error();
    return ok;
  };
}

QString TexteStatutTLS(int32_t statut) {
  switch (statut) {
    case SEC_E_INVALID_HANDLE: return SStatutTLSPoigneeInvalide.Charger();
    case SEC_E_UNSUPPORTED_FUNCTION: return SStatutTLSFonctionNonPriseEnCharge.Charger();
    case SEC_E_INTERNAL_ERROR: return SStatutTLSErreurInterne.Charger();
    case SEC_E_NO_CREDENTIALS: return SStatutTLSSansIdentification.Charger();
    case SEC_E_MESSAGE_ALTERED: return SStatutTLSMessageAltere.Charger();
    case SEC_E_INCOMPLETE_MESSAGE: return SStatutTLSMessageIncomplet.Charger();
    case SEC_E_WRONG_PRINCIPAL: return SStatutTLSNomIncorrect.Charger();
    case SEC_E_UNTRUSTED_ROOT: return SStatutTLSRacineNonApprouvee.Charger();
    case SEC_E_ILLEGAL_MESSAGE: return SStatutTLSMessageIllegal.Charger();
    case SEC_E_CERT_UNKNOWN: return SStatutTLSCertificatInconnu.Charger();
    case SEC_E_CERT_EXPIRED: return SStatutTLSCertificatExpire.Charger();
    case SEC_E_ALGORITHM_MISMATCH: return SStatutTLSAlgorithmes.Charger();
    default: return SStatutTLSInconnu.Charger();
  }
}

Exception ExceptionTLS(int32_t statut, const QString& detail) {
  QString texte = TexteStatutTLS(statut);
  if (!detail.isEmpty()) texte += u" ("_qs + detail + u')';
  return Exception(Format(SEchecTLS, {statut, texte}));
}

// ---------------------------------------------------------------------------

TInfoIdentificationTLS::TInfoIdentificationTLS(ICertificat* certificat, uint32_t indicateursRequete,
                                               uint32_t protocolesActifs)
    : TObjetInterfacable(true),
      FCertificat(certificat),
      FIndicateursRequete(indicateursRequete),
      FProtocolesActifs(protocolesActifs) {}

TInfoIdentificationTLS::~TInfoIdentificationTLS() { SSL_CTX_free(FContexte); }

bool TInfoIdentificationTLS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInfoIdentificationTLS>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TInfoIdentificationTLS::Acquerir(bool client) {
  int minimum = 0;
  int maximum = 0;
  if (!BornesVersions(FProtocolesActifs, minimum, maximum)) throw ExceptionTLS(SEC_E_ALGORITHM_MISMATCH);
  ERR_clear_error();
  FContexte = SSL_CTX_new(client ? TLS_client_method() : TLS_server_method());
  if (!FContexte) {
    throw ExceptionTLS(SEC_E_INTERNAL_ERROR, QString::fromUtf8(ERR_reason_error_string(ERR_get_error())));
  }
  SSL_CTX_set_min_proto_version(FContexte, minimum);
  SSL_CTX_set_max_proto_version(FContexte, maximum);
  AppliquerPolitique(FContexte, minimum < TLS1_2_VERSION);

  const bool verifierPair = client || (FIndicateursRequete & ASC_REQ_MUTUAL_AUTH);
  if (verifierPair && !VerifierPair(FContexte, client)) throw ExceptionTLS(SEC_E_INTERNAL_ERROR);
  if (client) {
    SSL_CTX_set_cert_cb(FContexte, RappelCertificatClient, nullptr);
  } else {
    SSL_CTX_set_num_tickets(FContexte, 0);
    SSL_CTX_set_session_cache_mode(FContexte, SSL_SESS_CACHE_OFF);
    if (verifierPair) {
      // The issuers a client certificate may come from: the machine's anchors.
      STACK_OF(X509_NAME)* noms = sk_X509_NAME_new_null();
      if (!noms) throw ExceptionTLS(SEC_E_INTERNAL_ERROR);
      SSL_CTX_set_client_CA_list(FContexte, noms);  // owned by the context from here
      IPtr<IMagasinCertificats> racines = OuvrirMagasinCertificats(u"ROOT"_qs, true);
      for (const IPtr<ICertificat>& c : racines->Certificats()) {
        X509_NAME* nom = X509_NAME_dup(X509_get_subject_name(c->Contexte(false)->Certificat));
        if (nom && !sk_X509_NAME_push(noms, nom)) X509_NAME_free(nom);
      }
    }
  }
  if (FCertificat) {
    X509* x509 = nullptr;
    EVP_PKEY* cle = nullptr;
    Identite(FCertificat.get(), x509, cle);
    const bool ok = SSL_CTX_use_certificate(FContexte, x509) == 1 && SSL_CTX_use_PrivateKey(FContexte, cle) == 1 &&
                    SSL_CTX_check_private_key(FContexte) == 1;
    EVP_PKEY_free(cle);
    if (!ok) {
      ERR_clear_error();
      throw ExceptionTLS(SEC_E_NO_CREDENTIALS);
    }
    AjouterEmetteurs(FCertificat.get(), client, [this](X509* x) { SSL_CTX_add1_chain_cert(FContexte, x); });
  }
}

int32_t TInfoIdentificationTLS::EtapeNegociation(SSL* connexion, QString& detail) {
  ERR_clear_error();
  const int resultat = SSL_do_handshake(connexion);
  if (resultat == 1) return SEC_E_OK;
  switch (SSL_get_error(connexion, resultat)) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE: return SEC_I_CONTINUE_NEEDED;
    case SSL_ERROR_WANT_X509_LOOKUP: return SEC_I_INCOMPLETE_CREDENTIALS;
    case SSL_ERROR_ZERO_RETURN: return SEC_I_CONTEXT_EXPIRED;
    default: return StatutEchecTLS(connexion, detail);
  }
}

void TInfoIdentificationTLS::AdopterConnexion(SSL* connexion) {
  if (FCertificat) {
    X509* x509 = nullptr;
    EVP_PKEY* cle = nullptr;
    Identite(FCertificat.get(), x509, cle);
    const bool ok = SSL_use_certificate(connexion, x509) == 1 && SSL_use_PrivateKey(connexion, cle) == 1;
    EVP_PKEY_free(cle);
    if (!ok) {
      ERR_clear_error();
      throw ExceptionTLS(SEC_E_NO_CREDENTIALS);
    }
    AjouterEmetteurs(FCertificat.get(), EstClient(), [connexion](X509* x) { SSL_add1_chain_cert(connexion, x); });
  }
  SSL_set_ex_data(connexion, IndexReponseCertificat(), reinterpret_cast<void*>(1));
}

namespace {

SSL* NouvelleConnexion(SSL_CTX* contexte) {
  SSL* connexion = SSL_new(contexte);
  BIO* entree = BIO_new(BIO_s_mem());
  BIO* sortie = BIO_new(BIO_s_mem());
  if (!connexion || !entree || !sortie) {
    SSL_free(connexion);
    BIO_free(entree);
    BIO_free(sortie);
    ERR_clear_error();
    throw ExceptionTLS(SEC_E_INTERNAL_ERROR);
  }
  // An empty channel answers "retry later", never end of file.
  BIO_set_mem_eof_return(entree, -1);
  BIO_set_mem_eof_return(sortie, -1);
  SSL_set_bio(connexion, entree, sortie);
  return connexion;
}

}  // namespace

// ---------------------------------------------------------------------------

TInfoIdentificationTLSClient::TInfoIdentificationTLSClient(const QString& nomCible, ICertificat* certificat,
                                                           uint32_t indicateursRequete, uint32_t protocolesActifs)
    : TInfoIdentificationTLS(certificat, indicateursRequete, protocolesActifs), FNomCible(nomCible) {
  Acquerir(true);
}

SSL* TInfoIdentificationTLSClient::CreerConnexion() {
  // Without a name the server's identity could not be checked.
  QString nom = FNomCible;
  if (nom.startsWith(u'[') && nom.endsWith(u']')) nom = nom.mid(1, nom.size() - 2);
  if (nom.isEmpty()) throw ExceptionTLS(SEC_E_WRONG_PRINCIPAL);
  SSL* connexion = NouvelleConnexion(FContexte);
  const QByteArray utf8 = nom.toUtf8();
  bool ok;
  if (EstAdresseIP(utf8)) {
    ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connexion), utf8.constData()) == 1;
  } else {
    ok = SSL_set1_host(connexion, utf8.constData()) == 1 &&
         SSL_set_tlsext_host_name(connexion, const_cast<char*>(utf8.constData())) == 1;
  }
  if (!ok) {
    SSL_free(connexion);
    ERR_clear_error();
    throw ExceptionTLS(SEC_E_WRONG_PRINCIPAL);
  }
  SSL_set_connect_state(connexion);
  return connexion;
}

IPtr<IInfoIdentificationTLS> TInfoIdentificationTLSClient::IdentificationPourCertificatDemande(SSL* connexion) {
  if (FCertificat || (FIndicateursRequete & ISC_REQ_USE_SUPPLIED_CREDS)) {
    // The authority: the issuer of the server's certificate.
    const X509* serveur = SSL_get0_peer_certificate(connexion);
    const QString autorite = serveur ? NomX509EnTexte(X509_get_issuer_name(serveur), CERT_X500_NAME_STR) : QString();
    throw Exception(SCertificatClientIntrouvable.Charger() + u' ' + autorite);
  }
  IPtr<ICertificat> certificat = CertificatClientPourEmetteurs(SSL_get_client_CA_list(connexion));
  if (certificat)
    return IPtr<IInfoIdentificationTLS>(
        Creer<TInfoIdentificationTLSClient>(FNomCible, certificat.get(), FIndicateursRequete, FProtocolesActifs));
  return IPtr<IInfoIdentificationTLS>(Creer<TInfoIdentificationTLSClient>(
      FNomCible, nullptr, FIndicateursRequete | ISC_REQ_USE_SUPPLIED_CREDS, FProtocolesActifs));
}

TInfoIdentificationTLSServeur::TInfoIdentificationTLSServeur(ICertificat* certificat, uint32_t indicateursRequete,
                                                             uint32_t protocolesActifs)
    : TInfoIdentificationTLS(certificat, indicateursRequete, protocolesActifs) {
  Acquerir(false);
}

SSL* TInfoIdentificationTLSServeur::CreerConnexion() {
  SSL* connexion = NouvelleConnexion(FContexte);
  SSL_set_accept_state(connexion);
  return connexion;
}

IPtr<IInfoIdentificationTLS> TInfoIdentificationTLSServeur::IdentificationPourCertificatDemande(SSL* /*connexion*/) {
  throw Exception(SCertificatClientServeurNonGere);
}

// ---------------------------------------------------------------------------

IPtr<IInfoIdentificationTLS> CreerIdentificationTLSClient(const QString& nomCible, bool anciennesVersions,
                                                          ICertificat* certificat, uint32_t indicateursRequete) {
  const uint32_t protocoles = anciennesVersions ? 0x2A80 : 0x2800;
  return IPtr<IInfoIdentificationTLS>(
      Creer<TInfoIdentificationTLSClient>(nomCible, certificat, indicateursRequete, protocoles));
}

IPtr<IInfoIdentificationTLS> CreerIdentificationTLSServeur(ICertificat* certificat, bool anciennesVersions,
                                                           uint32_t indicateursRequete) {
  const uint32_t protocoles = anciennesVersions ? 0x1540 : 0x1400;
  return IPtr<IInfoIdentificationTLS>(Creer<TInfoIdentificationTLSServeur>(certificat, indicateursRequete, protocoles));
}

}  // namespace orvane
