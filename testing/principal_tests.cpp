// The main of every test program: French regional settings and the Paris
// time zone, whatever the machine says, a core application for the tests
// that need Qt's event loop, the application running at each test's start,
// and a watch that names a test that hangs.
#include "testing/application_terminee_essai.h"
#include "testing/reglages_regionaux_essai.h"
#include "testing/surveillance_duree_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  orvane::test::FixerReglagesRegionaux();
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  orvane::test::RearmerApplicationTermineeAChaqueTest();
  orvane::test::SurveillerDureeDesTests();
  return RUN_ALL_TESTS();
}
