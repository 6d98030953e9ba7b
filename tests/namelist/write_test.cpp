/*
 * Writes groups with namelist WRITE and compares the text, character by character, with what is
 * expected. written() goes through a file on unit 10, and stored() through an internal file whose
 * unwritten parts stay visible. The later tests write a random Sample and read it back, so they
 * check WRITE and READ against each other. Reals lose digits on the way, and as_written() works
 * out the value that must come back.
 */
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>

#include "support/ending.h"
#include "support/namelist.h"
#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {
namespace {

constexpr for_stmt_flags standard = FOR_FLAG_STANDARD_STYLE;
constexpr for_stmt_flags legacy = 0;
// Numbers get a single leading blank instead of a padded field.
constexpr for_stmt_flags short_numbers = FOR_FLAG_NO_LEADING_BLANKS;

class NamelistWrite : public Sandbox {
 protected:
  // The file, with plain line feeds.
  static std::string written(const Items& items, for_stmt_flags flags, const std::string& specifiers = "",
                             int status = 0) {
    Unit unit(10, flags);
    // The specifiers go to OPEN, unlike those passed to with(), which belong to one transfer.
    // REPLACE discards what an earlier call wrote.
    EXPECT_EQ(unit.open("FILE=output STATUS=REPLACE " + specifiers), 0);
    EXPECT_EQ(unit.transfer(for_write_seq_nml, items), status);
    // The unit must still close without an error after a transfer that failed.
    EXPECT_EQ(unit.close(), 0);
    std::string text = read_file("output");
    std::erase(text, '\r');
    return text;
  }

