// The transmitted AES parameters: a serialisable object that a server sends
// to the console carrying an AES key and vector, and that then acts as the
// cipher they define. Key and vector travel masked (each byte combined by
// exclusive or with one fixed byte, the same on both ends) as two byte
// arrays after the inherited part.
//
//   TChiffreurAESSerialisable::DeclarerMetaInfoClasse();       // at start-up
//   IPtr<IInterface> lu = formateur->LireObjet(TFSTout::Classe());
//   IPtr<IChiffreur> c = Interroger<IChiffreur>(lu);
//   QByteArray clair = c->Dechiffrer(message);
//
// The object is a cipher only once it has been read (or built with a key):
// before that every cipher operation raises "Échec de l'opération de
// chiffrement". The masked arrays are written back exactly as they were
// read. Used by one thread at a time.
#pragma once

#include "foundation/crypto/chiffreur.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace orvane {

// The mask of the key and vector bytes.
inline constexpr uint8_t kMasqueParametresAES = 0xA5;

class TChiffreurAESSerialisable : public TObjetSerialisable, public IChiffreur {
  OV_CLASSE_SERIALISABLE(TChiffreurAESSerialisable, TObjetSerialisable, "TCHIFFREURAESSERIALISABLE")
  explicit TChiffreurAESSerialisable(bool liberationAuto);
  // An object carrying that key and vector (none: a zero vector), already a cipher.
  TChiffreurAESSerialisable(bool liberationAuto, const QByteArray& cle, const std::optional<QByteArray>& vecteur);
  ~TChiffreurAESSerialisable() override;

  // The inherited part, then the masked key and the masked vector.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Reads them back and builds the cipher: raises for a key length AES does
  // not take or a vector that is neither empty nor 16 bytes.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QByteArray Chiffrer(const void* donnees, uint32_t longueur) override;
  QByteArray Chiffrer(const QByteArray& donnees) override;
  bool PeutDechiffrer() override;
  bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) override;
  bool TenterDechiffrer(const QByteArray& donnees, QByteArray& resultat) override;
  QByteArray Dechiffrer(const void* donnees, uint32_t longueur) override;
  QByteArray Dechiffrer(const QByteArray& donnees) override;
  bool TenterVerifier(const QByteArray& clair, const QByteArray& chiffre) override;
  void Verifier(const QByteArray& clair, const QByteArray& chiffre) override;

  // Masking and unmasking are the same operation.
  static QByteArray Masquer(const QByteArray& octets);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The cipher; raises "Échec de l'opération de chiffrement" before it exists.
  IChiffreur& Chiffreur();
  void CreerChiffreur();

  QByteArray FCleMasquee;
  QByteArray FVecteurMasque;
  IPtr<IChiffreur> FChiffreur;
};

}  // namespace orvane
