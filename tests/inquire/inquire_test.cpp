/*
 * Asks for_inquire about units and files in many states and compares the answers as text. The
 * helper ask turns a line such as "OPENED=-1 FORM=FORMATTED" into an item list, calls the routine,
 * and writes the line again with what the variables then hold, so one string serves as question
 * and expected answer. The tests work in a sandbox folder, mostly on unit 10, which the fixture
 * closes at the end.
 */
#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>

#include "qarnel/asynchronous.h"
#include "qarnel/portability.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

#ifndef _WIN32
#include "platform/posix/faults.h"
#endif

namespace qarnel::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Takes words like "FORM=BINARY RECL=16", and returns them with the answers in place of their values. What
// looks like a number is asked as one.
std::string ask(const Unit& unit, const std::string& words, std::string_view inputs = "") {
  // The starting values mark what was not answered: a number stays 77, and the question marks are
  // trimmed from the end of the result, so untouched text shows as nothing.
  struct Variable {
    std::string name;
    std::string text = std::string(300, '?');
    std::int64_t number = 77;
    bool numeric = false;
  };
  // A list keeps its elements in place as it grows, which matters because the items refer to the
  // variables inside them.
  std::list<Variable> variables;
  Specifiers list(inputs);
  std::istringstream stream(words);
  for (std::string word; stream >> word;) {
    const std::size_t equals = word.find('=');
    Variable& variable = variables.emplace_back(word.substr(0, equals));
    // The word is numeric if its first digit or minus sign comes right after the equals sign.
    // "ENCODING=UTF-8" therefore stays text.
    variable.numeric = word.find_first_of("-0123456789") == equals + 1;
    (variable.numeric ? list.items.variable(variable.number) : list.items.text(variable.text))
        .as(Specifiers::code_of(variable.name));
  }

  for_io_state state{};
  const int status = for_inquire(&state, unit.number, unit.flags, list.items.codes(), list.items.args());
  std::string result = status == 0 ? "" : " error=" + std::to_string(status);
  for (const auto& [name, text, number, numeric] : variables) {
    result += " " + name + "=";
    result += numeric ? std::to_string(number) : text.substr(0, text.find_last_not_of(" ?") + 1);
  }
  // Drops the leading blank, so at least one word has to be asked.
  return result.substr(1);
}

#define EXPECT_ANSWERS(unit, words, ...) EXPECT_EQ(ask(unit, words __VA_OPT__(, ) __VA_ARGS__), words)

class Inquire : public Sandbox {
 protected:
  // Runs before the destructor of Sandbox, so the unit lets go of its file while the sandbox still
  // stands.
  ~Inquire() override { unit.close(); }

  Unit unit{10};
};