  // The elements of an internal file that started as "#", for a group with I = 1 and ARR = 22, 333.
  static std::string stored(std::size_t count, std::size_t length, for_stmt_flags flags, int status = 0) {
    // The filler shows which elements WRITE touched. The items refer to this string, so it must
    // not be resized before the transfer.
    std::string file(count * length, '#');
    std::int32_t i = 1, array[] = {22, 333};
    Items items;
    add_array(items.texts(file, length).text("g").text("i").variable(i), "arr", array);
    EXPECT_EQ(Unit(FOR_UNIT_INTERNAL, flags).transfer(for_write_seq_nml, items), status);
    return file;
  }
};

TEST_F(NamelistWrite, OpensNamesAndCloses) {
  std::int16_t i = 5;
  const Items items = Items().text("Grp").text("seven77").variable(i).text("eight888").logical(true);
  // Names are padded to a multiple of 8 and then get the equals sign. SEVEN77 needs one blank, and
  // EIGHT888 gets 8 more, although it fills the 8 already.
  EXPECT_EQ(written(items, standard), " &GRP\n SEVEN77 =      5,\n EIGHT888        = T\n /\n");
  EXPECT_EQ(written(items, legacy), " $GRP\n SEVEN77 =      5,\n EIGHT888        = T\n $END\n");
  // Keeping the case also gives a lowercase $end, and relaxed records put a blank where the comma
  // would be.
  EXPECT_EQ(written(items, FOR_FLAG_KEEP_NAME_CASE | FOR_FLAG_RELAXED_RECORDS | short_numbers, "SIGN=PLUS"),
            " $Grp\n seven77 = +5 \n eight888        = T\n $end\n");
  // In records of 12 the padding of EIGHT888 shrinks to two blanks so that the equals sign still
  // fits, and the values move to records of their own.
  EXPECT_EQ(written(items, legacy, "RECL=12"), " $GRP\n SEVEN77 =\n       5,\n EIGHT888  =\n  T\n $END\n");
  EXPECT_EQ(written(Items().text("g"), standard), " &G\n /\n");
  EXPECT_EQ(written(Items().text("g"), standard, "CARRIAGECONTROL=FORTRAN"), " &G\n /\n");
  // Only the legacy mode drops the leading blank here, so that the $ comes first in the record.
  EXPECT_EQ(written(Items().text("g"), FOR_FLAG_LEGACY_MODE, "CARRIAGECONTROL=FORTRAN"), "$G\n$END\n");
}

TEST_F(NamelistWrite, CountsRepeatsOnlyWithinBounds) {
  std::int8_t numbers[] = {7, 0, 7, 0, 7, 0, 8};
  std::complex<float> z[] = {{1, 2}, {1, 2}, {1, -3}};
  float x = 1.5F;
  Items items;
  // Bounds are lower, upper and the step in bytes, so a takes every second number: 7, 7, 7, 8. The
  // single element of b has neighbours in memory that must not be counted.
  items.text("g").text("a").section(numbers, {{1, 4, 2}}).text("b").array(std::span(numbers + 1, 1));
  // A step of 0 makes both elements of c the same byte, which still counts as a repeat of two.
  items.text("c").section(numbers, {{1, 2, 0}}).text("d").texts("abab", 2).text("x").variable(x);
  add_array(items, "z", z).text("s").text_section("it'sit's", 4, {{1, 2, 4}});
  EXPECT_EQ(written(items, legacy),
            " $G\n"
            " A       = 3*7    ,    8,\n"
            " B       =    0,\n"
            " C       = 2*7    ,\n"
            " D       ='ab','ab',\n"
            " X       =   1.500000    ,\n"
            " Z       = 2*(1.000000,2.000000),(1.000000,-3.000000),\n"
            " S       = 2*'it''s'\n"
            " $END\n");

  const Items repeated = Items().text("g").text("c").section(numbers, {{1, 2, 0}});
  EXPECT_EQ(written(repeated, standard, "RECL=28"), " &G\n C       = 2*7    \n /\n");
  // The finished line has only 18 characters, yet at 27 the field already moves to a record of its
  // own. The room asked for is larger than the text that is written in the end.
  EXPECT_EQ(written(repeated, standard, "RECL=27"), " &G\n C       =\n  2*7    \n /\n");
  EXPECT_EQ(written(repeated, standard, "RECL=18"), " &G\n C       =\n  2*7    \n /\n");
  // An element that is too short for the whole field still gets a count of its own, with the name.
  std::string file(30, '#');
  const Items repeated_within = Items().texts(file, 15).text("g").text("c").section(numbers, {{1, 2, 0}});
  EXPECT_EQ(Unit(FOR_UNIT_INTERNAL, standard).transfer(for_write_seq_nml, repeated_within), 0);
  EXPECT_EQ(file, "&G             C= 2*7    /    ");
}

TEST_F(NamelistWrite, DelimitsAndContinuesCharacters) {
  const Items items = Items().text("g").text("s").text_section("a\"b'cda\"b'cd", 6, {{1, 2, 6}});
  // Without delimiters the two equal texts run together and no count is written. With DELIM=QUOTE
  // they become one constant with a count, and the quote inside is doubled.
  EXPECT_EQ(written(items, standard), " &G\n S       =a\"b'cda\"b'cd\n /\n");
  EXPECT_EQ(written(items, standard, "DELIM=QUOTE"), " &G\n S       = 2*\"a\"\"b'cd\"\n /\n");

  const Items long_text = Items().text("g").text("s").text("a'bcdefghijklmnop");
  // The legacy style starts each continuation with a blank and may split a doubled apostrophe
  // between records, which READ joins again. The standard style keeps the pair together and
  // continues in the first column, where a blank would become part of the value.
  EXPECT_EQ(written(long_text, legacy, "RECL=13"), " $G\n S       ='a'\n 'bcdefghijkl\n mnop'\n $END\n");
  EXPECT_EQ(written(long_text, standard, "RECL=13 DELIM=APOSTROPHE"),
            " &G\n S       ='a\n''bcdefghijkl\nmnop'\n /\n");
}

// An array without elements has no line in the standard style, and an empty value in the legacy
// one. A text of length zero is not an empty array, so it is written in both.
TEST_F(NamelistWrite, LeavesOutEmptyArraysInStandardStyle) {
  std::int32_t i = 1;
  const Items items = Items().text("g").text("e").section(&i, {{1, 0, 4}}).text("c").text("");
  EXPECT_EQ(written(items, standard, "DELIM=QUOTE"), " &G\n C       =\"\"\n /\n");
  EXPECT_EQ(written(items, legacy), " $G\n E       =,\n C       =''\n $END\n");
}

TEST_F(NamelistWrite, SpellsOutComponents) {
  Pair pairs[] = {{1, {2, 2}}, {3, {4, 5}}};
  Items items;
  // The second dimension has one element and a step of 0; it is there to show that each subscript
  // appears in the names, with its own lower bound.
  items.text("g").text("pairs").text_section(bytes(pairs), sizeof(Pair), {{-1, 0, sizeof(Pair)}, {5, 5, 0}});
  // Only the components of the first element are described. Those of the second are found from the
  // step in the line above.
  add_components(items, pairs[0]);
  const std::string members =
      " PAIRS(-1,5)%I       = 1,\n"
      " PAIRS(-1,5)%R       = 2*2.000000       ,\n"
      " PAIRS(0,5)%I       = 3,\n"
      " PAIRS(0,5)%R       = 4.000000, 5.000000\n";
  EXPECT_EQ(written(items, standard | short_numbers), " &G\n" + members + " /\n");
  EXPECT_EQ(written(items, legacy | short_numbers), " $G\n" + members + " $END\n");
  // With names only, a long name is split after the percent sign: blank, PAIRS(-1,5) and % fill
  // the 13 characters.
  EXPECT_EQ(written(items, standard | FOR_FLAG_NAMES_ONLY, "RECL=13"),
            " &G\n PAIRS(-1,5)%\n I,\n PAIRS(-1,5)%\n R,\n PAIRS(0,5)%\n I,\n PAIRS(0,5)%\n R\n /\n");
}

TEST_F(NamelistWrite, MovesValuesToTheNextElementWithTheirNames) {
  EXPECT_EQ(stored(1, 28, legacy | short_numbers), "$G I= 1,ARR= 22, 333$END    ");
  EXPECT_EQ(stored(4, 13, standard | short_numbers),
            "&G I= 1,     "
            "ARR= 22, 333/"
            "#############"
            "#############");
  // The same error can leave different contents: with a length of 8 the file is untouched, and
  // with 7 the first object is in it.
  EXPECT_EQ(stored(1, 8, standard | short_numbers, 27), "########");
  EXPECT_EQ(stored(1, 7, standard | short_numbers, 27), "&G I= 1");
  // A number with its full field does not fit an element of 11, which is a different error from
  // running out of elements.
  EXPECT_EQ(stored(2, 11, standard, 66), std::string(22, '#'));
  EXPECT_EQ(stored(0, 40, standard, 27), "");
  EXPECT_EQ(stored(2, 0, standard, 27), "");
}

TEST_F(NamelistWrite, EncodesAndStartsAtPos) {
  std::string buffer(12, '#');
  Unit internal(FOR_UNIT_INTERNAL);
  // An array of bytes is filled as one record and padded with blanks.
  EXPECT_EQ(internal.transfer(for_write_seq_nml, Items().array(buffer, FOR_TYPE_INTEGER1).text("g")), 0);
  EXPECT_EQ(buffer, "$G $END     ");
  EXPECT_EQ(internal.transfer(for_write_seq_nml, Items().array(buffer, FOR_TYPE_INTEGER1).text("lengthy_1")),
            27);
  EXPECT_THAT(internal.message(), ::testing::EndsWith("file NML ENCODE"));

  write_file("stream", "kept\nlost\n");
  Unit unit(10, standard);
  ASSERT_EQ(unit.open("FILE=stream ACCESS=STREAM FORM=FORMATTED"), 0);
  // Position 6 is the byte after the first line, so writing replaces the second line and keeps the
  // first.
  EXPECT_EQ(unit.with("POS=6").transfer(for_write_seq_nml, Items().text("g")), 0);
  EXPECT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("stream"), "kept\n &G\r\n /\r\n");
}

