// The three switches the article tables read, bound to the libraries' option
// record: the numbering offset of new tables (xi.decalagenumeros), the
// verification of comparison orders after each change (xi.verifindexes), and
// the debug mode that names the table in "Article inexistant" (debug).
//
//   OptionsTablesArticles().VerifIndexes = true;   // every order checks itself
#pragma once

#include "application/options_orvane.h"

namespace orvane {

struct TypeOptionsTablesArticles {
  TypeOptionDecalage& DecalageNumeros;  // xi.decalagenumeros
  bool& VerifIndexes;                   // xi.verifindexes
  bool& Debug;                          // debug
};

// The switches, as fields of OptionsLibrairies(). Main thread only.
TypeOptionsTablesArticles& OptionsTablesArticles();

}  // namespace orvane
