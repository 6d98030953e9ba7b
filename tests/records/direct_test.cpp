// Records by number: direct READ and WRITE, REWRITE, FIND, DELETE and DEFINE FILE.
#include <array>

#include "records/support.h"
#include "support/ending.h"

#ifndef _WIN32
#include "platform/posix/faults.h"
#endif

namespace qarnel::testing {
namespace {

// The helpers return the status of their statement, for comparison with an error number. rewrite
// takes no record number, because REWRITE goes to the record of the last transfer.
class Direct : public Records {
 protected:
  int rewrite(std::string_view record) { return unit.transfer(for_rewrite, Items().text(record)); }
  int find(std::int64_t number) { return unit.call(for_find, number); }
  int erase(std::int64_t number) { return unit.call(for_delete, number); }
  int define(std::int32_t count, std::int32_t words) {
    return for_define_file(&unit.state, unit.number, unit.flags, count, words, &next[0], FOR_TYPE_INTEGER2);
  }

  // The associated variable, and a neighbour that must not change.
  std::int16_t next[2] = {-1, -1};
};

TEST_F(Direct, RecordNumbersHaveLimits) {
  open("ACCESS=DIRECT RECL=1 MAXREC=3 ORGANIZATION=RELATIVE");
  for (const std::int64_t number : {-1, 0, 4}) {
    EXPECT_EQ(put_at(number, "a"), 25);
    EXPECT_EQ(get_at(number, 1), "25");
    EXPECT_EQ(find(number), 25);
    EXPECT_EQ(erase(number), 25);
  }
  EXPECT_EQ(put_at(3, "a"), 0);

  open("ACCESS=DIRECT RECL=1 ORGANIZATION=RELATIVE");
  // RECL=1 means records of four bytes. The offset of this record is 2^62 * 4 = 2^64, which is 0
  // in 64 bits, so without a check of the number the statements would reach record 1.
  const std::int64_t wraps_to_the_start = (std::int64_t{1} << 62) + 1;
  EXPECT_EQ(put_at(wraps_to_the_start, "a"), 25);
  EXPECT_EQ(get_at(wraps_to_the_start, 1), "25");
  EXPECT_EQ(find(wraps_to_the_start), 25);
  EXPECT_EQ(erase(wraps_to_the_start), 25);
}

TEST_F(Direct, AReadTakesItsBranchesOnlyAfterItsOptions) {
  open("ACCESS=DIRECT FORM=FORMATTED RECL=2", "ab");
  std::string record(2, '?');
  const Items text = Items().text(record);
  EXPECT_EQ(unit.with("DECIMAL=FOO").read("(A)", text), 116);
  EXPECT_EXIT(unit.with("DECIMAL=FOO").read_at(1, "(A)", text), exits_with(116),
              "severe \\(116\\): keyword value error in an I/O statement, unit 10");
  open("ACCESS=STREAM");
  EXPECT_EXIT(unit.with("POS=0").read_at(1, Items()), exits_with(111),
              "severe \\(111\\): position number is outside of the valid range, unit 10");
}

TEST_F(Direct, AnOverlongRecordIsWrittenBeforeItsError) {
  open("ACCESS=DIRECT RECL=1 CONVERT=BIG_ENDIAN");
  EXPECT_EQ(put_at(1, "abcdef"), 66);
  // The record has four bytes: 'x' takes one and the first element two. The second element does
  // not fit in the last byte, so it is left out whole and a zero fills the place.
  EXPECT_EQ(unit.write_at(2, Items().text("x").array(std::array<std::int16_t, 2>{1, 2})), 66);
  EXPECT_EQ(get_at(1, 5), "67");
  EXPECT_EQ(closed_file(), bytes("'abcd'  'x' 0001 00"));
}

TEST_F(Direct, BinaryDataRunsOnIntoTheNextRecords) {
  open("ACCESS=DIRECT FORM=BINARY RECL=4");
  EXPECT_EQ(put_at(2, "abcdefghi"), 0);
  // The nine bytes from record 2 on end in record 4, so REWRITE replaces that one, which holds the
  // 'i'.
  EXPECT_EQ(rewrite("I"), 0);
  EXPECT_EQ(get_at(2, 9), "abcdefghI");
  EXPECT_EQ(get_at(4, 5), "36");
  EXPECT_EQ(closed_file(), bytes("00000000 'abcd' 'efgh' 'I' 000000"));
}

TEST_F(Direct, TheMissingTailOfTheLastRecordIsZeros) {
  for (const std::size_t recl : {8, 200000}) {
    // With recl 8 the file has 13 bytes: record 2 starts at 8, has five bytes of its own and is
    // read with three zeros behind them. Record 3 would start at 16, past the end.
    const std::string tail = letters(recl - 3);
    open("ACCESS=DIRECT RECL=" + std::to_string(recl / 4), letters(recl, 1) + tail);
    EXPECT_TRUE(get_at(2, recl) == tail + bytes("000000"));
    EXPECT_EQ(get_at(3, 1), "36");
    // The failed read leaves no record for REWRITE to replace.
    EXPECT_EQ(rewrite("lost"), 25);
  }
}

TEST_F(Direct, AnUnbufferedUnitSeesWhatAnotherHasWritten) {
  open("ACCESS=DIRECT RECL=1 SHARED", "old1old2");
  Unit other(11);
  ASSERT_EQ(other.open("FILE=data ACCESS=DIRECT RECL=1 SHARED"), 0);
  EXPECT_EQ(get_at(1, 4), "old1");
  EXPECT_EQ(other.write_at(1, Items().text("new1")), 0);
  // Record 1 was read once before, so a copy kept in memory from then would give old1 here.
  EXPECT_EQ(get_at(1, 4), "new1");
  other.close();
}

#ifndef _WIN32
TEST_F(Direct, FindKeepsWhatABufferedUnitHasReadAhead) {
  open("ACCESS=DIRECT RECL=1 BUFFERED=YES", "aaaabbbbcccc");
  EXPECT_EQ(get_at(1, 4), "aaaa");
  // The first read has brought in the whole file. An equal count afterwards shows that FIND did
  // not drop it and that record 3 came from memory.
  const long calls = platform::file_fault.calls();
  EXPECT_EQ(find(3), 0);
  EXPECT_EQ(get_at(3, 4), "cccc");
  EXPECT_EQ(platform::file_fault.calls(), calls);
}

TEST_F(Direct, FindAndDeleteTellOfAFileThatCannotBeSought) {
  const std::pair<decltype(for_find)*, int> cases[] = {{for_find, 57}, {for_delete, 55}};
  for (const auto& [statement, error] : cases) {
    open("ACCESS=DIRECT RECL=1 ORGANIZATION=RELATIVE", "aaaabbbb");
    platform::file_fault.arm(1);
    EXPECT_EQ(unit.call(statement, std::int64_t{2}), error);
    // Disarmed first, since closed_file works on the file as well.
    platform::file_fault.arm(0);
    EXPECT_EQ(closed_file(), "aaaabbbb");
  }
}
#endif

TEST_F(Direct, InLegacyModeARelativeRecordKnowsWhetherItExists) {
  open("ACCESS=DIRECT ORGANIZATION=RELATIVE RECL=1", "", FOR_FLAG_LEGACY_MODE);
  EXPECT_EQ(put_at(2, "gone"), 0);
  EXPECT_EQ(put_at(3, "kept"), 0);
  EXPECT_EQ(erase(2), 0);
  EXPECT_EQ(get_at(1, 4), "36");
  EXPECT_EQ(get_at(2, 4), "36");
  EXPECT_EQ(get_at(3, 4), "kept");
  // Records take five bytes here, a mark and four of data. The mark is zero for record 1, which
  // was never written, '@' for the deleted record 2 and a blank for record 3.
  EXPECT_EQ(closed_file(), bytes("0000000000  '@' 00000000  ' kept'"));
}

TEST_F(Direct, FindAndDeleteNeedTheirKindOfFile) {
  EXPECT_EQ(find(1), 26);
  EXPECT_EQ(erase(1), 55);
  open("ORGANIZATION=RELATIVE RECL=1");
  EXPECT_EQ(find(1), 26);
  EXPECT_EQ(erase(1), 26);
  open("ACCESS=DIRECT RECL=1");
  EXPECT_EQ(erase(1), 55);
  open("ACCESS=DIRECT RECL=1 READONLY");
  // This file is not relative either, so 47 shows that READONLY is judged before the organization.
  EXPECT_EQ(erase(1), 47);
  open("ACCESS=DIRECT RECL=1 ORGANIZATION=RELATIVE", "", FOR_FLAG_KEYED_DELETE);
  EXPECT_EQ(erase(1), 55);
}

TEST_F(Direct, DefineFileDeclaresAUnitAndItsVariable) {
  EXPECT_EQ(define(0, 1), 25);
  EXPECT_EQ(define(3, 0), 37);
  EXPECT_EQ(define(3, 1), 0);
  EXPECT_EQ(define(3, 1), 21);
  EXPECT_EQ(unit.open("FILE=data"), 21);
  EXPECT_EQ(for_unlock(&unit.state, unit.number, unit.flags), 0);
  EXPECT_FALSE(file_exists("fort.10"));

  EXPECT_EQ(find(3), 0);
  // FIND stores the number of the record it found, a transfer the one after it: 3 here, then 2
  // after the write of record 1.
  EXPECT_EQ(next[0], 3);
  EXPECT_EQ(put_at(1, "ab"), 0);
  EXPECT_EQ(next[0], 2);
  EXPECT_EQ(put_at(3, "c"), 0);
  EXPECT_EQ(put_at(4, "d"), 25);
  EXPECT_EQ(get_at(2, 0), "");
  EXPECT_THAT(next, ::testing::ElementsAre(3, -1));
  EXPECT_EQ(define(3, 1), 34);
  unit.close();
  // One word is two bytes, so record 2, which was never written, appears as 0000 between the
  // others.
  EXPECT_EQ(read_file("fort.10"), bytes("'ab' 0000 'c' 00"));
}

TEST_F(Direct, RewriteAndDeleteAlsoNameTheNextRecord) {
  Specifiers list("FILE=data FORM=UNFORMATTED ACCESS=DIRECT ORGANIZATION=RELATIVE RECL=1");
  list.items.variable(next[0]).as(FOR_SPEC_ASSOCIATEVARIABLE);
  ASSERT_EQ(for_open(&unit.state, unit.number, unit.flags, list.items.codes(), list.items.args()), 0);
  EXPECT_EQ(put_at(5, "abcd"), 0);
  // The write has already stored 6, so the variable is cleared to show that REWRITE stores it
  // again.
  next[0] = 0;
  EXPECT_EQ(rewrite("efgh"), 0);
  EXPECT_EQ(next[0], 6);
  EXPECT_EQ(erase(3), 0);
  EXPECT_THAT(next, ::testing::ElementsAre(4, -1));
  EXPECT_EQ(closed_file(), std::string(16, '\0') + "efgh");
}

// A variable that is no integer cannot be told the record.
TEST_F(Direct, FindRefusesAnAssociatedVariableOfAnotherType) {
  float variable = -1;
  ASSERT_EQ(for_define_file(&unit.state, unit.number, unit.flags, 3, 1, &variable, FOR_TYPE_REAL4), 0);
  EXPECT_EQ(find(2), 48);
  EXPECT_EQ(variable, -1);
}

TEST_F(Direct, RelaxedRecordsAllowSequentialStatements) {
  open("ACCESS=DIRECT RECL=1", "1111222233334444", FOR_FLAG_RELAXED_RECORDS);
  // One byte is read, yet the position moves past the whole record, so get continues with record
  // 3. BACKSPACE returns to that record, and the write replaces it without cutting off 4444;
  // ENDFILE does that.
  EXPECT_EQ(get_at(2, 1), "2");
  EXPECT_EQ(get(4), "3333");
  EXPECT_EQ(unit.backspace(), 0);
  EXPECT_EQ(put("cccc"), 0);
  EXPECT_EQ(read_file("data"), "11112222cccc4444");
  EXPECT_EQ(unit.endfile(), 0);
  EXPECT_EQ(closed_file(), "11112222cccc");
}

}  // namespace
}  // namespace qarnel::testing
