// What a proxy of a remote service hands its calls to: the invoker that the
// interlocutor's connector provides. It sends the request bytes to the peer
// and, unless the call is one-way, gives back the answer's bytes. Declared
// with the contracts because the proxies that travel in them carry one.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

class IInvocateurService : public virtual IInterface {
 public:
  OV_INTERFACE(IInvocateurService, IInterface, "{0DF9847E-128D-4533-AF24-D64F541E8E63}")
  virtual int32_t GetTypeDeClient() = 0;
  // Fixed when the invoker is made.
  virtual bool GetIndicateurCreation() = 0;
  // The serialisation context of the interlocutor.
  virtual IPtr<IInterface> GetContexteSerialisation() = 0;
  // Sends method indiceMethode of the service with its parameter bytes; the
  // answer's bytes go to resultat (empty for a one-way call).
  virtual void Invoquer(QByteArray& resultat, const TGUID& guidService, int32_t indiceMethode, QByteArray& parametres,
                        int32_t autorisations, bool sensUnique) = 0;
};

}  // namespace orvane
