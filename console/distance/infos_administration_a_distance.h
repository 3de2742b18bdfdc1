// The console's command line: with the switch AdminDistance and both values
// AdresseServeur and PortServeur, the console administers that one server
// from afar (single-remote mode); otherwise the list of remote servers
// decides whether it works in remote mode.
//
//   AdminServeur -AdminDistance -AdresseServeur srv1 -PortServeur 8191
//   const TypeInfosAdministrationADistance infos = LireInfosAdministrationADistance();
//
// Thread-safe (reads TLigneDeCommande).
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

inline constexpr char16_t kCommutateurAdminDistance[] = u"AdminDistance";
inline constexpr char16_t kParametreAdresseServeur[] = u"AdresseServeur";
inline constexpr char16_t kParametrePortServeur[] = u"PortServeur";

struct TypeInfosAdministrationADistance {
  bool Active_MonoServeur = false;
  QString AdresseServeur;
  uint16_t PortServeur = 0;
  bool operator==(const TypeInfosAdministrationADistance&) const = default;
};

// The record of the command line. A port given beside the switch and the
// address must be a decimal number from 1 to 65535: anything else raises
// Exception "%s n'est pas un numéro de port valide." rather than naming
// another port. Without the switch, or without one of the two values (an
// empty address counts as none), the record stays cleared.
TypeInfosAdministrationADistance LireInfosAdministrationADistance();

}  // namespace orvane
