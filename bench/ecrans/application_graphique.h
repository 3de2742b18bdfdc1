// The graphical application object of a widget benchmark, made at the
// first call, on the offscreen platform unless one is chosen.
#pragma once

#include <QApplication>

namespace orvane::bench {

inline QApplication& ApplicationGraphique() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "bench";
  static char* argv[] = {nom, nullptr};
  // Never destroyed: at exit Qt's own statics may already be gone, and a
  // program that showed a widget would crash there.
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

}  // namespace orvane::bench
