// The row types of the field-access tests: a record with a sub-record, a
// static array indexed by an enumeration and one indexed 1 to 3, strings,
// Booleans, enumerations, byte and integer arrays and the foundation's
// value types.
#pragma once

#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/infos_type.h"
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace orvane::test::champs {

// Pairs plain row structs with the runtime descriptions that let code reach their fields by name
// and type. The small structs come first, TLigne gathers them as fields, and the macros after the
// namespace describe each piece before TLigne's own description lists it. Array wrappers also tell
// how they are indexed: by an enumeration, by a bounded integer, or without index type. A field
// added to a struct needs its entry in the matching macro too.
enum class TGenreCumul : uint8_t { gA, gB };

struct TPere {
  uint32_t NumeroPere = 0;
};

// Per-genre counters: a static array indexed by TGenreCumul.
struct TCumuls {
  // One slot per enumerator, gA at 0 and gB at 1, both starting at zero. A third enumerator would
  // need a larger array here and another name in the enumeration's description.
  std::array<uint32_t, 2> parGenre{};
};

struct TElement {
  int32_t a = 0;
  uint16_t b = 0;
};
// A static array indexed 1 to 3 of records.
struct TTrois {
  // The declared index starts at 1 while std::array starts at 0: index 1 is elements[0] and index
  // 3 is elements[2].
  std::array<TElement, 3> elements{};
};
// Two dimensions, and an index without type information.
struct TMatrice {
  // The description gives TGenreCumul as index type and 2 as the number of dimensions, so gB, gA
  // names m[1][0].
  std::array<std::array<int16_t, 2>, 2> m{};
};
// Its description passes nullptr where the other arrays pass an index type.
struct TSansIndex {
  std::array<int16_t, 2> v{};
};

// The bounds 1 and 3 are inclusive, which gives the three elements of TTrois. The array's
// description takes this object's address, so it must stay a namespace-scope constant and not
// become a temporary.
inline constexpr TInfosType kUnATrois = DecrireEntier<int32_t>("TUnATrois", 1, 3);

struct TLigne {
  uint32_t Numero = 0;
  TPere Pere;
  TCumuls Cumuls;
  QString Nom;
  bool Actif = false;
  TGenreCumul Genre = TGenreCumul::gA;
  std::vector<uint8_t> Octets;
  std::vector<int32_t> Entiers;
  TypeDomaine Domaine;
  TypeVersion Version;
  TTrois T;
  TMatrice Matrice;
  TSansIndex SansIndex;
};

}  // namespace orvane::test::champs

// The names follow the order of the enumerators, gA then gB; reordering one list without the other
// would swap them.
OV_DECRIRE_ENUMERATION(orvane::test::champs::TGenreCumul, "TGenreCumul", "gA", "gB")
OV_DECRIRE_ENREGISTREMENT(orvane::test::champs::TPere, "TPere", OV_CHAMP(orvane::test::champs::TPere, NumeroPere))
OV_DECRIRE_TABLEAU_STATIQUE(orvane::test::champs::TCumuls, "TCumuls", uint32_t,
                            orvane::InfosTypeDe<orvane::test::champs::TGenreCumul>(), 1)
OV_DECRIRE_ENREGISTREMENT(orvane::test::champs::TElement, "TElement", OV_CHAMP(orvane::test::champs::TElement, a),
                          OV_CHAMP(orvane::test::champs::TElement, b))
OV_DECRIRE_TABLEAU_STATIQUE(orvane::test::champs::TTrois, "TTrois", orvane::test::champs::TElement,
                            &orvane::test::champs::kUnATrois, 1)
OV_DECRIRE_TABLEAU_STATIQUE(orvane::test::champs::TMatrice, "TMatrice", int16_t,
                            orvane::InfosTypeDe<orvane::test::champs::TGenreCumul>(), 2)
OV_DECRIRE_TABLEAU_STATIQUE(orvane::test::champs::TSansIndex, "TSansIndex", int16_t, nullptr, 1)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TOctets", std::vector<uint8_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TEntiers", std::vector<int32_t>)
OV_DECRIRE_ENREGISTREMENT(orvane::test::champs::TLigne, "TLigne", OV_CHAMP(orvane::test::champs::TLigne, Numero),
                          OV_CHAMP(orvane::test::champs::TLigne, Pere), OV_CHAMP(orvane::test::champs::TLigne, Cumuls),
                          OV_CHAMP(orvane::test::champs::TLigne, Nom), OV_CHAMP(orvane::test::champs::TLigne, Actif),
                          OV_CHAMP(orvane::test::champs::TLigne, Genre), OV_CHAMP(orvane::test::champs::TLigne, Octets),
                          OV_CHAMP(orvane::test::champs::TLigne, Entiers),
                          OV_CHAMP(orvane::test::champs::TLigne, Domaine),
                          OV_CHAMP(orvane::test::champs::TLigne, Version), OV_CHAMP(orvane::test::champs::TLigne, T),
                          OV_CHAMP(orvane::test::champs::TLigne, Matrice),
                          OV_CHAMP(orvane::test::champs::TLigne, SansIndex))
