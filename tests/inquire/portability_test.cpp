/*
 * Tests the routines that reach a unit by single characters, by byte position or through a C
 * descriptor, mixed with ordinary READ and WRITE on the same unit. Both sides share one position
 * and one buffer, so most tests alternate between them and then compare the bytes in the file. The
 * helper open refills the file and reconnects unit 10, and closed_file closes the unit before
 * reading the file. Descriptors need use_descriptors before the unit is connected.
 */
#include "qarnel/portability.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

#include "qarnel/diagnostics.h"
#include "support/sandbox.h"
#include "support/unit.h"

#ifndef _WIN32
#include "platform/posix/faults.h"
// POSIX has no text mode, so the flag adds nothing to the open mode there.
#define O_BINARY 0
#endif

namespace qarnel::testing {
namespace {

class Portability : public Sandbox {
 protected:
  // Units connect to C descriptors only on request, and the request lasts for the rest of the process.
  ~Portability() override {
    unit.close();
    const std::int32_t no = 0;
    __msportlib_set_posix_io_flag(&no);
  }

  void open(const std::string& specifiers, std::string_view content = "") {
    // The unit is closed first, so the new content does not meet an open connection or output
    // still held for the old one.
    unit.close();
    write_file("data", content);
    ASSERT_EQ(unit.open("FILE=data " + specifiers), 0) << unit.message();
  }

  std::string closed_file() {
    EXPECT_EQ(unit.close(), 0);
    return read_file("data");
  }

  // Up to the end of the file, which shows as "|".
  static std::string get(std::size_t count) {
    std::string text;
    // The sign is tested after the character is added, so the "|" for -2 still gets in before the
    // loop ends. A failure, -1, adds the byte 0xFF and stops, whereas a 0xFF in the file arrives
    // as 255 and reading goes on.
    for (int c = 0; text.size() < count && c >= 0; text += c == -2 ? '|' : static_cast<char>(c))
      c = __msportlib_d_readchar(10);
    return text;
  }

  static void put(std::string_view text) {
    for (const char c : text) EXPECT_EQ(__msportlib_d_writechar(10, c), 0);
  }

  std::string read_text(std::size_t size, const char* advance = "YES") {
    const std::string text(size, '?');
    // The advance word is the first item because of the flag. A separate Unit keeps that flag away
    // from the fixture's own.
    Unit reader(10, FOR_FLAG_ADVANCE);
    EXPECT_EQ(reader.read("(A)", Items().text(advance).text(text)), 0);
    return text;
  }

  static int use_descriptors() {
    // Any value but zero means yes. The result is the setting before the call, as 0 or 1.
    const std::int32_t yes = 7;
    return __msportlib_set_posix_io_flag(&yes);
  }

  static int fdopen(int descriptor, std::string_view keywords) {
    return for_fdopen(descriptor, 10, keywords.data(), keywords.size());
  }

