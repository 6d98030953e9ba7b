// The layout of list-directed output.
#include "output.h"

namespace qarnel::testing {
namespace {

using ListWrite = Sandbox;
using Complex = std::complex<float>;

// Pins down list-directed output column by column: the width of a field, where a line breaks, what
// separates two values, and how text is split or delimited. The expected lines are put together
// from sevens, letters and blanks, so that a row shows its arithmetic. Without RECL a line has 80
// columns, and a leading blank counts as one of them. The same rules are then run against short
// fixed records, streams and the elements of an internal file.
const std::string lines = "RECORDTYPE=STREAM_LF ";

// Fields of INTEGER(4) that hold a 7.
std::string sevens(int count) {
  std::string fields;
  while (count-- != 0) fields += "           7";
  return fields;
}

std::string letters(std::size_t count) { return std::string(count, 'x'); }

TEST_F(ListWrite, EachTypeHasItsField) {
  // Numbers and logicals bring their own leading blanks, while texts follow one another directly,
  // as in ABCD. A list without values still makes a line of one blank. A type that cannot be
  // written fails before the line reaches the file.
  check_files(
      lines, 0,
      {
          {list_directed, {}, " \n"},
          {list_directed, {"", empty_array}, " \n"},
          {list_directed,
           {std::int8_t{-1}, std::int16_t{2}, 3, std::int64_t{4}, true},
           "   -1      2           3                     4 T\n"},
          {list_directed, {1.5F, 1e10F, -0.25}, "   1.500000      1.0000000E+10 -0.250000000000000     \n"},
          {list_directed,
           {Complex(1, -2), std::complex(1e20, 0.5)},
           " (1.000000,-2.000000) (1.000000000000000E+020,0.500000000000000)\n"},
          {list_directed,
           {{std::complex(-1e-300, 0.5), FOR_TYPE_COMPLEX8_ALT}},
           " (-1.0000000000000000E-300,0.5000000000000000)\n"},
          {list_directed, {"AB", "CD", false, "E"}, " ABCD FE\n"},
          {list_directed, {{1.0F, FOR_TYPE_REAL_VAX_F}}, "", 61},
          {list_directed, {{0, FOR_TYPE_OPAQUE}}, "", 48},
      });
  // 1.0000001F would round to 1,000000 at six decimals; ROUND=UP makes it 1,000001.
  check_files(lines + "DECIMAL=COMMA SIGN=PLUS ROUND=UP", 0,
              {{list_directed, {1, 1.0000001F}, "          +1  +1,000001    \n"}});
  check_files(lines, FOR_FLAG_SECOND_LAYOUT,
              {
                  {list_directed,
                   {std::int8_t{1}, 1.5F, Complex(1, 2)},
                   "           1        1.500000" + blanks(15) + "(1.000000,2.000000)\n"},
              });
  // The 4 starts a new line although two columns would do: room is reckoned with the full field of
  // 12, and 70 + 12 passes 80, while the 3 still had 68 + 12 = 80.
  check_files(lines, FOR_FLAG_NO_LEADING_BLANKS,
              {
                  {list_directed, {-5, 1.5F, true, 0.0F}, " -5 1.500000 T 0.000000\n"},
                  {list_directed, {letters(63), 1, 2, 3, 4}, " " + letters(63) + " 1 2 3\n 4\n"},
              });
}

TEST_F(ListWrite, ValuesFlowIntoLines) {
  // Six fields take 72 columns and a seventh would need 84, so it moves to the next line. A number
  // or a complex value moves whole; text longer than a line is cut into pieces of 79 behind a
  // blank, and starts on a new line if something stands before it.
  check_files(
      lines, 0,
      {
          {list_directed, {std::vector(5, 7), 7, 7, 7}, sevens(6) + "\n" + sevens(2) + "\n"},
          {list_directed, {letters(67), 7, "a"}, " " + letters(67) + sevens(1) + "\n a\n"},
          {list_directed, {letters(79)}, " " + letters(79) + "\n"},
          {list_directed, {letters(80)}, " " + letters(79) + "\n x\n"},
          {list_directed,
           {7, letters(160), 7},
           sevens(1) + "\n " + letters(79) + "\n " + letters(79) + "\n xx" + sevens(1) + "\n"},
          {list_directed, {letters(60), Complex(1, 2)}, " " + letters(60) + "\n (1.000000,2.000000)\n"},
      });
  // In this layout text fills the line it starts on: 12 + 68 = 80, and two letters are left over.
  check_files(lines, FOR_FLAG_SECOND_LAYOUT,
              {{list_directed, {7, letters(70)}, sevens(1) + letters(68) + "\n xx\n"}});
  // The leading blank is used up as carriage control and does not appear in the file.
  check_files(lines + "CARRIAGECONTROL=FORTRAN", 0,
              {{list_directed, {letters(80), 7}, letters(79) + "\r\nx" + sevens(1) + "\r\n"}});
  check_files(lines + "RECL=200", 0,
              {{list_directed, {std::vector(17, 7)}, sevens(16) + "\n" + sevens(1) + "\n"}});
  check_files(
      "ACCESS=STREAM FORM=FORMATTED", 0,
      {{list_directed, {letters(100), std::vector(9000, 7)}, " " + letters(100) + sevens(9000) + "\r\n"}});
}

TEST_F(ListWrite, ShortRecordsSplitWhatTheyCan) {
  // A complex value may be split after its comma if both halves fit the 11 columns. An integer
  // needs 12 and cannot be split, so it gives 66.
  check_files("RECORDTYPE=FIXED RECL=11 CARRIAGECONTROL=LIST", 0,
              {
                  {list_directed, {"abcdefghijk"}, " abcdefghij\n k         \n"},
                  {list_directed, {true, Complex(1, 2)}, " T         \n (1.000000,\n2.000000)  \n"},
                  {list_directed, {7}, "", 66},
                  {list_directed, {std::complex(1.0, 2.0)}, "", 66},
              });
  check_files("RECORDTYPE=FIXED RECL=1 CARRIAGECONTROL=NONE", 0,
              {
                  {list_directed, {"a"}, "a"},
                  {list_directed, {"ab"}, "", 66},
                  {list_directed, {}, "", 66},
              });
}

TEST_F(ListWrite, StandardStyleSeparatesAndDelimitsText) {
  check_files(lines, standard,
              {
                  {list_directed, {"a", "b", 7, "c"}, " ab" + sevens(1) + " c\n"},
                  {list_directed, {"", true}, "  T\n"},
              });
  check_files(lines, standard | FOR_FLAG_NO_BLANK_BEFORE_TEXT,
              {{list_directed, {7, "c"}, sevens(1) + "c\n"}});
  // Without the standard style DELIM has no effect on the text.
  check_files(lines + "DELIM=QUOTE", 0, {{list_directed, {"a", "b"}, " ab\n"}});
  // A delimited text goes on in the next line without a leading blank: 78 letters behind the
  // apostrophe, then 22. Seventy apostrophes, each doubled, would need 142 columns and give 97
  // instead of a split.
  check_files(
      lines + "DELIM=APOSTROPHE", standard,
      {
          {list_directed, {"it's", "", "\""}, " 'it''s' '' '\"'\n"},
          {list_directed, {7, letters(100)}, sevens(1) + "\n '" + letters(78) + "\n" + letters(22) + "'\n"},
          {list_directed, {std::string(70, '\'')}, "", 97},
      });
}

TEST(InternalWrite, ListsFlowIntoElements) {
  // FOR_FLAG_NO_LEADING_BLANKS changes nothing here: the 7 keeps its 12 columns.
  check_internal(14, FOR_FLAG_NO_LEADING_BLANKS,
                 {
                     {list_directed, {}, blanks(14) + std::string(14, '#')},
                     {list_directed, {7, true, "ab"}, sevens(1) + " T ab" + blanks(11)},
                     {list_directed, {letters(15)}, " " + letters(13) + " xx" + blanks(11)},
                     {list_directed, {7, 7}, sevens(1) + "  ", 27},
                     {list_directed, {letters(15)}, " " + letters(13), 27},
                     {list_directed, {true, 1.0F}, " T" + blanks(12) + std::string(14, '#'), 66},
                     {list_directed, {7}, "", 27},
                 });
}

}  // namespace
}  // namespace qarnel::testing
