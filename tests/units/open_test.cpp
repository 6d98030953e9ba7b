/*
 * Checks through real files and environment variables what OPEN accepts, which name, number and
 * defaults a unit gets, and what a refused or repeated OPEN leaves behind. Unit objects carry out
 * the ordinary statements, while the NEWUNIT= tests call for_open with a list they build
 * themselves. Settings that the library reads once are tested in child processes that start the
 * test program afresh and report through their exit status, their output or the files they leave.
 */
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "qarnel/asynchronous.h"
#include "qarnel/diagnostics.h"
#include "qarnel/portability.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {
namespace {

using namespace std::string_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Connects the unit by itself if no OPEN came before, which several tests rely on.
int put(Unit& unit, std::string_view text) { return unit.write("(A)", Items().text(text)); }

using Open = Sandbox;

TEST_F(Open, RefusesWhatDoesNotFitTogether) {
  write_file("old", "x");
  const struct {
    const char* specifiers;
    int error;
    // Falls back to error when a case gives no third value, so one number means that both modes
    // agree.
    int relaxed_error = error;
  } cases[] = {
      {"READONLY ACTION=READWRITE", 46},
      {"ACTION=READ DISPOSE=DELETE", 46},
      {"ACCESS=APPEND ACTION=READ", 46},
      {"STATUS=SCRATCH DISPOSE=KEEP", 46},
      {"ACCESS=APPEND STATUS=NEW", 46, 0},
      {"ACCESS=DIRECT RECL=8 RECORDTYPE=VARIABLE", 46},
      {"ACCESS=DIRECT RECL=8 POSITION=REWIND", 46},
      {"ACCESS=STREAM FORM=FORMATTED CARRIAGECONTROL=LIST", 46},
      {"RECORDTYPE=SEGMENTED", 46},
      {"RECORDTYPE=VARIABLE CARRIAGECONTROL=FORTRAN", 46},
      {"ORGANIZATION=INDEXED ACCESS=DIRECT RECL=8", 46},
      {"FORM=UNFORMATTED ROUND=UP", 46},
      {"FORM=UNFORMATTED DELIM=QUOTE", 46, 750},
      {"FORM=UNFORMATTED PAD=NO", 46, 752},
      {"ACCESS=DIRECT", 37, 581},
      {"RECL=-1", 37, 581},
      {"ACCESS=STREAM RECL=8", 112},
      {"ACCESS=DIRECT RECL=1000000000000000000", 41, 581},
      {"BLOCKSIZE=1000000000000000000 BUFFERCOUNT=100000000", 41},
      {"STATUS=MAYBE", 45},
      {"STATUS=9", 48, 570},
      {"ACTION=256", 48, 749},
      {"SHARE=-1", 48, 575},
      {"DISPOSE=7", 48},
      {"POS=1", 48},
      {"IOFOCUS", 562},
      {"TITLE=x", 564},
      {"STATUS=OLD", 29, 602},
      {"READONLY", 29, 602},
      {"ACTION=READ", 29, 0},
      {"FILE=old STATUS=NEW", 10, 601},
      {"FILE=CON ACCESS=DIRECT RECL=8", 51, 553},
  };
  for (const auto& [specifiers, error, relaxed_error] : cases) {
    for (const bool relaxed : {false, true}) {
      Unit unit(10, relaxed ? FOR_FLAG_RELAXED_RECORDS : 0);
      // A case's own FILE= comes later and takes the place of new: FILE=old with STATUS=NEW gives
      // 10 because old exists.
      EXPECT_EQ(unit.open("FILE=new "s + specifiers), relaxed ? relaxed_error : error) << specifiers;
      EXPECT_EQ(unit.close(), 0);
      // Some relaxed cases create the file; left there, it would make STATUS=OLD succeed instead
      // of giving 29.
      std::filesystem::remove("new");
    }
  }
}

TEST_F(Open, AFailureFillsIomsgAndTheLastErrorAndEmptiesNoFile) {
  Unit unit(10);
  EXPECT_EQ(unit.open("FORM=SHAPELESS"), 45);
  EXPECT_EQ(unit.message(), "keyword value error in OPEN statement, unit 10, file \"Unknown\"");
  EXPECT_EQ(unit.open("FILE=missing STATUS=old"), 29);
  EXPECT_THAT(unit.message(), AllOf(StartsWith("file not found, unit 10, file "), EndsWith("missing")));
  std::int32_t error, number;
  // The last error stays readable after the statement and names the unit as well; null pointers
  // leave out the rest.
  for_errsns(&error, nullptr, nullptr, &number, nullptr);
  EXPECT_EQ(error, 29);
  EXPECT_EQ(number, 10);

  write_file("results", "weeks of work");
  set_env("FORT_CONVERT10", "MIDDLE_ENDIAN");
  // STATUS=REPLACE would empty the file, so the bad byte order in FORT_CONVERT10 has to be found
  // before the file is touched.
  EXPECT_EQ(unit.open("FILE=results STATUS=REPLACE FORM=UNFORMATTED"), 46);
  EXPECT_EQ(read_file("results"), "weeks of work");
  EXPECT_EQ(Unit(-200).open("FILE=x"), 32);
}

TEST_F(Open, AnUnhandledErrorEndsTheProgramWithEveryRecordWritten) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  const auto run = [] {
    Unit results(10), other(11);
    results.open("FILE=results BUFFERED=YES");
    put(results, "kept");
    // This flag does not cover an error, so the bad STATUS ends the process with 45 instead of
    // returning. The record held back for unit 10 is written on the way out.
    other.flags = FOR_FLAG_END;
    other.open("FILE=NUL STATUS=MAYBE");
  };
  EXPECT_EXIT(
      run(), exits_with(45),
      prints("forrtl: severe (45): keyword value error in OPEN statement, unit 11, file \"Unknown\"\n"));
  EXPECT_EQ(read_file("results"), "kept\r\n");
}

