// Running the event loop in screen tests: a few passes, or for a while
// (timers of 1 ms, deferred calls, paints).
#pragma once

#include <QApplication>
#include <QElapsedTimer>

namespace orvane::test {

inline void TraiterEvenements() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

inline void Attendre(int ms) {
  QElapsedTimer chrono;
  chrono.start();
  while (chrono.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace orvane::test
