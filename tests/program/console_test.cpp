// Dialogue on the standard streams, which are files here.
#include "qarnel/console.h"

#include <cstdio>

#include "qarnel/portability.h"
#include "qarnel/program.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {
namespace {

// Plays the user of a console program. type() makes a file the standard input, and output_of()
// runs a dialogue and returns what it sent to standard output.
class Console : public Sandbox {
 protected:
  ~Console() override { std::fclose(stdin); }

  static void type(std::string_view input) {
    write_file("input", input);
    ASSERT_TRUE(std::freopen("input", "r", stdin));
  }

  // Line ends are all line feeds in the result.
  template <class Dialogue>
  static std::string output_of(Dialogue dialogue) {
    ::testing::internal::CaptureStdout();
    dialogue();
    std::string text = ::testing::internal::GetCapturedStdout();
    std::erase(text, '\r');
    return text;
  }

  // The buffer starts full of question marks, so the check shows that the call itself blanked the
  // part beyond its count.
  static std::string get_string(int length) {
    std::string text(length, '?');
    const int count = GETSTRQQ(text.data(), length);
    EXPECT_EQ(text.substr(count), std::string(length - count, ' '));
    return text.substr(0, count);
  }

  static void put(std::string_view text) {
    for (const char c : text) __msportlib_d_writechar(6, c);
  }
};

TEST_F(Console, GetStringDropsNoCharacter) {
  type("ab\r\n\nabcdefg\r\nfits\r\n" + std::string(130, 'x') + "\nread\nlast");
  EXPECT_EQ(get_string(10), "ab");
  EXPECT_EQ(get_string(10), "");
  // A length of 0 takes nothing from the input: the next call still finds the start of "abcdefg".
  EXPECT_EQ(get_string(0), "");
  EXPECT_EQ(get_string(4), "abcd");
  EXPECT_EQ(get_string(4), "efg");
  // The text fills the buffer exactly and its line end goes with it, so the next call gets the x's
  // and not an empty string.
  EXPECT_EQ(get_string(4), "fits");
  // One call yields at most 127 characters, however long the buffer. The other 3 of the 130 stay
  // for the Fortran read that follows, which shares the input.
  EXPECT_EQ(get_string(200), std::string(127, 'x'));
  const std::string text(3, '?');
  EXPECT_EQ(Unit(FOR_UNIT_READ).read("(A)", Items().text(text)), 0);
  EXPECT_EQ(text, "xxx");
  EXPECT_EQ(get_string(10), "read");
  EXPECT_EQ(get_string(10), "last");
  EXPECT_EQ(get_string(10), "");
}

TEST_F(Console, ShowsEachCharacterAtOnce) {
  EXPECT_EQ(output_of([] { put("ab\n\nc"); }), "ab\n\nc");
  // Ends the connection used so far, so that the next write starts on a new one.
  Unit(6).close();
  const auto with_fortran_control = [] {
    Unit(6, FOR_UPPER_FLAG(FOR_FLAG_CARRIAGE_SHIFT)).write("(A)", Items().text(" line"));
    // As the first character of a record, 1 or 0 would be a carriage control. Written singly they
    // must appear as they are.
    put("10\n\nc");
  };
  EXPECT_EQ(output_of(with_fortran_control), "line\n10\n\nc");
  // Closed under capture, so that anything the close still writes is dropped.
  output_of([] { Unit(6).close(); });
}

TEST_F(Console, ShowsAWaitingPromptBeforeItReads) {
  type("answer\n");
  const auto dialogue = [] {
    // NO is the value for ADVANCE, so the record gets no line end that could push it out.
    Unit(6, FOR_FLAG_ADVANCE).write("(A)", Items().text("NO").text("name? "));
    EXPECT_EQ(get_string(10), "answer");
  };
  EXPECT_EQ(output_of(dialogue), "name? ");
}

// A line that begins with a CR ends the pause whatever follows on it. A long line is one command.
TEST_F(Console, PauseRunsLinesUpToAnEmptyOneOrTheEnd) {
  const std::string long_text(3000, 'p');
  const std::string ran(1100, 'r');
  // The first pause runs the echo and ends at the empty line, the second ends at the line that
  // begins with a CR. "left" is still there for get_string, the last empty line ends the third
  // pause, and the fourth meets the end of the input.
  type("echo " + ran + ">made\n\r\n\recho ran>not_made\nleft\n\n");
  const auto dialogue = [&] {
    for_pause("42", 2);
    for_pause("", 0);
    EXPECT_EQ(get_string(10), "left");
    for_pause("", 0);
    for_pause(long_text.data(), 3000);
  };
  const std::string bare = "Fortran Pause - Enter command<CR> or <CR> to continue.\n";
  // The prompt appears before each line is read, so the first pause shows its own twice: for the
  // command and for the empty line.
  EXPECT_EQ(output_of(dialogue), "Fortran Pause - 42\nFortran Pause - 42\n" + bare + bare + long_text + "\n");
  EXPECT_THAT(read_file("made"), ::testing::StartsWith(ran));
  EXPECT_FALSE(std::filesystem::exists("not_made"));
}

TEST_F(Console, PauseStartsOnAFreshLine) {
  // With no input, a pause returns as soon as it has prompted. The first three follow a line left
  // open in different ways: by $, by ADVANCE=NO and by carriage control. The fourth follows a
  // finished line and must not add an empty one.
  type("");
  const auto dialogue = [] {
    Unit(6).write("(A,$)", Items().text("prompt"));
    for_pause("one", 3);
    Unit(6, FOR_FLAG_ADVANCE).write("(A)", Items().text("NO").text("waiting"));
    for_pause("two", 3);
    Unit(FOR_UNIT_PRINT, FOR_UPPER_FLAG(FOR_FLAG_CARRIAGE_SHIFT)).write("(A)", Items().text(" owed"));
    for_pause("three", 5);
    for_pause("four", 4);
  };
  EXPECT_EQ(output_of(dialogue), "prompt\none\nwaiting\ntwo\nowed\nthree\nfour\n");
}

// With standard output in text mode, only the C stream would turn the line feed into CR LF.
TEST_F(Console, PauseEndsAPromptWithTheLineFeedOfItsUnit) {
  type("");
  const auto run = [] {
    // Happens in the child process of the death test, so the test's own standard output stays as
    // it was.
    redirect(stdout, "log", "w");
    Unit(6).write("(A,$)", Items().text("prompt"));
    for_pause("", 0);
    std::exit(0);
  };
  EXPECT_EXIT(run(), exits_with(0), "");
  EXPECT_THAT(read_file("log"), ::testing::StartsWith("prompt\nFortran Pause"));
}

TEST(WindowedConsole, IsRefused) {
  EXPECT_EQ(GETHWNDQQ(), 0);
  // The braces form one list, which compiles only while these entries share a single type.
  for (const auto entry :
       {FOCUSQQ, INQFOCUSQQ, GETHANDLEQQ, GETUNITQQ, SETWSIZEQQ, GETWSIZEQQ, _FQclearscreen, _FQdisplaycursor,
        _FQscrolltextwindow, _fq_outtext, _fq_gettextposition, _fq_settextposition}) {
    EXPECT_EXIT(entry(), exits_with(655),
                "severe \\(655\\): Using Panelite is illegal in console application");
  }
}

}  // namespace
}  // namespace qarnel::testing