TEST_F(Open, NamesComeFromTheStatementTheEnvironmentOrTheNumber) {
  std::filesystem::create_directory("folder");
  set_env("FORT11", "named");
  set_env("FOR_PRINT", "printed");
  const struct {
    int unit;
    // Null means no OPEN at all: the first WRITE connects the unit.
    const char* specifiers;
    const char* file;
  } cases[] = {{10, nullptr, "fort.10"},
               {1000, "", "fort.1000"},
               {11, nullptr, "named"},
               {11, "FILE=stated", "stated"},
               {FOR_UNIT_PRINT, nullptr, "printed"},
               {12, "FILE=x DEFAULTFILE=folder", "folder/x"},
               {12, "FILE=ERR.TXT", "ERR.TXT"}};
  // Unit 11 shows the order: FORT11 gives named, but a FILE= in the statement wins. Each file
  // receives its own expected name as text.
  for (const auto& [number, specifiers, file] : cases) {
    Unit unit(number);
    ASSERT_EQ(specifiers ? unit.open(specifiers) : 0, 0);
    ASSERT_EQ(put(unit, file), 0);
    ASSERT_EQ(unit.close(), 0);
    EXPECT_EQ(read_file(file), file + "\r\n"s);
  }

  const std::pair<int, const char*> inputs[] = {{FOR_UNIT_READ, "FOR_READ"}, {FOR_UNIT_ACCEPT, "FOR_ACCEPT"}};
  for (const auto& [number, variable] : inputs) {
    // The variable's name is also its value and the content of the file it names, so reading that
    // text back proves which variable was used.
    set_env(variable, variable);
    write_file(variable, variable + "\r\n"s);
    std::string text(std::strlen(variable), '?');
    EXPECT_EQ(Unit(number).read("(A)", Items().text(text)), 0);
    EXPECT_EQ(text, variable);
  }
}

TEST_F(Open, ALongNameIsRefusedButItsBlanksDoNotCount) {
  Unit unit(10);
  EXPECT_EQ(unit.open("FILE=" + std::string(257, 'n')), 43);
  // 200 and 56 letters with a separator between them make 257 again, so the limit is on the joined
  // name.
  EXPECT_EQ(unit.open("FILE=" + std::string(200, 'n') + " DEFAULTFILE=" + std::string(56, 'd')), 43);
  // This goes into the item list directly because a specifier word ends at a blank. Of its 1007
  // characters only the five of short remain once the blanks are cut at both ends.
  const std::string padded = "  short" + std::string(1000, ' ');
  const Items list = Items().text(padded).as(FOR_SPEC_FILE);
  EXPECT_EQ(for_open(&unit.state, 10, FOR_FLAG_ERR, list.codes(), list.args()), 0);
  EXPECT_TRUE(file_exists("short"));
}

TEST_F(Open, AScratchFileLeavesNothingBehind) {
  std::filesystem::create_directory("temporary");
  set_env("FORT_TMPDIR", "temporary");
  Unit unit(10);
  // The refusal comes with a scratch file already asked for; the empty directory at the end shows
  // that none was left.
  EXPECT_EQ(unit.open("STATUS=SCRATCH RECL=-1"), 37);
  ASSERT_EQ(unit.open("STATUS=SCRATCH"), 0);
  ASSERT_EQ(put(unit, "kept"), 0);
#ifdef _WIN32
  // A POSIX system forgets the name at once.
  EXPECT_FALSE(std::filesystem::is_empty("temporary"));
#endif
  // A second OPEN of the scratch unit changes DELIM on the same file, which is why the text can
  // still be read.
  ASSERT_EQ(unit.open("STATUS=SCRATCH DELIM=QUOTE"), 0);
  std::string text = "....";
  ASSERT_EQ(unit.rewind(), 0);
  EXPECT_EQ(unit.read("(A)", Items().text(text)), 0);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(unit.close("DISPOSE=KEEP"), 46);
  EXPECT_EQ(unit.close(), 0);
  EXPECT_TRUE(std::filesystem::is_empty("temporary"));
}

