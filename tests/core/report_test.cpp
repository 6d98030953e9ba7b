/*
 * Checks how errors become text and where the text goes: the console, a log, the file named by
 * FORT0 or the caller's own string. It also covers the last error, the splitting of the command
 * line and how the process ends. A severe error ends the process, so such reports run in a child
 * through EXPECT_EXIT, which compares the exit status and the printed text. Environment variables
 * select the destinations and must be set before the report.
 */
#include "libfor/core/report.h"

#include <csignal>
#include <thread>

#include "libfor/core/arguments.h"
#include "libfor/core/last_error.h"
#include "support/ending.h"
#include "support/sandbox.h"
#ifndef _WIN32
#include "platform/posix/faults.h"
#endif

namespace qarnel::testing {
namespace {

using ::testing::ElementsAreArray;

class Reports : public Sandbox {
 protected:
  // Runs before each test of the fixture, so that the expected output need not include a trace.
  Reports() { set_env("FOR_DISABLE_STACK_TRACE", "1"); }
};

// The severe error has to come last in the run, because nothing after it would be reported.
TEST_F(Reports, OnlyASevereErrorEndsTheProgram) {
  // Long enough to show that a file name is not cut to a short fixed buffer.
  const std::string name(400, 'n');
  const auto run = [&] {
    // Two fill-ins follow: a length and a text, of which only the first 3 characters are shown.
    for__report_error(58, 2, 3, "I5X,A)");
    // Without fill-ins the conversion stays in the text as it is, and no argument is read for it.
    for__report_error(300, 0);
    for__report_error(0x10000, 0);
    report(Error::output_conversion, 6, "CON");
    // The low 16 bits hold the number: 0x18 is 24. The bit above them does not show in the
    // message.
    for__report_error(0x10018, 2, 10, name.c_str());
  };
  EXPECT_EXIT(run(), exits_with(24),
              prints("forrtl: info (58): format syntax error at or near I5X\n"
                     "forrtl: info (300): %d floating underflow traps\n"
                     "forrtl: operation completed successfully\n"
                     "forrtl: error (63): output conversion error, unit 6, file CON\n"
                     "forrtl: severe (24): end-of-file during read, unit 10, file " +
                     name + "\n"));
  EXPECT_EXIT(report(Error{7}), exits_with(7), prints("forrtl: severe (7): Message not found\n\n"));
  EXPECT_EXIT(report_inconsistency("for_open", 12), exits_with(8),
              prints("forrtl: severe (8): internal consistency check failure, file for_open, line 12\n"));
}

TEST_F(Reports, FillInsOfTheWrongTypeAreNotUsed) {
  Text text;
  // The message wants a text and then a number but gets them the other way round. Using them would
  // take 10 for a pointer.
  append_message(text, Error::internal, 10, "fort.10");
  EXPECT_EQ(text.view(), "internal consistency check failure, file %s, line %d");
}

// The log is appended to, and its old line keeps its plain line feed.
TEST_F(Reports, TheLogGetsOneCrLfALineAndCanStandAlone) {
  set_env("FOR_DIAGNOSTIC_LOG_FILE", "log");
  set_env("FOR_DISABLE_DIAGNOSTIC_DISPLAY", "yes");
  write_file("log", "old\n");
  // One bare line feed and one that already has its carriage return: both must come out as a
  // single pair.
  EXPECT_EXIT(report(Error{408}, "a\nb\r\nc"), exits_with(408), prints(""));
  EXPECT_EQ(read_file("log"), "old\nforrtl: severe (408): a\r\nb\r\nc\r\n");
}

TEST_F(Reports, Fort0TakesThemOnlyIfItOpens) {
  // The variable is set inside the child, so the parent's environment does not change between the
  // two runs.
  const auto run = [](const char* path) {
    set_env("FORT0", path);
    report(Error{400}, "first");
    report(Error::no_memory);
  };
  write_file("errors", "old\n");
  // Nothing reaches the console, since the file has taken both messages. If it cannot be opened,
  // as below, they go to the console with plain line feeds.
  EXPECT_EXIT(run("errors"), exits_with(41), prints(""));
  EXPECT_EQ(read_file("errors"),
            "old\nforrtl: first\r\nforrtl: severe (41): insufficient virtual memory\r\n");
  EXPECT_EXIT(run("no/such/folder"), exits_with(41),
              prints("forrtl: first\nforrtl: severe (41): insufficient virtual memory\n"));
}

TEST_F(Reports, ASystemErrorIsToldInWordsOrByItsNumber) {
  // The report returns, so the explicit exit is what ends the child with status 0. The number is
  // printed without a line end.
  EXPECT_EXIT((for__report_os_error(99999), std::exit(0)), exits_with(0),
              prints("forrtl: FormatMessage failed for sysmem message number 99999"));
#ifdef _WIN32
  EXPECT_EXIT((for__report_os_error(5), std::exit(0)), exits_with(0), "^forrtl: Access.* denied.\n$");
#endif
}

// Without the flag this error would end the process with status 41.
TEST_F(Reports, TheDumpFlagAbortsAfterTheExitHandler) {
  set_env("FOR_DISABLE_DIAGNOSTIC_DISPLAY", "1");
  set_exit_handler([] { return std::fputs("handler", stderr); });
  // Turns the abort into a status the test can compare. _Exit runs no exit handlers, so stderr is
  // flushed by hand first.
  std::signal(SIGABRT, [](int) { std::fflush(stderr), std::_Exit(99); });
  for (const char* name : {"f77_dump_flag", "kelfort_dump_flag"}) {
    set_env(name, "y");
    EXPECT_EXIT(report(Error::no_memory), exits_with(99), "handler") << name;
    // Cleared so that the second name is tested alone.
    set_env(name, nullptr);
  }
}

#ifndef _WIN32
// The text falls back to 511 characters, which with the terminating zero make 512.
TEST_F(Reports, WithoutMemoryALongTextIsCut) {
  Text text;
  platform::allocation_fault.arm(1);
  append_message(text, Error{400}, std::string(2000, 'x'));
  EXPECT_EQ(text.c_str(), std::string(511, 'x'));
}
#endif

// Two threads report different texts at once, so a shared buffer would show up as the other's
// message.
TEST(ReportThreads, EachFillsItsOwnIomsg) {
  set_env("FOR_DISABLE_DIAGNOSTIC_DISPLAY", "1");
  const auto run = [](std::string text, std::string expected) {
    for (int i = 0; i < 500; ++i) {
      // Refilled in each round, so a message left from the round before cannot pass for a new one.
      std::string iomsg(expected.size(), '?');
      const FillIn fill_in(text);
      report({Error{401}, {&fill_in, 1}, iomsg});
      ASSERT_EQ(iomsg, expected);
    }
  };
  // One variable is shorter than its text, which is cut to 6 characters. The other is longer and
  // is padded with blanks to 10. Both threads are joined when the test returns.
  std::jthread cut(run, "a long text", "a long"), padded(run, "short", "short     ");
}

TEST(Ending, AnotherThreadWaitsAndReentryKeepsTheFirstStatus) {
  set_exit_handler([] {
    // This thread must wait while the first one is ending. Joining it here would deadlock, and if
    // it did not wait the status would be 2.
    std::thread(end_process, 2).detach();
    // Gives the other thread time to reach end_process before "done" is written.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::fputs("done", stderr);
    // Called again by the thread that is already ending: it has to return, and status 3 must not
    // replace 1.
    begin_ending(3);
    return 0;
  });
  EXPECT_EXIT(end_process(1), exits_with(1), prints("done"));
}

TEST(LastError, ASystemErrorSpeaksBeforeTheMessage) {
  const auto text = [](const ErrorWords& words, std::string_view specifier = {}) {
    set_last_error(words, specifier);
    Text out;
    for__last_error_text(out, last_error(), "a.txt");
    return std::string(out.view());
  };
  EXPECT_EQ(text({}), "");
  // The second word is a system error with a text of its own, which is used instead of that of
  // error 29. 9999, below, has none, so message 29 appears with the unit and file.
  EXPECT_EQ(text({29, 3, 0, 10}), "No such file or directory");
  EXPECT_EQ(text({29, 9999, 0, 10}), "file not found, unit 10, file a.txt");
  // This message asks for a text and a line number, which a unit and a file name do not match, so
  // its conversions stay unfilled.
  EXPECT_EQ(text({8, 0, 0, 10}), "internal consistency check failure, file %s, line %d");
  // Leaves a long specifier behind, to show that the short one after it replaces it completely.
  text({103}, std::string(100, 'S'));
  EXPECT_EQ(text({104, 0, 0, 7}, "PAD"),
            "incorrect PAD specifier value for connected file, unit 7, file a.txt");
}

TEST(Arguments, QuotesGroupAndBackslashesDoNothing) {
  // A doubled quote inside quotes gives one quote and also closes the group: in "a"" b" c the
  // first argument ends after a", and the next quote opens a group that runs to the end of the
  // line, giving b c with its last blank.
  const std::pair<const char*, std::vector<std::string_view>> cases[] = {
      {"", {}},
      {" \tprog \t a  ", {"prog", "a"}},
      {R"("my prog" a "b c"d)", {"my prog", "a", "b cd"}},
      {R"(p "a""b")", {"p", "a\"b"}},
      {R"(p "a"" b" c )", {"p", "a\"", "b c "}},
      {R"(p "" x """)", {"p", "", "x", "\""}},
      {R"(p a\"b c)", {"p", "a\\b c"}},
  };
  // The vector is meant to be made once, and so is never freed.
  static std::vector<const void*>& kept = *new std::vector<const void*>{for__argv().data()};
  for (const auto& [line, expected] : cases) {
    split_command_line(line);
    kept.push_back(for__argv().data());
    EXPECT_THAT(for__argv(), ElementsAreArray(expected)) << line;
  }
}

}  // namespace
}  // namespace qarnel::testing
