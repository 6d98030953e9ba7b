// What text output does to a connection: framing, carriage control, records that outlast a statement, and
// units that share a file.
#include <cstdio>
#include <sstream>
#include <thread>

#include "output.h"
#include "qarnel/program.h"
#include "support/ending.h"

#ifndef _WIN32
#include "platform/posix/faults.h"
#endif

namespace qarnel::testing {
namespace {

using namespace std::string_literals;
using TextOutput = Sandbox;

// Follows text output over whole connections, where the bytes of one statement depend on what
// earlier statements or other units left behind. put runs a format without items, and put_open
// adds an ADVANCE value, by default one that leaves the record open for the next statement.
// Console tests go through console_output, which runs them in a child process with standard output
// sent to a file and returns its bytes. Thread tests write numbers into their lines, so that a
// lost, mixed or misplaced line shows.
int put(Unit& unit, const char* format) { return unit.write(format, Items()); }

int put_open(Unit& unit, const char* format, std::string_view advance = "NO") {
  // The flag announces the ADVANCE text as the first item. It is cleared again below, or the next
  // statement on this unit would be taken to carry one too.
  unit.flags |= FOR_FLAG_ADVANCE;
  const int status = unit.write(format, Items().text(advance));
  unit.flags &= ~FOR_FLAG_ADVANCE;
  return status;
}

TEST_F(TextOutput, EveryRecordTypeHasItsFrame) {
  // The suffix s keeps the zero bytes of the variable records, at which a plain literal would end.
  // There each record stands between two copies of its length, four bytes with the lowest first.
  const std::pair<const char*, std::string> cases[] = {
      {"", "ab\r\n\r\nc\r\n"},
      {"CARRIAGECONTROL=NONE", "abc"},
      {"RECORDTYPE=STREAM", "abc"},
      {"RECORDTYPE=STREAM_LF", "ab\n\nc\n"},
      {"RECORDTYPE=STREAM_CR", "ab\r\rc\r"},
      {"RECORDTYPE=STREAM_CRLF", "ab\r\n\r\nc\r\n"},
      {"RECORDTYPE=FIXED RECL=3 CARRIAGECONTROL=NONE", "ab    c  "},
      {"RECORDTYPE=FIXED RECL=3 CARRIAGECONTROL=LIST", "ab \n   \nc  \n"},
      {"RECORDTYPE=VARIABLE CARRIAGECONTROL=NONE", "\2\0\0\0ab\2\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0c\1\0\0\0"s},
      {"ACCESS=STREAM FORM=FORMATTED", "ab\r\n\r\nc\r\n"},
  };
  for (const auto& [specifiers, expected] : cases) {
    SCOPED_TRACE(specifiers);
    for (const char* buffered : {" BUFFERED=NO", " BUFFERED=YES"}) {
      // TL2 moves back to the start before the record ends; ab must still be written in full.
      check_files(std::string(specifiers) + buffered, 0, {{"('ab',TL2,//'c')", {}, expected}});
    }
  }
  check_files("ACCESS=DIRECT FORM=FORMATTED RECL=3", FOR_FLAG_RELAXED_RECORDS,
              {
                  {"('ab'/'cde')", {}, "ab \r\ncde\r\n"},
                  {list_directed, {true}, " T \r\n"},
              });
}

TEST_F(TextOutput, FortranControlMovesThePaper) {
  // The first character decides what comes before a record: a blank, or an unknown character such
  // as x, one line feed, 0 two, 1 a form feed, + nothing. At the start of the file one line feed
  // is left out, so '0A' gives a single one. A record ends in \r, and the line feed waits for the
  // next record, so '+C' prints over B. A $ holds back the \r as well, which joins ABC.
  check_files("CARRIAGECONTROL=FORTRAN", 0,
              {
                  {"(' A'/'xB'//' C')", {}, "A\r\nB\r\n\r\nC\r\n"},
                  {"('0A'/'0B'/'+C')", {}, "\nA\r\n\nB\rC\r\n"},
                  {"('1A'/'1B')", {}, "\fA\r\fB\r\n"},
                  {"(' A'/'$B'/A,'C'/' D')", {"\0"s}, "A\r\nBC\nD\r\n"},
                  {"(' A',$/'+B',$/'+C')", {}, "ABC\r\n"},
              });
  check_files("CARRIAGECONTROL=FORTRAN", FOR_FLAG_RELAXED_RECORDS,
              {
                  {"('1A'/'1B')", {}, "\f\r \rA\r\n\f\r \rB\r\n"},
                  {"('0A'/'0B')", {}, "\r\nA\r\n\r\nB\r\n"},
              });
}

TEST_F(TextOutput, ARecordCanOutlastItsStatement) {
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=out RECORDTYPE=STREAM_LF"), 0);
  EXPECT_EQ(put_open(unit, "('ab',1X)"), 0);
  // T and TL count from where this statement began, column 4 of the record: TL9 stops there, so x
  // replaces c, and T4 is column 7. The result is 'ab xd e'. Trailing blanks in the ADVANCE value
  // are accepted, but the leading blank in the next call is not.
  EXPECT_EQ(put_open(unit, "('cd',TL9,'x',T4,'e')", "no  "), 0);
  EXPECT_EQ(put_open(unit, "('lost')", " no"), 48);
  // A flush does not end the open record, so the file stays empty.
  EXPECT_EQ(unit.flush(), 0);
  EXPECT_EQ(read_file("out"), "");
  EXPECT_EQ(put_open(unit, "('f'/'g')"), 0);
  EXPECT_EQ(put_open(unit, "('h')", "Yes"), 0);

  EXPECT_EQ(put_open(unit, "('list:')"), 0);
  EXPECT_EQ(unit.write_list(Items().text("x").logical(true)), 0);
  EXPECT_EQ(put_open(unit, "('gap',2X)"), 0);
  EXPECT_EQ(unit.write_list(Items()), 0);
  EXPECT_EQ(put_open(unit, "('kept')"), 0);
  // The failure drops 'lost' but not the text that an earlier statement left in the record.
  EXPECT_EQ(unit.write("('lost',I2)", Items().value(1.0)), 61);
  EXPECT_EQ(put(unit, "('prompt>',$)"), 0);
  EXPECT_EQ(put_open(unit, "('last')"), 0);
  ASSERT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("out"), "ab xd ef\ngh\nlist: x T\ngap  \nkept\nprompt>last\n");
}

TEST_F(TextOutput, WithRelaxedRecordsADollarKeepsTheRecordOpen) {
  Unit unit(10, FOR_FLAG_RELAXED_RECORDS);
  EXPECT_EQ(put(unit, "('a',\\)"), 0);
  EXPECT_EQ(read_file("fort.10"), "");
  EXPECT_EQ(put(unit, "('b')"), 0);
  EXPECT_EQ(read_file("fort.10"), "ab\r\n");
  EXPECT_EQ(unit.close(), 0);
}

TEST_F(TextOutput, PosWritesAWaitingRecordBeforeItMoves) {
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=out ACCESS=STREAM FORM=FORMATTED BUFFERED=YES"), 0);
  EXPECT_EQ(put(unit, "('0123456789')"), 0);
  EXPECT_EQ(put_open(unit, "('ab')"), 0);
  // The first line and its \r\n take bytes 1 to 12, so the waiting ab goes to 13 and 14 before cd
  // lands at 15. The later writes replace bytes in place, line ends included: x\r\n covers 2 to 4
  // and ' T\r\n' covers 6 to 9, and what follows them stays.
  EXPECT_EQ(put_open(unit.with("POS=15"), "('cd')"), 0);
  EXPECT_EQ(put(unit.with("POS=2"), "('x')"), 0);
  EXPECT_EQ(unit.with("POS=6").write_list(Items().logical(true)), 0);
  EXPECT_EQ(put(unit.with("POS=0"), "('x')"), 111);
  ASSERT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("out"), "0x\r\n4 T\r\n9\r\nabcd");
}