// NEWUNIT= stands after the other specifiers, or before them; IOMSG= comes last.
template <class Integer>
int open_new_unit(Integer& number, std::string_view words, bool new_unit_first = false,
                  for_stmt_flags flags = FOR_FLAG_ERR, std::string_view iomsg = {}) {
  Specifiers list(new_unit_first ? "" : words);
  list.items.variable(number).as(FOR_SPEC_NEWUNIT);
  if (new_unit_first) list.add(words);
  if (!iomsg.empty()) list.items.text(iomsg).as(FOR_SPEC_IOMSG);
  for_io_state state;
  return for_open(&state, 0, flags, list.items.codes(), list.items.args());
}

TEST_F(Open, NewUnitNumbersFitTheirVariablesAndComeBack) {
  std::int32_t wide = 0;
  EXPECT_EQ(open_new_unit(wide, "FILE=a"), 0);
  // A four-byte variable draws from -129 downwards, which leaves the numbers that fit into one
  // byte to the smaller variables.
  EXPECT_EQ(wide, -129);
  EXPECT_EQ(open_new_unit(wide, "STATUS=SCRATCH"), 0);
  EXPECT_EQ(wide, -130);
  EXPECT_EQ(open_new_unit(wide, "STATUS=NEW"), 117);
  EXPECT_EQ(wide, -130);

  std::int8_t narrow = 0;
  EXPECT_EQ(open_new_unit(narrow, "FILE=missing STATUS=OLD"), 29);
  // The failed OPEN used up no number, so the first is -6. From there to -128 are 123 numbers, all
  // taken after the loop.
  for (int expected = -6; expected >= -128; --expected) {
    ASSERT_EQ(open_new_unit(narrow, "FILE=NUL"), 0);
    ASSERT_EQ(narrow, expected);
  }
  // The number that the error names is that of no unit.
  std::string message(40, ' ');
  // With its range used up, the OPEN gives 550, leaves the variable at -128 and pads the message
  // with blanks to the 40 characters of its string.
  EXPECT_EQ(open_new_unit(narrow, "FILE=NUL", false, FOR_FLAG_ERR, message), 550);
  EXPECT_EQ(message, "INTEGER assignment overflow             ");
  EXPECT_EQ(narrow, -128);
  std::int32_t error, number;
  for_errsns(&error, nullptr, nullptr, &number, nullptr);
  EXPECT_EQ(error, 550);
  EXPECT_EQ(number, -32769);
  // Freeing -50 makes it the only number of the range that is left, so the next OPEN has to find
  // it.
  EXPECT_EQ(Unit(-50).close(), 0);
  EXPECT_EQ(Unit(-50).rewind(), 32);
  EXPECT_EQ(open_new_unit(narrow, "FILE=NUL"), 0);
  EXPECT_EQ(narrow, -50);
}

