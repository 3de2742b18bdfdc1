/*
 * Wraps an X.509 certificate context: converts its names to and from text, reads its validity,
 * usages and properties, and signs, verifies, encrypts and decrypts with its keys through OpenSSL.
 * The object reads the certificate through the context it holds and releases that context on
 * destruction unless it was detached. The private key is fetched on first need and kept, together
 * with the access mode in force at that moment. Name parsing and printing are also used together
 * to compare issuers in one normal form.
 */
#include "foundation/crypto/certificat.h"

#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/crypto/stockage_certificats.h"
#include "foundation/systeme/droits_windows.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/acl_posix.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace orvane {

namespace {

// Shared by all threads. Relaxed ordering is enough because the mode stands alone and publishes no
// other data.
std::atomic<TypeModeAccesClePrivee> g_modeAccesClePrivee{macPrefererCng};

// The status of an invalid signature, reported when the library queued no error.
constexpr uint32_t kStatutSignatureInvalide = 0xC000A000;
// The error of a name text that cannot be read.
constexpr int32_t kErreurNomInvalide = EINVAL;

// Pairs a key as written in a name's text with its dotted object identifier. The first table
// serves both directions, the alias table only reading.
struct CleNom {
  const char16_t* cle;
  const char* oid;
};

// The keys of names in form 3, written as shown; reading ignores their case.
const CleNom kCles[] = {
    {u"CN", "2.5.4.3"},
    {u"L", "2.5.4.7"},
    {u"O", "2.5.4.10"},
    {u"OU", "2.5.4.11"},
    {u"E", "1.2.840.113549.1.9.1"},
    {u"C", "2.5.4.6"},
    {u"S", "2.5.4.8"},
    {u"STREET", "2.5.4.9"},
    {u"T", "2.5.4.12"},
    {u"G", "2.5.4.42"},
    {u"I", "2.5.4.43"},
    {u"SN", "2.5.4.4"},
    {u"DC", "0.9.2342.19200300.100.1.25"},
    {u"SERIALNUMBER", "2.5.4.5"},
    {u"PostalCode", "2.5.4.17"},
    {u"Description", "2.5.4.13"},
    {u"POBox", "2.5.4.18"},
    {u"Phone", "2.5.4.20"},
    {u"dnQualifier", "2.5.4.46"},
};
// Other spellings accepted when reading.
const CleNom kAlias[] = {{u"EMAIL", "1.2.840.113549.1.9.1"},
                         {u"ST", "2.5.4.8"},
                         {u"TITLE", "2.5.4.12"},
                         {u"GIVENNAME", "2.5.4.42"},
                         {u"INITIALS", "2.5.4.43"}};

// The last argument asks for the dotted form even when the library knows a name. OBJ_obj2txt
// returns the full length needed, so a result of 128 or more means the text was cut, and an empty
// string is returned rather than a wrong identifier.
QString TexteOid(const ASN1_OBJECT* objet) {
  char tampon[128];
  const int n = OBJ_obj2txt(tampon, sizeof tampon, objet, 1);
  return n > 0 && n < static_cast<int>(sizeof tampon) ? QString::fromLatin1(tampon, n) : QString();
}

// An identifier without a short key is returned in dotted form, which OidDeCle accepts as a key
// when the text is read back.
QString CleDeOid(const QString& oid) {
  for (const CleNom& c : kCles)
    if (oid == QLatin1String(c.oid)) return QString::fromUtf16(c.cle);
  return oid;
}

// The identifier of a key of a name's text, or empty.
QString OidDeCle(QString cle) {
  for (const CleNom& c : kCles)
    if (cle.compare(QStringView(c.cle), Qt::CaseInsensitive) == 0) return QLatin1String(c.oid);
  for (const CleNom& c : kAlias)
    if (cle.compare(QStringView(c.cle), Qt::CaseInsensitive) == 0) return QLatin1String(c.oid);
  if (cle.startsWith(u"OID.", Qt::CaseInsensitive)) cle = cle.mid(4);
  if (cle.isEmpty()) return QString();
  for (const QChar c : cle)
    if (!(c.isDigit() && c.unicode() < 128) && c != u'.') return QString();
  return cle;
}

QString ValeurEnTexte(const X509_NAME_ENTRY* entree) {
  const ASN1_STRING* donnee = X509_NAME_ENTRY_get_data(entree);
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, donnee);
  if (n < 0) {
    // The failed conversion is handled here, so its queued error must not be picked up by a later
    // report.
    ERR_clear_error();
    // A value that is no text: its bytes in hexadecimal.
    return u'#' + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(donnee)),
                                                 ASN1_STRING_length(donnee))
                                          .toHex()
                                          .toUpper());
  }
  QString texte = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
  OPENSSL_free(utf8);
  return texte;
}

