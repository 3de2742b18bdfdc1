// TOvPartition: the volume that holds a path, for telling a local disk
// from a network share or removable medium (a database must not live on a
// remote volume) and for identifying a machine's disk by its serial number.
//
//   if (TOvPartition::EstDisqueDistant(u"/srv/donnees"_qs)) ...
//
// Stateless and thread-safe; nothing raises.
#pragma once

#include "foundation/base/objet.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TOvPartition : public TClasseNonInstanciable {
 public:
  // The serial number of the volume holding the path when it is a fixed
  // local disk; 0 for any other kind, an empty path or an unreadable volume.
  static uint32_t GetVolumeInformation(const QString& partitionName);
  // True when the volume holding the path is not a fixed local disk
  // (network, removable, optical, memory, or nothing there); false for an
  // empty text.
  static bool EstDisqueDistant(const QString& partitionName);
};

}  // namespace orvane