TEST_F(Inquire, DescribesEachKindOfConnection) {
  // Settings that were not given show what the others imply, such as ACCESS=DIRECT making the form
  // UNFORMATTED. A block size can come back larger than asked: 600 becomes 1024.
  const struct {
    const char* specifiers;
    for_stmt_flags flags;
    const char* answers;
  } cases[] = {
      {"", FOR_FLAG_STANDARD_STYLE,
       "EXIST=-1 OPENED=-1 NUMBER=10 NAMED=-1 ACCESS=SEQUENTIAL SEQUENTIAL=YES DIRECT=NO STREAM=NO KEYED=NO "
       "FORM=FORMATTED FORMATTED=YES UNFORMATTED=NO BINARY=NO RECL=132 NEXTREC=0 POS=0 BLANK=NULL PAD=YES "
       "DELIM=NONE ROUND=NEAREST SIGN=PROCESSOR_DEFINED DECIMAL=POINT ENCODING=UNKNOWN POSITION=ASIS "
       "ACTION=READWRITE MODE=READWRITE READ=YES WRITE=YES READWRITE=YES SHARE=DENYWR CONVERT=NATIVE "
       "CARRIAGECONTROL=LIST RECORDTYPE=STREAM_CRLF ORGANIZATION=SEQUENTIAL BUFFERED=NO BLOCKSIZE=131072 "
       "ASYNCHRONOUS=NO PENDING=0 SIZE=0"},
      {"ACTION=WRITE BLANK=ZERO DELIM=QUOTE ROUND=PROCESSOR_DEFINED SIGN=PLUS DECIMAL=COMMA ENCODING=UTF-8 "
       "POSITION=APPEND SHARE=DENYRD CARRIAGECONTROL=FORTRAN BUFFERED=YES BLOCKSIZE=600 ASYNCHRONOUS=YES",
       0,
       "ACTION=WRITE READ=NO WRITE=YES READWRITE=NO BLANK=ZERO DELIM=QUOTE ROUND=PROCESSOR_DEFINED SIGN=PLUS "
       "DECIMAL=COMMA ENCODING=UTF-8 POSITION=APPEND SHARE=DENYRD CARRIAGECONTROL=FORTRAN BUFFERED=YES "
       "BLOCKSIZE=1024 ASYNCHRONOUS=YES PAD=NO"},
      {"ACCESS=DIRECT RECL=3 CONVERT=BIG_ENDIAN ORGANIZATION=RELATIVE READONLY", 0,
       "ACCESS=DIRECT DIRECT=YES SEQUENTIAL=NO RECL=3 NEXTREC=1 CONVERT=BIG_ENDIAN ORGANIZATION=RELATIVE "
       "FORM=UNFORMATTED FORMATTED=NO UNFORMATTED=YES RECORDTYPE=FIXED POSITION=UNDEFINED BLANK=UNKNOWN "
       "DELIM=UNDEFINED ROUND=UNDEFINED ENCODING=UNDEFINED MODE=READ WRITE=NO"},
      {"ACCESS=STREAM CONVERT=IBM", FOR_FLAG_STANDARD_STYLE,
       "ACCESS=STREAM STREAM=YES POS=1 RECL=9223372036854775807 CONVERT=IBM BLANK=UNDEFINED"},
      {"FORM=BINARY CONVERT=VAXG", 0, "FORM=BINARY BINARY=YES FORMATTED=NO UNFORMATTED=NO CONVERT=VAXG"},
      {"ACCESS=KEYED RECL=2", 0,
       "ACCESS=KEYED KEYED=YES SEQUENTIAL=NO ORGANIZATION=INDEXED RECORDTYPE=FIXED"},
      {"ROUND=9", 0, "ROUND=UNDEFINED"},
      {"FORM=UNFORMATTED", FOR_FLAG_SECOND_LAYOUT, "FORM=UNFORMATTED UNFORMATTED=YES"},
      {"ACCESS=DIRECT FORM=FORMATTED RECL=5", FOR_FLAG_RELAXED_RECORDS, "SEQUENTIAL=YES DIRECT=YES"},
  };
  for (const auto& [specifiers, flags, answers] : cases) {
    unit.flags = all_branches | flags;
    ASSERT_EQ(unit.open(std::string("FILE=data ") + specifiers), 0) << specifiers;
    EXPECT_ANSWERS(unit, answers);
    // The same answers have to come by file name, whatever unit number is passed: 99 is not
    // connected, and NUMBER is still 10. The name matches in another case.
    EXPECT_ANSWERS(Unit(99, flags), answers, "FILE=DATA");
    unit.close();
  }
}

TEST_F(Inquire, AnswersWithoutAConnection) {
  const std::string common =
      "OPENED=0 NAMED=0 NAME= ACCESS=UNKNOWN FORM=UNKNOWN DIRECT=UNKNOWN FORMATTED=UNKNOWN KEYED=UNKNOWN "
      "UNFORMATTED=UNKNOWN CARRIAGECONTROL=UNKNOWN CONVERT=UNKNOWN SHARE=UNKNOWN MODE=UNKNOWN "
      "ACTION=UNDEFINED POSITION=UNDEFINED DELIM=UNDEFINED ASYNCHRONOUS=UNDEFINED PAD=YES RECL=0 SIZE=-1 "
      "IOFOCUS=0 BLOCKSIZE=0 NEXTREC=0 POS=0 PENDING=0 RECORDTYPE=UNKNOWN ORGANIZATION=UNKNOWN "
      "SEQUENTIAL=UNKNOWN STREAM=UNKNOWN READ=UNKNOWN WRITE=UNKNOWN READWRITE=UNKNOWN BLANK=UNKNOWN "
      "BINARY=UNKNOWN ROUND=UNDEFINED DECIMAL=UNDEFINED SIGN=UNDEFINED ENCODING=UNKNOWN ";
  // The answers in common hold for a valid unit, a negative one and an internal one, which differ
  // in EXIST, NUMBER and BUFFERED.
  EXPECT_ANSWERS(unit, common + "EXIST=-1 NUMBER=10 BUFFERED=UNKNOWN");
  EXPECT_ANSWERS(Unit(-77), common + "EXIST=0 NUMBER=0 BUFFERED=NO");
  EXPECT_ANSWERS(Unit(FOR_UNIT_INTERNAL), common + "EXIST=0 NUMBER=0 BUFFERED=NO");
  EXPECT_ANSWERS(Unit(6), common + "EXIST=0", "FILE=");
  EXPECT_ANSWERS(Unit(10, FOR_FLAG_STANDARD_STYLE), "NUMBER=-1 ACCESS=UNDEFINED FORM=UNDEFINED");
  EXPECT_ANSWERS(Unit(-77, FOR_FLAG_RELAXED_RECORDS), "NAME=UNKNOWN CARRIAGECONTROL=UNDEFINED");

  // DEFINE FILE opens nothing, yet some answers already follow from it. Its record length counts
  // two-byte words, so 4 gives RECL=8.
  ASSERT_EQ(for_define_file(&unit.state, 10, FOR_FLAG_ERR, 5, 4, nullptr, 0), 0);
  EXPECT_ANSWERS(unit, "OPENED=0 DIRECT=YES KEYED=NO UNFORMATTED=YES RECL=8 ACCESS=UNKNOWN");
}

