// The volume that holds a path: its kind (fixed local disk, network,
// removable, optical, memory) and a 32-bit serial number, read from the
// file-system information of the mount that holds the path.
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Thread-safe.
#pragma once

#include <QString>

#include <cstdint>

namespace orvane::plateforme {

enum class TypeVolume { Inconnu, Amovible, DisqueFixe, Distant, Optique, Memoire };

// The kind and serial number of the volume holding the path (links followed).
// The serial number is the file-system identifier folded to 32 bits.
bool InformationsVolume(const QString& chemin, TypeVolume& type, uint32_t& numeroSerie);

}  // namespace orvane::plateforme
