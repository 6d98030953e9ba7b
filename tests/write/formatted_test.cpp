// Output under a format: the walk over format and items, and internal and direct files.
#include <bit>
#include <span>
#include <string>

#include "output.h"
#include "support/ending.h"

namespace qarnel::testing {
namespace {

using FormattedWrite = Sandbox;
using Ints = std::vector<int>;

// Runs formatted output statements and compares their status and the exact bytes they leave in
// sequential files, in strings used as internal files and in direct records. Table rows go through
// check_files or check_internal, which build the calls from the items. Tests that need something
// to happen between calls drive a unit by hand: items that end in more() leave the statement
// running, and an xmit call without it ends the statement. The blank at the end of `lines` lets a
// test append further specifiers.
const std::string lines = "RECORDTYPE=STREAM_LF ";

TEST_F(FormattedWrite, WalksFormatAndItemsTogether) {
  // Items left over at the end of the format go back to its last group, in a new record: after x1
  // 2.0 3 4.0 5, the 6.0 starts at 2(F4.1,I2) and not at 'x'. With no item left, the walk stops at
  // the next edit that needs one or at a colon, so ' never' and a second comma are not written. A
  // complex number takes two edits and may straddle two records. Q uses up an item and writes
  // nothing. SP, DC and 1P stay in force after the return.
  check_files(lines, 0,
              {
                  {"('a=',I2,F5.1,L2,A3,' end')", {1, 2.5, true, "xy"}, "a= 1  2.5 T xy end\n"},
                  {"(I3)", {}, "\n"},
                  {"()", {}, "\n"},
                  {"(I2,' more',I2,' never')", {1}, " 1 more\n"},
                  {"(3(I1,:,','))", {1, 2}, "1,2\n"},
                  {"(3I2,A)", {Ints{1, 2}, 3, "x"}, " 1 2 3x\n"},
                  {"(2I2)", {Ints{1, 2, 3}, 4}, " 1 2\n 3 4\n"},
                  {"('x',I1,2(F4.1,I2))", {1, 2.0, 3, 4.0, 5, 6.0, 7}, "x1 2.0 3 4.0 5\n 6.0 7\n"},
                  {"(2(I3,2('-')))", {Ints{1, 2, 3}}, "  1--  2--\n  3--\n"},
                  {"(I1,/,2/,I1,/)", {1, 2}, "1\n\n\n2\n\n"},
                  {"(F4.1,F5.2)", {1.0, std::complex(2.0, 3.0)}, " 1.0 2.00\n 3.0\n"},
                  {"(SP,DC,1P,F6.1)", {1.0, 2.0}, " +10,0\n +20,0\n"},
                  {"(I1,Q,I1)", {1, 2, 3}, "13\n"},
                  {"(I,A,G)", {1, "ab", "c"}, "           1abc\n"},
                  {"(*(G0,:,'|'))", {-12, "a b ", true}, "-12|a b |T\n"},
                  {"(I0.15,F0.2,Z0)", {7, 0.5, 255}, "000000000000007.50FF\n"},
              });
}

TEST_F(FormattedWrite, PositionsWithinTheRecord) {
  // TL9 stops at column 1, so x replaces the a of abc. A move that no text follows adds no blanks,
  // which is why 5X leaves xbc as it is; a gap is filled once something lands behind it.
  check_files(lines, 0,
              {
                  {"(T4,A,T1,A)", {"x", "y"}, "y  x\n"},
                  {"(A,TL9,A,5X)", {"abc", "x"}, "xbc\n"},
                  {"(A,TR2,A,/,2X,A)", {"abcdef", "g", "h"}, "abcdef  g\n  h\n"},
                  {"(T1000,A,2000X,'b')", {"a"}, blanks(999) + "a" + blanks(2000) + "b\n"},
              });
}

TEST_F(FormattedWrite, EmptyItemsMakeNoRecords) {
  // An empty array uses no edit and starts no record. Zero-length text is skipped likewise here,
  // so a goes to A2 and b to A1. The format must still have an edit for items, or the statement
  // fails with 105 before it writes.
  check_files(lines, 0,
              {
                  {"(I2)", {empty_array, 1, empty_array, empty_array}, " 1\n"},
                  {"('x',I2)", {1, empty_array}, "x 1\n"},
                  {"('text')", {empty_array}, "", 105},
                  {"(I2)", {1, empty_array, 2}, " 1\n 2\n"},
                  {"(1X,I2)", {empty_array}, "\n"},
                  {"(I2,:,',')", {1, empty_array}, " 1\n"},
                  {"(A2,A1)", {"", "a", "b", ""}, " ab\n"},
              });
  // In the standard style zero-length text does take an edit: the first fills A2 with two blanks,
  // a goes to A1, and the last returns to A2 in a second record.
  check_files(lines, standard,
              {
                  {"(A2,A1)", {"", "a", ""}, "  a\n  \n"},
                  {"('text')", {empty_array}, "text\n"},
              });
}

TEST_F(FormattedWrite, ErrorsKeepTheRecordsBeforeThem) {
  // An overflow (63) leaves stars and the statement goes on to the 3; a type mismatch (61) stops
  // it after the record of the 1. In (I2,('x')) the 2 finds no edit to return to while the first
  // record is still open, so ' 1x' does not reach the file.
  check_files(lines, 0,
              {
                  {"(I2)", {1, 100, 3}, " 1\n**\n 3\n", 63},
                  {"(I2)", {1, 2.0, 3}, " 1\n", 61},
                  {"('text')", {1}, "", 105},
                  {"(I2,('x'))", {1, 2}, "", 105},
                  {"(I2", {1}, "", 62},
              });
  // In (A,2X,T9) the place ends up past the four columns with nothing written there, and the
  // statement succeeds. A character that would land past them gives 66.
  check_files(lines + "RECL=4", 0,
              {
                  {"(A,4X,/,A)", {"abcd"}, "", 66},
                  {"(A,2X,T9)", {"ab"}, "ab\n"},
                  {"(A)", {"abcd", "abcde"}, "abcd\n", 66},
                  {"(T4,'ab')", {}, "", 66},
              });
  check_files(lines, FOR_FLAG_IGNORE_OVERFLOW, {{"(I1)", {10}, "*\n"}});
  // 1.0F has the bits 3F800000, which is 1065353216 as an integer.
  check_files(lines, FOR_FLAG_REINTERPRET_TYPES, {{"(I10)", {1.0F}, "1065353216\n"}});
}

TEST_F(FormattedWrite, AnOverflowWithoutABranchIsReportedAndTheProgramGoesOn) {
  // Runs in the child process of EXPECT_EXIT, with the status as its exit code. _Exit skips
  // destructors and exit handlers, so the records read afterwards must have been in the file
  // without a close.
  const auto run = [] {
    Unit unit(10);
    unit.open("FILE=out");
    unit.flags = 0;
    const int status = unit.write("(I1)", Items().value(10));
    unit.write("(I1)", Items().value(1));
    std::_Exit(status);
  };
  EXPECT_EXIT(run(), exits_with(63), "error \\(63\\): output conversion error, unit 10");
  EXPECT_EQ(read_file("out"), "*\r\n1\r\n");
}

TEST_F(FormattedWrite, ARecordMayBeVeryLong) {
  std::string expected;
  // 70,000 passes 65,535, so a repeat count or a column held in 16 bits would wrap.
  for (int i = 0; i < 70'000; ++i) expected += " 7";
  check_files(lines, 0,
              {
                  {"(70000(I2))", {Ints(70'000, 7)}, expected + "\n"},
                  {"(*(I2))", {Ints(70'000, 7)}, expected + "\n"},
              });
}

// (I<width>,'|'), as a compiler lays it out.
struct {
  // The runtime gets just the address of this object, so the order and sizes of the members are
  // the format itself: moving one changes what is read.
  for_fmt_entry begin{FOR_FMT_BEGIN, 0, 0, 0, 0, 0};
  for_fmt_entry integer{FOR_FMT_IW, 2, 0, 0, 1, 0};
  for_fmt_operand operands[4]{{}, {0, FOR_FMT_BY_ADDRESS, FOR_TYPE_INTEGER4}, {}, {}};
  for_fmt_literal literal{FOR_FMT_LITERAL, 0, 1};
  char text[4] = "|";
  for_fmt_entry end{FOR_FMT_END, 0, 0, 0, 0, 0};
} const variable_format;

TEST_F(FormattedWrite, AnExpressionSeesWhatTheProgramComputesBetweenCalls) {
  Unit unit(10);
  std::int32_t width = -1;
  const void* const arguments[] = {&width};
  unit.state.format_arguments = arguments;
  // width is still -1 here, yet the call succeeds, as no item has come that needs the edit.
  ASSERT_EQ(unit.transfer(for_write_seq_fmt, Items().more(), &variable_format), 0);
  // The format goes round once for each value and reads width anew: 1, 2 and 3 give one, two and
  // three columns. The last call leaves out more() and so ends the statement.
  for (width = 1; width <= 3; ++width) {
    const Items items = width < 3 ? Items().value(width).more() : Items().value(width);
    ASSERT_EQ(for_write_seq_fmt_xmit(&unit.state, items.codes(), items.args()), 0);
  }
  width = -1;
  EXPECT_EQ(unit.transfer(for_write_seq_fmt, Items().value(1), &variable_format), 68);
  ASSERT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("fort.10"), "1|\r\n 2|\r\n  3|\r\n");
}

TEST_F(FormattedWrite, CompiledIntegerEditsKeepTheirOwnMinimumDigits) {
  // (I3.0, O3.2, Z3.0, B4.3, I3): the long entries of a compiler, then a short one, which has no room for m.
  const struct {
    for_fmt_entry begin{FOR_FMT_BEGIN, 0, 0, 0, 0, 0};
    // The fourth number of an entry is the minimum of digits, the last the width. A zero with a
    // minimum of 0 comes out as blanks, while O3.2 and B4.3 turn a 1 into 01 and 001.
    for_fmt_entry edits[4]{{FOR_FMT_IW, 0, 0, 0, 1, 3},
                           {FOR_FMT_OW, 0, 0, 2, 1, 3},
                           {FOR_FMT_ZW, 0, 0, 0, 1, 3},
                           {FOR_FMT_BW, 0, 0, 3, 1, 4}};
    // The 3 is the width. Without a minimum a zero shows as one digit; the 3 digits of B4.3
    // carried over would give 000.
    for_fmt_short_entry short_iw{86, 1, 3};
    for_fmt_entry end{FOR_FMT_END, 0, 0, 0, 0, 0};
  } format;
  Unit unit(10);
  EXPECT_EQ(unit.transfer(for_write_seq_fmt, Items().value(0).value(1).value(0).value(1).value(0), &format),
            0);
  ASSERT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("fort.10"), "    01    001  0\r\n");
}

TEST(InternalWrite, FillsOneElementForEachRecord) {
  // The string is as long as the expected text, so # marks elements left untouched. A finished
  // record is padded to its element, and $ does not join two of them. A slash or item that asks
  // for an element past the last gives 27 and keeps the earlier ones.
  check_internal(4, 0,
                 {
                     {"(A)", {"ab"}, "ab  ####"},
                     {"(I2)", {1, empty_array}, " 1  "},
                     {"(I2,$)", {1, 2}, " 1   2  ####"},
                     {"(T3,A,//,A,TL9,A)", {"a", "bc", "d"}, "  a     dc  "},
                     {"(I1,9X)", {10}, "*   ", 63},
                     {"(A,/)", {"ab"}, "ab  ", 27},
                     {"(I1)", {Ints{1, 2, 3}}, "1   2   ", 27},
                     {"(A,I3)", {"ab", 1}, "ab  ####", 66},
                     {"(A,I2)", {"ab", 1.0}, "ab  ", 61},
                     {"(A", {"ab"}, "####", 62},
                     {"(I1)", {1}, "", 27},
                     {"(I1)", {}, ""},
                 });
  check_internal(3000, 0,
                 {{"(T2000,A)", {"a", "b"}, blanks(1999) + "a" + blanks(2999) + "b" + blanks(1000)}});
}

// An array of no elements, or of elements of no length, has no record to write in.
TEST(InternalWrite, AFileWithoutRecordsTakesNothing) {
  for (const std::int64_t length : {4, 0}) {
    SCOPED_TRACE(length);
    check_internal(length, 0,
                   {
                       {"('ab')", {}, "", 27},
                       {"(I1)", {1}, "", 27},
                       {"(I0)", {1}, "", 27},
                       {"(5X,A)", {"a"}, "", 27},
                       {"(/)", {}, "", 27},
                       {"(I1)", {}, ""},
                       {"(5X)", {}, ""},
                       {"(A)", {"", empty_array}, ""},
                   });
    check_internal(length, standard, {{"(A)", {""}, ""}});
    check_internal(length, 0, {{list_directed, {7}, "", 27}, {list_directed, {"", empty_array}, ""}});
    // List output in the standard style writes something even for zero-length text, so here it
    // needs a record.
    check_internal(length, standard, {{list_directed, {""}, "", 27}});
  }
  InternalUnit unit;
  EXPECT_EQ(unit.write("('ab')", Items().texts("", 4)), 27);
  EXPECT_EQ(unit.message(), "too many records in I/O statement, unit -5, file Internal Formatted Write");
}

TEST(InternalWrite, TheFileMayBeAnItemOrASection) {
  InternalUnit unit;
  std::string file = "abcdefgh";
  // The item is the first three characters of the file itself. If < were stored in place at once,
  // the item would read <bc.
  EXPECT_EQ(unit.write("('<',A,'>')", Items().text(file).text({file.data(), 3})), 0);
  EXPECT_EQ(file, "<abc>   ");

  file = "########";
  // The first element is at index 6, the second four characters before it, at index 2.
  EXPECT_EQ(unit.write("(I2)", Items().text_section(&file[6], 2, {{1, 2, -4}}).value(1).value(2)), 0);
  EXPECT_EQ(file, "## 2## 1");

  // Without an element length, the elements are single characters.
  file = "########";
  const Items backwards = Items().section(&file[7], {{1, 3, -2}}, FOR_TYPE_CHARACTER);
  EXPECT_EQ(unit.write("(A1)", Items(backwards).text("x").text("y").text("z")), 0);
  EXPECT_EQ(file, "###z#y#x");
  EXPECT_EQ(unit.write("(A)", Items(backwards).text("ab")), 66);
  EXPECT_EQ(file, "###z#y# ");
}

TEST(InternalWrite, StatementsNest) {
  InternalUnit outer, inner;
  std::string line(6, '#'), word(2, '#');
  ASSERT_EQ(outer.write("(2A3)", Items().text(line).text("a").more()), 0);
  // The outer statement waits for its second item while this one runs from start to end; each
  // keeps its progress in its own state.
  ASSERT_EQ(inner.write("(I2)", Items().text(word).value(42)), 0);
  const Items rest = Items().text(word);
  ASSERT_EQ(for_write_int_fmt_xmit(&outer.state, rest.codes(), rest.args()), 0);
  EXPECT_EQ(line, "  a 42");
}

TEST(InternalWrite, EncodeFillsItsCountAndIsNamedInMessages) {
  std::string buffer(6, '#');
  const auto encode = [&](int value, const char* format) {
    for_io_state state{};
    // The file is four INTEGER(1) elements taken as one record, so the last two # of the buffer
    // stay.
    const Items items = Items().array(std::span(buffer).first(4), FOR_TYPE_INTEGER1).value(value);
    const for_fmt_text text = format_text(format);
    return for_write_int_fmt(&state, FOR_FLAG_TEXT_FORMAT, items.codes(), items.args(), &text);
  };
  EXPECT_EQ(encode(12, "(I3)"), 0);
  EXPECT_EQ(buffer, " 12 ##");
  EXPECT_EXIT(encode(12, "(I5)"), exits_with(66), "overflows record, unit -5, file ENCODE");
}

TEST_F(FormattedWrite, DirectRecordsLandAtTheirPlaces) {
  for (const std::string buffered : {"YES", "NO"}) {
    Unit unit(10);
    std::int16_t next = 0;
    Specifiers open(
        "FILE=out STATUS=REPLACE ACCESS=DIRECT FORM=FORMATTED RECL=4 MAXREC=9 CARRIAGECONTROL=NONE "
        "BUFFERED=" +
        buffered);
    // After a transfer the variable holds the number of the record behind the last one: records 2,
    // 3 and 4 leave 5.
    open.items.variable(next).as(FOR_SPEC_ASSOCIATEVARIABLE);
    ASSERT_EQ(for_open(&unit.state, unit.number, unit.flags, open.items.codes(), open.items.args()), 0);

    EXPECT_EQ(unit.write_at(2, "(I2)", Items().value(2).value(3).value(4)), 0);
    EXPECT_EQ(next, 5);
    EXPECT_EQ(unit.write_at(1, "(A,T1,A)", Items().text("abc").text("x").array(Ints())), 0);
    // Record 3 keeps its ' 3  ' after this failure, whereas the overflow below does store its star
    // in record 5.
    EXPECT_EQ(unit.write_at(3, "(A)", Items().text("abcde")), 66);
    EXPECT_EQ(unit.write_at(5, "(I1)", Items().value(55)), 63);
    EXPECT_EQ(unit.write_at(6, "(A)", Items().text("old")), 0);
    EXPECT_EQ(unit.formatted(for_rewrite_fmt, "(A,I1)", Items().text("n").more()), 0);
    const Items rest = Items().value(6);
    EXPECT_EQ(for_rewrite_fmt_xmit(&unit.state, rest.codes(), rest.args()), 0);
    EXPECT_EQ(next, 7);
    for (const int outside : {0, 10}) EXPECT_EQ(unit.write_at(outside, "(A)", Items()), 25);
    ASSERT_EQ(unit.close(), 0);
    EXPECT_EQ(read_file("out"), "xbc  2   3   4  *   n6  ");
  }
}

// Each statement says for itself whether a value is edited as the other type of its size, whatever a READ
// on the unit said before it.
TEST_F(FormattedWrite, DirectRecordsReinterpretOnlyWhenTheStatementAsks) {
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=out STATUS=REPLACE ACCESS=DIRECT FORM=FORMATTED RECL=10 CARRIAGECONTROL=NONE"),
            0);
  const std::int32_t one = std::bit_cast<std::int32_t>(1.0F);
  for (const int record : {1, 3}) ASSERT_EQ(unit.write_at(record, "(I10)", Items().value(one)), 0);
  // A READ that asks the opposite of what the statement after it asks: the same integer either way.
  const auto read_then_ask = [&](int record, bool reinterpret) {
    std::int32_t value = 0;
    unit.flags = all_branches | (reinterpret ? 0 : FOR_FLAG_REINTERPRET_TYPES);
    const int type = reinterpret ? FOR_TYPE_INTEGER4 : FOR_TYPE_REAL4;
    EXPECT_EQ(unit.read_at(record, "(I10)", Items().variable(value, type)), 0);
    EXPECT_EQ(value, one);
    unit.flags = all_branches | (reinterpret ? FOR_FLAG_REINTERPRET_TYPES : 0);
  };
  // The refusing pass must come first: it leaves record 3 alone, so the second pass still reads
  // `one` from it, before 3.0F replaces it.
  for (const bool reinterpret : {false, true}) {
    const int status = reinterpret ? 0 : 61;
    read_then_ask(1, reinterpret);
    EXPECT_EQ(unit.write_at(2, "(I10)", Items().value(2.0F)), status);
    read_then_ask(3, reinterpret);
    EXPECT_EQ(unit.formatted(for_rewrite_fmt, "(I10)", Items().value(3.0F)), status);
    if (!reinterpret) {
      EXPECT_THAT(unit.message(), ::testing::StartsWith("format/variable-type mismatch, unit 10, file "));
    }
  }
  ASSERT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("out"), std::to_string(one) + "10737418241077936128");
}

TEST_F(FormattedWrite, DirectRecordsEndAsTheConnectionSays) {
  // Under LIST the newline takes the last of the four bytes, and abcd, which fills its record,
  // gets none. Under FORTRAN the control character is stored in the record, with $ in place of the
  // blank when the format has $. With relaxed records \r\n follows the four bytes. The relative
  // file holds one byte more, in front of ab.
  const struct {
    std::string specifiers;
    for_stmt_flags flags;
    const char* format;
    const char* expected;
  } cases[] = {
      {"CARRIAGECONTROL=LIST", 0, "(' a'/'abcd')", " a \nabcd"},
      {"CARRIAGECONTROL=FORTRAN", 0, "(' a',$/' b')", "$a   b  "},
      {"", FOR_FLAG_RELAXED_RECORDS, "(' a'/'abcd')", " a  \r\nabcd\r\n"},
      {"ORGANIZATION=RELATIVE CARRIAGECONTROL=NONE", FOR_FLAG_LEGACY_MODE, "('ab')", " ab  "},
  };
  for (const auto& [specifiers, flags, format, expected] : cases) {
    Unit unit(10, flags);
    ASSERT_EQ(unit.open("FILE=out STATUS=REPLACE ACCESS=DIRECT FORM=FORMATTED RECL=4 " + specifiers), 0);
    EXPECT_EQ(unit.write_at(1, format, Items()), 0);
    ASSERT_EQ(unit.close(), 0);
    EXPECT_EQ(read_file("out"), expected) << specifiers;
  }
}

}  // namespace
}  // namespace qarnel::testing
