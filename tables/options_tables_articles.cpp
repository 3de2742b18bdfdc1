#include "tables/options_tables_articles.h"

namespace orvane {

TypeOptionsTablesArticles& OptionsTablesArticles() {
  static TypeOptionsTablesArticles options;
  return options;
}

}  // namespace orvane
