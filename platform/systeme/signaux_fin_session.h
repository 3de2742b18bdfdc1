// The end of the user's session as Linux tells it to a program: SIGTERM (the
// session manager, a stop) or SIGINT (Ctrl-C in a terminal). The handler
// only signals an event, which the main loop watches and turns into the
// application's own terminate request, so that the program stops cleanly.
//
//   const int e = EvenementFinSession();   // SIGTERM and SIGINT caught from now on
//   QSocketNotifier n(e, QSocketNotifier::Read);
//
// A program run as a service uses EvenementArretService instead (both catch SIGTERM).
#pragma once

namespace orvane::plateforme {

// An event (a readable descriptor) signalled at each SIGTERM or SIGINT,
// caught from the first call on. The same handle for every call, owned by
// the process; -1 with errno when it cannot be made.
int EvenementFinSession();
// Takes the event's signals; true when there was one.
bool ConsommerEvenementFinSession();

}  // namespace orvane::plateforme
