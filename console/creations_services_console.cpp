/*
 * Keeps the makers in one function-local static, created empty at first use; installing moves a
 * new set in and returns the previous one.
 */
#include "console/creations_services_console.h"

#include <utility>

namespace orvane {

namespace {

TypeCreationsServicesConsole& Creations() {
  static TypeCreationsServicesConsole creations;
  return creations;
}

}  // namespace

TypeCreationsServicesConsole InstallerCreationsServicesConsole(TypeCreationsServicesConsole creations) {
  return std::exchange(Creations(), std::move(creations));
}

const TypeCreationsServicesConsole& CreationsServicesConsole() { return Creations(); }

}  // namespace orvane
