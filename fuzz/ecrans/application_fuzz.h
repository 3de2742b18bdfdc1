// The Qt application of a screen fuzz target. It is deleted at exit before
// Qt's font cache goes: a static application would be destroyed after it,
// and with application fonts loaded its destructor reads that cache. The
// faces are the tests' own (testing/polices_essai.h).
#pragma once

#include "testing/polices_essai.h"

#include <QFont>
#include <QFontMetrics>

#include <cstdlib>

namespace orvane::test {

template <class Application>
void CreerApplicationFuzz(int* argc, char*** argv) {
  // Before the application, and gone after it (its destructor is registered first).
  static const TPolicesEssai polices;
  static Application* application = new Application(*argc, *argv);
  // The font cache exists before the handler below is registered, so that
  // the handler runs first.
  static_cast<void>(QFontMetrics(QFont()).height());
  std::atexit([] { delete application; });
}

}  // namespace orvane::test
