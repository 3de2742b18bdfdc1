// The mark of an exception that must stop the communication rather than
// travel back to the caller: an interlocutor serving a request lets such an
// exception out to its intermediary instead of answering with it. A
// serialisable exception carries the mark by answering the interface.
//
//   bool GetInterface(const TGUID& iid, void** objet) override {
//     return RepondreInterfaces<IArretCommunicationNecessaire>(this, iid, objet) ||
//            EExceptionSerialisable::GetInterface(iid, objet);
//   }
#pragma once

#include "foundation/base/interface.h"

#include <exception>

namespace orvane {

class IArretCommunicationNecessaire : public virtual IInterface {
 public:
  OV_INTERFACE(IArretCommunicationNecessaire, IInterface, "{9B8465F5-A14F-43B0-8439-359D12293522}")
};

// True when the exception answers IArretCommunicationNecessaire.
bool ExigeArretCommunication(const std::exception& exception);

}  // namespace orvane
