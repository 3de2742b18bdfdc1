// Which lists of addresses are forbidden to which application: one bit of
// TypeParametreInterdictionApplication per (application, list) pair, from a
// fixed table. Pairs whose word is 0 are never forbidden and never set.
//
//   TypeParametreInterdictionApplication i{};
//   SetInterdit(i, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais, true);   // bit $20
//   EstInterdit(i, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais);         // true
//
// Plain functions over a value: thread-safe.
#pragma once

#include "contrats/securite_serveur_tcp_contrat.h"

#include <cstdint>

namespace orvane {

// The word of the pair: the list's row and the application's column of the
// table ($0 when the pair has no bit).
uint32_t BitInterdiction(TypeParametreSecuriteClientServeur application, TypeParametreSecuriteClientServeur liste);

// True when the value and the pair's word have a bit in common.
bool EstInterdit(const TypeParametreInterdictionApplication& interdiction,
                 TypeParametreSecuriteClientServeur application, TypeParametreSecuriteClientServeur liste);
// Sets the pair's bit when interdit is true, clears it otherwise.
void SetInterdit(TypeParametreInterdictionApplication& interdiction, TypeParametreSecuriteClientServeur application,
                 TypeParametreSecuriteClientServeur liste, bool interdit);

}  // namespace orvane
