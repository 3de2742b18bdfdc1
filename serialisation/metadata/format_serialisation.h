// Serialisation formats: what an object's content is when a formatter writes
// it. A format is a class used through its class reference only: the address
// of the one constant instance of its class, whose two operations write and
// read an object's content through a formatter. Subclasses fall back on their
// parent's operations and pass themselves on as the format, so the objects
// written in turn get the same format.
//
//   class TFSTout : public TCustomFormatSerialisation {
//    public:
//     static TypeClasseFormatSerialisation Classe();   // &the instance
//     void Serialiser(IInterface* objet, IFormatter* formateur) const override;
//     ...
//   };
//   SerialiserAvecFormat(TFSTout::Classe(), objet, formateur);
//
// The formats of the system and their interfaces are in formats_serialisation.h.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet.h"

namespace orvane {

class IFormatter;

class TCustomFormatSerialisation {
 public:
  TCustomFormatSerialisation(const TCustomFormatSerialisation&) = delete;
  TCustomFormatSerialisation& operator=(const TCustomFormatSerialisation&) = delete;

  // Writes the object's content.
  virtual void Serialiser(IInterface* objet, IFormatter* formateur) const = 0;
  // Reads the object's content back, in the order it was written.
  virtual void Deserialiser(IInterface* objet, IFormatter* formateur) const = 0;

 protected:
  constexpr TCustomFormatSerialisation() = default;
  ~TCustomFormatSerialisation() = default;
};

// A format class reference.
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;

// Writes the object's content with the format when the object answers
// IInterface; does nothing otherwise (nil included). The object is referenced
// for the length of the call.
void SerialiserAvecFormat(TypeClasseFormatSerialisation format, TObject* objet, IFormatter* formateur);
// The same with the format's Deserialiser.
void DeserialiserAvecFormat(TypeClasseFormatSerialisation format, TObject* objet, IFormatter* formateur);

}  // namespace orvane