// Quotes a value that would otherwise be misread by the parser, doubling the quotes inside it:
// Acme, "X" becomes "Acme, ""X""". The empty test stands first because front() and back() need at
// least one character.
QString Citer(const QString& valeur) {
  bool citer = valeur.isEmpty() || valeur.front().isSpace() || valeur.back().isSpace();
  for (const QChar c : valeur)
    if (QStringView(u",+=\"\r\n<>#;").contains(c)) citer = true;
  if (!citer) return valeur;
  QString v = valeur;
  v.replace(u'"', u"\"\""_qs);
  return u'"' + v + u'"';
}

[[noreturn]] void RefuserNom(const char16_t* appel) {
  // What the library queued on the way explains nothing later.
  OublierErreursCrypto();
  throw ExceptionChiffrement(SNomCertificatImpossible, kErreurNomInvalide, appel);
}

// The UTC instant of an ASN.1 time.
TypeInstantSysteme InstantDe(const ASN1_TIME* temps) {
  tm t{};
  // The null test matters: given a null time, ASN1_TIME_to_tm would fill in the current time
  // instead of failing.
  if (!temps || ASN1_TIME_to_tm(temps, &t) != 1) throw ExceptionErreurCrypto(u"ASN1_TIME_to_tm");
  // The tm fields count years from 1900 and months from 0, whereas QDate takes the full year and
  // months from 1.
  const QDateTime d(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
  constexpr int64_t kSecondes1601A1970 = 11644473600;
  // The result counts milliseconds from 1601, so the start of 1970 in UTC gives 11644473600000.
  return (d.toSecsSinceEpoch() + kSecondes1601A1970) * 1000;
}

// With a null output pointer the library allocates the encoding itself; it is copied into the
// array and then freed here.
QByteArray NomEnDer(const X509_NAME* nom) {
  unsigned char* der = nullptr;
  const int n = i2d_X509_NAME(nom, &der);
  if (n < 0) throw ExceptionErreurCrypto(u"i2d_X509_NAME");
  QByteArray resultat(reinterpret_cast<const char*>(der), n);
  OPENSSL_free(der);
  return resultat;
}

// Lets CtxCle free the key context on every way out, including the exceptions raised between setup
// and use.
struct LibererCtx {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using CtxCle = std::unique_ptr<EVP_PKEY_CTX, LibererCtx>;

CtxCle NouveauCtx(EVP_PKEY* cle) {
  CtxCle c(EVP_PKEY_CTX_new(cle, nullptr));
  if (!c) throw ExceptionErreurCrypto(u"EVP_PKEY_CTX_new");
  return c;
}

// The digest named by an OAEP description (u"SHA1" ...).
const EVP_MD* EmpreinteOaep(const void* infoBourrage) {
  const auto* info = static_cast<const BCRYPT_OAEP_PADDING_INFO*>(infoBourrage);
  // No description, or one without an algorithm name, means SHA-1, the usual OAEP default. A name
  // the library does not know raises rather than falling back to it.
  if (!info || !info->pszAlgId) return EVP_sha1();
  const QByteArray nom = QString::fromUtf16(info->pszAlgId).toLatin1();
  const EVP_MD* md = EVP_get_digestbyname(nom.constData());
  if (!md) throw ExceptionChiffrement(SChiffrementImpossible, kErreurNomInvalide, u"EVP_get_digestbyname");
  return md;
}

// Applies the padding that the flags of the current family ask for.
bool AppliquerBourrage(EVP_PKEY_CTX* ctx, const void* infoBourrage, uint32_t indicateursCng, uint32_t indicateursCapi,
                       bool ancienneApi) {
  // Padding modes belong to RSA; a key of another type is left as it is and the step counts as
  // successful.
  if (EVP_PKEY_get_base_id(EVP_PKEY_CTX_get0_pkey(ctx)) != EVP_PKEY_RSA) return true;
  if (ancienneApi) {
    // The older interface knows PKCS #1 v1.5 and OAEP over SHA-1 only.
    if (!(indicateursCapi & CRYPT_OAEP)) return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
    return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
           EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) == 1;
  }
  // The flags are tested in a fixed order, OAEP, then PKCS #1, then none, so OAEP wins if several
  // are set. With none of the three set the function returns False and the caller's operation does
  // not go ahead.
  if (indicateursCng & BCRYPT_PAD_OAEP) {
    const EVP_MD* md = EmpreinteOaep(infoBourrage);
    if (EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) != 1 || EVP_PKEY_CTX_set_rsa_oaep_md(ctx, md) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, md) != 1)
      return false;
    const auto* info = static_cast<const BCRYPT_OAEP_PADDING_INFO*>(infoBourrage);
    if (info && info->pbLabel && info->cbLabel > 0) {
      // On success the context takes ownership of the label, so it needs its own heap copy and
      // must not be freed here. On failure the copy still belongs to this function; OPENSSL_free
      // accepts the null of a failed duplication.
      auto* etiquette = static_cast<unsigned char*>(OPENSSL_memdup(info->pbLabel, info->cbLabel));
      if (!etiquette || EVP_PKEY_CTX_set0_rsa_oaep_label(ctx, etiquette, static_cast<int>(info->cbLabel)) != 1) {
        OPENSSL_free(etiquette);
        return false;
      }
    }
    return true;
  }
  if (indicateursCng & BCRYPT_PAD_PKCS1) return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
  if (indicateursCng & BCRYPT_PAD_NONE) return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING) == 1;
  return false;
}

}  // namespace