TEST_F(Inquire, TellsFilesFromFoldersAndDevices) {
  std::filesystem::create_directory("folder");
  write_file("folder/file", "12345");
  EXPECT_ANSWERS(unit, "EXIST=-1 SIZE=5 OPENED=0 NAMED=-1", "FILE=file DEFAULTFILE=folder");
  EXPECT_ANSWERS(unit, "EXIST=0 SIZE=-1 FULL_PATH=", "FILE=file");
  // FILE= does not count a folder as existing, and DIRECTORY= does not count a file.
  EXPECT_ANSWERS(unit, "EXIST=0", "FILE=folder");
  EXPECT_ANSWERS(unit, "EXIST=-1", "DIRECTORY=folder");
  EXPECT_ANSWERS(unit, "EXIST=0", "DIRECTORY=folder/file");
  EXPECT_ANSWERS(unit, "EXIST=-1", "FILE=CON");
  EXPECT_ANSWERS(Unit(10, FOR_FLAG_NAMED_IS_ONE), "NAMED=1", "FILE=file");

  // Relative names come back with their path, even for a file that does not exist. The name of the
  // current folder and the ending are enough to show it.
  const std::string here = std::filesystem::current_path().filename().string();
  EXPECT_THAT(ask(unit, "NAME=", "FILE=absent"), AllOf(HasSubstr(here), EndsWith("absent")));
  EXPECT_THAT(ask(unit, "FULL_PATH=", "DIRECTORY=folder"), AllOf(HasSubstr(here), EndsWith("folder")));
}

TEST_F(Inquire, NamesOnlyTheFilesThatAreTheProgramsOwn) {
  ASSERT_EQ(unit.open("STATUS=SCRATCH"), 0);
  // A scratch file does have a name, and NAME= tells it although NAMED= says no.
  EXPECT_THAT(ask(unit, "NAMED=0 NAME="), AllOf(HasSubstr("NAMED=0"), HasSubstr("FOR")));
  EXPECT_ANSWERS(Unit(FOR_UNIT_PRINT), "OPENED=-1 NAMED=0 NAME=");

  Unit fresh(0);
  Specifiers list("FILE=fresh");
  // for_open stores the number it picks in fresh.number, which the later calls then use.
  list.items.variable(fresh.number).as(FOR_SPEC_NEWUNIT);
  ASSERT_EQ(for_open(&fresh.state, 0, 0, list.items.codes(), list.items.args()), 0);
  EXPECT_THAT(ask(fresh, "NAMED=0 NAME="), AllOf(HasSubstr("NAMED=-1"), EndsWith("fresh")));
  fresh.close();
}

TEST_F(Inquire, ConnectsAPreconnectedUnitOnlyOnce) {
  Unit screen(6);
  EXPECT_ANSWERS(screen, "OPENED=-1 NAME=CONOUT$ ACTION=WRITE");
  screen.close();
  // The first inquiry connected the unit by itself. After a close it must not do so again.
  EXPECT_ANSWERS(screen, "OPENED=0 EXIST=-1");

  set_env("FORT5", "absent");
  EXPECT_ANSWERS(Unit(5), "OPENED=0 NAME= NAMED=0 FORMATTED=UNKNOWN");
}

