// The bytes that travel on a channel, as the subscriber contracts of the
// channels name them (TBytes): a QByteArray, described to the type
// information as a dynamic array of Byte (serialisation/typeinfo/description_octets.h)
// so that the contracts' proxies and dispatchers carry it like any other array.
#pragma once

#include "serialisation/typeinfo/description_octets.h"

#include <QByteArray>

namespace orvane {

using TBytes = QByteArray;

}  // namespace orvane
