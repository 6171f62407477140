// The entry point of every test program: GoogleTest's own, except that
// cases a global set-up skipped all at once are reported as skipped (this
// GoogleTest prints them as passed, and CTest would count them so), and
// that under an emulator death tests start a new process.

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv) {
#ifdef CONTASEGNI_EMULATO
  // Under an emulator a fork of the process, with the emulator's own
  // threads, can hang: a death test starts the test program anew instead.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  ::testing::InitGoogleTest(&argc, argv);
  int esito = RUN_ALL_TESTS();
  const ::testing::UnitTest &prove = *::testing::UnitTest::GetInstance();
  if (prove.ad_hoc_test_result().Skipped()) {
    std::printf("[  SKIPPED ] %d tests, by the set-up, for the reason above\n",
                prove.test_to_run_count());
  }
  return esito;
}