TEST_F(Inquire, SaysOneForTrueOfARelaxedUnitThatACharacterConnected) {
  // The variable counts only at start-up.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the program anew for the child, which inherits the variable and so
  // finds it at start-up.
  set_env("FORT6", "out");
  const auto run = [] {
    const Unit screen(6, FOR_FLAG_RELAXED_RECORDS);
    // The bar separates the answers before the character from those after it. True is -1 at first
    // and 1 once the character has connected the unit.
    std::cerr << ask(screen, "OPENED=0 EXIST=0") << '|';
    __msportlib_d_writechar(6, 'x');
    std::cerr << ask(screen, "OPENED=0 EXIST=0 NAMED=0");
    std::exit(0);
  };
  EXPECT_EXIT(run(), exits_with(0), prints("OPENED=0 EXIST=-1|OPENED=1 EXIST=1 NAMED=1"));
}

TEST_F(Inquire, FollowsThePosition) {
  ASSERT_EQ(unit.open("FILE=data ACCESS=STREAM BUFFERED=YES"), 0);
  unit.write(Items().text("abcde"));
  EXPECT_ANSWERS(unit, "POS=6 SIZE=5 POSITION=UNDEFINED");
  // Read after the inquiry on purpose: the unit is buffered, and asking for its size has written
  // the held bytes out.
  EXPECT_EQ(read_file("data"), "abcde");
  unit.close();

  ASSERT_EQ(unit.open("FILE=data ACCESS=DIRECT RECL=1"), 0);
  unit.write_at(3, Items().value(1));
  EXPECT_ANSWERS(unit, "NEXTREC=4");
  unit.rewind();
  // Asked twice, because an answer must not change the position it reports.
  for (int twice = 0; twice < 2; ++twice) EXPECT_ANSWERS(unit, "POSITION=REWIND");
  unit.close();

  // Stepping back to the start of the file makes the count of records known again.
  ASSERT_EQ(unit.open("FILE=record FORM=UNFORMATTED"), 0);
  unit.write(Items());
  unit.close();
  ASSERT_EQ(unit.open("FILE=record FORM=UNFORMATTED POSITION=APPEND"), 0);
  EXPECT_ANSWERS(unit, "POSITION=APPEND");
  unit.backspace();
  EXPECT_ANSWERS(unit, "POSITION=REWIND");
}

TEST_F(Inquire, FitsAnswersToTheirVariables) {
  ASSERT_EQ(unit.open("FILE=data ACCESS=STREAM"), 0);
  // The variable is the first four characters, so READWRITE is cut to READ and the bar shows that
  // nothing was written past it. The second elements of the arrays below guard their neighbours
  // likewise.
  const std::string text = "....|";
  std::int8_t opened[2] = {};
  std::int32_t recl[2] = {};
  Items list;
  list.text(std::string_view(text).substr(0, 4)).as(FOR_SPEC_ACTION);
  list.variable(opened[0], FOR_TYPE_LOGICAL1).as(FOR_SPEC_OPENED).variable(recl[0]).as(FOR_SPEC_RECL);
  ASSERT_EQ(for_inquire(&unit.state, 10, 0, list.codes(), list.args()), 0);
  EXPECT_EQ(text, "READ|");
  EXPECT_THAT(opened, ::testing::ElementsAre(-1, 0));
  EXPECT_THAT(recl, ::testing::ElementsAre(-1, 0));

  // The answers that every INQUIRE gives come from a routine of their own, which the message names.
  const auto dies_naming = [&](for_spec_code specifier, const char* place) {
    // A REAL cannot take these answers, and that ends the process with status 8, so the call has
    // to run in a child.
    float real = 0;
    Items wrong;
    wrong.variable(real).as(specifier);
    EXPECT_EXIT(for_inquire(&unit.state, 11, 0, wrong.codes(), wrong.args()), exits_with(8), place);
  };
  for (const for_spec_code specifier : {FOR_SPEC_NUMBER, FOR_SPEC_RECL})
    dies_naming(specifier, "file for_inquire,");
  for (const for_spec_code specifier : {FOR_SPEC_EXIST, FOR_SPEC_NEXTREC, FOR_SPEC_POS, FOR_SPEC_OPENED,
                                        FOR_SPEC_BLOCKSIZE, FOR_SPEC_IOFOCUS})
    dies_naming(specifier, "file for_common_inquire,");
}

TEST_F(Inquire, FailsAndLeavesTheUnitUsable) {
  ASSERT_EQ(unit.open("FILE=data"), 0);
  // Answers stored before the error stay. OPENED has its value although it stands last in the
  // list, while NUMBER still holds 77.
  EXPECT_EQ(ask(unit, "NUMBER=0 IOFOCUS=0 OPENED=0"), "error=562 NUMBER=77 IOFOCUS=77 OPENED=-1");
  EXPECT_EQ(ask(unit, "IOFOCUS=0", "FILE=data"), "error=562 IOFOCUS=77");
  // STATUS= does not belong in an INQUIRE, and the list is refused before OPENED is answered.
  EXPECT_EQ(ask(unit, "OPENED=0 STATUS="), "error=48 OPENED=77 STATUS=");
  EXPECT_THAT(ask(unit, "IOMSG=", "FILE=" + std::string(300, 'x')),
              ::testing::StartsWith("error=43 IOMSG=file name specification error, unit 0"));
  EXPECT_ANSWERS(unit, "OPENED=-1");
}

