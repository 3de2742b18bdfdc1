/*
 * Turns a plain TObject pointer into the IInterface that formats work on, then hands over to the
 * format's virtual operation, so format must be non-null whenever the cast succeeds.
 */
#include "serialisation/metadata/format_serialisation.h"

namespace orvane {

void SerialiserAvecFormat(TypeClasseFormatSerialisation format, TObject* objet, IFormatter* formateur) {
  const IPtr<IInterface> interface(dynamic_cast<IInterface*>(objet));
  if (interface) format->Serialiser(interface.get(), formateur);
}

void DeserialiserAvecFormat(TypeClasseFormatSerialisation format, TObject* objet, IFormatter* formateur) {
  const IPtr<IInterface> interface(dynamic_cast<IInterface*>(objet));
  if (interface) format->Deserialiser(interface.get(), formateur);
}

}  // namespace orvane