TEST_F(TextOutput, ModesOfAStatementEndWithIt) {
  Unit unit(10, standard);
  const Items items = Items().value(1.25F).text("a");
  EXPECT_EQ(unit.with("DECIMAL=COMMA ROUND=UP SIGN=PLUS").write("(F5.1,A)", items), 0);
  EXPECT_EQ(unit.with("DELIM=QUOTE").write_list(items), 0);
  EXPECT_EQ(unit.with("SIGN=MINUS").write_list(items), 116);
  EXPECT_EQ(unit.write_list(items), 0);
  ASSERT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("fort.10"), " +1,3a\r\n   1.250000     \"a\"\r\n   1.250000     a\r\n");
}

TEST_F(TextOutput, AStatementMustSuitItsConnection) {
  const struct {
    std::string specifiers;
    int formatted, list, direct, rewrite;
    const char* message;
  } cases[] = {
      {"READONLY", 47, 47, 47, 47, "write to READONLY file"},
      {"FORM=UNFORMATTED", 31, 31, 31, 31, "mixed file access modes"},
      {"ACCESS=DIRECT FORM=FORMATTED RECL=4", 31, 31, 0, 0, "mixed file access modes"},
      {"FORM=FORMATTED RECORDTYPE=STREAM_LF", 0, 0, 554, 31, "mixed file access modes"},
  };
  Unit unit(10);
  EXPECT_EQ(unit.formatted(for_rewrite_fmt, "()", Items()), 53);
  // The READONLY open needs a file that exists.
  write_file("out", "");
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.specifiers);
    ASSERT_EQ(unit.open("FILE=out " + expected.specifiers), 0);
    EXPECT_EQ(put(unit, "()"), expected.formatted);
    EXPECT_EQ(unit.write_list(Items()), expected.list);
    EXPECT_EQ(unit.write_at(1, "()", Items()), expected.direct);
    EXPECT_EQ(unit.formatted(for_rewrite_fmt, "()", Items()), expected.rewrite);
    // In the direct case the last two statements succeed, so the message is still the one of the
    // list statement before them.
    EXPECT_THAT(unit.message(), ::testing::StartsWith(expected.message));
    ASSERT_EQ(unit.close(), 0);
  }
}

