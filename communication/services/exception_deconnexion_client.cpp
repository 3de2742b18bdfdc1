/*
 * Carries the disconnection mode across the link as one byte after the base exception's own data.
 */
#include "communication/services/exception_deconnexion_client.h"

namespace orvane {

void EExceptionDeconnexionClient::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireByte(static_cast<uint8_t>(FModeDeconnexion));
}

void EExceptionDeconnexionClient::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The base part must be read first, in the order Serialiser wrote it, or the mode byte would be
  // misread.
  EExceptionSerialisable::Deserialiser(formateur, format);
  FModeDeconnexion = static_cast<TypeModeDeconnexionApplicatif>(formateur->LireByte());
}

void DeclarerMetaInfosDeconnexionClient() { EExceptionDeconnexionClient::DeclarerMetaInfoClasse(); }

}  // namespace orvane
