// The main of the screen tests: as the other test programs (French regional
// settings, the Paris time zone, the tests' own faces, the application running at each test's
// start, the watch on a hanging test), with a widget application on Qt's offscreen platform, so that
// dialogs run without a display.
#include "testing/application_terminee_essai.h"
#include "testing/polices_essai.h"
#include "testing/reglages_regionaux_essai.h"
#include "testing/surveillance_duree_essai.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  orvane::test::FixerReglagesRegionaux();
  const orvane::test::TPolicesEssai polices;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  orvane::test::RearmerApplicationTermineeAChaqueTest();
  orvane::test::SurveillerDureeDesTests();
  return RUN_ALL_TESTS();
}
