// What the model of model_test.cpp leaves out: refusals, end marks and damaged files.
#include <array>

#include "records/support.h"
#include "support/ending.h"

namespace qarnel::testing {
namespace {

using Positioning = Records;
using ::testing::Each;
using ::testing::ElementsAre;

// Runs BACKSPACE, REWIND, ENDFILE, FLUSH and EOF on one unit and checks both the returned status
// and the bytes left in the file. Zero is success and -1 the end of the file. Where a table or
// loop calls open(), each case gets a new file and connection, so nothing carries over between
// cases. Within one std::array the braces evaluate from left to right, so each statement meets the
// position its predecessor left. closed_file() closes before it compares, so held output counts.
TEST_F(Positioning, StatementsAreCheckedAgainstTheConnection) {
  const auto statuses = [&](const char* specifiers) {
    open(specifiers);
    return std::array{unit.backspace(), unit.rewind(), unit.endfile()};
  };
  EXPECT_THAT(statuses("ACCESS=STREAM"), ElementsAre(113, 0, 0));
  EXPECT_THAT(statuses("ACCESS=DIRECT RECL=1"), ElementsAre(265, 0, 33));
  // Only the form differs from the line above, and it alone turns the 33 of ENDFILE into 0.
  EXPECT_THAT(statuses("ACCESS=DIRECT RECL=1 FORM=FORMATTED"), ElementsAre(265, 0, 0));
  EXPECT_THAT(statuses("ACCESS=KEYED RECL=1"), ElementsAre(265, 20, 33));
  EXPECT_THAT(statuses("RECORDTYPE=STREAM_LF"), ElementsAre(0, 0, 33));
  EXPECT_THAT(statuses("ACTION=READ"), ElementsAre(0, 0, 33));
}

TEST_F(Positioning, OnlyAStreamTakesPos) {
  const auto statuses = [&](const char* options) {
    return std::array{unit.with(options).backspace(),
                      unit.with(options).rewind(),
                      unit.with(options).endfile(),
                      unit.with(options).flush(),
                      unit.with(options).call(for_find, std::int64_t{1}),
                      unit.with(options).call(for_delete, std::int64_t{1})};
  };
  EXPECT_THAT(statuses("POS=1"), Each(109));
  // ENDFILE without POS would have created this file, so the option must be refused before the
  // unit is connected.
  EXPECT_FALSE(file_exists("fort.10"));
  open();
  EXPECT_THAT(statuses("POS=1"), Each(31));
  open("ACCESS=STREAM");
  EXPECT_THAT(statuses("POS=0"), Each(111));
}

TEST_F(Positioning, OnlyEndfileConnectsAUnit) {
  EXPECT_THAT((std::array{unit.backspace(), unit.rewind(), unit.flush()}), ElementsAre(0, 0, 0));
  EXPECT_FALSE(file_exists("fort.10"));
  // The exit happens in a child process, so the unit here is still unconnected when ENDFILE comes.
  EXPECT_EXIT(unit.eof(), exits_with(606), "unknown unit number");
  EXPECT_EQ(unit.endfile(), 0);
  EXPECT_TRUE(file_exists("fort.10"));
  EXPECT_EQ(unit.eof(), -1);
}

TEST_F(Positioning, EofHasNoAnswerForTheConsole) {
  ASSERT_EQ(unit.open("FILE=CON"), 0);
  EXPECT_EXIT(unit.eof(), exits_with(587), "EOF illegal on terminal device");
}

TEST_F(Positioning, EofWorksOnAUnitThatMayNotRead) {
  open("ACTION=WRITE", framed("old"));
  EXPECT_EQ(unit.eof(), 0);
  EXPECT_EQ(put("new"), 0);
  EXPECT_EQ(unit.eof(), -1);
}

TEST_F(Positioning, EofLeavesHeldOutputHeld) {
  open("FORM=FORMATTED BUFFERED=YES", "old\r\n");
  EXPECT_EQ(unit.write("('new')", Items()), 0);
  EXPECT_EQ(unit.eof(), -1);
  // The WRITE has already cut off the old line, while the new one is only in the buffer. Had EOF
  // flushed it, "new" would show here.
  EXPECT_EQ(read_file("data"), "");
  EXPECT_EQ(closed_file(), "new\r\n");

  // The file goes on behind what is held.
  open("ACCESS=STREAM BUFFERED=YES", "abcd");
  EXPECT_EQ(put("x"), 0);
  EXPECT_EQ(unit.eof(), 0);
  EXPECT_EQ(read_file("data"), "abcd");
  EXPECT_EQ(get(3), "bcd");
  EXPECT_EQ(unit.eof(), -1);
  // On a stream the WRITE replaces one byte and keeps the rest, unlike the formatted file above.
  EXPECT_EQ(closed_file(), "xbcd");
}

TEST_F(Positioning, BackspaceOverADamagedRecordFailsAndStaysPut) {
  // Against a leading 2, the trailing words are 3, -2 and the lowest 32-bit integer, which has no
  // positive counterpart. A segment's count includes its two flag bytes, so 0 is too small for any
  // segment.
  const struct {
    const char* specifiers;
    const char* file;
    for_stmt_flags flags = 0;
  } cases[] = {
      {"", "'ab'"},
      {"", "02000000 'ab' 03000000"},
      {"", "02000000 'ab' FEFFFFFF"},
      {"", "02000000 'ab' 00000080"},
      {"RECORDTYPE=SEGMENTED", "0000 0300 'ab'"},
      {"RECORDTYPE=SEGMENTED", "FEFF 0300 'ab'"},
      {"", "'K' 02 'ab' 03", FOR_FLAG_SECOND_LAYOUT},
      {"", "'K' 02 'ab' FF", FOR_FLAG_SECOND_LAYOUT},
  };
  for (const auto& [specifiers, file, flags] : cases) {
    open(specifiers + " POSITION=APPEND"s, bytes(file), flags);
    EXPECT_EQ(unit.backspace(), 23) << file;
    // Still at the end, so the failed step moved nothing.
    EXPECT_EQ(unit.eof(), -1) << file;
  }
}

TEST_F(Positioning, WithoutFramingBackspaceStepsAFixedDistance) {
  open("FORM=BINARY POSITION=APPEND", "abc");
  EXPECT_EQ(unit.backspace(), 0);
  EXPECT_EQ(get(1), "c");

  open("RECORDTYPE=STREAM RECL=1 POSITION=APPEND", "abcdefghij");
  EXPECT_EQ(unit.backspace(), 0);
  EXPECT_EQ(unit.backspace(), 0);
  // Two steps lead from 10 to 4. RECL=1 is four bytes, so the first goes back to the boundary at 8
  // and the second to 4; subtracting four twice would give 2 and read "cdefgh".
  EXPECT_EQ(get(6), "efghij");

  open("RECORDTYPE=STREAM POSITION=APPEND", "abc");
  // Without RECL there is no distance to step.
  EXPECT_EQ(unit.backspace(), 23);
}

TEST_F(Positioning, BackspaceAllowsForTheLineFeedThatFollowsACarriageReturn) {
  open("FORM=FORMATTED RECORDTYPE=STREAM_CR CARRIAGECONTROL=FORTRAN");
  EXPECT_EQ(unit.write("(' a'/' b'/' c'/' d')", Items()), 0);
  EXPECT_THAT((std::array{unit.backspace(), unit.backspace()}), ElementsAre(0, 0));
  EXPECT_EQ(unit.write("(' x')", Items()), 0);
  // Two steps back from behind d lead to c, which x replaces together with d. A step that stopped
  // on the wrong side of the line feed would double or lose it between b and x.
  EXPECT_EQ(closed_file(), "a\r\nb\r\nx\r\n");
}

TEST_F(Positioning, ALengthByteFileGetsItsEndMarkBeforeTheUnitMoves) {
  const std::string file = bytes("'K' 01 'a' 01 82");
  for (const auto move : {&Unit::rewind, &Unit::backspace}) {
    open("BUFFERED=YES", "", FOR_FLAG_SECOND_LAYOUT);
    put("a");
    EXPECT_EQ((unit.*move)(), 0);
    EXPECT_EQ(read_file("data"), file);
    EXPECT_EQ(get(1), "a");
    EXPECT_EQ(put("b"), 0);
    // The new record overwrites the mark 82, and closing sets another behind it.
    EXPECT_EQ(closed_file(), bytes("'K' 01 'a' 01  01 'b' 01  82"));
  }
  open("", "", FOR_FLAG_SECOND_LAYOUT);
  // With nothing written, neither the leading K nor the mark appears.
  EXPECT_EQ(closed_file(), "");
}

TEST_F(Positioning, InLegacyModeEndfileStandsBeforeAnEndRecord) {
  const struct {
    const char* specifiers;
    const char* record;
    const char* end_record;
  } cases[] = {
      {"", "02000000 'ab' 02000000", "01000000 1A 01000000"},
      {"CONVERT=BIG_ENDIAN", "00000002 'ab' 00000002", "00000001 1A 00000001"},
      {"RECORDTYPE=SEGMENTED", "0400 0300 'ab'", "0100 1A00"},
      {"FORM=FORMATTED", "'ab' 0D0A", "1A 0D0A"},
      {"FORM=FORMATTED RECORDTYPE=STREAM_LF", "'ab' 0A", "1A 0A"},
      {"FORM=FORMATTED RECORDTYPE=STREAM_CR", "'ab' 0D", "1A 0D"},
  };
  for (const auto& [specifiers, record, end_record] : cases) {
    SCOPED_TRACE(specifiers);
    // Formatted cases are told by their first letter, so their specifiers must begin with FORM.
    const auto skip = [&, formatted = specifiers[0] == 'F'] {
      return formatted ? unit.read("()", Items()) : unit.read(Items());
    };
    // The second record has been read ahead when ENDFILE comes.
    open(specifiers + " BUFFERED=YES"s, bytes(record) + bytes(record), FOR_FLAG_LEGACY_MODE);
    EXPECT_EQ(skip(), 0);
    EXPECT_EQ(unit.endfile(), 0);
    EXPECT_EQ(unit.eof(), -1);
    EXPECT_EQ(closed_file(), bytes(record) + bytes(end_record));

    open(specifiers, bytes(end_record) + bytes(record), FOR_FLAG_LEGACY_MODE);
    // EOF sees the end record without passing it; the first READ passes it and returns -1. The
    // record behind it is then readable, and the last READ meets the real end.
    EXPECT_THAT((std::array{unit.eof(), skip(), unit.eof(), skip(), skip()}), ElementsAre(-1, -1, 0, 0, -1));
  }
}

TEST_F(Positioning, AFortranEndRecordOutlastsTheStatementsAfterIt) {
  const struct {
    const char* name;
    int (*run)(Unit&);
    int status;
  } statements[] = {
      {"READ", [](Unit& unit) { return unit.read("()", Items()); }, -1},
      {"REWIND", [](Unit& unit) { return unit.rewind(); }, 0},
      {"BACKSPACE", [](Unit& unit) { return unit.backspace(); }, 0},
      {"CLOSE", [](Unit& unit) { return unit.close(); }, 0},
  };
  // The end record begins with the line feed that the line before it owes, after a prompt too.
  for (const std::string line : {" CD", "$CD"}) {
    // A leading $ leaves out the carriage return after the line.
    const std::string lines = line[0] == '$' ? "AB\r\nCD" : "AB\r\nCD\r";
    const auto end_two_lines = [&] {
      open("FORM=FORMATTED CARRIAGECONTROL=FORTRAN", "", FOR_FLAG_LEGACY_MODE);
      EXPECT_EQ(unit.write("(' AB'/A)", Items().text(line)), 0);
      EXPECT_EQ(unit.endfile(), 0);
    };
    for (const auto& [name, run, status] : statements) {
      end_two_lines();
      EXPECT_EQ(run(unit), status) << name << " after" << line;
      EXPECT_EQ(closed_file(), lines + "\n\x1A\r") << name << " after" << line;
    }
    end_two_lines();
    EXPECT_EQ(unit.write("(' EF')", Items()), 0);
    // The WRITE removes 1A and its carriage return, but the line feed owed by CD must remain.
    EXPECT_EQ(closed_file(), lines + "\nEF\r\n") << line;
  }
}

TEST_F(Positioning, AWriteReplacesTheWholeEndRecord) {
  open("", "", FOR_FLAG_LEGACY_MODE);
  EXPECT_EQ(unit.endfile(), 0);
  // An empty record takes 8 bytes and the end record 9, so a file that was not cut would keep one
  // byte too many.
  EXPECT_EQ(put(""), 0);
  EXPECT_EQ(closed_file(), framed(""));
}

}  // namespace
}  // namespace qarnel::testing
