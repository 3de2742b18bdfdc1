// The main of the dialog tests: as the other test programs (French regional
// settings, the Paris time zone), with a widget application on Qt's
// offscreen platform, so that dialogs run without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
