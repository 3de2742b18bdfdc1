/*
 * Makes the AES-CBC ciphers of the link from one of two key sources: the process-wide settings, or
 * a SHA-384 digest that yields both key and vector. The entry points taking a secret or a text all
 * end in CreerChiffreurAESDepuisSecret, so two ends holding the same bytes build matching ciphers
 * without exchanging a vector. The settings are read at each creation, so a changed default key
 * reaches only the ciphers made afterwards.
 */
#include "foundation/crypto/chiffreurs_liaison.h"

#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/empreintes.h"

#include <openssl/crypto.h>

#include <array>
#include <cstdint>

namespace orvane {

namespace {

// The wire's default key, shared with the servers.
constexpr std::array<uint8_t, 16> kCleLienParDefaut = {0x4F, 0x72, 0x76, 0x61, 0x6E, 0x65, 0x2D, 0x4C,
                                                       0x69, 0x65, 0x6E, 0x9C, 0x3B, 0xE1, 0x57, 0x0D};

}  // namespace

QByteArray CleLienParDefautDuProtocole() {
  return QByteArray(reinterpret_cast<const char*>(kCleLienParDefaut.data()), kCleLienParDefaut.size());
}

TypeReglagesLiaison& ReglagesLiaison() {
  // Built on the first call and kept until the process ends; callers share this one object through
  // the reference.
  static TypeReglagesLiaison reglages{CleLienParDefautDuProtocole()};
  return reglages;
}

IPtr<TChiffreurSymetriqueCng> ChiffreurLienParDefaut() {
  return IPtr<TChiffreurSymetriqueCng>(
      Creer<TChiffreurSymetriqueCng>(BCRYPT_AES_CBC_ALG_HANDLE, ReglagesLiaison().CleParDefaut, std::nullopt));
}

IPtr<TChiffreurSymetriqueCng> ChiffreurLienDepuisSecret(const QByteArray& secret) {
  if (secret.isEmpty()) return nullptr;
  return CreerChiffreurAESDepuisSecret(secret);
}

IPtr<TChiffreurSymetriqueCng> CreerChiffreurAESDepuisSecret(const QByteArray& secret) {
  // 48 bytes are the whole SHA-384 digest: 32 for the key and 16 for the vector, one AES block.
  std::array<uint8_t, 48> empreinte{};
  CalculerEmpreinteOctets(BCRYPT_SHA384_ALG_HANDLE, secret, empreinte.data(), static_cast<int32_t>(empreinte.size()));
  QByteArray cle(reinterpret_cast<const char*>(empreinte.data()), 32);
  const QByteArray vecteur(reinterpret_cast<const char*>(empreinte.data()) + 32, 16);
  OPENSSL_cleanse(empreinte.data(), empreinte.size());
  try {
    IPtr<TChiffreurSymetriqueCng> chiffreur(Creer<TChiffreurSymetriqueCng>(BCRYPT_AES_CBC_ALG_HANDLE, cle, vecteur));
    OPENSSL_cleanse(cle.data(), static_cast<size_t>(cle.size()));
    return chiffreur;
  } catch (...) {
    // The constructor raises on failure, so the key copy is wiped here too before the exception
    // goes on.
    OPENSSL_cleanse(cle.data(), static_cast<size_t>(cle.size()));
    throw;
  }
}

IPtr<IChiffreur> CreerChiffreurAESDepuisTexte(QStringView texte) {
  // Not const, so that these bytes can be wiped once the cipher is made. An empty text gets no nil
  // answer here, unlike an empty secret in ChiffreurLienDepuisSecret.
  QByteArray utf8 = texte.toUtf8();
  IPtr<IChiffreur> chiffreur = CreerChiffreurAESDepuisSecret(utf8);
  OPENSSL_cleanse(utf8.data(), static_cast<size_t>(utf8.size()));
  return chiffreur;
}

}  // namespace orvane
