// Unformatted files are exchanged with other programs, so these tests compare their bytes.
#include <array>
#include <complex>
#include <numeric>
#include <tuple>
#include <vector>

#include "records/support.h"
#include "support/ending.h"

namespace qarnel::testing {
namespace {

using Unformatted = Records;
using ::testing::Each;
using ::testing::ElementsAre;

// Writes records through a unit and compares the whole file, or reads handmade bytes and compares
// values and statuses. Reading from given bytes keeps an error that WRITE and READ share from
// cancelling out. The tables pair connection specifiers with a file in the notation of bytes(),
// and open() starts each case on a new connection. get() returns either the text or the status as
// a string, so one column can hold both. Item lists keep addresses, so one list can serve a WRITE
// and the READ that follows.
TEST_F(Unformatted, EachRecordTypeHasItsFraming) {
  // In a segment the count 7 covers two flag bytes and ABCDE, but neither itself nor the padding
  // that makes the length even. These header words stay little-endian under BIG_ENDIAN. RECL=2
  // means eight bytes, filled up with zeros.
  const struct {
    const char* specifiers;
    const char* file;
    for_stmt_flags flags = 0;
  } cases[] = {
      {"", "05000000 'ABCDE' 05000000  00000000 00000000  02000000 'FG' 02000000"},
      {"CONVERT=BIG_ENDIAN", "00000005 'ABCDE' 00000005  00000000 00000000  00000002 'FG' 00000002"},
      {"RECORDTYPE=SEGMENTED", "0700 0300 'ABCDE' 00  0200 0300  0400 0300 'FG'"},
      {"RECORDTYPE=SEGMENTED CONVERT=BIG_ENDIAN", "0700 0300 'ABCDE' 00  0200 0300  0400 0300 'FG'"},
      {"RECORDTYPE=FIXED RECL=2", "'ABCDE' 000000  0000000000000000  'FG' 000000000000"},
      {"RECORDTYPE=STREAM_LF", "'ABCDE' 0A  0A  'FG' 0A"},
      {"RECORDTYPE=STREAM_CR", "'ABCDE' 0D  0D  'FG' 0D"},
      {"RECORDTYPE=STREAM_CRLF", "'ABCDE' 0D0A  0D0A  'FG' 0D0A"},
      {"RECORDTYPE=STREAM", "'ABCDEFG'"},
      {"FORM=BINARY", "'ABCDEFG'"},
      {"ACCESS=STREAM", "'ABCDEFG'"},
      {"ACCESS=STREAM", "'ABCDEFG'", FOR_FLAG_SECOND_LAYOUT},
      {"", "'K' 05 'ABCDE' 05  00 00  02 'FG' 02  82", FOR_FLAG_SECOND_LAYOUT},
  };
  for (const auto& [specifiers, file, flags] : cases) {
    SCOPED_TRACE(specifiers);
    open(specifiers, "", flags);
    // more() keeps the statement open, so the CDE sent by the next call must join AB in one
    // record. The empty text between them adds nothing.
    EXPECT_EQ(unit.write(Items().text("AB").text("").more()), 0);
    const Items rest = Items().text("CDE");
    EXPECT_EQ(for_write_seq_xmit(&unit.state, rest.codes(), rest.args()), 0);
    // An empty list still makes a record where there is framing, and leaves no byte where there is
    // none.
    EXPECT_EQ(unit.write(Items()), 0);
    EXPECT_EQ(put("FG"), 0);
    EXPECT_EQ(closed_file(), bytes(file));

    open(specifiers, bytes(file), flags);
    EXPECT_EQ(get(5), "ABCDE");
    EXPECT_EQ(unit.read(Items()), 0);
    EXPECT_EQ(get(2), "FG");
    EXPECT_EQ(get(1), "-1");
  }
}

TEST_F(Unformatted, LongRecordsAreCutIntoSegments) {
  const std::string data = letters(40000);
  // The apostrophes make bytes() take the data literally, which works because letters() yields
  // only a to z.
  const auto part = [&](std::size_t at, std::size_t size) { return "'" + data.substr(at, size) + "'"; };
  // Flags are 3 for a whole record, 1 for its first segment, 0 for a middle one and 2 for the
  // last. A full segment of 2048 bytes counts 2050, written 0208. In the other layout 80 is a
  // final piece of 128 bytes, while 81 is 128 bytes with more to follow: 300 is 128, 128 and 44.
  const struct {
    const char* specifiers;
    std::size_t size;
    std::string file;
    for_stmt_flags flags = 0;
  } cases[] = {
      {"RECORDTYPE=SEGMENTED", 2048, "0208 0300" + part(0, 2048)},
      {"RECORDTYPE=SEGMENTED", 4097,
       "0208 0100" + part(0, 2048) + "0208 0000" + part(2048, 2048) + "0300 0200" + part(4096, 1) + "00"},
      {"RECORDTYPE=SEGMENTED RECL=20000", 32767,
       "FF7F 0100" + part(0, 32765) + "00 0400 0200" + part(32765, 2)},
      {"", 128, "'K' 80" + part(0, 128) + "80 82", FOR_FLAG_SECOND_LAYOUT},
      {"", 300, "'K' 81" + part(0, 128) + "81 81" + part(128, 128) + "81 2C" + part(256, 44) + "2C 82",
       FOR_FLAG_SECOND_LAYOUT},
  };
  for (const auto& [specifiers, size, file, flags] : cases) {
    open(specifiers, "", flags);
    EXPECT_EQ(put(data.substr(0, size)), 0);
    EXPECT_EQ(closed_file(), bytes(file)) << specifiers << size;
  }
}

TEST_F(Unformatted, AReversedValueIsSplitOnlyWhenNoSegmentCouldHoldIt) {
  const std::int64_t number = 0x0102030405060708;
  // In the first case a segment can hold all eight bytes, so the number starts a new one, counted
  // as 10, instead of being cut behind x. In the second a segment is full at six bytes, so the
  // number is split into five and three.
  const std::pair<const char*, const char*> cases[] = {
      {"RECL=1", "0300 0100 'x' 00  0A00 0200 0102030405060708"},
      {"RECL_IN_BYTES=2", "0800 0100 'x' 0102030405  0500 0200 060708 00"},
  };
  for (const auto& [recl, file] : cases) {
    open("RECORDTYPE=SEGMENTED CONVERT=BIG_ENDIAN "s + recl);
    EXPECT_EQ(unit.write(Items().text("x").value(number)), 0);
    unit.rewind();
    std::int64_t back = 0;
    // The READ stores into the temporary string, which lives until the end of this full
    // expression.
    EXPECT_EQ(unit.read(Items().text("?"s).variable(back)), 0);
    EXPECT_EQ(back, number);
    EXPECT_EQ(closed_file(), bytes(file));
  }
}

TEST_F(Unformatted, EachRepresentationHasItsBytes) {
  // In the IBM row 1.0 is 41100000: exponent 65 less 64 gives 16, times a fraction of 1/16. In the
  // CRAY row the four-byte real keeps its native bytes although the integer is reversed.
  const std::pair<const char*, const char*> cases[] = {
      {"NATIVE", "0201 0000803F 000000000000F03F 00000000000000C0"},
      {"LITTLE_ENDIAN", "0201 0000803F 000000000000F03F 00000000000000C0"},
      {"BIG_ENDIAN", "0102 3F800000 3FF0000000000000 C000000000000000"},
      {"VAXD", "0201 80400000 8040000000000000 00C1000000000000"},
      {"FDX", "0201 80400000 8040000000000000 00C1000000000000"},
      {"VAXG", "0201 80400000 1040000000000000 20C0000000000000"},
      {"FGX", "0201 80400000 1040000000000000 20C0000000000000"},
      {"IBM", "0102 41100000 4110000000000000 C120000000000000"},
      {"CRAY", "0102 0000803F 4001800000000000 C002800000000000"},
  };
  for (const auto& [name, numbers] : cases) {
    SCOPED_TRACE(name);
    std::int16_t integer = 0x0102;
    float real = 1;
    std::complex<double> complex(1, -2);
    const std::string text = "abcd";
    const Items items = Items().variable(integer).variable(real).variable(complex).text(text);
    open("ACCESS=STREAM CONVERT="s + name);
    EXPECT_EQ(unit.write(items), 0);

    // Cleared so that the comparison below proves the READ stored the numbers.
    complex = real = integer = 0;
    EXPECT_EQ(unit.with("POS=1").read(items), 0);
    EXPECT_EQ(std::tuple(integer, real, complex, text), std::tuple(0x0102, 1, std::complex(1., -2.), "abcd"));
    EXPECT_EQ(closed_file(), bytes(numbers) + "abcd");
  }
}

TEST_F(Unformatted, ADefaultConnectionTakesTheByteOrderOfItsStatement) {
  Unit other(11, FOR_FLAG_BIG_ENDIAN);
  // The refused READ must not create the file; the WRITE after it does.
  EXPECT_EQ(other.read(Items()), 29);
  EXPECT_EQ(other.write(Items().value(1)), 0);
  EXPECT_EQ(other.close(), 0);
  EXPECT_EQ(read_file("fort.11"), bytes("00000004 00000001 00000004"));
}

// The letter in front makes values straddle every refill, segment and record.
TEST_F(Unformatted, LargeArraysAreConvertedWhereverTheyAreCut) {
  std::vector<double> values(40001);
  std::iota(values.begin(), values.end(), 0.5);
  const auto round_trip = [&](const std::string& specifiers, for_stmt_flags flags = 0) {
    SCOPED_TRACE(specifiers);
    const bool direct = specifiers.starts_with("ACCESS=DIRECT");
    std::vector<double> back(values.size());
    const std::string letter = "x";
    const Items out = Items().text(letter).array(values);
    const Items in = Items().text(letter).array(back);
    open(specifiers, "", flags);
    // In the direct case this one statement runs on over many records, starting with record 1.
    EXPECT_EQ(direct ? unit.write_at(1, out) : unit.write(out), 0);
    unit.rewind();
    EXPECT_EQ(direct ? unit.read_at(1, in) : unit.read(in), 0);
    EXPECT_TRUE(back == values);
    // The caller's array must come out unchanged, so conversion may not happen in place.
    EXPECT_EQ(values.back(), 40000.5);
  };
  round_trip("RECORDTYPE=SEGMENTED CONVERT=IBM");
  round_trip("RECORDTYPE=SEGMENTED CONVERT=BIG_ENDIAN");
  round_trip("CONVERT=BIG_ENDIAN", FOR_FLAG_SECOND_LAYOUT);
  round_trip("ACCESS=DIRECT FORM=BINARY RECL=1001 CONVERT=BIG_ENDIAN");
  round_trip("ACCESS=STREAM CONVERT=VAXG");
  round_trip("CONVERT=BIG_ENDIAN");
  // Checks the file of the last round trip, so that call must stay last. One letter and 40001
  // values of eight bytes make 320009, which is 0004E209.
  EXPECT_TRUE(closed_file().ends_with(bytes("40E3881000000000 0004E209")));
}

TEST_F(Unformatted, SectionsGoInElementOrder) {
  std::int16_t matrix[2][3] = {{1, 2, 3}, {4, 5, 6}};
  open("CONVERT=BIG_ENDIAN");
  // The first dimension runs fastest. Its stride of 6 bytes steps a row and the second's 4 bytes
  // skip a column, giving 1, 4, 3, 6.
  EXPECT_EQ(unit.write(Items().section(&matrix[0][0], {{1, 2, 6}, {1, 2, 4}})), 0);
  unit.rewind();
  // Starts at the third element and steps back two bytes at a time, so 1, 4, 3 are stored from
  // right to left. The fourth value of the record is dropped.
  EXPECT_EQ(unit.read(Items().section(&matrix[0][2], {{1, 3, -2}})), 0);
  EXPECT_THAT(matrix[0], ElementsAre(3, 4, 1));
  EXPECT_EQ(closed_file(), bytes("00000008 0001 0004 0003 0006 00000008"));
}

TEST_F(Unformatted, AValueThatCannotBeConvertedIsOnlyReported) {
  const auto write_too_large = [&] {
    open("ACCESS=STREAM CONVERT=VAXD");
    // Runs in the child process, so the result can reach the test only through the exit status.
    // The text behind the number shows that the statement went on.
    const bool went_on = unit.write(Items().value(1e300).text("end")) == 0 && closed_file().ends_with("end");
    std::exit(went_on ? 0 : 1);
  };
  EXPECT_EXIT(write_too_large(), exits_with(0), "info \\(95\\): floating point conversion failed");

  const auto read_reserved_operand = [&] {
    // The first word is 8000 in hexadecimal: sign set and exponent zero, which a VAX reserves.
    open("ACCESS=STREAM CONVERT=VAXD", bytes("0080 0102 'end'"));
    float value = 0;
    const std::string text(3, '?');
    const bool went_on = unit.read(Items().variable(value).text(text)) == 0 && text == "end";
    std::exit(went_on ? 0 : 1);
  };
  EXPECT_EXIT(read_reserved_operand(), exits_with(0), "info \\(95\\): floating point conversion failed");
}

TEST_F(Unformatted, AShortRecordDeliversWhatItHas) {
  open("CONVERT=BIG_ENDIAN", bytes("00000004 0001 0002 00000004  00000002 'ok' 00000002"));
  std::int16_t values[3] = {-1, -1, -1};
  EXPECT_EQ(unit.read(Items().array(values)), 67);
  EXPECT_THAT(values, ElementsAre(1, 2, -1));
  // The failed READ has still passed its whole record.
  EXPECT_EQ(get(2), "ok");
}

TEST_F(Unformatted, ARecordBeyondReclLeavesNoTrace) {
  for (const char* specifiers : {"RECL=1", "RECL=1 BUFFERED=YES"}) {
    open(specifiers);
    EXPECT_EQ(put("full"), 0);
    // RECL=1 allows four bytes. "too" fits and is accepted before "long" exceeds the limit, so it
    // has to be taken back, whether buffered or not.
    EXPECT_EQ(unit.write(Items().text("too").text("long")), 66);
    EXPECT_EQ(put("ok"), 0);
    EXPECT_EQ(closed_file(), framed("full") + framed("ok"));
  }
  // From the size of a block on, it binds no more.
  open("RECL=128 BLOCKSIZE=512");
  // 128 units of four bytes equal the block of 512, so even 2000 bytes pass.
  EXPECT_EQ(put(letters(2000)), 0);
}

TEST_F(Unformatted, InStandardStyleAnEmptyArrayAloneMakesNoFixedRecord) {
  const Items empty = Items().array(std::vector<int>());
  open("RECORDTYPE=FIXED RECL=1", "", FOR_FLAG_STANDARD_STYLE);
  EXPECT_EQ(unit.write(empty), 0);
  // Any other item, even beside the empty array, brings the record back, filled up to four bytes.
  EXPECT_EQ(unit.write(Items(empty).text("a").text("")), 0);
  EXPECT_EQ(closed_file(), bytes("'a' 000000"));

  open("", "", FOR_FLAG_STANDARD_STYLE);
  EXPECT_EQ(unit.write(empty), 0);
  // Records with length words are not affected: the empty array still makes one.
  EXPECT_EQ(closed_file(), framed(""));
}

TEST_F(Unformatted, StatementsAreCheckedAgainstTheConnection) {
  const auto statuses = [&](const char* specifiers, const char* options = "") {
    // The 12 bytes of this record also serve as three direct records of RECL=1.
    open(specifiers, framed("data"));
    return std::array{unit.with(options).read(Items()), unit.with(options).write(Items()),
                      unit.with(options).read_at(1, Items()), unit.with(options).write_at(1, Items()),
                      unit.with(options).transfer(for_rewrite, Items())};
  };
  EXPECT_THAT(statuses(""), ElementsAre(0, 0, 554, 554, 31));
  // A WRITE on a read-only unit gives 47 even where the access is wrong too, so that check comes
  // first.
  EXPECT_THAT(statuses("ACTION=READ"), ElementsAre(0, 47, 554, 47, 47));
  EXPECT_THAT(statuses("FORM=FORMATTED"), ElementsAre(31, 31, 31, 31, 31));
  EXPECT_THAT(statuses("", "PAD=NO"), ElementsAre(114, 0, 554, 554, 31));
  EXPECT_THAT(statuses("", "SIGN=PLUS"), ElementsAre(0, 114, 554, 554, 31));
  EXPECT_THAT(statuses("ACCESS=DIRECT RECL=1"), ElementsAre(31, 31, 0, 0, 0));
  // REWRITE gives 0 in the row above, after calls that reached record 1. Here both were refused
  // and it gives 25.
  EXPECT_THAT(statuses("ACCESS=DIRECT RECL=1", "ROUND=UP"), ElementsAre(31, 31, 114, 114, 25));
  // A direct READ ends the program instead; its branches come after the options.
  open("ACCESS=STREAM");
  EXPECT_THAT((std::array{unit.with("POS=0").read(Items()), unit.with("POS=0").write(Items()),
                          unit.with("POS=0").write_at(1, Items()),
                          unit.with("POS=0").transfer(for_rewrite, Items())}),
              Each(111));
  EXPECT_EQ(Unit(11).transfer(for_rewrite, Items()), 53);
}

TEST_F(Unformatted, DamageGivesAnError) {
  // A trailing length word that does not match goes unnoticed by READ, so 'junk' still yields
  // "ab". The byte 1A ends the file only as an end record; in an ordinary segment it is data, one
  // byte where two are wanted, hence 67.
  const struct {
    const char* specifiers;
    const char* file;
    const char* result;
    for_stmt_flags flags = 0;
  } cases[] = {
      {"", "0200", "-1"},
      {"", "02000000 'ab' 02", "-1"},
      {"", "02000000 'ab' 'junk'", "ab"},
      {"", "FFFFFF7F 'ab' 02000000", "-1"},
      {"", "00000080 'ab' 02000000", "-1"},
      {"", "FFFFFFFF 'a' 01000000", "-1"},
      {"", "01000000 1A 01000000", "-1"},
      {"RECORDTYPE=FIXED RECL=1", "'abc'", "39"},
      {"RECORDTYPE=STREAM_LF", "'ab'", "-1"},
      {"RECORDTYPE=SEGMENTED", "0080 0300 'ab'", "22"},
      {"RECORDTYPE=SEGMENTED", "0000 0300 'ab'", "35"},
      {"RECORDTYPE=SEGMENTED", "0100 0300 'ab'", "35"},
      {"RECORDTYPE=SEGMENTED", "0400 0200 'ab'", "35"},
      {"RECORDTYPE=SEGMENTED", "0300 0100 'a' 00  0000 0200", "35"},
      {"RECORDTYPE=SEGMENTED", "0300 0300 1A 00  0400 0300 'ab'", "67"},
      {"RECORDTYPE=SEGMENTED", "0100 1A00", "-1"},
      {"", "'J' 02 'ab' 02 82", "605", FOR_FLAG_SECOND_LAYOUT},
      {"", "'K' 02 'ab' 03 82", "605", FOR_FLAG_SECOND_LAYOUT},
      {"", "'K' 01 'a' 01 82", "620", FOR_FLAG_SECOND_LAYOUT},
      {"", "'K' 82", "-1", FOR_FLAG_SECOND_LAYOUT},
  };
  for (const auto& [specifiers, file, result, flags] : cases) {
    open(specifiers, bytes(file), flags);
    EXPECT_EQ(get(2), result) << file;
  }
}

// This is how a program takes up a file that a crash has cut off.
TEST_F(Unformatted, ACutRecordCanBeReplaced) {
  for (const std::size_t size : {30000, 300000}) {
    // The leading word still promises the full size, but the last 1004 bytes of data and the
    // trailing word are gone.
    open("", framed("whole") + framed(letters(size)).substr(0, size - 1000));
    EXPECT_EQ(get(5), "whole");
    EXPECT_EQ(get(5), "39");
    EXPECT_EQ(get(5), "-1");
    // One step returns to the start of the cut record, not to that of "whole", so the next WRITE
    // replaces all of the remains.
    EXPECT_EQ(unit.backspace(), 0);
    EXPECT_EQ(put("next"), 0);
    EXPECT_EQ(closed_file(), framed("whole") + framed("next"));
  }
}

}  // namespace
}  // namespace qarnel::testing
