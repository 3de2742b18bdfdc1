// The main of every test program: French regional settings and the Paris
// time zone, whatever the machine says, and a core application for the
// tests that need Qt's event loop.
#include "testing/reglages_regionaux_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  orvane::test::FixerReglagesRegionaux();
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