TEST_F(NamelistWrite, WritesEveryPartInFull) {
  std::complex<double> z(-1e-300, 1);
  // This layout writes one digit more than the plain complex type: 16 decimals in the exponent
  // form, where the next test has 15.
  const Items items = Items().text("g").text("z").variable(z, FOR_TYPE_COMPLEX8_ALT);
  EXPECT_EQ(written(items, standard), " &G\n Z       =(-1.0000000000000000E-300,1.000000000000000)\n /\n");
}

TEST_F(NamelistWrite, RefusesWhatItCannotWrite) {
  std::complex<double> z(-1.5e-100, -2.5e-100);
  const Items items = Items().text("g").text("z").variable(z);
  // The pair has 49 characters and a leading blank makes 50. A complex value is not split, so one
  // character less is an error.
  EXPECT_EQ(written(items, standard, "RECL=50"),
            " &G\n Z       =\n (-1.500000000000000E-100,-2.500000000000000E-100)\n /\n");
  written(items, standard, "RECL=49", 66);
  written(Items().text("g").text("much_too_long").variable(z), standard, "RECL=14", 66);
  written(Items().text("g").text("v").value(1.0F, FOR_TYPE_REAL_VAX_F), standard, "", 61);
  written(Items().text("g").text("no_data"), standard, "", 48);
  written(items, standard, "FORM=UNFORMATTED", 31);
  written(items, FOR_FLAG_RELAXED_RECORDS, "ACCESS=DIRECT FORM=FORMATTED RECL=80", 31);

  // The checks come in this order, and a report tells the last two apart.
  const auto refuse = [&](const char* specifiers) {
    Unit unit(10, standard);
    // With the branches cleared, an error reports itself and ends the process instead of returning
    // a status, so EXPECT_EXIT has to run the call in a child process.
    unit.flags &= ~all_branches;
    unit.open(std::string("FILE=output ") + specifiers);
    return unit.transfer(for_write_seq_nml, items);
  };
  // The first unit has three faults and each later one has one less, which shows the order in
  // which they are found.
  EXPECT_EXIT(refuse("ACTION=READ ACCESS=DIRECT FORM=UNFORMATTED RECL=8"), exits_with(47), "READONLY");
  EXPECT_EXIT(refuse("ACCESS=DIRECT FORM=UNFORMATTED RECL=8"), exits_with(259), "sequential-access I/O");
  EXPECT_EXIT(refuse("FORM=UNFORMATTED"), exits_with(257), "formatted I/O to unit open for unformatted");
}

