// Synchronisation events: a flag that one thread raises and others wait
// for, each event being a handle that the multiple waits can watch together
// with other handles. A manual-reset event stays signalled until it is reset;
// an auto-reset event is taken by the one wait that sees it, which resets it
// (several signals before that wait count as one).
//
//   const int evenement = CreerEvenement(false);
//   SignalerEvenement(evenement);                            // any thread
//   AttendreEvenement(evenement, true, kDelaiInfini);        // 1: taken
//   FermerHandle(evenement);
//
// Like every call of the platform layer these report failure as a system
// call does: false or -1, with the code left in errno. Every call is
// thread-safe; the handle belongs to its creator, who closes it.
#pragma once

#include <cstdint>

namespace orvane::plateforme {

// A wait without time limit.
inline constexpr int64_t kDelaiInfini = -1;

// A new event, signalled or not; its handle, or -1 (errno set).
int CreerEvenement(bool signale);

// Signals the event; it stays signalled until a reset or an auto-reset wait takes it.
bool SignalerEvenement(int evenement);

// Clears the event.
bool ReinitialiserEvenement(int evenement);

// Waits at most delaiMillisecondes (kDelaiInfini or any negative value: no
// limit; 0: a mere test) for the event: 1 once it is signalled, 0 when the
// time ran out, -1 (errno set) on failure. With prendre (auto-reset) the
// signal is taken: of several waiters, one only sees it.
int AttendreEvenement(int evenement, bool prendre, int64_t delaiMillisecondes);

}  // namespace orvane::plateforme
