/*
 * Converts floats and doubles to text and back through the C entry points named cvt_, and compares
 * fields, statuses and stored bits with tables of expected results. Two overloads of check drive
 * most tests: one writes a value into a field as wide as the expected text, the other reads a text
 * and compares the status and the bits stored. Both add cvt_extended to the flags of a case, so a
 * test that wants the behaviour without it calls the entry point directly. The last tests sweep
 * extreme operands through the writer and run round trips with the processor's floating-point
 * modes changed.
 */
#include <xmmintrin.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string_view>

#include "field.h"
#include "qarnel/cvt.h"

namespace {

using namespace std::literals;

// General form is the absence of a form flag: g is zero, so a case that names just
// cvt_standard_general or cvt_zero_as_f is a general one too.
constexpr std::uint32_t f = cvt_form_f, e = cvt_form_e, en = cvt_form_en, es = cvt_form_es, g = 0;
constexpr std::uint32_t sp = cvt_plus_sign, minimal = cvt_minimal_width, exact = cvt_exact_exponent;
// Rounding to nearest with ties to even has no name here, since it is what a case gets when it
// sets none of these: 2.5 with no decimals gives "2.", and "3." with rc.
constexpr std::uint32_t rz = cvt_round_zero, rd = cvt_round_down, ru = cvt_round_up, rc = cvt_round_ties_away;
constexpr double inf = HUGE_VAL, nan = NAN;

// The width is that of the expected text, up to any status.
struct Output {
  // A status other than cvt_ok follows the text after a colon, so "****:2" is a field of four
  // stars with status 2, and ":2" a field of no width.
  std::string_view expected;
  double value;
  std::uint32_t flags;
  int digits;
  int scale = 0;
  int exponent_digits = 0;
  // Passed as the last argument, a word of its own for the cvt_ex_ flags, which must not be mixed
  // into flags.
  std::uint64_t extended = 0;
};

// Blanks in the expected text count, since they set the width: " 0.100    " asks for ten columns.
void check(std::initializer_list<Output> cases) {
  for (const Output& c : cases) {
    // Without a colon, find gives npos and substr keeps the whole text; for ":2" the width becomes
    // 0.
    const int width = static_cast<int>(c.expected.substr(0, c.expected.find(':')).size());
    const auto write = [&](char* text) {
      // The constant 0 after the digits is the limit on integer digits, and means no limit:
      // 999.9996 still comes out as "1000.000".
      return cvt_ieee_t_to_text_ex(&c.value, width, c.scale, c.digits, 0, c.exponent_digits,
                                   c.flags | cvt_extended, text, c.extended);
    };
    EXPECT_EQ(field_from(width, write), c.expected) << c.value << " with d = " << c.digits;
  }
}

// The optional zero before the point is the first thing to go when the field is tight. Rounding
// comes before the width is judged: 999.9996 with three decimals becomes 1000.000, which needs
// eight columns and fills seven with stars. A scale factor multiplies the value, so 1.23456 with
// scale 2 prints as 123.46.
TEST(RealOutput, Fixed) {
  check({
      {"   0.500", 0.5, f, 3},
      {".500", 0.5, f, 3},
      {"-.500", -0.5, f, 3},
      {"+.500", 0.5, f | sp, 3},
      {"****:2", -0.5, f, 3},
      {"  0.00", -0.001, f, 2},
      {" -0.00", -0.001, f, 2, 0, 0, cvt_ex_signed_zero},
      {" +0.00", -0.0, f | sp, 2},
      {"  -,50", -0.5, f, 2, 0, 0, cvt_ex_decimal_comma | cvt_ex_no_leading_zero},
      {" 0.", 0.5, f, 0, 0, 0, cvt_ex_no_leading_zero},
      {"0.500   ", 0.5, f | minimal, 3},
      {".050    ", 0.05, f | minimal, 3},
      {"-12.250 ", -12.25, f | minimal, 3},
      {"1000.000", 999.9996, f, 3},
      {"*******:2", 999.9996, f, 3},
      {"  0.01", 0.006, f, 2},
      {" 123.46", 1.23456, f, 2, 2},
      {" 0.012", 1.23456, f, 3, -2},
      {"****:2", DBL_MAX, f, 1, 5},
      {"  1.80", DBL_MAX, f, 2, -308},
      {"0.33333333333333331482961625624739099290000", 1.0 / 3, f, 41},
      {"***:2", 1, f, -1},
      {":2", 1, f, 0},
  });
}

// The scale factor moves digits across the point and must lie above -d and below d + 2: with d =
// 3, scale 4 still gives "1235.E+01", while 5 and -3 fill the field with stars. A three-digit
// exponent pushes out its letter, as in "0.100-100", unless more exponent digits are asked for. In
// hexadecimal the exponent is a power of two: 0x0.1ff is 511/4096, and times 2^11 that is 255.5.
TEST(RealOutput, Exponential) {
  check({
      {" 0.123E+05", 12346, e, 3},
      {"-.123D+05", -12346, e | cvt_letter_d, 3},
      {" 1.234E+04", 12345, e | f, 3, 1},
      {" 0.012E+06", 12346, e, 3, -1},
      {" 1235.E+01", 12346, e, 3, 4},
      {"**********:2", 12346, e, 3, 5},
      {"**********:2", 12346, e, 3, -3},
      {"**********:2", 12346, e, 100},
      {"   0.100-100", 1e-101, e, 3},
      {"  0.100E-100", 1e-101, e, 3, 0, 2},
      {"************:2", 1e-101, e | exact, 3, 0, 2},
      {" 0.1E+0001", 1, e | exact, 1, 0, 4},
      {" 1.000+100", 9.9996e99, es, 3},
      {" 0.000E+00", 0, es, 3},
      {".500E+00  ", 0.5, e | minimal, 3},
      {"0.000E+00 ", 0, e | minimal, 3},
      {".000E+00", 0, e | minimal, 3},
      {" 4.9407-324", DBL_TRUE_MIN, es, 4},
      {" 0.0000E+00", DBL_TRUE_MIN, es | cvt_flush_denormals, 4},
      {"0.1ff000E+11", 255.5, e | cvt_write_hexadecimal, 6},
      {"0.19AE+00", 0.1, e | cvt_write_hexadecimal | cvt_upper_case, 3},
  });
}

// The value must go to its final digits in one step: 1.234496 gives 1.234, whereas rounding it to
// 1.2345 first would make a tie of it. A carry can also change the exponent, so 999.9996 moves on
// to 1.000E+03 while 9.9996 stays at E+00 as 10.000.
TEST(RealOutput, EngineeringRoundsOnce) {
  check({
      {"  12.345E+03", 12345, en, 3},
      {"-123.450E-06", -1.2345e-4, en, 3},
      {"   1.234E+00", 1.234496, en, 3},
      {"   1.234E+00", 1.2349, en | rz, 3},
      {"  10.000E+00", 9.9996, en, 3},
      {"   1.000E+03", 999.9996, en, 3},
      {"   0.000E+00", 0, en, 3},
  });
}

// The rounded value decides between the fixed and the exponential layout, so the rounding mode
// matters too: with three digits 999.4 stays fixed, but 999.5, or 999.1 rounded up, reaches 1000
// and takes an exponent. The fixed layout leaves blanks where the exponent would stand, four by
// default and five for three exponent digits, and ignores the scale factor. With
// cvt_ex_list_general those blanks go, and 0.5 and 1e7 take an exponent while 1 and 9999999 do
// not.
TEST(RealOutput, General) {
  check({
      {"  100.    ", 99.96, g, 3},
      {"  99.9    ", 99.94, g, 3, 2},
      {" 0.100    ", 0.09996, g, 3},
      {" 0.999E-01", 0.09994, g, 3},
      {"  999.    ", 999.4, g, 3},
      {" 0.100E+04", 999.5, g, 3},
      {"  9.99    ", 9.995, g, 3},  // just under the tie
      {"  99.9    ", 99.96, g | rz, 3},
      {"-100.    ", -99.91, g | rd, 3},
      {" 0.100E+04", 999.1, g | ru, 3},
      {" 1.234E+03", 1234, g, 3, 1},
      {" 1.50     ", 1.5, g | exact, 3, 0, 3},
      {" 0.000E+00", 0, g, 3},
      {"  0.00    ", 0, cvt_standard_general, 3},
      {"******:2", 0, cvt_zero_as_f, 0},
      {"***:2", 1, g, 1},
      {"     0.000", 0, cvt_zero_as_f, 3, 1, 0, cvt_ex_list_general},
      {"     1.000", 1, g, 3, 1, 0, cvt_ex_list_general},
      {" 9999999.0", 9999999, g, 1, 1, 0, cvt_ex_list_general},
      {" 1.000E+07", 1e7, g, 3, 1, 0, cvt_ex_list_general},
      {" 5.000E-01", 0.5, g, 3, 1, 0, cvt_ex_list_general},
      {" 0.500    ", 0.5, cvt_standard_general, 3, 1, 0, cvt_ex_list_general},
  });
}

// Directed rounding has to look at the exact binary value: 1e22 is a double, but the double
// nearest to 1e23 lies just below it, so rounding toward zero gives 9.99E+22.
TEST(RealOutput, RoundingModes) {
  check({
      {"2.", 2.5, f, 0},
      {"3.", 2.5, f | rc, 0},
      {"0.01", 0.0102, f | rz, 2},
      {"0.01", 0.0001, f | ru, 2},
      {"0.00", 0.0001, f | rd, 2},
      {"-.01", -0.0001, f | rd, 2},
      {"3.00", 3, f | ru, 2},
      {"1.00E+05", 1e5, es | ru, 2},
      {"1.00E+22", 1e22, es | rz, 2},
      {"9.99E+22", 1e23, es | rz, 2},
  });
  // Values that their digits hold exactly must come out alike in the three directed modes; a stray
  // remainder would push one of them to the next digit.
  for (const std::uint32_t mode : {rz, rd, ru}) {
    check({
        {"    1.00", 1, f | mode, 2},
        {"   -3.00", -3, f | mode, 2},
        {"100000.0", 1e5, f | mode, 1},
        {"1.00E+00", 1, es | mode, 2},
        {"3.0E+00", 3, es | mode, 1},
        {"0.1000E+06", 1e5, e | mode, 4},
        {" 100.E+03", 1e5, en | mode, 0},
        {"1.E+22", 1e22, es | mode, 0},
    });
  }
}

// Status 12 marks an infinity and 10 a NaN, though the field is filled properly. The long word
// gives way to "Inf" when it does not fit with its sign: "+Infinity" needs nine columns, so eight
// get "+Inf". A NaN is written without a sign. With cvt_exact_exponent the words that fit leave
// the exponent's digits blank at the right.
TEST(RealOutput, NanAndInfinity) {
  check({
      {"Infinity:12", inf, f, 1},
      {"    +Inf:12", inf, e | sp, 1},
      {" -Infinity:12", -inf, g, 1},
      {"***:2", -inf, f, 1},
      {" Infinity  :12", inf, es | exact | sp, 1, 0, 2},
      {"-Infinity  :12", -inf, g | exact | minimal, 1, 0, 2},
      {"********:2", inf, e | exact, 1, 0, 2},
      {"  NaN:10", -nan, en | sp, 1},
      {" NaN  :10", nan, e | exact, 1, 0, 2},
      {"**:2", nan, f, 1},
      {"nan:10", nan, f | cvt_one_case_words, 1},
      {"INFINITY:12", inf, f | cvt_one_case_words | cvt_upper_case, 1},
  });
}

TEST(RealOutput, ShortEntryPointsAndTheIntegerLimit) {
  const float tenth = 0.1f;
  const double value = 123.456;
  // Twelve decimals are more than a float holds, so the text shows the digits of the binary value
  // nearest to 0.1 and not a padded 0.1.
  EXPECT_EQ(field_from(14, [&](char* text) { return cvt_ieee_s_to_text(&tenth, 14, 0, 12, 0, 0, f, text); }),
            "0.100000001490");
  // The limit counts digits before the point: 123.456 has three, so a limit of 2 gives stars
  // although six columns would hold the number.
  const auto limited = [&](int limit, std::uint32_t flags) {
    return field_from(6,
                      [&](char* text) { return cvt_ieee_t_to_text(&value, 6, 0, 2, limit, 0, flags, text); });
  };
  EXPECT_EQ(limited(2, f), "******:2");
  EXPECT_EQ(limited(3, f | rz), "123.45");
  // Honouring the mode would give 123.45; 123.46 is the nearest value.
  EXPECT_EQ(limited(3, f | rd), "123.46") << "rounding down needs the extended flags";
  // Scaled by 10^5 the value is beyond the range of a float, yet the status must be 2, for a
  // narrow field, and not the 12 of an infinity.
  const float largest = FLT_MAX;
  EXPECT_EQ(field_from(12, [&](char* text) { return cvt_ieee_s_to_text(&largest, 12, 5, 1, 0, 0, f, text); }),
            "************:2")
      << "a scale factor moves the point, and makes no infinity";
}

// Whatever the operands, a writer stays in its field, and fills it or reports why not.
TEST(RealOutput, AnyOperandsStayInTheField) {
  // Adding two operands of INT_MAX overflows an int, so these values reach the arithmetic on
  // widths that ordinary formats leave alone. The loops below make 7 * 6 * 216 * 3 = 27216 fields.
  constexpr int operands[] = {INT_MIN, -1, 0, 1, 40, INT_MAX};
  constexpr int width = 12;
  for (const std::uint32_t form : {f, e, en, es, g, e | cvt_write_hexadecimal, g | minimal | exact}) {
    for (const double value : {0.0, -1.5, DBL_MAX, DBL_TRUE_MIN, -inf, nan}) {
      for (const int digits : operands) {
        for (const int exponent_digits : operands) {
          for (const int scale : operands) {
            for (const int limit : {0, 1, INT_MAX}) {
              const std::string text = field_from(width, [&](char* field) {
                return cvt_ieee_t_to_text_ex(&value, width, scale, digits, limit, exponent_digits,
                                             form | cvt_extended, field, 0);
              });
              // What follows the twelve columns is the status, empty on success. Status 2 has to
              // come with a field full of stars; 10 and 12 may come with a word.
              const std::string_view status = std::string_view(text).substr(width);
              ASSERT_TRUE(status == "" || status == ":10" || status == ":12" ||
                          (status == ":2" && text.starts_with(std::string(width, '*'))))
                  << text << " from d = " << digits << ", e = " << exponent_digits << ", P = " << scale;
              ASSERT_EQ(text.find('?'), text.npos) << text;
            }
          }
        }
      }
    }
  }
}

struct Input {
  std::string_view text;
  // Also compared when the text is rejected, because the reader stores a result then as well.
  double value;
  std::uint32_t flags = 0;
  // Decimals implied when the text has no point of its own.
  int digits = 0;
  int scale = 0;
};

// One status holds for the whole table, so accepted and rejected texts go into separate calls.
void check(int status, std::initializer_list<Input> cases) {
  for (const Input& c : cases) {
    // No case expects 99, so a reader that returned without storing a result would fail the
    // comparison below.
    double value = 99;
    // The length is passed along and no terminator is added, so a case can hold a NUL: "12\0x"
    // reads as 12.
    EXPECT_EQ(cvt_text_to_ieee_t_ex(c.text.data(), static_cast<int>(c.text.size()), c.scale, c.digits,
                                    c.flags | cvt_extended, &value, 0),
              status)
        << c.text;
    // Bits are compared because == would take -0.0 for 0 and would never find a NaN equal to
    // itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value))
        << c.text << " gave " << value;
  }
}

// A blank after the first digit counts as a zero, even in an exponent: "1 2" is 102 and "1e1 " is
// 1e10, unless cvt_skip_blanks is set. In the long hexadecimal case the 8 stands in the fourteenth
// place, half of a double's last bit, and the distant 1 breaks that tie upward.
TEST(RealInput, Syntax) {
  check(cvt_ok, {
                    {"", 0},
                    {"   ", 0},
                    {"-", 0},
                    {"-.", 0},
                    {"-0", -0.0},
                    {"e5", 0},
                    {"+-1", 0},
                    {" \t-2.5e3", -2500},
                    {"1.5-3", 0.0015},
                    {"1.0D2", 100},
                    {"1q+2", 100},
                    {"1.5e+", 1.5},
                    {"1e0000001", 10},
                    {"1 2", 102},
                    {"1e1 ", 1e10},
                    {"- 1 2 e - 1 ", -1.2, cvt_skip_blanks},
                    {"1\t_,5", 15, cvt_skip_tabs | cvt_skip_underscores | cvt_skip_commas},
                    {"1.000,5", 1000.5, cvt_skip_periods | cvt_read_comma},
                    {"12\0x"sv, 12},
                    {"0", 0, cvt_digit_required},
                    {"0x1.8p1", 3, cvt_read_hexadecimal},
                    {"0Xd.e", 13.875, cvt_read_hexadecimal},
                    {"0x1.00000000000008000000000000000000000001", 1 + DBL_EPSILON, cvt_read_hexadecimal},
                });
  // Rejected text here stores a positive zero, even for "-1x", and not the part read before the
  // fault.
  check(cvt_rejected, {
                          {"-1x", 0},
                          {"1.2.3", 0},
                          {"1,5", 0},
                          {"1_0", 0},
                          {"1e+-2", 0},
                          {"1e2.", 0},
                          {"0x1p3", 0},
                          {"1234567:", 0},
                          {"1.5-3", 0, cvt_letter_required},
                          {"1D2", 0, cvt_only_letter_e},
                          {".", 0, cvt_digit_required},
                      });
  // Input has no field for the cvt_ex_ flags, so these calls are made directly.
  double value = 0;
  EXPECT_EQ(cvt_text_to_ieee_t_ex("1,5", 3, 0, 0, 0, &value, cvt_ex_decimal_comma), cvt_ok);
  EXPECT_EQ(value, 1.5);
  // The 1.5 of the previous call is still in value, so the zero checked next shows that a negative
  // length overwrites it.
  EXPECT_EQ(cvt_text_to_ieee_t_ex("1", -1, 0, 0, 0, &value, 0), cvt_rejected);
  EXPECT_EQ(value, 0);
}

// A written point overrides the implied decimals, and a written exponent turns the scale factor
// off unless cvt_always_scale is set. Scaling divides on input: "1.5" with scale 2 is 0.015. The
// two INT_MAX operands together lower the exponent by more than an int can count, and the result
// must still be 0.
TEST(RealInput, ImpliedPointAndScale) {
  check(cvt_ok, {
                    {"12345", 123.45, 0, 2},
                    {"12345.", 12345, 0, 2},
                    {"12345e1", 1234.5, 0, 2},
                    {"1.5", 0.015, 0, 0, 2},
                    {"1.5e0", 1.5, 0, 0, 2},
                    {"1.5e0", 150, cvt_always_scale, 0, -2},
                    {"1", 0, 0, INT_MAX, INT_MAX},
                });
}

// A NaN without a sign reads as the negative one, and a plus sign is needed for the other.
TEST(RealInput, Words) {
  check(cvt_ok, {
                    {"inf", inf},
                    {" -INFINITY", -inf},
                    {"Inf  ", inf, cvt_skip_blanks},
                    {"NaN", -nan},
                    {"-nan()", -nan},
                    {"+NaN (a_1)", nan},
                });
  // Once a word is complete its value is stored even though the text is rejected; an unfinished
  // word such as "Infin" gives 0.
  check(cvt_rejected, {
                          {"Infin", 0},
                          {"-Na", 0},
                          {".Inf", 0},
                          {"Infinity x", inf},
                          {"NaN(a b)", -nan},
                          {"Inf", inf, cvt_reject_specials},
                      });
}

// 2.47e-324 is about half the least denormal, so the last digit decides between 0 and
// DBL_TRUE_MIN. Underflow is accepted unless cvt_reject_underflow is set, and then 1e-310 is
// refused although its denormal is stored.
TEST(RealInput, EndsOfTheRange) {
  // This is 1e-401, and with "e401" after it exactly 1, so the zeros and the written exponent must
  // be added up before a value is called too small.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  check(cvt_ok, {
                    {"1.7976931348623158e308", DBL_MAX},
                    {"1.7976931348623159e308", DBL_MAX, rz},
                    {"2.4703282292062327e-324", 0},
                    {"2.4703282292062328e-324", DBL_TRUE_MIN},
                    {"-1e-400", -0.0},
                    {"1e-400", 0, ru},
                    {tiny, 0},
                    {tiny + "e401", 1},
                    {"1e-1234567", 0},
                    {"0e1234567", 0},
                    {"1e-310", 0, cvt_flush_denormals},
                    {"1e-400", 0, cvt_reject_overflow},  // a flag that is added again is still just one
                });
  check(cvt_rejected, {
                          {"1.7976931348623159e308", inf},
                          {"-1e400", -inf, rz},
                          {"1e99999999999999999999", inf},
                          {"1e-400", 0, cvt_reject_underflow},
                          {"1e-310", 1e-310, cvt_reject_underflow},
                      });
}