// What READ gives back for a real: the value of the digits that WRITE gave it. G editing writes `digits` of
// them in its fixed form, which it takes for moderate sizes, and one more in its exponent form.
template <class Real>
Real as_written(Real real, int digits) {
  const double size = std::fabs(real);
  // For floats with 7 digits, 1234567.75 is below 10^7 and keeps 7 digits, so 1234568 comes back;
  // 12345678 is above and keeps 8.
  const bool fixed = size >= 0.1 && size < std::pow(10.0, digits);
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", fixed ? digits - 1 : digits, static_cast<double>(real));
  // Converting straight to float rounds once; going through double could round twice.
  if constexpr (sizeof(Real) == sizeof(float)) return std::strtof(text, nullptr);
  return std::strtod(text, nullptr);
}

template <class Real, class Bits>
Real any_finite(std::mt19937& draw) {
  // Draws again until the bits are neither an infinity nor a NaN, since a NaN would never compare
  // equal after the round trip. A float keeps the low 32 bits.
  for (;;) {
    const auto bits = static_cast<Bits>((std::uint64_t{draw()} << 32) | draw());
    if (const auto real = std::bit_cast<Real>(bits); std::isfinite(real)) return real;
  }
}

// A group with most kinds of variable for the round trip. The items from describe() refer to the
// members, so the object must stay in place until the transfer is done.
struct Sample {
  Items& describe(Items& items) {
    items.text("sample").text("text").text(chars(text));
    add_array(items, "numbers", numbers);
    add_array(items, "reals", reals);
    add_array(items, "singles", singles);
    add_array(items, "flags", flags, FOR_TYPE_LOGICAL4);
    add_array(items, "f", f).text("words").text_section(words[0], 7, {{1, 3, 7}});
    add_components(items.text("tree").text({bytes(tree), sizeof tree}), tree);
    return add_array(items, "z", z);
  }

