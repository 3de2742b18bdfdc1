// The subscriber of a channel sequencer: it hears everything that happens
// on the channels, on the sequencer's own thread (the communication thread
// queues it all to the main thread).
#pragma once

#include "communication/point_dattache_canaux_communication.h"
#include "foundation/base/interface.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

class IAbonneSequenceurCommunication : public virtual IInterface {
 public:
  OV_INTERFACE(IAbonneSequenceurCommunication, IInterface, "{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}")
  virtual void TraiterFinInitialisation() = 0;
  // nomCanal: the channel's description.
  virtual void TraiterOuvertureCanal(TCanal canal, const QString& nomCanal) = 0;
  virtual void TraiterFermetureCanal(TCanal canal) = 0;
  // A message (or, without framing, the bytes received). The subscriber may
  // take the bytes and leave the array empty; without framing, what it
  // leaves is kept ahead of the next read's bytes.
  virtual void TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) = 0;
  // A write that carried a non-zero exchange number has completed.
  virtual void TraiterEnvoiDonnees(TCanal canal, int32_t idEchange) = 0;
  // A parameter looped back through the sequencer's thread.
  virtual void TraiterDiffusionParametre(TCanal canal, IInterface* parametre) = 0;
  virtual void TraiterTrace(const QString& trace) = 0;
  // canal: CanalAucun when the error concerns no channel.
  virtual void TraiterErreur(TCanal canal, const QString& erreur) = 0;
};

}  // namespace orvane
