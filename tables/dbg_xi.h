// Debugger aids of the article tables: each operation builds one text from
// a table and stores it in the debugger's evaluation buffer, answering the
// key under which a debugger reads it. Items are joined with ";" after each
// and "\" before a ";" or "\" inside an item.
//
//   TDbgXi::Contenus(&table, nullptr, 1, 10);   // the first ten articles by number
#pragma once

#include "foundation/base/objet.h"

#include <cstdint>

namespace orvane {

class TCustomXi;
class TIndexXi;

class TDbgXi : public TClasseNonInstanciable {
 public:
  // The row type's field names; 0 for a nil table.
  static int32_t NomsChamps(TCustomXi* table);
  // For nombre successive positions of the order (the creation order when
  // nil) from position: the number, then the text of each field, or "<>"
  // for each when the article does not exist. A failure while reading a
  // number ends the list there. 0 for a nil table or nombre <= 0.
  static int32_t Contenus(TCustomXi* table, TIndexXi* ordre, int32_t position, int32_t nombre);
};

}  // namespace orvane
