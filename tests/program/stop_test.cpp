// The ways to end a program, and the texts that share unit 0 with them.
#include <cfenv>
#include <cstdlib>
#include <thread>

#include "qarnel/diagnostics.h"
#include "qarnel/program.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {
namespace {

using namespace std::string_literals;
using ::testing::MatchesRegex;

class Stop : public Sandbox {
 protected:
  // A stack trace would add to standard error, which the death tests compare with the expected
  // text.
  Stop() { set_env("FOR_DISABLE_STACK_TRACE", "1"); }
};

TEST_F(Stop, EndsWithItsTextAndStatus) {
  const std::string long_text(5000, 's');
  EXPECT_EXIT(for_stop(long_text.data(), 5000), exits_with(0), prints(long_text + "\n"));
  // The fourth argument is the code, the fifth says whether it counts. 1 and -1 let the code
  // through as the exit status. With 0 or 2 it is ignored, and the status is 0 for a stop and 128
  // for an error stop.
  EXPECT_EXIT(for_stop_core("", 0, 0, 3, 1), exits_with(3), prints(""));
  EXPECT_EXIT(for_stop_core("", 0, 0, 3, 2), exits_with(0), prints(""));
  EXPECT_EXIT(for_error_stop("bad", 3, 0, 2, 0), exits_with(128), prints("bad\n"));
  EXPECT_EXIT(for_error_stop("", 0, 0, 2, -1), exits_with(2), prints(""));
  EXPECT_EXIT(for_abort("", 0), exits_with(134), prints(""));
}

TEST_F(Stop, WritesARecordOfUnit6WhateverItIsConnectedTo) {
  const struct {
    const char* specifiers;
    std::string_view text;
    int has_code;
    std::string file;
  } cases[] = {
      {"BUFFERED=YES", "", 0, "Stop - Program terminated.\r\n"},
      {"CARRIAGECONTROL=FORTRAN", "3", 1, "Return code 3\r\n"},
      {"RECORDTYPE=FIXED RECL=4", "too long", 0, "too "},
      {"FORM=UNFORMATTED", "u", 0, "\1\0\0\0u\1\0\0\0"s},
  };
  // The stop has to follow the form of the connection: fixed records of 4 bytes cut "too long" to
  // "too ", and an unformatted record has its length in four bytes before and after the text. That
  // last string needs its s suffix, or it would end at the first zero byte.
  for (const auto& [specifiers, text, has_code, file] : cases) {
    const auto run = [&, specifiers = specifiers, text = text, has_code = has_code] {
      Unit(6).open("FILE=out "s + specifiers);
      for_stop_core(text.data(), static_cast<int>(text.size()), FOR_STOP_ON_OUTPUT, 3, has_code);
    };
    // The status is 3 with a code and 0 without. Standard error stays empty, since
    // FOR_STOP_ON_OUTPUT sends the text to unit 6.
    EXPECT_EXIT(run(), exits_with(3 * has_code), prints(""));
    EXPECT_EQ(read_file("out"), file);
  }
}

TEST_F(Stop, WarnsOfRaisedFlagsInOrder) {
  const auto run = [] {
    // Inexact is raised too but earns no warning. The other three are reported by rising number,
    // ahead of the stop's own text.
    std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT | FE_INVALID | FE_DIVBYZERO);
    for_stop_core("end", 3, FOR_STOP_REPORT_FP_FLAGS, 0, 0);
  };
  EXPECT_EXIT(run(), exits_with(0),
              prints("forrtl: warning (525): IEEE_DIVIDE_BY_ZERO is signaling\n"
                     "forrtl: warning (526): IEEE_INVALID is signaling\n"
                     "forrtl: warning (528): IEEE_UNDERFLOW is signaling\nend\n"));
}

TEST_F(Stop, SpeaksFromWithinAnOutputList) {
  const auto run = [] {
    Unit unit(0);
    unit.write("(A)", Items().text("before"));
    // more() leaves the list open with the second item still due. The stop must get through on the
    // same unit, and the half-built record must not appear.
    unit.write("(2A)", Items().text("unfinished").more());
    for_stop_core("inside", 6, 0, 4, 1);
  };
  EXPECT_EXIT(run(), exits_with(4), prints("before\ninside\n"));
}

