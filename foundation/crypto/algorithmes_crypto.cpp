/*
 * Maps the numeric algorithm identifiers to OpenSSL digest and cipher objects, and fills buffers
 * with random bytes. A request goes from the free Resoudre functions to the calling thread's
 * cache, which is built on first use and fetches an implementation when its identifier is first
 * asked for. The cache owns what it fetched, so callers borrow the pointers and must not free
 * them. Finaliser releases the cache early; otherwise the thread-local guard does so when the
 * thread ends.
 */
#include "foundation/crypto/algorithmes_crypto.h"

#include "foundation/base/exceptions.h"
#include "foundation/crypto/exception_chiffrement.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace orvane {

namespace {

// This message names the identifier in lower-case hexadecimal, unlike the
// pattern formatter's upper-case %x.
[[noreturn]] void LeverNonGere(TypeAlgorithmeCrypto algorithme) {
  QString texte = SPseudoHandleNonGere.Charger();
  texte.replace(u"%x"_qs, QString::number(static_cast<unsigned long long>(algorithme), 16));
  throw Exception(texte);
}

// Stores the opened object in the field passed by reference, so the opener runs only while that
// field is null. A failed fetch raises with the call's name and leaves the field null, so a later
// request tries again.
template <class T, class Ouvrir>
T* OuvrirUneFois(T*& champ, Ouvrir ouvrir, const char16_t* appel) {
  if (!champ) {
    champ = ouvrir();
    if (!champ) throw ExceptionErreurCrypto(appel);
  }
  return champ;
}

EVP_MD* OuvrirEmpreinte(EVP_MD*& champ, const char* nom) {
  return OuvrirUneFois(
      champ, [nom] { return EVP_MD_fetch(nullptr, nom, nullptr); }, u"EVP_MD_fetch");
}

EVP_CIPHER* OuvrirChiffrement(EVP_CIPHER*& champ, const char* nom) {
  return OuvrirUneFois(
      champ, [nom] { return EVP_CIPHER_fetch(nullptr, nom, nullptr); }, u"EVP_CIPHER_fetch");
}

// The calling thread's cache. The trivially destructible pointer outlives
// the guard, so that a use after the thread's storage was torn down is seen.
thread_local TCacheHandlesBCrypt* t_cache = nullptr;
thread_local bool t_gardienDetruit = false;
struct GardienCache {
  bool arme = false;
  ~GardienCache() {
    delete t_cache;
    t_cache = nullptr;
    t_gardienDetruit = true;
  }
};
thread_local GardienCache t_gardien;

}  // namespace

TCacheHandlesBCrypt::~TCacheHandlesBCrypt() {
  EVP_MD_free(FMd5);
  EVP_MD_free(FSha1);
  EVP_MD_free(FSha256);
  EVP_MD_free(FSha384);
  for (EVP_CIPHER* c : FAesCbc) EVP_CIPHER_free(c);
  EVP_CIPHER_free(F3DesCbc);
}

const EVP_MD* TCacheHandlesBCrypt::SubstituerEmpreinte(TypeAlgorithmeCrypto algorithme) {
  switch (algorithme) {
    case BCRYPT_MD5_ALG_HANDLE: return OuvrirEmpreinte(FMd5, "MD5");
    case BCRYPT_SHA1_ALG_HANDLE: return OuvrirEmpreinte(FSha1, "SHA1");
    case BCRYPT_SHA256_ALG_HANDLE: return OuvrirEmpreinte(FSha256, "SHA256");
    case BCRYPT_SHA384_ALG_HANDLE: return OuvrirEmpreinte(FSha384, "SHA384");
    default: LeverNonGere(algorithme);
  }
}

const EVP_CIPHER* TCacheHandlesBCrypt::SubstituerChiffrement(TypeAlgorithmeCrypto algorithme, int32_t longueurCle) {
  switch (algorithme) {
    case BCRYPT_AES_CBC_ALG_HANDLE:
      switch (longueurCle) {
        case 16: return OuvrirChiffrement(FAesCbc[0], "AES-128-CBC");
        case 24: return OuvrirChiffrement(FAesCbc[1], "AES-192-CBC");
        case 32: return OuvrirChiffrement(FAesCbc[2], "AES-256-CBC");
        default: return nullptr;
      }
    case BCRYPT_3DES_CBC_ALG_HANDLE: return longueurCle == 24 ? OuvrirChiffrement(F3DesCbc, "DES-EDE3-CBC") : nullptr;
    default: LeverNonGere(algorithme);
  }
}

int32_t TCacheHandlesBCrypt::NombreOuverts() const {
  int32_t n = 0;
  // The casts give the digest and cipher pointers one common type for the braced list. A field
  // added to the class has to be added here and in the destructor too.
  for (const void* p :
       {static_cast<const void*>(FMd5), static_cast<const void*>(FSha1), static_cast<const void*>(FSha256),
        static_cast<const void*>(FSha384), static_cast<const void*>(FAesCbc[0]), static_cast<const void*>(FAesCbc[1]),
        static_cast<const void*>(FAesCbc[2]), static_cast<const void*>(F3DesCbc)})
    if (p) ++n;
  return n;
}

TCacheHandlesBCrypt& TSingletonCacheHandlesBCrypt::Cache() {
  if (!t_cache) {
    t_cache = new TCacheHandlesBCrypt();
    // Touching the guard on this thread is what makes its destructor run at thread end. After that
    // destructor has run the guard must not be used again, so a cache built that late skips both
    // the arming and the registration.
    if (!t_gardienDetruit) {
      t_gardien.arme = true;  // the guard frees the cache at the end of the thread
      Recenser<TSingletonCacheHandlesBCrypt>(cfFinalisationThread);
    }
  }
  return *t_cache;
}

bool TSingletonCacheHandlesBCrypt::Existe() { return t_cache != nullptr; }

void TSingletonCacheHandlesBCrypt::Finaliser() {
  delete t_cache;
  // The null keeps the guard from freeing the cache a second time and lets the next Cache() build
  // and register a new one.
  t_cache = nullptr;
}

const EVP_MD* ResoudreAlgorithmeEmpreinte(TypeAlgorithmeCrypto algorithme) {
  return TSingletonCacheHandlesBCrypt::SubstituerEmpreinte(algorithme);
}

const EVP_CIPHER* ResoudreAlgorithmeChiffrement(TypeAlgorithmeCrypto algorithme, int32_t longueurCle) {
  return TSingletonCacheHandlesBCrypt::SubstituerChiffrement(algorithme, longueurCle);
}

void GenererOctetsAleatoires(void* tampon, size_t nombre) {
  auto* p = static_cast<unsigned char*>(tampon);
  while (nombre > 0) {
    // RAND_bytes takes an int count, so a larger request is split: 3221225472 bytes are drawn as
    // 2147483647 and then 1073741825.
    const int morceau = nombre > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(nombre);
    if (RAND_bytes(p, morceau) != 1) throw ExceptionErreurCrypto(u"RAND_bytes");
    p += morceau;
    nombre -= static_cast<size_t>(morceau);
  }
}

}  // namespace orvane