  static Sample random(std::mt19937& draw) {
    Sample sample;
    // Most of these characters mean something in a namelist, so the text survives only if it is
    // delimited and its delimiters are doubled.
    const auto letter = [&] { return "'\"ab ,/!&xyz"[draw() % 12]; };
    std::ranges::generate(sample.text, letter);
    std::ranges::generate(sample.tree.tag, letter);
    for (auto& word : sample.words) std::ranges::generate(word, letter);
    // Equal neighbours, here and among the numbers below, make WRITE use repeat counts.
    if (draw() % 2) std::ranges::copy(sample.words[0], sample.words[1]);
    for (auto& number : sample.numbers) number = draw() % 2 ? 5 : static_cast<std::int32_t>(draw());
    // True must be -1, because that is what READ stores for it and the comparison is exact.
    for (auto& flag : sample.flags) flag = draw() % 2 ? -1 : 0;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // These values need few digits, so they come back exactly and as_read() leaves them alone.
    for (auto& real : sample.f) real = std::array{0.0, 0.25, -1e200, infinity, -infinity}[draw() % 5];
    for (auto& number : sample.z) number = {draw() % 2 * 0.5F, -3};
    for (auto& real : sample.reals) real = any_finite<double, std::uint64_t>(draw);
    for (auto& real : sample.singles) real = any_finite<float, std::uint32_t>(draw);
    // The first real of each kind is a small multiple of the smallest denormal, or zero, which
    // random bits would hardly give.
    sample.reals[0] = std::numeric_limits<double>::denorm_min() * (draw() % 1'000'000);
    sample.singles[0] = std::numeric_limits<float>::denorm_min() * static_cast<float>(draw() % 100);
    sample.tree.leaves[1] = {7, {8, 9}};
    return sample;
  }

  Sample as_read() const {
    Sample copy = *this;
    // WRITE gives 15 digits for doubles and 7 for floats, so these two arrays are the ones that
    // need adjusting.
    std::ranges::transform(reals, copy.reals, [](double real) { return as_written(real, 15); });
    std::ranges::transform(singles, copy.singles, [](float real) { return as_written(real, 7); });
    return copy;
  }

  bool operator==(const Sample&) const = default;

  // The members start at zero, so one that READ skipped shows up in the comparison unless its
  // value was zero too.
  char text[150] = {}, words[3][7] = {};
  std::int32_t numbers[9] = {}, flags[4] = {};
  double f[4] = {}, reals[5] = {};
  float singles[4] = {};
  Tree tree;
  std::complex<float> z[3];
};

