// The switches the article tables read, bound to the libraries' option
// record: the numbering offset of new tables (xi.decalagenumeros), the
// verification of comparison orders after each change (xi.verifindexes), the
// zero accepted in reference fields of search masks
// (xi.autoriseZeroDansMasqueRecherche), and the debug mode that names the
// table in "Article inexistant" and details refusals (debug).
//
//   OptionsTablesArticles().VerifIndexes = true;   // every order checks itself
#pragma once

#include "application/parametres/options_orvane.h"

namespace orvane {

struct TypeOptionsTablesArticles {
  TypeOptionDecalage& DecalageNumeros;    // xi.decalagenumeros
  bool& VerifIndexes;                     // xi.verifindexes
  bool& AutoriseZeroDansMasqueRecherche;  // xi.autoriseZeroDansMasqueRecherche
  bool& Debug;                            // debug
};

// The switches, as fields of OptionsLibrairies(). Main thread only.
TypeOptionsTablesArticles& OptionsTablesArticles();

}  // namespace orvane
