// The main of every test program: French regional settings and the Paris
// time zone, whatever the machine says, a core application for the tests
// that need Qt's event loop, and the application running at each test's start.
#include "testing/application_terminee_essai.h"
#include "testing/reglages_regionaux_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  orvane::test::FixerReglagesRegionaux();
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  orvane::test::RearmerApplicationTermineeAChaqueTest();
  return RUN_ALL_TESTS();
}