TEST_F(NamelistWrite, ReadTakesItBackAtAnyRecordLength) {
  std::mt19937 draw(1);
  for (std::size_t length = 30; length < 90; ++length) {
    SCOPED_TRACE(length);
    Sample sample = Sample::random(draw);
    // The remainders by 3 and by 4 give each pairing of mode and options once in 12 lengths, so
    // five times in the 60.
    const for_stmt_flags modes = std::array{legacy, short_numbers, FOR_FLAG_RELAXED_RECORDS}[length % 3];
    const std::string options = length % 4 == 0 ? "DECIMAL=COMMA DELIM=QUOTE" : "DELIM=APOSTROPHE";

    for (const auto& [style, type] :
         {std::pair{standard, "STREAM_LF"}, {standard, "FIXED"}, {legacy, "FIXED"}}) {
      Unit unit(10, modes | style);
      Sample copy;
      Items out, in;
      ASSERT_EQ(unit.open("FILE=data STATUS=REPLACE RECL=" + std::to_string(length) + " RECORDTYPE=" + type),
                0);
      // The options belong to one transfer and are given again for the read, which could not take
      // the numbers apart with the wrong decimal sign.
      EXPECT_EQ(unit.with(options).transfer(for_write_seq_nml, sample.describe(out)), 0);
      EXPECT_EQ(unit.rewind(), 0);
      EXPECT_EQ(unit.with(options).transfer(for_read_seq_nml, copy.describe(in)), 0) << unit.message();
      EXPECT_EQ(unit.close(), 0);
      EXPECT_TRUE(copy == sample.as_read()) << read_file("data");
    }

    std::string file(60 * length, ' ');
    // The internal file is read from the same storage that was just written, and its records must
    // be cut at the same length for both.
    Unit unit(FOR_UNIT_INTERNAL, modes | standard);
    Sample copy;
    Items out, in;
    EXPECT_EQ(unit.with(options).transfer(for_write_seq_nml, sample.describe(out.texts(file, length))), 0);
    EXPECT_EQ(unit.with(options).transfer(for_read_seq_nml, copy.describe(in.texts(file, length))), 0);
    EXPECT_TRUE(copy == sample.as_read()) << unit.message() << file;
  }
}

// These are IEEE numbers too, with a digit more in the case of the doubles.
TEST_F(NamelistWrite, ReadTakesBackTheOtherComplexLayouts) {
  // The fixed seed gives the same numbers on each run, so that a failure can be repeated.
  std::mt19937 draw(2);
  std::complex<float> singles[50], single_copies[50];
  std::complex<double> doubles[50], double_copies[50];
  for (auto& z : singles) {
    z = {any_finite<float, std::uint32_t>(draw), any_finite<float, std::uint32_t>(draw)};
  }
  for (auto& z : doubles)
    z = {any_finite<double, std::uint64_t>(draw), any_finite<double, std::uint64_t>(draw)};
  // Serves both directions: the same names and types are laid over the originals for writing and
  // over the copies for reading.
  const auto describe = [](Items& items, auto& singles, auto& doubles) -> Items& {
    add_array(items.text("g"), "s", singles, FOR_TYPE_COMPLEX4_ALT);
    return add_array(items, "d", doubles, FOR_TYPE_COMPLEX8_ALT);
  };
  Items out, in;
  Unit unit(10, standard);
  ASSERT_EQ(unit.open("FILE=data STATUS=REPLACE"), 0);
  EXPECT_EQ(unit.transfer(for_write_seq_nml, describe(out, singles, doubles)), 0);
  EXPECT_EQ(unit.rewind(), 0);
  EXPECT_EQ(unit.transfer(for_read_seq_nml, describe(in, single_copies, double_copies)), 0) << unit.message();
  EXPECT_EQ(unit.close(), 0);
  for (std::size_t i = 0; i < std::size(singles); ++i) {
    EXPECT_EQ(single_copies[i],
              std::complex(as_written(singles[i].real(), 7), as_written(singles[i].imag(), 7)));
    // The doubles keep 16 digits here, not 15, because of the extra digit in this layout.
    EXPECT_EQ(double_copies[i],
              std::complex(as_written(doubles[i].real(), 16), as_written(doubles[i].imag(), 16)));
  }
}

}  // namespace
}  // namespace qarnel::testing
