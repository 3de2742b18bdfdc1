// The application object of a benchmark program, made at the first call:
// the main-loop services, the application's wait and the communication
// services need one.
#pragma once

#include <QCoreApplication>

namespace orvane::bench {

inline QCoreApplication& Application() {
  static int argc = 1;
  static char nom[] = "bench";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

}  // namespace orvane::bench
