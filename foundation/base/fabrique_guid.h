// TOvFactoryGUID: new GUIDs from the operating system's generator
// (random, version 4).
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/objet.h"

#include <QString>

namespace orvane {

class TOvFactoryGUID : public TClasseNonInstanciable {
 public:
  // A new GUID as its 38-character registry text, braces included.
  static QString CreateGUID();
  // A new GUID.
  static TGUID NouveauGUID();
};

}  // namespace orvane
