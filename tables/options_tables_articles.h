// The three switches the article tables read: the numbering offset of new
// tables, the verification of comparison orders after each change, and the
// debug mode that names the table in "Article inexistant". They belong to the
// libraries' option record; until that record is generated, this accessor is
// the one place where it will be bound, and tests set the switches here.
//
//   OptionsTablesArticles().VerifIndexes = true;   // every order checks itself
#pragma once

#include <cstdint>

namespace orvane {

// How new tables offset their article numbers.
enum class TypeOptionDecalage : uint8_t {
  cDecalageAucun,      // numbers start at 1 in every table
  cDecalageAleatoire,  // program-wide offsets from a random start
  cDecalageFixe,       // program-wide offsets 11000, 12000, ...
};

struct TypeOptionsTablesArticles {
  TypeOptionDecalage DecalageNumeros = TypeOptionDecalage::cDecalageAucun;  // xi.decalagenumeros
  bool VerifIndexes = false;                                               // xi.verifindexes
  bool Debug = false;                                                      // debug
};

// The program's switches, at their defaults until changed. Read and written
// from the main thread only.
TypeOptionsTablesArticles& OptionsTablesArticles();

}  // namespace orvane
