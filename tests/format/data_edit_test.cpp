/*
 * Runs single values through the data edits of a format and compares the text written or the
 * variable read. The helper parse compiles a format and fetches its first edit along with the
 * modes before it; write then fits that edit to the value and formats it, while read hands the
 * edit and a text to the input routine. Both return one string, with "!" and the error number at
 * its end if something failed. They start from the fixture's context, which tests change between
 * calls.
 */
#include "libfor/format/data_edit.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <string>

#include "libfor/format/compiler.h"
#include "libfor/format/interpreter.h"
#include "support/items.h"

namespace qarnel {
namespace {

// The Value points at the variable and copies nothing, so the variable must outlive it. Passing a
// type code has the same bytes taken for something else, such as an int for a logical.
template <class T>
Value value_of(T& variable, int type = testing::type_code_of<T>()) {
  return {reinterpret_cast<char*>(&variable), sizeof variable, static_cast<std::uint8_t>(type)};
}

// A string needs its own overload, since the template would describe the string object and not its
// characters.
Value value_of(std::string& text) { return {text.data(), text.size(), FOR_TYPE_CHARACTER}; }

std::string suffix(Error error) { return failed(error) ? "!" + std::to_string(number(error)) : ""; }

class DataEdit : public ::testing::Test {
 protected:
  // The first edit of a format, with the modes that come before it.
  Edit parse(const std::string& text, EditContext& modes) {
    // SP, DC and similar edits are not returned; they come back as changes to modes, which the
    // caller has to pass on to the formatting.
    CompiledFormat compiled;
    FormatInterpreter format;
    EXPECT_EQ(for__compile_format("(" + text + ")", false, compiled), Error::none);
    format.start(compiled.data(), nullptr);
    EXPECT_EQ(format.fetch(Ahead::data, modes), Error::none);
    return format.edit();
  }

  static std::string field(const Edit& edit, const Value& value, const EditContext& modes) {
    // The minimal form comes back as a view, so it is copied into the result while scratch and the
    // value still exist.
    FieldScratch scratch;
    std::string_view minimal;
    // Underscores show a field that was never written: "__!61" is a refused type, whereas a number
    // that is too wide gives stars and 63.
    std::string text(edit.minimal ? 0 : edit.width, '_');
    const Error error = edit.minimal ? format_minimal_item(value, edit, modes, scratch, minimal)
                                     : for__format_output_item(value, edit, modes, text.data());
    return text + std::string(minimal) + suffix(error);
  }

  // The field, followed by "!" and the error if there is one.
  template <class T, class... Type>
  std::string write(const std::string& format, T variable, Type... type) {
    // A copy, so the modes set by one format do not leak into the next call.
    EditContext modes = context;
    Edit edit = parse(format, modes);
    const Value value = value_of(variable, type...);
    // Fitting may change the edit, so the field is sized afterwards: Z2.4 ends up four columns
    // wide. If fitting fails there is no field at all, just the error.
    if (Error e = fit_output_edit(edit, value, modes); failed(e)) return suffix(e);
    return field(edit, value, modes);
  }

  // The starting value of the variable shows what a failed read does to it: "9!64" left it alone,
  // "0!64" cleared it.
  template <class T, class... Type>
  std::string read(const std::string& format, std::string_view text, T variable, Type... type) {
    EditContext modes = context;
    Edit edit = parse(format, modes);
    edit.logical_text = logical_text;
    const Error error = for__format_input_item(edit, modes, text, value_of(variable, type...));
    if constexpr (std::is_arithmetic_v<T>) {
      // The plus promotes an int8_t to int, which prints as a number and not as a character.
      return ::testing::PrintToString(+variable) + suffix(error);
    } else {
      return variable + suffix(error);
    }
  }

