/*
 * One record, built on the first call, is shared by reference.
 */
#include "foundation/services_application/options_fondation.h"

namespace orvane {

TypeOptionsFondation& OptionsFondation() {
  static TypeOptionsFondation options;
  return options;
}

}  // namespace orvane
