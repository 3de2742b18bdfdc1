// The keyboard modifiers held at the moment of a call (Shift held when a base
// is opened, for instance). The graphical level sets the hook that reads them
// from the display; without a display there is none and no modifier is held.
// Tests set their own hook.
//
//   DefinirCrochetModificateursClavier([] { return kModificateurMaj; });
//   if (ToucheMajEnfoncee()) ...
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace orvane {

inline constexpr uint32_t kModificateurMaj = 1;
inline constexpr uint32_t kModificateurCtrl = 2;
inline constexpr uint32_t kModificateurAlt = 4;

using TCrochetModificateursClavier = std::function<uint32_t()>;

// Replaces the hook; an empty one removes it.
void DefinirCrochetModificateursClavier(TCrochetModificateursClavier crochet);
// The modifiers the hook reads (a set of kModificateur*), 0 without a hook.
uint32_t ModificateursClavier();
inline bool ToucheMajEnfoncee() { return (ModificateursClavier() & kModificateurMaj) != 0; }

}  // namespace orvane
