// Symmetric ciphers in CBC chaining with PKCS #7 padding: AES (128, 192 or
// 256-bit keys) and triple DES (24-byte keys), made by the factories below
// and used through IChiffreur. Every call is an independent CBC message that
// starts from the cipher's vector (zeros when none was given), so the same
// clear bytes under one key and vector always give the same enciphered bytes.
//
//   IPtr<IChiffreur> aes = CreerChiffreurAES(cle32, vecteur16);
//   QByteArray c = aes->Chiffrer(clair);   // (clair.size() / 16 + 1) × 16 bytes
//
// A cipher object is used by one thread at a time; its algorithm comes from
// the creating thread's cache (algorithmes_crypto.h).
#pragma once

#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/crypto/chiffreur.h"

#include <QByteArray>
#include <QByteArrayView>

#include <openssl/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

// The symmetric cipher over the cryptographic library. The key lives only in
// the library's two contexts (one per direction), which are wiped and freed
// with the object.
class TChiffreurSymetriqueCng : public TChiffreur {
 public:
  // Raises "Échec de l'opération de chiffrement" for a key length that the
  // algorithm does not take or a vector whose length is not the block size;
  // "Le pseudo-handle cryptographique %x n'est pas géré sur ce système" for
  // an identifier that names no cipher.
  TChiffreurSymetriqueCng(TypeAlgorithmeCrypto algorithme, const QByteArray& cle,
                          const std::optional<QByteArray>& vecteur);
  ~TChiffreurSymetriqueCng() override;

  using TChiffreur::Chiffrer;
  using TChiffreur::TenterDechiffrer;
  // (longueur / bloc + 1) × bloc bytes.
  QByteArray Chiffrer(const void* donnees, uint32_t longueur) override;
  bool PeutDechiffrer() override { return true; }
  bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) override;

  uint32_t TailleBloc() const { return FTailleBloc; }
  // The enciphered size of longueur clear bytes.
  quint64 TailleChiffree(quint64 longueur) const { return (longueur / FTailleBloc + 1) * FTailleBloc; }
  // Enciphers the bytes of the pieces, one after the other, as one message
  // into sortie, which holds TailleChiffree of their total: the pieces are
  // never gathered into a copy. Raises as Chiffrer.
  void ChiffrerDans(std::initializer_list<QByteArrayView> morceaux, char* sortie);
  // TenterDechiffrer into resultat's own storage when that is not shared and
  // large enough, so that a buffer kept from message to message is reused.
  bool TenterDechiffrerDans(const void* donnees, uint32_t longueur, QByteArray& resultat);
  // Deciphers the bytes of octets from debut where they lie: octets becomes
  // the clear bytes (the bytes before debut dropped, without a copy). When
  // its storage is shared, as TenterDechiffrerDans into a new array. On
  // failure false, and octets is wiped and emptied.
  bool TenterDechiffrerSurPlace(QByteArray& octets, qsizetype debut);
  // Deciphers independent messages laid one after the other in chiffres, of
  // the given lengths, each as TenterDechiffrer would, with one pass of the
  // library over each run of whole-block messages. clairs gets the size of
  // chiffres (its storage reused as TenterDechiffrerDans does) and each
  // message's clear bytes at the message's own offset; longueursClaires gets
  // each one's clear length, -1 for a message that cannot be deciphered,
  // whose bytes in clairs are wiped.
  void TenterDechiffrerSuite(QByteArrayView chiffres, std::span<const qsizetype> longueurs, QByteArray& clairs,
                             std::vector<qsizetype>& longueursClaires);

 private:
  // The chaining block a context holds once a message has gone through it:
  // the next message is put back onto the vector by its first block, so
  // that the context is never restarted. Unknown (false) until a first
  // restart and after any failure of the library.
  static constexpr size_t kTailleBlocMax = 32;
  struct TypeChaine {
    std::array<unsigned char, kTailleBlocMax> octets{};
    bool connue = false;
  };

  // Restarts the context from the vector when its chaining block is unknown.
  bool Reprendre(EVP_CIPHER_CTX* contexte, TypeChaine& chaine, bool chiffrement);
  // Deciphers longueur bytes, a whole number of blocks, as the blocks of one
  // message from the vector, padding left in place.
  bool DechiffrerBlocs(const unsigned char* entree, unsigned char* sortie, quint64 longueur);
  // Deciphers one message of longueur bytes, whole blocks, into sortie (which
  // may be entree): its clear length, the padding wiped; -1 when it cannot be
  // deciphered, sortie wiped.
  qsizetype DechiffrerMessage(const unsigned char* entree, unsigned char* sortie, qsizetype longueur);

  uint32_t FTailleBloc = 0;
  EVP_CIPHER_CTX* FContexteChiffrement = nullptr;
  EVP_CIPHER_CTX* FContexteDechiffrement = nullptr;
  QByteArray FVecteur;  // FTailleBloc bytes
  TypeChaine FChaineChiffrement;
  TypeChaine FChaineDechiffrement;
};

// A new symmetric cipher of the algorithm (BCRYPT_AES_CBC_ALG_HANDLE or
// BCRYPT_3DES_CBC_ALG_HANDLE) with the key and the vector, or a zero vector
// when none is given.
IPtr<IChiffreur> CreerChiffreurSymetrique(TypeAlgorithmeCrypto algorithme, const QByteArray& cle,
                                          const std::optional<QByteArray>& vecteur = std::nullopt);
// CreerChiffreurSymetrique with BCRYPT_AES_CBC_ALG_HANDLE.
IPtr<IChiffreur> CreerChiffreurAES(const QByteArray& cle, const std::optional<QByteArray>& vecteur = std::nullopt);

// The start-up self-test of the AES cipher without a vector: a known-answer
// test (AES-128, zero vector) and its round trip. The application runs it
// once during its initialisation; False means that the library's AES cannot
// be trusted and nothing should be enciphered.
bool TesterChiffrementAES();

}  // namespace orvane
