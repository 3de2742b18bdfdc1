// The parameter serialisers of single values: strings, objects, interfaces,
// raw bytes (ordinals, sets, GUIDs, 64-bit integers, records without fields
// worth describing) and floating-point numbers. Each has its container,
// whose storage holds one value in frame form (trame_appel.h).
//
//   IPtr<ISerialisateurParametre> guid = Creer<TSerialisateurParametreRaw>(16, 4);     // Taille 16, Alignement 4
//   IPtr<ISerialisateurParametre> d = Creer<TSerialisateurParametreFlottant>(8, -1);   // a Double
//   IPtr<ISerialisateurParametre> r = Creer<TSerialisateurParametreInterface>(IResultat::IID);
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/objet.h"
#include "foundation/base/reserve_blocs.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"

#include <cstdint>
#include <vector>

namespace orvane {

// --- Containers ---

// A string: the handle of a QString (trame_appel.h), freed with the container.
class TConteneurParametreString : public TConteneurParametre, public TAllocationRecyclee<TConteneurParametreString> {
 public:
  explicit TConteneurParametreString(const QString& nom);
  ~TConteneurParametreString() override;

 private:
  QString* valeur_ = nullptr;
};

// An object reference; the object is never freed with the container.
class TConteneurParametreObjet : public TConteneurParametre {
 public:
  explicit TConteneurParametreObjet(const QString& nom);

 private:
  TObject* valeur_ = nullptr;
};

// A counted interface reference, released with the container.
class TConteneurParametreInterface : public TConteneurParametre {
 public:
  explicit TConteneurParametreInterface(const QString& nom);
  ~TConteneurParametreInterface() override;

 private:
  IInterface* valeur_ = nullptr;
};

// A zero-filled byte array of the serialiser's Taille (at least one byte),
// which is the storage; the base of the record and static-array containers.
class TConteneurParametreRaw : public TConteneurParametre {
 public:
  TConteneurParametreRaw(const QString& nom, int32_t taille);

 private:
  std::vector<uint8_t> valeur_;
};

// --- Serialisers ---

// Taille 8, managed. Ecrire and Lire: the formatter's string.
class TSerialisateurParametreString : public TSerialisateurParametre {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreString, TSerialisateurParametre, "TSERIALISATEURPARAMETRESTRING")
  explicit TSerialisateurParametreString(bool liberationAuto = true);

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  // String assignment (AffecterChaineTrame).
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  // Empties the string.
  void FinaliserValeur(void* adresse, bool liberer) override;
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override;
  bool EstGere() override;
};

// Taille 8. Not enPlace: the object with its meta-information name
// (EcrireInstance; reading builds a new object that the value owns, whatever
// its class's own freeing rule, and overwrites the reference held before
// without freeing it). enPlace: the object's content alone, nothing for nil.
class TSerialisateurParametreObject : public TSerialisateurParametre {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreObject, TSerialisateurParametre, "TSERIALISATEURPARAMETREOBJECT")
  explicit TSerialisateurParametreObject(bool liberationAuto = true);

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  // Nothing when both hold the same object; otherwise frees the
  // destination's object when liberer, then stores the source's reference.
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  // Frees the object when liberer; stores nil.
  void FinaliserValeur(void* adresse, bool liberer) override;
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override;
};

// The interface type of an interface serialiser.
class ISerialisateurParametreInterface : public virtual IInterface {
 public:
  OV_INTERFACE(ISerialisateurParametreInterface, IInterface, "{19FC36D6-8795-4997-961C-42103E004649}")
  virtual TGUID GetGuidInterface() = 0;
};

// Taille 8, managed. Not enPlace: the object with its meta-information name;
// the value read is nil when the object is nil or does not answer the
// serialiser's GUID. enPlace: the object's content alone, nothing for nil.
// Compatible only with an interface serialiser of the same GUID.
class TSerialisateurParametreInterface : public TSerialisateurParametre, public ISerialisateurParametreInterface {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreInterface, TSerialisateurParametre, "TSERIALISATEURPARAMETREINTERFACE")
  explicit TSerialisateurParametreInterface(bool liberationAuto = true);
  explicit TSerialisateurParametreInterface(const TGUID& guidInterface);

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  // Counted interface assignment.
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  // Releases the reference; stores nil.
  void FinaliserValeur(void* adresse, bool liberer) override;
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override;
  bool EstGere() override;
  bool EstCompatible(ISerialisateurParametre* serialisateur) override;
  TGUID GetGuidInterface() override { return guidInterface_; }

  // TFSTout: the GUID.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Then an element "Guid".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGUID guidInterface_;
};

// Raw bytes: TailleUtile bytes travel; the value takes Taille bytes, the
// smallest of 1, 2, 4, 8 that holds TailleUtile below 8, TailleUtile from 8
// on. Copying and finalising touch TailleUtile bytes only, so that a value
// reached in a caller's variable or a record field of TailleUtile bytes is
// never overrun; the bytes up to Taille stay zero in containers.
class TSerialisateurParametreRaw : public TSerialisateurParametre, public IFSSerialisationGeneriqueV1 {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreRaw, TSerialisateurParametre, "TSERIALISATEURPARAMETRERAW")
  explicit TSerialisateurParametreRaw(bool liberationAuto = true);
  // alignement -1 stands for tailleUtile.
  TSerialisateurParametreRaw(int32_t tailleUtile, int32_t alignement);

  // The Taille of a tailleUtile.
  static int32_t TailleDeTailleUtile(int32_t tailleUtile);

  int32_t TailleUtile() const { return tailleUtile_; }

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  // Zero bytes.
  void FinaliserValeur(void* adresse, bool liberer) override;
  // TailleUtile bytes as they are.
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  // TailleUtile bytes, then zeros up to Taille.
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override { return taille_; }
  int32_t Alignement() override { return alignement_; }

  // TFSTout: Integer TailleUtile, Integer Alignement; reading recomputes
  // Taille. A negative TailleUtile read fails "Erreur de lecture du flux".
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Version 1: Integer TailleUtile only; reading sets Alignement := Taille.
  void SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Then elements "TailleUtile", "Taille", "Alignement".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void SetTailleUtile(int32_t tailleUtile);

  int32_t tailleUtile_ = 0;
  int32_t taille_ = 1;
  int32_t alignement_ = 0;
};

// A raw value passed in a floating-point register: 4 bytes for single
// precision, 8 for double precision.
class TSerialisateurParametreFlottant : public TSerialisateurParametreRaw {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreFlottant, TSerialisateurParametreRaw, "TSERIALISATEURPARAMETREFLOTTANT")
  explicit TSerialisateurParametreFlottant(bool liberationAuto = true);
  TSerialisateurParametreFlottant(int32_t tailleUtile, int32_t alignement);

  bool EstFlottant() override;
};

}  // namespace orvane
