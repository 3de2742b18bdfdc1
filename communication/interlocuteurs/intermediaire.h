// What an interlocutor hands its messages to and receives them from: another
// interlocutor of the process, or the intermediary of a communication
// service, which carries them over a channel. A message is a source, a
// target, an exchange number, a flag word and a body (messages_interlocuteur.h).
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

class IIntermediaire : public virtual IInterface {
 public:
  OV_INTERFACE(IIntermediaire, IInterface, "{F524DF84-1632-4EFC-8012-9BCBD5F45606}")
  // A one-line text that itinerary steps carry.
  virtual QString GetDescription() = 0;
  // Hands a message over; emetteur is the one that hands it (on delivery,
  // the intermediary it came through; on sending, the interlocutor). A body
  // moved in is taken with its storage: parts of it go on without a copy.
  virtual void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                                  int32_t autorisations, QByteArray corps) = 0;
};

// The intermediary of a communication service: the interlocutor hands it
// the data and signals meant for the relay itself.
class IIntermediaireCommunication : public virtual IIntermediaire {
 public:
  OV_INTERFACE(IIntermediaireCommunication, IIntermediaire, "{B22D36F3-1B50-43D7-8075-E1F8BF3E3F56}")
  // Builds the connection cipher from the secret; an empty secret removes it.
  virtual void DefinirCleChiffrement(const QByteArray& secret) = 0;
  // The relay's signal; an intermediary may do nothing with it.
  virtual void SignalerIntermediaire() = 0;
};

}  // namespace orvane