TypeModeAccesClePrivee ModeAccesClePrivee() { return g_modeAccesClePrivee.load(std::memory_order_relaxed); }

// A certificate that has already looked for its private key keeps the mode it read then; the new
// mode reaches its later signatures and decryptions only through a new object. Encryption with the
// public key reads the mode at each call.
void DefinirModeAccesClePrivee(TypeModeAccesClePrivee mode) {
  g_modeAccesClePrivee.store(mode, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Names

QString NomX509EnTexte(const X509_NAME* nom, uint32_t typeChaine) {
  if (typeChaine < CERT_SIMPLE_NAME_STR || typeChaine > CERT_X500_NAME_STR) RefuserNom(u"CertNameToStrW");
  QString texte;
  int rdnPrecedent = -1;
  const int n = X509_NAME_entry_count(nom);
  for (int i = 0; i < n; ++i) {
    const X509_NAME_ENTRY* entree = X509_NAME_get_entry(nom, i);
    const int rdn = X509_NAME_ENTRY_set(entree);
    // Entries with the same set number belong to one multi-valued component and are joined by " +
    // ", the others by ", ". With O=B and OU=C in one set after CN=A, form 3 gives "CN=A, O=B +
    // OU=C" and the simple form "A, B + C".
    if (i > 0) texte += rdn == rdnPrecedent ? u" + "_qs : u", "_qs;
    rdnPrecedent = rdn;
    const QString oid = TexteOid(X509_NAME_ENTRY_get_object(entree));
    if (typeChaine == CERT_OID_NAME_STR) texte += oid + u'=';
    if (typeChaine == CERT_X500_NAME_STR) texte += CleDeOid(oid) + u'=';
    texte += Citer(ValeurEnTexte(entree));
  }
  return texte;
}

QString NomCertificatEnTexte(uint32_t /*encodage*/, const QByteArray& nom, uint32_t typeChaine) {
  const auto* p = reinterpret_cast<const unsigned char*>(nom.constData());
  // The decoder advances the pointer it is given, hence the separate variable p.
  X509_NAME* x = d2i_X509_NAME(nullptr, &p, static_cast<long>(nom.size()));
  if (!x) throw ExceptionChiffrementCrypto(SNomCertificatImpossible, u"CertNameToStrW");
  // The decoded name is held by a raw pointer and the conversion can raise, so both ways out have
  // to free it.
  try {
    QString texte = NomX509EnTexte(x, typeChaine);
    X509_NAME_free(x);
    return texte;
  } catch (...) {
    X509_NAME_free(x);
    throw;
  }
}

QByteArray EncoderNomCertificat(uint32_t typeChaine, const QString& texte) {
  // The simple form has no keys and cannot be parsed back. The two accepted forms are then read
  // alike: a short key and a dotted identifier are valid in either, and typeChaine is not
  // consulted again.
  if (typeChaine != CERT_OID_NAME_STR && typeChaine != CERT_X500_NAME_STR) RefuserNom(u"CertStrToNameW");
  std::unique_ptr<X509_NAME, decltype(&X509_NAME_free)> nom(X509_NAME_new(), &X509_NAME_free);
  if (!nom) throw ExceptionErreurCrypto(u"X509_NAME_new");
  const qsizetype n = texte.size();
  qsizetype i = 0;
  bool multiValeur = false;
  auto sauterBlancs = [&] {
    while (i < n && texte[i].isSpace()) ++i;
  };
  sauterBlancs();
  // Each turn reads one key, its value and the separator after it. For CN=A, O="B, C" + OU=D it
  // adds CN, then O with the value B, C, then OU in the same component as O. A text that is empty
  // or all blanks skips the loop and encodes an empty name.
  while (i < n) {
    // The key, up to "=".
    const qsizetype egal = texte.indexOf(u'=', i);
    if (egal < 0) RefuserNom(u"CertStrToNameW");
    const QString oid = OidDeCle(texte.mid(i, egal - i).trimmed());
    if (oid.isEmpty()) RefuserNom(u"CertStrToNameW");
    i = egal + 1;
    sauterBlancs();
    // The value: within double quotes ("" for one), or up to a separator.
    QString valeur;
    if (i < n && texte[i] == u'"') {
      ++i;
      for (;;) {
        // The text ended before the closing quote.
        if (i >= n) RefuserNom(u"CertStrToNameW");
        if (texte[i] == u'"') {
          if (i + 1 < n && texte[i + 1] == u'"') {
            valeur += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        valeur += texte[i++];
      }
      // After the closing quote only blanks may come before the separator; anything else is
      // refused by the separator test below.
      sauterBlancs();
    } else {
      // A quote counts as a delimiter only at the start of a value, so here it is ordinary text.
      // The trim removes the blanks before the separator.
      const qsizetype debut = i;
      while (i < n && texte[i] != u',' && texte[i] != u';' && texte[i] != u'+') ++i;
      valeur = texte.mid(debut, i - debut).trimmed();
    }
    ASN1_OBJECT* objet = OBJ_txt2obj(oid.toLatin1().constData(), 1);
    if (!objet) RefuserNom(u"CertStrToNameW");
    const QByteArray utf8 = valeur.toUtf8();
    // The location -1 appends the entry; the set argument -1 joins it to the previous component
    // and 0 opens a new one. MBSTRING_UTF8 leaves the choice of string type to the library, which
    // also enforces its length limits, such as two characters for a country. The entry holds its
    // own copy of the object, so the object is freed straight after.
    const int ok = X509_NAME_add_entry_by_OBJ(nom.get(), objet, MBSTRING_UTF8,
                                              reinterpret_cast<const unsigned char*>(utf8.constData()),
                                              static_cast<int>(utf8.size()), -1, multiValeur ? -1 : 0);
    ASN1_OBJECT_free(objet);
    if (ok != 1) {
      ERR_clear_error();
      RefuserNom(u"CertStrToNameW");
    }
    if (i >= n) break;
    const QChar separateur = texte[i++];
    if (separateur != u',' && separateur != u';' && separateur != u'+') RefuserNom(u"CertStrToNameW");
    // Remembered for the next turn: only an entry that follows "+" joins the component before it.
    multiValeur = separateur == u'+';
    sauterBlancs();
    if (i >= n) RefuserNom(u"CertStrToNameW");  // nothing after a separator
  }
  return NomEnDer(nom.get());
}

QByteArray NumeroSerieCertificat(const X509* certificat) {
  unsigned char* der = nullptr;
  const int n = i2d_ASN1_INTEGER(X509_get0_serialNumber(certificat), &der);
  if (n < 2) throw ExceptionErreurCrypto(u"i2d_ASN1_INTEGER");
  // Skip the tag and the length (short or long form), then reverse.
  int debut = 2;
  // In the long form the low seven bits of the second byte count the length bytes that follow:
  // 0x81 means one more, so the content starts at 3. Serial number 0x0123 is encoded 02 02 01 23
  // and returned as 23 01. A value with its top bit set keeps the encoding's zero byte, now last:
  // 0x80 gives 80 00.
  if (der[1] & 0x80) debut += der[1] & 0x7F;
  QByteArray serie;
  for (int i = n - 1; i >= debut; --i) serie.append(static_cast<char>(der[i]));
  OPENSSL_free(der);
  return serie;
}

// ---------------------------------------------------------------------------
// TCertificat

TCertificat::TCertificat(TContexteCertificat* contexte) : TObjetInterfacable(true), FContexte(contexte) {}

// The acquired key is owned by this object and freed in any case. The context is left alone once
// Contexte(true) has handed it to the caller.
TCertificat::~TCertificat() {
  EVP_PKEY_free(FClePrivee);
  if (!FDetache) LibererContexteCertificat(FContexte);
}

bool TCertificat::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICertificat>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

QString TCertificat::NomSujet(uint32_t typeChaine) {
  return NomX509EnTexte(X509_get_subject_name(FContexte->Certificat), typeChaine);
}

TypeRolesCertificat TCertificat::RolesEtendus() {
  // A missing extension gives the same empty set as an extension that names neither role, so
  // callers cannot tell the two apart.
  TypeRolesCertificat roles;
  const uint32_t usages = X509_get_extended_key_usage(FContexte->Certificat);
  if (usages == UINT32_MAX) return roles;  // no extension
  if (usages & XKU_SSL_CLIENT) roles.Inclure(rcAuthentificationClient);
  if (usages & XKU_SSL_SERVER) roles.Inclure(rcAuthentificationServeur);
  return roles;
}

bool TCertificat::AClePrivee() {
  if (!FClePriveeAcquise) {
    // Set before the lookup, so a certificate found to have no private key is not searched again.
    // The mode is recorded with the key because Signer and DechiffrerClePrivee must keep to the
    // interface under which it was obtained.
    FClePriveeAcquise = true;
    FClePrivee = ClePriveeContexte(FContexte);
    FCleAncienneApi = ModeAccesClePrivee() == macCryptoApiSeule;
  }
  return FClePrivee != nullptr;
}

EVP_PKEY* TCertificat::ExigerClePrivee() {
  if (!AClePrivee()) throw EExceptionChiffrement(SClePriveeInaccessible);
  return FClePrivee;
}

EVP_PKEY* TCertificat::ExigerClePublique() {
  // The key returned is borrowed from the certificate: callers must not free it, and it lasts no
  // longer than the context.
  EVP_PKEY* cle = X509_get0_pubkey(FContexte->Certificat);
  if (!cle) {
    ERR_clear_error();
    throw EExceptionChiffrement(SClePubliqueInaccessible);
  }
  return cle;
}

TypeUsagesCleCertificat TCertificat::UsagesCle() {
  TypeUsagesCleCertificat usages;
  const uint32_t bits = X509_get_key_usage(FContexte->Certificat);
  if (bits == UINT32_MAX) return usages;  // no extension
  struct Correspondance {
    uint32_t bit;
    TypeUsageCleCertificat usage;
  };
  // Bit 0x02 stands for two usages and so appears twice. Bits of 0xA0 give uccChiffrementCle and
  // uccSignatureNumerique; bits that are not in the table are ignored.
  static constexpr Correspondance kTable[] = {{0x01, uccChiffrementSeul},   {0x02, uccSignatureCrlHorsLigne},
                                              {0x02, uccSignatureCrl},      {0x04, uccSignatureCertificat},
                                              {0x08, uccAccordCle},         {0x10, uccChiffrementDonnees},
                                              {0x20, uccChiffrementCle},    {0x40, uccNonRepudiation},
                                              {0x80, uccSignatureNumerique}};
  for (const Correspondance& c : kTable)
    if (bits & c.bit) usages.Inclure(c.usage);
  return usages;
}

TypeInstantSysteme TCertificat::DebutValidite() { return InstantDe(X509_get0_notBefore(FContexte->Certificat)); }

TypeInstantSysteme TCertificat::FinValidite() { return InstantDe(X509_get0_notAfter(FContexte->Certificat)); }

TypeEmpreinteSha1 TCertificat::EmpreinteSha1() {
  const QByteArray octets = EmpreinteSha1X509(FContexte->Certificat);
  if (octets.isEmpty()) throw ExceptionErreurCrypto(SEvaluationEmpreinteCertificat, u"X509_digest");
  // The copy below is bounded by the source's size, so the length must be checked before it runs.
  if (octets.size() != 20) throw ExceptionTailleEmpreinte();
  TypeEmpreinteSha1 empreinte;
  std::copy(octets.begin(), octets.end(), empreinte.Valeur.begin());
  return empreinte;
}

QString TCertificat::NomConvivial() {
  const QByteArray propriete = LirePropriete(CERT_FRIENDLY_NAME_PROP_ID);
  // The property is UTF-16 bytes with a closing zero unit: "Web" arrives as 8 bytes, hence 4
  // units, and the loop removes the last one.
  QString nom = QString::fromUtf16(reinterpret_cast<const char16_t*>(propriete.constData()), propriete.size() / 2);
  while (nom.endsWith(QChar(u'\0'))) nom.chop(1);
  return nom;
}

TContexteCertificat* TCertificat::Contexte(bool detacher) {
  // From here on the caller must release the context. This object goes on using the same pointer,
  // so the context has to outlive any further call on it.
  if (detacher) FDetache = true;
  return FContexte;
}

// Reads from three sources: the hash is computed from the certificate, the friendly name is turned
// into zero-terminated UTF-16, and other identifiers are looked up in the context's map. An absent
// property and an empty one both give an empty array.
QByteArray TCertificat::LirePropriete(uint32_t propriete) {
  switch (propriete) {
    case CERT_HASH_PROP_ID: return EmpreinteSha1X509(FContexte->Certificat);
    case CERT_FRIENDLY_NAME_PROP_ID: {
      const QString nom = NomConvivialContexte(FContexte);
      if (nom.isEmpty()) return QByteArray();
      QByteArray octets(reinterpret_cast<const char*>(nom.utf16()), nom.size() * 2);
      octets.append(2, '\0');
      return octets;
    }
    default: {
      const auto it = FContexte->Proprietes.find(propriete);
      return it == FContexte->Proprietes.end() ? QByteArray() : it->second;
    }
  }
}

// Null data removes the property. For the friendly name this means storing an empty name, in the
// context and in its file if it has one.
void TCertificat::EcrirePropriete(uint32_t propriete, const QByteArray* donnees, uint32_t /*indicateurs*/) {
  if (propriete == CERT_HASH_PROP_ID) return;  // computed from the certificate
  if (propriete != CERT_FRIENDLY_NAME_PROP_ID) {
    if (donnees)
      FContexte->Proprietes[propriete] = *donnees;
    else
      FContexte->Proprietes.erase(propriete);
    return;
  }
  QString nom;
  if (donnees) {
    nom = QString::fromUtf16(reinterpret_cast<const char16_t*>(donnees->constData()), donnees->size() / 2);
    // The name stops at the first zero unit, so the terminator and whatever follows it in the
    // buffer are not stored.
    const qsizetype zero = nom.indexOf(QChar(u'\0'));
    if (zero >= 0) nom.truncate(zero);
  }
  FContexte->NomConvivial = nom;
  if (!FContexte->FichierNom.isEmpty() && !EcrireNomConvivialFichier(FContexte->FichierNom, nom))
    throw ExceptionDerniereErreurSysteme(u"CertSetCertificateContextProperty");
}

void TCertificat::ModifierDroitsClePrivee(const QString& sddl) {
  // Called for its exception: without a reachable private key there are no rights to change.
  ExigerClePrivee();
  if (FContexte->ClePrivee || FContexte->FichierCle.isEmpty()) return;  // held in memory only
  IPtr<IDroitsWindows> droits = CreerDroitsWindows(sddl, false);
  plateforme::TypeDroitsPosix posix;
  const bool descripteur = plateforme::DescripteurEnDroitsPosix(droits->GetDescripteurSecurite(), posix);
  // A key file is never run, and the console's group may at most read it
  // (the data servers read the machine's keys through it); others never get
  // anything (acl_posix.h).
  posix.proprietaire &= plateforme::kPermLecture | plateforme::kPermEcriture;
  posix.groupeConsole &= plateforme::kPermLecture;
  // If the descriptor could not be translated, the short circuit leaves the key file's rights
  // untouched.
  if (!descripteur || !plateforme::AppliquerDroitsPosix(FContexte->FichierCle, posix))
    throw ExceptionDerniereErreurSysteme(SDroitsClePriveeImpossibles, u"");
}

QByteArray TCertificat::Signer(const QByteArray& donnees, TypeAlgorithmeCrypto algorithme) {
  EVP_PKEY* cle = ExigerClePrivee();
  // The flag is meaningful only after ExigerClePrivee has run, since that call sets it. The older
  // interface is limited to SHA-1 and SHA-256, and other digests are refused before anything is
  // hashed.
  if (FCleAncienneApi && algorithme != BCRYPT_SHA1_ALG_HANDLE && algorithme != BCRYPT_SHA256_ALG_HANDLE)
    throw Exception(SHachageNonGereAncienneApi, {static_cast<uint32_t>(algorithme)});
  const EVP_MD* md = ResoudreAlgorithmeEmpreinte(algorithme);
  const int32_t longueur = LongueurEmpreinte(algorithme);
  QByteArray empreinte(longueur, Qt::Uninitialized);
  // The data is hashed here and EVP_PKEY_sign receives only the digest. The digest type still has
  // to be set on the context, because PKCS #1 v1.5 writes its identifier into the signature.
  CalculerEmpreinteOctets(algorithme, donnees, empreinte.data(), longueur);

  CtxCle ctx = NouveauCtx(cle);
  if (EVP_PKEY_sign_init(ctx.get()) != 1 ||
      (EVP_PKEY_get_base_id(cle) == EVP_PKEY_RSA && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), md) != 1)
    throw ExceptionChiffrementCrypto(SSignatureImpossible, u"EVP_PKEY_sign_init");
  size_t taille = 0;
  const auto* entree = reinterpret_cast<const unsigned char*>(empreinte.constData());
  // Called with no output, it gives the largest possible size; the second call signs and sets the
  // actual size. The two can differ, for example with ECDSA, hence the truncation.
  if (EVP_PKEY_sign(ctx.get(), nullptr, &taille, entree, static_cast<size_t>(longueur)) != 1)
    throw ExceptionChiffrementCrypto(SSignatureImpossible, u"EVP_PKEY_sign");
  QByteArray signature(static_cast<qsizetype>(taille), Qt::Uninitialized);
  if (EVP_PKEY_sign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &taille, entree,
                    static_cast<size_t>(longueur)) != 1)
    throw ExceptionChiffrementCrypto(SSignatureImpossible, u"EVP_PKEY_sign");
  signature.truncate(static_cast<qsizetype>(taille));
  return signature;
}

void TCertificat::VerifierSignature(const QByteArray& donnees, const QByteArray& signature,
                                    TypeAlgorithmeCrypto algorithme) {
  EVP_PKEY* cle = ExigerClePublique();
  const EVP_MD* md = ResoudreAlgorithmeEmpreinte(algorithme);
  const int32_t longueur = LongueurEmpreinte(algorithme);
  QByteArray empreinte(longueur, Qt::Uninitialized);
  CalculerEmpreinteOctets(algorithme, donnees, empreinte.data(), longueur);

  CtxCle ctx = NouveauCtx(cle);
  if (EVP_PKEY_verify_init(ctx.get()) != 1 ||
      (EVP_PKEY_get_base_id(cle) == EVP_PKEY_RSA && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), md) != 1)
    throw ExceptionChiffrementCrypto(SVerificationSignatureEchouee, u"EVP_PKEY_verify_init");
  // Only a result of 1 means a valid signature; 0 (mismatch) and negative values (error) both go
  // on to the exception. Returning normally is the sole sign of success.
  if (EVP_PKEY_verify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                      static_cast<size_t>(signature.size()),
                      reinterpret_cast<const unsigned char*>(empreinte.constData()),
                      static_cast<size_t>(longueur)) == 1)
    return;
  OublierErreursCrypto();
  throw EExceptionChiffrement(Format(SVerificationSignatureEchouee,
                                     {kStatutSignatureInvalide, SSignatureNonValide.Charger(), u"EVP_PKEY_verify"}));
}

