// The main of every test program: French regional settings, the Paris
// time zone and the faces of the Debian packages that the tests install,
// whatever the machine says or holds, a core application for the tests
// that need Qt's event loop, the application running at each test's start,
// and a watch that names a test that hangs.
#include "testing/application_terminee_essai.h"
#include "testing/polices_essai.h"
#include "testing/reglages_regionaux_essai.h"
#include "testing/surveillance_duree_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  orvane::test::FixerReglagesRegionaux();
  const orvane::test::TPolicesEssai polices;
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  orvane::test::RearmerApplicationTermineeAChaqueTest();
  orvane::test::SurveillerDureeDesTests();
  return RUN_ALL_TESTS();
}
