// Why a server disconnected a client: EExceptionDeconnexionClient travels
// from the server like any serialisable exception, its disconnection mode
// (contrats/mode_deconnexion_applicatif.h) written after the message as one
// byte. The exception is declared at start-up
// (DeclarerMetaInfosDeconnexionClient) so that it can be read.
#pragma once

#include "contrats/mode_deconnexion_applicatif.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formateur.h"

#include <QString>

#include <cstdint>

namespace orvane {

class EExceptionDeconnexionClient : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(EExceptionDeconnexionClient, EExceptionSerialisable, "EEXCEPTIONDECONNEXIONCLIENT")
  EExceptionDeconnexionClient() = default;
  EExceptionDeconnexionClient(const QString& message, TypeModeDeconnexionApplicatif mode)
      : EExceptionSerialisable(message), FModeDeconnexion(mode) {}

  // The message, then the mode as one 8-bit value.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TypeModeDeconnexionApplicatif FModeDeconnexion = MDA_Aucun;
};

// Declares the exception to the meta-information catalogue.
void DeclarerMetaInfosDeconnexionClient();

}  // namespace orvane
