// The RSA cipher on the system's own big integers, used where a key pair is
// held by the program itself rather than by a certificate (the secured
// binary stream unwraps its AES key with it). Blocks are PKCS #1 v1.5, block
// type 2, of k = 4n bytes for a key of n 32-bit limbs, and travel big-endian.
//
//   IPtr<IChiffreur> rsa = CreerChiffreurRsa(e, d, module, 64);   // 2048 bits
//   QByteArray bloc = rsa->Chiffrer(cleAes);                      // 256 bytes
//   QByteArray cle = rsa->Dechiffrer(bloc);
//
// Enciphering uses the public exponent with the limb arithmetic of
// grands_entiers.h. Deciphering goes through the library's constant-time,
// blinded RSA decryption with the key's own parameters (its prime factors
// and their exponents, derived from the two exponents and the modulus once,
// when the cipher is made), its context kept for the cipher's life; a key
// whose factors cannot be derived runs the private exponent through the
// library's constant-time exponentiation instead. The padding is then
// checked without a branch that depends on the block, so that a bad block
// takes as long as a good one. A cipher is used by one thread at a time.
#pragma once

#include "foundation/crypto/chiffreur.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SDonneeTropGrande, "Donnée à chiffrer trop grande");

class TChiffreurEntiersRsa : public TChiffreur {
 public:
  // The numbers are n limbs each, least significant first; the cipher keeps
  // its own copies (the private exponent's is wiped with the object).
  // privee may be nullptr: the cipher then only enciphers.
  TChiffreurEntiersRsa(const uint32_t* exposantPublic, const uint32_t* exposantPrive, const uint32_t* module,
                       int32_t n);
  ~TChiffreurEntiersRsa() override;

  using TChiffreur::Chiffrer;
  using TChiffreur::TenterDechiffrer;
  // A block of exactly 4n bytes with random non-zero padding. Raises the
  // general exception "Donnée à chiffrer trop grande" when the data leave
  // fewer than 11 bytes of the block.
  QByteArray Chiffrer(const void* donnees, uint32_t longueur) override;
  // True exactly when a private exponent is present.
  bool PeutDechiffrer() override { return !FExposantPrive.empty(); }
  // False without a private exponent, for a block longer than 4n bytes, or
  // when the deciphered block is not 00 02, at least 8 non-zero padding
  // bytes, 00, data. A shorter block is right-aligned first.
  bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) override;

  int32_t NombreMots() const { return FNombreMots; }
  // Whether deciphering goes through the key's prime factors.
  bool AvecFacteurs() const { return FClePrivee != nullptr; }

 private:
  // The library's key with its factors, and its decryption context.
  struct TClePrivee;

  std::vector<uint32_t> FExposantPublic;
  std::vector<uint32_t> FExposantPrive;  // empty when none
  std::vector<uint32_t> FModule;
  int32_t FNombreMots;
  std::unique_ptr<TClePrivee> FClePrivee;  // nil without private exponent or factors
};

// A new RSA cipher on the key (see TChiffreurEntiersRsa). Raises "Échec de
// l'opération de chiffrement" for n below 1 or a zero modulus.
IPtr<IChiffreur> CreerChiffreurRsa(const uint32_t* exposantPublic, const uint32_t* exposantPrive,
                                   const uint32_t* module, int32_t n);

}  // namespace orvane
