/*
 * Both questions rest on the same volume query and differ in how they treat failure: the serial
 * number falls back to 0, while the remote test answers true.
 */
#include "foundation/systeme/partition.h"

#include "platform/systeme/volumes.h"

namespace orvane {

uint32_t TOvPartition::GetVolumeInformation(const QString& partitionName) {
  if (partitionName.isEmpty()) return 0;
  plateforme::TypeVolume type = plateforme::TypeVolume::Inconnu;
  uint32_t numero = 0;
  if (!plateforme::InformationsVolume(partitionName, type, numero)) return 0;
  return type == plateforme::TypeVolume::DisqueFixe ? numero : 0;
}

bool TOvPartition::EstDisqueDistant(const QString& partitionName) {
  if (partitionName.isEmpty()) return false;
  plateforme::TypeVolume type = plateforme::TypeVolume::Inconnu;
  uint32_t numero = 0;
  // A volume that cannot be identified counts as remote, so a caller requiring a local disk
  // refuses it.
  if (!plateforme::InformationsVolume(partitionName, type, numero)) return true;
  return type != plateforme::TypeVolume::DisqueFixe;
}

}  // namespace orvane
