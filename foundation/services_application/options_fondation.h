// The switch of the libraries' option record that foundation reads, kept
// here under a name of its own: the application copies it from the record
// after loading the options and after each validation, before other threads
// start; foundation only reads it.
//
//   OptionsFondation().TempsRalentissementArretServiceWindows = 5;
#pragma once

#include <cstdint>

namespace orvane {

struct TypeOptionsFondation {
  // Seconds that a program running as a service sleeps before it reports
  // its stopped status; 0 (the default) does not sleep.
  int32_t TempsRalentissementArretServiceWindows = 0;
};

// Foundation's copy of the switch.
TypeOptionsFondation& OptionsFondation();

}  // namespace orvane
