// Options that the application sets for the libraries beneath it, once at
// start-up, before other threads start; the libraries only read them.
//
//   OptionsLibrairies().TempsRalentissementArretServiceWindows = 5;
#pragma once

#include <cstdint>

namespace orvane {

struct TypeOptionsLibrairies {
  // Seconds that a program running as a service sleeps before it reports
  // its stopped status; 0 (the default) does not sleep.
  int32_t TempsRalentissementArretServiceWindows = 0;
};

// The application's library options.
TypeOptionsLibrairies& OptionsLibrairies();

}  // namespace orvane
