// The secured binary stream: content that a server hands the console so that
// only the program can read it. The content, zlib-compressed or not, is
// enciphered with AES-128-CBC under a fresh key; that key and its vector are
// wrapped with RSA under the program's own key pair; a SHA-256 digest of the
// clear content closes the stream. The console only reads such streams.
//
// Fields, in binary formatter encoding (little-endian, lengths on 32 bits):
//   version (Integer, 0 or 1) | wrapped key (bytes) | compressed (Boolean)
//   | enciphered content (bytes) | SHA-256 of the clear content (64
//   upper-case hexadecimal digits, as a string). Nothing after is read.
// The wrapped key deciphers to a key block of at least 48 bytes: AES key
// (0-15), vector (16-31), MD5 of bytes 0-31 (32-47).
//
//   auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
//   std::unique_ptr<QBuffer> clair = lecteur->DechiffrerDepuisFichier(chemin);
//
// The program's own 2048-bit key pair lives in a PEM key file readable by
// its owner only (see FichierCleOrvane), read when a stream first needs it.
// A reader is used by one thread at a time; it may read several streams in
// turn and skips the RSA step for a stream that reuses the previous wrapped key.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/chiffreur.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvane {

OV_TEXTE_RESSOURCE(SFluxSecuriseVersionInconnue, "FluxSecurise en version %d inconnu");
OV_TEXTE_RESSOURCE(SControleBlocRsaErrone, "Contrôle bloc RSA erroné");
OV_TEXTE_RESSOURCE(SDechiffrementContenuErrone, "Déchiffrement contenu erroné");
OV_TEXTE_RESSOURCE(SFichierCleIllisible,
                   "Le fichier de clé \"%s\" est introuvable ou ne contient pas de clé RSA privée de 2048 bits");
OV_TEXTE_RESSOURCE(SFichierCleAccessible, "Le fichier de clé \"%s\" ne doit être accessible qu'à son propriétaire");

// A compressed content that zlib refuses; the message is zlib's own text.
OV_DECLARER_EXCEPTION(EErreurDecompression, Exception);

// The environment variable that overrides the key file setting (tests).
inline constexpr char kVariableFichierCleOrvane[] = "OV_FICHIER_CLE_FLUX_SECURISE";

// The AES key and vector unwrapped from CleChiffree, kept to skip the RSA
// step when the next stream carries the same wrapped key.
struct TypeCacheClesAES {
  QByteArray CleAES;
  QByteArray VecteurInitialisation;
  QByteArray CleChiffree;
};

class TFluxSecuriseDechiffrement : public TObject {
 public:
  // The highest version read.
  static constexpr int32_t VersionMax = 1;
  // Limbs of the program's own key (2048 bits).
  static constexpr int32_t NombreMotsCleOrvane = 64;
  // The default cap on a decompressed content.
  static constexpr int64_t TailleMaxContenuParDefaut = int64_t{64} << 20;

  // A reader that unwraps keys with the program's own key pair, read from
  // FichierCleOrvane() when the first wrapped key must be opened. The key
  // cache is empty.
  static std::unique_ptr<TFluxSecuriseDechiffrement> CreateChiffreurOrvane();
  // A reader that unwraps keys with the given cipher, which must be able to
  // decipher (an RSA cipher on a private key).
  explicit TFluxSecuriseDechiffrement(IPtr<IChiffreur> chiffreurCles);
  ~TFluxSecuriseDechiffrement() override;

  // The clear content of the stream read from its current position, in a new
  // memory stream positioned at 0 that the caller owns. Raises, in the order
  // of the fields:
  //   EExceptionChiffrement "FluxSecurise en version %d inconnu" (version below 0 or above 1),
  //   EReadError "Erreur de lecture du flux" (a field runs past the end, or a
  //     decompressed content beyond TailleMaxContenu()),
  //   EExceptionChiffrement "Échec de l'opération de chiffrement" (the wrapped
  //     key or the content does not decipher, a key block under 48 bytes),
  //   EExceptionChiffrement "Contrôle bloc RSA erroné" (MD5 of the key block),
  //   EErreurDecompression (zlib's text),
  //   EConvertError "Valeur héxadécimale incorrecte" (digest text),
  //   EExceptionChiffrement "Déchiffrement contenu erroné" (digest mismatch),
  // and the key file's errors (ChargerCleOrvane). The key cache is replaced
  // only once a new wrapped key has been fully checked and its cipher built:
  // a failure leaves the previous cache whole.
  std::unique_ptr<QBuffer> DechiffrerFlux(QIODevice& flux);
  // DechiffrerFlux of the whole file, loaded into memory first. A file that
  // cannot be opened raises EFOpenError "Impossible d'ouvrir le fichier "%s". %s".
  std::unique_ptr<QBuffer> DechiffrerDepuisFichier(const QString& fichierParam);

  // The cap on a decompressed content, so that a small hostile stream cannot
  // demand a huge allocation; beyond it the read error is raised.
  void SetTailleMaxContenu(int64_t octets) { FTailleMaxContenu = octets; }
  int64_t TailleMaxContenu() const { return FTailleMaxContenu; }

  const TypeCacheClesAES& CacheCleAES() const { return FCacheCleAES; }
  bool ChiffreurAsymetriqueOrvane() const { return FChiffreurAsymetriqueOrvane; }

  // The path of the program's key file: the environment variable
  // kVariableFichierCleOrvane when set and not empty, else the setting given
  // to SetFichierCleOrvane, else "<user settings>/Orvane/cle_flux_securise.pem"
  // (XDG_CONFIG_HOME). Thread-safe.
  static QString FichierCleOrvane();
  // The setting; an empty path returns to the default. Thread-safe.
  static void SetFichierCleOrvane(const QString& chemin);
  // An RSA cipher on the 2048-bit private key of the PEM file (PKCS #8 or
  // PKCS #1, not protected by a password). Raises EExceptionChiffrement
  // "Le fichier de clé "%s" ne doit être accessible qu'à son propriétaire"
  // when its group or others have any right on it, and "Le fichier de clé
  // "%s" est introuvable ou ne contient pas de clé RSA privée de 2048 bits"
  // when it is missing, unreadable or holds no such key. Messages name the
  // file only; the bytes read are wiped.
  static IPtr<IChiffreur> ChargerCleOrvane(const QString& chemin);

 private:
  TFluxSecuriseDechiffrement() = default;
  // Unwraps the key, checks the block and then replaces the cache and the
  // cipher together.
  void RenouvelerCle(const QByteArray& cleChiffree);
  void EffacerCache();

  TypeCacheClesAES FCacheCleAES;
  IPtr<IChiffreur> FChiffreur;
  bool FChiffreurAsymetriqueOrvane = false;
  // The cipher that unwraps keys; for the program's own pair, loaded on first need.
  IPtr<IChiffreur> FChiffreurCles;
  int64_t FTailleMaxContenu = TailleMaxContenuParDefaut;
};

}  // namespace orvane