// The internal file's number, and a NEWUNIT= number that is not in use, name no unit: every statement and
// routine that takes a unit refuses them alike, and none makes a block or a file for them. Only WAIT with ID=
// and an asynchronous request treat a NEWUNIT= number as any unit that is not there: it has nothing to wait
// for, and was not opened for requests.
TEST_F(Open, ANumberThatNamesNoUnitIsRefusedEverywhere) {
  using Statement = int (*)(Unit&);
  const std::pair<const char*, Statement> statements[] = {
      {"OPEN", [](Unit& unit) { return unit.open("FILE=x"); }},
      {"CLOSE", [](Unit& unit) { return unit.close(); }},
      {"BACKSPACE", [](Unit& unit) { return unit.backspace(); }},
      {"REWIND", [](Unit& unit) { return unit.rewind(); }},
      {"ENDFILE", [](Unit& unit) { return unit.endfile(); }},
      {"FLUSH", [](Unit& unit) { return unit.flush(); }},
      {"EOF", [](Unit& unit) { return unit.eof(); }},
      {"FIND", [](Unit& unit) { return unit.call(for_find, std::int64_t{1}); }},
      {"DELETE", [](Unit& unit) { return unit.call(for_delete, std::int64_t{1}); }},
      {"WAIT", [](Unit& unit) { return unit.call(for_wait); }},
      {"WRITE", [](Unit& unit) { return unit.write(Items().value(1)); }},
      {"READ", [](Unit& unit) { return unit.read(Items()); }},
      {"formatted WRITE", [](Unit& unit) { return put(unit, "x"); }},
      {"formatted READ", [](Unit& unit) { return unit.read("(A)", Items()); }},
      {"list WRITE", [](Unit& unit) { return unit.write_list(Items().value(1)); }},
      {"list READ", [](Unit& unit) { return unit.read_list(Items()); }},
      {"direct WRITE", [](Unit& unit) { return unit.write_at(1, Items().value(1)); }},
      {"direct READ", [](Unit& unit) { return unit.read_at(1, "(A)", Items()); }},
      {"REWRITE", [](Unit& unit) { return unit.transfer(for_rewrite, Items().value(1)); }},
  };
  const auto last_error = [] {
    std::int32_t error = 0;
    for_errsns(&error, nullptr, nullptr, nullptr, nullptr);
    return error;
  };
  // Aborts if it is ever called: the request must be refused before its routine starts.
  const auto never = [](for_request_word*) -> std::int32_t { std::abort(); };
  constexpr std::uint32_t refusal = FOR_REQUEST_ERR | FOR_REQUEST_IOSTAT | FOR_REQUEST_IOMSG;

  // The first is -5, the second a NEWUNIT= number that no OPEN has drawn.
  for (const std::int32_t number : {std::int32_t{FOR_UNIT_INTERNAL}, -200}) {
    const std::string message = "invalid logical unit number, unit " + std::to_string(number) + ", file ";
    for (const auto& [name, statement] : statements) {
      Unit unit(number);
      EXPECT_EQ(statement(unit), 32) << name;
      EXPECT_EQ(unit.message(), message + "\"Unknown\"") << name;
    }
    const bool internal = number == FOR_UNIT_INTERNAL;
    Unit waiting(number);
    EXPECT_EQ(waiting.call(for_waitid, std::int64_t{0}), internal ? 32 : 0);
    for_io_state state{};
    EXPECT_EQ(for_unlock(&state, number, FOR_FLAG_ERR), 32);
    EXPECT_EQ(for_define_file(&state, number, FOR_FLAG_ERR, 5, 4, nullptr, 0), 32);

    std::int8_t iostat = 0;
    std::string iomsg(60, '.');
    // Returns 1 for a refusal; the reason goes to iostat, a one-byte variable that can hold both
    // 32 and 101.
    EXPECT_EQ(for_asynchronous(never, number, nullptr, &iostat, refusal, iomsg.data(), std::int64_t{60}), 1);
    EXPECT_EQ(iostat, internal ? 32 : 101);
    if (internal) {
      EXPECT_THAT(iomsg, StartsWith(message + "Unknown  "));
    }

    EXPECT_EQ(__msportlib_d_readchar(number), -1);
    EXPECT_EQ(last_error(), 32);
    EXPECT_EQ(__msportlib_d_writechar(number, 'x'), -1);
    EXPECT_EQ(last_error(), 32);
    EXPECT_EQ(__msportlib_d_gethandle(number, nullptr, nullptr), -1);
    EXPECT_EQ(__msportlib_d_get_POSIX_fd(number), -1);
    EXPECT_EQ(__msportlib_d_curpos_i8(number), -1);
    EXPECT_EQ(__msportlib_d_fseek(number, 0, 0), -1);
    // These two return a logical value, so 0 is the failure here and not success.
    EXPECT_EQ(FLUSHQQ(&number), 0);
    EXPECT_EQ(COMMITQQ(&number), 0);
  }
  // No call may have created a file such as fort.-200 on the way to its refusal.
  EXPECT_TRUE(std::filesystem::is_empty("."));

  set_env("FOR_DISABLE_STACK_TRACE", "1");
  const auto close_internal_file = [] { for_close(nullptr, FOR_UNIT_INTERNAL, 0, Items().codes(), nullptr); };
  EXPECT_EXIT(close_internal_file(), exits_with(32),
              prints("forrtl: severe (32): invalid logical unit number, unit -5, file unknown\n"));
}

TEST_F(Open, AFaultyListWithNewUnitDrawsNoNumberAndNamesNoUnit) {
  std::int32_t number = 0;
  ASSERT_EQ(open_new_unit(number, "FILE=a"), 0);
  ASSERT_EQ(Unit(number).close(), 0);
  // The freed number is not drawn again while lower ones are left, so the next success must give
  // one less.
  const std::int32_t next = number - 1;

  const std::string keyword_error = "keyword value error in OPEN statement, unit -32769, file ";
  const struct {
    const char* specifiers;
    int error;
    std::string message;
  } cases[] = {{"FILE=b STATUS=MAYBE", 45, keyword_error + "\"Unknown\""},
               {"STATUS=MAYBE FILE=b", 45, keyword_error + "\"Unknown\""},
               {"FILE=b POS=1", 48, "invalid argument to FORTRAN Run-Time Library"}};
  for (const auto& [specifiers, error, message] : cases) {
    for (const bool new_unit_first : {true, false}) {
      // A marker: the variable must be left alone when the list is refused.
      number = 77;
      std::string iomsg(100, ' ');
      EXPECT_EQ(open_new_unit(number, specifiers, new_unit_first, FOR_FLAG_ERR, iomsg), error) << specifiers;
      EXPECT_EQ(iomsg.substr(0, iomsg.find_last_not_of(' ') + 1), message) << specifiers;
      EXPECT_EQ(number, 77) << specifiers;
    }
  }
  std::int32_t unit;
  // -32769 is what the error carries when there is no number to name.
  for_errsns(nullptr, nullptr, nullptr, &unit, nullptr);
  EXPECT_EQ(unit, -32769);
  EXPECT_EQ(open_new_unit(number, "FILE=a"), 0);
  // None of the six refusals may have used up a number.
  EXPECT_EQ(number, next);
  EXPECT_EQ(Unit(number).close(), 0);

  set_env("FOR_DISABLE_STACK_TRACE", "1");
  for (const bool new_unit_first : {true, false}) {
    EXPECT_EXIT(open_new_unit(number, "FILE=b STATUS=MAYBE", new_unit_first, 0), exits_with(45),
                prints("forrtl: severe (45): " + keyword_error + "unknown\n"));
  }
}

