// The end point of a channel sequencer: what opens and closes the channels
// of one kind of transport (a pipe server, a pipe client, a TCP client). A
// channel is the number of the socket under it; CanalAucun stands for no
// channel.
//
// End points run on the sequencer's thread only, and only one sequencer at
// a time may use one (GetVerrouille / SetVerrouille). Their calls report
// failures as codes (0: success, else an errno value), never as exceptions.
#pragma once

#include "foundation/base/interface.h"
#include "platform/reseau/boucle_completion.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

using TCanal = uintptr_t;
inline constexpr TCanal CanalAucun = ~TCanal{0};

// The size of the buffer handed to OuvrirCanal, and of a channel's reads.
inline constexpr int32_t kTailleTamponCanal = 16384;

class IPointDAttacheCanauxCommunication : public virtual IInterface {
 public:
  OV_INTERFACE(IPointDAttacheCanauxCommunication, IInterface, "{6633BA11-4591-4C5F-B57F-59551E666192}")
  // True while a sequencer uses the end point.
  virtual bool GetVerrouille() = 0;
  virtual void SetVerrouille(bool verrouille) = 0;
  // Prepares a new run on the loop.
  virtual int32_t Initialiser(plateforme::TypeBoucleCompletion& port) = 0;
  // Ends the run.
  virtual int32_t Finaliser() = 0;
  // Opens a channel: sets canal when one was created (bound to the loop),
  // leaves it CanalAucun when there is nothing more to open. The answer is
  // plateforme::kCodeOperationEnCours when the opening completes later with
  // a packet keyed by overlapped, else its result.
  virtual int32_t OuvrirCanal(plateforme::TypeBoucleCompletion& port, plateforme::TypeBlocOverlapped* overlapped,
                              QByteArray& tampon, TCanal& canal) = 0;
  // A one-line JSON description of the channel for traces; false when it
  // cannot be described (the channel is then dropped).
  virtual bool DescriptionCanal(TCanal canal, QString& texte) = 0;
  virtual int32_t FermerCanal(TCanal canal) = 0;
  // True when the transport keeps message boundaries itself.
  virtual bool EstEnModeMessage() = 0;
};

}  // namespace orvane
