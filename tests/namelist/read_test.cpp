/*
 * Feeds namelist text to READ and checks the status it returns and the variables it changed. Most
 * tests go through check() or check_files(), which hand the text to from_unit() or
 * from_variable(); these read into a new Everything and return its differences from an untouched
 * one as text. Values stored before an error stay stored, so failing cases often expect changes as
 * well. Tests that need several reads, their own variables or the error message build the Items
 * and the Unit themselves.
 */
#include <cmath>
#include <sstream>
#include <thread>

#include "support/namelist.h"
#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {
namespace {

using ::testing::EndsWith;

// The standard style opens a group with & and ends it with / or &end; the legacy style uses $ for
// both. Legacy is zero, so or-ing it into other flags changes nothing.
constexpr for_stmt_flags standard = FOR_FLAG_STANDARD_STYLE;
constexpr for_stmt_flags legacy = 0;

// A Pair shows as 1:2.5:3. The expected strings below depend on this form and on the one for Tree.
std::ostream& operator<<(std::ostream& out, const Pair& pair) {
  return out << pair.i << ':' << pair.r[0] << ':' << pair.r[1];
}

std::ostream& operator<<(std::ostream& out, const Tree& tree) {
  return out << tree.leaves[0] << ',' << tree.leaves[1] << ',' << chars(tree.tag);
}

template <class T>
std::string shown(const T& value) {
  // Gives a value as the text that the expected strings use. Arrays are shown element by element
  // with a blank between, and arrays of arrays by recursion.
  std::ostringstream out;
  if constexpr (std::is_floating_point_v<T>) {
    // The sign of a NaN is taken from its sign bit, since comparisons cannot tell it.
    std::isnan(value) ? out << (std::signbit(value) ? "-nan" : "nan") : out << value;
  } else if constexpr (std::is_integral_v<T>) {
    // The plus promotes a one-byte integer to int, which prints as a number and not as a
    // character.
    out << +value;
  } else if constexpr (!std::is_array_v<T>) {
    out << value;
  } else if constexpr (std::is_same_v<std::remove_extent_t<T>, char>) {
    // A character never stored is still a null and shows as a dot, which sets it apart from the
    // blanks that pad a short value.
    for (const char c : value) out << (c == '\0' ? '.' : c);
  } else {
    for (const auto& element : value) out << (&element == value ? "" : " ") << shown(element);
  }
  return out.str();
}

// The members that are no longer as they started.
std::string changes(const Everything& group) {
  const Everything fresh;
  std::string text;
  // A member is reported only if its text differs from the initial one, so reading a value equal
  // to the initial one leaves no trace. The order is that of the calls below, not that of the
  // input: total comes before y in the results.
  const auto add = [&](const char* name, auto member) {
    const std::string value = shown(*(group.*member));
    if (value != shown(*(fresh.*member))) text += (text.empty() ? "" : "; ") + (name + ("=" + value));
  };
  add("x", &Everything::x);
  add("last", &Everything::last);
  add("byte", &Everything::byte);
  add("total", &Everything::total);
  add("y", &Everything::y);
  add("half", &Everything::half);
  add("bit", &Everything::bit);
  add("vax", &Everything::vax);
  add("wide", &Everything::wide);
  add("w", &Everything::w);
  add("flat", &Everything::flat);
  add("a", &Everything::a);
  add("f", &Everything::f);
  add("z", &Everything::z);
  add("l", &Everything::l);
  add("m", &Everything::m);
  add("back", &Everything::back);
  add("same", &Everything::same);
  add("c", &Everything::c);
  add("s", &Everything::s);
  add("obj", &Everything::obj);
  add("trees", &Everything::trees);
  return text;
}

// The status is what the transfer must return. Without a third value, the read must leave the
// listed members as they were.
struct Case {
  std::string_view input;
  int status;
  std::string_view changes = "";
};

class NamelistRead : public Sandbox {
 protected:
  static std::string from_unit(std::string_view text, for_stmt_flags flags, int status,
                               const char* options = "") {
    write_file("input", text);
    Unit unit(10, flags);
    EXPECT_EQ(unit.open("FILE=input"), 0);
    // The group can be const although READ stores into it, because the members lead to storage
    // outside the object and describe() passes that on.
    const Everything group;
    Items items;
    EXPECT_EQ(unit.with(options).transfer(for_read_seq_nml, group.describe(items)), status);
    EXPECT_EQ(unit.close(), 0);
    return changes(group);
  }

