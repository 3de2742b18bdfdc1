// The dotted paths of the display-collection items: an item is reached by
// the identifiers of its ancestors joined with ".", and the collection
// controls walk such a path part by part.
//
//   TFabriqueurAdresseCollection::SplitAdresse(u"racine..feuille");   // {"racine", "", "feuille"}
#pragma once

#include "foundation/base/objet.h"

#include <QStringList>
#include <QStringView>

#include <optional>

namespace orvane {

class TFabriqueurAdresseCollection : public TObject {
 public:
  // The parts of the path split at every "." (empty parts kept, in order);
  // nothing for the empty text.
  static std::optional<QStringList> SplitAdresse(QStringView adresse);
};

}  // namespace orvane