// What a program that does `work` and ends has written to its standard output.
template <class Work>
std::string console_output(Work work) {
  // Failures recorded in the child do not reach the parent, so they are turned into its exit code.
  // The runtime must be finished by hand before _Exit, which runs no exit handlers, or a line
  // still open could be missing.
  const auto run = [&] {
    if (!std::freopen("console", "wb", stdout)) std::abort();
    work();
    for_rtl_finish_();
    std::_Exit(::testing::Test::HasFailure());
  };
  EXPECT_EXIT(run(), exits_with(0), "");
  return read_file("console");
}

// Units with these flags have the first character of a record taken as carriage control: ('
// three') shows as three.
constexpr for_stmt_flags fortran_console = FOR_FLAG(31) | FOR_FLAG(FOR_FLAG_CARRIAGE_SHIFT);

TEST_F(TextOutput, UnitsOfTheConsoleShareItsLine) {
  const auto work = [] {
    Unit print(FOR_UNIT_PRINT), six(6), type(FOR_UNIT_TYPE, fortran_console);
    put_open(six, "('one ')");
    print.write_list(Items().text("two"));
    put(type, "(' three')");
    put(six, "('four')");
    put(type, "(' five?',$)");
    // The $ of another unit left 'five?' without an end, so this line begins with a line feed of
    // its own.
    put(print, "('six')");
    put_open(print, "('seven')");
  };
  EXPECT_EQ(console_output(work), "one  two\r\nthree\r\nfour\r\nfive?\nsix\r\nseven");
}

TEST_F(TextOutput, InStandardStyleAFortranLineIsMadeOfPieces) {
  const auto work = [] {
    Unit print(FOR_UNIT_PRINT, fortran_console | standard), six(6, fortran_console | standard);
    put(print, "(' one')");
    put_open(six, "(' two')");
    // The line is already open, so the 0 is removed but moves nothing; the same goes for the 1 of
    // the next statement.
    put_open(print, "('0three')");
    put(six, "('1four')");
    put_open(print, "(' five',$)");
    put(six, "(' six')");
  };
  EXPECT_EQ(console_output(work), "one\r\ntwothreefour\r\nfivesix\r\n");
}

TEST_F(TextOutput, APromptIsShownBeforeItsAnswerIsRead) {
  write_file("answers", "1\n2\n3\n");
  const auto work = [] {
    if (!std::freopen("answers", "rb", stdin)) std::abort();
    Unit print(FOR_UNIT_PRINT), type(FOR_UNIT_TYPE, fortran_console), keyboard(FOR_UNIT_READ);
    const auto shown_by_read = [&] {
      // The empty format uses up one line of answers. The console file is read with no flush in
      // between, so the read itself must have brought the prompt out.
      EXPECT_EQ(keyboard.read("()", Items()), 0);
      return read_file("console");
    };
    put_open(print, "('a?')");
    EXPECT_EQ(shown_by_read(), "a?");
    put(type, "(' b?',$)");
    EXPECT_EQ(shown_by_read(), "a?b?");
    put(type, "(' c')");
    EXPECT_EQ(shown_by_read(), "a?b?c\r\n");
  };
  EXPECT_EQ(console_output(work), "a?b?c\r\n");
}

using TextOutputThreads = Sandbox;

constexpr int thread_count = 4;
constexpr int rounds = 200;

void on_threads(void (*work)(int)) {
  std::vector<std::jthread> threads;
  for (int id = 0; id < thread_count; ++id) threads.emplace_back(work, id);
}

