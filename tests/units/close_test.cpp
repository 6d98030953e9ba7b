/*
 * Checks through the library's entry points what CLOSE and the run-down at the end of a program do
 * to a unit and its file. A test drives units by number, so two Unit objects with the number 10
 * work on one connection, and compares statuses, messages and the bytes on disk. Code that ends
 * the process runs in a child, whose files the parent reads afterwards.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "qarnel/portability.h"
#include "qarnel/program.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

#ifndef _WIN32
// POSIX has no such flag; as 0 it adds nothing to O_RDWR below.
#define O_BINARY 0
#endif

namespace qarnel::testing {
namespace {

using Close = Sandbox;

TEST_F(Close, ARefusalChangesNothing) {
  write_file("data", "a\r\n");
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=data READONLY"), 0);
  EXPECT_EQ(unit.close("DISPOSE=DELETE"), 46);
  EXPECT_EQ(unit.close("DISPOSE=BURN"), 115);
  EXPECT_THAT(unit.message(), ::testing::StartsWith("keyword value error in a CLOSE statement, unit 10"));
  EXPECT_EQ(unit.close("RECL=1"), 48);
  // A status of 0 shows the unit still connected, with its one record unread, after three
  // refusals.
  EXPECT_EQ(unit.eof(), 0);
  EXPECT_EQ(unit.close(), 0);
  EXPECT_TRUE(file_exists("data"));
  // The unit is no longer connected, so the word that gave 46 on the read-only file now passes.
  EXPECT_EQ(unit.close("DISPOSE=DELETE"), 0);
}

TEST_F(Close, ARefusedCloseOrOpenLeavesTheUnitWithinItsRecord) {
  write_file("data", "abc\r\ndef\r\n");
  Unit unit(10, FOR_FLAG_ADVANCE);
  std::string letter = "?";
  const auto next_letter = [&] {
    // A failed READ gives an empty string, so it cannot pass for the letter read before.
    return unit.read("(A)", Items().text("NO").text(letter)) == 0 ? letter : "";
  };
  ASSERT_EQ(unit.open("FILE=data READONLY"), 0);
  EXPECT_EQ(next_letter(), "a");
  EXPECT_EQ(unit.close("DISPOSE=DELETE"), 46);
  EXPECT_EQ(next_letter(), "b");
  EXPECT_EQ(unit.open("FORM=UNFORMATTED"), 104);
  EXPECT_EQ(next_letter(), "c");
  EXPECT_EQ(unit.close(), 0);
}

TEST_F(Close, ItsDispositionOverridesThatOfOpen) {
  Unit unit(10);
  ASSERT_EQ(unit.open("DISPOSE=DELETE"), 0);
  EXPECT_EQ(unit.close("DISPOSE=save"), 0);
  EXPECT_TRUE(file_exists("fort.10"));
  ASSERT_EQ(unit.open(), 0);
  EXPECT_EQ(unit.close("DISPOSE=2"), 0);
  EXPECT_FALSE(file_exists("fort.10"));
  ASSERT_EQ(unit.open("FILE=NUL"), 0);
  EXPECT_EQ(unit.close("DISPOSE=DELETE"), 0);
}

TEST_F(Close, PrintsTheVeryFileAndKeepsItWhenThatFails) {
  set_env("NAME", "other");
  write_file("other", "not this one");
  // A shell would expand this name to other, so the test also shows that the file is reached
  // without such expansion.
  write_file("%NAME%", std::string(20000, 'p'));
  Unit unit(10);

  set_env("FOR_DEFAULT_PRINT_DEVICE", "no/printer");
  ASSERT_EQ(unit.open("FILE=%NAME%"), 0);
  // The directory named no does not exist, so printing fails: 5 when the file should also have
  // been deleted, 28 otherwise. Opening with STATUS=OLD proves that it was kept.
  EXPECT_EQ(unit.close("DISPOSE=PRINT/DELETE"), 5);
  ASSERT_EQ(unit.open("FILE=%NAME% STATUS=OLD"), 0);
  EXPECT_EQ(unit.close("DISPOSE=PRINT"), 28);

  set_env("FOR_DEFAULT_PRINT_DEVICE", nullptr);
  ASSERT_EQ(unit.open("FILE=%NAME% DISPOSE=PRINT/DELETE"), 0);
  EXPECT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("PRN-FILE"), std::string(20000, 'p'));
  EXPECT_FALSE(file_exists("%NAME%"));
  EXPECT_TRUE(file_exists("other"));

  set_env("FOR_DEFAULT_PRINT_DEVICE", "printer");
  write_file("%NAME%", "q");
  ASSERT_EQ(unit.open("FILE=%NAME%"), 0);
  EXPECT_EQ(unit.close("DISPOSE=PRINT"), 0);
  EXPECT_EQ(read_file("printer"), "q");
}

TEST_F(Close, StandardOutputStaysOpenAndItsFileIsNotCutOff) {
  write_file("log", "..........tail");
  const auto run = [] {
    // Mode r+b keeps the old contents: two records of five bytes cover the ten dots, and tail
    // survives only if CLOSE does not truncate.
    redirect(stdout, "log", "r+b");
    Unit unit(6);
    std::exit(unit.write("(A)", Items().text("one")) + unit.close() + unit.write("(A)", Items().text("two")));
  };
  EXPECT_EXIT(run(), exits_with(0), "");
  EXPECT_EQ(read_file("log"), "one\r\ntwo\r\ntail");
}

TEST_F(Close, AUnitInUseIsRefusedAndItsStatementGoesOn) {
  Unit outer(10), inner(10);
  // more() leaves the item list open, so unit 10 stays busy until the transmission below ends the
  // statement.
  ASSERT_EQ(outer.write("(2A)", Items().text("a").more()), 0);
  EXPECT_EQ(inner.close(), 40);
  EXPECT_EQ(inner.message(), "recursive I/O operation, unit 10, file \"Unknown\"");
  const Items rest = Items().text("b");
  EXPECT_EQ(for_write_seq_fmt_xmit(&outer.state, rest.codes(), rest.args()), 0);
  EXPECT_EQ(read_file("fort.10"), "ab\r\n");
}

using RunDown = Sandbox;

TEST_F(RunDown, WritesFinishedRecordsOfAUnitThatIsInMidStatement) {
  const auto run = [] {
    Unit unit(10), waiting(11, FOR_FLAG_ADVANCE);
    unit.open("BUFFERED=YES FORM=UNFORMATTED");
    unit.write(Items().text("a"));
    unit.write(Items().text("unfinished").more());
    waiting.write("(A)", Items().text("NO").text("b"));
    const std::int32_t status = 7;
    for_exit(&status);
  };
  EXPECT_EXIT(run(), exits_with(7), "");
  // A length of 1 on each side of the letter makes 9 bytes; the size is stated because the literal
  // holds zeros. Nothing of the unfinished record appears.
  EXPECT_EQ(read_file("fort.10"), std::string("\1\0\0\0a\1\0\0\0", 9));
  EXPECT_EQ(read_file("fort.11"), "b\r\n");
}

TEST_F(RunDown, ClosesEveryUnitBeforeItReportsEachFailureUpToASevereOne) {
  const auto run = [] {
    set_env("FOR_DEFAULT_PRINT_DEVICE", "no/printer");
    Unit warned(1), again(2), failing(3), unreported(4), later(7);
    warned.open("DISPOSE=PRINT/DELETE");
    again.open("DISPOSE=PRINT/DELETE");
    failing.open("DISPOSE=PRINT");
    unreported.open("DISPOSE=PRINT");
    later.open("BUFFERED=YES");
    later.write("(A)", Items().text("kept"));
    for_rtl_finish_();
  };
  const auto unit_and_file = [](int unit) {
    const std::string number = std::to_string(unit);
    return ", unit " + number + ", file " + (std::filesystem::current_path() / ("fort." + number)).string() +
           "\n";
  };
  const std::string not_deleted = "forrtl: warning (5): requested disposition modified, file not deleted";
  // Unit 3 is the first severe failure and ends the reports, so unit 4 is not named, although unit
  // 7 has been closed and its record written.
  EXPECT_EXIT(run(), exits_with(28),
              prints(not_deleted + unit_and_file(1) + not_deleted + unit_and_file(2) +
                     "forrtl: severe (28): CLOSE error" + unit_and_file(3)));
  EXPECT_EQ(read_file("fort.7"), "kept\r\n");
}

// A unit connected to a C descriptor has no file name.
TEST_F(RunDown, NamesAFileWithoutANameAsTheStatementsDo) {
  const auto run = [] {
    const std::int32_t yes = 7;
    __msportlib_set_posix_io_flag(&yes);
    write_file("data", "");
    const int descriptor = open("data", O_RDWR | O_BINARY);
    if (for_fdopen(descriptor, 10, "", 0) != 0) std::abort();
    // Taking the descriptor away makes the library's own close fail at run-down, which gives the
    // error to be reported.
    close(descriptor);
    for_rtl_finish_();
  };
  EXPECT_EXIT(run(), exits_with(28), prints("forrtl: severe (28): CLOSE error, unit 10, file \"Unknown\"\n"));
}

TEST_F(RunDown, LeavesTheLibraryUsable) {
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=first BUFFERED=YES"), 0);
  ASSERT_EQ(unit.write("(A)", Items().text("a")), 0);
  EXPECT_EQ(for_rtl_finish_(), 0);
  // The run-down has disconnected the unit, so this WRITE connects it anew to fort.10 instead of
  // first.
  ASSERT_EQ(unit.write("(A)", Items().text("b")), 0);
  EXPECT_EQ(read_file("first") + read_file("fort.10"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace qarnel::testing