TEST(RealInput, TiesAndTheDigitsBeyondThem) {
  // This is 2^53, above which doubles lie two apart, so the number ending in 993 is an exact tie.
  // A digit far behind the point still has to break it.
  constexpr double even = 9007199254740992;
  check(cvt_ok, {
                    {"9007199254740993", even},
                    {"9007199254740993", even + 2, rc},
                    {"9007199254740993", even + 2, ru},
                    {"9007199254740993.000000000000000000000000000000000000000000000000000", even},
                    {"9007199254740993.000000000000000000000000000001", even + 2},
                    {"9007199254740993.000000000000000000000000000000000000000000000000001", even + 2},
                });
  float value = 0;
  // 16777217 is 2^24 + 1, halfway between two floats.
  cvt_text_to_ieee_s_ex("16777217", 8, 0, 0, 0, &value, 0);
  EXPECT_EQ(value, 16777218.0f) << "without the extended flags, ties go away from zero";
}

// 0x3E99999A is the float just above 0.3, so nearest and up agree there while zero and down give
// the one below. 1e-46 is less than half the least denormal and becomes 0.
TEST(RealInput, SinglesInEveryMode) {
  const struct {
    std::string_view text;
    std::uint32_t flags;
    std::uint32_t bits;
    int status = cvt_ok;
  } cases[] = {
      {"0.3", 0, 0x3E99999A},
      {"0.3", rz, 0x3E999999},
      {"0.3", rd, 0x3E999999},
      {"0.3", ru, 0x3E99999A},
      {"-0.3", rd, 0xBE99999A},
      {"16777217", 0, 0x4B800000},
      {"16777217", rc, 0x4B800001},
      {"16777217", ru, 0x4B800001},
      {"3.4028235e38", 0, 0x7F7FFFFF},
      {"3.5e38", rz, 0x7F800000, cvt_rejected},
      {"1e-40", 0, 0x000116C2},
      {"1e-40", ru, 0x000116C3},
      {"1e-46", 0, 0},
  };
  for (const auto& c : cases) {
    std::uint32_t bits = 99;
    EXPECT_EQ(cvt_text_to_ieee_s_ex(c.text.data(), static_cast<int>(c.text.size()), 0, 0,
                                    c.flags | cvt_extended, &bits, 0),
              c.status)
        << c.text;
    EXPECT_EQ(bits, c.bits) << c.text << " with flags " << c.flags;
  }
}

