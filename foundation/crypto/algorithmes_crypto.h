// Cryptographic algorithms and random bytes. An algorithm is named
// everywhere by a fixed pointer-sized identifier (the values below, shared by
// the ciphers and the digests); the implementation that serves it is fetched
// from the cryptographic library once per thread and kept in the thread's
// cache until the thread finalises its singletons.
//
//   const EVP_MD* md = ResoudreAlgorithmeEmpreinte(BCRYPT_SHA256_ALG_HANDLE);
//   GenererOctetsAleatoires(cle, 16);
//
// The cache is per thread and unlocked; what it hands out stays valid until
// the calling thread finalises it (TClasseFinalisable::FinaliserTout with
// cfFinalisationThread) or ends.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <openssl/types.h>

#include <cstddef>
#include <cstdint>

namespace orvane {

// An algorithm identifier.
using TypeAlgorithmeCrypto = uintptr_t;

inline constexpr TypeAlgorithmeCrypto BCRYPT_MD5_ALG_HANDLE = 0x21;
inline constexpr TypeAlgorithmeCrypto BCRYPT_SHA1_ALG_HANDLE = 0x31;
inline constexpr TypeAlgorithmeCrypto BCRYPT_SHA256_ALG_HANDLE = 0x41;
inline constexpr TypeAlgorithmeCrypto BCRYPT_SHA384_ALG_HANDLE = 0x51;
inline constexpr TypeAlgorithmeCrypto BCRYPT_3DES_CBC_ALG_HANDLE = 0x141;
inline constexpr TypeAlgorithmeCrypto BCRYPT_AES_CBC_ALG_HANDLE = 0x1A1;

// True for the identifiers of the table's form (low four bits 1).
constexpr bool EstPseudoHandle(TypeAlgorithmeCrypto algorithme) { return (algorithme & 0xF) == 1; }

// An identifier that no implementation serves (the general exception class).
OV_TEXTE_RESSOURCE(SPseudoHandleNonGere, "Le pseudo-handle cryptographique %x n'est pas géré sur ce système");

// The algorithm implementations fetched for one thread, each on its first
// request and freed with the cache. Not thread-safe: one per thread.
class TCacheHandlesBCrypt : public TObject {
 public:
  TCacheHandlesBCrypt() = default;
  ~TCacheHandlesBCrypt() override;

  // The digest named by the identifier. Raises "Le pseudo-handle
  // cryptographique %x n'est pas géré sur ce système" for an identifier that
  // names no digest, the standard internal error when the library refuses.
  const EVP_MD* SubstituerEmpreinte(TypeAlgorithmeCrypto algorithme);
  // The CBC cipher named by the identifier for a key of that many bytes (AES:
  // 16, 24 or 32; triple DES: 24), or nullptr when the key length fits none.
  // Same errors as above.
  const EVP_CIPHER* SubstituerChiffrement(TypeAlgorithmeCrypto algorithme, int32_t longueurCle);

  // The number of implementations fetched so far.
  int32_t NombreOuverts() const;

 private:
  EVP_MD* FMd5 = nullptr;
  EVP_MD* FSha1 = nullptr;
  EVP_MD* FSha256 = nullptr;
  EVP_MD* FSha384 = nullptr;
  EVP_CIPHER* FAesCbc[3] = {};  // 128, 192 and 256-bit keys
  EVP_CIPHER* F3DesCbc = nullptr;
};

// The calling thread's cache, made on first use and registered then for the
// thread's finalisation.
class TSingletonCacheHandlesBCrypt : public TClasseFinalisable {
 public:
  static TCacheHandlesBCrypt& Cache();
  static const EVP_MD* SubstituerEmpreinte(TypeAlgorithmeCrypto algorithme) {
    return Cache().SubstituerEmpreinte(algorithme);
  }
  static const EVP_CIPHER* SubstituerChiffrement(TypeAlgorithmeCrypto algorithme, int32_t longueurCle) {
    return Cache().SubstituerChiffrement(algorithme, longueurCle);
  }
  // True when the calling thread has a cache.
  static bool Existe();
  // Frees the calling thread's cache.
  static void Finaliser();
};

// The implementation behind an identifier, from the calling thread's cache.
// Every digest and cipher of the system resolves its algorithm here.
const EVP_MD* ResoudreAlgorithmeEmpreinte(TypeAlgorithmeCrypto algorithme);
const EVP_CIPHER* ResoudreAlgorithmeChiffrement(TypeAlgorithmeCrypto algorithme, int32_t longueurCle);

// Fills the buffer with bytes of the library's cryptographic generator.
// Raises the standard internal error naming "RAND_bytes" when it refuses.
void GenererOctetsAleatoires(void* tampon, size_t nombre);

}  // namespace orvane
