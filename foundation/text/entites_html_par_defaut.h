// The shared table of HTML named character references: every HTML document
// and the plain text of HTML decode references with it instead of building
// a table of 252 entities each.
//
//   DecoderEntites(texte, TEntitesHtmlParDefaut::GetEntitesHtml(), false);
//
// The entities count their references without atomics, so a table is never
// shared between threads: each thread gets its own, built on its first use
// there and freed when the thread ends.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/text/entites_sgml.h"

namespace orvane {

class TEntitesHtmlParDefaut : public TClasseNonInstanciable {
 public:
  // The calling thread's table of the HTML 4.01 entities.
  static const TEntitesHtml& GetEntitesHtml();
};

}  // namespace orvane