TEST_F(Open, AppendingReplacesOnlyAnEndOfFileThatAReaderWouldSee) {
  const struct {
    const char* specifiers;
    std::string before;
    // What ENDFILE leaves, which shows where OPEN placed the unit. For a, CR LF, 0x1A, CR LF with
    // POSITION=APPEND it stands at byte 3, before the mark, so the first line is left; with
    // ACCESS=APPEND it stands behind the mark and all is kept.
    std::string kept;
    for_stmt_flags flags = 0;
  } cases[] = {
      {"POSITION=APPEND", "a\r\n\x1A\r\n", "a\r\n"},
      {"POSITION=APPEND ACTION=WRITE", "a\r\n\x1A", "a\r\n"},
      {"POSITION=APPEND RECORDTYPE=STREAM_LF", "a\n\x1A\n", "a\n"},
      {"POSITION=APPEND", "a\x1A\r\n", "a\x1A\r\n"},
      {"ACCESS=APPEND", "a\r\n\x1A\r\n", "a\r\n\x1A\r\n"},
      {"POSITION=APPEND STATUS=REPLACE", "a\r\n", ""},
      {"POSITION=APPEND FORM=UNFORMATTED CONVERT=BIG_ENDIAN", "\0\0\0\1\x1A\0\0\0\1"s, ""},
      {"POSITION=APPEND FORM=UNFORMATTED RECORDTYPE=SEGMENTED", "\2\0\3\0\1\0\x1A\0"s, "\2\0\3\0"s},
      {"POSITION=APPEND ACCESS=STREAM", "a\x1A", "a\x1A"},
      {"POSITION=APPEND FORM=UNFORMATTED RECORDTYPE=FIXED RECL=1", "\x1A\0\0\0"s, "\x1A\0\0\0"s},
      {"POSITION=APPEND FORM=UNFORMATTED", "K\1a\1\x82", "K\1a\1", FOR_FLAG_SECOND_LAYOUT},
      {"ACCESS=APPEND FORM=UNFORMATTED ACTION=WRITE", "K\1a\1\x82", "K\1a\1", FOR_FLAG_SECOND_LAYOUT},
      {"ACCESS=APPEND FORM=UNFORMATTED", "", "", FOR_FLAG_SECOND_LAYOUT},
  };
  for (const auto& [specifiers, before, kept, flags] : cases) {
    write_file("log", before);
    Unit unit(10, flags);
    ASSERT_EQ(unit.open("FILE=log "s + specifiers), 0) << specifiers;
    // ENDFILE shows where the unit stands. It is refused for FIXED records, which leaves the file as it is.
    if (unit.endfile() != 0) {
      ASSERT_EQ(unit.eof(), -1);
    }
    ASSERT_EQ(unit.close(), 0);
    EXPECT_EQ(read_file("log"), kept) << specifiers;
  }
}

std::string integer_one_on(int number, std::string_view specifiers) {
  Unit unit(number);
  // The extension dat matters: the variables FORT_CONVERT_dat and FORT_CONVERT.dat act on this
  // file through it.
  EXPECT_EQ(unit.open("ACCESS=STREAM STATUS=REPLACE FILE=x.dat "s.append(specifiers)), 0);
  // Stream output adds no lengths, so the file is the two bytes of the integer: 1 0 in
  // little-endian order, 0 1 in big-endian.
  EXPECT_EQ(unit.write(Items().value(std::int16_t{1})), 0);
  EXPECT_EQ(unit.close(), 0);
  return read_file("x.dat");
}

// The unit lists of F_UFMTENDIAN and FOR_FMT_TERMINATOR are read once, when a unit first needs them, so
// the tests that set them run in a process of their own.

TEST_F(Open, TheEnvironmentOverridesConvert) {
  // This style starts the test program anew for the child, which then has not yet read the lists.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto byte_orders = [] {
    const auto order_on = [](int number, std::string_view specifiers) {
      const std::string bytes = integer_one_on(number, specifiers);
      return bytes == "\0\1"s ? "big " : bytes == "\1\0"s ? "little " : "neither ";
    };
    // Little-endian is the default here, with units 10 and 20 to 25 big-endian. Unit 11 therefore
    // writes little although it asks for BIG_ENDIAN.
    set_env("F_UFMTENDIAN", "little;big:10,20-25");
    std::cerr << order_on(11, "CONVERT=BIG_ENDIAN") << order_on(10, "") << order_on(25, "CONVERT=NATIVE");
    // Each variable set from here on outranks those before it: the extension with an underscore
    // beats the unit list, the one with a dot beats that, and the unit's own number beats both.
    // The orders seen are big, little, big.
    set_env("FORT_CONVERT_dat", "ibm");
    std::cerr << order_on(11, "");
    set_env("FORT_CONVERT.dat", "VAXD");
    std::cerr << order_on(11, "");
    set_env("FORT_CONVERT11", "big_endian");
    std::cerr << order_on(11, "");
    std::exit(0);
  };
  EXPECT_EXIT(byte_orders(), exits_with(0), prints("little big big big little big "));
}

