// Parameter serialisers: each knows one kind of value — its size and
// alignment in a call frame or a record, how it is copied, finalised and
// freed, and how it is written to and read from a formatter. Every parameter
// description holds one; for each call it creates a container that owns a
// private copy of the value. Serialisers are serialisable objects: they
// travel inside service descriptions and are rebuilt on the other side by
// their registered name (the upper-cased class name), so their class names
// are part of what the peers exchange.
//
// The kinds: serialisateurs_scalaires.h (string, object, interface, raw,
// floating), serialisateur_record.h, serialisateurs_tableaux.h,
// serialisateur_tick_count.h. Values are in frame form (trame_appel.h). A
// serialiser is counted and frees itself with its last reference, whatever
// flag its constructor is given:
//
//   IPtr<ISerialisateurParametre> s = Creer<TSerialisateurParametreRaw>(3, -1);
//   TConteneurParametre* c = s->CreerConteneur(u"A"_qs);
//   s->Lire(c, formateur, TFSTout::Classe(), false);
//   s->LibererConteneur(c, false);
#pragma once

#include "foundation/base/interface.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/services_invocables/conteneur_parametre.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IFormatter;
class TypeListeInfoParametresServiceInvocable;

// The operations of a serialiser, in slot order. liberer asks
// that objects owned by an overwritten or finalised value be freed; enPlace
// is true when an in-out value travels back and is written and read into the
// value that each end already holds.
class ISerialisateurParametre : public virtual IInterface {
 public:
  OV_INTERFACE(ISerialisateurParametre, IInterface, "{BAC53061-D6D5-4963-857D-48129418906F}")

  // A new container of this kind named nom, its storage zero (empty value).
  virtual TConteneurParametre* CreerConteneur(const QString& nom) = 0;
  // Finalises the container's value (FinaliserValeur with liberer), then frees it.
  virtual void LibererConteneur(TConteneurParametre* conteneur, bool liberer) = 0;
  // Copies the value at source over the value at destination.
  virtual void CopierValeur(const void* source, void* destination, bool liberer) = 0;
  // Releases what the value at adresse holds and leaves it empty.
  virtual void FinaliserValeur(void* adresse, bool liberer) = 0;
  // Writes the container's value.
  virtual void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                      bool enPlace) = 0;
  // Reads a value into the container.
  virtual void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                    bool enPlace) = 0;
  // Bytes of the value in a frame or a record.
  virtual int32_t Taille() = 0;
  virtual int32_t Alignement() = 0;
  // The value must be finalised (strings, interfaces, dynamic arrays, records
  // holding one); such a result never comes back in the result register.
  virtual bool EstGere() = 0;
  // A value passed by value travels in a floating-point register.
  virtual bool EstFlottant() = 0;
  // The argument register positions that the value takes (2 for an open array).
  virtual int32_t NombreRegistres() = 0;
  // Reserved; does nothing.
  virtual void OperationReservee() = 0;
  // The serialiser could replace this one: same Taille and Alignement.
  virtual bool EstCompatible(ISerialisateurParametre* serialisateur) = 0;
};

// Answered by the serialisers made of sub-parameters (records, arrays).
class ISerialisateurAvecSousParametres : public virtual IInterface {
 public:
  OV_INTERFACE(ISerialisateurAvecSousParametres, IInterface, "{1813DCA9-0DCF-4B26-9565-28A6EE57BDB8}")
  // The sub-parameters (record fields; array element then index), owned by the serialiser.
  virtual const TypeListeInfoParametresServiceInvocable& GetSousParametres() = 0;
};

class TSerialisateurParametre : public TObjetSerialisable, public ISerialisateurParametre, public IFSPourTrace {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametre, TObjetSerialisable, "TSERIALISATEURPARAMETRE")
  // Always freed on its last release: the flag is ignored.
  explicit TSerialisateurParametre(bool liberationAuto = true);

  TConteneurParametre* CreerConteneur(const QString& nom) override = 0;
  // FinaliserValeur of the container's storage with liberer, then frees it.
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) override;
  void CopierValeur(const void* source, void* destination, bool liberer) override = 0;
  void FinaliserValeur(void* adresse, bool liberer) override = 0;
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override = 0;
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override = 0;
  int32_t Taille() override = 0;
  // Returns 8.
  int32_t Alignement() override;
  // False.
  bool EstGere() override;
  // False.
  bool EstFlottant() override;
  // Returns 1.
  int32_t NombreRegistres() override;
  void OperationReservee() override;
  bool EstCompatible(ISerialisateurParametre* serialisateur) override;

  // Trace form: an element "Classe" holding the class name. Kinds add their
  // own elements after it.
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Declares the meta-information of every parameter serialiser of this
// layer, so that descriptions can be read: TSerialisateurParametreFlottant,
// ...Interface, ...Object, ...Raw, ...Record, ...String, ...TableauDynamique,
// ...TableauOuvert, ...TableauTailleFixe, ...TickCountRel. Called at start-up.
void DeclarerMetaInfosSerialisateursParametres();

}  // namespace orvane
