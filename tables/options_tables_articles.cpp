/*
 * Binds the article tables' switches by reference to the library options on the first call, so
 * both sides share later changes.
 */
#include "tables/options_tables_articles.h"

namespace orvane {

TypeOptionsTablesArticles& OptionsTablesArticles() {
  static TypeOptionsTablesArticles options{OptionsLibrairies().xi.decalagenumeros, OptionsLibrairies().xi.verifindexes,
                                           OptionsLibrairies().xi.autoriseZeroDansMasqueRecherche,
                                           OptionsLibrairies().debug};
  return options;
}

}  // namespace orvane
