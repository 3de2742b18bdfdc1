// The abstract saver of a property tree: it writes a whole tree to some
// store and reads it back. The XML saver (sauvegardeur_xml.h) is the one in
// use; options objects hold a saver and call Ecrire and Lire.
#pragma once

#include "foundation/base/objet.h"
#include "serialisation/xml/proprietes.h"

#include <cstdint>

namespace orvane {

class TSauvegardeur : public TObject {
 public:
  // Empties props and fills it from the store; the result is the number of
  // entries of the store that were skipped.
  virtual int32_t Lire(TProprietes& props) = 0;
  // Writes every property of props to the store.
  virtual void Ecrire(const TProprietes& props) = 0;
  // Goes back to the start of the store.
  virtual void Rewind() = 0;
};

}  // namespace orvane
