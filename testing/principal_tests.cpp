// The main of every test program: French regional settings and the Paris
// time zone, whatever the machine says, and a core application for the
// tests that need Qt's event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  setenv("LC_ALL", "C.UTF-8", 1);
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