TEST_F(Stop, CanBeRepeatedAfterAnErrorButNotFromWithinItself) {
  const auto run = [] {
    write_file("out", "");
    // A unit that cannot be written makes the stop fail, and FOR_FLAG_ERR has it return the error
    // instead of ending the program. On an unexpected result run() returns, which EXPECT_EXIT
    // counts as a failure.
    Unit(6).open("FILE=out READONLY");
    if (for_stop_core("x", 1, FOR_STOP_ON_OUTPUT | FOR_FLAG_ERR, 1, 1) != 38) return;
    if (for_error_stop("x", 1, FOR_STOP_ON_OUTPUT | FOR_FLAG_ERR, 2, 1) != -1) return;
    // This handler runs while the last stop is ending the program. Its own stop must neither print
    // "again" nor change the status from 3 to 4.
    std::atexit([] { for_stop_core("again", 5, 0, 4, 1); });
    for_stop_core("last", 4, 0, 3, 1);
  };
  EXPECT_EXIT(run(), exits_with(3), prints("last\n"));
}

TEST_F(Stop, IsNotNeededForBufferedRecordsToBeWritten) {
  const auto run = [] {
    Unit(10).open("FILE=data FORM=BINARY BUFFERED=YES");
    // Nothing closes the unit, so the held bytes must reach the file during exit. The status is
    // the result of the write.
    std::exit(Unit(10).write(Items().text("held")));
  };
  EXPECT_EXIT(run(), exits_with(0), prints(""));
  EXPECT_EQ(read_file("data"), "held");
}

using StopThreads = Stop;

TEST_F(StopThreads, OnlyOneOfSeveralSpeaksAndDecides) {
  const auto run = [] {
    Unit unit(10);
    unit.open("FILE=data FORM=BINARY BUFFERED=YES");
    unit.write(Items().text("held"));
    // Detached because a std::thread destroyed while joinable calls std::terminate. Four threads
    // thus race to stop, yet "end" may appear just once.
    for (int i = 0; i < 3; ++i) std::thread(for_error_stop, "end", 3, 0, 7, 1).detach();
    for_error_stop("end", 3, 0, 7, 1);
  };
  EXPECT_EXIT(run(), exits_with(7), prints("end\n"));
  EXPECT_EQ(read_file("data"), "held");
}

using LastErrorText = Stop;

TEST_F(LastErrorText, NamesTheFileOrTheSystemsReason) {
  std::string text(200, '?');
  const auto gerror = [&] {
    for_gerror_(text.data(), static_cast<int>(text.size()));
    // For a text of blanks, find_last_not_of gives npos, and adding 1 wraps it to 0: the result is
    // empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(gerror(), "");
  Unit unit(10);
  unit.open("FILE=data FORM=BINARY");
  // The file is new and empty, so asking for 200 characters runs into its end.
  unit.read(Items().text(text));
  EXPECT_THAT(gerror(), MatchesRegex("end-of-file during read, unit 10, file .+data"));
  unit.close();
  // Sets the last error directly, with no failing operation. The text is then the system's reason,
  // without unit or file.
  for_errsns_load(30, 3, 0, 10, 0);
  EXPECT_EQ(gerror(), "No such file or directory");

  const auto run = [] {
    // The length of 9 reaches past the zero byte, but the name ends there. An empty name loses its
    // colon too, while a cleared error leaves the colon with no reason after it.
    for_perror_("myprog\0..", 9);
    for_perror_("", 0);
    for_errsns_load(0, 0, 0, 0, 0);
    for_perror_("none", 4);
    for_stop("", 0);
  };
  EXPECT_EXIT(run(), exits_with(0),
              prints(" myprog: No such file or directory\n No such file or directory\n none: \n"));
}

TEST_F(LastErrorText, Unit0AndDiagnosticsShareTheFileOfFort0) {
  const auto run = [](bool unit_first) {
    write_file("log", "stale text, longer than the first line\r\n");
    set_env("FORT0", "log");
    set_env("FORT_BUFFERED", "T");
    // A first write through the unit starts the file afresh, and the long stale text would show if
    // its tail were left behind. When a diagnostic comes first, it appends to what is there.
    if (unit_first) Unit(0).write("(A)", Items().text("first"));
    for_emit_diagnostic(0, "one", 3);
    for_perror_("two", 3);
    for_emit_diagnostic(0, "three", 5);
    for_stop("four", 4);
  };
  const std::string rest = "forrtl: one\r\n two: \r\nforrtl: three\r\nfour\r\n";
  EXPECT_EXIT(run(true), exits_with(0), prints(""));
  EXPECT_EQ(read_file("log"), "first\r\n" + rest);
  EXPECT_EXIT(run(false), exits_with(0), prints(""));
  EXPECT_EQ(read_file("log"), "stale text, longer than the first line\r\n" + rest);
}

}  // namespace
}  // namespace qarnel::testing
