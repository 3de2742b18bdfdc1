// A test that hangs names itself: past OV_DELAI_TEST_S seconds (300 by
// default, 0 turns the watch off) the test program writes the running
// test's name and, where gdb is installed, every thread's stack on the
// error output, then aborts. A hang then costs minutes, not the test
// driver's whole time-out, and says where it is.
//
//   testing::InitGoogleTest(&argc, argv);
//   orvane::test::SurveillerDureeDesTests();
#pragma once

namespace orvane::test {

void SurveillerDureeDesTests();

}  // namespace orvane::test
