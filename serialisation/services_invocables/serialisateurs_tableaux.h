// The parameter serialisers of arrays whose elements are all of one kind:
// dynamic arrays, open-array parameters and static arrays of a fixed element
// count. The elements are described by a sub-parameter holding the element
// serialiser (any kind, records and arrays included), and walked one by one
// through the element and index sub-containers of the array's container.
// On the wire a dynamic array is its element count then its elements, an
// open array its highest index then its elements, a static array its
// elements alone.
//
// A dynamic array in frame form is the address of its first element, nil
// when empty, in a block of 16 header bytes (a reserved 32-bit word, a 32-bit
// reference count, the 64-bit element count) followed by the elements:
//
//   auto* s = Creer<TSerialisateurParametreTableauDynamique>();
//   s->SetSerialisateurElements(Creer<TSerialisateurParametreRaw>(4, -1));
//   void* t = s->AllouerTableau(3);            // count 1, zero elements
//   ...
//   s->AjusterReference(t, false, -1);          // freed
//
// Arrays whose reference count is not positive (constant arrays) are not
// counted and never freed.
#pragma once

#include "serialisation/services_invocables/info_parametre.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace orvane {

// An open array as a frame holds it: two argument positions, 16 bytes.
struct TypeTableauOuvert {
  void* PtrValeurs = nullptr;
  // The element count minus one.
  int32_t TailleMoinsUn = -1;
  int32_t Reserve = 0;
};
static_assert(sizeof(TypeTableauOuvert) == 16);

// The address of the first element of a dynamic array.
class TConteneurParametreTableauDynamique : public TConteneurParametre {
 public:
  explicit TConteneurParametreTableauDynamique(const QString& nom);

 private:
  void* valeur_ = nullptr;
};

// An open array; the elements read are kept in the container's own bytes.
class TConteneurParametreTableauOuvert : public TConteneurParametre {
 public:
  explicit TConteneurParametreTableauOuvert(const QString& nom);

  // Zero-filled bytes for the elements read; the value then points at them.
  void* AllouerStockage(int64_t octets);
  bool PossedeElements() const;

 private:
  TypeTableauOuvert valeur_;
  std::vector<uint8_t> stockage_;
};

// The elements themselves (Taille bytes, zero-filled).
class TConteneurParametreTableauTailleFixe : public TConteneurParametreRaw {
 public:
  TConteneurParametreTableauTailleFixe(const QString& nom, int32_t taille) : TConteneurParametreRaw(nom, taille) {}
};

// The base of the array kinds: the element sub-parameter ("Elements") and
// the index sub-parameter ("Elements.@Indice", a 4-byte raw serialiser).
class TSerialisateurParametreTableau : public TSerialisateurParametre,
                                       public ISerialisateurAvecSousParametres,
                                       public IFSSerialisationGeneriqueV1 {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreTableau, TSerialisateurParametre, "TSERIALISATEURPARAMETRETABLEAU")
  explicit TSerialisateurParametreTableau(bool liberationAuto = true);

  // The element sub-parameter's SetSerialisateur.
  void SetSerialisateurElements(IPtr<ISerialisateurParametre> serialisateur);
  TInfoParametreServiceInvocable* SousParametreElements() const { return sousParametres_[0]; }
  TInfoParametreServiceInvocable* SousParametreIndices() const { return sousParametres_[1]; }
  const TypeListeInfoParametresServiceInvocable& GetSousParametres() override { return sousParametres_; }

  // Releases the index then the element sub-container without freeing,
  // then the array's value with liberer.
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) override;

  // TFSTout: the element sub-parameter with the format.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Version 1: the element sub-parameter in the sub-parameter form.
  void SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Then elements "SousParametreElements" and "SousParametreIndices".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  // The element serialiser's Taille.
  int32_t TailleElement() const;
  // Gives the container its element (0) and index (1) sub-containers.
  void CreerSousConteneurs(TConteneurParametre* conteneur) const;
  // Writes nombre elements from adresse, each through the sub-containers.
  void EcrireElements(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                      bool enPlace, uint8_t* adresse, int64_t nombre) const;
  // Reads nombre elements to adresse. In place, element i is first copied
  // into the element sub-container, so that it is read into the element it is.
  void LireElements(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                    bool enPlace, uint8_t* adresse, int64_t nombre) const;
  // Finalises nombre elements from adresse.
  void FinaliserElements(uint8_t* adresse, int64_t nombre, bool liberer) const;
  // The element serialiser when it is a raw one (its values hold nothing to
  // release); nil otherwise.
  const TSerialisateurParametreRaw* ElementsBruts() const;
  // Raises EReadError "Erreur de lecture du flux" when nombre elements
  // cannot come from the formatter's stream: nombre negative; from a binary
  // formatter, nombre times the fewest bytes an element takes there (at
  // least 1) beyond what is left to read; from another, nombre times the
  // element size (at least 1) beyond four times the stream's size.
  void VerifierNombreElementsLu(IFormatter* formateur, int64_t nombre) const;

 private:
  TypeListeInfoParametresServiceInvocable sousParametres_;
};

