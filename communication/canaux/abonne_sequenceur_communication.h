// The subscribers of channel events (declared in abonnes_communication.contrat):
// IAbonneSequenceurCommunication hears everything that happens on the
// channels of a sequencer, on the sequencer's own thread (the communication
// thread queues it all to the main thread); IAbonneServiceCommunication
// hears the same events from a communication service on the main thread,
// then the end of its thread. Both are notification interfaces, so that a
// service multicasts them to an ordered list of subscribers.
#pragma once

#include "communication/canaux/abonnes_communication_contrat.h"
#include "communication/canaux/point_dattache_canaux_communication.h"

#include <cstdint>
#include <type_traits>

namespace orvane {

// Channels cross the contracts as UInt64.
static_assert(std::is_same_v<TCanal, uint64_t>);

}  // namespace orvane
