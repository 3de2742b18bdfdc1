/*
 * Turns an (application, list) pair into a bit through a constant table, then tests, sets or
 * clears that bit in the value's word. Each non-zero word in the table is a different single bit,
 * so changing one pair leaves the others as they were.
 */
#include "pages/publication/interdiction_application.h"

#include <array>

namespace orvane {

namespace {

// Rows and columns of the table, numbered from the kind.
int Rang(TypeParametreSecuriteClientServeur genre) {
  // The result indexes a 6 by 6 table, so it must stay between 0 and 5.
  switch (genre) {
    case ParametreSecurite_AdresseServeurHttp: return 1;
    case ParametreSecurite_AdresseRelais: return 2;
    case ParametreSecurite_AdresseServiceWeb: return 3;
    case ParametreSecurite_AdresseClientEchangeData: return 4;
    case ParametreSecurite_AdresseClient: return 5;
    default: return 0;
  }
}

// [list][application]: row 0 is the data server's list (and every kind
// outside 6 to 10), column 0 every application outside 6 to 10.
constexpr std::array<std::array<uint32_t, 6>, 6> kTable = {{
    {0, 0x1, 0x2, 0x4, 0x80, 0x8},
    {0, 0, 0, 0, 0, 0x10},
    {0, 0, 0, 0, 0, 0x20},
    {0, 0, 0, 0, 0, 0x40},
    {0, 0, 0, 0, 0, 0x100},
    {0, 0, 0, 0, 0, 0},
}};

}  // namespace

uint32_t BitInterdiction(TypeParametreSecuriteClientServeur application, TypeParametreSecuriteClientServeur liste) {
  // The list comes first although it is the second parameter. The client application (column 5)
  // with the web service list (row 3) gives 0x40; swapped, it would give 0.
  return kTable[static_cast<size_t>(Rang(liste))][static_cast<size_t>(Rang(application))];
}

bool EstInterdit(const TypeParametreInterdictionApplication& interdiction,
                 TypeParametreSecuriteClientServeur application, TypeParametreSecuriteClientServeur liste) {
  return (interdiction.FValeur & BitInterdiction(application, liste)) != 0;
}

void SetInterdit(TypeParametreInterdictionApplication& interdiction, TypeParametreSecuriteClientServeur application,
                 TypeParametreSecuriteClientServeur liste, bool interdit) {
  // For a pair without a bit this is 0, and both branches below then leave the value unchanged.
  const uint32_t bit = BitInterdiction(application, liste);
  if (interdit) {
    interdiction.FValeur |= bit;
  } else {
    interdiction.FValeur &= ~bit;
  }
}

}  // namespace orvane