// Dynamic arrays: Taille 8, managed. Arrays are shared between values by
// their reference count, never copied element by element.
class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau,
                         "TSERIALISATEURPARAMETRETABLEAUDYNAMIQUE")
  explicit TSerialisateurParametreTableauDynamique(bool liberationAuto = true);

  // Nil for 0; otherwise a zero-filled block of nombre elements, reference
  // count 1: the address of its first element.
  void* AllouerTableau(int64_t nombre) const;
  // 0 for nil, else the element count.
  static int32_t LongueurTableau(const void* tableau);
  // The reference count plus variation: kept when at least 1; at 0 every
  // element is finalised with liberer and the block freed. Nothing for nil
  // or for an array whose count is not positive (a constant array).
  void AjusterReference(void* tableau, bool liberer, int32_t variation) const;

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  // The source's array gains a reference, the destination's loses one (with
  // liberer); the destination then holds the source's array.
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  // Drops the reference with liberer; stores nil.
  void FinaliserValeur(void* adresse, bool liberer) override;
  // The element count (Integer), then the elements.
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  // Releases the array held, reads the count (checked before anything is
  // allocated), allocates and reads the elements.
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override;
  bool EstGere() override;
};

// Open arrays: Taille 16, two argument registers. The elements belong to
// the caller; only those read into a container are the container's.
class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau,
                         "TSERIALISATEURPARAMETRETABLEAUOUVERT")
  explicit TSerialisateurParametreTableauOuvert(bool liberationAuto = true);

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  // Also finalises, without freeing objects, elements that the container read.
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) override;
  // PtrValeurs and TailleMoinsUn; the elements are not copied.
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  // With liberer, each element is finalised; otherwise nothing.
  void FinaliserValeur(void* adresse, bool liberer) override;
  // TailleMoinsUn (Integer), then the elements.
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  // The highest index (checked, in 64 bits, before anything is allocated),
  // then the elements into the container's own bytes.
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override;
  int32_t NombreRegistres() override;
};

// Static arrays: NombreElements elements in place; Taille NombreElements
// times the element's, the element's alignment, never managed.
class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau,
                         "TSERIALISATEURPARAMETRETABLEAUTAILLEFIXE")
  explicit TSerialisateurParametreTableauTailleFixe(bool liberationAuto = true);
  explicit TSerialisateurParametreTableauTailleFixe(int32_t nombreElements);

  int32_t NombreElements() const { return nombreElements_; }

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  // Element by element, with liberer.
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void FinaliserValeur(void* adresse, bool liberer) override;
  // The elements, no count.
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override;
  int32_t Alignement() override;

  // TFSTout: then NombreElements (Integer). A count read that is negative or
  // makes the array larger than 2147483647 bytes fails "Erreur de lecture du flux".
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Version 1: as the base; no count, so a serialiser read from it has no elements.
  void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Then an element "NombreElements".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  int32_t nombreElements_ = 0;
};

}  // namespace orvane
