// The classes and the exception that the fixture contract names: objects
// that travel as parameters and results, and an exception that its services
// raise. Declared by the contract's DeclarerMetaInfosContrat_EssaiContrats().
#pragma once

#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <cstdint>

namespace orvane {

// A serialisable object with two fields; read instances are owned by their reader.
class TObjetEssai : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TObjetEssai, TObjetSerialisable, "TOBJETESSAI")
  explicit TObjetEssai(bool liberationAuto = false) : TObjetSerialisable(liberationAuto) {}
  TObjetEssai(const QString& nom, int32_t valeur) : TObjetSerialisable(false), Nom(nom), Valeur(valeur) {}

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireChaine(Nom);
    f->EcrireInteger(Valeur);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    Nom = f->LireChaine();
    Valeur = f->LireInteger();
  }

  QString Nom;
  int32_t Valeur = 0;
};

// A class derived from the one that the contract declares: it may stand for it.
class TObjetEssaiDerive : public TObjetEssai {
  OV_CLASSE_SERIALISABLE(TObjetEssaiDerive, TObjetEssai, "TOBJETESSAIDERIVE")
  explicit TObjetEssaiDerive(bool liberationAuto = false) : TObjetEssai(liberationAuto) {}

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetEssai::Serialiser(f, format);
    f->EcrireBooleen(Marque);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetEssai::Deserialiser(f, format);
    Marque = f->LireBooleen();
  }

  bool Marque = false;
};

// The exception of the fixture services: a message and a code.
class EErreurEssai : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(EErreurEssai, EExceptionSerialisable, "EERREURESSAI")
  EErreurEssai() = default;
  EErreurEssai(const QString& message, int32_t code) : EExceptionSerialisable(message), Code(code) {}

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    EExceptionSerialisable::Serialiser(f, format);
    f->EcrireInteger(Code);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    EExceptionSerialisable::Deserialiser(f, format);
    Code = f->LireInteger();
  }

  int32_t Code = 0;
};

}  // namespace orvane

OV_DECRIRE_CLASSE(orvane::TObjetEssai, "TObjetEssai")
OV_DECRIRE_CLASSE(orvane::TObjetEssaiDerive, "TObjetEssaiDerive")