QByteArray TCertificat::ChiffrerClePublique(const void* donnees, uint32_t longueur, const void* infoBourrage,
                                            uint32_t indicateursCng, uint32_t indicateursCapi) {
  EVP_PKEY* cle = ExigerClePublique();
  CtxCle ctx = NouveauCtx(cle);
  // The public key has no recorded mode, so the current one decides which of the two flag sets is
  // read.
  const bool ancienneApi = ModeAccesClePrivee() == macCryptoApiSeule;
  if (EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      !AppliquerBourrage(ctx.get(), infoBourrage, indicateursCng, indicateursCapi, ancienneApi))
    throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_PKEY_encrypt_init");
  static const unsigned char kVide = 0;
  // Empty data may come with a null pointer; the library then gets a valid address with a length
  // of zero. A null pointer therefore requires longueur to be 0.
  const auto* entree = donnees ? static_cast<const unsigned char*>(donnees) : &kVide;
  size_t taille = 0;
  if (EVP_PKEY_encrypt(ctx.get(), nullptr, &taille, entree, longueur) != 1)
    throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_PKEY_encrypt");
  QByteArray resultat(static_cast<qsizetype>(taille), Qt::Uninitialized);
  if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(resultat.data()), &taille, entree, longueur) != 1)
    throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_PKEY_encrypt");
  resultat.truncate(static_cast<qsizetype>(taille));
  return resultat;
}

