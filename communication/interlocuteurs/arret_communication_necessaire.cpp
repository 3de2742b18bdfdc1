/*
 * Decides whether an exception must stop the communication: one that isn't an
 * EExceptionSerialisable never does, and the others are asked through QueryInterface whether they
 * answer the marking interface.
 */
#include "communication/interlocuteurs/arret_communication_necessaire.h"

#include "serialisation/metadata/exceptions_serialisables.h"

namespace orvane {

bool ExigeArretCommunication(const std::exception& exception) {
  auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&exception);
  if (!serialisable) return false;
  void* marque = nullptr;
  // QueryInterface counts nothing on an exception.
  return const_cast<EExceptionSerialisable*>(serialisable)
                 ->QueryInterface(IArretCommunicationNecessaire::IID, &marque) == S_OK &&
         marque != nullptr;
}

}  // namespace orvane