  static std::string from_variable(std::string_view text, for_stmt_flags flags, int status,
                                   const char* options = "") {
    const Everything group;
    Items items;
    Unit unit(FOR_UNIT_INTERNAL, flags);
    // The text comes first in the list and the description of the group follows it in the same
    // Items.
    EXPECT_EQ(unit.with(options).transfer(for_read_seq_nml, group.describe(items.text(text))), status);
    return changes(group);
  }

  // What stands between the group's name and its end. Each is read in both styles from both kinds of file.
  static void check(std::initializer_list<Case> cases, for_stmt_flags flags = 0, const char* options = "") {
    // Each case runs four times. For x=1 the texts are " &NML x=1/" and " $NML x=1 $END", each
    // read from a file and from a variable.
    for (const auto& [input, status, changed] : cases) {
      for (const for_stmt_flags style : {standard, legacy}) {
        const std::string text =
            (style ? " &NML " : " $NML ") + std::string(input) + (style ? "/\n" : " $END\n");
        SCOPED_TRACE(text);
        EXPECT_EQ(from_unit(text, flags | style, status, options), changed);
        EXPECT_EQ(from_variable(text, flags | style, status, options), changed);
      }
    }
  }

  // Takes complete files, for cases in which the style or the text around the group matters.
  static void check_files(for_stmt_flags flags, std::initializer_list<Case> cases) {
    for (const auto& [input, status, changed] : cases) {
      SCOPED_TRACE(input);
      EXPECT_EQ(from_unit(input, flags, status), changed);
    }
  }
};

// Points that are easy to miss: 1+2 is 1 with exponent 2, so 100; a real takes the first part of a
// complex value; an integer drops the fraction of 1.9. The elements of wide are 64-bit halves of
// quads, low half first, so 1 shows as 0 and 0x3FFF000000000000.
TEST_F(NamelistRead, ConvertsNumbersAndLogicals) {
  check(
      {{"", 0},
       {"X=+5, y = -2.5d1 total=1E2", 0, "x=5; total=100; y=-25"},
       {"x=1.9 f=1+2 .5 7", 0, "x=1; f=100 0.5 7"},
       {"f=inf -Infinity,+NaN(1)", 0, "f=inf -inf nan"},
       {"f=-NaN(1) 2", 0, "f=-nan 2 0"},
       {"z=( 1.5 ,\n 2 ) 3", 0, "z=(1.5,2) (3,0)"},
       {"z=2*(1,-inf) y=(4,5)", 0, "y=4; z=(1,-inf) (1,-inf)"},
       {"l=.t TRUE,7", 0, "l=-1 -1 7"},
       {"x=T y=.true. z=t", 0, "x=-1; y=-1; z=(-1,0) (0,0)"},
       {"x=1 ! x=2 /\n y=3", 0, "x=1; y=3"},
       {"half=-300 bit=T w=(1.5,-2) 3 flat=4 blank='ab' wide=(1,2)", 0,
        "half=-300; bit=-1; wide=0 4611404543450677248 0 4611686018427387904; w=(1.5,-2) (3,0); flat=4 0 0"},
       {"vax=1", 17},
       {"flat=4,5", 18, "flat=4 0 0"},
       {"x=3 byte=200", 17, "x=3"},
       {"l=4294967296", 17},
       {"x=1x", 17},
       {"y=+e5", 17},
       {"x=-", 17},
       {"y=.", 17},
       {"y=-.e1", 17},
       {"f=1.5- 2", 17},
       {"y=1e+", 17},
       {"y=1e x=++1", 17, "y=1"},
       {"y=1.2.3", 17},
       {"y=nonsense", 17},
       {"z=(1 2)", 17},
       {"z=(,2)", 17},
       {"x='1'", 64},
       {"x= y=1", 17},
       {"x 1", 17}});
  // With this flag logicals refuse numbers and numbers refuse logical words, while the cases above
  // accept both.
  check({{"l=T x=1", 0, "x=1; l=-1 0 0"}, {"l=1", 17}, {"y=T", 17}}, FOR_FLAG_STRICT_LOGICAL);
  // A comma directly between digits is now the decimal sign, so 1,5,2 starts with 1.5 and the next
  // comma separates. A point in a number becomes a syntax error.
  check({{"f=1,5,2, 3,e1 x=4,y=5", 0, "x=4; y=5; f=1.5 2 30"},
         {"z=(1,5,2,5)", 0, "z=(1.5,2.5) (0,0)"},
         {"y=1.5", 17}},
        0, "DECIMAL=COMMA");
}

// After a logical value, T or F may be the next value or the start of a name. What follows
// decides: f(2)=1 and f = 1 on the next line are assignments, and so is total=5, but the (1,2)
// after z=T is another value.
TEST_F(NamelistRead, TellsWordsFromNames) {
  check({{"l=T F total=5", 0, "total=5; l=-1 0 0"},
         {"l=T f(2)=1", 0, "f=0 1 0; l=-1 0 0"},
         {"l=T f\n =1", 0, "f=1 0 0; l=-1 0 0"},
         {"z=T (1,2)", 0, "z=(-1,0) (1,2)"},
         {"x=1 trees(2)%tag='a'", 0, "x=1; trees=0:0:0,0:0:0,.... 0:0:0,0:0:0,a   "},
         {"x=1 trees.tag=a", 0, "x=1; trees=0:0:0,0:0:0,a    0:0:0,0:0:0,...."},
         {"x=1 nothing=2", 19, "x=1"}});
  // Only a logical word can be the name before a "." of a component.
  check_files(standard, {{"&nml f=NaN.5 Inf/", 0, "f=-nan 0.5 inf"}, {"&nml f=Inf .5/", 0, "f=inf 0.5 0"}});
  // The legacy style stops at such a word with a syntax error, and the 1 read before it stays in
  // f.
  check_files(legacy, {{" $nml f=NaN.5 $end", 17}, {" $nml f=1 inf .5 $end", 17, "f=1 0 0"}});
  // With the case kept, X does not match x, so the name is unknown.
  EXPECT_EQ(from_variable("&nml x=1 X=2/", standard | FOR_FLAG_KEEP_NAME_CASE, 19), "x=1");
}

// A null value skips an element and leaves it unchanged. In 2*,,4 the count skips two elements,
// the first comma ends it, the second adds another null, and 4 lands in the fourth element.
// Surplus nulls after a full array are accepted, but a scalar refuses them, as in x=1,, and also
// refuses any count above one. The largest 64-bit count fills the array before it fails.
TEST_F(NamelistRead, CountsRepeatsAndNullValues) {
  check({{"a=3*7 2*-1", 0, "a=7 7 7 -1 -1"},
         {"a=,2,,4", 0, "a=0 2 0 4 0"},
         {"a=1,\n ,3\n ,4", 0, "a=1 0 3 4 0"},
         {"a=2* 3 1*,5", 0, "a=0 0 3 0 5"},
         {"a=2*,,4", 0, "a=0 0 0 4 0"},
         {"f=1,2,3,,, x=,", 0, "f=1 2 3"},
         {"a=-2*7", 17},
         {"a=18446744073709551615*1", 18, "a=1 1 1 1 1"},
         {"z=1,,3", 18, "z=(1,0) (0,0)"},
         {"x=1,2", 18, "x=1"},
         {"x=1,,", 18, "x=1"},
         {"x=,1", 18},
         {"x=2*5", 18},
         {"x=3*", 18},
         {"a=1 2*", 0, "a=1 0 0 0 0"},
         {"none=1", 18}});
  // A count that touches the end of the group stands for null values, as one before a blank does.
  check_files(standard, {{"&nml x=3*&", 18}, {"&nml a=2*7 2*/", 0, "a=7 7 0 0 0"}});
  check_files(legacy, {{" $nml x=3*$end", 18}, {" $nml a=2*7 2*/", 0, "a=7 7 0 0 0"}});
}

// A single element such as a(2) is only a starting point, and values run on to the end of the
// array; a section ends at its own last element. So a(2)=1,2,3 passes and a(2:3)=8,9,10 fails
// after two. Huge strides must not overflow while stepping, and 4294967297 must not wrap round to
// 1. The elements of back lie in reverse in memory, and those of same share one place, where the
// last value wins.
TEST_F(NamelistRead, WalksSections) {
  check({{"a( 2 )=1,2,3", 0, "a=0 1 2 3 0"},
         {"m(0,2)=1,2,3,4", 18, "m=0 0 0 1 2 3"},
         {"a(2:3)=8,9,10", 18, "a=0 8 9 0 0"},
         {"a(4:9)=1 2 3", 18, "a=0 0 0 1 2"},
         {"a(5:1:-2)=1 2 3", 0, "a=3 0 2 0 1"},
         {"a(:,)=1", 17},
         {"m(:,::2)=1 2 3 4", 0, "m=1 2 0 0 3 4"},
         {"m(-1,\n 2:)=1 2", 0, "m=0 0 1 0 2 0"},
         {"back(2:)=1 2", 0, "back=2 1 0"},
         {"same=1 2 3", 0, "same=3"},
         {"same(3:2:-1)=4 5 6", 18, "same=5"},
         {"a(2:5:9223372036854775807)=1 2", 18, "a=0 1 0 0 0"},
         {"a(2:1:-9223372036854775808)=1", 0, "a=0 1 0 0 0"},
         {"a(4294967297)=1", 19},
         {"a(9223372036854775808)=1", 17},
         {"a(0)=1", 19},
         {"a(3:2)=1", 19},
         {"a(1,1)=1", 19},
         {"none(:)=1", 19},
         {"a(1:3:0)=1", 17},
         {"a(1 2)=1", 17},
         {"a(- 1)=1", 17},
         {"a(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1)=1", 17},
         {"x(1)=1", 17}});
}

TEST_F(NamelistRead, StoresCharactersAndSubstrings) {
  // A value far longer than the variable is cut to its four characters without an error.
  const std::string long_value = "c='" + std::string(100'000, 'x') + "'";
  // A substring applies to each element that is filled: s(2)(2:2)='a','b' sets the middle
  // character of s(2) and s(3). It needs its colon, so c(2) is a syntax error, while bounds
  // outside the text are a bad reference. An empty constant fills its element with blanks.
  check({{"c='IT''S'", 0, "c=IT'S"},
         {"c=\"'!/\", x=1", 0, "x=1; c='!/ "},
         {long_value, 0, "c=xxxx"},
         {"s=ab,12 x = 1", 0, "x=1; s=ab  12  ..."},
         {"s=2*true -1", 0, "s=tru tru -1 "},
         {"c(2:3)='XYZ'", 0, "c=.XY."},
         {"c(3:)='X' c(:1)=Y", 0, "c=Y.X "},
         {"s(2)(2:2)='a','b'", 0, "s=... .a. .b."},
         {"s(2:3)=''", 0, "s=...     ..."},
         {"c(0:2)='a'", 17},
         {"c(2)='a'", 17},
         {"c(3:2)='a'", 19},
         {"c(2:5)='a'", 19},
         {"c(5:)='a'", 19},
         {"x(1:2)=1", 19},
         {"c=.5", 64},
         {"c='a' 'b'", 18, "c=a   "}});
}

// Values run through the components in order, and a repeat count may cross from one to the next:
// 3*1.5 gives obj 1, 1.5 and 1.5. Unlike a(2), the element obj%r(1) takes one value only. With
// sections, trees(2:1:-1)%leaves(1)%r(2)=1,2 stores 1 in the second tree and 2 in the first.
TEST_F(NamelistRead, FillsDerivedTypesComponentByComponent) {
  check({{"obj=1,2.5,3 last=4", 0, "last=4; obj=1:2.5:3"},
         {"obj=3*1.5,4", 18, "obj=1:1.5:1.5"},
         {"obj=,,3", 0, "obj=0:0:3"},
         {"obj%r=5 obj.i=2", 0, "obj=2:5:0"},
         {"obj%r(1)=5,6", 18, "obj=0:5:0"},
         {"trees=1 2 3 4 5 6 ab 7", 0, "trees=1:2:3,4:5:6,ab   7:0:0,0:0:0,...."},
         {"trees(1:1)=6*1 a 7", 18, "trees=1:1:1,1:1:1,a    0:0:0,0:0:0,...."},
         {"trees(2)%leaves=1 2 3 4", 0, "trees=0:0:0,0:0:0,.... 1:2:3,4:0:0,...."},
         {"trees(2:1:-1)%leaves(1)%r(2)=1,2", 0, "trees=0:0:0,0:0:2,.... 0:0:0,0:0:1,...."},
         {"trees%tag(2:3)=ab,cd", 0, "trees=0:0:0,0:0:0,.ab. 0:0:0,0:0:0,.cd."},
         {"trees%leaves%i=1", 19},
         {"trees(1:3)%tag=a", 19},
         {"obj%last=1", 19},
         {"i=1", 19},
         {"trees(1)%leaves(0).i=1", 17},
         {"obj(1)=1", 19},
         {"obj(1:2)='a'", 19},
         {"x%i=1", 17},
         {"obj='a'", 64}});
}

// A component without elements stops the values, unless they end before it.
TEST_F(NamelistRead, RefusesValuesForAnEmptyComponent) {
  struct {
    std::int32_t i = 0, e = 0, j = 0;
  } holed;
  const auto read = [&](std::string_view text) {
    // Resetting here makes the checks after a call see only what that call stored.
    holed = {};
    Items items;
    items.text(text).text("g").text("h").text({bytes(holed), sizeof holed});
    // The bounds 1 to 0 leave e without elements, between i and j.
    open_components(items, 6).text("i").variable(holed.i).text("e").section(&holed.e, {{1, 0, 4}});
    close_components(items.text("j").variable(holed.j));
    return Unit(FOR_UNIT_INTERNAL, standard).transfer(for_read_seq_nml, items);
  };
  EXPECT_EQ(read("&g h=1,2/"), 18);
  EXPECT_EQ(holed.i, 1);
  // One value is refused too, although i could take it; only an empty list, or a name that goes
  // past e to j, succeeds.
  EXPECT_EQ(read("&g h=1/"), 18);
  EXPECT_EQ(read("&g h%e=1/"), 18);
  EXPECT_EQ(read("&g h=/"), 0);
  EXPECT_EQ(read("&g h%j=2/"), 0);
  EXPECT_EQ(holed.j, 2);
}

TEST_F(NamelistRead, FindsItsGroupAndItsEnd) {
  // Text before the group and after its end is ignored, including other groups. A character
  // constant may go on in the next record, where its text joins directly. When the input ends
  // inside the group the status is -1, and values already complete are kept.
  check_files(standard, {{"it's a title\n&other x=1 /\n   &nml\nx=2/ y=3\n", 0, "x=2"},
                         {"&nml c='a\nb'\n&end", 0, "c=ab  "},
                         {"&nml c='a'\n'b'/", 17},
                         {"&other x=1 /\n", -1},
                         {"&nml x=1\n", -1, "x=1"},
                         {"&nml l=T\n", -1, "l=-1 0 0"},
                         {"&nml c='a\n", -1},
                         {"&nml obj%", -1}});
  // The legacy style wants the $ in the second column and skips the first one of each record. That
  // is why the first two groups are passed over and the # does no harm. An apostrophe that ends
  // one record and one that starts the next count as a doubled apostrophe.
  check_files(legacy, {{"$nml x=1 $end\n  $nml x=2 $end\n $nml\n#x=3 $end\n", 0, "x=3"},
                       {" $nml c='a'\n 'b\n c' $", 0, "c=a'bc"},
                       {" $nml x=1/", 17},
                       {" $nml x=1 /", 0, "x=1"}});
  EXPECT_EQ(from_variable("&other x=1 / &nml x=2 /", standard, 0), "x=2");
  EXPECT_EQ(from_variable("", standard, -1), "");

  // Elements of no length hold nothing, however long the file says it is.
  const Everything group;
  Items items;
  EXPECT_EQ(Unit(FOR_UNIT_INTERNAL, standard)
                .transfer(for_read_seq_nml, group.describe(items.texts("&nml x=1/", 0))),
            -1);
  EXPECT_EQ(changes(group), "");
}

TEST_F(NamelistRead, LeavesTheUnitAtTheNextRecordAndSaysWhereItFailed) {
  write_file("input", "&nml x=1 / &nml x=2 /\n&nml\n  x=1 no=3 /\n&nml a=1,2,3,4,5,6\n/\n&nml y=4 /\n");
  Unit unit(10, standard);
  ASSERT_EQ(unit.open("FILE=input"), 0);
  const Everything group;
  Items items;
  group.describe(items);
  EXPECT_EQ(unit.transfer(for_read_seq_nml, items), 0);
  EXPECT_EQ(unit.transfer(for_read_seq_nml, items), 19);
  EXPECT_THAT(unit.message(), EndsWith("input, line 3, position 9"));
  EXPECT_EQ(unit.transfer(for_read_seq_nml, items), 18);
  // Position 18 is the sixth value, one more than the array holds.
  EXPECT_THAT(unit.message(), EndsWith("input, line 4, position 18"));
  // The slash left over from the failed group is passed over in the search for the next one.
  EXPECT_EQ(unit.transfer(for_read_seq_nml, items), 0);
  EXPECT_EQ(changes(group), "x=1; y=4; a=1 2 3 4 5");
  EXPECT_EQ(unit.close(), 0);
}

TEST_F(NamelistRead, GoesThroughTheElementsOfAnInternalFile) {
  using namespace std::string_view_literals;
  const Everything group;
  Items items;
  Unit unit(FOR_UNIT_INTERNAL, standard);
  // The view keeps the null, which ends the group name like a blank. Elements of 8 split the text
  // after a=1 and after 'abc: the number ends there and 2 becomes the next value, but the quoted
  // text goes on.
  items.texts("&nml\0a=12 c='abc' x=?!  "sv, 8);
  EXPECT_EQ(unit.transfer(for_read_seq_nml, group.describe(items)), 17);
  EXPECT_EQ(changes(group), "a=1 2 0 0 0; c=abc ");
  EXPECT_THAT(unit.message(), EndsWith("file Internal Formatted NML Read, line 3, position 5"));
}

TEST_F(NamelistRead, DecodesAndStartsAtPos) {
  std::int32_t i = 0;
  Unit internal(FOR_UNIT_INTERNAL);
  const std::string text = " $g i=7 j=8 $";
  // An internal file given as an array of bytes is named NML DECODE in the message. The name j is
  // not in the list, and the 7 stored before it stays.
  EXPECT_EQ(internal.transfer(for_read_seq_nml,
                              Items().array(text, FOR_TYPE_INTEGER1).text("g").text("i").variable(i)),
            19);
  EXPECT_EQ(i, 7);
  EXPECT_THAT(internal.message(), EndsWith("file NML DECODE, line 1, position 9"));

  write_file("stream", "&g i=1/\n&g i=2/\n");
  Unit unit(10, standard);
  ASSERT_EQ(unit.open("FILE=stream ACCESS=STREAM FORM=FORMATTED"), 0);
  // The first group and its line feed take 8 bytes, so position 9 is the start of the second.
  EXPECT_EQ(unit.with("POS=9").transfer(for_read_seq_nml, Items().text("g").text("i").variable(i)), 0);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(unit.close(), 0);
}

TEST_F(NamelistRead, AnswersQueriesOnTheTypeUnit) {
  set_env("FOR_TYPE", "typed");
  std::int32_t i = 0, j = 0;
  const auto read = [&](std::string_view text) {
    Items items;
    items.text(text).text("g").text("i").variable(i).text("j").variable(j);
    return Unit(FOR_UNIT_INTERNAL, standard | FOR_FLAG_NO_LEADING_BLANKS).transfer(for_read_seq_nml, items);
  };
  // A lone ? lists the names, and =? lists the values at that moment, when i is already 1 and j
  // still 0.
  EXPECT_EQ(read("?\n&g i=1 =? j=2 /"), 0);
  EXPECT_EQ(j, 2);
  // A query ends the values of the object before it.
  EXPECT_EQ(read("&g j=3 ? 4 /"), 17);
  EXPECT_EQ(j, 3);
  // The answers went to the file named by FOR_TYPE, and closing the unit comes before reading it.
  EXPECT_EQ(Unit(FOR_UNIT_TYPE).close(), 0);
  const std::string names = " &G\r\n I,\r\n J\r\n /\r\n";
  EXPECT_EQ(read_file("typed"), names + " &G\r\n I       = 1,\r\n J       = 0\r\n /\r\n" + names);
}

using NamelistThreads = NamelistRead;

TEST_F(NamelistThreads, KeepTheirDesignatorsApart) {
  const auto repeat = [](Case test) {
    for (int i = 0; i < 50; ++i) EXPECT_EQ(from_variable(test.input, standard, test.status), test.changes);
  };
  // Both threads read designators that differ in section and element, so a shared parser state
  // would show as a wrong status or value. They use internal files, which keeps them from meeting
  // in the sandbox, and the jthread joins when the test ends.
  const std::jthread other(repeat, Case{"&nml obj%i=1 a(1:2)=1,2,3/", 18, "a=1 2 0 0 0; obj=1:0:0"});
  repeat({"&nml obj.i=1 a(2)=1,2,3/", 0, "a=0 1 2 3 0; obj=1:0:0"});
}

}  // namespace
}  // namespace qarnel::testing
