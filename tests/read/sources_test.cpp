// Where records come from: every framing, direct and stream access, standard input.
#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "read/support.h"

namespace qarnel::testing {
namespace {

class ReadSource : public Reading {
 protected:
  // Takes no part in both_ways(): the first call passes no items, and each item then gets a call
  // of its own.
  std::string read_at(std::int64_t record, std::string_view format, std::string_view letters) {
    Variables variables(letters);
    const int status = unit.read_at(record, format, Items().more());
    return variables.show(variables.one_by_one(status, for_read_dir_fmt_xmit, unit.state));
  }

  void redirect_input(int descriptor) {
    ASSERT_EQ(dup2(descriptor, 0), 0);
    close(descriptor);
    unit.number = FOR_UNIT_READ;
  }

  // As another reader of standard input would.
  static std::string take_input(unsigned count) {
    // Reads the descriptor directly, past the unit, so it sees only what the unit has left there.
    // A short read gives an empty string.
    std::string bytes(count, '?');
    return ::read(0, bytes.data(), count) == std::ssize(bytes) ? bytes : "";
  }
};

// Each content holds the records "1 2", "3 4" and "5 6". The last may lack its mark, and a \x1A at
// the start of a record ends the file, so 7 8 is not seen. VARIABLE records carry their length of
// 3 before and after the data.
TEST_F(ReadSource, EveryRecordTypeGivesTheSameRecords) {
  const std::pair<const char*, std::string_view> files[] = {
      {"RECORDTYPE=STREAM_CRLF", "1 2\r\n3 4\r\n5 6\r\n"},
      {"RECORDTYPE=STREAM_CRLF", "1 2\n3 4\n5 6"},
      {"RECORDTYPE=STREAM_CRLF", "1 2\r\n3 4\r\n5 6\r\n\x1A"},
      {"RECORDTYPE=STREAM_LF", "1 2\n3 4\r\n5 6\n\x1A\n7 8\n"},
      {"RECORDTYPE=STREAM_CR", "1 2\r3 4\r5 6"},
      {"RECORDTYPE=FIXED RECL=3", "1 23 45 6"},
      {"RECORDTYPE=VARIABLE", "\3\0\0\0001 2\3\0\0\0\3\0\0\0003 4\3\0\0\0\3\0\0\0005 6\3\0\0\0"sv},
      {"ACCESS=STREAM", "1 2\r\n3 4\r\n5 6\r\n"},
  };
  for (const auto& [specifiers, content] : files) {
    SCOPED_TRACE(specifiers);
    open(content, specifiers);
    EXPECT_EQ(read_on("(Q,I1)", "ii"), "3 1 #1");
    EXPECT_EQ(read_on("(A)", "a"), "[ 2  ] !-2 #2");
    // Starts in the second record and goes on into the third for the 5. The 6 is dropped with the
    // rest of that record.
    EXPECT_EQ(read("", "iii"), "3 4 5");
    EXPECT_EQ(read("(A)", "a"), "- !-1");
  }
}

// The 420,000 bytes hold no marks, so wherever a buffer ends, a value may lie across its edge and
// must still be read whole.
TEST_F(ReadSource, WithoutFramingNoValueIsCutInTwo) {
  constexpr int count = 60'000;
  std::string content;
  while (content.size() < 7 * count) content += "123456 ";
  for (const std::string_view format : {"", "(*(I7))"}) {
    open(content + "rest", "RECORDTYPE=STREAM");
    std::vector<int> numbers(count);
    const Items items = Items().array(numbers);
    EXPECT_EQ(format.empty() ? unit.read_list(items) : unit.read(format, items), 0);
    EXPECT_EQ(std::ranges::count(numbers, 123456), count);
    // With no record to finish, the statement before has used just its values and the blank after
    // the last one.
    EXPECT_EQ(read("(A5)", "a"), "[rest]");
    EXPECT_EQ(read("(A)", "a"), "- !-1");
  }
}

TEST_F(ReadSource, ARecordMayBeLongerThanAnyBuffer) {
  constexpr int count = 200'000;
  open(std::string(count, '7') + "\n8\n");
  std::vector<std::int8_t> digits(count);
  EXPECT_EQ(unit.read("(*(I1))", Items().array(digits)), 0);
  EXPECT_EQ(std::ranges::count(digits, 7), count);
  EXPECT_EQ(read("", "i"), "8");
}

TEST_F(ReadSource, PosStartsARecordAnywhere) {
  open("1234\r\n5678\r\n", "ACCESS=STREAM");
  const auto at = [&](std::string_view position) { unit.with(position); };
  at("POS=8");
  EXPECT_EQ(read_on("(I1)", "i"), "6 #1");
  at("POS=2");
  EXPECT_EQ(read_on("(I1)", "i"), "2 #1");
  // Position 3 lies in the first record, and the list read crosses its mark: 34, then 5678.
  at("POS=3");
  EXPECT_EQ(read("", "ii"), "34 5678");
  at("POS=99");
  EXPECT_EQ(read("(I1)", "i"), "- !-1");
  at("POS=1");
  EXPECT_EQ(read("(I4)", "i"), "1234");
}

TEST_F(ReadSource, DirectRecordsFollowOneAnother) {
  std::int16_t next = 0;
  write_file("data", "11 22 33 4");
  Specifiers list("FILE=data FORM=FORMATTED ACCESS=DIRECT RECL=3 MAXREC=9");
  list.items.variable(next).as(FOR_SPEC_ASSOCIATEVARIABLE);
  ASSERT_EQ(for_open(&unit.state, unit.number, standard, list.items.codes(), list.items.args()), 0);

  // The slash moves on to record 3, where Q finds 3 characters and I9 is cut to them. The
  // associated variable then names the record after the last one read, 4.
  EXPECT_EQ(read_at(2, "(I3/Q,I9)", "iii"), "22 3 33");
  EXPECT_EQ(next, 4);
  EXPECT_EQ(read_at(3, "(A3)", "aaa"), "[33  ] [4   ] - !36");
  unit.with("PAD=NO");
  EXPECT_EQ(read_at(1, "(I4)", "i"), "- !67");
  // Record 9 is within MAXREC but not in the file, which gives 36. Numbers outside 1 to 9 give 25.
  EXPECT_EQ(read_at(9, "(I1)", "i"), "- !36");
  EXPECT_EQ(read_at(10, "(I1)", "i"), "- !25");
  EXPECT_EQ(read_at(0, "(I1)", "i"), "- !25");
}

TEST_F(ReadSource, DirectRecordsHideTheirMarks) {
  open("12\r\n34\r\n", "ACCESS=DIRECT RECL=2", FOR_FLAG_RELAXED_RECORDS);
  EXPECT_EQ(read_at(1, "(Q,A)", "ia"), "2 [12  ]");
  // A sequential read goes on at the next direct record under this flag. Without it, the next test
  // gets 31.
  EXPECT_EQ(read("(A)", "a"), "[34  ]");
  // Each record has one byte in front of its two. A blank there lets record 1 be read, and the @
  // makes record 2 count as absent.
  open(" 12@34", "ACCESS=DIRECT RECL=2 ORGANIZATION=RELATIVE", FOR_FLAG_LEGACY_MODE);
  EXPECT_EQ(read_at(1, "(A)", "aa"), "[12  ] - !36");
}

TEST_F(ReadSource, TheStatementMustSuitTheConnection) {
  EXPECT_EQ(read("", "i"), "- !29");
  open("1", "ACCESS=DIRECT RECL=1");
  EXPECT_EQ(read("(I1)", "i"), "- !31");
  EXPECT_EQ(read("", "i"), "- !31");
  open("1");
  EXPECT_EQ(read_at(1, "(I1)", "i"), "- !554");
  ASSERT_EQ(unit.close() + unit.open("FILE=data FORM=UNFORMATTED"), 0);
  EXPECT_EQ(read("(I1)", "i"), "- !31");
  EXPECT_EQ(read("", "i"), "- !31");
  EXPECT_EQ(read_at(1, "(I1)", "i"), "- !31");
}

// After a statement that finishes its record, the descriptor must stand right behind that record,
// or take_input() would miss the text that follows.
TEST_F(ReadSource, RedirectedInputIsGivenBack) {
  write_file("input", "1\nother2 3\n" + std::string(1000, ' ') + "4\nother5");
  redirect_input(::open("input", O_RDONLY));
  EXPECT_EQ(read("", "i"), "1");
  EXPECT_EQ(take_input(5), "other");
  EXPECT_EQ(read_on("(I1)", "i"), "2 #1");
  EXPECT_EQ(read("", "ii"), "3 4");
  EXPECT_EQ(take_input(5), "other");
  EXPECT_EQ(read("(I1)", "ii"), "5 - !-1");
}

TEST_F(ReadSource, APipeIsReadToTheEndOfTheRecordAndNoFurther) {
  int ends[2];
  ASSERT_EQ(binary_pipe(ends), 0);
  redirect_input(ends[0]);
  // The pieces split the 12, the 34 and the CRLF, so the reader must wait for more instead of
  // ending a value or record early. The pauses let them arrive apart. "other" comes in one piece
  // because take_input() reads only once.
  const std::jthread writer([&] {
    for (const std::string_view piece : {"1", "2 3", "4\r", "\nother5", "6"}) {
      EXPECT_EQ(write(ends[1], piece.data(), piece.size()), std::ssize(piece));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(ends[1]);
  });
  EXPECT_EQ(read_on("(I2)", "i"), "12 #2");
  EXPECT_EQ(read("", "i"), "34");
  EXPECT_EQ(take_input(5), "other");
  // The 5 and the 6 arrive apart, and only the closed pipe ends this record, which has no mark.
  EXPECT_EQ(read("(I2)", "ii"), "56 - !-1");
}

TEST_F(ReadSource, PosCannotSkipAheadInAPipe) {
  int ends[2];
  ASSERT_EQ(binary_pipe(ends), 0);
  redirect_input(ends[0]);
  ASSERT_EQ(write(ends[1], "12\n34\n", 6), 6);
  close(ends[1]);
  unit.number = 5;
  ASSERT_EQ(unit.open("ACCESS=STREAM FORM=FORMATTED"), 0) << unit.message();
  EXPECT_EQ(read("(I2)", "i"), "12");
  unit.with("POS=99");
  EXPECT_EQ(read("(I2)", "i"), "- !39");
  // The refused POS= used up no input, so the second record is still there.
  EXPECT_EQ(read("(I2)", "i"), "34");
}

}  // namespace
}  // namespace qarnel::testing
