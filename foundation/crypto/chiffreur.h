// The cipher interface through which every encipherment of the system goes
// (symmetric ciphers, RSA on big integers, the certificate and link ciphers),
// and TChiffreur, the base that builds the whole interface on three
// operations: encipher, can-decipher and try-to-decipher.
//
//   IPtr<IChiffreur> c = CreerChiffreurAES(cle, vecteur);
//   QByteArray chiffre = c->Chiffrer(clair);
//   QByteArray relu;
//   if (!c->TenterDechiffrer(chiffre, relu)) ...     // wrong key or padding: False, never raises
//   relu = c->Dechiffrer(chiffre);                    // raises "Échec de l'opération de chiffrement"
//
// A cipher object is used by one thread at a time.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

class IChiffreur : public virtual IInterface {
 public:
  OV_INTERFACE(IChiffreur, IInterface, "{AEFB2AB8-A4F1-437F-9E91-6694BBEFD430}")
  // The enciphered bytes; raises on failure.
  virtual QByteArray Chiffrer(const void* donnees, uint32_t longueur) = 0;
  virtual QByteArray Chiffrer(const QByteArray& donnees) = 0;
  // True when this cipher holds what deciphering needs.
  virtual bool PeutDechiffrer() = 0;
  // True and the clear bytes when deciphering succeeds; False for bad data
  // (wrong key, padding, length), never an exception for those.
  virtual bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) = 0;
  virtual bool TenterDechiffrer(const QByteArray& donnees, QByteArray& resultat) = 0;
  // The clear bytes; raises EExceptionChiffrement "Échec de l'opération de
  // chiffrement" when deciphering fails.
  virtual QByteArray Dechiffrer(const void* donnees, uint32_t longueur) = 0;
  virtual QByteArray Dechiffrer(const QByteArray& donnees) = 0;
  // True when the enciphered bytes decipher to exactly the clear bytes.
  virtual bool TenterVerifier(const QByteArray& clair, const QByteArray& chiffre) = 0;
  // As above; raises "Échec de l'opération de chiffrement" when it is False.
  virtual void Verifier(const QByteArray& clair, const QByteArray& chiffre) = 0;
};

// The abstract base of ciphers: subclasses give Chiffrer(pointer, length),
// PeutDechiffrer and TenterDechiffrer(pointer, length, out); the other
// methods are built on them here. Created with free-on-last-release.
class TChiffreur : public TObjetInterfacable, public IChiffreur {
 public:
  TChiffreur() : TObjetInterfacable(true) {}

  QByteArray Chiffrer(const void* donnees, uint32_t longueur) override = 0;
  bool PeutDechiffrer() override = 0;
  bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) override = 0;

  QByteArray Chiffrer(const QByteArray& donnees) override;
  bool TenterDechiffrer(const QByteArray& donnees, QByteArray& resultat) override;
  QByteArray Dechiffrer(const void* donnees, uint32_t longueur) override;
  QByteArray Dechiffrer(const QByteArray& donnees) override;
  bool TenterVerifier(const QByteArray& clair, const QByteArray& chiffre) override;
  void Verifier(const QByteArray& clair, const QByteArray& chiffre) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