#ifndef _WIN32
TEST_F(Inquire, TellsTheSizeOnlyOnceHeldRecordsAreWritten) {
  ASSERT_EQ(unit.open("FILE=data BUFFERED=YES"), 0);
  ASSERT_EQ(unit.write("(A)", Items().text("held")), 0);
  // With no byte accepted by a write, the held record cannot go out, so there is no size to tell.
  // The limit is lifted again before the unit is closed. The size is then 6, four letters and a
  // line end of two bytes.
  platform::longest_write = 0;
  EXPECT_EQ(ask(unit, "OPENED=0 SIZE=0"), "error=38 OPENED=-1 SIZE=77");
  EXPECT_EQ(ask(unit, "SIZE=0", "FILE=data"), "error=38 SIZE=77");
  platform::longest_write = SIZE_MAX;
  EXPECT_ANSWERS(unit, "SIZE=6");
}
#endif

TEST_F(Inquire, LeavesARunningStatementAlone) {
  ASSERT_EQ(unit.open("FILE=data FORM=UNFORMATTED"), 0);
  // more() leaves the WRITE unfinished, so unit 10 is busy from here until for_write_seq_xmit
  // brings the rest.
  ASSERT_EQ(unit.write(Items().text("ab").more()), 0);
  EXPECT_EQ(ask(unit, "OPENED=0"), "error=40 OPENED=77");
  EXPECT_THAT(ask(unit, "NUMBER=0 SIZE=0", "FILE=data"), ::testing::StartsWith("NUMBER=10"));
  // A Unit of its own keeps this call off the state that the running WRITE still needs.
  EXPECT_EQ(Unit(10).rewind(), 40);

  const Items rest = Items().text("c");
  ASSERT_EQ(for_write_seq_xmit(&unit.state, rest.codes(), rest.args()), 0);
  // One record of 4 + 3 + 4 bytes shows that the inquiries did not end the statement. The length
  // is given because the text contains zero bytes.
  EXPECT_EQ(read_file("data"), std::string("\3\0\0\0abc\3\0\0\0", 11));
}

TEST_F(Inquire, KeepsTheErrorOfARequestForItsWait) {
  ASSERT_EQ(unit.open("FILE=data FORM=UNFORMATTED ASYNCHRONOUS=YES"), 0);
  // Its IOMSG= variable has to outlive the routine.
  static Unit reader(10);
  // Passed on as a plain function, so it captures nothing and reaches its unit through the static
  // variable.
  const auto read_at_end = [](for_request_word*) { return reader.read(Items()); };
  std::int64_t id = 0;
  ASSERT_EQ(for_asynchronous(read_at_end, 10, &id, nullptr, FOR_REQUEST_ID | FOR_REQUEST_END), 0);
  // The READ has met the end of the empty file, but the inquiry reports just that nothing is
  // pending. The -1 is kept for for_waitid below.
  EXPECT_ANSWERS(unit, "PENDING=0", "ID=" + std::to_string(id));
  EXPECT_EQ(ask(unit, "PENDING=0", "ID=-1"), "error=102 PENDING=77");
  EXPECT_EQ(unit.call(for_waitid, id), -1);
}

using InquireThreads = Inquire;

TEST_F(InquireThreads, ByFileNeverDisturbsAnotherThreadsUnit) {
  constexpr int count = 300;
  ASSERT_EQ(unit.open("FILE=data FORM=BINARY BUFFERED=YES"), 0);
  std::atomic<bool> done = false;
  std::thread asker([&] {
    while (!done) EXPECT_THAT(ask(Unit(0), "NUMBER=0 SIZE=0", "FILE=data"), HasSubstr("NUMBER=10"));
  });
  // A WRITE would fail here if the other thread's inquiry made the unit look busy.
  for (int i = 0; i < count; ++i) EXPECT_EQ(unit.write(Items().text("x")), 0);
  done = true;
  // The thread uses done by reference, so it has to end before the routine does.
  asker.join();
  EXPECT_ANSWERS(unit, "SIZE=" + std::to_string(count));
}

}  // namespace
}  // namespace qarnel::testing