TEST_F(TextOutputThreads, LinesOfPrintDoNotMix) {
  const auto print = [](int id) {
    Unit unit(id % 2 ? 6 : FOR_UNIT_PRINT);
    for (int round = 0; round < rounds; ++round) {
      // more() leaves the statement unfinished between two calls, while other threads write to the
      // same console through this unit or the other one.
      EXPECT_EQ(unit.write_list(Items().value(id).more()), 0);
      const Items rest = Items().value(round);
      EXPECT_EQ(for_write_seq_lis_xmit(&unit.state, rest.codes(), rest.args()), 0);
    }
  };
  std::istringstream output(console_output([&] { on_threads(print); }));
  std::vector<int> seen(thread_count);
  for (std::string line; std::getline(output, line);) {
    // Two fields of 12 and the \r that getline leaves make 25. The second number must be the next
    // round of the thread named by the first.
    ASSERT_EQ(line.size(), 25U) << line;
    ASSERT_EQ(std::stoi(line.substr(12)), seen.at(std::stoi(line))++);
  }
  EXPECT_THAT(seen, ::testing::Each(rounds));
}

TEST_F(TextOutputThreads, ConnectingAUnitToTheScreenLosesNoLineOfAnother) {
  const auto work = [] {
    std::jthread printer([] {
      for (int round = 0; round < rounds; ++round) Unit(FOR_UNIT_PRINT).write_list(Items().value(round));
    });
    for (int round = 0; round < rounds; ++round) {
      Unit unit(6);
      // Negative numbers mark the lines of unit 6; -1 - round keeps round 0 apart from the 0 of
      // the printer.
      unit.write_list(Items().value(-1 - round));
      unit.close();
    }
  };
  std::istringstream output(console_output(work));
  int printed = 0, written = 0;
  for (std::string line; std::getline(output, line);) {
    const int round = std::stoi(line);
    ASSERT_EQ(round < 0 ? -1 - round : round, round < 0 ? written++ : printed++) << line;
  }
  EXPECT_EQ(printed, rounds);
  EXPECT_EQ(written, rounds);
}

TEST_F(TextOutputThreads, InternalFilesAndUnitsAreIndependent) {
  on_threads([](int id) {
    Unit unit(10 + id);
    std::string expected, text(8, '#');
    for (int round = 0; round < rounds; ++round) {
      ASSERT_EQ(InternalUnit().write("(I0,':',I0)", Items().text(text).value(id).value(round)), 0);
      ASSERT_EQ(unit.write("(A,'|')", Items().text(text)), 0);
      expected += (std::to_string(id) + ":" + std::to_string(round) + blanks(8)).substr(0, 8) + "|\r\n";
    }
    ASSERT_EQ(unit.close(), 0);
    EXPECT_EQ(read_file("fort." + std::to_string(unit.number)), expected);
  });
}

#ifndef _WIN32
TEST_F(TextOutput, AShortStatementNeedsNoHeapAndALongOneSurvivesItsLack) {
  using platform::allocation_fault;
  Unit unit(10, standard);
  ASSERT_EQ(unit.open("FILE=out RECL=9000 DELIM=QUOTE"), 0);
  std::string file(6000, '#');
  const std::string long_text(2000, 'x');
  InternalUnit internal;

  // The open and the long strings come before this count, so that it covers just the two
  // statements.
  const long calls = allocation_fault.calls();
  EXPECT_EQ(internal.write("(I0,F0.3)", Items().text(file).value(1).value(2.0)), 0);
  EXPECT_EQ(unit.write_list(Items().value(1).text("a")), 0);
  EXPECT_EQ(allocation_fault.calls(), calls);

  const std::function<int()> statements[] = {
      [&] { return internal.write("(A/F0.255)", Items().texts(file, 3000).text(long_text).value(2.0)); },
      [&] { return unit.write_list(Items().text(long_text)); },
  };
  for (const auto& statement : statements) {
    // Each pass makes the next allocation in turn fail. If the fault was used up, the statement
    // must have returned 41; if it is still armed, the statement made fewer than nth allocations
    // and succeeded, which ends the loop.
    for (long nth = 1; !allocation_fault.armed(); ++nth) {
      allocation_fault.arm(nth);
      const int status = statement();
      EXPECT_EQ(status, allocation_fault.armed() ? 0 : 41);
    }
    // Disarms the fault that is left, or the loop for the next statement would not start.
    allocation_fault.arm(0);
  }
  ASSERT_EQ(unit.close(), 0);
  // The long line appears once, so the attempts that failed have left nothing in the file.
  EXPECT_EQ(read_file("out"), "           1 \"a\"\r\n \"" + long_text + "\"\r\n");
}
#endif

}  // namespace
}  // namespace qarnel::testing