  EditContext context;
  bool logical_text = false;
};

using namespace std::string_literals;
using Cases = std::initializer_list<std::pair<std::string, std::string>>;

// The pairs are computed while the list is built, so context and logical_text must be set before
// the call.
void expect_all(Cases cases) {
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST_F(DataEdit, WritesIntegersLogicalsAndCharacters) {
  expect_all({
      {write("I5", std::int8_t{-1}), "   -1"},
      {write("SP,I5", std::uint8_t{255}), "  255"},
      {write("SP,I5.3", 7), " +007"},
      {write("I20", UINT64_MAX), "18446744073709551615"},
      {write("I2", 100), "**!63"},
      {write("I2", 1.0), "__!61"},
      {write("G5.3", 42), "   42"},
      {write("G3.1", 1, FOR_TYPE_LOGICAL4), "  T"},
      {write("L1", 2, FOR_TYPE_LOGICAL4), "F"},
      {write("Z4", std::int16_t{-1}), "FFFF"},
      {write("Z2.4", 10), "000A"},
      {write("Z16", 1.0), "3FF0000000000000"},
      {write("Z9", std::int64_t{0x1'0000'4080}, FOR_TYPE_REAL_VAX_D), "     4080"},
      {write("O3", 8), " 10"},
      {write("B3", "\5"s), "101"},
      {write("A3", "ABCDE"s), "ABC"},
      {write("A7", "ABCDE"s), "  ABCDE"},
      {write("A4", 0x64636261), "abcd"},
  });
  // Without this flag 2 is false, as the "F" above shows.
  context.true_is_one = true;
  EXPECT_EQ(write("L1", std::int64_t{2}, FOR_TYPE_LOGICAL8), "T");
}

TEST_F(DataEdit, WritesRealsUnderTheModes) {
  expect_all({
      {write("SP,F8.2", 1.5f), "   +1.50"},
      {write("DC,F5.2", 1.5), " 1,50"},
      {write("RU,F4.1", 0.11), " 0.2"},
      {write("RD,F4.1", -0.11), "-0.2"},
      {write("RZ,F4.1", -0.19), "-0.1"},
      {write("RC,F4.1", 0.25), " 0.3"},
      {write("RN,F4.1", 0.25), " 0.2"},
      {write("1PD10.3", 12346.0), " 1.235D+04"},
      {write("E10.3E1", 12346.0), "  0.123E+5"},
      {write("E10.3E1", 1e20), "**********!63"},
      {write("EN11.3", 12345.0), " 12.345E+03"},
      {write("ES9.2", __float128{250}), " 2.50E+02"},
      {write("G10.3", 0.0), " 0.000E+00"},
      {write("F5.1", -0.01), "  0.0"},
      {write("F3.1", 1), "___!61"},
      {write("F3.1", 1.0f, FOR_TYPE_REAL_VAX_F), "___!61"},
  });
  // Replaces the whole context. With reinterpret_types F3.1 accepts the integer 0x3F800000 and
  // prints the float with those bits, 1.0, where an integer was refused before.
  context = {.modes = {}, .standard_style = true, .signed_zero = true, .reinterpret_types = true};
  expect_all({
      {write("G10.3", 0.0), "  0.00    "},
      {write("F5.1", -0.01), " -0.0"},
      {write("F3.1", 0x3F800000), "1.0"},
      {write("I", 1.0f), "  1065353216"},
      {write("G3.1", 7), "  7"},
  });
}

// A letter alone takes its width from the type, 7 columns for an int16_t under I, while a width of
// 0 asks for the shortest field. 60PF0.0 writes 10^60, beyond the range of a float, so scaling
// must not happen in the value's own type.
TEST_F(DataEdit, ChoosesAWidthWhereTheFormatHasNone) {
  expect_all({
      {write("I", std::int16_t{0}), "      0"},
      {write("L", 1), " T"},
      {write("A", "abc"s), "abc"},
      {write("E", 1.0f), "  0.1000000E+01"},
      {write("B", std::int8_t{5}), "              101"},
      {write("Z", "abc"s), "   636261"},
      {write("F", 1), "!61"},
      {write("I0", INT64_MIN), "-9223372036854775808"},
      {write("I0.15", -1), "-000000000000001"},
      {write("I0.0", 0), " "},
      {write("Z0", 255), "FF"},
      {write("F0.2", 0.5), ".50"},
      {write("F0.1", -DBL_MAX).substr(0, 6), "-17976"},
      {write("60PF0.0", 1.0f).substr(0, 3), "100"},
      {write("G0", 1.5f), "1.500000"},
      {write("G0", 1e100), "0.1000000000000000E+101"},
      {write("G0.20", -0x1p-10f), "-0.97656250000000000000E-03"},
      {write("G0", 12), "12"},
      {write("G0", 1, FOR_TYPE_LOGICAL4), "T"},
      {write("G0", " a b "s), " a b "},
  });
}

TEST_F(DataEdit, ListLayoutsFitTheirValues) {
  context = {.modes = {}, .scale = 1, .list_directed = true};
  // Takes the edit straight from the type code, with no format to parse and no fitting, so the
  // width that list_edit gives has to suffice. Justifying left moves the leading blanks to the end
  // and keeps the width.
  const auto listed = [&](auto variable, bool left_justified = false) {
    const Value value = value_of(variable);
    Edit edit = list_edit(value.type_code, context.second_layout);
    edit.left_justified = left_justified;
    return field(edit, value, context);
  };
  expect_all({
      {listed(std::int8_t{0}), "    0"},
      {listed(-5, true), "-5          "},
      {listed(1.5f), "   1.500000    "},
      {listed(1.5f, true), "1.500000       "},
      {listed(-1e-300), " -1.000000000000000E-300"},
  });
  // In this layout the float takes 16 columns with no blanks at the end, against 15 with four of
  // them before.
  context.second_layout = true;
  EXPECT_EQ(listed(1.5f), "        1.500000");
}

// Blanks inside a number are skipped, or read as zeros under BZ: with two implied decimals "1 25"
// is 1.25, or 10.25 from 1025. A text longer than its variable keeps its last characters, a
// shorter one is padded with blanks. True is stored as -1.
TEST_F(DataEdit, ReadsEachType) {
  expect_all({
      {read("I4", "-128", std::int8_t{9}), "-128"},
      {read("I3", "128", std::int8_t{9}), "0!64"},
      {read("I3", "1X2", std::int8_t{9}), "9!64"},
      {read("I3", "1X2", 9), "0!64"},
      {read("I3", "256", std::uint8_t{9}), "0!64"},
      {read("I10", "2147483648", 9), "0!64"},
      {read("I3", "1 2", 9), "12"},
      {read("BZ,I3", "1 2", 9), "102"},
      {read("Z2", "FF", std::int8_t{9}), "-1"},
      {read("Z3", "1FF", std::int8_t{9}), "0!64"},
      {read("Z8", "3F800000", 9.0f), "1"},
      {read("L3", " .t", std::int16_t{9}, FOR_TYPE_LOGICAL2), "-1"},
      {read("L1", "x", 9, FOR_TYPE_LOGICAL4), "0!64"},
      {read("F4.2", "1 25", 9.0), "1.25"},
      {read("BZ,F4.2", "1 25", 9.0), "10.25"},
      {read("DC,1PG4.2", "2,5", 9.0f), "0.25"},
      {read("F4.2", "1.5", 9), "9!61"},
      {read("A3", "XYZ", "....."s), "XYZ  "},
      {read("A7", "1234567", "....."s), "34567"},
  });
  // With logical_text a long text keeps its first characters instead, and numeric variables accept
  // logical words.
  logical_text = true;
  expect_all({
      {read("A7", "1234567", "....."s), "12345"},
      {read("I1", "T", std::int64_t{9}), "-1"},
      {read("G1.1", "T", 9.0), "-1"},
      {read("G7.1", ".false.", 9.0f), "0"},
  });
}

}  // namespace
}  // namespace qarnel