// A missing private key raises, whereas empty input, refused padding settings and a failed
// decryption return False with an empty result. The && chain stops at the first failing step, so
// nothing is decrypted before the padding has been set.
bool TCertificat::DechiffrerClePrivee(const void* donnees, uint32_t longueur, const void* infoBourrage,
                                      uint32_t indicateursCng, uint32_t indicateursCapi, QByteArray& resultat) {
  resultat.clear();
  EVP_PKEY* cle = ExigerClePrivee();
  CtxCle ctx = NouveauCtx(cle);
  size_t taille = static_cast<size_t>(EVP_PKEY_get_size(cle));
  QByteArray sortie(static_cast<qsizetype>(taille) + 1, Qt::Uninitialized);
  const bool ok = donnees && longueur > 0 && EVP_PKEY_decrypt_init(ctx.get()) == 1 &&
                  AppliquerBourrage(ctx.get(), infoBourrage, indicateursCng, indicateursCapi, FCleAncienneApi) &&
                  EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(sortie.data()), &taille,
                                   static_cast<const unsigned char*>(donnees), longueur) == 1;
  if (!ok) {
    // A failed decryption may have left partial clear bytes, so the whole buffer is wiped.
    OPENSSL_cleanse(sortie.data(), static_cast<size_t>(sortie.size()));
    OublierErreursCrypto();
    return false;
  }
  // Wipes what lies behind the clear text before truncation hides it. For a 2048-bit RSA key the
  // buffer has 257 bytes, so a 32-byte result leaves 225 to wipe.
  OPENSSL_cleanse(sortie.data() + taille, static_cast<size_t>(sortie.size()) - taille);
  sortie.truncate(static_cast<qsizetype>(taille));
  resultat = sortie;
  return true;
}

