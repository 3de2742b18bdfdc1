// Each test starts with the application running: the application's
// terminated flag, which an application object or a top-level loop of an
// earlier test set for good, is cleared before every test of the program.
//
//   testing::InitGoogleTest(&argc, argv);
//   orvane::test::RearmerApplicationTermineeAChaqueTest();
#pragma once

#include "foundation/systeme/attente_application.h"

#include <gtest/gtest.h>

namespace orvane::test {

inline void RearmerApplicationTermineeAChaqueTest() {
  class TRearmement : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { RearmerApplicationTerminee(); }
  };
  testing::UnitTest::GetInstance()->listeners().Append(new TRearmement);
}

}  // namespace orvane::test
