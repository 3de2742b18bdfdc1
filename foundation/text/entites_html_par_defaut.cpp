/*
 * Lends callers a per-thread entity table, valid only until that thread ends.
 */
#include "foundation/text/entites_html_par_defaut.h"

namespace orvane {

const TEntitesHtml& TEntitesHtmlParDefaut::GetEntitesHtml() {
  thread_local const TEntitesHtml table;
  return table;
}

}  // namespace orvane