TEST_F(Open, AMalformedUnitListIsIgnoredWithAWarning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* value : {"big;", "BIG", "10,", "big;5-3", "big:1, 2", "10-"}) {
    set_env("F_UFMTENDIAN", value);
    // The exit status is the first byte of the file: 1 means little-endian, so unit 10 did not
    // become big-endian and the whole list was ignored.
    EXPECT_EXIT(std::exit(integer_one_on(10, "")[0]), exits_with(1), HasSubstr("warning (96): F_UFMTENDIAN"))
        << value;
  }

  set_env("FOR_FMT_TERMINATOR", "LF;crlf:3");
  const auto line_of_unit_3 = [] {
    Unit unit(3);
    put(unit, "a");
    unit.close();
    std::exit(read_file("fort.3") == "a\r\n" ? 0 : 1);
  };
  EXPECT_EXIT(
      line_of_unit_3(), exits_with(0),
      HasSubstr("warning (402): FOR_FMT_TERMINATOR environment variable was ignored:erroneous syntax"));
}

TEST_F(Open, TheEnvironmentChoosesLineEndsButNotOfDirectFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Unit 1 falls under LF and unit 7 under CR. Unit 8 states CR LF and keeps it, and the direct
  // record of unit 9 has no line end, only a blank that fills its 2 characters.
  set_env("FOR_FMT_TERMINATOR", "LF;CR:7");
  const auto run = [] {
    Unit lf(1), cr(7), stated(8), direct(9);
    stated.open("RECORDTYPE=STREAM_CRLF");
    direct.open("ACCESS=DIRECT FORM=FORMATTED RECL=2");
    for (Unit* unit : {&lf, &cr, &stated}) put(*unit, "a");
    direct.write_at(1, "(A)", Items().text("a"));
    std::exit(0);
  };
  EXPECT_EXIT(run(), exits_with(0), "");
  EXPECT_EQ(read_file("fort.1") + read_file("fort.7") + read_file("fort.8") + read_file("fort.9"),
            "a\na\ra\r\na ");
}

TEST_F(Open, DefaultsAreReadAtStartUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* variable;
    const char* value;
    const char* specifiers;
    int status;
  } cases[] = {{"FORT_FMT_RECL", "8 0", "ACCESS=DIRECT FORM=FORMATTED", 0},
               {"FORT_FMT_RECL", "abc", "", 99},
               {"FORT_UFMT_RECL", "-1", "FORM=BINARY", 100},
               {"FORT_BLOCKSIZE", "2147467265", "", 106},
               {"FORT_BUFFERCOUNT", "128", "", 107},
               {"FORT_BUFFERCOUNT", "128", "BUFFERCOUNT=2", 0}};
  // A bad default is refused only when it is needed: FORT_BUFFERCOUNT=128 gives 107 alone, but 0
  // when the statement states a count.
  for (const auto& [variable, value, specifiers, status] : cases) {
    set_env(variable, value);
    // OPEN's status becomes the exit status, and each case runs in a new process that reads its
    // variable at the start.
    EXPECT_EXIT(std::exit(Unit(10).open(specifiers)), exits_with(status), "") << variable;
    set_env(variable, nullptr);
  }

  // The record lengths bound what a record may hold; unformatted ones count 4-byte units.
  set_env("FORT_FMT_RECL", "4");
  set_env("FORT_UFMT_RECL", "1");
  const auto write_direct = [](bool formatted, std::string_view text) {
    Unit unit(10);
    unit.open(formatted ? "ACCESS=DIRECT FORM=FORMATTED" : "ACCESS=DIRECT FORM=UNFORMATTED");
    return formatted ? unit.write_at(1, "(A)", Items().text(text)) : unit.write_at(1, Items().text(text));
  };
  for (const bool formatted : {true, false}) {
    // Four characters fill a formatted record of 4 and an unformatted one of one 4-byte unit; a
    // fifth gives 66 in both.
    EXPECT_EXIT(std::exit(write_direct(formatted, "abcd")), exits_with(0), "") << formatted;
    EXPECT_EXIT(std::exit(write_direct(formatted, "abcde")), exits_with(66), "") << formatted;
  }
}

TEST_F(Open, TheDefaultBlockSizeAndBufferCountBoundWhatIsHeldBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Six records of 100 bytes: the status tells how many reached the file.
  const auto hundreds_written = [](const char* specifiers) {
    Unit unit(10);
    unit.open(specifiers);
    for (int i = 0; i < 6; ++i) put(unit, std::string(98, 'x'));
    // The unit is still open here, so held-back records are missing from the size. 98 letters and
    // CR LF make 100 bytes a record.
    std::exit(static_cast<int>(read_file("fort.10").size() / 100));
  };
  const struct {
    const char* block_size;
    const char* buffer_count;
    const char* specifiers;
    int written;
  } cases[] = {
      {nullptr, nullptr, "BUFFERED=YES", 0},         {"512", nullptr, "BUFFERED=YES", 6},
      {"600", nullptr, "BUFFERED=YES", 0},           {"5 12", "2", "BUFFERED=YES", 0},
      {"512", "2", "BUFFERED=YES BUFFERCOUNT=1", 6}, {"512", nullptr, "BUFFERED=YES BLOCKSIZE=1024", 0}};
  // Six records need 600 bytes: a single block of 512 overflows and all six arrive, a block of 600
  // just holds them, and 5 12 is read as 512, which two buffers double to 1024.
  for (const auto& [block_size, buffer_count, specifiers, written] : cases) {
    set_env("FORT_BLOCKSIZE", block_size);
    set_env("FORT_BUFFERCOUNT", buffer_count);
    // The previous child left its file in the same directory, where it would count as written.
    std::filesystem::remove("fort.10");
    EXPECT_EXIT(hundreds_written(specifiers), exits_with(written), "") << block_size << ' ' << specifiers;
  }
}