  Unit unit{10};
};

TEST_F(Portability, ReadsLineEndsAsTheFormDemands) {
  open("", "a\r\nb\rc\xFF\r");
  EXPECT_EQ(get(99), "a\nb\rc\xFF\r|");
  open("FORM=BINARY", "a\r\n");
  EXPECT_EQ(get(99), "a\r\n|");
  // 8191 letters put the CR at the last byte of the first 8192 and the LF behind it, so the pair
  // has to be recognised across that boundary.
  const std::string line(8191, 'x');
  open("", line + "\r\ny");
  EXPECT_EQ(get(9999), line + "\ny|");
}

TEST_F(Portability, SharesItsBytesWithRead) {
  open("", "one\r\ntwo\r\nthree\r\nfour\r\n");
  EXPECT_EQ(get(1), "o");
  EXPECT_EQ(read_text(2), "ne");
  // The READ took "ne" and went on to the next line: three letters and two bytes of line end make
  // 5, counted from zero.
  EXPECT_EQ(__msportlib_d_curpos(10), 5);
  EXPECT_EQ(read_text(1, "NO"), "t");
  EXPECT_EQ(get(1), "w");
  EXPECT_EQ(read_text(1), "o");
  EXPECT_EQ(read_text(4, "NO"), "thre");
  EXPECT_EQ(get(3), "e\nf");
  EXPECT_EQ(read_text(3), "our");
}

TEST_F(Portability, WritesEachCharacterOnce) {
  const std::string long_line(500, 'x');
  // Closing ends an unfinished line, as with the "c", but adds nothing to a binary file. With
  // RECL=3 the line "defg" breaks into "def" and "g".
  const struct {
    const char* specifiers;
    std::string text;
    std::string file;
  } cases[] = {
      {"", "ab\n\nc", "ab\r\n\r\nc\r\n"},
      {"BUFFERED=YES", long_line + "\n", long_line + "\r\n"},
      {"RECL=3", "abc\ndefg\n", "abc\r\ndef\r\ng\r\n"},
      {"CARRIAGECONTROL=FORTRAN", "10\n+\n", "10\r\n+\r\n"},
      {"FORM=BINARY", "a\nb", "a\nb"},
  };
  for (const auto& [specifiers, text, file] : cases) {
    open(specifiers);
    put(text);
    EXPECT_EQ(closed_file(), file) << specifiers;
  }

  open("");
  put("a");
  unit.write("(A)", Items().text("b"));
  // 2X moves the position without writing. The two blanks reach the file because "d" follows
  // behind them.
  Unit(10, FOR_FLAG_ADVANCE).write("(A,2X)", Items().text("NO").text("c"));
  put("d\n");
  EXPECT_EQ(closed_file(), "ab\r\nc  d\r\n");
}

TEST_F(Portability, SeeksBehindHeldOutput) {
  open("ACCESS=STREAM BUFFERED=YES", "0123456789");
  unit.write(Items().text("ab"));
  EXPECT_EQ(__msportlib_d_curpos(10), 2);
  EXPECT_EQ(get(1), "2");
  unit.write(Items().text("c"));
  EXPECT_EQ(__msportlib_d_fseek(10, 1, 1), 0);
  EXPECT_EQ(read_file("data"), "ab2c456789");
  unit.write(Items().text("d"));
  EXPECT_EQ(__msportlib_d_fseek(10, -1, 2), 0);
  EXPECT_EQ(get(2), "9|");

  // From position 10, -11 would land before the start, 3 is no origin, and INT64_MAX from the end
  // overflows. The position stays 10 after these failures.
  EXPECT_EQ(__msportlib_d_fseek(10, -11, 1), -1);
  EXPECT_EQ(__msportlib_d_fseek(10, 0, 3), -1);
  EXPECT_EQ(__msportlib_d_fseek_i8(10, INT64_MAX, 2), -1);
  EXPECT_EQ(__msportlib_d_curpos(10), 10);
  EXPECT_EQ(__msportlib_d_fseek_i8(10, 1LL << 31, 0), 0);
  // 2^31 does not fit the 32-bit result, so this variant fails where the 64-bit one answers.
  // Seeking there has not made the file longer, as the last check shows.
  EXPECT_EQ(__msportlib_d_curpos(10), -1);
  EXPECT_EQ(__msportlib_d_curpos_i8(10), 1LL << 31);
  EXPECT_EQ(closed_file(), "ab2c4d6789");
}

TEST_F(Portability, AWriteAfterASeekEndsASequentialFile) {
  open("POSITION=APPEND", "one\r\ntwo\r\n");
  unit.write("(A)", Items().text("three"));
  // Position 5 is the start of "two". The record written there becomes the last one, so "two" and
  // "three" are gone.
  EXPECT_EQ(__msportlib_d_fseek(10, 5, 0), 0);
  unit.write("(A)", Items().text("2"));
  EXPECT_EQ(closed_file(), "one\r\n2\r\n");
}

TEST_F(Portability, FailsByResultAndLastError) {
  const auto last_error = [] {
    std::int32_t number = 0;
    for_errsns(&number, nullptr, nullptr, nullptr, nullptr);
    return number;
  };
  EXPECT_EQ(__msportlib_d_readchar(10), -1);
  EXPECT_EQ(__msportlib_d_curpos(10), -1);
  EXPECT_EQ(__msportlib_d_gethandle(10, nullptr, nullptr), -1);
  EXPECT_EQ(COMMITQQ(&unit.number), 0);
  // The failed calls must not connect the unit by themselves, which would have made this file.
  EXPECT_FALSE(file_exists("fort.10"));

  open("ACTION=WRITE FORM=BINARY", "abc");
  EXPECT_EQ(__msportlib_d_readchar(10), -1);
  EXPECT_EQ(__msportlib_d_get_POSIX_fd(10), -1);
  ASSERT_EQ(unit.write(Items().more()), 0);
  EXPECT_EQ(__msportlib_d_writechar(10, 'x'), -1);
  EXPECT_EQ(last_error(), 40);
  // Finishes the WRITE that more() left running; until then the unit cannot be closed.
  for_write_seq_xmit(&unit.state, Items().codes(), nullptr);

  open("ACTION=READ BUFFERED=YES", "abc");
  EXPECT_EQ(__msportlib_d_writechar(10, 'x'), -1);
  EXPECT_EQ(get(1), "a");
}

TEST_F(Portability, FlushesAndCommits) {
  open("FORM=BINARY BUFFERED=YES");
  for (const auto write_out : {FLUSHQQ, COMMITQQ}) {
    const std::string before = read_file("data");
    put("x");
#ifndef _WIN32
    // The first attempt fails and must keep the held byte, so that the second one writes it, once.
    platform::file_fault.arm(1);
    EXPECT_EQ(write_out(&unit.number), 0);
#endif
    EXPECT_EQ(read_file("data"), before);
    EXPECT_EQ(write_out(&unit.number), 1);
    EXPECT_EQ(read_file("data"), before + "x");
  }
}

TEST_F(Portability, GivesTheNameOnlyWhereItFits) {
  char name[] = "........";
  // "CONOUT$" needs 8 characters with its terminator. With room for 7 the name is left alone but
  // the handle is still given; with 8 the length 7 comes back.
  std::int32_t capacity = 7;
  EXPECT_NE(__msportlib_d_gethandle(6, name, &capacity), -1);
  EXPECT_STREQ(name, "........");
  __msportlib_d_gethandle(6, name, &++capacity);
  EXPECT_STREQ(name, "CONOUT$");
  EXPECT_EQ(capacity, 7);
}

TEST_F(Portability, TakesTurnsWithCOnADescriptor) {
  EXPECT_EQ(use_descriptors(), 0);
  EXPECT_EQ(use_descriptors(), 1);
  open("FORM=BINARY BUFFERED=YES");
  put("ab");
  // Asking for the descriptor has to write "ab" out first, or C would put its "cd" in front of it.
  ASSERT_EQ(write(__msportlib_d_get_POSIX_fd(10), "cd", 2), 2);
  put("e");
  EXPECT_EQ(__msportlib_d_curpos(10), 5);
  EXPECT_EQ(__msportlib_d_fseek(10, 1, 0), 0);
  EXPECT_EQ(get(1), "b");
  // C must see the position after the one character taken, not after what was read ahead.
  EXPECT_EQ(lseek(__msportlib_d_get_POSIX_fd(10), 0, SEEK_CUR), 2);
  EXPECT_EQ(closed_file(), "abcde");
}

TEST_F(Portability, ConnectsAUnitToADescriptor) {
  write_file("data", "skip1 2\r\n");
  const int descriptor = ::open("data", O_RDWR | O_BINARY);
  lseek(descriptor, 4, SEEK_SET);
  EXPECT_EQ(fdopen(descriptor, ""), EBADF);
  use_descriptors();
  // Refused keywords leave the descriptor open, since it is connected further down.
  for (const char* text : {"FORM", "MODE=READ", "FORM=BINARY"}) EXPECT_EQ(fdopen(descriptor, text), EINVAL);
  EXPECT_EQ(fdopen(descriptor + 50, ""), EBADF);

  ASSERT_EQ(fdopen(descriptor, " blank = Zero ,\tSTATUS=scratch,"), 0);
  EXPECT_EQ(fdopen(descriptor, "FORM=UNFORMATTED"), EBADF);
  EXPECT_EQ(__msportlib_d_get_POSIX_fd(10), descriptor);
  std::int32_t number = 0;
  EXPECT_EQ(unit.read("(I3)", Items().variable(number)), 0);
  // The field is "1 2", and with BLANK=ZERO the blank counts as a digit 0.
  EXPECT_EQ(number, 102);
  unit.write("(A)", Items().text("more"));
  // The file is still there in spite of STATUS=scratch. Closing the unit has closed the descriptor
  // too, so the close below fails.
  EXPECT_EQ(closed_file(), "skip1 2\r\nmore\r\n");
  EXPECT_EQ(close(descriptor), -1);

  ASSERT_EQ(fdopen(::open("data", O_RDWR | O_BINARY), "NEWLINE=YES,FORM=UNFORMATTED"), 0);
  unit.write(Items().text("u"));
  EXPECT_EQ(closed_file(), std::string("\1\0\0\0u\1\0\0\0", 9));
}

// A failure is no end of the file. The function has no branch to take, so it answers 0, and the READ after
// it reads what is left, or meets the failure under its own branches.
TEST_F(Portability, EofTakesNoFailureForTheEnd) {
  const auto read = [&] {
    std::int32_t number = 0, error = 0, reason = 0;
    const int status = unit.read("(I1)", Items().variable(number));
    for_errsns(&error, &reason, nullptr, nullptr, nullptr);
    return std::array{status, number, error, reason};
  };
#ifdef _WIN32
  constexpr int closed_handle = 6;  // ERROR_INVALID_HANDLE
#else
  constexpr int closed_handle = 5;  // EBADF, which the host's layer takes for a refused access
#endif
  use_descriptors();
  write_file("data", "1\r\n2\r\n");
  const int descriptor = ::open("data", O_RDWR | O_BINARY);
  ASSERT_EQ(fdopen(descriptor, ""), 0);
  EXPECT_EQ(read(), (std::array{0, 1, 0, 0}));
  close(descriptor);
  // The descriptor is closed, but the second record was read ahead with the first, so it can still
  // be delivered. The failure appears once the buffer is empty.
  EXPECT_EQ(unit.eof(), 0);
  EXPECT_EQ(read(), (std::array{0, 2, 0, 0}));
  EXPECT_EQ(unit.eof(), 0);
  EXPECT_EQ(read(), (std::array{39, 0, 39, closed_handle}));
  EXPECT_EQ(unit.eof(), 0);

  // A file that may only be written is measured, and one that cannot be is not seen to end either.
  open("ACTION=WRITE POSITION=APPEND", "1\r\n");
  EXPECT_EQ(unit.eof(), -1);
  close(__msportlib_d_get_POSIX_fd(10));
  EXPECT_EQ(unit.eof(), 0);
}

// A READ after it would wait, so EOF waits too: for a byte, or for the writer to close its end.
TEST_F(Portability, EofOnAPipeWaitsForAByteOrTheWritersEnd) {
  int ends[2];
  ASSERT_EQ(binary_pipe(ends), 0);
  use_descriptors();
  ASSERT_EQ(fdopen(ends[0], ""), 0);
  // Declared after the ends of the pipe, so its destructor joins the thread while they still
  // exist.
  const std::jthread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(write(ends[1], "12\r\n", 4), 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    close(ends[1]);
  });
  EXPECT_EQ(unit.eof(), 0);
  std::int32_t number = 0;
  EXPECT_EQ(unit.read("(I2)", Items().variable(number)), 0);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(unit.eof(), -1);
  // Where the writer's end is a failure to read, the READ tells it.
#ifdef _WIN32
  EXPECT_EQ(unit.read("(I2)", Items().variable(number)), 39);
#else
  EXPECT_EQ(unit.read("(I2)", Items().variable(number)), -1);
#endif
}

// A pipe cannot go back, and what has been read from it exists nowhere else.
TEST_F(Portability, RewindOfAPipeKeepsWhatWasReadAhead) {
  int ends[2];
  ASSERT_EQ(binary_pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "1\r\n2\r\n", 6), 6);
  close(ends[1]);
  use_descriptors();
  ASSERT_EQ(fdopen(ends[0], ""), 0);
  std::int32_t number = 0;
  EXPECT_EQ(unit.read("(I1)", Items().variable(number)), 0);
  EXPECT_EQ(unit.rewind(), 20);
  EXPECT_EQ(unit.message(), "REWIND error, unit 10, file \"Unknown\"");
  // The failed REWIND must not drop the buffer, which holds the second record.
  EXPECT_EQ(unit.read("(I1)", Items().variable(number)), 0);
  EXPECT_EQ(number, 2);
}

#ifndef _WIN32
TEST_F(Portability, AConnectionThatFailsLeavesTheDescriptorToTheCaller) {
  use_descriptors();
  // Lets the first allocation fail, then the second, and so on, until a connection completes with
  // the fault still armed, which means that it makes fewer allocations than that.
  for (long nth = 1, struck = true; struck; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    write_file("data", "");
    const int descriptor = ::open("data", O_RDWR);
    platform::allocation_fault.arm(nth);
    const int result = fdopen(descriptor, "");
    struck = !platform::allocation_fault.armed();
    platform::allocation_fault.arm(0);
    if (result != 0) {
      EXPECT_EQ(result, EBADF);
      // After a failure the descriptor is still open and connected to nothing, so a second attempt
      // on it succeeds.
      EXPECT_NE(fcntl(descriptor, F_GETFD), -1);
      EXPECT_EQ(__msportlib_d_get_POSIX_fd(10), -1);
      ASSERT_EQ(fdopen(descriptor, ""), 0);
    }
    EXPECT_EQ(unit.write("(A)", Items().text("y")), 0);
    EXPECT_EQ(closed_file(), "y\r\n");
  }
}
#endif

}  // namespace
}  // namespace qarnel::testing
