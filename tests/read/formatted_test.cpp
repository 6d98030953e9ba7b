/*
 * Checks formatted READ with tables of cases and with scripts of successive reads. A case puts its
 * input into a file or an internal file, reads it with the format into one item per letter, and
 * compares the printed values and status. The tables run twice, with all items in one call and
 * with a call for each. The second way adds up the statuses, so both agree only if calls after a
 * failure report nothing more.
 */
#include "qarnel/format.h"
#include "read/support.h"
#include "support/ending.h"

namespace qarnel::testing {
namespace {

using FormattedRead = Reading;

// On 123456 the format with T3 reads 3, TL9 stops at column 1 for the 1, TR2 skips 2 and 3 for the
// 4, and 1X skips 5 for the 6. A comma ends a numeric field early, but not an A field. A bad digit
// stores 0 with status 64, while a descriptor of the wrong type stores nothing and gives 61.
TEST_F(FormattedRead, CutsFieldsFromTheRecord) {
  check_file({
      {"  12 3.5 T abcd 1F\n", "(I4,F4.1,L2,1X,A,Z3)", "irlai", "12 3.5 -1 [abcd] 31"},
      {"12345\n", "(F5.2)", "r", "123.45"},
      {"1.52.5\n", "(2F3.1)", "z", "(1.5,2.5)"},
      {"1.5\n2.5\n", "(F3.1)", "z", "(1.5,2.5)"},
      {"abcdefg\n", "(A6,T1,A2)", "aa", "[cdef] [ab  ]"},
      {"12,34\n", "(2I5)", "ii", "12 34"},
      {"a,bc\n", "(A4)", "a", "[a,bc]"},
      {"1,5 2,5\n", "(DC,F4.0,DP,2F4.0)", "rrr", "1.5 2 5"},
      {"1,5\n", "(F4.0)", "r", "1.5", 0, "DECIMAL=COMMA"},
      {"1 21 2\n", "(I3,BZ,I3)", "ii", "12 102"},
      {"15\n", "(1P,F2.0)", "r", "1.5"},
      {"          12"
       "      1234567890\n",
       "(I,F)", "ir", "12 1.23457e-07"},
      {"0123456789\n", "(Q,I3,Q,T20,Q)", "iibi", "10 12 7 0"},
      {"123456\n", "(T3,I1,TL9,I1,TR2,I1,$,1X,I1)", "iiii", "3 1 4 6"},
      {"1x 3\n", "(2I2)", "ii", "0 - !64"},
      {"12\n", "(Q)", "r", "- !61"},
      {"12\n", "(I)", "r", "- !61"},
      {"12\n", "(I2", "i", "- !62"},
  });
}

// When items remain at the end of the format, it goes on from the last inner group in a new
// record: 1 2 3, then 4 5, then 6. A slash after the last item is still carried out and can meet
// the end of the file, unless a colon stops first. An empty array uses no descriptor, but a string
// of no length does.
TEST_F(FormattedRead, FollowsTheFormatFromRecordToRecord) {
  check_file({
      {"123\n45\n6\n", "(I1,(2I1))", "iiiiii", "1 2 3 4 5 6"},
      {"1\n2\n3\n4\n", "(I1,2/,I1)", "ii", "1 3"},
      {"1\n", "(I1/)", "i", "1 !-1"},
      {"1\n", "(I1:/)", "i", "1"},
      {"1\n", "(I1:/)", "ie", "1 -"},
      {"1\n", "(I1)", "eiee", "- 1 - -"},
      {"1\n", "(I1)", "ii", "1 - !-1"},
      {"12\n", "(3I1)", "iei", "1 - 2"},
      {"12\n", "(I1,A,I1)", "i0i", "1 - 2"},
      {"1\n", "(1X)", "i", "- !105"},
      {"1\n", "()", "0", "- !105"},
      {"1\n", "()", "0e", "- -", standard},
      {"1\n", "()", "0i", "- - !105", standard},
  });
}

// Standard style fills the field up with blanks, so A7 of abcde ends in "de  " and BZ makes 12000
// of 12. With PAD=YES alone the field is cut short instead, and BZ gives 12. PAD=NO refuses a
// short field with 67, unless a comma ends it.
TEST_F(FormattedRead, PadsOrRefusesAShortRecord) {
  check_file({
      {"12\n", "(I5,I5,A,F9.2)", "iiar", "12 0 [    ] 0", standard},
      {"12\n", "(BZ,I5)", "i", "12000", standard},
      {"abcde\n", "(A7)", "a", "[de  ]", standard},
      {"abc\n", "(A2000000000)", "a", "[    ]", standard},
      {"12\n", "(T9,I2,TL9,I1)", "ii", "0 2", standard},
      {"12\n", "(2000000000X,A4)", "a", "[    ]"},
      {"12\n", "(BZ,I5)", "i", "12", 0, "PAD=YES"},
      {"abcde\n", "(A7,T99,A)", "aa", "[bcde] [    ]"},
      {"12\n", "(I5)", "i", "- !67", standard, "PAD=NO"},
      {"12,\n", "(I5)", "i", "12", standard, "PAD=NO"},
  });
}

TEST_F(FormattedRead, GoesOnInARecordThatWasLeftOpen) {
  both_ways([&] {
    open("12,3456\r\n\r\nxy\r\nlast");
    EXPECT_EQ(read_on("(I5)", "i", "no "), "12 #3");
    // TL cannot go back past the place where this statement began, and T counts from there as
    // well: column 2 of the remaining 3456 is the 4.
    EXPECT_EQ(read_on("(TL5,T2,I1)", "i"), "4 #1");
    EXPECT_EQ(read_on("(I2)", "i"), "56 #2");
    EXPECT_EQ(read_on("(A,A)", "aa"), "[    ] - !-2 #0");
    EXPECT_EQ(read_on("(A)", "a"), "[    ] !-2 #0");
    EXPECT_EQ(read_on("(A1)", "a"), "[x   ] #1");
    EXPECT_EQ(read("(A)", "a"), "[y   ]");
    // The bad value is refused before the record is touched: size keeps its -1, and the next read
    // still gets last.
    EXPECT_EQ(read_on("(A)", "a", "MAYBE"), "- !48 #-1");
    EXPECT_EQ(read_on("(A)", "a"), "[last] #4");
    EXPECT_EQ(read_on("(A)", "a"), "[    ] !-2 #0");
    EXPECT_EQ(read_on("(A)", "a", "YES"), "- !-1 #0");
  });
}

TEST_F(FormattedRead, StoresSizeAtEveryWayOut) {
  open("abcdef\n1x\nabcdef\nnext\n", "", standard);
  EXPECT_EQ(read_on("(2A)", "aa"), "[abcd] [ef  ] !-2 #6");
  EXPECT_EQ(read_on("(2I1)", "ii"), "1 0 !64 #2");
  unit.with("PAD=NO");
  // Without padding, the two characters left cannot fill the second item, so they are neither
  // stored nor counted.
  EXPECT_EQ(read_on("(2A)", "aa"), "[abcd] - !-2 #4");
  EXPECT_EQ(read("(A)", "a"), "[next]");
}

TEST_F(FormattedRead, ReportsAnEndOfRecordThatNothingHandles) {
  open("a\n");
  unit.flags = FOR_FLAG_ERR;
  EXPECT_EXIT(read_on("(A)", "a"), exits_with(268), "end of record during read");
}

TEST_F(FormattedRead, StoresIntoTheLiteralsOfACompiledFormat) {
  // Not const, because the read writes the record into text.
  struct {
    for_fmt_entry begin{FOR_FMT_BEGIN, 0, 0, 0, 1, 0};
    for_fmt_literal literal{FOR_FMT_LITERAL, 0, 4};
    char text[4] = {'.', '.', '.', '.'};
    for_fmt_entry end{FOR_FMT_END, 0, 0, 0, 1, 0};
  } format;
  open("abc\n");
  EXPECT_EQ(unit.transfer(for_read_seq_fmt, Items(), &format), 0);
  EXPECT_EQ(std::string_view(format.text, 4), "abc ");
}

// READ (10, '(I1,I<n>)') n, value
TEST_F(FormattedRead, EvaluatesAnExpressionAfterTheItemsBeforeIt) {
  const struct {
    for_fmt_entry begin{FOR_FMT_BEGIN, 0, 0, 0, 1, 0};
    for_fmt_entry first{FOR_FMT_IW, 0, 0, 0, 1, 1};
    for_fmt_entry second{FOR_FMT_IW, 2, 0, 0, 1, 0};
    for_fmt_operand operands[4] = {{}, {0, FOR_FMT_BY_ADDRESS, FOR_TYPE_INTEGER4}};
    for_fmt_entry end{FOR_FMT_END, 0, 0, 0, 1, 0};
  } format;
  std::int32_t width = 0, read_width = 0, value = 0;
  const void* const arguments[] = {&width};
  open("312345\n");
  unit.state.format_arguments = arguments;
  // The statement stays open after the 3. The format holds the address of width, which is still 0,
  // so its value may be taken only when the second descriptor is reached.
  EXPECT_EQ(unit.transfer(for_read_seq_fmt, Items().variable(read_width).more(), &format), 0);
  width = read_width;
  const Items rest = Items().variable(value);
  EXPECT_EQ(for_read_seq_fmt_xmit(&unit.state, rest.codes(), rest.args()), 0);
  EXPECT_EQ(value, 123);
}

TEST_F(FormattedRead, FillsSectionsAndReinterpretsOnRequest) {
  std::int32_t matrix[2][3] = {};
  open("123\n4\n 1.0\n 1.0\n");
  // The steps are in bytes: 8 goes to every second integer of a row and 12 to the next row, so the
  // middle column stays 0.
  EXPECT_EQ(unit.read("(3I1)", Items().section(&matrix[0][0], {{1, 2, 8}, {1, 2, 12}})), 0);
  EXPECT_THAT(matrix,
              ::testing::ElementsAre(::testing::ElementsAre(1, 0, 2), ::testing::ElementsAre(3, 0, 4)));
  EXPECT_EQ(read("(F4.0)", "i"), "- !61");
  unit.flags |= FOR_FLAG_REINTERPRET_TYPES;
  EXPECT_EQ(read("(F4.0)", "i"), std::to_string(std::bit_cast<std::int32_t>(1.0F)));
}

TEST_F(FormattedRead, ReadsInternalFiles) {
  check_internal({
      {"12 |34 ", "(I3/I3)", "ii", "12 34"},
      {"12 |34 ", "(I2,T1,I1)", "iiiii", "12 1 34 3 - !-1"},
      {"12|34", "(I5,T3,I1)", "ii", "12 0"},
      {"12", "(I2/)", "i", "12 !-1"},
      {"", "(I2)", "i", "0"},
      {"|", "(I2)", "", " !-1"},
      {"1 2", "(I5)", "i", "102", FOR_FLAG_LEGACY_MODE},
      {"1 2", "(I5)", "i", "12", FOR_FLAG_LEGACY_MODE, "BLANK=NULL"},
      {"1 2", "(BZ,I5)", "i", "10200", standard},
      {"1 2", "(BZ,I5)", "i", "102", standard, "PAD=NO"},
  });
}

TEST_F(FormattedRead, SeesAnInternalFileAsItWasAtTheStart) {
  std::string file = "ab..cd";
  // The file's two records are also the targets, in reverse order. Read in place, ab would
  // overwrite cd before its turn, and the file would end as ab..ab.
  EXPECT_EQ(
      InternalUnit().read(
          "(A)", Items().text_section(file.data(), 2, {{1, 2, 4}}).text({&file[4], 2}).text({&file[0], 2})),
      0);
  EXPECT_EQ(file, "cd..ab");

  // Without an element length, the elements are single characters.
  std::string first(3, '?'), second(3, '?');
  file = "abcdef";
  const Items backwards = Items().section(&file[5], {{1, 2, -2}}, FOR_TYPE_CHARACTER);
  EXPECT_EQ(InternalUnit().read("(A1)", Items(backwards).text(first).text(second)), 0);
  EXPECT_EQ(first + second, "f  d  ");
}

TEST_F(FormattedRead, DecodesAndNamesItsFile) {
  InternalUnit internal;
  std::int32_t number = 0;
  const auto decode = [&](std::string_view format) {
    // The array is only the first four bytes of a longer text, so a read past its end would show
    // as 12345678.
    return internal.read(format,
                         Items().array("12345678"sv.substr(0, 4), FOR_TYPE_INTEGER1).variable(number));
  };
  EXPECT_EQ(decode("(I8)"), 0);
  EXPECT_EQ(number, 1234);
  EXPECT_EQ(decode("(/)"), -1);
  EXPECT_EQ(internal.message(), "end-of-file during read, unit -5, file DECODE");
  EXPECT_EQ(decode("(I"), 62);
  EXPECT_THAT(internal.message(), ::testing::EndsWith("file Internal Formatted Read or DECODE"));
  EXPECT_EQ(internal.read("(I1)", Items().text("x").variable(number)), 64);
  EXPECT_EQ(internal.message(), "input conversion error, unit -5, file Internal Formatted Read");
}

}  // namespace
}  // namespace qarnel::testing