bool TCertificat::CorrespondEmetteurNumeroSerie(const QString& emetteur, const QByteArray& numeroSerie) {
  const QByteArray serie = NumeroSerieCertificat(FContexte->Certificat);
  if (numeroSerie.size() > serie.size()) return false;
  QByteArray etendu = numeroSerie;
  // Serial numbers are stored low byte first, so zeros appended at the end do not change the
  // value: a given 80 matches the certificate's 80 00. A given number longer than the
  // certificate's was already refused above.
  etendu.append(serie.size() - numeroSerie.size(), '\0');
  if (etendu != serie) return false;
  const QByteArray nomDonne = EncoderNomCertificat(CERT_OID_NAME_STR, emetteur);
  const QString texteEmetteur = NomX509EnTexte(X509_get_issuer_name(FContexte->Certificat), CERT_X500_NAME_STR);
  // The certificate's issuer is printed and encoded again rather than compared as stored, so both
  // sides pass through the same encoder and differences in string type or key spelling do not
  // matter. An issuer text that cannot be parsed raises, but only once the serial number has
  // matched.
  return EncoderNomCertificat(CERT_OID_NAME_STR, texteEmetteur) == nomDonne;
}

IPtr<ICertificat> TCertificat::Dupliquer() { return CertificatDepuisContexte(FContexte, true); }

