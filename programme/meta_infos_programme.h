// The classes that the program declares to the serialisation catalogue at
// start, before any call to a server, so that the results, exceptions and
// reports a server sends are rebuilt with their own class.
//
//   int main(...) { ...; DeclarerMetaInfosProgramme(); ...choose and run the mode... }
//
// Main thread, at start. Declaring again changes nothing: each class keeps
// its one entry in the catalogue.
#pragma once

namespace orvane {

// The client-disconnection exception and the interlocutors' exceptions, the
// generic proxy and its parameter serialisers, the results and errors that
// every other result derives from (a server sends them as they are: a
// callback's result, a refusal raised as EResultat), then the table results,
// the table exceptions, the verification reports, the exceptions of the
// server's file commands, the refusals of putting a base into and out of
// service, then the update service's errors and its journal's events.
void DeclarerMetaInfosProgramme();

}  // namespace orvane
