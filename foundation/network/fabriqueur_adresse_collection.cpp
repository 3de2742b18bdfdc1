/*
 * Cuts a dotted path into parts; an empty path gives nullopt, not one empty part.
 */
#include "foundation/network/fabriqueur_adresse_collection.h"

namespace orvane {

std::optional<QStringList> TFabriqueurAdresseCollection::SplitAdresse(QStringView adresse) {
  if (adresse.isEmpty()) return std::nullopt;
  return adresse.toString().split(u'.', Qt::KeepEmptyParts);
}

}  // namespace orvane
