#include "foundation/network/fabriqueur_adresse_collection.h"

namespace orvane {

std::optional<QStringList> TFabriqueurAdresseCollection::SplitAdresse(QStringView AAdresse) {
  if (AAdresse.isEmpty()) return std::nullopt;
  return AAdresse.toString().split(u'.', Qt::KeepEmptyParts);
}

}  // namespace orvane
