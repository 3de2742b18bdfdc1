/*
 * Keeps a table from the address of a static array's description to its element type, index type
 * and dimensions, filled by EnregistrerTableauStatique and read by InfosTableauStatique.
 */
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <unordered_map>

namespace orvane {

namespace {

// Made at first use, because the registrations run while static objects of other sources are being
// initialised, in no fixed order between them.
std::unordered_map<const TInfosType*, TInfosTableauStatique>& TableTableaux() {
  static std::unordered_map<const TInfosType*, TInfosTableauStatique> table;
  return table;
}

}  // namespace

// A record that was never registered also gives nil. The pointer returned stays valid as the table
// grows, since an unordered_map does not move its elements.
const TInfosTableauStatique* InfosTableauStatique(const TInfosType* infos) {
  if (!infos || infos->genre != TypeGenre::Enregistrement) return nullptr;
  const auto& table = TableTableaux();
  const auto it = table.find(infos);
  return it == table.end() ? nullptr : &it->second;
}

bool EnregistrerTableauStatique(const TInfosType* infos, const TInfosTableauStatique& tableau) {
  TableTableaux()[infos] = tableau;
  return true;
}

}  // namespace orvane