TEST_F(Open, OutputIsHeldBackOnlyOnRequest) {
  Unit plain(1), asked(2), by_flag(3, FOR_FLAG_BUFFERED_BY_DEFAULT), by_variable(4), declined(7);
  asked.open("BUFFERED=YES");
  for (Unit* unit : {&plain, &asked, &by_flag}) put(*unit, "a");
  // Set only now, so it reaches units 4 and 7 but not those already connected. For unit 7 the
  // BUFFERED=NO of the statement wins.
  set_env("FORT_BUFFERED", "yes");
  declined.open("BUFFERED=NO");
  for (Unit* unit : {&by_variable, &declined}) put(*unit, "a");

  EXPECT_EQ(read_file("fort.1") + read_file("fort.7"), "a\r\na\r\n");
  EXPECT_EQ(read_file("fort.2") + read_file("fort.3") + read_file("fort.4"), "");
  EXPECT_EQ(asked.flush(), 0);
  EXPECT_EQ(read_file("fort.2"), "a\r\n");
}

TEST_F(Open, ABlankNameIsAskedFor) {
  write_file("answers", "\r\n  first \r\nsecond\r\nleft over\r\n");
  const auto run = [] {
    Unit unit(10, FOR_FLAG_PROMPT_FOR_NAME);
    // The test program's own arguments come first, whatever they are.
    redirect(stdin, "answers");
    redirect(stdout, "questions");
    while (!file_exists("first")) unit.open("FILE=");
    std::exit(unit.open("FILE=") + !file_exists("second"));
  };
  EXPECT_EXIT(run(), exits_with(0), "");
  // The answers are an empty line, then first between blanks, then second. The empty one brings
  // the question again, so two names take three questions, and left over is not asked for.
  const std::string question = "File name missing or blank - please enter file name\r\nUNIT 10? ";
  EXPECT_EQ(read_file("questions"), question + question + question);
}

using SpecifierList = Sandbox;

// IOMSG= comes last. A code that no statement has gives 48 as well.
TEST_F(SpecifierList, IomsgIsFoundAfterASpecifierThatTheStatementRefuses) {
  ASSERT_EQ(Unit(10).open("FILE=data"), 0);
  const struct {
    int unit;
    int (Unit::*statement)(std::string_view);
    const char* specifiers;
  } cases[] = {
      {10, &Unit::open, "FILE=data POS=1"},
      {11, &Unit::open, "EXIST=1 FILE=data"},
      {11, &Unit::open, "NOCODE=1"},
      {10, &Unit::close, "RECL=1 DISPOSE=DELETE"},
      {10, &Unit::close, "NOCODE=1"},
      {10, &Unit::inquire, "STATUS=OLD"},
      {11, &Unit::inquire, "FILE=data STATUS=OLD"},
      {11, &Unit::inquire, "NOCODE=1"},
  };
  for (const auto& [number, statement, specifiers] : cases) {
    Unit unit(number);
    EXPECT_EQ((unit.*statement)(specifiers), 48) << specifiers;
    EXPECT_EQ(unit.message(), "invalid argument to FORTRAN Run-Time Library") << specifiers;
  }
  EXPECT_EQ(Unit(10).close(), 0);
  EXPECT_TRUE(file_exists("data"));
}

using Reopen = Sandbox;

