/*
 * Checks list-directed READ, where the input itself and not a format decides how values are cut,
 * repeated and converted. The tables print a dash for an item that was not stored into, which
 * tells a null value from a zero. Status 59 marks input that cannot be scanned, and 64 a value
 * that does not suit its item. The last test runs reads in several threads at once.
 */
#include <atomic>
#include <cfenv>
#include <cmath>
#include <thread>

#include "read/support.h"

namespace qarnel::testing {
namespace {

// With this flag a logical item refuses 5 and a numeric item refuses T. Without it they store 5
// and -1.
constexpr for_stmt_flags strict = FOR_FLAG_STRICT_LOGICAL;

using ListRead = Reading;

// The end of a record acts as a blank, so in "1", "", ",2" the comma still ends the 1 and no null
// value arises. After "1 ," it has been used, and the next comma makes one. A slash ends the
// statement with status 0 and leaves the remaining items alone.
TEST_F(ListRead, TellsSeparatorsFromNullValues) {
  check_file({
      {" 1\t2 , 3,4\r5\n", "", "iiiii", "1 2 3 4 5"},
      {",2,,4, ,6\n", "", "iiiiii", "- 2 - 4 - 6"},
      {"\n ,2\n", "", "ii", "- 2"},
      {"1\n\n,2\n", "", "ii", "1 2"},
      {"1 ,\n,3\n", "", "iii", "1 - 3"},
      {"1/ 5\n", "", "iiz", "1 - -"},
      {"1 2\n", "", "iei", "1 - 2"},
      {"'x' 2\n", "", "0i", "- 2"},
      {"1\n", "", "ii", "1 - !-1"},
      {"1;2\n", "", "ii", "- - !59"},
      {"1,5,6 (1,5,2,5)\n", "", "rrz", "1.5 6 (1.5,2.5)", 0, "DECIMAL=COMMA"},
      {"1, 2,,4\n", "", "irrr", "1 2 - 4", 0, "DECIMAL=COMMA"},
      {"1.5\n", "", "r", "- !59", 0, "DECIMAL=COMMA"},
  });
}

// A repeated value is converted anew for each item: 3*7 gives 7, 7 and (7,0). A count below 1 is
// taken as 1, and a count without a value skips that many items.
TEST_F(ListRead, RepeatsValues) {
  check_file({
      {"3*7 8\n", "", "irzi", "7 7 (7,0) 8"},
      {"2* 1 2*,2 2* ,3 2*\n4\n", "", "iiiiiiiiiiii", "- - 1 - - 2 - - 3 - - 4"},
      {"0*7 -2*8 9\n", "", "iii", "7 8 9"},
      {"2*/3\n", "", "iii", "- - -"},
      {"2*'ab' 2*T\n", "", "aall", "[ab  ] [ab  ] -1 -1"},
      {"3*(1,2) 2*,(5,6)\n", "", "zrzzzz", "(1,2) 1 (1,2) - - (5,6)"},
      {"*7\n", "", "i", "- !59"},
      {"1.5*7\n", "", "i", "- !64"},
      {"99999999999*7\n", "", "i", "- !64"},
  });
  // Half a million counts before one value: the scan must not need more stack for each of them.
  std::string counts;
  while (counts.size() < 1'000'000) counts += "1*";
  open(counts + "7\n");
  EXPECT_EQ(read("", "i"), "7");
}

// An exponent needs no letter, so 1+2 is 100. An integer too large for its item stores 0 with 64,
// unlike 300. with a point, which wraps to 44 in ConvertsBetweenTypes.
TEST_F(ListRead, ScansNumbers) {
  check_file({
      {"+1 -.5 1.e2 1D-1 1q+1 1+2\n", "", "rrrrrr", "1 -0.5 100 0.1 10 100"},
      {"-INFINITY +Inf 2*NaN(123) 4\n", "", "rrrrr", "-inf inf nan nan 4"},
      {"1INF\n", "", "r", "- !59"},
      {"--1\n", "", "r", "- !59"},
      {"1.2.\n", "", "r", "- !59"},
      {"1e2e3\n", "", "r", "- !59"},
      {"1e+\n", "", "r", "- !59"},
      {"e1\n", "", "r", "- !59"},
      {".\n", "", "r", "- !59"},
      {"1)2\n", "", "ii", "1 - !59"},
      {"300\n", "", "b", "0 !64"},
  });
}

// A REAL item takes the first part and uses up the whole constant. An INTEGER item does not: from
// (2,3) one item gets 2, the next gets 3, and the parenthesis left over fails.
TEST_F(ListRead, ScansComplexConstants) {
  check_file({
      {"( 1.5 , 2 ),(3,4)(5,6) 7\n", "", "zzzz", "(1.5,2) (3,4) (5,6) (7,0)"},
      {"(1.5,.5E+1) (2,3) 4\n", "", "riii", "1.5 2 3 - !59"},
      {"(1,T)\n", "", "r", "1 !59"},
      {"(1 2)\n", "", "z", "- !59"},
      {"(1,)\n", "", "z", "- !59"},
      {"((1,2)\n", "", "z", "- !59"},
      {"(1,2,3)\n", "", "r", "- !59"},
      {"(1,\n", "", "z", "- !-1"},
  });
  // The parts outlive their records, which the buffer cannot hold at once.
  const std::string gap = "\n" + std::string(300'000, ' ');
  open("2*(1.5" + gap + "," + gap + "2.5" + gap + ")\n9\n");
  EXPECT_EQ(read("", "zz"), "(1.5,2.5) (1.5,2.5)");
  EXPECT_EQ(read("", "i"), "9");
}

TEST_F(ListRead, ScansCharacterConstants) {
  check_file({
      {"'a''b' \"'\"\"\" 'a;/,long' ''\n", "", "aaaa", "[a'b ] ['\"  ] [a;/,] [    ]"},
      {"'a\r\r\n\nb'\n", "", "a", "[ab  ]"},
      {"'open\n", "", "a", "- !59"},
      {"abc\n", "", "a", "- !59"},
      {"12\n", "", "a", "- !59"},
      {"'1'\n", "", "r", "- !64"},
      {"a);,(T 12 *x 5/x\n", "", "aaaaia", "[a); ] [(T  ] [12  ] [*x  ] 5 -", standard},
      {"2*3*x 2*'a b' 1*\n", "", "aaaaa", "[3*x ] [3*x ] [a b ] [a b ] -", standard},
  });
  // The longest constant that is accepted. The doubled apostrophe in the second record counts as
  // one more character and fails, as the extra x does in the last.
  const std::string longest(2049, 'x');
  open("'" + longest + "'\n'" + longest + "'''\n" + longest + "\n" + longest + "x\n", "", standard);
  for (const char* outcome : {"[xxxx]", "- !59", "[xxxx]", "- !59"}) EXPECT_EQ(read("", "a"), outcome);
}

TEST_F(ListRead, FeedsAnArrayOfEmptyStringsOnlyInStandardStyle) {
  std::int32_t number = 0;
  // The section has two empty strings. If they take values, they use up 1 and 2 and the number
  // gets 3.
  const Items items = Items().text("1 2 3").text_section("", 0, {{1, 2, 0}}).variable(number);
  EXPECT_EQ(InternalUnit().read_list(items), 0);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(InternalUnit(standard).read_list(items), 0);
  EXPECT_EQ(number, 3);
}

// Reals are cut toward zero, and one out of range for INTEGER(4) stores -2147483648 without an
// error. 9007199254740993.5 must keep its last digit, which a double could not hold.
TEST_F(ListRead, ConvertsBetweenTypes) {
  check_file({
      {".TRUE. f T123 .F,7 '5'\n", "", "llllll", "-1 0 -1 0 7 5"},
      {"T .t. F T\n", "", "irrz", "-1 -1 0 (-1,0)"},
      {"2.7 -2.7 1E3 .9 300.\n", "", "iiiib", "2 -2 1000 0 44"},
      {"3e9 -2147483648.5 1e99\n", "", "iii", "-2147483648 -2147483648 -2147483648"},
      {"9007199254740993.5 1e19\n", "", "kk", "9007199254740993 -9223372036854775808"},
      {"1e19 -1.\n", "", "uu", "10000000000000000000 9223372036854775808"},
      {"T 1 5\n", "", "lil", "-1 1 - !64", strict},
      {"T\n", "", "r", "- !64", strict},
  });
  // A logical of code FOR_TYPE_LOGICAL takes a number, but not a quoted one.
  std::int32_t truth = 0;
  const Items items =
      Items().text("7 '12'").variable(truth, FOR_TYPE_LOGICAL).variable(truth, FOR_TYPE_LOGICAL);
  EXPECT_EQ(InternalUnit().read_list(items), 64);
  // Both items share the variable, so the 7 also shows that the refused '12' stored nothing.
  EXPECT_EQ(truth, 7);
}

TEST_F(ListRead, RoundsAsAskedAndRaisesNoFlags) {
  float up = 0, down = 0;
  std::int32_t whole = 0;
  InternalUnit internal;
  // Both conversions to whole would raise flags if done plainly: 1e99 is out of range and 2.5 is
  // inexact.
  std::feclearexcept(FE_ALL_EXCEPT);
  internal.with("ROUND=UP");
  EXPECT_EQ(internal.read_list(Items().text("0.1 1e99").variable(up).variable(whole)), 0);
  internal.with("ROUND=DOWN");
  EXPECT_EQ(internal.read_list(Items().text("0.1 2.5").variable(down).variable(whole)), 0);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_EQ(std::nextafter(down, 1.0F), up);
}

TEST_F(ListRead, TakesWholeRecordsButTheRestOfAnOpenOne) {
  open("1 2\nskipped\n3x\n12 ,34\n12,,34\n");
  EXPECT_EQ(read("", "i"), "1");
  EXPECT_EQ(read("", ""), "");
  EXPECT_EQ(read("", "i"), "- !59");
  EXPECT_EQ(read_on("(I2)", "i"), "12 #2");
  EXPECT_EQ(read_on("(1X)", ""), " #0");
  EXPECT_EQ(read("", "i"), "34");
  EXPECT_EQ(read_on("(I5)", "i"), "12 #3");
  // Here and two reads earlier the list read starts at ",34". After a blank the comma still ends
  // the 12 before it, but after a comma it marks a null value.
  EXPECT_EQ(read("", "ii"), "- 34");
}

// The end of an element separates values, yet a quoted constant runs on across it. A newline
// inside an element hides the rest of it from such a constant, so the x is dropped. A carriage
// return is no blank here, as it is in a file.
TEST_F(ListRead, ReadsInternalFiles) {
  check_internal({
      {"1 2|3  ", "", "iiii", "1 2 3 - !-1"},
      {"12|34", "", "ii", "12 34"},
      {"1,|,3", "", "iii", "1 - 3"},
      {"'a|b'", "", "a", "[ab  ]"},
      {"'a\nx|b'  ", "", "a", "[ab  ]"},
      {"1\n2\n,4", "", "iiii", "1 2 - 4"},
      {"1 \r2", "", "ii", "1 - !59"},
      {"1 |\0\0"sv, "", "ii", "1 - !-1"},
      {"", "", "i", "- !-1"},
      {"|", "", "i", "- !-1"},
      {"|", "", "", ""},
      {"2*T 5", "", "lll", "-1 -1 - !59", strict},
      {"T", "", "i", "- !59", strict},
  });
  InternalUnit internal;
  char bytes[4];
  EXPECT_EQ(internal.read_list(Items().text("1").array(bytes, FOR_TYPE_OPAQUE)), 64);
  EXPECT_EQ(internal.message(), "input conversion error, unit -5, file Internal List-Directed Read");
  // A file without records tells the end of the file by the number that IOSTAT= would get.
  std::int32_t number = 0;
  EXPECT_EQ(internal.read_list(Items().texts("", 0).variable(number)), -1);
  EXPECT_EQ(internal.message(),
            "input statement requires too much data, unit -5, file Internal List-Directed Read");
}

using ReadThreads = Sandbox;

TEST_F(ReadThreads, UseInternalFilesAndTheirOwnUnitsAtOnce) {
  constexpr int rounds = 300;
  std::atomic<int> right = 0;
  const auto work = [&](int number) {
    const std::string text = std::to_string(number);
    Unit unit(number);
    InternalUnit internal;
    // The unit is never opened by name, so its first read has to find the file as fort.11, fort.12
    // or fort.13.
    write_file("fort." + text, std::to_string(rounds) + "*" + text + "\n");
    for (int i = 0; i < rounds; ++i) {
      int a = 0, b = 0, c = 0;
      const int status = internal.read("(I2)", Items().text(text).variable(a)) +
                         internal.read_list(Items().text(text).variable(b)) +
                         unit.read_list(Items().variable(c)) + unit.rewind();
      right += status == 0 && a == number && b == number && c == number;
    }
    unit.close();
  };
  { const std::jthread first(work, 11), second(work, 12), third(work, 13); }
  // The threads were joined at the end of the block above, so the count is final.
  EXPECT_EQ(right, 3 * rounds);
}

}  // namespace
}  // namespace qarnel::testing
