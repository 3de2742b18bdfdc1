/*
 * The first call builds the single record that later calls return.
 */
#include "foundation/services_application/options_librairies.h"

namespace orvane {

TypeOptionsLibrairies& OptionsLibrairies() {
  static TypeOptionsLibrairies options;
  return options;
}

}  // namespace orvane
