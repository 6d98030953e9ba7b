#include "libfor/program/stop.h"

#include <unistd.h>

#include <cfenv>
#include <cstdio>

#include "support/ending.h"
#include "support/sandbox.h"

namespace qarnel::testing {
namespace {

TEST(Stop, WarnsOfRaisedFlagsInOrder) {
  const auto run = [] {
    std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT | FE_INVALID | FE_DIVBYZERO);
    report_signalling_flags();
    std::exit(0);
  };
  EXPECT_EXIT(run(), exits_with(0),
              prints("forrtl: warning (525): IEEE_DIVIDE_BY_ZERO is signaling\n"
                     "forrtl: warning (526): IEEE_INVALID is signaling\n"
                     "forrtl: warning (528): IEEE_UNDERFLOW is signaling\n"));
}

TEST(Stop, OnStandardOutputItAlwaysSaysSomething) {
  Text out;
  append_spoken_stop(out, "", false);
  append_spoken_stop(out, "|done|", false);
  append_spoken_stop(out, "3", true);
  EXPECT_EQ(out.view(), "Stop - Program terminated.|done|Return code 3");
}

using Pause = Sandbox;

TEST_F(Pause, RunsLinesUpToAnEmptyOneOrTheEnd) {
  const std::string long_text(3000, 'p');
  write_file("input", "echo ran>made\n\r\n\n");
  ASSERT_TRUE(std::freopen("input", "r", stdin));
  ::testing::internal::CaptureStdout();
  run_pause_dialogue("42");
  EXPECT_EQ(lseek(0, 0, SEEK_CUR), 16);
  run_pause_dialogue("");
  run_pause_dialogue(long_text);
  EXPECT_EQ(
      ::testing::internal::GetCapturedStdout(),
      "Fortran Pause - 42\nFortran Pause - 42\nFortran Pause - Enter command<CR> or <CR> to continue.\n" +
          long_text + "\n");
  EXPECT_THAT(read_file("made"), ::testing::StartsWith("ran"));
}

}  // namespace
}  // namespace qarnel::testing