TEST_F(Reopen, RefusesWhatDiffersAndThenChangesNothing) {
  write_file("data", "1 2\r\n3 4\r\n");
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=data DISPOSE=DELETE RECL=20"), 0);
  std::int32_t number = 0;
  ASSERT_EQ(unit.read("(I3)", Items().variable(number)), 0);

  for (const std::string word : {"ACCESS=DIRECT", "ACCESS=APPEND", "ACTION=READ", "ASYNCHRONOUS=YES",
                                 "BUFFERED=YES", "DISPOSE=KEEP", "FORM=BINARY", "MAXREC=1", "MODE=WRITE",
                                 "ORGANIZATION=RELATIVE", "POSITION=APPEND", "POSITION=REWIND", "READONLY",
                                 "RECL=21", "RECORDTYPE=FIXED", "SHARE=DENYRD", "SHARED", "STATUS=NEW"}) {
    const std::size_t equals = word.find('=');
    // Each OPEN also asks for BLANK=ZERO, which must not take effect when another word is refused.
    // A word without a value, READONLY or SHARED, gives 103 and the others 104.
    EXPECT_EQ(unit.open("FILE=./data BLANK=ZERO " + word), equals == word.npos ? 103 : 104) << word;
    // The message keeps the equals sign: RECL=21 gives RECL=. Without one, equals is npos, equals
    // + 1 wraps to 0, and the larger of the two takes the whole word.
    EXPECT_THAT(unit.message(),
                StartsWith("incorrect " + word.substr(0, std::max(equals, equals + 1)) + " specifier"));
  }
  ASSERT_EQ(unit.read("(I3)", Items().variable(number)), 0);
  // 34 shows both that the unit was still before record 2 and that blanks are still ignored; as
  // zeros they would give 304.
  EXPECT_EQ(number, 34);

  // POSITION=APPEND passes now because the last record has been read and the unit stands at the
  // end; after record 1 it was refused. BLANK=ZERO takes effect, so 3 4 is then read as 304.
  EXPECT_EQ(unit.open("BLANK=ZERO POSITION=APPEND ACCESS=SEQUENTIAL RECL=20 STATUS=OLD SHARE=DENYWR"), 0);
  ASSERT_EQ(unit.backspace(), 0);
  ASSERT_EQ(unit.read("(I3)", Items().variable(number)), 0);
  EXPECT_EQ(number, 304);
}

TEST_F(Reopen, RewindsWhateverTheFile) {
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=NUL"), 0);
  // A device takes the request, while the pipe below cannot go back and gives 120.
  EXPECT_EQ(unit.open("FILE=NUL POSITION=REWIND"), 0);
  ASSERT_EQ(unit.close(), 0);

  int ends[2];
  ASSERT_EQ(binary_pipe(ends), 0);
  const std::int32_t yes = 1;
  const std::int32_t before = __msportlib_set_posix_io_flag(&yes);
  ASSERT_EQ(for_fdopen(ends[1], unit.number, "", 0), 0);
  __msportlib_set_posix_io_flag(&before);
  EXPECT_EQ(unit.open("POSITION=REWIND"), 120);
  EXPECT_EQ(unit.open("POSITION=ASIS"), 0);
  EXPECT_EQ(unit.close(), 0);
  // Only the reading end; the writing end went to the unit, whose CLOSE ended it.
  close(ends[0]);
}

// CLOSE leaves a device alone all the same.
TEST_F(Reopen, MarksTheUserDeviceForDeletionWhenRelaxedRecordsGiveItNoStatus) {
  const struct {
    for_stmt_flags flags;
    const char* specifiers;
    int error;
  } cases[] = {
      {FOR_FLAG_RELAXED_RECORDS, "FILE=user", 0},
      {FOR_FLAG_RELAXED_RECORDS, "FILE=USER STATUS=UNKNOWN", 104},
      {FOR_FLAG_RELAXED_RECORDS, "FILE=CON", 104},
      {0, "FILE=USER", 104},
  };
  for (const auto& [flags, specifiers, error] : cases) {
    Unit unit(10, flags);
    ASSERT_EQ(unit.open(specifiers), 0) << specifiers;
    // Only the case with the flag, the user device and no STATUS lets the second OPEN add
    // DISPOSE=DELETE; taking away any one of the three gives 104.
    EXPECT_EQ(unit.open(specifiers + " DISPOSE=DELETE"s), error) << specifiers;
    EXPECT_EQ(unit.close(), 0);
  }
}

TEST_F(Reopen, KeepsTheLayoutOfTheFileUnlessCarriageControlChanges) {
  Unit text(10), binary(11);
  ASSERT_EQ(text.open("CARRIAGECONTROL=LIST"), 0);
  // The same carriage control again changes nothing; NONE afterwards drops the line end of what
  // follows, so b has none.
  ASSERT_EQ(text.open("CARRIAGECONTROL=LIST"), 0);
  put(text, "a");
  ASSERT_EQ(text.open("CARRIAGECONTROL=NONE"), 0);
  put(text, "b");
  EXPECT_EQ(read_file("fort.10"), "a\r\nb");

  ASSERT_EQ(binary.open("FORM=BINARY CONVERT=BIG_ENDIAN"), 0);
  // Accepted, but the file keeps its byte order: 1 is still written as 0 1.
  ASSERT_EQ(binary.open("CONVERT=LITTLE_ENDIAN"), 0);
  binary.write(Items().value(std::int16_t{1}));
  EXPECT_EQ(read_file("fort.11"), "\0\1"s);
}

TEST_F(Reopen, OnAnotherFileClosesTheFirst) {
  Unit unit(6);
  ASSERT_EQ(unit.open("FILE=a BUFFERED=YES"), 0);
  put(unit, "one");
  ASSERT_EQ(unit.open("FILE=b DISPOSE=DELETE"), 0);
  EXPECT_EQ(read_file("a"), "one\r\n");
  EXPECT_EQ(unit.open("FILE=c STATUS=OLD"), 29);
  // The OPEN of c failed, but b had been closed before that, and its DISPOSE=DELETE carried out.
  EXPECT_FALSE(file_exists("b"));
}

}  // namespace
}  // namespace qarnel::testing
