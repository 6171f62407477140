// The entry point of every test program: GoogleTest's own, except that
// cases a global set-up skipped all at once are reported as skipped. This
// GoogleTest prints them as passed, and CTest would count them so.

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int esito = RUN_ALL_TESTS();
  const ::testing::UnitTest &prove = *::testing::UnitTest::GetInstance();
  if (prove.ad_hoc_test_result().Skipped()) {
    std::printf("[  SKIPPED ] %d tests, by the set-up, for the reason above\n",
                prove.test_to_run_count());
  }
  return esito;
}