// ---------------------------------------------------------------------------

IPtr<ICertificat> CertificatDepuisContexte(TContexteCertificat* contexte, bool dupliquer) {
  // Without duplication the new object takes over the caller's context and will release it; with
  // duplication it holds the one returned by DupliquerContexteCertificat and the caller keeps its
  // own.
  return IPtr<ICertificat>(Creer<TCertificat>(dupliquer ? DupliquerContexteCertificat(contexte) : contexte));
}

IPtr<ICertificat> CertificatDepuisOctets(const QByteArray& der) {
  // Empties the error queue so that a code read after the parse belongs to this parse.
  ERR_clear_error();
  const auto* debut = reinterpret_cast<const unsigned char*>(der.constData());
  const unsigned char* p = debut;
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  // The parser stops after the first complete structure and moves p to its end. For a 900-byte
  // certificate followed by a newline, p stops one byte short of the end and the input is refused.
  if (x && p != debut + der.size()) {
    // Bytes after the certificate: not one certificate.
    X509_free(x);
    x = nullptr;
  }
  if (!x) {
    const uint32_t code = DerniereErreurCrypto();
    // Trailing bytes queue no library error, so the code is 0 and EINVAL with its system text is
    // reported instead.
    throw Exception(
        Format(SChargementCertificatImpossible, {code != 0 ? code : static_cast<uint32_t>(EINVAL),
                                                 code != 0 ? TexteErreurCrypto(code) : TexteSysteme(EINVAL)}));
  }
  return CertificatDepuisContexte(CreerContexteCertificat(x), false);
}

}  // namespace orvane
