// The source of tick counts that deadlines and throttles read. Code that
// measures delays takes one at creation, the machine's tick counter by
// default, so that a test can hand it a clock of its own and step through
// time without waiting.
//
//   TypeInstantCompteur maintenant = 1000;
//   auto condition = Creer<TConditionAttenteDelai>(50, [&] { return maintenant; });
#pragma once

#include "foundation/values/instants.h"

#include <functional>

namespace orvane {

// Answers the current tick count (milliseconds, never going back).
using TSourceCompteur = std::function<TypeInstantCompteur()>;

// The machine's tick counter.
inline TSourceCompteur SourceCompteurSysteme() { return &CompteurCourant; }

}  // namespace orvane