// Every trap is enabled, so that an operation which raised a flag would end the test.
TEST(Reals, RoundTripWhateverTheProcessorsModes) {
  // A mask bit left at zero enables its trap, and no mask bit is set here. Rounding up and
  // flushing to zero would also spoil any conversion that trusted the current modes.
  static constexpr unsigned all_traps_on_and_flags_clear = _MM_ROUND_UP | _MM_FLUSH_ZERO_ON;
  const auto round_trip = [](auto bits, auto write, auto read, int digits) {
    decltype(bits) back = 0;
    // Room for the longest double: sign, digit, point, 16 decimals and an exponent such as "-308"
    // make 23 columns.
    char text[25];
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(all_traps_on_and_flags_clear);
    write(&bits, int{sizeof text}, 0, digits, 0, 0, es | cvt_extended, text, 0);
    read(text, int{sizeof text}, 0, 0, cvt_extended, &back, 0);
    // Taken before the modes are restored, to show that both calls leave the register as they
    // found it.
    const unsigned after = _mm_getcsr();
    // Must come before the expectations, whose own code may not run with traps enabled.
    _mm_setcsr(saved);
    EXPECT_EQ(after, all_traps_on_and_flags_clear);
    EXPECT_EQ(back, bits) << std::string_view(text, sizeof text);
  };
  std::mt19937_64 random(1);
  for (int i = 0; i < 5000 && !testing::Test::HasFailure(); ++i) {
    // A shift of 12 or more clears the sign and the eleven exponent bits, so four rounds in
    // sixteen give denormals or zero.
    const std::uint64_t bits = random() >> (i % 16);
    // At i = 15 the two shifts add up to 43 and leave 21 bits, fewer than the 23 of a float's
    // fraction, which makes a denormal single.
    const auto single = static_cast<std::uint32_t>(bits >> (i % 8 * 4));
    // Infinities and NaNs are left out. One digit before the point and 16 after it make 17, enough
    // to tell any two doubles apart; 9 do so for floats.
    if (std::isfinite(std::bit_cast<double>(bits)))
      round_trip(bits, cvt_ieee_t_to_text_ex, cvt_text_to_ieee_t_ex, 16);
    if (std::isfinite(std::bit_cast<float>(single)))
      round_trip(single, cvt_ieee_s_to_text_ex, cvt_text_to_ieee_s_ex, 8);
  }
}

}  // namespace
